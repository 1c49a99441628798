#!/usr/bin/env bash
# Installs what is missing, builds the release tree and runs the simulator
# in batch mode on a sample deck (examples/divider.cir unless one is named).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

deck=${1:-examples/divider.cir}
if [ ! -x build/release/bin/zarnell_c ]; then
  echo "zarnell_c has not been built: the simulator program does not exist yet." >&2
  exit 1
fi
exec build/release/bin/zarnell_c -b "$deck"
