#!/usr/bin/env bash
# Builds the plug-ins, tools, tests and benchmarks (Release, gcc) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

configure build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"

# The main job: a short percussive example rendered through the plug-in by the test host.
example=build/example
mkdir -p "$example"
build/bin/holmdarven-host generate "$example/drums.wav" --seconds 2 >/dev/null
build/bin/holmdarven-host render build/plugins/HOLMDARVEN64.so "$example/drums.wav" "$example/drums-shaped.wav" \
  --param Attack=0.8 --param Sustain=0.35 >/dev/null
echo "plug-ins: $PWD/build/plugins/HOLMDARVEN64.so, $PWD/build/plugins/HOLMDARVEN.so"
echo "example:  $PWD/$example/drums.wav rendered through HOLMDARVEN64 into $PWD/$example/drums-shaped.wav"
