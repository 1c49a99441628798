#!/usr/bin/env bash
# Runs every deck of examples/, tests/decks/ and bench/rawcompare/decks/
# through two builds of zarnell_c (`-b -r file.raw`) and compares the binary
# raw files byte for byte, the "Date:" lines masked. Decks that write no
# raw file (no analysis) are counted as skipped. The programs' output
# streams are compared too and reported apart.
#
# Usage: scripts/raw-compare.sh [--base REV | --base-bin PROGRAM] [--new-bin PROGRAM] [--keep DIR]
#   --base REV         the build to compare against: REV is exported with
#                      `git archive` and built in release form (default: main)
#   --base-bin PROGRAM an existing zarnell_c to compare against instead
#   --new-bin PROGRAM  the build under test (default: build/release/bin/zarnell_c)
#   --keep DIR         keep the raw files and outputs in DIR
# Exit status: 0 when every raw file is equal, 1 when one differs or a run
# failed in one build only.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
base_rev=main
base_bin=
new_bin=$root/build/release/bin/zarnell_c
keep=
while [ $# -gt 0 ]; do
    case $1 in
    --base) base_rev=$2; shift 2 ;;
    --base-bin) base_bin=$2; shift 2 ;;
    --new-bin) new_bin=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: $0 [--base REV | --base-bin PROGRAM] [--new-bin PROGRAM] [--keep DIR]" >&2; exit 2 ;;
    esac
done

work=${keep:-$(mktemp -d /tmp/raw-compare.XXXXXX)}
mkdir -p "$work/base" "$work/new"

if [ -z "$base_bin" ]; then
    src=$work/base-src
    mkdir -p "$src"
    git -C "$root" archive "$base_rev" | tar -x -C "$src" || exit 2
    cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZN_TESTS=OFF -DZN_BENCH=OFF >"$work/base-build.log" 2>&1 &&
        cmake --build "$src/build" -j 4 --target zarnell_c >>"$work/base-build.log" 2>&1 || {
        echo "building $base_rev failed: see $work/base-build.log" >&2
        exit 2
    }
    base_bin=$src/build/bin/zarnell_c
fi
[ -x "$base_bin" ] && [ -x "$new_bin" ] || { echo "missing program: $base_bin or $new_bin" >&2; exit 2; }

# A raw file with its "Date:" lines replaced, as a stream.
masked() { sed -e 's/^Date: .*$/Date: (masked)/' "$1"; }

equal=0 differ=0 skipped=0 failed=0 outputs=0
while IFS= read -r deck; do
    name=$(echo "${deck#$root/}" | tr '/' '_')
    dir=$(dirname "$deck")
    for side in base new; do
        program=$base_bin
        [ $side = new ] && program=$new_bin
        (cd "$dir" && timeout 300 "$program" -b -r "$work/$side/$name.raw" "$deck" >"$work/$side/$name.out" 2>&1)
        echo $? >"$work/$side/$name.rc"
    done
    if ! cmp -s "$work/base/$name.out" "$work/new/$name.out"; then
        echo "OUTPUT ${deck#$root/}: the printed output differs"
        outputs=$((outputs + 1))
    fi
    if [ ! -f "$work/base/$name.raw" ] && [ ! -f "$work/new/$name.raw" ]; then
        skipped=$((skipped + 1))
        continue
    fi
    if ! cmp -s "$work/base/$name.rc" "$work/new/$name.rc"; then
        echo "EXIT   ${deck#$root/}: $(cat "$work/base/$name.rc") before, $(cat "$work/new/$name.rc") now"
        failed=$((failed + 1))
    elif [ -f "$work/base/$name.raw" ] && [ -f "$work/new/$name.raw" ] &&
        cmp -s <(masked "$work/base/$name.raw") <(masked "$work/new/$name.raw"); then
        equal=$((equal + 1))
    else
        echo "DIFFER ${deck#$root/}"
        differ=$((differ + 1))
    fi
done < <(find "$root/examples" "$root/tests/decks" "$root/bench/rawcompare/decks" -name '*.cir' | sort)

echo "raw files equal: $equal, different: $differ, exit status different: $failed, decks without a raw file: $skipped"
echo "printed outputs different: $outputs"
[ -z "$keep" ] && rm -rf "$work"
[ $differ -eq 0 ] && [ $failed -eq 0 ]
