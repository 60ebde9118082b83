# One seed, the same game on the desktop build and on the browser build run under node: their sim
# summaries must be the same but for the speed figure. Skipped where the browser build or node is
# missing (the test's SKIP_REGULAR_EXPRESSION matches the line below), so the suite never needs the
# web build.
#   cmake -DDESKTOP=... -DNODE_GAME=... -DSEED=1 -DMINUTES=10 -P SameSummary.cmake
find_program(NODE node)
if(NOT NODE OR NOT EXISTS "${NODE_GAME}")
  message("no browser build at ${NODE_GAME} (or no node): skipped")
  return()
endif()
set(args sim --json --seed ${SEED} --minutes ${MINUTES})
execute_process(COMMAND "${DESKTOP}" ${args} OUTPUT_VARIABLE desktop RESULT_VARIABLE desktopStatus ERROR_QUIET)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs "${NODE}" --no-experimental-fetch
                        "${NODE_GAME}" ${args}
                OUTPUT_VARIABLE browser RESULT_VARIABLE browserStatus ERROR_QUIET)
if(NOT desktopStatus EQUAL 0 OR NOT browserStatus EQUAL 0)
  message(FATAL_ERROR "sim failed: desktop ${desktopStatus}, node ${browserStatus}")
endif()
foreach(side desktop browser)
  string(REGEX REPLACE "\"simSecondsPerWallSecond\": *[-0-9.eE+]+,?" "" ${side} "${${side}}")
endforeach()
if(NOT desktop STREQUAL browser)
  message(FATAL_ERROR "seed ${SEED}, ${MINUTES} minutes: the builds play different games\n"
                      "desktop: ${desktop}\nnode:    ${browser}")
endif()
message("seed ${SEED}, ${MINUTES} minutes: the same summary on both builds")
