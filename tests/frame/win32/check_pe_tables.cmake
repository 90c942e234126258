# A module file the cash server can load: exactly the six exports, by their
# undecorated names, and nothing imported but Windows' own libraries. With
# -DOWN_THREADS=ON also nothing of a POSIX-thread emulation linked in (read
# from the symbol table, where the file still has one).
#   cmake -DOBJDUMP=... -DMODULE=file.dll [-DOWN_THREADS=ON] -P check_pe_tables.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed")
endif()
if(NOT dump MATCHES "file format pei-i386")
  message(FATAL_ERROR "${MODULE} is not a 32-bit x86 PE file")
endif()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\][^\n]*\n)*)" table "${dump}")
# Each line "[  n] Name" becomes "Name;": a CMake list must hold no brackets.
string(REGEX REPLACE "[ \t]+\\[[ 0-9]+\\] ([^\n]*)\n" "\\1;" exports "${CMAKE_MATCH_1}")
list(REMOVE_ITEM exports "")
list(SORT exports)
set(expected DONEDLL GetTQ3ClientInterface GetTQ3ServerInterface INITDLL TQ3InterfaceClientEvents
  TQ3InterfaceServerEvents)
if(NOT exports STREQUAL expected)
  message(FATAL_ERROR "${MODULE} exports [${exports}], not [${expected}]")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(system kernel32.dll msvcrt.dll user32.dll advapi32.dll ws2_32.dll bcrypt.dll shell32.dll ole32.dll
  ntdll.dll crypt32.dll)
foreach(line IN LISTS imports)
  string(SUBSTRING "${line}" 10 -1 dll)
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  if(NOT lower IN_LIST system AND NOT lower MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${MODULE} imports ${dll}, which is not a Windows system library")
  endif()
endforeach()
if(OWN_THREADS)
  execute_process(COMMAND ${OBJDUMP} -t ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -t ${MODULE} failed")
  endif()
  string(REGEX MATCH "[_a-zA-Z0-9]*(pthread|winpthread)[_a-zA-Z0-9@]*" emulation "${symbols}")
  if(emulation)
    message(FATAL_ERROR "${MODULE} links a POSIX-thread emulation in (${emulation})")
  endif()
endif()
message(STATUS "${MODULE}: exports ${exports}; imports only system libraries")
