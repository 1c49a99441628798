#!/usr/bin/env bash
# The 1,000-transistor B4SOI benchmark: a ring of 499 CMOS inverters plus
# one buffer inverter on n0 (card N1 and its mirror: isbjt 0, isrec 0,
# isdif 1e-4, vth0 +-0.7, u0 0.067, eu 1.67; each backgate and body
# contact at its own source; l = 1u, w = 10u, 10 fF on every output),
# started by .ic and run over about ten periods (TSTOP, default 11u;
# a period is 2 x 499 stage delays of some 1.1 ns each, 1.1 us).
#
# For each thread count the deck runs through zarnell_c (interactive mode,
# stdin empty, only v(n0) and v(buf) saved) and prints the wall time, the
# iterations, the accepted and rejected points, the load against factor +
# solve and the load per transistor per iteration, the least and median of
# RUNS runs.
#
# With --gnucap, Debian's gnucap runs the same ring with its level-1
# MOSFET as a floor (vto +-0.4, kp 7.7e-4, tox 3 nm: at vto +-0.7 a
# level-1 ring does not oscillate at 1.2 V), started from the capacitor's
# ic= on n1 with uic (gnucap ignores .ic), options GNUCAP_OPTIONS (default
# "nobypass noincmode"), stopped after GNUCAP_TIMEOUT seconds (default
# 900). gnucap 2017.10.03 stops with "unreachable ... fet_limit_vgs" on
# long level-1 rings; then its figures cover the part it ran.
#
#   bash bench/devices/b4soi/b4soi_ring.sh [--stages N] [--tstop T]
#        [--threads "1 8"] [--runs R] [--bypass] [--gnucap] [PROGRAM]
# --bypass runs zarnell_c with bypass on (".options bypass=1").
# PROGRAM defaults to the release tree's zarnell_c. Never run by CI.
set -u
stages=499
tstop=11u
step=2n
threads="1 8"
runs=1
gnucap=0
bypass=0
root=$(cd "$(dirname "$0")/../../.." && pwd)
program=$root/build/release/bin/zarnell_c
while [[ $# -gt 0 ]]; do
    case $1 in
    --stages) stages=$2; shift 2 ;;
    --tstop) tstop=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --bypass) bypass=1; shift ;;
    --gnucap) gnucap=1; shift ;;
    -*) echo "usage: $0 [--stages N] [--tstop T] [--threads LIST] [--runs R] [--bypass] [--gnucap] [PROGRAM]" >&2; exit 2 ;;
    *) program=$1; shift ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The ring's cards; $1 the model cards, $2 the body-contact node count
# (five nodes for B4SOI, four for level 1), $3 1 for gnucap's start.
ring_cards() {
    awk -v n="$stages" -v models="$1" -v five="$2" -v gnucap="$3" 'BEGIN {
        print "ring oscillator of " n " inverters and a buffer"
        print "vdd vdd 0 1.2"
        print models
        sn = five ? " 0 0 0" : " 0 0"
        sp = five ? " vdd vdd vdd" : " vdd vdd"
        for (i = 0; i < n; i++) {
            o = (i + 1) % n
            printf "mn%d n%d n%d%s nch l=1u w=10u\n", i, o, i, sn
            printf "mp%d n%d n%d%s pch l=1u w=10u\n", i, o, i, sp
            printf "c%d n%d 0 10f%s\n", i, o, (gnucap && o == 1) ? " ic=1.2" : ""
        }
        printf "mnb buf n0%s nch l=1u w=10u\n", sn
        printf "mpb buf n0%s pch l=1u w=10u\n", sp
        print "cb buf 0 10f"
    }'
}

zarnell_deck() {
    ring_cards ".model nch nmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=0.7 u0=0.067 eu=1.67
.model pch pmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=-0.7 u0=0.067 eu=1.67" 1 0
    [[ $bypass == 1 ]] && echo ".options bypass=1"
    echo ".ic v(n0)=0 v(n1)=1.2"
    echo ".tran $step $tstop uic"
    echo ".control"
    echo "set num_threads=$1"
    echo "save v(n0) v(buf)"
    echo "run"
    echo "rusage everything"
    echo "quit"
    echo ".endc"
    echo ".end"
}

gnucap_deck() {
    ring_cards ".model nch nmos level=1 vto=0.4 kp=7.7e-4 tox=3e-9
.model pch pmos level=1 vto=-0.4 kp=7.7e-4 tox=3e-9" 0 1
    echo ".options ${GNUCAP_OPTIONS-nobypass noincmode}"
    echo ".print tran v(n0)"
    echo ".tran $step $tstop uic"
    echo ".status"
    echo ".end"
}

# least / median of the numbers on stdin
summary() {
    sort -g | awk '{ v[NR] = $1 } END { printf "%.3f / %.3f", v[1], v[int((NR + 1) / 2)] }'
}

now() { date +%s%N; }

# The figure NAME = value of the last run's statistics.
stat() { awk -F' = ' -v k="$1" '$1 == k { print $2 }' "$work/out"; }

transistors=$((2 * stages + 2))
echo "B4SOI ring: $stages stages + buffer ($transistors transistors), .tran $step $tstop uic, $runs run(s), bypass $bypass"
for t in $threads; do
    zarnell_deck "$t" > "$work/ring.cir"
    : > "$work/walls"
    for r in $(seq "$runs"); do
        start=$(now)
        "$program" "$work/ring.cir" < /dev/null > "$work/out" 2>&1
        end=$(now)
        awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }' >> "$work/walls"
    done
    load=$(stat "Transient load time")
    factor=$(stat "Transient factor time")
    solve=$(stat "Transient solve time")
    iterations=$(stat "Transient iterations")
    echo "  $t thread(s): wall $(summary < "$work/walls") s (least / median)"
    echo "    iterations $iterations, points $(stat "Transient timepoints"), accepted $(stat "Accepted timepoints"), rejected $(stat "Rejected timepoints")"
    awk -v l="$load" -v f="$factor" -v s="$solve" -v tr="$(stat "Transient truncation time")" -v i="$iterations" -v n="$transistors" \
        'BEGIN { printf "    load %.3f s, factor %.3f s, solve %.3f s, truncation %.3f s: load / (factor + solve) = %.1f\n", l, f, s, tr, l / (f + s)
                 printf "    load per transistor per iteration %.0f ns\n", l / (i * n) * 1e9 }'
done

if [[ $gnucap == 1 ]]; then
    if ! command -v gnucap > /dev/null 2>&1; then
        echo "gnucap is not installed (apt-get install gnucap): nothing to compare"
        exit 0
    fi
    gnucap_deck > "$work/gring.cir"
    : > "$work/walls"
    for r in $(seq "$runs"); do
        start=$(now)
        timeout "${GNUCAP_TIMEOUT:-900}" gnucap -b "$work/gring.cir" > "$work/gout" 2>&1
        status=$?
        end=$(now)
        awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }' >> "$work/walls"
    done
    echo "gnucap, level 1, options \"${GNUCAP_OPTIONS-nobypass noincmode}\": wall $(summary < "$work/walls") s (least / median), exit status $status"
    if grep -q unreachable "$work/gout"; then
        echo "    $(grep -c unreachable "$work/gout") lines \"$(grep -m 1 unreachable "$work/gout")\", the last time point $(grep '^ *[0-9]' "$work/gout" | tail -1)"
    fi
    grep -E "^ *(evaluate|load|lu|back|total) |^iterations|^transient timesteps" "$work/gout" | sed 's/^/    /'
    awk -v n="$transistors" '
        $1 == "evaluate" { e = $3 } $1 == "load" { l = $3 }
        /^iterations:/ { split($0, a, "tran="); split(a[2], b, ","); i = b[1] }
        END { if (i > 0) printf "    evaluate per transistor per iteration %.0f ns, with its load %.0f ns\n", e / (i * n) * 1e9, (e + l) / (i * n) * 1e9 }' "$work/gout"
fi
