# The names a program links to, the same whether Corvane is an installed
# package or part of the program's own build (add_subdirectory, FetchContent):
# Corvane::<library name without the corvane_ prefix> and Corvane::rc16.
# The package holds every library of the platform's layers and of the tab
# dialog library: the library targets of platform/ and tabdlg/ and of their
# folders, leaving out the tests' folders.
function(corvane_collect_libs dir out)
  set(libs "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "LIBRARY$")
      list(APPEND libs ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    get_filename_component(name ${sub} NAME)
    if(NOT name STREQUAL "tests")
      corvane_collect_libs(${sub} sub_libs)
      list(APPEND libs ${sub_libs})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
corvane_collect_libs(${PROJECT_SOURCE_DIR}/platform platform_libs)
corvane_collect_libs(${PROJECT_SOURCE_DIR}/tabdlg tabdlg_libs)
set(corvane_package_libs ${platform_libs} ${tabdlg_libs})

# The version header, beside the classic API headers.
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in
  ${PROJECT_BINARY_DIR}/include/corvane/version.h @ONLY)
target_include_directories(corvane_api INTERFACE ${PROJECT_BINARY_DIR}/include)

foreach(lib IN LISTS corvane_package_libs)
  string(REPLACE "corvane_" "" export_name ${lib})
  set_target_properties(${lib} PROPERTIES EXPORT_NAME ${export_name})
  add_library(Corvane::${export_name} ALIAS ${lib})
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
add_executable(Corvane::rc16 ALIAS rc16)

# A shared library that installs itself when loaded is linked with "-u
# symbol"; the linker's --as-needed does not count that as a use and would
# leave the library out of the program, so its programs link without it.
foreach(lib IN LISTS corvane_package_libs)
  get_target_property(type ${lib} TYPE)
  get_target_property(options ${lib} INTERFACE_LINK_OPTIONS)
  if(type STREQUAL "SHARED_LIBRARY" AND options MATCHES "LINKER:-u,")
    target_link_options(${lib} INTERFACE "LINKER:--no-as-needed")
  endif()
endforeach()
