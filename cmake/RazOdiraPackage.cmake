# The library as a CMake package: what `cmake --install` puts into the prefix
# and how a consumer finds it.
#
#   find_package(RazOdira 1.1 REQUIRED)
#   target_link_libraries(tool PRIVATE RazOdira::razodira)
#   #include <razodira/RazOdira.h>
#
# Installed: the public headers under include/razodira/, in the folders they
# have in this tree (include/razodira/exchange/RazOdira.h,
# include/razodira/util/MyFunc.h ...), with the chief header
# include/razodira/RazOdira.h; the static libraries razodira, razodira_util
# and razodira_platform; the package files under lib/cmake/RazOdira/; the
# licence as share/doc/RazOdira/LICENSE; and, from a MinGW-w64 cross build,
# the toolchain file that builds its consumers.
# Everything belongs to the install component RazOdira_Development and
# nothing else of the project is installed with it.
#
# The headers include one another by relative paths ("CommandBuffer.h",
# "../platform/Platform.h"), so they find each other in this tree and in any
# prefix, and never a header of the same name in a consumer's own tree. Only
# the include folder is on a consumer's include path, so its own names
# ("util/MyFunc.h" of its own) cannot collide with ours; programs written for
# 1.0 ("exchange/RazOdira.h") keep building through the package config
# (RazOdiraConfig.cmake.in).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RAZODIRA_INSTALL_COMPONENT RazOdira_Development)
set(RAZODIRA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/razodira)
set(RAZODIRA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/RazOdira)
# The package's documentation folder, named after the package (the project's
# own, CMAKE_INSTALL_DOCDIR, would be named t506).
set(RAZODIRA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/RazOdira)

# The headers a program on the library includes; every other header of
# exchange/, util/ and platform/ stays private to the build.
set(RAZODIRA_PUBLIC_HEADERS
    exchange/RazOdira.h
    exchange/RenderSvg.h
    exchange/CommandBuffer.h
    exchange/EntRecords.h
    exchange/LineTokenizer.h
    exchange/SkipReasons.h
    exchange/Transform.h
    util/MyFunc.h
    platform/Platform.h)

# The chief header, razodira/RazOdira.h: the exchange library whole.
set(RAZODIRA_CHIEF_HEADER_TEXT
    "// RazOdira ${PROJECT_VERSION}, the exchange library of the host's external transforms:\n"
    "// TJGdata and what a transform needs beside it (razodira::ExchangeFile,\n"
    "// razodira::Arguments, razodira::ToUtf8, razodira::FromUtf8). The text and\n"
    "// number functions are in <razodira/util/MyFunc.h>.\n"
    "#pragma once\n\n")
string(CONCAT RAZODIRA_CHIEF_INSTALLED ${RAZODIRA_CHIEF_HEADER_TEXT} "#include \"exchange/RazOdira.h\"\n")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package-include/RazOdira.h CONTENT "${RAZODIRA_CHIEF_INSTALLED}" @ONLY)

# The installed names inside this tree as well: include/razodira/ of the build
# folder holds a header for each public one that includes it from the
# sources, so that the project's own programs may write <razodira/...> too.
set(RAZODIRA_BUILD_INCLUDEDIR ${PROJECT_BINARY_DIR}/include)
foreach(header ${RAZODIRA_PUBLIC_HEADERS} RazOdira.h)
  set(source ${PROJECT_SOURCE_DIR}/${header})
  if(header STREQUAL "RazOdira.h")
    set(source ${PROJECT_SOURCE_DIR}/exchange/RazOdira.h)
  endif()
  file(CONFIGURE OUTPUT ${RAZODIRA_BUILD_INCLUDEDIR}/razodira/${header}
       CONTENT "// The installed name of ${source} in this build.\n#pragma once\n#include \"${source}\"\n" @ONLY)
endforeach()

# What every library of the package gives its users: the include roots (this
# tree and its installed names while building, include/ once installed),
# C++20, which the public headers need, and its name in the package
# (RazOdira::<export_name>).
function(razodira_library target export_name)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<BUILD_INTERFACE:${RAZODIRA_BUILD_INCLUDEDIR}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  if(NOT target STREQUAL export_name)
    # In the prefix's lib folder the file is named after its package:
    # t506_util is librazodira_util.a there.
    set_target_properties(${target} PROPERTIES OUTPUT_NAME razodira_${export_name})
  endif()
endfunction()

# The install rules; called once the three libraries exist.
function(razodira_install)
  install(TARGETS razodira t506_util t506_platform
          EXPORT RazOdiraTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${RAZODIRA_INSTALL_COMPONENT})
  foreach(header ${RAZODIRA_PUBLIC_HEADERS})
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header}
            DESTINATION ${RAZODIRA_INSTALL_INCLUDEDIR}/${folder}
            COMPONENT ${RAZODIRA_INSTALL_COMPONENT})
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/package-include/RazOdira.h
          DESTINATION ${RAZODIRA_INSTALL_INCLUDEDIR}
          COMPONENT ${RAZODIRA_INSTALL_COMPONENT})
  install(EXPORT RazOdiraTargets
          NAMESPACE RazOdira::
          DESTINATION ${RAZODIRA_INSTALL_CMAKEDIR}
          COMPONENT ${RAZODIRA_INSTALL_COMPONENT})

  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/RazOdiraConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/RazOdiraConfig.cmake
                                INSTALL_DESTINATION ${RAZODIRA_INSTALL_CMAKEDIR}
                                PATH_VARS RAZODIRA_INSTALL_INCLUDEDIR)
  # The version is the project's own (the one project() line); a consumer
  # asking for 1.x accepts any 1.y.z.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/RazOdiraConfigVersion.cmake
                                   VERSION ${PROJECT_VERSION}
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/RazOdiraConfig.cmake ${PROJECT_BINARY_DIR}/RazOdiraConfigVersion.cmake
          DESTINATION ${RAZODIRA_INSTALL_CMAKEDIR}
          COMPONENT ${RAZODIRA_INSTALL_COMPONENT})
  # The terms under which the library may be used go with it.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${RAZODIRA_INSTALL_DOCDIR}
          COMPONENT ${RAZODIRA_INSTALL_COMPONENT})

  # A library cross-built with MinGW-w64 is of use only to programs built
  # with the same toolchain: it goes with the package, so that a consumer
  # needs nothing of this tree (-DCMAKE_TOOLCHAIN_FILE=<prefix>/lib/cmake/RazOdira/mingw-w64.cmake).
  if(CMAKE_CROSSCOMPILING AND MINGW)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
            DESTINATION ${RAZODIRA_INSTALL_CMAKEDIR}
            COMPONENT ${RAZODIRA_INSTALL_COMPONENT})
  endif()
endfunction()
