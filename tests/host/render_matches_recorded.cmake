cmake_minimum_required(VERSION 3.20)
# Renders one order document with tq3host and compares what it prints with
# the recorded output. Carriage returns are left out of the comparison: a
# Windows console program writes its line ends as CR LF.
#   cmake -DTQ3HOST=... [-DEMULATOR=...] "-DARGS=render|doc.xml|..." -DEXPECTED=file [-DWRITE=1]
#         -P render_matches_recorded.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${TQ3HOST} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tq3host ${args} failed (${rc}): ${err}")
endif()
string(REPLACE "\r" "" out "${out}")
if(WRITE)
  file(WRITE ${EXPECTED} "${out}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "tq3host ${args} printed other than ${EXPECTED}:\n${out}")
endif()
message(STATUS "tq3host ${args}: as recorded")
