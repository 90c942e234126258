cmake_minimum_required(VERSION 3.20)
# Runs tq3host check where it must fail, and fails unless it does, with a
# line that matches EXPECT.
#   cmake -DTQ3HOST=... [-DEMULATOR=...] [-DMODULE=file] [-DRECORDED=dir -DOUT=dir] -DEXPECT=regex -P check_fails.cmake
# With RECORDED, the check compares with a copy of it in OUT whose fifth
# command names another dish than the module sends.
set(args check)
if(MODULE)
  list(APPEND args --module ${MODULE})
endif()
if(RECORDED)
  file(REMOVE_RECURSE ${OUT})
  file(COPY ${RECORDED}/ DESTINATION ${OUT})
  file(READ ${OUT}/command_0005.xml text)
  string(REPLACE "Borscht" "Solyanka" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "command_0005.xml names no Borscht to change")
  endif()
  file(WRITE ${OUT}/command_0005.xml "${changed}")
  list(APPEND args --expected ${OUT})
endif()
execute_process(COMMAND ${EMULATOR} ${TQ3HOST} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "tq3host check passed where it must fail:\n${out}${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "tq3host check failed (${rc}) without naming the difference:\n${out}${err}")
endif()
message(STATUS "tq3host check failed as it should:\n${out}")
