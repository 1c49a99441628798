#!/usr/bin/env bash
# Foundry-style model libraries and large hierarchies, timed through the
# batch program. The library is the synthetic one of
# tests/decks/foundry/make_library.sh at full size: nine corners in one
# .lib file, 180 binned BSIM4 nfet and 108 pfet cards inside the
# subcircuits nfet_lv and pfet_lv, .option scale=1.0u.
#
# Cases (least wall time and its peak memory of RUNS runs each):
#   op N        N wrapped transistors (N/2 inverters on the tt corner, the
#               sizes cycling over 49 of the bins), ".op" and one .print:
#               N = 2, 44, 176, 1000, 2000
#   build N     the same deck without an analysis: read and build only,
#               N = 1000, 2000 (the target: under 1 s, and N = 2000 within
#               2.2 times N = 1000)
#   lib / inc   two transistors with the tt corner through ".lib FILE tt"
#               and through ".include"s of the tt files: the section of a
#               nine-corner library costs no more than its own files
#   distinct N  N different subcircuits used once each (a cell library):
#               N = 2000, 4000
#   deep N      a chain of N nested subcircuits, refused at the 22nd level:
#               N = 1000, 2000
#
#   bash bench/foundry/foundry_bench.sh [--runs R] [--case NAME[:N]] [--absolute] [PROGRAM]
# PROGRAM defaults to the release tree's zarnell_c. --absolute writes the
# library's nested includes as absolute paths and leaves out its stale
# section, so that a program which finds neither a relative include beside
# its file nor a library without every section's files can run it too.
# Never run by CI.
set -u
runs=3
only=
absolute=0
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$root/build/release/bin/zarnell_c
while [[ $# -gt 0 ]]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --case) only=$2; shift 2 ;;
    --absolute) absolute=1; shift ;;
    -*) echo "usage: $0 [--runs R] [--case NAME] [--absolute] [PROGRAM]" >&2; exit 2 ;;
    *) program=$1; shift ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/tests/decks/foundry/make_library.sh" "$work/pdk" || exit 1
if [[ $absolute == 1 ]]; then
    for dev in nfet_lv pfet_lv; do
        sed -i "s|^\.include \"\(.*_bins\.spice\)\"|.include \"$work/pdk/cells/$dev/\1\"|" "$work/pdk/cells/$dev/"*.spice
    done
    sed -i '/^\* a section of devices no longer shipped/,$d' "$work/pdk/lib/models.lib"
fi

# inverters N ANALYSIS: N/2 inverters, nfet and pfet of one size each
inverters() {
    local n=$1 analysis=$2 i
    local ls=(0.15 0.18 0.25 0.5 1 2 4) ws=(0.42 0.55 0.74 1 1.65 3 5)
    echo "* $n wrapped transistors"
    echo ".option scale=1.0u"
    echo ".lib \"$work/pdk/lib/models.lib\" tt"
    echo "vdd vdd 0 1.8"
    echo "vin in 0 0.9"
    for ((i = 0; i < n / 2; i++)); do
        echo "xn$i out$i in 0 0 nfet_lv l=${ls[i % 7]} w=${ws[(i / 7) % 7]}"
        echo "xp$i out$i in vdd vdd pfet_lv l=${ls[i % 7]} w=${ws[(i / 7) % 7]}"
    done
    if [[ $analysis == op ]]; then
        echo ".op"
        echo ".print op v(out0)"
    fi
    echo ".end"
}

# The tt corner of two transistors, by the library or by its files.
corner() {
    echo "* the tt corner by $1"
    echo ".option scale=1.0u"
    if [[ $1 == lib ]]; then
        echo ".lib \"$work/pdk/lib/models.lib\" tt"
    else
        echo ".param dvth_n=0 dvth_p=0 mu_corner=1 mm_switch=0"
        echo ".include \"$work/pdk/cells/nfet_lv/tt.spice\""
        echo ".include \"$work/pdk/cells/pfet_lv/tt.spice\""
    fi
    echo "vdd vdd 0 1.8"
    echo "vin in 0 0.9"
    echo "xn out in 0 0 nfet_lv l=0.5 w=1"
    echo "xp out in vdd vdd pfet_lv l=0.5 w=1"
    echo ".op"
    echo ".print op v(out)"
    echo ".end"
}

distinct() {
    local n=$1 i
    echo "* $n distinct subcircuits, each used once"
    echo "v1 in 0 1"
    for ((i = 0; i < n; i++)); do
        printf '.subckt cell%d a b\nr1 a m 1k\nr2 m b 1k\nc1 m 0 1p\n.ends cell%d\n' "$i" "$i"
    done
    for ((i = 0; i < n; i++)); do
        printf 'x%d in out%d cell%d\nrl%d out%d 0 1k\n' "$i" "$i" "$i" "$i" "$i"
    done
    echo ".op"
    echo ".print op v(out0)"
    echo ".end"
}

deep() {
    local n=$1 i
    echo "* a chain of $n nested subcircuits"
    echo "v1 in 0 1"
    for ((i = 0; i < n; i++)); do
        echo ".subckt s$i a b"
        echo "r1 a b 1k"
        ((i + 1 < n)) && echo "x1 a b s$((i + 1))"
        echo ".ends s$i"
    done
    echo "x0 in 0 s0"
    echo ".op"
    echo ".end"
}

# measure NAME DECK: the least wall time of the runs and its peak memory
measure() {
    local name=$1 deck=$2 best= mem= k t m
    for ((k = 0; k < runs; k++)); do
        /usr/bin/time -o "$work/time" -f '%e %M' "$program" -b "$deck" >/dev/null 2>&1
        read -r t m < <(tail -1 "$work/time")
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$t
            mem=$m
        fi
    done
    printf '%-14s %8s s %9s kB\n' "$name" "$best" "$mem"
}

# want CASE [N]: the case (and size) is asked for
want() { [[ -z $only || $only == "$1" || $only == "$1:${2:-}" ]]; }

echo "program: $program"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in 2 44 176 1000 2000; do
    want op "$n" || continue
    inverters "$n" op >"$work/op$n.cir"
    measure "op $n" "$work/op$n.cir"
done
for n in 1000 2000; do
    want build "$n" || continue
    inverters "$n" none >"$work/build$n.cir"
    measure "build $n" "$work/build$n.cir"
done
if want lib; then
    corner lib >"$work/lib.cir"
    corner inc >"$work/inc.cir"
    measure "lib tt" "$work/lib.cir"
    measure "include tt" "$work/inc.cir"
fi
for n in 2000 4000; do
    want distinct "$n" || continue
    distinct "$n" >"$work/distinct$n.cir"
    measure "distinct $n" "$work/distinct$n.cir"
done
for n in 1000 2000; do
    want deep "$n" || continue
    deep "$n" >"$work/deep$n.cir"
    measure "deep $n" "$work/deep$n.cir"
done
