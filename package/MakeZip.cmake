# Makes the zip users download (see CMakeLists.txt beside this file).
#   cmake -DEXE=t506.exe -DFOLDER=package/t506 -DSTAGE=dir -DZIP=out.zip -P MakeZip.cmake
foreach(var EXE FOLDER STAGE ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeZip.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
# A preset file left in the folder by a trial run never goes out: it would
# replace the user's pages.
file(COPY ${FOLDER}/ DESTINATION ${STAGE}/t506 PATTERN t506.dat EXCLUDE)
file(COPY ${EXE} DESTINATION ${STAGE}/t506)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip t506
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${ZIP})
  message(FATAL_ERROR "could not make ${ZIP}")
endif()
