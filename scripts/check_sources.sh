#!/usr/bin/env bash
# Fails when a C++ source file is named in no CMakeLists.txt of its folder or a folder above
# it: sources are listed by name, so a file added without its line would silently not build.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r f; do
  name=$(basename "$f")
  dir=$(dirname "$f")
  found=0
  while :; do
    if [ -f "$dir/CMakeLists.txt" ] && grep -qE "(^|[/[:space:](])(${name%.cpp}|$name)([[:space:])]|$)" "$dir/CMakeLists.txt" 2>/dev/null; then
      found=1; break
    fi
    [ "$dir" = . ] && break
    dir=$(dirname "$dir")
  done
  if [ $found = 0 ]; then echo "not listed in any CMakeLists.txt: $f"; status=1; fi
done < <(git ls-files --cached --others --exclude-standard '*.cpp' | grep -v '^fuzz/corpus/')
exit $status
