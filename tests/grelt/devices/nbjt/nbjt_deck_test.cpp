// The numerical npn (and its mirror pnp) through the program: emitter n 1e19 (0-1 um), base p
// 1e17 (1-3 um), collector n 1e16 (3-6 um), base contact at 2 um, no
// recombination, constant mobilities 1000 (electrons) and 400 (holes), 3e-4
// cm^2, in a common-emitter stage (5 V, 20 kohm) at 27 C (Vt =
// 0.025864186681 V, ni = 1.13761e10 cm^-3). By the depletion approximation
// the neutral base is WB = 2 - 0.0666 - 0.0607 = 1.873 um, so
//     Ic = q A ni^2 Dn e^(Vbe / Vt) / (NA WB) = 1.021e-4 A at 0.6 V,
//     beta = (mun / (NA WB)) / (mup / (NE WE)) = 133.5.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <complex>
#include <algorithm>
#include <string>

namespace {

constexpr double VT = 0.025864186681;

// The stage of the fixture (npn_amplifier.cir) with its base source and
// analysis as given; its mirror image (a pnp of the same dopings, the
// mobilities of the two carriers exchanged, a -5 V supply) with pnp set.
std::string amplifierDeck(const std::string& source, const std::string& analysis, const char* load = "20k",
                          bool pnp = false, const char* options = "base.depth=2 defa=3e-8")
{
    const char* const n = pnp ? "p.type" : "n.type";
    const char* const p = pnp ? "n.type" : "p.type";
    const char* const electrons = pnp ? "400" : "1000";
    const char* const holes = pnp ? "1000" : "400";
    return std::string("numerical bipolar, common emitter\nvcc vcc 0 ") + (pnp ? "-5" : "5") + "\nrc vcc c " + load
           + "\n" + source + "\nq1 c b 0 qn\n.model qn nbjt\n"
           "+ x.mesh location=0\n+ x.mesh location=1 h.end=0.005 h.max=0.1 ratio=1.2\n"
           "+ x.mesh location=2 h.start=0.005 h.max=0.1 ratio=1.2\n+ x.mesh location=3 h.end=0.005 h.max=0.1 ratio=1.2\n"
           "+ x.mesh location=6 h.start=0.005 h.max=0.2 ratio=1.2\n+ material number=1 silicon\n"
           "+ mobility material=1 electron majority mumax=" + electrons + "\n"
           "+ mobility material=1 electron minority mumax=" + electrons + "\n"
           "+ mobility material=1 hole majority mumax=" + holes + "\n"
           "+ mobility material=1 hole minority mumax=" + holes + "\n"
           "+ domain number=1 material=1\n+ doping uniform " + n + " conc=1e19 x.low=0 x.high=1\n"
           "+ doping uniform " + p + " conc=1e17 x.low=1 x.high=3\n+ doping uniform " + n + " conc=1e16 x.low=3 x.high=6\n"
           "+ options " + options + "\n" + analysis + "\n.end\n";
}

std::vector<double> column(const KitDeckRun& run, const std::string& plotName, const std::string& name)
{
    const KitRawPlot* plot = run.plot(plotName);
    return plot ? plot->values(name) : std::vector<double> {};
}

TEST(NbjtDeck, CollectorCurrentAndGainFollowTheDiffusionLaw)
{
    const KitDeckRun run = kitRunFixture("grelt/nbjt/npn_amplifier.cir", false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("BJT: base contact depth is 2 um at node"), std::string::npos) << run.out;
    auto ic = run.printed.find("vcc#branch");
    auto ib = run.printed.find("vbe#branch");
    ASSERT_NE(ic, run.printed.end()) << run.out;
    ASSERT_NE(ib, run.printed.end()) << run.out;
    ASSERT_FALSE(ic->second.empty());
    ASSERT_FALSE(ib->second.empty());
    EXPECT_NEAR(-ic->second.front(), 1.021e-4, 0.03 * 1.021e-4);
    EXPECT_NEAR(ic->second.front() / ib->second.front(), 133.5, 0.03 * 133.5);
}

// The collector current grows by e^(dVbe / Vt): 10.174 from 0.56 to
// 0.62 V with the collector held at 5 V. Under the 20 kohm load vce falls
// from 3.7 V to 0.6 V over that range, the collector junction's depletion
// leaves the base (0.0675 -> 0.030 um) and the wider base takes about
// 2.2 % off the ratio (the Early effect).
TEST(NbjtDeck, CollectorCurrentIsExponentialInVbe)
{
    const double ideal = std::exp(0.06 / VT);
    const KitDeckRun held = kitRunDeck(amplifierDeck("vbe b 0 0.6", ".dc vbe 0.55 0.65 0.01", "1"));
    ASSERT_EQ(held.status, 0) << held.out << held.err;
    const auto ic = column(held, "DC", "i(vcc)");
    ASSERT_EQ(ic.size(), 11u) << held.out;
    EXPECT_NEAR(ic[7] / ic[1], ideal, 0.01 * ideal);

    const KitDeckRun loaded = kitRunDeck(amplifierDeck("vbe b 0 0.6", ".dc vbe 0.55 0.65 0.01"));
    ASSERT_EQ(loaded.status, 0) << loaded.out << loaded.err;
    const auto icLoaded = column(loaded, "DC", "i(vcc)");
    ASSERT_EQ(icLoaded.size(), 11u) << loaded.out;
    EXPECT_NEAR(icLoaded[7] / icLoaded[1], 0.978 * ideal, 0.01 * ideal);
}

// The stage's small-signal gain: at 1 kHz |v(c)| is the DC slope of v(c)
// (0.599 to 0.601 V) and about gm RC = Ic RC / Vt = 78.9; a 1 mV sine
// at 1 kHz comes out with that amplitude.
TEST(NbjtDeck, SmallSignalGainMatchesTheDcSlopeAndTheTransient)
{
    const KitDeckRun dc = kitRunDeck(amplifierDeck("vbe b 0 0.6", ".options reltol=1e-7\n.dc vbe 0.599 0.601 0.002"));
    ASSERT_EQ(dc.status, 0) << dc.out << dc.err;
    const auto vc = column(dc, "DC", "v(c)");
    ASSERT_EQ(vc.size(), 2u) << dc.out;
    const double slope = (vc[0] - vc[1]) / 2e-3;
    EXPECT_NEAR(slope, 78.9, 0.03 * 78.9);

    const KitDeckRun ac = kitRunDeck(amplifierDeck("vbe b 0 dc 0.6 ac 1", ".ac lin 1 1k 1k"));
    ASSERT_EQ(ac.status, 0) << ac.out << ac.err;
    const KitRawPlot* plot = ac.plot("AC");
    ASSERT_NE(plot, nullptr) << ac.out;
    const auto gain = plot->complexValues("v(c)");
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_NEAR(std::abs(gain[0]), slope, 1e-3 * slope);

    const KitDeckRun tran = kitRunDeck(amplifierDeck("vbe b 0 sin(0.6 1m 1k)", ".tran 10u 3m 1m 10u"));
    ASSERT_EQ(tran.status, 0) << tran.out << tran.err;
    const auto v = column(tran, "Transient", "v(c)");
    ASSERT_FALSE(v.empty()) << tran.out;
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    EXPECT_NEAR((*high - *low) / 2.0, slope * 1e-3, 0.01 * slope * 1e-3);
}

// The mirrored pnp (polarity -1, an n-type base contact) at vbe = -0.6 V
// draws the npn's currents with their signs turned.
TEST(NbjtDeck, MirroredPnpDrawsTheNegatedCurrents)
{
    const std::string analysis = ".op\n.print op i(vcc) i(vbe) v(c)";
    const KitDeckRun npn = kitRunDeck(amplifierDeck("vbe b 0 0.6", analysis), false);
    const KitDeckRun pnp = kitRunDeck(amplifierDeck("vbe b 0 -0.6", analysis, "20k", true), false);
    ASSERT_EQ(npn.status, 0) << npn.out << npn.err;
    ASSERT_EQ(pnp.status, 0) << pnp.out << pnp.err;
    for (const char* name : { "vcc#branch", "vbe#branch", "v(c)" }) {
        SCOPED_TRACE(name);
        auto a = npn.printed.find(name);
        auto b = pnp.printed.find(name);
        ASSERT_NE(a, npn.printed.end()) << npn.out;
        ASSERT_NE(b, pnp.printed.end()) << pnp.out;
        ASSERT_FALSE(a->second.empty());
        ASSERT_FALSE(b->second.empty());
        EXPECT_NEAR(b->second.front(), -a->second.front(), 1e-5 * std::fabs(a->second.front()));
    }
}

// Without base.depth the base contact goes between the two junctions to
// the node of the largest hole density (no warning): inside the neutral
// base, where the currents are those of the contact at 2 um.
TEST(NbjtDeck, BaseContactWithoutDepthIsPlacedInTheNeutralBase)
{
    const std::string analysis = ".op\n.print op i(vcc) i(vbe)";
    const KitDeckRun given = kitRunDeck(amplifierDeck("vbe b 0 0.6", analysis), false);
    const KitDeckRun found = kitRunDeck(amplifierDeck("vbe b 0 0.6", analysis, "20k", false, "defa=3e-8"), false);
    ASSERT_EQ(given.status, 0) << given.out << given.err;
    ASSERT_EQ(found.status, 0) << found.out << found.err;
    EXPECT_EQ(found.out.find("Warning: base contact not on node"), std::string::npos) << found.out;
    const std::string line = "BJT: base contact depth is ";
    const std::size_t at = found.out.find(line);
    ASSERT_NE(at, std::string::npos) << found.out;
    const double depth = std::atof(found.out.c_str() + at + line.size());
    EXPECT_GT(depth, 1.1);
    EXPECT_LT(depth, 2.9);
    for (const char* name : { "vcc#branch", "vbe#branch" }) {
        SCOPED_TRACE(name);
        const double a = given.printed.at(name).front();
        EXPECT_NEAR(found.printed.at(name).front(), a, 0.005 * std::fabs(a));
    }
}

// A device without two junctions (its base n-type) has no base for the
// contact: the temperature pass says so and the run fails without a
// result.
TEST(NbjtDeck, WithoutTwoJunctionsTheTemperaturePassFails)
{
    std::string deck = amplifierDeck("vbe b 0 0.6", ".op\n.print op i(vcc)", "20k", false, "defa=3e-8");
    const std::string base = "p.type conc=1e17";
    deck.replace(deck.find(base), base.size(), "n.type conc=1e17");
    const KitDeckRun run = kitRunDeck(deck, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("BJT: Device does not have two junctions!\n"), std::string::npos) << run.err;
    EXPECT_TRUE(run.printed.empty()) << run.out;
}

} // namespace
