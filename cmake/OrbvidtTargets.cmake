# Warnings, sanitizers and the folder-library pattern shared by every target.

option(ORBVIDT_WERROR "Warnings are errors" ON)

function(orbvidt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 at -O3 warns of overlapping copies inside std::string that cannot
  # happen (its bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
  if(ORBVIDT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The module's own code and the substitute host also keep clear of shadowed
# names and of conversions that may change a value or its sign.
function(orbvidt_strict_warnings target)
  orbvidt_warnings(${target})
  target_compile_options(${target} PRIVATE -Wshadow -Wconversion -Wsign-conversion)
endfunction()

macro(orbvidt_apply_sanitizers)
  if(ORBVIDT_SANITIZE)
    add_compile_options(-fsanitize=${ORBVIDT_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ORBVIDT_SANITIZE})
  endif()
endmacro()

# The subfolder of platform code this build compiles; the other is left out.
if(WIN32)
  set(ORBVIDT_OS_FOLDER win32)
  set(ORBVIDT_OTHER_OS_FOLDER posix)
else()
  set(ORBVIDT_OS_FOLDER posix)
  set(ORBVIDT_OTHER_OS_FOLDER win32)
endif()

# One static library per source folder: every .cpp of the folder and
# of its subfolder for this operating system, minus the files that only the
# module compiles.
function(orbvidt_folder_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/${ORBVIDT_OTHER_OS_FOLDER}/")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  orbvidt_strict_warnings(${name})
endfunction()

# Windows looks for the DLLs a program imports beside the program first: a
# program that links one of the project's DLLs (a test error library) is
# built into that DLL's folder.
function(orbvidt_beside_linked_dlls target)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  foreach(library IN LISTS libraries)
    if(TARGET ${library})
      get_target_property(type ${library} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        get_target_property(folder ${library} RUNTIME_OUTPUT_DIRECTORY)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
      endif()
    endif()
  endforeach()
endfunction()

# A GoogleTest program: its sources, what it links besides GoogleTest, the
# programs it needs built first, and the environment (NAME=VALUE entries) its
# tests run with.
function(orbvidt_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;DEPENDS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gmock GTest::gtest_main)
  orbvidt_beside_linked_dlls(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  orbvidt_warnings(${name})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  # Set once the tests are known: a list handed through the PROPERTIES of
  # gtest_discover_tests reaches the tests with its first entry only.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(GENERATE OUTPUT ${env_file}
    CONTENT "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${ARG_ENVIRONMENT}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# One test program per folder of tests/: every .cpp in it and in its
# subfolder for this operating system, run with the source and build folders
# and the built module named.
function(orbvidt_test_suite name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${ORBVIDT_OS_FOLDER}/*.cpp)
  set(env "ORBVIDT_SOURCE_DIR=${PROJECT_SOURCE_DIR};ORBVIDT_BINARY_DIR=${PROJECT_BINARY_DIR}")
  list(APPEND env "ORBVIDT_MODULE=${ORBVIDT_TESTED_MODULE}")
  orbvidt_test_program(${name} SOURCES ${sources} LINK ${ARG_LINK} DEPENDS orbvidt_srv ENVIRONMENT "${env}")
endfunction()

# The six exports of a module file and nothing else: a module definition file
# on Windows, a version script elsewhere.
function(orbvidt_module_exports target)
  if(WIN32)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/orbvidt_srv.def)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  else()
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/orbvidt_srv.map -Wl,--no-undefined
      # The module's own calls of its exports never bind to a same-named
      # symbol of another library in the host process.
      -Wl,-Bsymbolic)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/orbvidt_srv.map)
  endif()
endfunction()
