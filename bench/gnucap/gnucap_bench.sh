#!/usr/bin/env bash
# Runs the batch_bench ladder, mesh and AC ladder decks through zarnell_c
# and through gnucap (Debian's package, an independent simulator) and
# prints both wall times side by side: the median of RUNS runs each, the
# two programs alternating.
#
#   bash bench/gnucap/gnucap_bench.sh [--runs RUNS] [--large] [--transistors] [--threads N] [PROGRAM]
#
# --large adds the 100,000-section ladder and the 300 x 300 mesh.
# --transistors runs the transistor circuits of batch_bench instead (10 x 50
# level-1 inverters, 10 x 100 RTL inverters, the 101-stage level-1 ring,
# 10 x 50 BSIM3 inverters, the 101-stage BSIM3 ring) and the 4,000-section
# ladder, from the decks batch_bench writes (--threads N puts
# ".options num_threads=N" in them); for these it also prints where the
# printed node first rises through its level in each program (for the
# rings the last rise and the period) and how far apart the two are.
# PROGRAM defaults to the release tree's zarnell_c. Each deck prints one
# node, the print card before the analysis card, as gnucap runs its cards
# in order. Without gnucap installed the script says so and exits 0.
set -u
runs=3
large=0
transistors=0
threads=0
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$root/build/release/bin/zarnell_c
batch_bench=$root/build/release/bin/batch_bench
while [[ $# -gt 0 ]]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --large) large=1; shift ;;
    --transistors) transistors=1; shift ;;
    --threads) threads=$2; shift 2 ;;
    -*) echo "usage: $0 [--runs RUNS] [--large] [--transistors] [--threads N] [PROGRAM]" >&2; exit 2 ;;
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

# The rows "time value" of a printed table (zarnell's have an index in
# front; gnucap's values carry scale suffixes), as plain numbers.
rows() {
    awk -v kind="$1" '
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
    kind == "zarnell" && NF == 3 && $1 ~ /^[0-9]+$/ { print $2, $3 }
    kind == "gnucap" && NF == 2 && $1 ~ /^[-0-9.]/ { print num($1), num($2) }'
}

# The first rising crossing through LEVEL of the rows on standard input
# ("-" when none); with RING 1 the last one and the mean spacing of those
# after the first tenth of the run.
crossing() {
    awk -v level="$1" -v ring="$2" '
    { t = $1; v = $2
      if (NR > 1 && pv < level && v >= level) c[n++] = pt + (level - pv) * (t - pt) / (v - pv)
      pt = t; pv = v; last = t }
    END {
        if (n == 0) { print "-"; exit }
        if (!ring) { printf "%.6g\n", c[0]; exit }
        m = 0
        for (i = 0; i < n; i++) if (c[i] > 0.1 * last) d[m++] = c[i]
        if (m < 2) printf "%.6g\n", c[n - 1]
        else printf "%.6g/%.6g\n", c[n - 1], (d[m - 1] - d[0]) / (m - 1)
    }'
}

# How far apart two crossings (or last crossing / period pairs) are, in %
# of the second, by their first numbers.
apart() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, "/"); split(b, y, "/")
        if (a == "-" || b == "-" || y[1] == 0) { print "-"; exit }
        printf "%.3f\n", 100 * (x[1] - y[1]) / y[1] }'
}

if [[ $transistors == 1 ]]; then
    cases=("chains 50 2.5" "rtl 100 2.5" "ring 101 2.5" "b3chains 50 1.65" "b3ring 101 1.65" "ladder 4000 -")
    if [[ ! -x $batch_bench ]]; then
        echo "$batch_bench is missing: build the release tree first" >&2
        exit 2
    fi
    printf "%-9s %6s %10s %10s %8s %24s %24s %8s\n" case N "zarnell s" "gnucap s" ours/gn "zarnell crossing" \
        "gnucap crossing" "apart %"
    for c in "${cases[@]}"; do
        read -r kind n level <<<"$c"
        deck=$work/${kind}_$n.cir
        if [[ $kind == ladder ]]; then
            ladder "$n" >"$deck"
        else
            "$batch_bench" --threads "$threads" --deck "$kind:$n" "$deck"
        fi
        ours=()
        theirs=()
        for ((i = 0; i < runs; i++)); do
            ours+=("$(run_once "$program" -b -n "$deck")")
            cp "$work/out" "$work/ours.out"
            theirs+=("$(run_once gnucap -b "$deck")")
        done
        a=$(printf "%s\n" "${ours[@]}" | median)
        b=$(printf "%s\n" "${theirs[@]}" | median)
        ring=0
        [[ $kind == *ring ]] && ring=1
        x=-
        y=-
        if [[ $level != - ]]; then
            x=$(rows zarnell <"$work/ours.out" | crossing "$level" "$ring")
            y=$(rows gnucap <"$work/out" | crossing "$level" "$ring")
        fi
        printf "%-9s %6d %10s %10s %8s %24s %24s %8s\n" "$kind" "$n" "$a" "$b" \
            "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')" "$x" "$y" "$(apart "$x" "$y")"
    done
    echo "(median of $runs runs each, wall time, one process at a time, the two programs alternating;"
    echo " crossings in s: the first rise of the printed node through its level, for the rings last rise/period)"
    exit 0
fi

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
