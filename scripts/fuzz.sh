#!/usr/bin/env bash
# Builds the net-loader fuzzer with clang (AddressSanitizer, UBSan, libFuzzer) in build/fuzz
# and runs it for SECONDS seconds (default 60) with JOBS processes (default 1) from a corpus
# seeded with fuzz/corpus, the test fixtures and the example nets, using fuzz/net.dict.
# Exits non-zero when the fuzzer finds a crash; the input lands in build/fuzz/crashes/.
# Usage: scripts/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}
dir=build/fuzz
# clang 14 leaves sized deallocation off by default; the engine's routine frames use it.
flags="-O1 -fsized-deallocation -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DNG_FUZZ=ON -DNG_WINDOW=OFF -DNG_BENCH=OFF "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
cmake --build "$dir" -j "${NG_JOBS:-$(nproc)}" --target load_fuzzer

corpus="$dir/corpus"
mkdir -p "$corpus" "$dir/crashes"
find fuzz/corpus tests/data examples -name '*.xml' -exec cp {} "$corpus"/ \;
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
parallel=()
# Several jobs: libFuzzer's fork mode, each child on the shared corpus.
if [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs" -ignore_crashes=0); fi
exec "$dir/fuzz/load_fuzzer" "${parallel[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -max_len=65536 -dict=fuzz/net.dict -artifact_prefix="$dir/crashes/" -print_final_stats=1 "$corpus"
