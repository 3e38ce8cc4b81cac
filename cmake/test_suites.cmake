# One CTest entry per GoogleTest suite (its cases in one process, `--gtest_filter=Suite.*`), found
# after each build of the test binary as gtest_discover_tests finds cases. The suites named in
# SPLIT run a process per case instead: their cases spend seconds waiting on real time (a window,
# a lock), and side by side they no longer hold up the rest of the run.
#   varkun_test_suites(TARGET [LABEL label] [WORKING_DIRECTORY dir] [ENVIRONMENT VAR=value]
#                      [SPLIT suite...])
function(varkun_test_suites target)
  cmake_parse_arguments(ARG "" "LABEL;WORKING_DIRECTORY;ENVIRONMENT" "SPLIT" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD BYPRODUCTS "${suites}"
    COMMAND "${CMAKE_COMMAND}" -D "EXECUTABLE=$<TARGET_FILE:${target}>" -D "OUTPUT=${suites}"
            -D "LABEL=${ARG_LABEL}" -D "ENVIRONMENT=${ARG_ENVIRONMENT}" "-DSPLIT=${ARG_SPLIT}"
            -D "WORKING_DIRECTORY=${ARG_WORKING_DIRECTORY}"
            -P "${CMAKE_SOURCE_DIR}/cmake/list_test_suites.cmake"
    VERBATIM)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${include}"
       "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\n"
       "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
