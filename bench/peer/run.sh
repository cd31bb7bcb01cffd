#!/bin/bash
# Side-by-side comparison: the same net in Brian 2 (cpp_standalone) and in neurogarden, run
# alternately. Two rounds, each printing every run, then the medians and their ratio:
# - one thread: Brian 2 without OpenMP against neurogarden with --threads 1;
# - every core: neurogarden with one thread per core against Brian 2 with OpenMP at its best
#   thread count among 1, 2, 4 and 8 (the best of their medians); its line is the last.
#   bench/peer/run.sh [rounds] [steps]      NG_PEER_NEURONS changes the net size,
#   NG_PEER_THREADS neurogarden's threads in the second round (default: the cores)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rounds="${1:-3}"
steps="${2:-300}"
build="${NG_PEER_BUILD:-$root/build/peer}"
cores="${NG_PEER_THREADS:-$(nproc)}"

# Brian 2 from Debian, run with Debian's own interpreter.
py=/usr/bin/python3
if ! "$py" -c 'import brian2' >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq python3-brian g++ >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNG_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target ng_peer >/dev/null
ng="$build/bench/ng_peer"

# Brian 2's generated projects, one per thread count and net size: a later run rebuilds
# nothing, so only the first of each pays for the compilation.
brian() {
  NG_PEER_BRIAN_DIR="$build/brian2-${NG_PEER_NEURONS:-100000}-t$1" OMP_NUM_THREADS="$(( $1 > 0 ? $1 : 1 ))" \
    "$py" "$here/brian2_net.py" "$steps" "$1" 2>/dev/null | tail -1
}
field() { "$py" -c 'import json,sys; print(json.loads(sys.stdin.read().strip().splitlines()[-1])[sys.argv[1]])' "$1"; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Checks the firing counts agree and prints the figures; $1 is the round's name ("" or "_mt").
report() {
  "$py" - "$@" <<'PY'
import sys
name, x, y, nf, bf, bps = sys.argv[1], *map(float, sys.argv[2:])
diff = abs(nf - bf) / max(bf, 1.0)
print(f"firings{name} neurogarden={int(nf)} brian2={int(bf)} difference={diff * 100:.1f}% "
      f"({'agree' if diff <= 0.25 else 'DISAGREE'} within 25%)")
if not name:
    print(f"bytes_per_synapse={bps:.1f}")
print(f"neurogarden{name}_steps_per_s={x:.1f} brian2{name}_steps_per_s={y:.1f} ratio{name}={x / y:.3f}")
sys.exit(0 if diff <= 0.25 else 1)
PY
}

ngs=(); brs=(); ngf=0; brf=0; bps=0
for ((r = 1; r <= rounds; r++)); do
  b="$(brian 0)"
  n="$("$ng" "$steps" 1 | tail -1)"
  echo "round $r brian2: $b"
  echo "round $r neurogarden: $n"
  brs+=("$(echo "$b" | field steps_per_s)"); brf="$(echo "$b" | field firings)"
  ngs+=("$(echo "$n" | field steps_per_s)"); ngf="$(echo "$n" | field firings)"
  bps="$(echo "$n" | field bytes_per_synapse)"
done
status=0
report "" "$(median "${ngs[@]}")" "$(median "${brs[@]}")" "$ngf" "$brf" "$bps" || status=1

brian_threads=(1 2 4 8)
declare -A brmt
ngmt=()
for ((r = 1; r <= rounds; r++)); do
  for t in "${brian_threads[@]}"; do
    b="$(brian "$t")"
    echo "round $r brian2 (OpenMP, $t threads): $b"
    brmt[$t]="${brmt[$t]:-} $(echo "$b" | field steps_per_s)"
    brf="$(echo "$b" | field firings)"
  done
  n="$("$ng" "$steps" "$cores" | tail -1)"
  echo "round $r neurogarden ($cores threads): $n"
  ngmt+=("$(echo "$n" | field steps_per_s)"); ngf="$(echo "$n" | field firings)"
done
best=0; bestt=0
for t in "${brian_threads[@]}"; do
  # shellcheck disable=SC2086
  m="$(median ${brmt[$t]})"
  echo "brian2 OpenMP $t threads: median $m steps/s"
  if "$py" -c 'import sys; sys.exit(0 if float(sys.argv[1]) > float(sys.argv[2]) else 1)' "$m" "$best"; then best="$m"; bestt="$t"; fi
done
echo "brian2's best: $bestt threads; neurogarden: $cores threads"
report "_mt" "$(median "${ngmt[@]}")" "$best" "$ngf" "$brf" "$bps" || status=1
exit $status
