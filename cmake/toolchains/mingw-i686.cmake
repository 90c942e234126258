# Cross-compiling for 32-bit Windows with mingw-w64 (GCC 12), in one of its
# two thread models, ORBVIDT_MINGW_THREADS:
#   win32 (the default): the C++ runtime and the code built use Windows' own
#     threads and locks. The module DLL is built so: nothing of a POSIX-thread
#     emulation is linked into it, which would leave handles and per-thread
#     records behind at every unload. This model has no std::thread,
#     std::mutex or std::condition_variable; the module, tq3host and the
#     benchmarks use the platform layer's instead.
#   posix: std::thread and the rest through winpthreads. Only the test
#     programs and GoogleTest, which need the standard thread library, are
#     built so, in a build of their own that loads the win32 DLL.
# A static library is only linked into programs of the build (and model) that
# made it. Used for the third-party libraries (scripts/windows-deps) and for
# the project itself; programs run under Wine.
#
# ORBVIDT_DEPS_PREFIX, when given, is the folder the third-party libraries are
# installed in: it and the mingw-w64 sysroot are the only places searched for
# libraries, headers and packages.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORBVIDT_MINGW_TRIPLET i686-w64-mingw32)
set(ORBVIDT_MINGW_THREADS win32 CACHE STRING "The compiler's thread model: win32 or posix")
if(NOT ORBVIDT_MINGW_THREADS MATCHES "^(win32|posix)$")
  message(FATAL_ERROR "ORBVIDT_MINGW_THREADS is win32 or posix, not \"${ORBVIDT_MINGW_THREADS}\"")
endif()
# Named directly: the unsuffixed names follow whichever variant the system's
# alternatives select.
set(CMAKE_C_COMPILER ${ORBVIDT_MINGW_TRIPLET}-gcc-${ORBVIDT_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${ORBVIDT_MINGW_TRIPLET}-g++-${ORBVIDT_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${ORBVIDT_MINGW_TRIPLET}-windres)

# Try-compiles read this file again in a fresh project: they must see the
# same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORBVIDT_DEPS_PREFIX ORBVIDT_MINGW_THREADS)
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
