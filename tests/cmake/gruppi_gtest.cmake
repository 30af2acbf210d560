# Run at build time, after a test program is linked: lists its tests and
# writes one ctest entry per test suite, which runs that suite's tests in one
# process (--gtest_filter=<suite>.*). Starting a process per test cost more
# than most tests do; a suite's tests share one start, and the test log
# still names every test, a failing one with its own "[  FAILED  ]" line.
#
# Inputs (-D): PROGRAMMA, FILE_CTEST, ETICHETTA, AMBIENTE (a list, ";" as
# "|"), TIMEOUT_ELENCO.
execute_process(
  COMMAND "${PROGRAMMA}" --gtest_list_tests
  OUTPUT_VARIABLE elenco
  RESULT_VARIABLE esito
  TIMEOUT ${TIMEOUT_ELENCO})
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "${PROGRAMMA} --gtest_list_tests: ${esito}\n${elenco}")
endif()

string(REPLACE "|" ";" ambiente "${AMBIENTE}")
set(testo "")
string(REPLACE "\n" ";" righe "${elenco}")
set(suite "")
set(prove 0)
macro(chiudi_suite)
  if(NOT suite STREQUAL "" AND prove GREATER 0)
    string(APPEND testo
      "add_test([==[${suite}]==] [==[${PROGRAMMA}]==] [==[--gtest_filter=${suite}.*]==] --gtest_color=no)\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES LABELS [==[${ETICHETTA}]==]"
      " ENVIRONMENT [==[${ambiente}]==])\n")
  endif()
endmacro()
foreach(riga IN LISTS righe)
  if(riga MATCHES "^([^ #][^ ]*)\\.( |$)")
    chiudi_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(prove 0)
  elseif(riga MATCHES "^  ([^ ]+)")
    # Disabled tests and suites stay out, as gtest leaves them out.
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      math(EXPR prove "${prove} + 1")
    endif()
  endif()
endforeach()
chiudi_suite()
file(WRITE "${FILE_CTEST}" "${testo}")
