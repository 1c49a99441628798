#!/usr/bin/env bash
# The ring of b3soi_bench (S inverters, default 499, and a buffer on n0:
# 1,000 transistors, W/L 10u/1u, VDD 2 V, kicked by a 100 uA, 0.1 ns
# current pulse into n0, ".tran 1n T uic", default 3.4u: from all nodes
# at 0, as gnucap's operating point of this ring does not converge) run
# four ways: zarnell_c with the B3SOIPD cards (vth0 +-0.7, u0 0.067,
# tox 1e-8, each body tied to its source, 10 fF per output), the same
# cards as B3SOIDD (level 56), and a level-1
# twin through zarnell_c and through Debian's gnucap, which has no SOI
# model: its ring is the floor the B3SOIPD ring is set beside. The twin
# is matched to the B3SOIPD inverter's drive and load, so that the rings
# run at about the same period: vto +-0.7, kp 3.5e-5 (about 300 uA at
# Vgs 2 V, as the B3SOIPD card) and 50 fF per output (so that the periods
# come close), no tox (zarnell_c's level 1 with gate
# capacitance stops at the first step from these initial conditions).
# Prints the wall time and the period of each run (the mean spacing of the
# rising 1 V crossings of v(n0) after the first one).
#
# Usage: bench/devices/b3soi/ring_gnucap.sh [zarnell_c] [stages] [tstop]
# Needs gnucap (apt-get install gnucap); CI does not install it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zarnell=${1:-$here/../../../build/release/bin/zarnell_c}
stages=${2:-499}
tstop=${3:-3.4u}
if ! command -v gnucap > /dev/null; then
    echo "ring_gnucap: gnucap is not installed (apt-get install gnucap)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# deck <model lines file> <output> <load> <body>: the ring on those two
# models, n1 and p1, <load> on each output; <body> non-empty ties the
# B3SOIPD bodies to their sources (five-node cards).
deck() {
    {
        echo "ring of $stages inverters and a buffer"
        cat "$1"
        echo ".subckt inv in out vdd"
        echo "mn out in 0 0 ${4:+0 }n1 w=10u l=1u"
        echo "mp out in vdd vdd ${4:+vdd }p1 w=10u l=1u"
        echo "c1 out 0 $3"
        echo ".ends"
        for ((k = 0; k < stages; k++)); do echo "x$k n$k n$(((k + 1) % stages)) vdd inv"; done
        echo "xbuf n0 buf vdd inv"
        echo "vdd vdd 0 2"
        echo "i1 0 n0 pulse(0 100u 0 0.01n 0.01n 0.1n 1)"
        # gnucap runs its commands in order: .print before .tran.
        echo ".print tran v(n0)"
        echo ".tran 1n $tstop uic"
        echo ".end"
    } > "$2"
}

cat > "$work/soi.models" << 'MODELS'
.model n1 nmos level=57 tox=1e-8 tsi=1e-7 tbox=3e-7 isbjt=0 isrec=0 isdif=1e-4 capmod=2 u0=0.067 vth0=0.7 rbody=0 rbsh=0
.model p1 pmos level=57 tox=1e-8 tsi=1e-7 tbox=3e-7 isbjt=0 isrec=0 isdif=1e-4 capmod=2 u0=0.067 vth0=-0.7 rbody=0 rbsh=0
MODELS
# The same cards as B3SOIDD (level 56): its ring beside B3SOIPD's.
sed 's/level=57/level=56/' "$work/soi.models" > "$work/dd.models"
cat > "$work/mos1.models" << 'MODELS'
.model n1 nmos level=1 vto=0.7 kp=3.5e-5
.model p1 pmos level=1 vto=-0.7 kp=3.5e-5
MODELS
deck "$work/soi.models" "$work/soi.cir" 10f tied
deck "$work/dd.models" "$work/dd.cir" 10f tied
deck "$work/mos1.models" "$work/mos1.cir" 50f ""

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
           if (NR > 1 && pv < 1.0 && v >= 1.0) { c[n++] = pt + (1.0 - pv) * (t - pt) / (v - pv) }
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
    printf '%-26s %8.2f s wall, period %s s over %s periods\n' "$label" "$(echo "$stop - $start" | bc)" "$p" "$n"
}

echo "ring of $stages inverters and a buffer, .tran 1n $tstop"
run "zarnell_c B3SOIPD" zarnell "$zarnell" -b "$work/soi.cir"
run "zarnell_c B3SOIDD" zarnell "$zarnell" -b "$work/dd.cir"
run "zarnell_c level 1" zarnell "$zarnell" -b "$work/mos1.cir"
run "gnucap level 1" gnucap gnucap -b "$work/mos1.cir"
