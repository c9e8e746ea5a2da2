# Fails when one of the libraries in ARQUIVOS ("|"-separated) loads Qt's
# Widgets or Gui library, directly or through another library.
string(REPLACE "|" ";" ARQUIVOS "${ARQUIVOS}")
foreach(arquivo IN LISTS ARQUIVOS)
  execute_process(COMMAND ldd "${arquivo}" OUTPUT_VARIABLE saida RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "ldd ${arquivo} falhou")
  endif()
  if(saida MATCHES "libQt6(Widgets|Gui)")
    message(FATAL_ERROR "${arquivo} carrega ${CMAKE_MATCH_0}:\n${saida}")
  endif()
  message(STATUS "${arquivo}: sem Qt Widgets")
endforeach()
