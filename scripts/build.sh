#!/usr/bin/env bash
# Builds the plug-ins, tools, tests and benchmarks (Release, gcc) into build/, and the 32-bit
# Windows DLL with its Windows test programs (MinGW-w64) into build-win32/.
#
#   bash scripts/build.sh [--windows=auto|on|off]
#
# The Windows part is the DLL and its tests under Wine (which the Linux build's tests run).
# auto (the default) builds what this machine has the tools for and says in one line what it
# leaves out; on requires all of it (scripts/test.sh, CI); off leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

windows=auto
for arg in "$@"; do
  case $arg in
    --windows=auto|--windows=on|--windows=off) windows=${arg#--windows=} ;;
    *) echo "usage: bash scripts/build.sh [--windows=auto|on|off]" >&2; exit 2 ;;
  esac
done

get_it="bash scripts/setup.sh installs what is missing"
dll_missing=$(missing_for_windows_dll)
wine_missing=$(missing_for_wine_tests)
build_dll=1 test_dll=1 left_out=""
if [ "$windows" = off ]; then
  build_dll=0 test_dll=0
  left_out="the Windows DLL and its tests under Wine are left out (--windows=off)"
elif [ "$windows" = on ] && [ -n "$dll_missing$wine_missing" ]; then
  echo "build: --windows=on, but this machine lacks $dll_missing${dll_missing:+${wine_missing:+, }}$wine_missing ($get_it)" >&2
  exit 1
elif [ -n "$dll_missing" ]; then
  build_dll=0 test_dll=0
  left_out="the Windows DLL and its tests under Wine are left out: this machine lacks $dll_missing ($get_it)"
elif [ -n "$wine_missing" ]; then
  test_dll=0
  left_out="the Windows DLL is built, but its tests under Wine are left out: this machine lacks $wine_missing ($get_it)"
fi

# The Windows build first: the Linux build's tests under Wine run its programs.
windows_build=""
if ((build_dll)); then
  configure build-win32 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake \
    -DHOLMDARVEN_MINGW_PREFIX="$HOLMDARVEN_MINGW_PREFIX" -DHOLMDARVEN_BENCHMARKS=OFF
  cmake --build build-win32 --parallel "$jobs"
  if ((test_dll)); then
    windows_build=$PWD/build-win32
  fi
fi

configure build -DCMAKE_BUILD_TYPE=Release -DHOLMDARVEN_WINDOWS_BUILD="$windows_build"
cmake --build build --parallel "$jobs"

# The main job: a short percussive example rendered through the plug-in by the test host.
example=build/example
mkdir -p "$example"
quietly "$example/example.log" build/bin/holmdarven-host generate "$example/drums.wav" --seconds 2
quietly "$example/example.log" build/bin/holmdarven-host render build/plugins/HOLMDARVEN64.so \
  "$example/drums.wav" "$example/drums-shaped.wav" --param Attack=0.8 --param Sustain=0.35
echo "plug-ins: $PWD/build/plugins/HOLMDARVEN64.so, $PWD/build/plugins/HOLMDARVEN.so"
if ((build_dll)); then
  echo "Windows:  $PWD/build-win32/plugins/HOLMDARVEN.dll (32-bit; try it with bash scripts/wine.sh build-win32/bin/holmdarven-host.exe)"
fi
echo "example:  $PWD/$example/drums.wav rendered through HOLMDARVEN64 into $PWD/$example/drums-shaped.wav"
[ -z "$left_out" ] || echo "build: $left_out"
