# Makes the zip users download (see CMakeLists.txt beside this file).
#   cmake -DEXE=t506.exe -DFOLDER=package/t506 -DLICENSE=LICENSE -DVERSION=1.2.3
#         -DSTAGE=dir -DZIP=out.zip -P MakeZip.cmake
foreach(var EXE FOLDER LICENSE VERSION STAGE ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeZip.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
# A preset file left in the folder by a trial run never goes out: it would
# replace the user's pages; nor does the file by which a running copy claims
# its folder, should a trial run have lost its power.
file(COPY ${FOLDER}/ DESTINATION ${STAGE}/t506 PATTERN t506.dat EXCLUDE PATTERN t506_実行中.lock EXCLUDE)
file(COPY ${EXE} DESTINATION ${STAGE}/t506)

# Writes a text file with CR LF line ends, as users' editors on Windows
# expect. file(READ) gives the lines of a text ending in LF whatever their
# ends were, so a file kept with CR LF (the read-me) comes back as it was.
function(write_crlf path text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${path}" "${text}")
endfunction()

# The read-me names the version on its title line, given here from the
# project's version; its other bytes stay as they are kept (the mark, CR LF).
set(readme "${STAGE}/t506/はじめにお読みください.txt")
file(READ "${readme}" text)
string(FIND "${text}" "@T506_VERSION@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the read-me has no @T506_VERSION@ for its version")
endif()
string(REPLACE "@T506_VERSION@" "${VERSION}" text "${text}")
write_crlf("${readme}" "${text}")

# The licence, as LICENSE.txt.
file(READ "${LICENSE}" text)
write_crlf("${STAGE}/t506/LICENSE.txt" "${text}")

file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip t506
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${ZIP})
  message(FATAL_ERROR "could not make ${ZIP}")
endif()
