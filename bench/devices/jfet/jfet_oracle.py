#!/usr/bin/env python3
"""Compares the JFET with gnucap's level-1 MOSFET, which with kp = 2 beta,
W = L, the same vto and lambda and the bulk grounded is the channel of the
JFET with b = 1 (gnucap has no JFET). The gate junctions, reverse biased,
add a few pA, inside the allowance.

  sweeps    the drain current from 0 to 5 V at VG = 0 and -1 (linear and
            saturated regions), and a device with its drain grounded and
            its source swept (the inverse mode): every point within
            1e-5 |I| + 2e-11 A;
  ac        the gain of the common-source stage (10 V, 10k) at 1 kHz:
            within 1e-4 relative.

Usage: python3 bench/devices/jfet/jfet_oracle.py build/release/bin/zarnell_c
"""
import re
import subprocess
import sys
import tempfile

LAMBDA = 0.02
JFET_MODEL = f".model jn njf beta=1e-4 vto=-2 lambda={LAMBDA}"
MOS_MODEL = f".model mn nmos level=1 kp=2e-4 vto=-2 lambda={LAMBDA}"


def run(command, text):
    with tempfile.NamedTemporaryFile("w", suffix=".ckt", delete=False) as deck:
        deck.write(text)
        path = deck.name
    return subprocess.run(command + [path], capture_output=True, text=True, timeout=120).stdout


def number(word):
    """A gnucap number with its scale letter (175.u, 1.K)."""
    scales = {"f": 1e-15, "p": 1e-12, "n": 1e-9, "u": 1e-6, "m": 1e-3, "K": 1e3, "Meg": 1e6, "G": 1e9}
    match = re.fullmatch(r"([-+0-9.eE]+)(f|p|n|u|m|K|Meg|G)?", word)
    return float(match.group(1)) * scales.get(match.group(2), 1.0)


def gnucap_rows(text):
    rows = []
    for line in text.splitlines():
        words = line.split()
        if words and not line.startswith("#"):
            try:
                rows.append([number(w) for w in words])
            except (AttributeError, ValueError):
                pass
    return rows


def zarnell_rows(text):
    rows = []
    for line in text.splitlines():
        words = line.split("\t")
        if len(words) >= 3 and words[0].strip().isdigit():
            rows.append([float(w) for w in words[1:] if w.strip()])
    return rows


def sweep(zarnell, name, jfet_line, mos_line, source, bias):
    circuit = f"{bias}V{source} {source} 0 0\n"
    ours = zarnell_rows(run([zarnell, "-b"], f"{name}\n{circuit}{jfet_line}\n{JFET_MODEL}\n"
                            f".dc V{source} 0 5 0.1\n.print dc i(v{source})\n.end\n"))
    theirs = gnucap_rows(run(["gnucap", "-b"], f"{name}\n.options numdgt=8\n{circuit}{mos_line}\n{MOS_MODEL}\n"
                             f".print dc i(V{source})\n.dc V{source} 0 5 0.1\n.end\n"))
    worst = 0.0
    for (v, i), (_, j) in zip(ours, theirs):
        allowed = 1e-5 * max(abs(i), abs(j)) + 2e-11
        worst = max(worst, abs(i - j) / allowed)
    ok = len(ours) == len(theirs) == 51 and worst <= 1.0
    print(f"{name}: {len(ours)} points, largest difference {worst:.3f} of the allowance: {'ok' if ok else 'FAILED'}")
    return ok


def ac(zarnell):
    stage = "stage\nVDD dd 0 10\nRL dd d 10k\nVG g 0 dc 0 ac 1\n"
    ours = zarnell_rows(run([zarnell, "-b"], stage + "J1 d g 0 jn\n" + JFET_MODEL +
                            "\n.ac lin 1 1k 1k\n.print ac vr(d)\n.end\n"))
    theirs = gnucap_rows(run(["gnucap", "-b"], ".options numdgt=8\n" + stage.split("\n", 1)[1] +
                             "M1 d g 0 0 mn w=1u l=1u\n" + MOS_MODEL + "\n.print ac vr(d)\n.op\n.ac 1k 1k 1\n.end\n"))
    a, b = ours[0][-1], theirs[-1][-1]
    ok = abs(a - b) <= 1e-4 * abs(b)
    print(f"ac gain: zarnell_c {a:.7g}, gnucap {b:.7g}, relative difference {abs(a - b) / abs(b):.2e}: "
          f"{'ok' if ok else 'FAILED'}")
    return ok


def main():
    zarnell = sys.argv[1] if len(sys.argv) > 1 else "build/release/bin/zarnell_c"
    results = [
        sweep(zarnell, "VG = 0", "J1 d g 0 jn", "M1 d g 0 0 mn w=1u l=1u", "d", "VG g 0 0\n"),
        sweep(zarnell, "VG = -1", "J1 d g 0 jn", "M1 d g 0 0 mn w=1u l=1u", "d", "VG g 0 -1\n"),
        sweep(zarnell, "inverse (drain grounded, source swept)", "J1 0 g s jn", "M1 0 g s 0 mn w=1u l=1u", "s",
              "VG g 0 0\n"),
        ac(zarnell),
    ]
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
