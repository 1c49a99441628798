// The bias grid and tolerances of the harness checks of the BSIM3 kinds
// of the 3.2 and 3.3 lines: one point per (vgs, vds, vbs) over
// subthreshold, threshold, strong inversion, reversed conduction and
// forward bulk bias, split where the body bias is clamped.
#pragma once

#include "kit_checks.h"

#include <vector>

namespace b3grid {

inline const double gateBiases[] = { 0.2, 0.45, 1.0, 2.5 };
inline const double drainBiases[] = { -1.5, -0.05, 0.05, 0.5, 2.5 };
inline const double bulkBiases[] = { -2.0, -0.5, 0.0, 0.3 };

// One point per (vgs, vds, vbs), the source at 0; sign -1 mirrors the
// voltages for a p-channel card. No point has Vds = 0.
inline std::vector<KitBiasPoint> gridPoints(const KitBench& bench, double sign)
{
    std::vector<KitBiasPoint> points;
    for (double vgs : gateBiases) {
        for (double vds : drainBiases) {
            for (double vbs : bulkBiases) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                p.x[bench.unknownIndex("Gate")] = sign * vgs;
                p.x[bench.unknownIndex("Drain")] = sign * vds;
                p.x[bench.unknownIndex("Bulk")] = sign * vbs;
                points.push_back(p);
            }
        }
    }
    return points;
}

inline KitTolerance bsim3Tolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-12;
    t.step = 1e-6;
    return t;
}

// At an oriented bulk bias (vbs, or vbd when reversed) of 0 or above the
// smooth body bias falls below it and is clamped to it in value only: the
// derivative stays the smooth one, dVbseff/dVbs = 0.5 (1 + T0 / T1) with
// T0 = Vbs - vbsc - 0.001, T1 = sqrt(T0^2 - 0.004 vbsc), which at vbsc =
// -30 and Vbs = 0 is 1 - 0.001 x 30 / 30^2 = 1 - 3.3e-5. The bulk
// derivatives there are that much off the differences, on purpose; those
// points are checked at 1e-4, with floors of 3.3e-5 times the size of the
// terms that cancel in a row: capacitances of some 3e-14 F (1e-18 F) and
// conductances of some 1e-4 S (a junction near its ijth limit against the
// channel; in the transient form at ag0 = 1e9 the charges' conductances,
// 3e-5 S times m = 3): 3e-9 S.
inline bool clampedBody(const KitBench& bench, const KitBiasPoint& p, double sign)
{
    const double vds = sign * p.x[bench.unknownIndex("Drain")];
    const double vbs = sign * p.x[bench.unknownIndex("Bulk")];
    return (vds >= 0.0 ? vbs : vbs - vds) >= -1e-4;
}

// The points split by the clamp; the tolerance of each part.
struct SplitPoints {
    std::vector<KitBiasPoint> smooth, clamped;
};

inline SplitPoints splitPoints(const KitBench& bench, double sign)
{
    SplitPoints out;
    for (const KitBiasPoint& p : gridPoints(bench, sign))
        (clampedBody(bench, p, sign) ? out.clamped : out.smooth).push_back(p);
    return out;
}

inline KitTolerance clampTolerance()
{
    KitTolerance t = bsim3Tolerance();
    t.relative = 1e-4;
    t.capacitanceFloor = 1e-18;
    t.absolute = 3e-9;
    return t;
}

} // namespace b3grid
