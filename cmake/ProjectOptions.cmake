# Warnings, the sources' character set and sanitizers for every target of
# the project.
#
# The sources are UTF-8, and every compiler is told so: Japanese captions and
# messages are written as the text itself and come out the same whatever the
# locale of the machine that builds them (/utf-8 for Visual Studio,
# -finput-charset=UTF-8 for GCC, MinGW-w64 and clang).
if(MSVC)
  add_compile_options(/W4 /utf-8)
else()
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -finput-charset=UTF-8)
endif()

if(T506_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32 AND NOT MSVC)
  # One executable with no runtime dependency: the C++ runtime and winpthread go inside.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
