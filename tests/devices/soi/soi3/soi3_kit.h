// What the SOI3 harness tests share: the card S1, the six node names, the
// tolerance of the checks and the bias grid over the kind's regions.
#pragma once

#include "kit_checks.h"

#include <string>
#include <vector>

inline const std::string soi3CardS1 = "nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7";
inline const std::vector<std::string> soi3Nodes = { "d", "gf", "s", "gb", "b", "t" };

inline void soi3Put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

inline KitTolerance soi3Tolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-15;
    t.step = 1e-6;
    return t;
}

// Weak and strong inversion, linear, saturation, reverse mode and forward
// body bias (source and back gate at 0); the thermal nodes a few kelvin up
// (each stage's node a part of the rise).
inline std::vector<KitBiasPoint> soi3GridPoints(const KitBench& bench)
{
    const double gates[] = { 0.35, 0.6, 2.0 };
    const double drains[] = { -0.3, 0.05, 0.4, 2.0 };
    const double bodies[] = { -0.3, 0.0, 0.3 };
    const std::string n = bench.instanceName();
    std::vector<KitBiasPoint> points;
    for (double vg : gates) {
        for (double vd : drains) {
            for (double vb : bodies) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                soi3Put(bench, p.x, "gf", vg);
                soi3Put(bench, p.x, "d", vd);
                soi3Put(bench, p.x, n + "#drain", vd);
                soi3Put(bench, p.x, "b", vb);
                // Without a thermal resistance the branch holds the rise at 0.
                soi3Put(bench, p.x, "t", bench.unknownIndex(n + "#branch") >= 0 ? 0.0 : 3.0);
                soi3Put(bench, p.x, n + "#tout1", 2.0);
                soi3Put(bench, p.x, n + "#tout2", 1.0);
                points.push_back(p);
            }
        }
    }
    return points;
}
