# The dialogs demo: a dialog with every kind of control (flat and 3D), a menu
# dropped down and a message box, compared with their golden screenshots.
add_executable(dialogs_demo apps/dialogs_demo.cpp)
target_link_libraries(dialogs_demo PRIVATE corvane_ctl3d corvane_script)
corvane_add_resources(dialogs_demo apps/dialogs_demo.rc)
corvane_warnings(dialogs_demo)

corvane_golden_test(NAME dialogs_demo_golden PROGRAM dialogs_demo
  SCRIPT scripts/dialogs_demo.txt
  FILES dialogs_flat.png dialogs_flat.json dialogs_menu.png dialogs_3d.png dialogs_msgbox.png)
