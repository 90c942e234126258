# The third-party libraries of the 32-bit Windows build, from the prefix that
# scripts/windows-deps prints (ORBVIDT_DEPS_PREFIX): static libraries behind
# the target names the Linux build gets from pkg_check_modules, so that every
# target_link_libraries line is the same on both, and the cross-built
# GoogleTest for find_package(GTest).

set(ORBVIDT_DEPS_PREFIX "" CACHE PATH "The prefix scripts/windows-deps prints")
if(NOT EXISTS "${ORBVIDT_DEPS_PREFIX}/.complete")
  message(FATAL_ERROR "ORBVIDT_DEPS_PREFIX (\"${ORBVIDT_DEPS_PREFIX}\") is not a complete prefix of "
                      "scripts/windows-deps: configure with -DORBVIDT_DEPS_PREFIX=$(scripts/windows-deps)")
endif()

# Windows' own threads need no library: nothing may link a POSIX-thread
# emulation in (the target's name keeps every target_link_libraries line the
# same on both systems, GoogleTest's package included).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# A static library of the prefix with what its users need.
function(orbvidt_import_static target file)
  cmake_parse_arguments(ARG "" "" "INCLUDE;DEFINE;LINK" ${ARGN})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${ORBVIDT_DEPS_PREFIX}/lib/${file}")
  target_include_directories(${target} INTERFACE ${ARG_INCLUDE})
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINE})
  target_link_libraries(${target} INTERFACE ${ARG_LINK})
endfunction()

# zlib, linked through the libraries that use it and by the shift report.
orbvidt_import_static(OrbvidtDeps::zlib libz.a INCLUDE "${ORBVIDT_DEPS_PREFIX}/include")
add_library(PkgConfig::ZLIB ALIAS OrbvidtDeps::zlib)

# Built for use inside a DLL: the module's DllMain calls xmlDllMain.
orbvidt_import_static(PkgConfig::LIBXML2 libxml2.a
  INCLUDE "${ORBVIDT_DEPS_PREFIX}/include/libxml2"
  DEFINE LIBXML_STATIC LIBXML_STATIC_FOR_DLL
  LINK OrbvidtDeps::zlib ws2_32)

orbvidt_import_static(PkgConfig::LIBXSLT libxslt.a
  INCLUDE "${ORBVIDT_DEPS_PREFIX}/include"
  DEFINE LIBXSLT_STATIC LIBEXSLT_STATIC
  LINK PkgConfig::LIBXML2)

# Encryption through Windows' own cryptography (bcrypt), file security
# through advapi32.
orbvidt_import_static(PkgConfig::LIBZIP libzip.a
  INCLUDE "${ORBVIDT_DEPS_PREFIX}/include"
  LINK OrbvidtDeps::zlib bcrypt advapi32)

# GoogleTest's own package configuration: GTest::gtest, GTest::gtest_main,
# GTest::gmock and GTest::gmock_main.
set(GTest_DIR "${ORBVIDT_DEPS_PREFIX}/lib/cmake/GTest" CACHE PATH "The cross-built GoogleTest" FORCE)
