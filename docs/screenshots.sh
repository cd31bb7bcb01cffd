#!/usr/bin/env bash
# Remakes the manual's screenshots: each docs/shots/NAME.txt is an input replay that the
# program itself plays under Xvfb in a 1280x720 window, with a data folder of its own, and
# whose last frame becomes docs/images/NAME.png. A docs/shots/NAME.svg beside it draws over
# that frame (it names the frame "frame.png"); rsvg-convert makes the result.
# Lines at the top of a replay set up its run:
#   # frames N        how many frames of 0.02 s to run (default 60)
#   # command WORDS   the subcommand and its options, e.g. "anatomy"
#   # net NAME        start on this example net instead of chain.xml
# Usage: docs/screenshots.sh [NAME...]   (default: every replay)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/release/app/neurogarden ] || { scripts/setup.sh && scripts/build.sh release; }
program=$PWD/build/release/app/neurogarden
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in docs/shots/*.txt; do names+=("$(basename "$f" .txt)"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in "${names[@]}"; do
  replay=docs/shots/$name.txt
  frames=$(sed -n 's/^# frames \([0-9]*\).*/\1/p' "$replay" | head -n1)
  command=$(sed -n 's/^# command //p' "$replay" | head -n1)
  net=$(sed -n 's/^# net //p' "$replay" | head -n1)
  data=$work/$name-data
  mkdir -p "$data/Data"
  if [ -n "$net" ]; then
    cp examples/*.xml "$data/Data/"
    printf '{\n  "Path": "%s"\n}\n' "$net" > "$data/settings.json"
  fi
  frame=docs/images/$name.png
  [ -f "docs/shots/$name.svg" ] && frame=$work/$name/frame.png && mkdir -p "$work/$name"
  # shellcheck disable=SC2086 # the command's words are meant to split
  xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$program" $command --data-dir "$data" --size 1280x720 \
    --frames "${frames:-60}" --frame-dt 0.02 --input "$replay" --screenshot "$frame" > "$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; echo "screenshots: $name failed" >&2; exit 1; }
  if [ -f "docs/shots/$name.svg" ]; then
    cp "docs/shots/$name.svg" "$work/$name/"
    rsvg-convert -o "docs/images/$name.png" "$work/$name/$name.svg"
  fi
  echo "docs/images/$name.png"
done
