#!/usr/bin/env bash
# Keeps and compares the binary raw files of every deck that runs an
# analysis: the examples, the test decks and the decks beside this script
# (periodic steady state, options, integration methods, the line kinds, the
# diode's regions and temperatures, the BJT's stage, full card and pnp
# lateral and vertical transistors, the passives, sources and controlled
# sources).
#
#   bash bench/identity/raw_identity.sh [--large] save DIR [PROGRAM]
#   bash bench/identity/raw_identity.sh [--large] compare DIR [PROGRAM]
#
# --large adds three generated decks that take the sparse package and the
# transient loop through their large paths: the 4,000-section RC ladder of
# batch_bench with trapezoidal and with Gear integration, and the 300 x 300
# resistor mesh's operating point (about 70 MB of raw files, 15 s).
#
# "save" runs each deck with `PROGRAM -b -r FILE DECK` (from the deck's own
# folder, so includes resolve) and keeps FILE and the exit status in DIR;
# "compare" runs them again and compares byte for byte with what DIR holds,
# and the exit status and the printed texts (standard output and standard
# error, each on its own, the progress lines that come on the clock masked)
# too.
# The "Date:" line of each plot header is masked on both sides: it is the
# only part of a raw file that changes between two runs of the same program.
# PROGRAM defaults to the release tree's zarnell_c.
set -u
large=0
if [[ ${1:-} == --large ]]; then
    large=1
    shift
fi
mode=${1:-}
store=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${3:-$root/build/release/bin/zarnell_c}
if [[ ( $mode != save && $mode != compare ) || -z $store ]]; then
    echo "usage: $0 [--large] save|compare DIR [PROGRAM]" >&2
    exit 2
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
mkdir -p "$store"
store=$(cd "$store" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The generated decks, written under $work/large (a path the deck names
# take relative to the root, so that they are named as the others are).
large_decks() {
    local dir=$work/large
    mkdir -p "$dir"
    local method
    for method in trap gear; do
        {
            echo "rc ladder of 4000 sections, $method"
            echo "v1 n0 0 pulse(0 1 0 1n 1n 1 2)"
            awk 'BEGIN { for (i = 1; i <= 4000; i++) printf "r%d n%d n%d 1\nc%d n%d 0 1n\n", i, i - 1, i, i, i }'
            echo ".options method=$method"
            echo ".tran 10n 10u"
            echo ".end"
        } >"$dir/ladder4000_$method.cir"
    done
    {
        echo "resistor mesh 300 by 300"
        echo "v1 m0_0 0 1"
        awk 'BEGIN { n = 300; k = 0
            for (i = 0; i < n; i++) for (j = 0; j < n; j++) {
                if (j + 1 < n) printf "r%d m%d_%d m%d_%d 1\n", ++k, i, j, i, j + 1
                if (i + 1 < n) printf "r%d m%d_%d m%d_%d 1\n", ++k, i, j, i + 1, j
            } }'
        echo ".op"
        echo ".end"
    } >"$dir/mesh300.cir"
    ls "$dir"/*.cir
}

decks() {
    cd "$root" || exit 2
    {
        ls examples/*.cir bench/identity/decks/*.cir
        find tests/decks -name '*.cir' | sort
        if [[ $large == 1 ]]; then
            large_decks
        fi
    } | while read -r deck; do
        # Only decks with an analysis card write a raw file.
        if grep -qiE '^[[:space:]]*\.(op|dc|ac|tran|noise|pz|disto|sens|tf|pss)([[:space:]]|$)' "$deck"; then
            echo "$deck"
        fi
    done
}

masked() {
    perl -0777 -pe 's/^Date:[^\n]*/Date: -/mg' "$1"
}

# The progress lines of a long run come on the clock, not on the points;
# the batch report's time and memory lines change from run to run.
printed() {
    perl -pe 's/ Reference value : +[-+0-9.e]+\r?//g; s/^(Total elapsed time|Total DRAM available|DRAM currently available|Total zarnell program size)[^\n]*//' "$1"
}

failures=0
count=0
for deck in $(decks); do
    if [[ $deck == /* ]]; then
        # A generated deck: named by its file alone.
        folder=$(dirname "$deck")
        name=large_$(basename "$deck" .cir)
    else
        folder=$root/$(dirname "$deck")
        name=${deck//\//_}
        name=${name%.cir}
    fi
    raw=$work/$name.raw
    (cd "$folder" && "$program" -b -r "$raw" "$(basename "$deck")" >"$work/$name.out" 2>"$work/$name.err")
    status=$?
    [[ -f $raw ]] || : >"$raw"
    count=$((count + 1))
    if [[ $mode == save ]]; then
        cp "$raw" "$store/$name.raw"
        cp "$work/$name.out" "$work/$name.err" "$store/"
        echo "$status" >"$store/$name.status"
        continue
    fi
    if [[ ! -f $store/$name.raw ]]; then
        echo "MISSING  $deck (not saved before)"
        failures=$((failures + 1))
    elif ! cmp -s <(masked "$raw") <(masked "$store/$name.raw"); then
        echo "DIFFERS  $deck"
        failures=$((failures + 1))
    elif [[ $status != "$(cat "$store/$name.status")" ]]; then
        echo "STATUS   $deck: $status, was $(cat "$store/$name.status")"
        failures=$((failures + 1))
    elif ! cmp -s <(printed "$work/$name.out") <(printed "$store/$name.out") ||
        ! cmp -s <(printed "$work/$name.err") <(printed "$store/$name.err"); then
        echo "OUTPUT   $deck (the raw file is the same, the printed text is not)"
        failures=$((failures + 1))
    fi
done
if [[ $mode == save ]]; then
    echo "saved the raw files of $count decks in $store"
    exit 0
fi
echo "$count decks compared, $failures differ"
[[ $failures == 0 ]]
