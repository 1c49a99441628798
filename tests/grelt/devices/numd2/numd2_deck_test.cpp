// The two-dimensional numerical diode through the program: structures
// uniform in y (3 y lines over 10 um, defw = 1e-5, so 1e-6 cm^2 of
// cross-section) against hand physics and against the one-dimensional
// diode on the same x lines (defa = 1e-10). Silicon at 27 C (Vt =
// 0.025864186681 V).
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

constexpr double TWO_PI = 6.283185307179586;

// A deck with the model `dn` between node 1 and ground: two-dimensional
// with contacts on the first and last x line, or one-dimensional on the
// same cards.
std::string diodeDeck(bool twoDimensional, const std::string& xCards, double length, const std::string& cards,
                      const std::string& circuit, const std::string& analysis)
{
    std::string model = twoDimensional ? ".model dn numd level=2\n" : ".model dn numd\n";
    model += xCards;
    if (twoDimensional) {
        const std::string end = std::to_string(length);
        model += "+ y.mesh location=0\n+ y.mesh location=10 number=3\n"
                 "+ electrode number=1 x.low=0 x.high=0\n+ electrode number=2 x.low=" + end + " x.high=" + end + "\n";
    }
    model += "+ material number=1 silicon\n+ domain number=1 material=1\n" + cards;
    model += twoDimensional ? "+ options defw=1e-5\n" : "+ options defa=1e-10\n";
    return "diode\n" + circuit + "d1 1 0 dn\n" + model + analysis + "\n.end\n";
}

const std::string barLines = "+ x.mesh location=0\n+ x.mesh width=10 number=40\n";
const std::string junctionLines = "+ x.mesh location=0\n+ x.mesh location=1000 h.end=0.005 h.max=10 ratio=1.1\n"
                                  "+ x.mesh location=1600 h.start=0.005 h.max=10 ratio=1.1\n";
const std::string junctionDoping = "+ doping uniform p.type conc=1e16 x.low=0 x.high=1000\n"
                                   "+ doping uniform n.type conc=1e16 x.low=1000 x.high=1600\n+ models srh\n";

double sourceCurrent(const KitDeckRun& run)
{
    auto column = run.printed.find("v1#branch");
    if (column == run.printed.end() || column->second.empty())
        return NAN;
    return -column->second.back();
}

// The source's current of a one-point AC analysis (it delivers -i).
std::complex<double> acCurrent(const KitDeckRun& run)
{
    const KitRawPlot* plot = run.plot("AC");
    if (!plot)
        return { NAN, NAN };
    const auto values = plot->complexValues("i(v1)");
    return values.size() == 1 ? values[0] : std::complex<double> { NAN, NAN };
}

// Bars: R = L / (q n mu A) with the low-field mobilities of 1e16 silicon
// (465.78 ohm electrons, 1353.0 ohm holes); the ideal diode of abrupt
// 1e16 / 1e16 silicon at 0.5 V: 1.150e-9 A on 1e-6 cm^2 (the series drop
// I Rs does not depend on the area). Each equals the one-dimensional
// result within 0.5 %.
TEST(Numd2Deck, ReducesToTheOneDimensionalDiode)
{
    struct Case {
        const char* name;
        const std::string& lines;
        double length;
        std::string doping;
        const char* source;
        double expected;  // amperes
        double tolerance;
    };
    const Case cases[] = {
        { "n bar", barLines, 10, "+ doping uniform conc=1e16 n.type\n", "v1 1 0 1m\n", 1e-3 / 465.78, 0.002 },
        { "p bar", barLines, 10, "+ doping uniform conc=1e16 p.type\n", "v1 1 0 1m\n", 1e-3 / 1353.0, 0.002 },
        { "ideal diode", junctionLines, 1600, junctionDoping, "v1 1 0 0.5\n", 1.150e-9, 0.02 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KitDeckRun two = kitRunDeck(diodeDeck(true, c.lines, c.length, c.doping, c.source, ".op\n.print op i(v1)"), false);
        const KitDeckRun one = kitRunDeck(diodeDeck(false, c.lines, c.length, c.doping, c.source, ".op\n.print op i(v1)"), false);
        ASSERT_EQ(two.status, 0) << two.out << two.err;
        ASSERT_EQ(one.status, 0) << one.out << one.err;
        EXPECT_NEAR(sourceCurrent(two), c.expected, c.tolerance * c.expected) << two.out;
        EXPECT_NEAR(sourceCurrent(two), sourceCurrent(one), 0.005 * std::fabs(sourceCurrent(one)));
    }
}

// The reverse-biased junction's depletion capacitance at -2 V, 1.24984 pF
// on 1e-4 cm^2, so 12.4984 fF here; within 0.5 % of the one-dimensional
// diode's. The block iteration and the direct solve agree within 1e-6.
TEST(Numd2Deck, DepletionCapacitanceAndBothSmallSignalMethods)
{
    const std::string source = "v1 1 0 dc -2 ac 1\n";
    const KitDeckRun two = kitRunDeck(diodeDeck(true, junctionLines, 1600, junctionDoping, source, ".ac lin 1 1meg 1meg"));
    const KitDeckRun one = kitRunDeck(diodeDeck(false, junctionLines, 1600, junctionDoping, source, ".ac lin 1 1meg 1meg"));
    ASSERT_EQ(two.status, 0) << two.out << two.err;
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    const double c2 = -acCurrent(two).imag() / (TWO_PI * 1e6);
    const double c1 = -acCurrent(one).imag() / (TWO_PI * 1e6);
    EXPECT_NEAR(c2, 12.4984e-15, 0.02 * 12.4984e-15);
    EXPECT_NEAR(c2, c1, 0.005 * c1);

    const KitDeckRun sor = kitRunDeck(diodeDeck(true, junctionLines, 1600, junctionDoping, source, ".ac lin 1 1k 1k"));
    const KitDeckRun direct = kitRunDeck(
        diodeDeck(true, junctionLines, 1600, junctionDoping + "+ method ac.analysis=direct\n", source, ".ac lin 1 1k 1k"));
    ASSERT_EQ(sor.status, 0) << sor.out << sor.err;
    ASSERT_EQ(direct.status, 0) << direct.out << direct.err;
    EXPECT_LT(std::abs(acCurrent(sor) - acCurrent(direct)), 1e-6 * std::abs(acCurrent(direct)));
}

// A MOS capacitor (oxide 0.1 um on p 1e16 silicon, gate work function
// 4.1 V) in accumulation 4 V below the flat band VFB = -0.866941 V: the
// accumulation layer's 2 Vt / 4 V of the oxide's drop gives C = Cox A /
// (1 + 2 Vt / 4) = 0.98723 Cox A = 34.090 fF on 1e-6 cm^2.
TEST(Numd2Deck, MosCapacitorInAccumulation)
{
    const std::string deck = "mos capacitor\nv1 1 0 dc -4.866941 ac 1\nd1 1 0 mc\n.model mc numd level=2\n"
                             "+ x.mesh location=0\n+ x.mesh location=0.1 number=10\n"
                             "+ x.mesh location=2 h.start=0.0002 h.max=0.05 ratio=1.1\n"
                             "+ y.mesh location=0\n+ y.mesh location=10 number=3\n"
                             "+ material number=1 silicon\n+ material number=2 oxide\n"
                             "+ domain number=1 material=2 x.low=0 x.high=0.1\n"
                             "+ domain number=2 material=1 x.low=0.1 x.high=2\n"
                             "+ electrode number=1 x.low=0 x.high=0\n+ electrode number=2 x.low=2 x.high=2\n"
                             "+ doping uniform p.type conc=1e16 x.low=0.1 x.high=2\n+ options moscap defw=1e-5\n"
                             ".ac lin 1 1meg 1meg\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NEAR(-acCurrent(run).imag() / (TWO_PI * 1e6), 34.090e-15, 0.005 * 34.090e-15);
}

// Where the block iteration fails (this long junction at 1 MHz already)
// the message comes once, the later points of the sweep stay direct and
// the last one equals a direct run's within 1e-6.
TEST(Numd2Deck, FailedBlockIterationSwitchesToDirectOnce)
{
    const std::string source = "v1 1 0 dc -2 ac 1\n";
    const std::string sweep = ".ac dec 1 1e6 1e10";
    const KitDeckRun fallback = kitRunDeck(diodeDeck(true, junctionLines, 1600, junctionDoping, source, sweep));
    const KitDeckRun reference = kitRunDeck(
        diodeDeck(true, junctionLines, 1600, junctionDoping + "+ method ac.analysis=direct\n", source, sweep));
    ASSERT_EQ(fallback.status, 0) << fallback.out << fallback.err;
    ASSERT_EQ(reference.status, 0) << reference.out << reference.err;
    const std::size_t first = fallback.out.find("SOR failed at 1e+06 Hz, switching to direct-method ac analysis.");
    ASSERT_NE(first, std::string::npos) << fallback.out;
    EXPECT_EQ(fallback.out.find("SOR failed at ", first + 1), std::string::npos) << fallback.out;
    EXPECT_EQ(reference.out.find("SOR failed at "), std::string::npos) << reference.out;
    const KitRawPlot* a = fallback.plot("AC");
    const KitRawPlot* b = reference.plot("AC");
    ASSERT_TRUE(a && b);
    const auto ya = a->complexValues("i(v1)");
    const auto yb = b->complexValues("i(v1)");
    ASSERT_EQ(ya.size(), yb.size());
    ASSERT_FALSE(ya.empty());
    EXPECT_LT(std::abs(ya.back() - yb.back()), 1e-6 * std::abs(yb.back()));
}

// With temperature-dependent mobility the bar's resistance grows by
// (400.15 / 300.15)^2.18 = 1.87314 from 27 C to 127 C.
TEST(Numd2Deck, TemperatureDependentMobility)
{
    const std::string doping = "+ doping uniform conc=1e16 n.type\n+ models tmpmob\n";
    const KitDeckRun cold = kitRunDeck(diodeDeck(true, barLines, 10, doping, "v1 1 0 1m\n", ".op\n.print op i(v1)"), false);
    const KitDeckRun hot = kitRunDeck(
        diodeDeck(true, barLines, 10, doping, "v1 1 0 1m\n", ".options temp=127\n.op\n.print op i(v1)"), false);
    ASSERT_EQ(cold.status, 0) << cold.out << cold.err;
    ASSERT_EQ(hot.status, 0) << hot.out << hot.err;
    EXPECT_NEAR(sourceCurrent(cold) / sourceCurrent(hot), 1.87314, 0.001 * 1.87314);
}

// Asked after an operating point, the conductance is the bar's 1 / R and
// the capacitance is computed at the method card's 1 Hz: the bar's
// dielectric capacitance eps A / L = 11.7 x 8.85419e-14 x 1e-6 / 1e-3 =
// 1.03594e-15 F; the off-diagonal entries carry the minus sign.
TEST(Numd2Deck, AsksAfterAnOperatingPoint)
{
    const KitDeckRun run = kitRunDeck(
        diodeDeck(true, barLines, 10, "+ doping uniform conc=1e16 n.type\n", "v1 1 0 1m\n",
                  ".control\nop\nprint @d1[g11]\nprint @d1[g12]\nprint @d1[c11]\nprint @d1[y11]\n.endc"),
        false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NEAR(kitPrintedScalar(run.out, "@d1[g11]"), 1.0 / 465.78, 0.002 / 465.78) << run.out;
    EXPECT_NEAR(kitPrintedScalar(run.out, "@d1[g12]"), -kitPrintedScalar(run.out, "@d1[g11]"), 1e-5 / 465.78);
    EXPECT_NEAR(kitPrintedScalar(run.out, "@d1[c11]"), 1.03594e-15, 0.01 * 1.03594e-15) << run.out;
    EXPECT_NEAR(kitPrintedScalar(run.out, "@d1[y11]"), 1.0 / 465.78, 0.002 / 465.78) << run.out;
}

// A structure with a third electrode fails the electrode check as a card
// error: the run fails with the check's text and no result, no crash.
TEST(Numd2Deck, ThirdElectrodeFailsTheSetup)
{
    const std::string deck = diodeDeck(true, barLines, 10,
                                       "+ electrode number=3 x.low=5 x.high=5\n+ doping uniform conc=1e16 n.type\n",
                                       "v1 1 0 1m\n", ".op\n.print op i(v1)");
    const KitDeckRun run = kitRunDeck(deck, false);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.printed.empty()) << run.out;
    EXPECT_FALSE(run.err.empty());
}

// An initial-condition file that cannot be read is reported and the run
// starts from the junction initialisation: the bar keeps its 465.78 ohm.
TEST(Numd2Deck, UnreadableStateFileIsReported)
{
    std::string deck = diodeDeck(true, barLines, 10, "+ doping uniform conc=1e16 n.type\n", "v1 1 0 1m\n",
                                 ".op\n.print op i(v1)");
    deck.replace(deck.find("d1 1 0 dn"), 9, "d1 1 0 dn ic.file=/nonexistent/numd2.state");
    const KitDeckRun run = kitRunDeck(deck, false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("NUMD2load: trouble reading state-file /nonexistent/numd2.state"), std::string::npos)
        << run.err;
    EXPECT_NEAR(1e-3 / sourceCurrent(run), 465.78, 0.002 * 465.78);
}

} // namespace
