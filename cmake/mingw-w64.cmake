# Cross-compiling the Windows program with Debian's MinGW-w64 (x86-64).
# The -posix compilers are used: the win32 thread model has no std::mutex,
# which GoogleTest needs.
#
# A cross build of the library installs this file with its package
# (<prefix>/lib/cmake/RazOdira/mingw-w64.cmake): there it also adds the
# package's prefix to the roots searched, so that a transform built for
# Windows needs no more than -DCMAKE_TOOLCHAIN_FILE=<that file> to find
# RazOdira.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/RazOdiraConfig.cmake)
  get_filename_component(RAZODIRA_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH ${RAZODIRA_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine; scripts/wine-run.sh prepares the prefix. The
# copy installed with the package has no scripts beside it: a consumer that
# runs its tests names its runner (-DCMAKE_CROSSCOMPILING_EMULATOR=...).
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
endif()
