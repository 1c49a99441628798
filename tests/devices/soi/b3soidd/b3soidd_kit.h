// What the B3SOIDD tests on the device kit's bench share: card D1 (body
// diffusion only: no impact ionisation, GIDL, bipolar, recombination or
// tunnelling), the nodes of the floating-body (four) and given-body
// (five) card, a bias setter that skips unknowns the bench lacks, the
// harness tolerance (relative 1e-5, absolute 1e-15, step 1 uV or 1 uK)
// and a grid over subthreshold, linear, saturation, reverse and forward
// body bias.
#pragma once

#include "kit_checks.h"

#include <string>
#include <vector>

inline const std::string b3soiddCardD1
    = "tox=1e-8 tsi=1e-7 tbox=3e-7 alpha0=0 agidl=0 isbjt=0 isrec=0 istun=0 isdif=1e-4";
inline const std::vector<std::string> b3soiddFourNodes = { "d", "g", "s", "e" };
inline const std::vector<std::string> b3soiddFiveNodes = { "d", "g", "s", "e", "b" };

inline void b3soiddPut(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

inline KitTolerance b3soiddTolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-15;
    t.step = 1e-6;
    return t;
}

// Gate, drain and body biases (source and backgate at 0; the body node
// and the body contact both at the body bias), sign -1 for the p-channel
// card; the temperature rise 2 K under self-heating.
inline std::vector<KitBiasPoint> b3soiddGrid(const KitBench& bench, double sign)
{
    const double gates[] = { 0.2, 0.9, 1.5, 2.2 };
    const double drains[] = { -0.8, 0.05, 0.4, 1.5 };
    const double bodies[] = { -0.3, 0.0, 0.3 };
    const std::string n = bench.instanceName();
    std::vector<KitBiasPoint> points;
    for (double vg : gates) {
        for (double vd : drains) {
            for (double vb : bodies) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                b3soiddPut(bench, p.x, "g", sign * vg);
                b3soiddPut(bench, p.x, "d", sign * vd);
                b3soiddPut(bench, p.x, "b", sign * vb);
                // A floating body stays at or above 0: the DC load clamps it there.
                b3soiddPut(bench, p.x, n + "#Body", sign * (vb + 0.35));
                b3soiddPut(bench, p.x, n + "#Temp", 2.0);
                points.push_back(p);
            }
        }
    }
    return points;
}
