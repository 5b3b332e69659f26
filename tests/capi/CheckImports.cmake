# razodira.dll stands alone: it imports no DLL but the system's (no C++
# runtime, libgcc or winpthread of the compiler's), so that the Python wheel
# and any program can load it from wherever it lies.
#
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DDLL=razodira.dll -P CheckImports.cmake
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers RESULT_VARIABLE dumped)
if(NOT dumped STREQUAL "0")
  message(FATAL_ERROR "${OBJDUMP} cannot read ${DLL}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${DLL}: no imported DLL found; is it a DLL?")
endif()
# Windows' own DLLs, as every Windows since 7 holds them.
set(system_dll "^(kernel32|user32|shell32|advapi32|bcrypt|ole32|msvcrt|ucrtbase|ntdll|ws2_32|api-ms-win-[a-z0-9-]+)\\.dll$")
set(foreign)
foreach(import ${imports})
  string(REPLACE "DLL Name: " "" name "${import}")
  string(TOLOWER "${name}" lower)
  if(NOT lower MATCHES "${system_dll}")
    list(APPEND foreign ${name})
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${DLL} needs DLLs that are not the system's: ${foreign}")
endif()
message(STATUS "${DLL} imports only: ${imports}")
