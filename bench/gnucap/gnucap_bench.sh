#!/usr/bin/env bash
# Runs the batch_bench ladder, mesh and AC ladder decks through zarnell_c
# and through gnucap (Debian's package, an independent simulator) and
# prints both wall times side by side: the median of RUNS runs each, the
# two programs alternating.
#
#   bash bench/gnucap/gnucap_bench.sh [--runs RUNS] [--large] [PROGRAM]
#
# --large adds the 100,000-section ladder and the 300 x 300 mesh. PROGRAM
# defaults to the release tree's zarnell_c. Each deck prints one node, the
# print card before the analysis card, as gnucap runs its cards in order.
# Without gnucap installed the script says so and exits 0.
set -u
runs=3
large=0
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$root/build/release/bin/zarnell_c
while [[ $# -gt 0 ]]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --large) large=1; shift ;;
    -*) echo "usage: $0 [--runs RUNS] [--large] [PROGRAM]" >&2; exit 2 ;;
    *) program=$1; shift ;;
    esac
done
if ! command -v gnucap >/dev/null 2>&1; then
    echo "gnucap is not installed (apt-get install gnucap): nothing to compare"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ladder() {
    local n=$1
    echo "rc ladder of $n sections"
    echo "v1 n0 0 pulse(0 1 0 1n 1n 1 2)"
    awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) { printf "r%d n%d n%d 1\nc%d n%d 0 1n\n", i, i - 1, i, i, i } }'
    echo ".print tran v(n$n)"
    echo ".tran 10n 10u"
    echo ".end"
}

mesh() {
    local n=$1
    echo "resistor mesh $n by $n"
    echo "v1 m0_0 0 1"
    awk -v n="$n" 'BEGIN { c = 0; for (i = 0; i < n; i++) for (j = 0; j < n; j++) {
        if (j + 1 < n) printf "r%d m%d_%d m%d_%d 1\n", ++c, i, j, i, j + 1
        if (i + 1 < n) printf "r%d m%d_%d m%d_%d 1\n", ++c, i, j, i + 1, j } }'
    echo ".print op v(m1_1)"
    echo ".op"
    echo ".end"
}

acladder() {
    local n=$1
    echo "rlc ladder of $n sections"
    echo "v1 n0 0 dc 0 ac 1"
    awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) {
        printf "r%d n%d m%d 1\nl%d m%d n%d 1u\nc%d n%d 0 1n\n", i, i - 1, i, i, i, i, i, i } }'
    echo "rt n$n 0 50"
    echo ".print ac vm(n$n)"
    echo ".ac dec 500 1k 100meg"
    echo ".end"
}

# The wall time in seconds of one run of the command given.
run_once() {
    local start end
    start=$(date +%s%N)
    "$@" >"$work/out" 2>&1
    end=$(date +%s%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }'
}

cases=("ladder 1000" "ladder 4000" "ladder 10000" "mesh 80" "acladder 300")
if [[ $large == 1 ]]; then
    cases+=("ladder 100000" "mesh 300")
fi
printf "%-9s %8s %12s %12s %8s\n" case N "zarnell s" "gnucap s" ratio
for c in "${cases[@]}"; do
    read -r kind n <<<"$c"
    deck=$work/${kind}_$n.cir
    "$kind" "$n" >"$deck"
    ours=()
    theirs=()
    for ((i = 0; i < runs; i++)); do
        ours+=("$(run_once "$program" -b -n "$deck")")
        theirs+=("$(run_once gnucap -b "$deck")")
    done
    a=$(printf "%s\n" "${ours[@]}" | median)
    b=$(printf "%s\n" "${theirs[@]}" | median)
    printf "%-9s %8d %12s %12s %8s\n" "$kind" "$n" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", b / a }')"
done
echo "(median of $runs runs each, wall time, one process at a time; ratio = gnucap / zarnell)"
