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

# Every library of the platform and the tab dialog library, exported as
# Corvane::<name without the corvane_ prefix>.
set(corvane_package_libs
  corvane_api corvane_kernel corvane_gdi corvane_host corvane_user corvane_dialogs corvane_script
  corvane_ctl3d
  corvane_afx_core corvane_afx corvane_afx_main corvane_tabdlg_geometry corvane_tabdlg)

foreach(lib IN LISTS corvane_package_libs)
  string(REPLACE "corvane_" "" export_name ${lib})
  set_target_properties(${lib} PROPERTIES EXPORT_NAME ${export_name})
  # The folders own their include paths as source paths; installed, every
  # header lies under one include folder.
  get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set(wrapped "")
    foreach(dir IN LISTS dirs)
      if(dir MATCHES "^\\$<")
        list(APPEND wrapped "${dir}")
      else()
        list(APPEND wrapped "$<BUILD_INTERFACE:${dir}>")
      endif()
    endforeach()
    list(APPEND wrapped "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
    set_property(TARGET ${lib} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${wrapped}")
  endif()
endforeach()

install(TARGETS ${corvane_package_libs} rc16
  EXPORT CorvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_PACKAGE_DIR})

# Headers: the classic API, each layer's own interface, the tab dialog library.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(layer kernel gdi host user dialogs script ctl3d afx)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${layer}/include)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${layer}/include/
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tabdlg/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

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
