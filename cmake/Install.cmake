# Installing the platform, the tab dialog library and rc16 as a CMake package:
#
#   cmake --install <build> --prefix <dir>
#
# An outside project then says find_package(Corvane), links Corvane::tabdlg
# (which brings the framework and the platform layers below it) and
# Corvane::afx_main (the program's main), and embeds its resources with
# corvane_add_resources(target file.rc ...).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CORVANE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)

install(TARGETS ${corvane_package_libs} rc16
  EXPORT CorvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# rc16's own library, when shared, goes beside the others for the installed rc16.
get_target_property(rc16lib_type corvane_rc16lib TYPE)
if(rc16lib_type STREQUAL "SHARED_LIBRARY")
  install(TARGETS corvane_rc16lib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_PACKAGE_DIR})

# Headers: the classic API, each layer's own interface, the tab dialog library.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
file(GLOB layer_includes LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/platform/*/include)
foreach(dir IN LISTS layer_includes)
  install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tabdlg/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_BINARY_DIR}/include/corvane/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/corvane)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
  INSTALL_DESTINATION ${CORVANE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/CorvaneConfig.cmake
  ${PROJECT_BINARY_DIR}/CorvaneConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/Resources.cmake
  DESTINATION ${CORVANE_PACKAGE_DIR})

# The test that installs this build needs every part of the package built.
if(TARGET sample_package_test)
  add_dependencies(sample_package_test ${corvane_package_libs} rc16)
endif()

# The pkg-config file, for builds without CMake: every library of the package
# in link order (each before the libraries it uses), and the path of rc16 as
# the variable rc16. Static libraries need the libraries below them public.
# Each library's height is one more than the highest it uses; the higher come first.
set(corvane_link_libs "")
foreach(lib IN LISTS corvane_package_libs)
  get_target_property(type ${lib} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND corvane_link_libs ${lib})
    set(height_${lib} 0)
  endif()
endforeach()
foreach(pass IN LISTS corvane_link_libs)
  foreach(lib IN LISTS corvane_link_libs)
    get_target_property(uses ${lib} LINK_LIBRARIES)
    foreach(dep IN LISTS uses)
      if(dep IN_LIST corvane_link_libs AND NOT height_${lib} GREATER height_${dep})
        math(EXPR height_${lib} "${height_${dep}} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
set(corvane_link_order "")
foreach(height RANGE 64 0 -1)
  foreach(lib IN LISTS corvane_link_libs)
    if(height_${lib} EQUAL height)
      list(APPEND corvane_link_order ${lib})
    endif()
  endforeach()
endforeach()
# Link options the libraries ask of every program ("LINKER:" becomes -Wl,).
set(corvane_pc_link_options "")
foreach(lib IN LISTS corvane_link_libs)
  get_target_property(options ${lib} INTERFACE_LINK_OPTIONS)
  foreach(option IN LISTS options)
    if(option)
      string(REGEX REPLACE "^LINKER:" "-Wl," option "${option}")
      list(APPEND corvane_pc_link_options "${option}")
    endif()
  endforeach()
endforeach()
list(TRANSFORM corvane_link_order REPLACE "^corvane_" "-lcorvane_")
list(PREPEND corvane_link_order ${corvane_pc_link_options})
list(JOIN corvane_link_order " " corvane_pc_libs)
if(BUILD_SHARED_LIBS)
  set(corvane_pc_requires "Requires.private")
else()
  set(corvane_pc_requires "Requires")
endif()
file(RELATIVE_PATH corvane_pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" corvane_pc_to_prefix "${corvane_pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/corvane.pc.in ${PROJECT_BINARY_DIR}/corvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/corvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
