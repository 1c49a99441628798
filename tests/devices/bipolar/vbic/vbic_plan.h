// The bias plan of the VBIC harness tests: regions by the type-normalised
// intrinsic junction voltages vbei and vbci, each with a margin from the
// bounds where a law changes. The extrinsic and parasitic nodes sit a
// little off the intrinsic ones (the drops of rbi, the Kull branch, rbp),
// the substrate reverse biased, and the terminals a little off the nodes
// behind rcx, rbx, re and rs, onto which they collapse when a resistance
// is 0.
#pragma once

#include "kit_internal.h"

#include <string>

struct VbicPlanRegion {
    const char* name;
    double vbeiLow, vbeiHigh, vbciLow, vbciHigh;
};

inline KitBiasRegion vbicRegion(const VbicPlanRegion& r, int type)
{
    return KitBiasRegion { r.name, { { r.vbeiLow, r.vbeiHigh }, { r.vbciLow, r.vbciHigh } },
        [type](const std::vector<double>& a) {
            const double ei = 0.2;
            const double bi = ei + a[0];
            const double ci = bi - a[1];
            const double cx = ci + 0.03;
            const double bx = bi + 0.004;
            const double bp = cx + 0.01;
            const double si = bp - 1.5;
            const std::map<std::string, double> normalised { { "x1#emitter", ei }, { "emitter", ei - 0.005 },
                { "x1#baseBI", bi }, { "x1#base", bx }, { "base", bx + 0.02 }, { "x1#collCI", ci },
                { "x1#collector", cx }, { "collector", cx + 0.01 }, { "x1#baseBP", bp }, { "x1#substrate", si },
                { "substrate", si - 0.003 } };
            std::map<std::string, double> x;
            for (const auto& [name, v] : normalised)
                x[name] = type * v;
            return x;
        } };
}

// Forward active, saturation, reverse and off.
inline KitBiasPlan vbicPlan(const KitBench& bench, int type, int grid = 16, int random = 6)
{
    const VbicPlanRegion regions[] = {
        { "forward active", 0.55, 0.8, -4.0, -0.5 },
        { "saturation", 0.6, 0.8, 0.45, 0.7 },
        { "reverse", -3.0, -0.5, 0.55, 0.75 },
        { "off", -2.0, -0.3, -4.0, -1.0 },
    };
    KitBiasPlan plan;
    for (const VbicPlanRegion& r : regions)
        plan.regions.push_back(vbicRegion(r, type));
    plan.gridPoints = grid;
    plan.randomPoints = random;
    plan.seed = 37;
    return kitCollapsing(bench, plan,
        { { "collector", "x1#collector" }, { "base", "x1#base" }, { "emitter", "x1#emitter" },
            { "substrate", "x1#substrate" } });
}
