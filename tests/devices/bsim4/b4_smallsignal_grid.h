// The bias grid and tolerances of the BSIM4 kinds' small-signal checks
// through the device kit's harness (the AC load against the DC stamps,
// the pole-zero load against the AC load, the AC capacitances against the
// charges).
#pragma once

#include "kit_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace b4grid {

// Sets an unknown when the bench has it.
inline void put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

// One point per (vgs, vds, vbs), the source at 0, sign -1 mirroring every
// voltage for a p-channel card: below and above threshold, linear and
// saturated, and vds < 0, where the evaluation exchanges drain and source
// (modeSign -1). Internal nodes sit a few millivolts off their terminals.
inline std::vector<KitBiasPoint> points(const KitBench& bench, double sign)
{
    const std::string n = bench.instanceName();
    std::vector<KitBiasPoint> out;
    for (double vgs : { 0.45, 0.9, 1.2 }) {
        for (double vds : { -0.8, 0.1, 1.2 }) {
            for (double vbs : { -0.4, 0.0 }) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                put(bench, p.x, "Gate", sign * vgs);
                put(bench, p.x, "Drain", sign * vds);
                put(bench, p.x, "Bulk", sign * vbs);
                put(bench, p.x, n + "#drain", sign * (vds - 0.013));
                put(bench, p.x, n + "#source", sign * 0.021);
                put(bench, p.x, n + "#gate", sign * (vgs - 0.004));
                put(bench, p.x, n + "#midgate", sign * (vgs - 0.002));
                put(bench, p.x, n + "#body", sign * (vbs + 0.003));
                put(bench, p.x, n + "#dbody", sign * (vbs + 0.001));
                put(bench, p.x, n + "#sbody", sign * (vbs - 0.002));
                out.push_back(p);
            }
        }
    }
    return out;
}

// The AC and DC stamps are the same stored numbers by two routes: 1e-9
// relative and a floor far below the 1e-12 S of gmin.
inline KitTolerance sameNumbers()
{
    KitTolerance t;
    t.relative = 1e-9;
    t.absolute = 1e-18;
    return t;
}

// The charges' differences (h = 1 uV): 1e-5 relative, floors as the
// Jacobian check of the kind takes them.
inline KitTolerance chargeTolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-15;
    t.capacitanceFloor = 1e-20;
    t.step = 1e-6;
    return t;
}

// trnqsmod's DC load relaxes the charge deficit through the charge node,
// which the small-signal model leaves out (a unit diagonal): its row and
// column differ from the DC stamps on purpose.
inline const std::vector<KitStampException> chargeNode { { "x1#charge", "*", "charge node unused in small signal" },
    { "*", "x1#charge", "charge node unused in small signal" } };

inline const std::string sizes = "l=1u w=10u as=1e-11 ad=1e-11 ps=12u pd=12u";

// Columns: test name, model card, instance parameters, sign, whether the
// pole-zero load and the charges take the quasi-static form (acnqsmod's
// pole-zero load has its charge-node form, and its AC response its pole
// at 1/taunet, which in subthreshold lies below 1 rad/s; trnqsmod's
// transient charges sit on the charge node).
struct Card {
    const char* name;
    std::string model;
    std::string instance;
    double sign;
    bool quasiStatic = true;
};

// The cards of a version: n- and p-channel, rdsmod 0/1, rbodymod 1,
// rgatemod 1 to 3, the gate and drain leakages, acnqsmod, trnqsmod and
// everything at once with m > 1. The drain and source squares make the
// series nodes with rdsmod 0 and give rdsmod 1 its bias-dependent
// resistances. The 4.6 kind has source-side leakage parameters of its own.
inline std::vector<Card> cards(const std::string& version)
{
    const std::string nch = "version=" + version + " vth0=0.7 u0=0.067 eu=1.67";
    const std::string pch = "pmos version=" + version + " vth0=-0.7 u0=0.067 eu=1.67";
    const std::string squares = " nrd=1 nrs=1";
    const std::string leakage = " igcmod=1 igbmod=1 agidl=1e-9" + std::string(version < "4.6" ? "" : " agisl=1e-9");
    return {
        Card { "nDefault", nch, sizes, 1.0 },
        Card { "pDefault", pch, sizes, -1.0 },
        Card { "rdsmod0", nch + " rsh=10", sizes + squares, 1.0 },
        Card { "rdsmod1", nch + " rdsmod=1 rsh=10", sizes + squares, 1.0 },
        Card { "rbodymod1", nch, sizes + " rbodymod=1", 1.0 },
        Card { "rgatemod1", nch, sizes + " rgatemod=1", 1.0 },
        Card { "rgatemod2", nch, sizes + " rgatemod=2", 1.0 },
        Card { "rgatemod3", nch, sizes + " rgatemod=3", 1.0 },
        Card { "leakage", nch + leakage, sizes, 1.0 },
        Card { "acnqsmod", nch, sizes + " acnqsmod=1", 1.0, false },
        Card { "trnqsmod", nch, sizes + " trnqsmod=1", 1.0, false },
        Card { "nEverything", nch + leakage + " rdsmod=1 rsh=10", sizes + squares + " rgatemod=3 rbodymod=1 m=3", 1.0 },
        Card { "pEverything", pch + leakage + " rdsmod=1 rsh=10", sizes + squares + " rgatemod=2 rbodymod=1 m=2", -1.0 },
    };
}

// The AC load against the DC stamps and the pole-zero load against the AC
// load at 1 Hz and 1 MHz over the grid. A non-quasi-static card's
// pole-zero lines are left out (every line listed, so that none hides in
// the count of the rest).
inline void checkSmallSignal(const char* kind, const Card& c)
{
    KitBench bench(kind, c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> grid = points(bench, c.sign);
    KitTolerance tolerance = sameNumbers();
    if (!c.quasiStatic)
        tolerance.maxReported = 1 << 20;
    for (double f : { 1.0, 1e6 }) {
        std::vector<std::string> failures = kitSmallSignalCheck(bench, grid, 2.0 * M_PI * f, tolerance, chargeNode);
        if (!c.quasiStatic)
            std::erase_if(failures, [](const std::string& line) { return line.starts_with("pole-zero"); });
        EXPECT_EQ(kitReport(failures), "") << f;
    }
}

// The AC capacitances against the charges' derivatives (quasi-static cards
// only: the non-quasi-static forms' charges are not the stored
// capacitances').
inline void checkCharges(const char* kind, const Card& c)
{
    if (!c.quasiStatic)
        return;
    KitBench bench(kind, c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points(bench, c.sign), chargeTolerance(), chargeNode)), "");
}

} // namespace b4grid
