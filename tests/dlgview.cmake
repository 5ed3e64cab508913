# The previewer on a dialog of real-world constructs, flat and 3D: a centred
# DIALOGEX with a list view nobody registered, shown as a placeholder box.
foreach(look flat 3d)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/dlgview_${look}.sh
    CONTENT "#!/bin/sh\nexec $<TARGET_FILE:dlgview> --${look} ${PROJECT_SOURCE_DIR}/tools/dlgview/tests/realworld.rc 100 \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  add_test(NAME dlgview_${look}_golden
    COMMAND golden_runner ${CMAKE_CURRENT_BINARY_DIR}/dlgview_${look}.sh
            ${CMAKE_CURRENT_SOURCE_DIR}/scripts/dlgview_${look}.txt
            ${CMAKE_CURRENT_SOURCE_DIR}/golden ${CMAKE_CURRENT_BINARY_DIR}/work/dlgview_${look}
            dlgview_${look}.png dlgview_${look}.json)
endforeach()
