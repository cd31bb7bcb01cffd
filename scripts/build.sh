#!/usr/bin/env bash
# Configures and builds one flavour: scripts/build.sh release|asan|tsan [extra cmake args]
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
shift || true
case "$flavour" in
  release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DNG_WERROR=ON) ;;
  # Sanitizer instrumentation makes GCC report false "may be used uninitialized" warnings, so
  # warnings stay warnings there.
  # -O1 without debug info keeps this second full build cheap on small CI machines.
  asan) dir=build/asan; args=(-DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 -DNG_SANITIZE=ON -DNG_BENCH=OFF -DNG_WERROR=OFF) ;;
  # ThreadSanitizer on the tests of what runs on several threads (the physics step and the
  # worker pool): only their test programs are built, without the window.
  tsan) dir=build/tsan; targets=(--target test_host test_sim test_app)
        args=(-DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 -DNG_TSAN=ON -DNG_BENCH=OFF -DNG_WINDOW=OFF -DNG_WERROR=OFF) ;;
  *) echo "usage: $0 release|asan|tsan" >&2; exit 2 ;;
esac
jobs=${NG_JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja "${args[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$jobs" ${targets[@]+"${targets[@]}"}
