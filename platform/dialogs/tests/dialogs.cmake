# Tests of the dialog manager, the controls, menus, accelerators, message boxes
# and file dialogs. Their templates, menu and accelerators are compiled from
# dialogs_test.rc.
corvane_add_test(NAME user_dialogs_unit_test
  SOURCES templates_test.cpp edit_buffer_test.cpp text_layout_test.cpp
  LIBS corvane_user)
target_include_directories(user_dialogs_unit_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)

corvane_add_test(NAME user_dialogs_test
  SOURCES dialog_test.cpp controls_test.cpp menu_test.cpp msgbox_test.cpp filedlg_test.cpp
  LIBS corvane_user)
target_include_directories(user_dialogs_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
corvane_add_resources(user_dialogs_test dialogs_test.rc)
