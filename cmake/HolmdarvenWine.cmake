# The tests that run the Windows build under Wine. They share one Wine prefix in the build
# folder, which the setup fixture wine_prefix makes the first time; the fixture also starts the
# prefix's Wine server and a virtual X display, which serve every test until the fixture's
# cleanup ends them: a Wine start then takes a fraction of a second instead of seconds. Every
# Wine process of the tests runs through scripts/wine.sh, which holds the project's Wine
# settings.

find_program(HOLMDARVEN_WINE wine)
find_program(HOLMDARVEN_WINESERVER wineserver)
find_program(HOLMDARVEN_XVFB Xvfb)
if(NOT (HOLMDARVEN_WINE AND HOLMDARVEN_WINESERVER AND HOLMDARVEN_XVFB))
  message(FATAL_ERROR "The tests under Wine need wine, wineserver and Xvfb (bash scripts/setup.sh installs "
    "them); without them, configure with an empty HOLMDARVEN_WINDOWS_BUILD (bash scripts/build.sh does)")
endif()

set(HOLMDARVEN_WINE_RUN "${PROJECT_SOURCE_DIR}/scripts/wine.sh")
set(HOLMDARVEN_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
# A second prefix whose display has no OpenGL, so that Wine's Direct3D finds no graphics adapter
# there: as on a machine without 32-bit Mesa.
set(HOLMDARVEN_WINE_PREFIX_NO_ADAPTER "${CMAKE_BINARY_DIR}/wine-prefix-no-adapter")

foreach(fixture IN ITEMS wine_prefix wine_prefix_no_adapter)
  if(fixture STREQUAL "wine_prefix")
    set(environment "WINEPREFIX=${HOLMDARVEN_WINE_PREFIX}")
  else()
    set(environment "WINEPREFIX=${HOLMDARVEN_WINE_PREFIX_NO_ADAPTER};HOLMDARVEN_GRAPHICS_ADAPTER=0")
  endif()
  add_test(NAME ${fixture}_start COMMAND bash "${HOLMDARVEN_WINE_RUN}" --start)
  add_test(NAME ${fixture}_stop COMMAND bash "${HOLMDARVEN_WINE_RUN}" --stop)
  set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture})
  set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture})
  set_tests_properties(${fixture}_start ${fixture}_stop PROPERTIES LABELS wine TIMEOUT 300
    ENVIRONMENT "${environment}")
endforeach()

# holmdarven_wine_test_properties(<variable> [DISPLAY] [NO_ADAPTER] [TIMEOUT <seconds>])
# Sets <variable> to the properties of a test under Wine: the prefix's fixture (and the prefix
# in WINEPREFIX, for test programs that run Windows programs through scripts/wine.sh
# themselves), label wine, a timeout of 600 s unless given. DISPLAY: the test shows windows,
# which must not overlap another test's on the prefix's display: one such test at a time.
# NO_ADAPTER: in the prefix whose display has no OpenGL.
function(holmdarven_wine_test_properties variable)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DISPLAY;NO_ADAPTER" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 600)
  endif()
  set(fixture wine_prefix)
  set(prefix "${HOLMDARVEN_WINE_PREFIX}")
  if(arg_NO_ADAPTER)
    set(fixture wine_prefix_no_adapter)
    set(prefix "${HOLMDARVEN_WINE_PREFIX_NO_ADAPTER}")
  endif()
  set(properties FIXTURES_REQUIRED ${fixture} LABELS wine TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "WINEPREFIX=${prefix}")
  if(arg_DISPLAY)
    list(APPEND properties RESOURCE_LOCK ${fixture}_display)
  endif()
  set(${variable} "${properties}" PARENT_SCOPE)
endfunction()

# holmdarven_add_wine_test(NAME <name> COMMAND <program.exe> [<argument>...] [DISPLAY] [NO_ADAPTER]
#                          [DLL_OVERRIDES <entry>...] [ENVIRONMENT <name=value>...] [TIMEOUT <seconds>])
# A test that runs a Windows program under Wine in a shared prefix. DLL_OVERRIDES adds
# WINEDLLOVERRIDES entries (<dll>=<mode>) to the project's own, ENVIRONMENT sets variables for
# the program; DISPLAY, NO_ADAPTER and TIMEOUT as in holmdarven_wine_test_properties.
function(holmdarven_add_wine_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "DISPLAY;NO_ADAPTER" "NAME;TIMEOUT" "COMMAND;DLL_OVERRIDES;ENVIRONMENT")
  set(prefix "${HOLMDARVEN_WINE_PREFIX}")
  if(arg_NO_ADAPTER)
    set(prefix "${HOLMDARVEN_WINE_PREFIX_NO_ADAPTER}")
  endif()
  set(environment "WINEPREFIX=${prefix}" ${arg_ENVIRONMENT})
  if(arg_DLL_OVERRIDES)
    list(JOIN arg_DLL_OVERRIDES " " overrides)
    list(APPEND environment "HOLMDARVEN_WINE_DLL_OVERRIDES=${overrides}")
  endif()
  set(options)
  foreach(option IN ITEMS DISPLAY NO_ADAPTER)
    if(arg_${option})
      list(APPEND options ${option})
    endif()
  endforeach()
  if(arg_TIMEOUT)
    list(APPEND options TIMEOUT ${arg_TIMEOUT})
  endif()
  add_test(NAME ${arg_NAME} COMMAND bash "${HOLMDARVEN_WINE_RUN}" ${arg_COMMAND})
  holmdarven_wine_test_properties(properties ${options})
  set_tests_properties(${arg_NAME} PROPERTIES ${properties})
  set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}")
endfunction()
