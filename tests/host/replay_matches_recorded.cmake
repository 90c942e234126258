cmake_minimum_required(VERSION 3.20)
# Replays the sample shift with tq3host and compares every title command, byte
# for byte, with the recorded ones: the Linux and the Windows builds must
# both give exactly these.
#   cmake -DTQ3HOST=... [-DEMULATOR=...] -DOUT=dir -DEXPECTED=dir -P replay_matches_recorded.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${EMULATOR} ${TQ3HOST} replay --out ${OUT} --log ${OUT}.log RESULT_VARIABLE rc
  OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tq3host replay failed (${rc}): ${err}")
endif()
file(GLOB expected RELATIVE ${EXPECTED} ${EXPECTED}/*.xml)
file(GLOB received RELATIVE ${OUT} ${OUT}/*.xml)
list(SORT expected)
list(SORT received)
if(NOT received STREQUAL expected)
  message(FATAL_ERROR "commands received: ${received}; recorded: ${expected}")
endif()
foreach(name IN LISTS expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED}/${name} ${OUT}/${name} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} differs from the recorded command")
  endif()
endforeach()
list(LENGTH expected count)
message(STATUS "${count} title commands, each byte for byte as recorded")
