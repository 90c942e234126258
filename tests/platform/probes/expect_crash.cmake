cmake_minimum_required(VERSION 3.20)
# Runs PROGRAM (through EMULATOR when given) and succeeds only when it does
# not end normally: a crash, or a non-zero exit.
#   cmake -DPROGRAM=... [-DEMULATOR=...] -P expect_crash.cmake
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if("${result}" STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} ended normally")
endif()
message(STATUS "${PROGRAM} crashed as it must: ${result}")
