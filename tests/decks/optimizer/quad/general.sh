#!/bin/sh
# The quadratic bowl (A-3)^2 + (N-7)^2 + 1 of the deck's A and N.
awk '$1 == "A" { a = $2 } $1 == "N" { n = $2 }
     END { printf "Zf0 %.9e\n", (a - 3) ^ 2 + (n - 7) ^ 2 + 1 }' "$1.txt" > "$2.out"
