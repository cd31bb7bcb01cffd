#!/bin/bash
# Side-by-side comparison: the same net in Brian 2 (cpp_standalone, one thread) and in
# neurogarden, run alternately; prints each run, then the medians and their ratio.
#   bench/peer/run.sh [rounds] [steps]      NG_PEER_NEURONS changes the net size
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rounds="${1:-3}"
steps="${2:-300}"
build="${NG_PEER_BUILD:-$root/build/peer}"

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

field() { "$py" -c 'import json,sys; print(json.loads(sys.stdin.read().strip().splitlines()[-1])[sys.argv[1]])' "$1"; }
ngs=(); brs=(); ngf=0; brf=0; bps=0
for ((r = 1; r <= rounds; r++)); do
  b="$(OMP_NUM_THREADS=1 "$py" "$here/brian2_net.py" "$steps" 2>/dev/null | tail -1)"
  n="$("$ng" "$steps" | tail -1)"
  echo "round $r brian2: $b"
  echo "round $r neurogarden: $n"
  brs+=("$(echo "$b" | field steps_per_s)"); brf="$(echo "$b" | field firings)"
  ngs+=("$(echo "$n" | field steps_per_s)"); ngf="$(echo "$n" | field firings)"
  bps="$(echo "$n" | field bytes_per_synapse)"
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
x="$(median "${ngs[@]}")"
y="$(median "${brs[@]}")"
"$py" - "$x" "$y" "$ngf" "$brf" "$bps" <<'PY'
import sys
x, y, nf, bf, bps = map(float, sys.argv[1:])
diff = abs(nf - bf) / max(bf, 1.0)
print(f"firings neurogarden={int(nf)} brian2={int(bf)} difference={diff * 100:.1f}% "
      f"({'agree' if diff <= 0.25 else 'DISAGREE'} within 25%)")
print(f"bytes_per_synapse={bps:.1f}")
print(f"neurogarden_steps_per_s={x:.1f} brian2_steps_per_s={y:.1f} ratio={x / y:.3f}")
sys.exit(0 if diff <= 0.25 else 1)
PY
