#!/usr/bin/env bash
# The five-stage ring oscillator of level-6 CMOS inverters (vto +-1,
# kc 1e-4, nc 2, kv 1, nv 1, lambda 0.02, tox 1e-7, W = L = 1u, 1 pF per node, VDD 5 V,
# kicked by a 1 mA, 1 ns current pulse into n0), ".tran 0.05n 200n", run
# through zarnell_c and through Debian's gnucap on the same deck. The
# period is the mean spacing of the rising 2.5 V crossings of v(n0) after
# 50 ns (linear interpolation between printed points); the two must agree
# within 2 %.
#
# Usage: bench/devices/mos6/ring_gnucap.sh [zarnell_c]   (default: the release build)
# Needs gnucap (apt-get install gnucap); CI does not install it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zarnell=${1:-$here/../../../build/release/bin/zarnell_c}
if ! command -v gnucap > /dev/null; then
    echo "ring_gnucap: gnucap is not installed (apt-get install gnucap)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The .print line comes before .tran: gnucap runs its commands in order.
cat > "$work/ring.cir" << 'DECK'
five-stage ring oscillator
.model nm nmos level=6 vto=1 kc=1e-4 nc=2 kv=1 nv=1 lambda=0.02 tox=1e-7
.model pm pmos level=6 vto=-1 kc=1e-4 nc=2 kv=1 nv=1 lambda=0.02 tox=1e-7
.subckt inv in out vdd
M1 out in 0 0 nm W=1u L=1u
M2 out in vdd vdd pm W=1u L=1u
C1 out 0 1p
.ends
X1 n0 n1 vdd inv
X2 n1 n2 vdd inv
X3 n2 n3 vdd inv
X4 n3 n4 vdd inv
X5 n4 n0 vdd inv
VDD vdd 0 5
I1 0 n0 pulse(0 1m 0 0.1n 0.1n 1n 1)
.print tran v(n0)
.tran 0.05n 200n
.end
DECK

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
           if (NR > 1 && t > 50e-9 && pv < 2.5 && v >= 2.5) { c[n++] = pt + (2.5 - pv) * (t - pt) / (v - pv) }
           pt = t; pv = v }
         END { if (n < 2) { print "none"; exit } printf "%.6g %d\n", (c[n - 1] - c[0]) / (n - 1), n }'
}

start=$(date +%s.%N)
"$zarnell" -b "$work/ring.cir" > "$work/zarnell.out" 2>&1
mid=$(date +%s.%N)
gnucap -b "$work/ring.cir" > "$work/gnucap.out" 2>&1
stop=$(date +%s.%N)
read -r pz nz <<< "$(rows zarnell < "$work/zarnell.out" | period)"
read -r pg ng <<< "$(rows gnucap < "$work/gnucap.out" | period)"
echo "ring oscillator period: zarnell_c $pz s ($nz crossings, $(echo "$mid - $start" | bc) s), gnucap $pg s ($ng crossings, $(echo "$stop - $mid" | bc) s)"
awk -v a="$pz" -v b="$pg" 'BEGIN { d = (a - b) / b; printf "difference %.3f %%\n", 100 * d; exit (d < -0.02 || d > 0.02) }'
