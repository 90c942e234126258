# Cross-compiling for 32-bit Windows with mingw-w64, POSIX-threads variant
# (the win32-threads variant has no std::thread). Used for the third-party
# libraries (scripts/windows-deps) and for the project itself; programs run
# under Wine.
#
# ORBVIDT_DEPS_PREFIX, when given, is the folder the third-party libraries are
# installed in: it and the mingw-w64 sysroot are the only places searched for
# libraries, headers and packages.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORBVIDT_MINGW_TRIPLET i686-w64-mingw32)
# Named directly: the unsuffixed names follow whichever variant the system's
# alternatives select.
set(CMAKE_C_COMPILER ${ORBVIDT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORBVIDT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORBVIDT_MINGW_TRIPLET}-windres)

# Try-compiles read this file again in a fresh project: they must see the
# same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORBVIDT_DEPS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${ORBVIDT_MINGW_TRIPLET})
if(ORBVIDT_DEPS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${ORBVIDT_DEPS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# add_test and gtest_discover_tests run the programs through Wine. Quiet, and
# with the debugger off: under Wine's debugger a crashing program exits 0.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d wine)
