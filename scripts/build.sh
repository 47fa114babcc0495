#!/usr/bin/env bash
# Builds the plug-ins, tools, tests and benchmarks (Release, gcc) into build/, and the 32-bit
# Windows DLL with its Windows test host (MinGW-w64) into build-win32/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# The Windows build first: the Linux build's tests run its programs under Wine. A new Wine
# prefix is made once, before the build's own Windows programs run in parallel.
wine_prefix_ready
configure build-win32 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake \
  -DHOLMDARVEN_MINGW_PREFIX="$HOLMDARVEN_MINGW_PREFIX" -DHOLMDARVEN_BENCHMARKS=OFF
cmake --build build-win32 --parallel "$jobs"

configure build -DCMAKE_BUILD_TYPE=Release -DHOLMDARVEN_WINDOWS_BUILD="$PWD/build-win32"
cmake --build build --parallel "$jobs"

# The main job: a short percussive example rendered through the plug-in by the test host.
example=build/example
mkdir -p "$example"
build/bin/holmdarven-host generate "$example/drums.wav" --seconds 2 >/dev/null
build/bin/holmdarven-host render build/plugins/HOLMDARVEN64.so "$example/drums.wav" "$example/drums-shaped.wav" \
  --param Attack=0.8 --param Sustain=0.35 >/dev/null
echo "plug-ins: $PWD/build/plugins/HOLMDARVEN64.so, $PWD/build/plugins/HOLMDARVEN.so"
echo "Windows:  $PWD/build-win32/plugins/HOLMDARVEN.dll (32-bit; try it with wine build-win32/bin/holmdarven-host.exe)"
echo "example:  $PWD/$example/drums.wav rendered through HOLMDARVEN64 into $PWD/$example/drums-shaped.wav"
