#!/usr/bin/env bash
# Sets up, builds and starts neurogarden (arguments go to the application).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/release/app/neurogarden "$@"
