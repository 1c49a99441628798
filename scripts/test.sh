#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds everything under
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every CTest test,
# then builds the fuzz targets with clang and runs each for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh

jobs=$(nproc)
cmake --preset asan-ubsan >/dev/null
cmake --build --preset asan-ubsan -j "$jobs"
ctest --preset asan-ubsan -j "$jobs"

bash scripts/fuzz.sh 5
