#!/bin/sh
# The bsim3_bench deck (10^4 BSIM3 instances of 100 sizes, ".op") through
# Debian's gnucap in batch mode, timed as a whole (read, setup and one
# operating point; gnucap has no separate setup timing). The median of
# five runs. Usage: gnucap_bsim3.sh <build>/bin/bsim3_bench
set -eu
bench=${1:?usage: gnucap_bsim3.sh path/to/bsim3_bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --deck "$dir/deck.cir"
for run in 1 2 3 4 5; do
  start=$(date +%s.%N)
  gnucap -b "$dir/deck.cir" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
done | sort -n | sed -n 3p | awk '{ printf "gnucap -b (read + setup + op): %.1f ms (median of 5)\n", $1 * 1000 }'
