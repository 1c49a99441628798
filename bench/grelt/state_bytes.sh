#!/bin/bash
# Runs the state-file decks (bench/grelt/state_decks) through two builds of
# zarnell_c, each in its own directory, and compares every file they write
# byte for byte. Exit 0 when all are the same and each deck wrote files.
# Usage: bench/grelt/state_bytes.sh BEFORE_BINARY AFTER_BINARY
set -u
if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 BEFORE_BINARY AFTER_BINARY" >&2
    exit 2
fi
before=$1
after=$2
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/state_bytes.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
for deck in "$here"/bench/grelt/state_decks/*.cir; do
    name=$(basename "$deck" .cir)
    for side in before after; do
        mkdir -p "$work/$name/$side"
        binary=$before
        [ "$side" = after ] && binary=$after
        (cd "$work/$name/$side" && "$binary" -b "$deck" > "$work/$name.$side.out" 2>&1)
    done
    count=$(find "$work/$name/before" -name 'dev*' | wc -l)
    if [ "$count" -eq 0 ]; then
        echo "$name: no state files written"
        status=1
        continue
    fi
    if diff -r "$work/$name/before" "$work/$name/after" > /dev/null; then
        echo "$name: $count state files, all the same"
    else
        echo "$name: differs"
        diff -rq "$work/$name/before" "$work/$name/after" | head -5
        status=1
    fi
done
exit $status
