# Warnings and sanitizers for every target of the project.
if(MSVC)
  add_compile_options(/W4 /utf-8)
else()
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
endif()

if(T506_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32 AND NOT MSVC)
  # One executable with no runtime dependency: the C++ runtime and winpthread go inside.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
