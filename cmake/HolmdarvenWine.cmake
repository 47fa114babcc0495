# The tests that run the Windows build under Wine. They share one Wine prefix in the build
# folder, which the setup fixture wine_prefix makes the first time; the fixture also starts the
# prefix's Wine server and two virtual X displays (one with OpenGL, one without), which serve
# every test until the fixture's cleanup ends them: a Wine start then takes a fraction of a
# second instead of seconds. Every Wine process of the tests runs through scripts/wine.sh, which
# holds the project's Wine settings.

find_program(HOLMDARVEN_WINE wine)
find_program(HOLMDARVEN_WINESERVER wineserver)
find_program(HOLMDARVEN_XVFB Xvfb)
if(NOT (HOLMDARVEN_WINE AND HOLMDARVEN_WINESERVER AND HOLMDARVEN_XVFB))
  message(FATAL_ERROR "The tests under Wine need wine, wineserver and Xvfb (bash scripts/setup.sh installs "
    "them); without them, configure with an empty HOLMDARVEN_WINDOWS_BUILD (bash scripts/build.sh does)")
endif()

set(HOLMDARVEN_WINE_RUN "${PROJECT_SOURCE_DIR}/scripts/wine.sh")
set(HOLMDARVEN_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")

# A new prefix takes seconds to make and no test here takes more than some seconds: the timeout
# ends a Wine that hangs long before CI's would.
set(HOLMDARVEN_WINE_TIMEOUT 120)

add_test(NAME wine_prefix_start COMMAND bash "${HOLMDARVEN_WINE_RUN}" --start)
add_test(NAME wine_prefix_stop COMMAND bash "${HOLMDARVEN_WINE_RUN}" --stop)
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine_prefix)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine_prefix)
set_tests_properties(wine_prefix_start wine_prefix_stop PROPERTIES LABELS wine TIMEOUT ${HOLMDARVEN_WINE_TIMEOUT}
  ENVIRONMENT "WINEPREFIX=${HOLMDARVEN_WINE_PREFIX}")

# holmdarven_wine_test_properties(<variable> [DISPLAY] [TIMEOUT <seconds>])
# Sets <variable> to the properties of a test under Wine: the prefix's fixture (and the prefix
# in WINEPREFIX, for test programs that run Windows programs through scripts/wine.sh
# themselves), label wine, a timeout of HOLMDARVEN_WINE_TIMEOUT unless given. DISPLAY: the test
# shows windows, which must not overlap another test's: one such test at a time, on either of
# the prefix's displays, as both belong to its one Wine desktop, which places every window and
# the mouse.
function(holmdarven_wine_test_properties variable)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DISPLAY" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${HOLMDARVEN_WINE_TIMEOUT})
  endif()
  set(properties FIXTURES_REQUIRED wine_prefix LABELS wine TIMEOUT ${arg_TIMEOUT}
    ENVIRONMENT "WINEPREFIX=${HOLMDARVEN_WINE_PREFIX}")
  if(arg_DISPLAY)
    list(APPEND properties RESOURCE_LOCK wine_prefix_display)
  endif()
  set(${variable} "${properties}" PARENT_SCOPE)
endfunction()

# holmdarven_add_wine_test(NAME <name> COMMAND <program.exe> [<argument>...] [DISPLAY] [NO_ADAPTER]
#                          [ENVIRONMENT <name=value>...] [TIMEOUT <seconds>])
# A test that runs a Google Test program for Windows under Wine in the shared prefix, on its
# display with OpenGL, where Wine's Direct3D finds a graphics adapter; NO_ADAPTER: on the one
# without, where it finds none. The program reads which in HOLMDARVEN_GRAPHICS_ADAPTER (1 or 0).
# ENVIRONMENT sets variables for the program; DISPLAY and TIMEOUT as in
# holmdarven_wine_test_properties. The test passes only on Google Test's closing line of a run
# without failures: a Wine whose server ends under the program exits with 0 and no word.
function(holmdarven_add_wine_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "DISPLAY;NO_ADAPTER" "NAME;TIMEOUT" "COMMAND;ENVIRONMENT")
  set(adapter 1)
  if(arg_NO_ADAPTER)
    set(adapter 0)
  endif()
  set(environment "WINEPREFIX=${HOLMDARVEN_WINE_PREFIX}" "HOLMDARVEN_GRAPHICS_ADAPTER=${adapter}" ${arg_ENVIRONMENT})
  set(options)
  if(arg_DISPLAY)
    list(APPEND options DISPLAY)
  endif()
  if(arg_TIMEOUT)
    list(APPEND options TIMEOUT ${arg_TIMEOUT})
  endif()
  add_test(NAME ${arg_NAME} COMMAND bash "${HOLMDARVEN_WINE_RUN}" ${arg_COMMAND})
  holmdarven_wine_test_properties(properties ${options})
  set_tests_properties(${arg_NAME} PROPERTIES ${properties})
  set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}"
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
endfunction()
