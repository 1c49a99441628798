#!/bin/sh
# The oracle of the long-channel threshold: Debian's gnucap (its level 49 is
# BSIM3 version 3.3) on the hand-worked card vth0 = 0.7, k1 = 0.5, k2 = 0,
# k3 = nlx = dvt0 = dvt0w = eta0 = etab = 0, tox = 1e-8, nch = 1e17,
# W = L = 100u, Vgs 1.5, Vds 0.1, the bulk at -1 V; the threshold by hand
# is 0.922258 (vbsc = -30, Vbseff = -0.9999655, phi = 0.8145425). Prints
# gnucap's vth(m1) and whether it is within 2e-6 of 0.92225834.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/vth.cir" <<'DECK'
long channel threshold
.option numdgt=8
.model nm nmos level=49 version=3.3.0 vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 dvt0=0 dvt0w=0 eta0=0 etab=0 tox=1e-8 nch=1e17
m1 d g 0 b nm w=100u l=100u
vd d 0 0.1
vg g 0 1.5
vb b 0 -1
.print op vth(m1)
.op
.end
DECK
value=$(gnucap -b "$dir/vth.cir" 2>/dev/null | awk '/^ *[-+0-9.]/ { v = $NF } END { print v }')
echo "gnucap vth(m1) = $value"
awk -v v="$value" 'BEGIN { d = v - 0.92225834; if (d < 0) d = -d; print (d <= 2e-6 ? "within 2e-6 of 0.92225834" : "OFF by " d) }'
