# The one definition of the module's version: what `git describe` says of the
# source tree (the newest tag with the commits since it, or the commit alone
# when there is no tag; "-dirty" with uncommitted changes), the commit, and
# the four numbers of a Windows version resource (the tag's, else the
# project's, with the commits since the tag last).
#
# Included by the project, it adds the header orbvidt_version.h (the target
# orbvidt_version, whose users see it), written anew at every build by this
# file run as a script (its time stamp changes only with its text), and
# orbvidt_version_resource(). scripts/release reads VERSION from the header.

function(orbvidt_read_version source_dir project_version)
  find_package(Git QUIET)
  set(describe "")
  set(commit "")
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --always --abbrev=12 --dirty
      WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE describe OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET RESULT_VARIABLE described)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD
      WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET RESULT_VARIABLE parsed)
    if(NOT described EQUAL 0 OR NOT parsed EQUAL 0)
      set(describe "")
      set(commit "")
    endif()
  endif()
  if(describe STREQUAL "")
    # A tree without its history still builds, and says so.
    set(describe "${project_version}-unknown")
    set(commit "unknown")
  endif()
  string(REGEX REPLACE "^v([0-9])" "\\1" version "${describe}")
  # The texts go into C++ and resource-script string literals and into file
  # names: a tag may hold characters that belong in none of them.
  if(NOT version MATCHES "^[A-Za-z0-9._+-]+$")
    message(FATAL_ERROR "the tag in \"${describe}\" makes no usable version: use letters, digits and . _ + -")
  endif()

  set(numbers "${project_version}")
  set(since 0)
  if(version MATCHES "^([0-9]+(\\.[0-9]+)*)(-([0-9]+)-g[0-9a-f]+)?(-dirty)?$")
    set(numbers "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_4)
      set(since ${CMAKE_MATCH_4})
    endif()
  endif()
  string(REPLACE "." ";" parts "${numbers}")
  list(APPEND parts 0 0 0)
  list(SUBLIST parts 0 3 parts)
  list(APPEND parts ${since})
  string(REPLACE ";" "," numbers "${parts}")

  set(ORBVIDT_VERSION "${version}" PARENT_SCOPE)
  set(ORBVIDT_COMMIT "${commit}" PARENT_SCOPE)
  set(ORBVIDT_VERSION_NUMBERS "${numbers}" PARENT_SCOPE)
endfunction()

function(orbvidt_write_version_header file)
  set(text "// Written by cmake/Version.cmake at every build.\n#pragma once\n"
    "#define ORBVIDT_VERSION \"${ORBVIDT_VERSION}\"\n"
    "#define ORBVIDT_COMMIT \"${ORBVIDT_COMMIT}\"\n"
    "#define ORBVIDT_VERSION_NUMBERS ${ORBVIDT_VERSION_NUMBERS}\n")
  string(JOIN "" text ${text})
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  orbvidt_read_version("${SOURCE_DIR}" "${PROJECT_VERSION}")
  orbvidt_write_version_header("${OUTPUT}")
  return()
endif()

set(ORBVIDT_VERSION_DIR ${PROJECT_BINARY_DIR}/version)
set(ORBVIDT_VERSION_HEADER ${ORBVIDT_VERSION_DIR}/orbvidt_version.h)
# Written once now, so that the header exists for the first build's scan.
orbvidt_read_version(${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
orbvidt_write_version_header(${ORBVIDT_VERSION_HEADER})
add_custom_target(orbvidt_version_update
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPROJECT_VERSION=${PROJECT_VERSION}
    -DOUTPUT=${ORBVIDT_VERSION_HEADER} -P ${CMAKE_CURRENT_LIST_FILE}
  BYPRODUCTS ${ORBVIDT_VERSION_HEADER}
  COMMENT "Reading the version from the repository"
  VERBATIM)
add_library(orbvidt_version INTERFACE)
target_include_directories(orbvidt_version INTERFACE ${ORBVIDT_VERSION_DIR})
add_dependencies(orbvidt_version orbvidt_version_update)

# A Windows version resource for target (file and product version, the
# commit, a description and the file's original name), from
# cmake/VersionInfo.rc.in. Nothing elsewhere.
function(orbvidt_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DESCRIPTION;FILE_TYPE" "" ${ARGN})
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(ORIGINAL_FILENAME ${name}.dll)
    set(FILE_TYPE 2)  # VFT_DLL
  else()
    set(ORIGINAL_FILENAME ${name}.exe)
    set(FILE_TYPE 1)  # VFT_APP
  endif()
  set(INTERNAL_NAME ${name})
  set(DESCRIPTION "${ARG_DESCRIPTION}")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.res.o)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${script} @ONLY)
  # Compiled by hand, as the stylesheets are: the target's compile options
  # are the compiler's, not windres'.
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} -I ${ORBVIDT_VERSION_DIR} -O coff -i ${script} -o ${object}
    DEPENDS ${script} ${ORBVIDT_VERSION_HEADER}
    COMMENT "Compiling the version resource of ${ORIGINAL_FILENAME}"
    VERBATIM)
  set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${object})
  add_dependencies(${target} orbvidt_version_update)
endfunction()
