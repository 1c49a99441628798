quadratic test
A #A#
N #N#
.end
