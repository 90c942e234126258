# The one definition of the module's version, read from the repository:
# X.Y.Z from the newest tag vX.Y.Z (none: the project's version), N the
# commits since that tag (none: since the first commit), the version text
# X.Y.Z+N.gHASH (X.Y.Z alone on the tagged commit; ".dirty" added with
# uncommitted changes), the four numbers X,Y,Z,N of a Windows version
# resource, the commit, and the build date: the commit's time, or
# SOURCE_DATE_EPOCH when set. A shallow clone counts only the commits it
# has: scripts/release refuses one.
#
# Included by the project, it adds the header orbvidt_version.h (the target
# orbvidt_version, whose users see it), written anew at every build by this
# file run as a script (its time stamp changes only with its text), and
# orbvidt_version_resource(). scripts/release reads VERSION from the header.

function(orbvidt_read_version source_dir project_version)
  find_package(Git QUIET)
  set(tag "")
  set(since "")
  set(commit "")
  set(dirty "")
  set(epoch "")
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD
      WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET RESULT_VARIABLE parsed)
    if(NOT parsed EQUAL 0)
      set(commit "")
    endif()
  endif()
  if(NOT commit STREQUAL "")
    # The newest tag vX.Y.Z before the commit and the commits since it; with
    # no such tag, every commit counts.
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --long --abbrev=12
        --match "v[0-9]*.[0-9]*.[0-9]*"
      WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET RESULT_VARIABLE found)
    if(found EQUAL 0 AND described MATCHES "^v([0-9]+\\.[0-9]+\\.[0-9]+)-([0-9]+)-g[0-9a-f]+$")
      set(tag "${CMAKE_MATCH_1}")
      set(since "${CMAKE_MATCH_2}")
    else()
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
        WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE since OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
      WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT changes STREQUAL "")
      set(dirty ".dirty")
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct HEAD
      WORKING_DIRECTORY ${source_dir} OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  # The numbers of the tag, else the project's, always three.
  if(tag STREQUAL "")
    string(REPLACE "." ";" parts "${project_version}")
    list(APPEND parts 0 0 0)
    list(SUBLIST parts 0 3 parts)
    string(JOIN "." tag ${parts})
  endif()
  if(commit STREQUAL "")
    # A tree without its history still builds, and says so.
    set(version "${tag}+unknown")
    set(commit "unknown")
    set(since 0)
  elseif(since STREQUAL "0" AND dirty STREQUAL "")
    set(version "${tag}")
  else()
    string(SUBSTRING "${commit}" 0 12 short)
    set(version "${tag}+${since}.g${short}${dirty}")
  endif()
  if(NOT since MATCHES "^[0-9]+$" OR since GREATER 65535)
    message(FATAL_ERROR "${since} commits since the last tag do not fit the version resource: tag a release")
  endif()
  string(REPLACE "." "," numbers "${tag}")
  string(APPEND numbers ",${since}")

  # The build date is the commit's (or SOURCE_DATE_EPOCH's), so that a build
  # of the same commit gives the same bytes.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  endif()
  if(epoch MATCHES "^[0-9]+$")
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
    string(TIMESTAMP year "%Y" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  else()
    set(date "unknown")
    set(year "")
  endif()

  set(ORBVIDT_VERSION "${version}" PARENT_SCOPE)
  set(ORBVIDT_COMMIT "${commit}" PARENT_SCOPE)
  set(ORBVIDT_VERSION_NUMBERS "${numbers}" PARENT_SCOPE)
  set(ORBVIDT_BUILD_DATE "${date}" PARENT_SCOPE)
  set(ORBVIDT_BUILD_YEAR "${year}" PARENT_SCOPE)
endfunction()

function(orbvidt_write_version_header file)
  set(text "// Written by cmake/Version.cmake at every build.\n#pragma once\n"
    "#define ORBVIDT_VERSION \"${ORBVIDT_VERSION}\"\n"
    "#define ORBVIDT_COMMIT \"${ORBVIDT_COMMIT}\"\n"
    "#define ORBVIDT_VERSION_NUMBERS ${ORBVIDT_VERSION_NUMBERS}\n"
    "#define ORBVIDT_BUILD_DATE \"${ORBVIDT_BUILD_DATE}\"\n"
    "#define ORBVIDT_COPYRIGHT \"Copyright (C) ${ORBVIDT_BUILD_YEAR} ${ORBVIDT_VENDOR}\"\n"
    "#define ORBVIDT_VENDOR \"${ORBVIDT_VENDOR}\"\n")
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
  set(ORBVIDT_VENDOR "${VENDOR}")
  orbvidt_write_version_header("${OUTPUT}")
  return()
endif()

set(ORBVIDT_VENDOR "orbvidt_srv developers" CACHE STRING
  "The company that releases the module: CompanyName and LegalCopyright of the version resource")
set(ORBVIDT_VERSION_DIR ${PROJECT_BINARY_DIR}/version)
set(ORBVIDT_VERSION_HEADER ${ORBVIDT_VERSION_DIR}/orbvidt_version.h)
# Written once now, so that the header exists for the first build's scan.
orbvidt_read_version(${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
orbvidt_write_version_header(${ORBVIDT_VERSION_HEADER})
add_custom_target(orbvidt_version_update
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPROJECT_VERSION=${PROJECT_VERSION}
    "-DVENDOR=${ORBVIDT_VENDOR}"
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
