#!/bin/sh
# wine-on-display.sh <wine prefix> <program.exe> [arguments...]
# Runs a Windows program under Wine on a virtual X display of its own (xvfb-run), in a Wine
# prefix of its own: Wine's desktop belongs to the first program of a prefix, and a program
# without a display (the other tests') would leave it without one. The prefix's Wine server
# ends with the program, before its display goes.
# With HOLMDARVEN_GRAPHICS_ADAPTER=0 the display has no OpenGL (GLX), so Wine finds no graphics
# adapter: as on a machine without 32-bit OpenGL. Otherwise Wine's Direct3D runs on the
# machine's 32-bit Mesa and has one.
prefix=$1
shift
export WINEPREFIX="$prefix"
# No Mono or Gecko installers when the prefix is new; a crash ends the program at once.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml=" WINEDEBUG=-all
server_options="-screen 0 1600x1200x24"
[ "${HOLMDARVEN_GRAPHICS_ADAPTER:-1}" = 0 ] && server_options="$server_options -extension GLX"
exec xvfb-run -a -s "$server_options" sh -c 'wine "$@"; status=$?; wineserver -k; exit $status' wine-on-display "$@"
