# kolvar_test(NAME SOURCES... LIBS ... [LABELS ...])
# One GoogleTest executable per area; widgets run on the offscreen platform and
# every test gets its own KOLVAR_ROOT so no test sees another's files.
function(kolvar_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest KolvarTestSupport)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KOLVAR_TEST_BUILD_DIR=${CMAKE_BINARY_DIR};KOLVAR_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
