// The symmetry of the BSIM4v6 channel through the batch program, on the
// kind's real setup and temperature pass: with equal drain and source
// junctions, exchanging the drain and source connections of the card
// leaves the circuit the same device, so the current the drain source
// drives stays to rounding while the device now runs reversed; at Vds = 0
// the channel carries nothing; and the asked gm and gds are the slopes of
// the asked id between operating points 1 mV apart.
//
// Card: nmos level 54, version 4.6.5, vth0 0.7, u0 0.067, eu 1.67; l = 1u,
// w = 10u.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string model = ".model m nmos level=54 version=4.6.5 vth0=0.7 u0=0.067 eu=1.67\n";
const std::string sizes = " m l=1u w=10u ad=1e-11 as=1e-11 pd=12u ps=12u\n";

double first(const KitDeckRun& run, const std::string& variable)
{
    const KitRawPlot* p = run.plot("Operating");
    if (!p || p->values(variable).empty()) {
        ADD_FAILURE() << "no " << variable << "\n" << run.out << run.err;
        return NAN;
    }
    return p->values(variable).at(0);
}

std::string bias(double vgs, double vds, double vbs)
{
    return "vd d 0 " + std::to_string(vds) + "\nvg g 0 " + std::to_string(vgs) + "\nvb b 0 " + std::to_string(vbs)
        + "\n.save all @m1[id] @m1[gm] @m1[gds]\n.op\n.end\n";
}

// Forward (m1 d g 0 b) the drain at d conducts; exchanged (m1 0 g d b)
// node d is the device's source, so the channel runs in reverse mode.
// The drain source's current i(vd) is the same physical current both
// times (the junctions are equal and see the same node voltages), to
// 1e-12 relative; the asked id is in the device's own frame and stays.
TEST(Bsim4v6Physics, ExchangingDrainAndSourceKeepsTheCurrent)
{
    for (double vds : { 0.05, 0.6, 1.2 }) {
        for (double vbs : { 0.0, -0.5 }) {
            const KitDeckRun forward = kitRunDeck("forward\n" + model + "m1 d g 0 b" + sizes + bias(1.0, vds, vbs));
            const KitDeckRun exchanged
                = kitRunDeck("exchanged\n" + model + "m1 0 g d b" + sizes + bias(1.0, vds, vbs));
            ASSERT_EQ(forward.status, 0) << forward.out << forward.err;
            ASSERT_EQ(exchanged.status, 0) << exchanged.out << exchanged.err;
            const double a = first(forward, "i(vd)");
            const double b = first(exchanged, "i(vd)");
            ASSERT_NE(a, 0.0);
            EXPECT_LE(std::fabs(b - a), 1e-12 * std::fabs(a)) << vds << " " << vbs << ": " << a << " " << b;
            const double ida = first(forward, "v(@m1[id])");
            const double idb = first(exchanged, "v(@m1[id])");
            EXPECT_LE(std::fabs(idb - ida), 1e-12 * std::fabs(ida)) << vds << " " << vbs;
        }
    }
}

// Vds = 0 at any gate and body bias: the channel current is 0 exactly
// (the mode frame's Vds is 0, so Vdseff and every term of Ids are 0).
TEST(Bsim4v6Physics, NoChannelCurrentAtZeroDrainBias)
{
    for (double vgs : { 0.3, 1.2 }) {
        for (double vbs : { 0.0, -0.5 }) {
            const KitDeckRun run = kitRunDeck("zero\n" + model + "m1 d g 0 b" + sizes + bias(vgs, 0.0, vbs));
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(first(run, "v(@m1[id])"), 0.0) << vgs << " " << vbs;
        }
    }
}

// At vgs = vds = 1 the asked gm and gds equal the central differences of
// the asked id at +-1 mV of the gate and of the drain, (id(+) - id(-)) /
// 2 mV, within 1e-4 relative (the differences' truncation error, id''' h^2
// / 6 over id', is some 1e-6 here).
TEST(Bsim4v6Physics, AskedConductancesAreTheSlopesOfTheOperatingPoints)
{
    auto at = [](double vgs, double vds) {
        const KitDeckRun run = kitRunDeck("slope\n" + model + "m1 d g 0 b" + sizes + bias(vgs, vds, 0.0));
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return run;
    };
    const KitDeckRun centre = at(1.0, 1.0);
    const double gm = first(centre, "@m1[gm]");
    const double gds = first(centre, "@m1[gds]");
    ASSERT_GT(gm, 0.0);
    ASSERT_GT(gds, 0.0);
    const double dGate = (first(at(1.001, 1.0), "v(@m1[id])") - first(at(0.999, 1.0), "v(@m1[id])")) / 2e-3;
    const double dDrain = (first(at(1.0, 1.001), "v(@m1[id])") - first(at(1.0, 0.999), "v(@m1[id])")) / 2e-3;
    EXPECT_NEAR(gm, dGate, 1e-4 * gm);
    EXPECT_NEAR(gds, dDrain, 1e-4 * gds);
}

} // namespace
