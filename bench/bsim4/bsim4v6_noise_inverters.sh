#!/bin/sh
# The wall time of a BSIM4v6 noise analysis of 1,000 transistors: the 500
# inverters of a ring's size (1u/1u n-channel, 2u/1u p-channel, 4.6.5
# cards), every input on one gate source at mid-rail (0.6 V of 1.2 V), so
# that every inverter sits at its switching point; .noise v(o1) vin dec 10
# 1 1g with a summary at every point (all 13 sources of every transistor
# emitted). Least and median of R runs (the machine is shared).
#
# Usage: bench/bsim4/bsim4v6_noise_inverters.sh [zarnell_c] [runs]
prog=${1:-build/release/bin/zarnell_c}
runs=${2:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
deck=$dir/inverters.cir
{
    echo "500 BSIM4v6 inverters at mid-rail"
    echo "VDD vdd 0 1.2"
    echo "VIN in 0 dc 0.6 ac 1"
    i=1
    while [ $i -le 500 ]; do
        echo "MN$i o$i in 0 0 nch l=1u w=1u"
        echo "MP$i o$i in vdd vdd pch l=1u w=2u"
        echo "C$i o$i 0 1f"
        i=$((i + 1))
    done
    echo ".model nch nmos level=54 version=4.6.5"
    echo ".model pch pmos level=54 version=4.6.5"
    echo ".noise v(o1) vin dec 10 1 1g 1"
    echo ".end"
} > "$deck"
times=""
r=0
while [ $r -lt "$runs" ]; do
    start=$(date +%s.%N)
    "$prog" -b -r "$dir/out.raw" "$deck" > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; exit 1; }
    end=$(date +%s.%N)
    times="$times $(echo "$end - $start" | bc)"
    r=$((r + 1))
done
echo "$times" | tr ' ' '\n' | grep . | sort -n | awk '{ t[NR] = $1 } END {
    printf "BSIM4v6 .noise dec 10 1 1g, 1000 transistors, %d runs: least %.3f s, median %.3f s\n", NR, t[1], t[int((NR + 1) / 2)] }'
