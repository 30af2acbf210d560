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
# A suite of cases made from a table of parameters (one case per converter,
# each a whole run) is split in parts by gtest's sharding, so that a
# parallel run does not wait on one long entry: "<suite>#<part>".
set(PARTI_PARAMETRICHE 6)
macro(chiudi_suite)
  if(NOT suite STREQUAL "" AND prove GREATER 0)
    math(EXPR soglia "2 * ${PARTI_PARAMETRICHE}")
    if(suite MATCHES "/" AND prove GREATER soglia)
      math(EXPR ultima "${PARTI_PARAMETRICHE} - 1")
      foreach(parte RANGE ${ultima})
        string(APPEND testo
          "add_test([==[${suite}#${parte}]==] [==[${PROGRAMMA}]==] [==[--gtest_filter=${suite}.*]==] --gtest_color=no)\n"
          "set_tests_properties([==[${suite}#${parte}]==] PROPERTIES LABELS [==[${ETICHETTA}]==]"
          " ENVIRONMENT [==[${ambiente};GTEST_TOTAL_SHARDS=${PARTI_PARAMETRICHE};GTEST_SHARD_INDEX=${parte}]==])\n")
      endforeach()
    else()
      string(APPEND testo
        "add_test([==[${suite}]==] [==[${PROGRAMMA}]==] [==[--gtest_filter=${suite}.*]==] --gtest_color=no)\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES LABELS [==[${ETICHETTA}]==]"
        " ENVIRONMENT [==[${ambiente}]==])\n")
    endif()
  endif()
endmacro()
foreach(riga IN LISTS righe)
  if(riga MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(nuova "${CMAKE_MATCH_1}")
    chiudi_suite()
    set(suite "${nuova}")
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
