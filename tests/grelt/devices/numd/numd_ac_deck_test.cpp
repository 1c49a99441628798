// The numerical diode's small-signal operations through the program: the
// abrupt 1e16 / 1e16 silicon junction of 1e-4 cm^2 at 27 C (Vt =
// 0.025864186681 V, ni = 1.13761e10 cm^-3, so Vbi = 2 Vt ln(N / ni) =
// 0.707984 V), against the depletion law
//     C(V) = A sqrt(q eps NA ND / (2 (NA + ND) (Vbi - V - 2 Vt))).
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

constexpr double TWO_PI = 6.283185307179586;

// The junction between node 1 (p side) and ground; source and analysis
// lines and extra model cards as given.
std::string junctionDeck(const std::string& source, const std::string& analysis, const std::string& cards = "",
                         const std::string& options = "")
{
    return "abrupt junction\n" + source + "\nd1 1 0 dn\n.model dn numd\n+ x.mesh location=0\n"
           "+ x.mesh location=1000 h.end=0.005 h.max=10 ratio=1.1\n"
           "+ x.mesh location=1600 h.start=0.005 h.max=10 ratio=1.1\n"
           "+ material number=1 silicon\n+ domain number=1 material=1\n"
           "+ doping uniform p.type conc=1e16 x.low=0 x.high=1000\n"
           "+ doping uniform n.type conc=1e16 x.low=1000 x.high=1600\n+ models srh\n+ options defa=1e-8"
           + options + "\n" + cards + analysis + "\n.end\n";
}

// The source's AC current at every frequency (it delivers -i).
std::vector<std::complex<double>> acCurrents(const KitDeckRun& run)
{
    const KitRawPlot* plot = run.plot("AC");
    return plot ? plot->complexValues("i(v1)") : std::vector<std::complex<double>> {};
}

// C = -imag(i(v1)) / omega of a one-point AC analysis at 1 MHz.
double capacitanceAt(double volts, const std::string& cards = "")
{
    const KitDeckRun run =
        kitRunDeck(junctionDeck("v1 1 0 dc " + std::to_string(volts) + " ac 1", ".ac lin 1 1meg 1meg", cards));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const auto current = acCurrents(run);
    if (current.size() != 1)
        return NAN;
    return -current[0].imag() / (TWO_PI * 1e6);
}

// The reverse-bias capacitance follows the depletion law: 1.24984 pF at
// -2 V and 0.856496 pF at -5 V; 1/C^2 has the slope 2 (NA + ND) / (q eps
// NA ND A^2) = 2.41002e23 per volt, and its intercept gives Vbi - 2 Vt.
TEST(NumdAcDeck, JunctionCapacitanceFollowsTheDepletionLaw)
{
    const double c2 = capacitanceAt(-2.0);
    const double c5 = capacitanceAt(-5.0);
    EXPECT_NEAR(c2, 1.24984e-12, 0.02 * 1.24984e-12);
    EXPECT_NEAR(c5, 0.856496e-12, 0.02 * 0.856496e-12);
    const double slope = (1.0 / (c5 * c5) - 1.0 / (c2 * c2)) / 3.0;
    EXPECT_NEAR(slope, 2.41002e23, 0.01 * 2.41002e23);
    const double vt = 0.025864186681;
    const double vbi = -2.0 + 1.0 / (c2 * c2 * slope) + 2.0 * vt;
    EXPECT_NEAR(vbi, 0.707984, 0.010);
}

// The charge the transient integrates matches the small-signal
// capacitance: a -5 -> -4 V ramp in 1 us draws C(-4.5) dV/dt = 0.897 uA
// at mid-ramp.
TEST(NumdAcDeck, RampCurrentIsTheCapacitanceTimesTheSlope)
{
    const KitDeckRun run = kitRunDeck(junctionDeck("v1 1 0 pwl(0 -5 1u -4)", ".tran 10n 1u"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("Transient");
    ASSERT_NE(plot, nullptr) << run.out;
    const auto time = plot->values("time");
    const auto current = plot->values("i(v1)");
    ASSERT_EQ(time.size(), current.size());
    double mid = NAN;
    for (std::size_t k = 1; k < time.size(); k++) {
        if (time[k - 1] <= 0.5e-6 && time[k] >= 0.5e-6) {
            const double w = (0.5e-6 - time[k - 1]) / (time[k] - time[k - 1]);
            mid = current[k - 1] + w * (current[k] - current[k - 1]);
        }
    }
    EXPECT_NEAR(-mid, 0.897e-6, 0.01 * 0.897e-6) << run.out;
}

// After an operating point the c and y asks compute the block at the
// method card's frequency (1 Hz unless given): C(-2 V), with the signs
// of the 2 x 2 block.
TEST(NumdAcDeck, AskingTheCapacitanceComputesItAtTheOperatingPoint)
{
    const KitDeckRun run = kitRunDeck(junctionDeck("v1 1 0 -2", ".control\nop\nprint @d1[c11] @d1[capacitance]\n"
                                                                "print @d1[y11] @d1[g11] @d1[c22] @d1[c12]\n.endc"),
                                      false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double c = kitPrintedScalar(run.out, "@d1[c11]");
    EXPECT_NEAR(c, 1.24984e-12, 0.02 * 1.24984e-12) << run.out;
    EXPECT_DOUBLE_EQ(kitPrintedScalar(run.out, "@d1[capacitance]"), c);
    // The program reports the real part of a complex ask: at 1 Hz the
    // reverse conductance.
    const double g = kitPrintedScalar(run.out, "@d1[g11]");
    EXPECT_NEAR(kitPrintedScalar(run.out, "@d1[y11]"), g, 0.01 * g) << run.out;
    EXPECT_DOUBLE_EQ(kitPrintedScalar(run.out, "@d1[c22]"), c);
    EXPECT_DOUBLE_EQ(kitPrintedScalar(run.out, "@d1[c12]"), -c);
}

// At a low frequency the admittance's real part is the DC conductance:
// central differences of the forward current at 0.45 V (+-0.5 mV).
TEST(NumdAcDeck, LowFrequencyAdmittanceIsTheDcConductance)
{
    // The circuit's own tolerance would leave errors of 1e-3 in the
    // currents the differences are taken of.
    const KitDeckRun dc = kitRunDeck(junctionDeck("v1 1 0 0.45", ".options reltol=1e-7\n.dc v1 0.4495 0.4505 0.0005"));
    ASSERT_EQ(dc.status, 0) << dc.out << dc.err;
    const KitRawPlot* sweep = dc.plot("DC");
    ASSERT_NE(sweep, nullptr) << dc.out;
    const auto current = sweep->values("i(v1)");
    ASSERT_EQ(current.size(), 3u);
    const double g = -(current[2] - current[0]) / 1e-3;
    const KitDeckRun ac = kitRunDeck(junctionDeck("v1 1 0 dc 0.45 ac 1", ".ac lin 1 1 1"));
    ASSERT_EQ(ac.status, 0) << ac.out << ac.err;
    const auto y = acCurrents(ac);
    ASSERT_EQ(y.size(), 1u);
    EXPECT_NEAR(-y[0].real(), g, 1e-3 * g);
}

// Block iteration and the direct complex solve agree at 1 kHz; at a
// frequency where the iteration fails the program says so once and the
// later points, solved directly, agree with a direct run.
TEST(NumdAcDeck, SorAndDirectSolvesAgree)
{
    const std::string source = "v1 1 0 dc -2 ac 1";
    const KitDeckRun sor = kitRunDeck(junctionDeck(source, ".ac lin 1 1k 1k"));
    const KitDeckRun direct = kitRunDeck(junctionDeck(source, ".ac lin 1 1k 1k", "+ method ac.analysis=direct\n"));
    ASSERT_EQ(sor.status, 0) << sor.out << sor.err;
    ASSERT_EQ(direct.status, 0) << direct.out << direct.err;
    const auto ySor = acCurrents(sor);
    const auto yDirect = acCurrents(direct);
    ASSERT_EQ(ySor.size(), 1u);
    ASSERT_EQ(yDirect.size(), 1u);
    EXPECT_LT(std::abs(ySor[0] - yDirect[0]), 1e-6 * std::abs(yDirect[0]));

    const std::string sweep = ".ac dec 1 1e6 1e14";
    const KitDeckRun fallback = kitRunDeck(junctionDeck(source, sweep));
    const KitDeckRun reference = kitRunDeck(junctionDeck(source, sweep, "+ method ac.analysis=direct\n"));
    ASSERT_EQ(fallback.status, 0) << fallback.out << fallback.err;
    ASSERT_EQ(reference.status, 0) << reference.out << reference.err;
    const std::string message = "switching to direct-method ac analysis.";
    const std::size_t first = fallback.out.find("SOR failed at ");
    ASSERT_NE(first, std::string::npos) << fallback.out;
    EXPECT_EQ(fallback.out.find(message), fallback.out.find(message, first));
    EXPECT_EQ(fallback.out.find("SOR failed at ", first + 1), std::string::npos) << fallback.out;
    EXPECT_EQ(reference.out.find("SOR failed at "), std::string::npos) << reference.out;
    const auto yFallback = acCurrents(fallback);
    const auto yReference = acCurrents(reference);
    ASSERT_EQ(yFallback.size(), yReference.size());
    ASSERT_FALSE(yFallback.empty());
    EXPECT_LT(std::abs(yFallback.back() - yReference.back()), 1e-6 * std::abs(yReference.back()));
}

// The compact diode with the junction's hand figures (the saturation
// current and series resistance of its neutral regions, cjo = C(0), vj =
// Vbi - 2 Vt) beside it, through a 0 V source: the currents agree within
// 2 % from 0.44 to 0.50 V; below, the depletion region's recombination
// (growing as e^(V / 2Vt), which the ideal law lacks) adds up to 3 %.
// The capacitances agree within 2 % from -1 to -5 V. (gnucap gives the
// compact diode's currents within 0.02 %.)
TEST(NumdAcDeck, NumericalAndCompactDiodesAgree)
{
    const std::string compact =
        "vm 1 b 0\nd2 b 0 dcomp\n.model dcomp d is=4.657e-16 rs=1632 n=1 cjo=2.5145p vj=0.65626 m=0.5";
    const KitDeckRun dc = kitRunDeck(junctionDeck("v1 1 0 0.45\n" + compact, ".dc v1 0.40 0.50 0.02"));
    ASSERT_EQ(dc.status, 0) << dc.out << dc.err;
    const KitRawPlot* sweep = dc.plot("DC");
    ASSERT_NE(sweep, nullptr) << dc.out;
    const auto total = sweep->values("i(v1)");
    const auto compactCurrent = sweep->values("i(vm)");
    ASSERT_EQ(total.size(), 6u);
    ASSERT_EQ(compactCurrent.size(), 6u);
    for (std::size_t k = 0; k < total.size(); k++) {
        SCOPED_TRACE(0.40 + 0.02 * k);
        const double numerical = -total[k] - compactCurrent[k];
        const double excess = numerical / compactCurrent[k] - 1.0;
        if (k < 2) {
            EXPECT_GT(excess, 0.0);
            EXPECT_LT(excess, 0.03);
        } else {
            EXPECT_NEAR(excess, 0.0, 0.02);
        }
    }
    for (double volts : { -1.0, -2.0, -3.0, -4.0, -5.0 }) {
        SCOPED_TRACE(volts);
        const std::string source = "v1 1 0 dc " + std::to_string(volts) + " ac 1\n" + compact;
        const KitDeckRun ac = kitRunDeck(junctionDeck(source, ".ac lin 1 1meg 1meg"));
        ASSERT_EQ(ac.status, 0) << ac.out << ac.err;
        const KitRawPlot* plot = ac.plot("AC");
        ASSERT_NE(plot, nullptr) << ac.out;
        const auto y = plot->complexValues("i(v1)");
        const auto yCompact = plot->complexValues("i(vm)");
        ASSERT_EQ(y.size(), 1u);
        ASSERT_EQ(yCompact.size(), 1u);
        const double cNumerical = (-y[0] - yCompact[0]).imag();
        const double cCompact = yCompact[0].imag();
        EXPECT_NEAR(cNumerical, cCompact, 0.02 * cCompact);
    }
}

// A MOS capacitor (gate oxide 0.1 um on p 1e16 silicon, gate work
// function 4.1 V, 1e-4 cm^2) in accumulation, 4 V below the flat band
// VFB = 4.1 - ((Vt ln(nc / nv) + Eg) / 2 + 4.05) - Vt asinh(NA / 2 ni) =
// -0.866941 V: the accumulation layer's 2 Vt / 4 V of the oxide's drop
// gives C = Cox A / (1 + 2 Vt / 4) = 3.4090 pF.
TEST(NumdAcDeck, MosCapacitorInAccumulation)
{
    const std::string deck = "mos capacitor\nv1 1 0 dc -4.866941 ac 1\nd1 1 0 mc\n.model mc numd\n"
                             "+ x.mesh location=0\n+ x.mesh location=0.1 number=10\n"
                             "+ x.mesh location=2 h.start=0.0002 h.max=0.05 ratio=1.1\n"
                             "+ material number=1 silicon\n+ material number=2 oxide\n"
                             "+ domain number=1 material=2 x.low=0 x.high=0.1\n"
                             "+ domain number=2 material=1 x.low=0.1 x.high=2\n"
                             "+ doping uniform p.type conc=1e16 x.low=0.1 x.high=2\n+ options moscap defa=1e-8\n"
                             ".ac lin 1 1meg 1meg\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto current = acCurrents(run);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_NEAR(-current[0].imag() / (TWO_PI * 1e6), 3.4090e-12, 0.005 * 3.4090e-12);
}

// The junction behind 1 Mohm has its pole near -1 / (R C(-2 V)), within
// 0.5 % (the device is a distributed admittance, not a capacitor); the
// asked capacitance is the same before and after the pole-zero analysis.
TEST(NumdAcDeck, PoleOfTheJunctionBehindAResistor)
{
    const KitDeckRun run = kitRunDeck(
        junctionDeck("v1 1 0 dc -2 ac 1\nr1 1 2 1meg\nd2 2 0 dn",
                     ".control\nop\nprint @d2[c11]\npz 1 0 2 0 vol pol\nprint all\nlet after = @d2[c11]\nprint after\n.endc"),
        false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double c = kitPrintedScalar(run.out, "@d2[c11]");
    EXPECT_NEAR(c, 1.24984e-12, 0.02 * 1.24984e-12) << run.out;
    EXPECT_DOUBLE_EQ(kitPrintedScalar(run.out, "after"), c) << run.out;
    const double pole = kitPrintedScalar(run.out, "all");
    EXPECT_NEAR(pole, -1.0 / (1e6 * c), 0.005 / (1e6 * c)) << run.out;
}

// The options card's initial-condition file reaches every instance, named
// after the instance with unique; until state files are read, the load
// says it could not read it and goes on from the junction start.
TEST(NumdAcDeck, OptionsCardGivesTheInitialConditionFile)
{
    struct Case {
        const char* options;
        const char* name;
    };
    const Case cases[] = { { " ic.file=init", "init\n" }, { " ic.file=init unique", "init.d1\n" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const KitDeckRun run = kitRunDeck(junctionDeck("v1 1 0 0.45", ".op\n.print op i(v1)", "", c.options), false);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.err.find(std::string("NUMDload: trouble reading state-file ") + c.name), std::string::npos)
            << run.err;
    }
}

} // namespace
