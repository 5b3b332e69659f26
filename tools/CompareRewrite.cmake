# Runs "razodira rewrite ARGS INPUT OUTPUT" and compares OUTPUT with the file
# EXPECTED byte for byte. ARGS is a comma-separated list of options.
string(REPLACE "," ";" options "${ARGS}")
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${TOOL} rewrite ${options} ${INPUT} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "razodira rewrite failed with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "rewrite of ${INPUT} differs from ${EXPECTED}; see ${OUTPUT}")
endif()
