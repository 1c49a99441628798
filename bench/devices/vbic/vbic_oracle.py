#!/usr/bin/env python3
"""Compares the VBIC transistor of zarnell_c with the Gummel-Poon model of
Debian's gnucap (an oracle for the closing notes; no test depends on it, and
CI does not install gnucap). gnucap has no VBIC, but at its defaults VBIC
reduces to the Gummel-Poon transistor is=1e-16 bf=100; only the thermal
voltage differs (VBIC's own k and q give Vtv = 0.0258649697 V at 300.15 K),
so Ic(VBIC) / Ic(Gummel-Poon) = exp(-vbe (1/vt - 1/Vtv)) = exp(-vbe 1.17091e-3).

The stage VCC vcc 0 5; RC vcc c 10k; VBE b 0 0.7; Q1 c b 0 q:
  1. the sweep of VBE from 0.6 to 0.75 by 0.01: the ratio of the collector
     currents at every point against exp(-vbe 1.17091e-3) (5e-5);
  2. the AC gain at 1 kHz: its ratio against that times vt/Vtv (1e-4).

Usage: vbic_oracle.py [path/to/zarnell_c]   (default: build/release/bin/zarnell_c)
Exit status 0 when every comparison is within its limit."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bjt_oracle  # noqa: E402  (the deck runners and raw-file reader)

if len(sys.argv) > 1:
    bjt_oracle.ZARNELL = sys.argv[1]

STAGE = "VCC vcc 0 5\nRC vcc c 10k\n"
Q1 = "Q1 c b 0 q\n"
GP = ".model q npn is=1e-16 bf=100\n"
VBIC = ".model q npn level=4 is=1e-16\n"
VT = 300.15 * 8.617086918058125e-05
VTV = 300.15 * 1.380662e-23 / 1.602189e-19
SLOPE = 1.0 / VT - 1.0 / VTV


def main():
    g = ".options numdgt=9\n"
    results = []
    theirs = bjt_oracle.run_gnucap("dc\n" + g + STAGE + "VBE b 0 0.7\n" + Q1 + GP + ".print dc v(c)\n.dc VBE 0.6 0.75 0.01\n.end\n")
    ours = bjt_oracle.run_zarnell("dc\n" + STAGE + "VBE b 0 0.7\n" + Q1 + VBIC + ".dc VBE 0.6 0.75 0.01\n.end\n")
    plot = bjt_oracle.plot_named(ours, "DC")
    vbe = bjt_oracle.column(plot, "v(v-sweep)")
    vc = bjt_oracle.column(plot, "v(c)")
    worst = 0.0
    for v, a, row in zip(vbe, vc, theirs[0]):
        ratio = (5.0 - a) / (5.0 - row[1])
        worst = max(worst, abs(ratio / math.exp(-v * SLOPE) - 1.0))
    results.append(("dc Ic ratio, worst of %d points" % len(theirs[0]), worst, 5e-5,
                    len(vc) == len(theirs[0]) and worst <= 5e-5))
    theirs = bjt_oracle.run_gnucap("ac\n" + g + STAGE + "VBE b 0 dc 0.7 ac 1\n" + Q1 + GP + ".print ac vr(c)\n.op\n.ac 1k 1k 1\n.end\n")
    ours = bjt_oracle.run_zarnell("ac\n" + STAGE + "VBE b 0 dc 0.7 ac 1\n" + Q1 + VBIC + ".ac lin 1 1k 1k\n.end\n")
    gain = bjt_oracle.column(bjt_oracle.plot_named(ours, "AC"), "v(c)")[0].real
    expected = math.exp(-0.7 * SLOPE) * VT / VTV
    diff = abs(gain / theirs[-1][0][1] / expected - 1.0)
    results.append(("ac gain ratio %.6f against %.6f" % (gain / theirs[-1][0][1], expected), diff, 1e-4, diff <= 1e-4))
    ok = True
    for what, diff, limit, passed in results:
        print("%-44s diff %-10.3g limit %-8.3g %s" % (what, diff, limit, "ok" if passed else "FAIL"))
        ok = ok and passed
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
