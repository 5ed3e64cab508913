# Shared build helpers: warnings, tests, embedded resources.
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

# Every target of ours builds with the same warnings.
function(corvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# corvane_add_test(NAME name SOURCES ... LIBS ... [SERIAL])
# One GoogleTest executable; its cases are registered with ctest one by one,
# a parameterised case under the name its suite gives it (never its bytes).
# SERIAL runs its cases alone: tests that drive a real X server through
# xdotool race the clock when the machine is busy with other tests.
function(corvane_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS" ${ARGN})
  set(serial)
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  corvane_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "CORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${serial})
endfunction()
