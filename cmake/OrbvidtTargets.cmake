# Warnings, sanitizers and the folder-library pattern shared by every target.

function(orbvidt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

macro(orbvidt_apply_sanitizers)
  if(ORBVIDT_SANITIZE)
    add_compile_options(-fsanitize=${ORBVIDT_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ORBVIDT_SANITIZE})
  endif()
endmacro()

# One static library per source folder: every .cpp of the folder and of the
# subfolder of this platform (posix/ or win32/), minus the files that only the
# shared object compiles.
function(orbvidt_folder_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "/posix/[^/]*$")
  else()
    list(FILTER sources EXCLUDE REGEX "/win32/[^/]*$")
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # A folder whose units are still to come.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  orbvidt_warnings(${name})
endfunction()

# One test program per folder of tests/: every *_test.cpp in it.
function(orbvidt_test_suite name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  orbvidt_warnings(${name})
  set(env "ORBVIDT_SOURCE_DIR=${PROJECT_SOURCE_DIR};ORBVIDT_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(TARGET orbvidt_srv)
    add_dependencies(${name} orbvidt_srv)
    list(APPEND env "ORBVIDT_MODULE=$<TARGET_FILE:orbvidt_srv>")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  # Set once the tests are known: a list handed through the PROPERTIES of
  # gtest_discover_tests reaches the tests with its first entry only.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(GENERATE OUTPUT ${env_file}
    CONTENT "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
