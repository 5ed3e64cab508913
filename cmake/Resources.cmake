# corvane_add_resources(target rcfile [INCLUDE_DIRS dir...])
#
# Compiles `rcfile` with rc16 at build time and embeds the .res image in
# `target`: a generated .cpp holds the bytes and hands them to the kernel from a
# static initializer. The .cpp is added to the target's own sources (not to a
# library, where the linker could drop the initializer). rc16 writes a depfile,
# so an edit to any included header, bitmap or icon recompiles the script.
#
# The compiler and the kernel are Corvane::rc16 and Corvane::kernel: imported
# targets of the installed package, or alias targets of the source tree when
# Corvane is built as part of the calling project. Either way the names are
# resolved when the build is generated, so this works from any folder.

function(corvane_add_resources target rcfile)
  cmake_parse_arguments(R "" "" "INCLUDE_DIRS" ${ARGN})
  get_filename_component(rc "${rcfile}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(stem "${rc}" NAME_WE)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources")
  set(res "${out_dir}/${stem}.res")
  set(dep "${out_dir}/${stem}.res.d")
  set(cpp "${out_dir}/${stem}_res.cpp")
  set(include_args)
  foreach(dir IN LISTS R_INCLUDE_DIRS)
    get_filename_component(abs "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND include_args -I "${abs}")
  endforeach()
  file(MAKE_DIRECTORY "${out_dir}")
  add_custom_command(OUTPUT "${res}"
    COMMAND Corvane::rc16 ${include_args} --depfile "${dep}" -o "${res}" "${rc}"
    DEPENDS Corvane::rc16 "${rc}"
    DEPFILE "${dep}"
    COMMENT "Compiling resources ${rcfile}"
    VERBATIM)
  add_custom_command(OUTPUT "${cpp}"
    COMMAND Corvane::rc16 --embed "${res}" -o "${cpp}"
    DEPENDS Corvane::rc16 "${res}"
    COMMENT "Embedding resources ${stem}.res"
    VERBATIM)
  target_sources(${target} PRIVATE "${cpp}")
  target_link_libraries(${target} PRIVATE Corvane::kernel)
endfunction()
