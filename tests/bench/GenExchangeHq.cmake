# gen_exchange on its command line: the file begins with "hq", as the host
# writes it, and --no-hq leaves that line out (the drawing's file record
# comes first then).
#
#   cmake -DTOOL=<gen_exchange> -DWORK=<folder> -P GenExchangeHq.cmake
cmake_minimum_required(VERSION 3.20)

# name | the first bytes after the byte-order mark, in hexadecimal | options
foreach(case "hq|68710d0a|" "no-hq|66696c65|--no-hq")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 expected)
  list(GET fields 2 options)
  set(out ${WORK}/gen_exchange_${name}.txt)
  file(REMOVE ${out})
  execute_process(COMMAND ${TOOL} --elements 3 ${options} ${out} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gen_exchange ${options}: exit ${status}: ${err}")
  endif()
  file(READ ${out} head HEX OFFSET 3 LIMIT 4)
  if(NOT head STREQUAL expected)
    message(FATAL_ERROR "gen_exchange ${options}: the file begins with the bytes ${head}, expected ${expected}")
  endif()
endforeach()
