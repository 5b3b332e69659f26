# Warnings, the sources' character set and sanitizers for every target of
# the project.
#
# The sources are UTF-8, and every compiler is told so: Japanese captions and
# messages are written as the text itself and come out the same whatever the
# locale of the machine that builds them (/utf-8 for Visual Studio,
# -finput-charset=UTF-8 for GCC, MinGW-w64 and clang).
#
# The code is standard C++20 and warning-free: GCC, clang and MinGW-w64 build
# it with -Wall -Wextra -Wpedantic (-Wpedantic refuses what is no standard
# C++, such as a 128-bit integer type, which other compilers lack), and a
# warning fails the build (T506_WARNINGS_AS_ERRORS, on unless turned off,
# say for a compiler newer than the ones this project is built with). The C
# helpers of the end-to-end tests take -Wall -Wextra: they reach functions of
# the system by name (GetProcAddress), a cast ISO C does not define.
# Visual Studio builds with /W4 and /permissive- (standard conformance);
# its warnings are not checked here, so they do not fail its build.
option(T506_WARNINGS_AS_ERRORS "Fail the build of GCC, clang and MinGW-w64 on any warning" ON)
if(MSVC)
  add_compile_options(/W4 /permissive- /utf-8)
else()
  add_compile_options(-Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-Wpedantic> -finput-charset=UTF-8)
  # GCC 12 reports overlapping copies inside its own std::string operator+
  # once inlined, where none can happen (a known fault of that version).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
  endif()
  if(T506_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
  endif()
endif()

if(T506_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32 AND NOT MSVC)
  # One executable with no runtime dependency: the C++ runtime and winpthread go inside.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
