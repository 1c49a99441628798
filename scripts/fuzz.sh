#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang build tree and runs each one for
# the given number of seconds (default 5), seeded from tests/decks. What
# the targets print on standard output is dropped.
# A long run is this script with a larger number. The mutation seed is fixed
# (FUZZ_SEED, default 1), so that a short run on a fresh clone repeats the
# same inputs; a long run with another seed explores further.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
seed=${FUZZ_SEED:-1}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; fuzz targets not built" >&2
  exit 1
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

shopt -s nullglob
targets=(build/fuzz/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets were built" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  # Absolute paths: a target may change its working directory.
  corpus=$PWD/build/fuzz/corpus/$name
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  "$target" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 \
    -artifact_prefix="$PWD/build/fuzz/$name-" -print_final_stats=0 \
    "$corpus" "$PWD/tests/decks" >"build/fuzz/$name.log" 2>&1 || {
      echo "fuzz: $name found a problem:"; tail -n 40 "build/fuzz/$name.log"; exit 1; }
done
echo "fuzz: ${#targets[@]} targets ran clean"
