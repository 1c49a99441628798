#!/usr/bin/env bash
# The 1,000-transistor BSIM3v32 benchmark side by side: 10 chains of 50
# CMOS inverters on card P at version 3.2.4 (bsim3v32_bench writes the
# deck), "tran 0.1n 400n", through bsim3v32_bench in the process (wall
# time, iterations, load against factor and solve) and through Debian's
# gnucap and its level 49 (wall time of the batch run, the median of RUNS);
# both give the time the 50th stage of chain 0 rises through 1.65 V.
#
# Usage: bench/bsim3v32/gnucap_chains.sh [release build directory]  (default build/release)
# Needs gnucap (apt-get install gnucap); CI does not install it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/release}
bench="$build/bin/bsim3v32_bench"
if ! command -v gnucap > /dev/null; then
    echo "gnucap_chains: gnucap is not installed (apt-get install gnucap)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --deck "$work/chains.cir"
"$bench" --only chains --runs "${RUNS:-3}"
for run in $(seq "${RUNS:-3}"); do
    start=$(date +%s.%N)
    gnucap -b "$work/chains.cir" > "$work/gnucap.out" 2>&1
    echo "$(date +%s.%N) - $start" | bc
done | sort -n | awk '{ t[NR] = $1 } END { printf "gnucap: %.3f s wall (median of %d; least %.3f)\n", t[int((NR + 1) / 2)], NR, t[1] }'
awk '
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
        if (seen && pv < 1.65 && v >= 1.65) { printf "gnucap: stage 50 of chain 0 rises through 1.65 V at %.6g s\n", pt + (1.65 - pv) * (t - pt) / (v - pv); exit }
        pt = t; pv = v; seen = 1 }' "$work/gnucap.out"
