# One end-to-end case of an example transform (the table in CMakeLists.txt):
#
#   PROGRAM        the built transform
#   BAT            its .bat, code page 932 with CR LF
#   FIXTURE        the exchange file as the host writes it (UTF-8 with its mark)
#   EXPECTED       the exchange file the host must find afterwards (the same form)
#   ARGUMENTS      comma-separated arguments for the program; empty: run it as the .bat says
#   EXPECTED_EXIT  the program's exit code
#   EXPECTED_MESSAGE  text its console output must hold (UTF-8; optional)
#   ENCODING       utf8: the files as they are; cp932: both converted to code page 932 without the mark
#   EMULATOR       the Wine runner for a Windows program; empty for a native one
#   WORK           the case's own folder, emptied first
#
# The .bat is checked first: CR LF line ends, the directives, and the program
# started by its quoted full path beside the .bat.
cmake_minimum_required(VERSION 3.20)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

get_filename_component(bat_name ${BAT} NAME)
get_filename_component(program_stem ${PROGRAM} NAME_WE)

# --- The case's folder ------------------------------------------------------------
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${PROGRAM} ${BAT} DESTINATION ${WORK})

# --- The .bat ---------------------------------------------------------------------
file(READ ${BAT} bat_hex HEX)
string(REGEX REPLACE "(..)" "\\1 " bat_bytes "${bat_hex}")
string(REPLACE "0d 0a " "" bare_ends "${bat_bytes}")
if(bare_ends MATCHES "(^| )(0a|0d) " OR NOT bat_bytes MATCHES "0d 0a $")
  fail("${bat_name}: every line must end with CR LF")
endif()
# Its text as cmd reads it on a Japanese system: code page 932 (the program's
# arguments in it reach a native run as that text).
set(bat_text ${WORK}/bat-text.txt)
execute_process(COMMAND iconv -f CP932 -t UTF-8 INPUT_FILE ${BAT} OUTPUT_FILE ${bat_text} RESULT_VARIABLE decoded)
if(NOT decoded STREQUAL "0")
  fail("${bat_name}: not text of code page 932")
endif()
file(STRINGS ${bat_text} directives ENCODING UTF-8 REGEX "^REM #")
if(NOT directives MATCHES "^REM #jww;REM #cd;REM #h1;(REM #ht[0-9]+;)*REM #e$")
  fail("${bat_name}: directives are '${directives}', expected REM #jww, #cd, #h1, any #ht, #e")
endif()
file(STRINGS ${bat_text} start_line ENCODING UTF-8 REGEX "^\"%~dp0")
if(NOT start_line MATCHES "^\"%~dp0${program_stem}\\.exe\"( (.*))?$")
  fail("${bat_name}: no line starts \"%~dp0${program_stem}.exe\"")
endif()
set(bat_arguments "${CMAKE_MATCH_2}")
set(exchange ${WORK}/JWC_TEMP.TXT)
set(expected ${WORK}/expected.txt)
if(ENCODING STREQUAL "cp932")
  foreach(pair "${FIXTURE}|${exchange}" "${EXPECTED}|${expected}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    # The bytes after the mark EF BB BF, in code page 932 (a Linux host runs these cases).
    execute_process(COMMAND tail -c +4 ${from} COMMAND iconv -f UTF-8 -t CP932
                    OUTPUT_FILE ${to} RESULTS_VARIABLE converted)
    if(NOT converted STREQUAL "0;0")
      fail("cannot convert ${from} to code page 932")
    endif()
  endforeach()
else()
  configure_file(${FIXTURE} ${exchange} COPYONLY)
  configure_file(${EXPECTED} ${expected} COPYONLY)
endif()

# --- The run ------------------------------------------------------------------------
if(ARGUMENTS STREQUAL "")
  separate_arguments(arguments UNIX_COMMAND "${bat_arguments}")
else()
  string(REPLACE "," ";" arguments "${ARGUMENTS}")
endif()
get_filename_component(program_name ${PROGRAM} NAME)
if(EMULATOR)
  # A Japanese Windows: Wine takes the ANSI code page (932) from the locale.
  set(run ${CMAKE_COMMAND} -E env LC_ALL=ja_JP.UTF-8 ${EMULATOR})
  if(ARGUMENTS STREQUAL "")
    list(APPEND run cmd /c ${bat_name})  # as the host starts it
  else()
    list(APPEND run ${program_name} ${arguments})
  endif()
else()
  set(run ${WORK}/${program_name} ${arguments})
endif()
# Output to a file, not a pipe: processes that Wine leaves running would hold a
# pipe open after the program has ended.
execute_process(COMMAND ${run} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE exit_code
                OUTPUT_FILE ${WORK}/output.txt ERROR_FILE ${WORK}/output.txt)
if(NOT exit_code STREQUAL EXPECTED_EXIT)
  fail("${program_name} ${arguments}: exit code ${exit_code}, expected ${EXPECTED_EXIT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${exchange} ${expected} RESULT_VARIABLE differs)
if(differs)
  fail("${exchange} differs from ${EXPECTED} (${ENCODING})")
endif()
if(NOT EXPECTED_MESSAGE STREQUAL "")
  set(message "${EXPECTED_MESSAGE}")
  if(EMULATOR)
    # Redirected into a file, a notice arrives in the console's code page:
    # 932 on this Japanese system.
    file(WRITE ${WORK}/message.txt "${EXPECTED_MESSAGE}")
    execute_process(COMMAND iconv -f UTF-8 -t CP932 INPUT_FILE ${WORK}/message.txt OUTPUT_VARIABLE message
                    RESULT_VARIABLE converted)
    if(NOT converted STREQUAL "0")
      fail("cannot convert the expected message to code page 932")
    endif()
  endif()
  file(READ ${WORK}/output.txt output)
  string(FIND "${output}" "${message}" at)
  if(at EQUAL -1)
    fail("${program_name} ${arguments}: its console output lacks '${EXPECTED_MESSAGE}' (${WORK}/output.txt)")
  endif()
endif()
