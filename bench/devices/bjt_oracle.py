#!/usr/bin/env python3
"""Compares the BJT of zarnell_c with the Gummel-Poon model of Debian's
gnucap on the same cards (an oracle for the closing notes; no test depends
on it, and CI does not install gnucap).

The stage VCC vcc 0 5; RC vcc c 10k; VBE b 0 0.7; Q1 c b 0 qn with
.model qn npn is=1e-16 bf=100, at 27 degrees unless said otherwise:
  1. the operating point: v(c), and the collector current with VCE = 5 V
     from a source and vaf=50 (relative 1e-4);
  2. the sweep of VBE from 0.6 to 0.75 by 0.01: v(c) at every point (2e-4 V);
  3. the AC gain at 1 kHz (relative 1e-4);
  4. the transient with VBE sin(0.7 1m 1k), cje=1p tf=0.1n, .tran 10u 2m:
     v(c) at gnucap's points, ours interpolated (0.2 mV);
  5. .temp 127 with VCE = 5 V: the collector current (relative 2e-4).

gnucap's AC analysis linearises at the last operating point it computed:
its AC deck runs .op first.

Usage: bjt_oracle.py [path/to/zarnell_c]   (default: build/release/bin/zarnell_c)
Exit status 0 when every comparison is within its limit."""
import os
import re
import struct
import subprocess
import sys
import tempfile

ZARNELL = sys.argv[1] if len(sys.argv) > 1 else "build/release/bin/zarnell_c"
GNUCAP = "gnucap"
MODEL = ".model qn npn is=1e-16 bf=100"
STAGE = "VCC vcc 0 5\nRC vcc c 10k\n"
Q1 = "Q1 c b 0 qn\n"
SUFFIX = {"f": 1e-15, "p": 1e-12, "n": 1e-9, "u": 1e-6, "m": 1e-3, "K": 1e3, "Meg": 1e6, "M": 1e6, "G": 1e9, "T": 1e12}


def gnucap_number(text):
    m = re.fullmatch(r"([-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?)(Meg|[fpnumKMGT])?", text)
    if not m:
        raise ValueError(text)
    return float(m.group(1)) * (SUFFIX[m.group(2)] if m.group(2) else 1.0)


def run_gnucap(deck):
    """The rows of every printed table: a list of tables, each a list of rows."""
    with tempfile.NamedTemporaryFile("w", suffix=".ckt", delete=False) as f:
        f.write(deck)
        path = f.name
    out = subprocess.run([GNUCAP, "-b", path], capture_output=True, text=True, timeout=600).stdout
    os.unlink(path)
    tables = []
    for line in out.splitlines():
        if line.startswith("#"):
            tables.append([])
        elif tables and line.strip():
            try:
                tables[-1].append([gnucap_number(w) for w in line.split()])
            except ValueError:
                pass
    return tables


def read_raw(path):
    """The plots of a binary raw file: (name, variables, points), a point a list
    of values (complex numbers in a complex plot)."""
    data = open(path, "rb").read()
    plots = []
    pos = 0
    while pos < len(data):
        end = data.index(b"Binary:\n", pos)
        header = data[pos:end].decode()
        pos = end + len(b"Binary:\n")
        name = re.search(r"Plotname: (.*)", header).group(1)
        complex_plot = "complex" in re.search(r"Flags: (.*)", header).group(1)
        nvars = int(re.search(r"No. Variables: *(\d+)", header).group(1))
        npoints = int(re.search(r"No. Points: *(\d+)", header).group(1))
        names = re.findall(r"^\t\d+\t(\S+)", header.split("\nVariables:")[1], re.M)
        width = 2 if complex_plot else 1
        points = []
        for _ in range(npoints):
            values = struct.unpack_from("<%dd" % (nvars * width), data, pos)
            pos += 8 * nvars * width
            if complex_plot:
                values = [complex(values[2 * k], values[2 * k + 1]) for k in range(nvars)]
            points.append(list(values))
        plots.append((name, names, points))
    return plots


def run_zarnell(deck):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "deck.cir")
        raw = os.path.join(d, "out.raw")
        open(path, "w").write(deck)
        subprocess.run([ZARNELL, "-b", "-r", raw, path], capture_output=True, text=True, timeout=600)
        return read_raw(raw)


def column(plot, name):
    names = plot[1]
    k = names.index(name)
    return [p[k] for p in plot[2]]


def plot_named(plots, prefix):
    return next(p for p in plots if p[0].startswith(prefix))


results = []


def compare(what, ours, theirs, limit, relative):
    diff = abs(ours - theirs) / abs(theirs) if relative else abs(ours - theirs)
    results.append((what, ours, theirs, diff, limit, diff <= limit))


def main():
    g = ".options numdgt=9\n"
    # 1. operating point, and the Early voltage with VCE from a source.
    theirs = run_gnucap("op\n" + g + STAGE + "VBE b 0 0.7\n" + Q1 + MODEL + "\n.print op v(c)\n.op\n.end\n")
    ours = run_zarnell("op\n" + STAGE + "VBE b 0 0.7\n" + Q1 + MODEL + "\n.op\n.end\n")
    compare("op v(c)", column(plot_named(ours, "Operating"), "v(c)")[0], theirs[-1][0][1], 1e-4, True)
    early = "VCE c 0 5\nVBE b 0 0.7\nQ1 c b 0 qn\n" + MODEL + " vaf=50\n"
    theirs = run_gnucap("early\n" + g + early + ".print op i(VCE)\n.op\n.end\n")
    ours = run_zarnell("early\n" + early + ".op\n.end\n")
    compare("op vaf=50 Ic", -column(plot_named(ours, "Operating"), "i(vce)")[0], abs(theirs[0][0][1]), 1e-4, True)
    # 2. the sweep.
    theirs = run_gnucap("dc\n" + g + STAGE + "VBE b 0 0.7\n" + Q1 + MODEL + "\n.print dc v(c)\n.dc VBE 0.6 0.75 0.01\n.end\n")
    ours = run_zarnell("dc\n" + STAGE + "VBE b 0 0.7\n" + Q1 + MODEL + "\n.dc VBE 0.6 0.75 0.01\n.end\n")
    ours_vc = column(plot_named(ours, "DC"), "v(c)")
    worst = max(abs(a - row[1]) for a, row in zip(ours_vc, theirs[0]))
    results.append(("dc v(c), worst of %d points" % len(theirs[0]), None, None, worst, 2e-4,
                    worst <= 2e-4 and len(ours_vc) == len(theirs[0])))
    # 3. the AC gain.
    theirs = run_gnucap("ac\n" + g + STAGE + "VBE b 0 dc 0.7 ac 1\n" + Q1 + MODEL + "\n.print ac vr(c)\n.op\n.ac 1k 1k 1\n.end\n")
    ours = run_zarnell("ac\n" + STAGE + "VBE b 0 dc 0.7 ac 1\n" + Q1 + MODEL + "\n.ac lin 1 1k 1k\n.end\n")
    compare("ac gain at 1 kHz", column(plot_named(ours, "AC"), "v(c)")[0].real, theirs[-1][0][1], 1e-4, True)
    # 4. the transient, ours interpolated at gnucap's points.
    tran = STAGE + "VBE b 0 sin(0.7 1m 1k)\n" + Q1 + MODEL + " cje=1p tf=0.1n\n"
    theirs = run_gnucap("tran\n" + g + tran + ".print tran v(c)\n.tran 10u 2m\n.end\n")
    ours = run_zarnell("tran\n" + tran + ".tran 10u 2m\n.end\n")
    time = column(plot_named(ours, "Transient"), "time")
    vc = column(plot_named(ours, "Transient"), "v(c)")
    worst = 0.0
    k = 0
    for t, v in theirs[0]:
        while k + 1 < len(time) - 1 and time[k + 1] < t:
            k += 1
        a = (t - time[k]) / (time[k + 1] - time[k]) if time[k + 1] > time[k] else 0.0
        worst = max(worst, abs(vc[k] + a * (vc[k + 1] - vc[k]) - v))
    results.append(("tran v(c), worst of %d points" % len(theirs[0]), None, None, worst, 2e-4, worst <= 2e-4))
    # 5. the temperature.
    hot = "VCE c 0 5\nVBE b 0 0.7\nQ1 c b 0 qn\n" + MODEL + "\n"
    theirs = run_gnucap("hot\n" + g + hot + ".print op i(VCE)\n.op 127\n.end\n")
    ours = run_zarnell("hot\n" + hot + ".temp 127\n.op\n.end\n")
    compare(".op 127 Ic", -column(plot_named(ours, "Operating"), "i(vce)")[0], abs(theirs[0][0][1]), 2e-4, True)

    ok = True
    for what, a, b, diff, limit, passed in results:
        values = "ours %-16.9g gnucap %-16.9g" % (a, b) if a is not None else "%-40s" % "(largest difference)"
        print("%-34s %s diff %-10.3g limit %-8.3g %s" % (what, values, diff, limit, "ok" if passed else "FAIL"))
        ok = ok and passed
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
