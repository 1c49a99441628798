#!/usr/bin/env bash
# The ring of soi3_bench (S resistor-loaded inverters, default 101: RL 20k
# from VDD 3 V, 0.1 pF per output, W/L 10u/1u, ".tran 1n T uic", default
# 2u, from all nodes at 0) run three ways: zarnell_c with the SOI3 card S1
# (body and back gate grounded, self-heating at its default), and a
# level-1 twin through zarnell_c and through Debian's gnucap, which has no
# SOI model: its ring is the floor the SOI3 ring is set beside (vto 0.33
# and kp 2e-4, about the SOI3 card's threshold and transconductance).
# Prints the wall time and the period of each run (the mean spacing of
# the rising 1.5 V crossings of v(n0) after the first one).
#
# Usage: bench/devices/soi3/ring_gnucap.sh [zarnell_c] [stages] [tstop]
# Needs gnucap (apt-get install gnucap); CI does not install it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zarnell=${1:-$here/../../../build/release/bin/zarnell_c}
stages=${2:-101}
tstop=${3:-2u}
if ! command -v gnucap > /dev/null; then
    echo "ring_gnucap: gnucap is not installed (apt-get install gnucap)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# deck <model line> <device nodes after drain and gate> <output>
deck() {
    {
        echo "ring of $stages inverters"
        echo "$1"
        echo "vdd vdd 0 3"
        for ((k = 0; k < stages; k++)); do
            echo "r$k vdd n$k 20k"
            echo "c$k n$k 0 0.1p"
            echo "m$k n$k n$(((k + stages - 1) % stages)) ${2//@/$k} w=10u l=1u"
        done
        # gnucap runs its commands in order: .print before .tran.
        echo ".print tran v(n0)"
        echo ".tran 1n $tstop uic"
        echo ".end"
    } > "$3"
}

deck ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7" "0 0 0 t@ s1" "$work/soi3.cir"
deck ".model s1 nmos level=1 vto=0.33 kp=2e-4" "0 0 s1" "$work/mos1.cir"

# The rows "time value" of a printed table (zarnell's have an index in
# front; gnucap's values carry scale suffixes), as plain numbers.
rows() {
    awk -v kind="$1" '
    function num(s,   n, u) {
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

period() {
    awk '{ t = $1; v = $2
           if (NR > 1 && pv < 1.5 && v >= 1.5) { c[n++] = pt + (1.5 - pv) * (t - pt) / (v - pv) }
           pt = t; pv = v }
         END { if (n < 3) { print "none", n; exit } printf "%.6g %d\n", (c[n - 1] - c[1]) / (n - 2), n - 2 }'
}

# run <label> <kind> <command...>: the wall time and the period.
run() {
    local label=$1 kind=$2
    shift 2
    local start stop p n
    start=$(date +%s.%N)
    "$@" > "$work/$label.out" 2>&1 || true
    stop=$(date +%s.%N)
    read -r p n <<< "$(rows "$kind" < "$work/$label.out" | period)"
    printf '%-22s %8.2f s wall, period %s s over %s periods\n' "$label" "$(echo "$stop - $start" | bc)" "$p" "$n"
}

echo "ring of $stages inverters, .tran 1n $tstop"
run "zarnell_c SOI3" zarnell "$zarnell" -b "$work/soi3.cir"
run "zarnell_c level 1" zarnell "$zarnell" -b "$work/mos1.cir"
run "gnucap level 1" gnucap gnucap -b "$work/mos1.cir"
