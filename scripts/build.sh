#!/usr/bin/env bash
# Builds the plug-ins, tools, tests and benchmarks (Release, gcc) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

configure build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"
