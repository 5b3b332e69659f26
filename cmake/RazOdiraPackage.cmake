# The library as a CMake package: what `cmake --install` puts into the prefix
# and how a consumer finds it.
#
#   find_package(RazOdira 1.0 REQUIRED)
#   target_link_libraries(tool PRIVATE RazOdira::razodira)
#
# Installed: the public headers under include/RazOdira/ (included as
# "exchange/RazOdira.h", the same path as inside this tree), the static
# libraries razodira, razodira_util and razodira_platform, the package files
# under lib/cmake/RazOdira/ and the licence as share/doc/RazOdira/LICENSE.
# Everything belongs to the install component RazOdira_Development and nothing
# else of the project is installed with it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RAZODIRA_INSTALL_COMPONENT RazOdira_Development)
set(RAZODIRA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/RazOdira)
set(RAZODIRA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/RazOdira)
# The package's documentation folder, named after the package (the project's
# own, CMAKE_INSTALL_DOCDIR, would be named t506).
set(RAZODIRA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/RazOdira)

# The headers a program on the library includes; every other header of
# exchange/, util/ and platform/ stays private to the build.
set(RAZODIRA_PUBLIC_HEADERS
    exchange/RazOdira.h
    exchange/CommandBuffer.h
    exchange/EntRecords.h
    exchange/LineTokenizer.h
    util/MyFunc.h
    platform/Platform.h)

# What every library of the package gives its users: the include root (this
# tree while building, include/RazOdira once installed), C++20, which the
# public headers need, and its name in the package (RazOdira::<export_name>).
function(razodira_library target export_name)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:${RAZODIRA_INSTALL_INCLUDEDIR}>)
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
  install(EXPORT RazOdiraTargets
          NAMESPACE RazOdira::
          DESTINATION ${RAZODIRA_INSTALL_CMAKEDIR}
          COMPONENT ${RAZODIRA_INSTALL_COMPONENT})

  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/RazOdiraConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/RazOdiraConfig.cmake
                                INSTALL_DESTINATION ${RAZODIRA_INSTALL_CMAKEDIR})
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
endfunction()
