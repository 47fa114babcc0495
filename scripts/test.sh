#!/usr/bin/env bash
# Runs every test: the sanitizer builds (AddressSanitizer + UndefinedBehaviorSanitizer with
# leak checking; ThreadSanitizer for the cross-thread hand-offs and for the built plug-in driven
# from a host's threads at once), a bounded fuzz run of the saved-state reader, then the whole
# suite on the Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
bash scripts/setup.sh

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
fuzz_seconds=${HOLMDARVEN_FUZZ_SECONDS:-60}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer (clang)"
configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHOLMDARVEN_SANITIZE=address,undefined -DHOLMDARVEN_FUZZ=ON -DHOLMDARVEN_BENCHMARKS=OFF
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "tsan|release-only"

if has_target build-asan fuzz_state; then
  echo "== Fuzzing the saved-state reader for ${fuzz_seconds} s"
  mkdir -p build-asan/fuzz-corpus
  build-asan/fuzz/fuzz_state -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 \
    -dict=fuzz/state.dict build-asan/fuzz-corpus fuzz/corpus/state
fi

echo "== ThreadSanitizer (clang)"
configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHOLMDARVEN_SANITIZE=thread -DHOLMDARVEN_BENCHMARKS=OFF
tsan_targets=$(ninja -C build-tsan -t targets all | sed -n 's/^\(tsan_[a-z_]*\): phony$/\1/p' || true)
if [ -n "$tsan_targets" ]; then
  cmake --build build-tsan --parallel "$jobs" --target $tsan_targets
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L tsan
fi

echo "== Release build, whole suite"
bash scripts/build.sh --windows=on
ctest --test-dir build --output-on-failure -j "$jobs"
