// The bias plan of the BJT's harness tests: the regions of the Gummel-Poon
// model by the type-normalised internal junction voltages vbe, vbc and the
// substrate junction's vsub, each with a margin from the bounds where a
// law changes (the cubic tail below -3 n vt, the depletion corner at
// fc vje). The external terminals sit a little off the internal nodes (the
// drops of re, rb, rc) and collapse onto them when a resistance is 0.
#pragma once

#include "kit_internal.h"

#include <string>

struct BjtPlanRegion {
    const char* name;
    double vbeLow, vbeHigh, vbcLow, vbcHigh, vsubLow, vsubHigh;
};

// type +1 npn, -1 pnp; subs +1 vertical (the substrate junction on the
// internal collector), -1 lateral (on the internal base).
inline KitBiasRegion bjtRegion(const BjtPlanRegion& r, int type, int subs)
{
    return KitBiasRegion { r.name, { { r.vbeLow, r.vbeHigh }, { r.vbcLow, r.vbcHigh }, { r.vsubLow, r.vsubHigh } },
        [type, subs](const std::vector<double>& a) {
            const double ep = 0.2;
            const double bp = ep + a[0];
            const double cp = bp - a[1];
            const double sc = subs == -1 ? bp : cp;
            const std::map<std::string, double> normalised { { "x1#emitter", ep }, { "emitter", ep - 0.01 },
                { "x1#base", bp }, { "base", bp + 0.03 }, { "x1#collector", cp }, { "collector", cp + 0.02 },
                { "substrate", sc + subs * a[2] } };
            std::map<std::string, double> x;
            for (const auto& [name, v] : normalised)
                x[name] = type * v;
            return x;
        } };
}

// Forward active, saturation, reverse active and cut-off (both junctions
// on their cubic tails), the substrate reverse biased.
inline KitBiasPlan bjtPlan(const KitBench& bench, int type, int subs, int grid = 8, int random = 5)
{
    const BjtPlanRegion regions[] = {
        { "forward active", 0.55, 0.8, -5.0, -0.5, -3.0, -0.2 },
        { "saturation", 0.6, 0.8, 0.45, 0.7, -3.0, -0.2 },
        { "reverse active", -4.0, -0.5, 0.55, 0.78, -3.0, -0.2 },
        { "cut-off", -2.0, -0.5, -5.0, -1.0, -3.0, -0.2 },
    };
    KitBiasPlan plan;
    for (const BjtPlanRegion& r : regions)
        plan.regions.push_back(bjtRegion(r, type, subs));
    plan.gridPoints = grid;
    plan.randomPoints = random;
    plan.seed = 28;
    return kitCollapsing(bench, plan,
        { { "collector", "x1#collector" }, { "base", "x1#base" }, { "emitter", "x1#emitter" } });
}
