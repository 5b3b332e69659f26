# Runs "razodira dump INPUT" and compares its output with EXPECTED.
execute_process(COMMAND ${TOOL} dump ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "razodira dump failed with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "dump of ${INPUT} differs from ${EXPECTED}; see ${OUTPUT}")
endif()
