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

find_package(Threads REQUIRED)

# A static library of the prefix; the rest are INTERFACE_* properties.
function(orbvidt_import_static target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${ORBVIDT_DEPS_PREFIX}/lib/${file}")
  cmake_parse_arguments(ARG "" "" "INTERFACE_INCLUDE_DIRECTORIES;INTERFACE_COMPILE_DEFINITIONS;INTERFACE_LINK_LIBRARIES" ${ARGN})
  foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS INTERFACE_LINK_LIBRARIES)
    if(ARG_${property})
      set_property(TARGET ${target} PROPERTY ${property} ${ARG_${property}})
    endif()
  endforeach()
endfunction()

# zlib is only ever linked through the libraries that use it.
orbvidt_import_static(OrbvidtDeps::zlib libz.a
  INTERFACE_INCLUDE_DIRECTORIES "${ORBVIDT_DEPS_PREFIX}/include")

orbvidt_import_static(PkgConfig::LIBXML2 libxml2.a
  INTERFACE_INCLUDE_DIRECTORIES "${ORBVIDT_DEPS_PREFIX}/include/libxml2"
  INTERFACE_COMPILE_DEFINITIONS LIBXML_STATIC
  INTERFACE_LINK_LIBRARIES "OrbvidtDeps::zlib;Threads::Threads;ws2_32")

orbvidt_import_static(PkgConfig::LIBXSLT libxslt.a
  INTERFACE_INCLUDE_DIRECTORIES "${ORBVIDT_DEPS_PREFIX}/include"
  INTERFACE_COMPILE_DEFINITIONS "LIBXSLT_STATIC;LIBEXSLT_STATIC"
  INTERFACE_LINK_LIBRARIES PkgConfig::LIBXML2)

# Encryption through Windows' own cryptography (bcrypt), file security
# through advapi32.
orbvidt_import_static(PkgConfig::LIBZIP libzip.a
  INTERFACE_INCLUDE_DIRECTORIES "${ORBVIDT_DEPS_PREFIX}/include"
  INTERFACE_LINK_LIBRARIES "OrbvidtDeps::zlib;bcrypt;advapi32")

# GoogleTest's own package configuration: GTest::gtest, GTest::gtest_main,
# GTest::gmock and GTest::gmock_main.
set(GTest_DIR "${ORBVIDT_DEPS_PREFIX}/lib/cmake/GTest" CACHE PATH "The cross-built GoogleTest" FORCE)
