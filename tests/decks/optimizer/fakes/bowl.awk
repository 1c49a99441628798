# The quadratic bowl (A-3)^2 + (N-7)^2 + 1 of a deck's A and N lines, as
# the fake simulators print it: awk -v form=FORMAT -f bowl.awk deck.
$1 == "A" { a = $2 }
$1 == "N" { n = $2 }
END { printf form "\n", (a - 3) ^ 2 + (n - 7) ^ 2 + 1 }
