# Every fuzz target's committed corpus, run through its entry point with the
# ordinary compiler (no libFuzzer), as a plain ctest test.
set(CORVANE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

function(corvane_add_corpus_test name source)
  add_executable(${name}_corpus ${CORVANE_FUZZ_DIR}/${source} ${CORVANE_FUZZ_DIR}/corpus_main.cpp)
  target_link_libraries(${name}_corpus PRIVATE ${ARGN})
  corvane_warnings(${name}_corpus)
  add_test(NAME ${name}_corpus COMMAND ${name}_corpus ${CORVANE_FUZZ_DIR}/corpus/${name})
endfunction()

corvane_add_corpus_test(rc16 rc16_fuzz.cpp corvane_rc16lib)
corvane_add_corpus_test(res res_fuzz.cpp corvane_rc16lib)

add_library(user_templates_corpuslib STATIC ${PROJECT_SOURCE_DIR}/platform/dialogs/dlgtemplate.cpp
  ${PROJECT_SOURCE_DIR}/platform/dialogs/menutemplate.cpp)
target_include_directories(user_templates_corpuslib PUBLIC ${PROJECT_SOURCE_DIR}/platform/dialogs)
corvane_warnings(user_templates_corpuslib)
corvane_add_corpus_test(dialog dialog_fuzz.cpp user_templates_corpuslib)
corvane_add_corpus_test(menu menu_fuzz.cpp user_templates_corpuslib)
corvane_add_corpus_test(tabpage tabpage_fuzz.cpp corvane_tabdlg)
corvane_add_corpus_test(profile profile_fuzz.cpp corvane_kernel)
corvane_add_corpus_test(script script_fuzz.cpp corvane_script)
corvane_add_corpus_test(bitmap bitmap_fuzz.cpp corvane_gdi)
corvane_add_corpus_test(icon icon_fuzz.cpp corvane_gdi)
