// The numerical diode through the program: silicon at 27 C (Vt =
// 0.025864186681 V, ni = 1.13761e10 cm^-3), currents against hand physics.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A 10 um bar of one doping (1e16 unless said), 1e-6 cm^2, 41 nodes,
// between node 1 and ground, with 1 mV across it.
std::string barDeck(const char* type, const std::string& extra, const std::string& circuit, const char* conc = "1e16")
{
    return std::string("bar\nv1 1 0 1m\nd1 1 0 bar\n") + circuit + ".model bar numd\n+ x.mesh location=0\n"
           "+ x.mesh width=10 number=40\n+ material number=1 silicon\n+ domain number=1 material=1\n"
           "+ doping uniform conc=" + conc + " " + type + "\n+ options defa=1e-10\n" + extra + ".op\n.print op i(v1)\n.end\n";
}

// The current the source delivers (its branch current is negative).
double sourceCurrent(const KitDeckRun& run)
{
    auto column = run.printed.find("v1#branch");
    if (column == run.printed.end() || column->second.empty())
        return NAN;
    return -column->second.front();
}

// R = L / (q n mu A): the low-field mobilities of 1e16 silicon give
// 465.78 ohm (electrons, 1340) and 1353.0 ohm (holes, 461.3); with the
// concentration-dependent mobility a 1e17 n bar has mu = 88 + 1252 / (1 +
// (1e17 / 1.26e17)^0.88) = 777.44 and 6.24142e4 / 777.44 = 80.28 ohm.
TEST(NumdDeck, BarsConductAsTheirMobilitiesSay)
{
    struct Case {
        const char* type;
        const char* conc;
        const char* models;
        double ohms;
    };
    const Case cases[] = {
        { "n.type", "1e16", "", 465.78 },
        { "p.type", "1e16", "", 1353.0 },
        { "n.type", "1e17", "+ models conmob\n", 80.28 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.conc + " " + c.models);
        const KitDeckRun run = kitRunDeck(barDeck(c.type, c.models, "", c.conc), false);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NEAR(1e-3 / sourceCurrent(run), c.ohms, 0.002 * c.ohms) << run.out;
    }
}

// With temperature-dependent mobility the bar's resistance grows by
// (400.15 / 300.15)^2.18 = 1.87314 from 27 C to 127 C; the instance
// temperature and the circuit's give the same.
TEST(NumdDeck, TemperatureDependentMobility)
{
    const KitDeckRun cold = kitRunDeck(barDeck("n.type", "+ models tmpmob\n", ""), false);
    const KitDeckRun hot = kitRunDeck(barDeck("n.type", "+ models tmpmob\n", ".options temp=127\n"), false);
    ASSERT_EQ(cold.status, 0) << cold.out << cold.err;
    ASSERT_EQ(hot.status, 0) << hot.out << hot.err;
    EXPECT_NEAR(sourceCurrent(cold) / sourceCurrent(hot), 1.87314, 0.001 * 1.87314);
    const std::string instanceHot =
        "bar\nv1 1 0 1m\nd1 1 0 bar temp=127\n.model bar numd\n+ x.mesh location=0\n+ x.mesh width=10 number=40\n"
        "+ material number=1 silicon\n+ domain number=1 material=1\n+ doping uniform conc=1e16 n.type\n"
        "+ models tmpmob\n+ options defa=1e-10\n.op\n.print op i(v1)\n.end\n";
    const KitDeckRun instance = kitRunDeck(instanceHot, false);
    ASSERT_EQ(instance.status, 0) << instance.out << instance.err;
    EXPECT_NEAR(sourceCurrent(instance), sourceCurrent(hot), 1e-6 * sourceCurrent(hot));
}

// The ideal diode of abrupt 1e16 / 1e16 silicon, 10 um p and 6 um n,
// 1e-4 cm^2: the short-base saturation current 4.657e-16 A and the
// neutral regions' 1632 ohm give 1.674e-8 A at 0.45 V and 1.150e-7 A at
// 0.50 V; the sweep reaches them from the junction initialisation.
TEST(NumdDeck, IdealDiodeSweep)
{
    const KitDeckRun run = kitRunFixture("grelt/numd/ideal_diode.cir", false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto column = run.printed.find("v1#branch");
    ASSERT_NE(column, run.printed.end()) << run.out;
    ASSERT_EQ(column->second.size(), 3u) << run.out;
    EXPECT_NEAR(-column->second[1], 1.674e-8, 0.02 * 1.674e-8);
    EXPECT_NEAR(-column->second[2], 1.150e-7, 0.02 * 1.150e-7);
    // The ideal law between the two lower points, series drop negligible.
    const double vt = 0.025864186681;
    EXPECT_NEAR(column->second[1] / column->second[0], std::exp(0.05 / vt), 0.015 * std::exp(0.05 / vt));
}

// Diodes of one model share its mesh: the first one's ordering of its
// system serves the others. Each still gives the ideal diode's current for
// its bias and area (1.674e-8 A at 0.45 V and 1.150e-7 A at 0.50 V on
// 1e-4 cm^2, a reverse current under 1 nA at -2 V), two at one bias
// differ by their areas' ratio alone, and the first is the diode alone.
TEST(NumdDeck, DiodesOfOneModelAtSeveralBiases)
{
    const std::string model = ".model dn numd\n+ x.mesh location=0\n"
                              "+ x.mesh location=1000 h.end=0.005 h.max=10 ratio=1.1\n"
                              "+ x.mesh location=1600 h.start=0.005 h.max=10 ratio=1.1\n"
                              "+ material number=1 silicon\n+ domain number=1 material=1\n"
                              "+ doping uniform p.type conc=1e16 x.low=0 x.high=1000\n"
                              "+ doping uniform n.type conc=1e16 x.low=1000 x.high=1600\n"
                              "+ models srh\n+ options defa=1e-8\n";
    const std::string several = "several\nv1 1 0 0.45\nd1 1 0 dn\nv2 2 0 0.5\nd2 2 0 dn 2\nv3 3 0 -2\nd3 3 0 dn\n"
                                "v4 4 0 0.45\nd4 4 0 dn 0.5\n" + model + ".op\n.print op i(v1) i(v2) i(v3) i(v4)\n.end\n";
    const std::string alone = "alone\nv1 1 0 0.45\nd1 1 0 dn\n" + model + ".op\n.print op i(v1)\n.end\n";
    const KitDeckRun run = kitRunDeck(several, false);
    const KitDeckRun single = kitRunDeck(alone, false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(single.status, 0) << single.out << single.err;
    auto current = [&](const char* source) {
        auto column = run.printed.find(std::string(source) + "#branch");
        return column == run.printed.end() || column->second.empty() ? NAN : -column->second.front();
    };
    EXPECT_NEAR(current("v1"), 1.674e-8, 0.02 * 1.674e-8) << run.out;
    EXPECT_NEAR(current("v2"), 2.0 * 1.150e-7, 0.02 * 2.0 * 1.150e-7) << run.out;
    EXPECT_LT(current("v3"), 0.0) << run.out;
    EXPECT_GT(current("v3"), -1e-9) << run.out;
    EXPECT_NEAR(current("v4"), 0.5 * current("v1"), 1e-9 * current("v1")) << run.out;
    EXPECT_NEAR(current("v1"), sourceCurrent(single), 1e-9 * sourceCurrent(single)) << single.out;
}

// A reverse-biased diode and a bar in one circuit: the reverse current
// is tiny (below 1 nA) and the 1 mV bar keeps its 465.78 ohm.
TEST(NumdDeck, ReverseJunctionBesideABar)
{
    const std::string deck =
        "two\nv1 1 0 1m\nd1 1 0 bar\nv2 2 0 -2\nd2 2 0 dn\n.model bar numd\n+ x.mesh location=0\n"
        "+ x.mesh width=10 number=40\n+ material number=1 silicon\n+ domain number=1 material=1\n"
        "+ doping uniform conc=1e16 n.type\n+ options defa=1e-10\n.model dn numd\n+ x.mesh location=0\n"
        "+ x.mesh location=1 h.end=0.005 h.max=0.1 ratio=1.2\n+ x.mesh location=2 h.start=0.005 h.max=0.1 ratio=1.2\n"
        "+ material number=1 silicon\n+ domain number=1 material=1\n"
        "+ doping uniform p.type conc=1e16 x.low=0 x.high=1\n+ doping uniform n.type conc=1e16 x.low=1 x.high=2\n"
        "+ models srh\n+ options defa=1e-8\n.op\n.print op i(v1) i(v2)\n.end\n";
    const KitDeckRun run = kitRunDeck(deck, false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NEAR(1e-3 / sourceCurrent(run), 465.78, 0.002 * 465.78);
    auto reverse = run.printed.find("v2#branch");
    ASSERT_NE(reverse, run.printed.end()) << run.out;
    ASSERT_FALSE(reverse->second.empty());
    EXPECT_GT(reverse->second.front(), 0.0);  // a reverse current leaves the source
    EXPECT_LT(reverse->second.front(), 1e-9);
}

// Card errors found when the device is set up are reported through the
// program and fail the run without a result: a second x.mesh card that
// cannot be spaced, and a doping table that cannot be opened (after which
// the control block goes on with its next command).
TEST(NumdDeck, CardErrorsOfTheSetupFailTheRun)
{
    const std::string unspaced = "unspaced\nv1 1 0 1m\nd1 1 0 bar\n.model bar numd\n+ x.mesh location=0\n"
                                 "+ x.mesh h.start=2 width=1\n+ material number=1 silicon\n+ domain number=1 material=1\n"
                                 "+ doping uniform conc=1e16 n.type\n.op\n.print op i(v1)\n.end\n";
    const KitDeckRun mesh = kitRunDeck(unspaced, false);
    EXPECT_EQ(mesh.status, 1);
    EXPECT_NE(mesh.err.find("Warning: one-sided spacing can't find an acceptable solution"), std::string::npos) << mesh.err;
    EXPECT_NE(mesh.err.find("x.mesh card 2 can't be spaced automatically"), std::string::npos) << mesh.err;
    EXPECT_TRUE(mesh.printed.empty()) << mesh.out;

    const std::string table = "unopenable table\nv1 1 0 1m\nd1 1 0 bar\n.model bar numd\n+ x.mesh location=0\n"
                              "+ x.mesh width=10 number=40\n+ material number=1 silicon\n+ domain number=1 material=1\n"
                              "+ doping ascii infile=/nonexistent/profile.dat n.type\n+ options defa=1e-10\n"
                              ".control\nop\necho next command\n.endc\n.end\n";
    const KitDeckRun run = kitRunDeck(table, false);
    EXPECT_NE(run.err.find("/nonexistent/profile.dat: No such file or directory"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("next command"), std::string::npos) << run.out;
}

// The ideal diode's current at 0.5 V on three meshes (junction spacing,
// growth ratio, largest step): the change between successive meshes at
// least halves, and the two finest agree within 0.5 %.
TEST(NumdDeck, MeshRefinementConverges)
{
    struct Mesh {
        const char* start;
        const char* ratio;
        const char* hmax;
    };
    const Mesh meshes[] = { { "0.02", "1.3", "40" }, { "0.005", "1.1", "10" }, { "0.00125", "1.03", "2.5" } };
    std::vector<double> current;
    for (const Mesh& m : meshes) {
        const std::string spacing = std::string(" h.max=") + m.hmax + " ratio=" + m.ratio + "\n";
        const std::string deck = std::string("refined diode\nv1 1 0 0.5\nd1 1 0 dn\n.model dn numd\n+ x.mesh location=0\n")
            + "+ x.mesh location=1000 h.end=" + m.start + spacing + "+ x.mesh location=1600 h.start=" + m.start + spacing
            + "+ material number=1 silicon\n+ domain number=1 material=1\n"
              "+ doping uniform p.type conc=1e16 x.low=0 x.high=1000\n"
              "+ doping uniform n.type conc=1e16 x.low=1000 x.high=1600\n+ models srh\n+ options defa=1e-8\n"
              ".dc v1 0.5 0.5 0.1\n.print dc i(v1)\n.end\n";
        const KitDeckRun run = kitRunDeck(deck, false);
        ASSERT_EQ(run.status, 0) << m.start << run.out << run.err;
        auto column = run.printed.find("v1#branch");
        ASSERT_NE(column, run.printed.end()) << run.out;
        ASSERT_FALSE(column->second.empty());
        current.push_back(-column->second.front());
    }
    const double coarse = std::abs(current[1] - current[0]);
    const double fine = std::abs(current[2] - current[1]);
    EXPECT_LE(fine, 0.5 * coarse) << current[0] << " " << current[1] << " " << current[2];
    EXPECT_NEAR(current[2], current[1], 0.005 * current[2]);
}

} // namespace
