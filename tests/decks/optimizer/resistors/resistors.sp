two resistors of a divider
V1 in 0 DC 10
R1 in a #R1#
R2 a b #R2#
R3 b 0 1k
.end
