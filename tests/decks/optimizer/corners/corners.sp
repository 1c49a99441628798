a divider and its corners
V1 in 0 DC 1
R1 in out 10k
R2 out 0 #R2#
.end
