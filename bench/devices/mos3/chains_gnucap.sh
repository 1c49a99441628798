#!/usr/bin/env bash
# The 1,000-transistor benchmark side by side: 10 chains of 50 level-3 CMOS
# inverters (mos3_bench writes the deck), "tran 0.1n 400n", through
# mos3_bench in the process (wall time, iterations, load against factor and
# solve) and through Debian's gnucap (wall time of the batch run); both give
# the time the 50th stage of chain 0 rises through 2.5 V, which must agree
# within 2 %.
#
# Usage: bench/devices/mos3/chains_gnucap.sh [release build directory]  (default build/release)
# Needs gnucap (apt-get install gnucap); CI does not install it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build/release}
bench="$build/bin/mos3_bench"
if ! command -v gnucap > /dev/null; then
    echo "chains_gnucap: gnucap is not installed (apt-get install gnucap)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --deck "$work/chains.cir"

zarnell=$("$bench" --only chains --runs "${RUNS:-3}")
echo "$zarnell"
rise_z=$(sed -n 's/.*rises through 2.5 V at \([-0-9.e+]*\) s.*/\1/p' <<< "$zarnell")
wall_z=$(sed -n 's/.*400n: \([0-9.]*\) s wall.*/\1/p' <<< "$zarnell")

start=$(date +%s.%N)
gnucap -b "$work/chains.cir" > "$work/gnucap.out" 2>&1
wall_g=$(echo "$(date +%s.%N) - $start" | bc)
rise_g=$(awk '
    function num(s,   n, u, c) {
        n = s; u = 1
        if (s ~ /Meg$/) { u = 1e6; sub(/Meg$/, "", n) }
        else if (s ~ /[fpnumKG]$/) {
            c = substr(s, length(s), 1); sub(/[fpnumKG]$/, "", n)
            u = (c == "f") ? 1e-15 : (c == "p") ? 1e-12 : (c == "n") ? 1e-9 : (c == "u") ? 1e-6 : \
                (c == "m") ? 1e-3 : (c == "K") ? 1e3 : 1e9
        }
        return n * u
    }
    NF == 2 && $1 ~ /^[-0-9.]/ { t = num($1); v = num($2)
        if (seen && pv < 2.5 && v >= 2.5) { printf "%.6g\n", pt + (2.5 - pv) * (t - pt) / (v - pv); exit }
        pt = t; pv = v; seen = 1 }' "$work/gnucap.out")
echo "gnucap: $wall_g s wall (one run); stage 50 of chain 0 rises through 2.5 V at $rise_g s"
awk -v z="$wall_z" -v g="$wall_g" -v a="$rise_z" -v b="$rise_g" 'BEGIN {
    d = (a - b) / b
    printf "zarnell_c takes %.3f of gnucap'"'"'s time; rise times differ by %.2f %%\n", z / g, 100 * d
    exit (d < -0.02 || d > 0.02) }'
