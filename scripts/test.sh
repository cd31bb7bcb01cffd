#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: optimised, and with AddressSanitizer and
# UndefinedBehaviorSanitizer; then the tests of what runs on several threads with
# ThreadSanitizer. Then the loader fuzzer for a while.
# NG_FLAVOURS picks the flavours (default "release asan tsan"), NG_FUZZ_SECONDS the fuzzing
# time (0 skips it), NG_JOBS the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${NG_JOBS:-$(nproc)}
status=0
# The tests ThreadSanitizer runs: the worker pool's, the step's across thread counts.
tsan_tests='WorkerPool|RunThreads|ParallelStep'
for flavour in ${NG_FLAVOURS:-release asan tsan}; do
  echo "== $flavour build"
  scripts/build.sh "$flavour"
  echo "== $flavour tests"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  only=()
  [ "$flavour" = tsan ] && only=(-R "$tsan_tests")
  if ! ctest --test-dir "build/$flavour" --output-on-failure -j "$jobs" --timeout 600 ${only[@]+"${only[@]}"}; then status=1; fi
done
if [ -x scripts/fuzz.sh ] && [ "${NG_FUZZ_SECONDS:-60}" != 0 ]; then
  echo "== fuzzing the net loader for ${NG_FUZZ_SECONDS:-60} s (log: build/fuzz.log)"
  mkdir -p build
  if scripts/fuzz.sh "${NG_FUZZ_SECONDS:-60}" > build/fuzz.log 2>&1; then
    grep -E '^stat::number_of_executed_units' build/fuzz.log || true
    echo "fuzzing: no crash"
  else
    tail -n 60 build/fuzz.log
    echo "fuzzing: FAILED"
    status=1
  fi
fi
exit $status
