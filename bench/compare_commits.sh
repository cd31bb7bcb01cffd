#!/bin/bash
# bench_step of two commits side by side: builds each in a worktree of its own (kept under
# build/compare/ for the next run), then runs their bench_step alternately, so a busy machine
# slows both alike. Prints every run, the medians, and last `ratio=NEW/OLD` (of steps per
# second: above 1 means NEW is faster).
#   bench/compare_commits.sh OLD NEW [rounds]      NG_JOBS sets the build's parallel jobs (4)
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 OLD NEW [rounds]" >&2
  exit 2
fi
root="$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
rounds="${3:-5}"
jobs="${NG_JOBS:-4}"
dir="$root/build/compare"
mkdir -p "$dir"

# The worktree and release build of one commit; prints the bench_step program's path.
build() {
  local hash tree
  hash="$(git -C "$root" rev-parse --verify "$1^{commit}")"
  tree="$dir/$hash"
  if [ ! -d "$tree" ]; then
    git -C "$root" worktree add --detach "$tree" "$hash" >/dev/null 2>&1
  fi
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DNG_BENCH=ON -DNG_WINDOW=OFF >/dev/null
  cmake --build "$tree/build" -j "$jobs" --target bench_step >/dev/null
  echo "$tree/build/bench/bench_step"
}

old="$(build "$1")"
new="$(build "$2")"

# The steps per second of one run: the one-thread step of the 100,000-neuron net (the first and
# only benchmark of older programs).
run() {
  "$1" --benchmark_format=json --benchmark_filter='^BM_Step/(iterations|neurons:100000/threads:1/)' 2>/dev/null |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["steps_per_s"])'
}

olds=(); news=()
for ((r = 1; r <= rounds; r++)); do
  # Alternate which goes first, so neither always meets the machine as the other left it.
  if ((r % 2)); then
    o="$(run "$old")"; n="$(run "$new")"
  else
    n="$(run "$new")"; o="$(run "$old")"
  fi
  echo "round $r old=$o new=$n"
  olds+=("$o"); news+=("$n")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
mo="$(median "${olds[@]}")"
mn="$(median "${news[@]}")"
python3 -c 'import sys; o, n = map(float, sys.argv[1:]); print(f"old_steps_per_s={o:.1f} new_steps_per_s={n:.1f}"); print(f"ratio={n / o:.3f}")' "$mo" "$mn"
