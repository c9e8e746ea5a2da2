# Creates demo databases with kolvar-demodb in a fresh folder and runs
# kolvar-check over them; fails unless the check exits 0.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)
set(ENV{KOLVAR_ROOT} ${WORK}/root)
execute_process(COMMAND ${DEMODB} --processes 100 --registry ${WORK}/DB_KOLVAR.GDB --finance ${WORK}/DB_QUORVO.FDB
                RESULT_VARIABLE demo_status)
if(NOT demo_status EQUAL 0)
  message(FATAL_ERROR "kolvar-demodb failed: ${demo_status}")
endif()
execute_process(COMMAND ${CHECK} --registry ${WORK}/DB_KOLVAR.GDB --finance ${WORK}/DB_QUORVO.FDB
                RESULT_VARIABLE check_status)
file(REMOVE_RECURSE ${WORK})
if(NOT check_status EQUAL 0)
  message(FATAL_ERROR "kolvar-check found violations (status ${check_status})")
endif()
