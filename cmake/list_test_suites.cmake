# Run by varkun_test_suites after a build: asks the test binary for its cases and writes the
# CTest entries of its suites into OUTPUT.
#   cmake -D EXECUTABLE=... -D OUTPUT=... [-D LABEL=...] [-D ENVIRONMENT=VAR=value]
#         [-D SPLIT=suite;suite...] [-D WORKING_DIRECTORY=...] -P list_test_suites.cmake
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests OUTPUT_VARIABLE listing
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# Suites start at the margin ("Suite." or "Prefix/Suite.  # TypeParam = ..."), their cases below.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    else()
      list(APPEND suites "${suite}")
      set(cases_${suite} "")
    endif()
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${EXECUTABLE} lists no test suite")
endif()

# A suite is skipped when every case it ran was skipped: nothing passed, nothing failed.
set(skipped [==[\[  PASSED  \] 0 tests\.
\[  SKIPPED \] [0-9]+ tests?, listed below:
(\[  SKIPPED \] [^
]*
)*$]==])
set(script "")
foreach(suite IN LISTS suites)
  # An entry is the whole suite (`Suite`, filter `Suite.*`), or one case of a split suite
  # (`Suite.Case`, its own filter).
  set(entries "${suite}")
  if(suite IN_LIST SPLIT)
    list(TRANSFORM cases_${suite} PREPEND "${suite}." OUTPUT_VARIABLE entries)
  endif()
  foreach(name IN LISTS entries)
    set(filter "${name}")
    if(name STREQUAL suite)
      set(filter "${suite}.*")
    endif()
    string(APPEND script "add_test([=[${name}]=] [=[${EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
           "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]\n"
           "  SKIP_REGULAR_EXPRESSION [===[${skipped}]===]")
    if(LABEL)
      string(APPEND script " LABELS [=[${LABEL}]=]")
    endif()
    if(ENVIRONMENT)
      string(APPEND script " ENVIRONMENT [=[${ENVIRONMENT}]=]")
    endif()
    string(APPEND script ")\n")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
