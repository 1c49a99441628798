// The BSIM4v6 AC and pole-zero loads through the device kit's harness, on
// circuits built by the kind's real setup and temperature pass: the AC
// load's real part at a low frequency against the DC stamps, the
// pole-zero load at s = j omega against the AC load element by element
// (omega = 2 pi x 1 Hz and 2 pi x 1 MHz), and the AC capacitances against
// the derivatives of the charges, in both orientations (modeSign +1 and
// -1), n- and p-channel, for rdsmod 0/1, rbodymod 0/1, rgatemod 0 to 3,
// acnqsmod and trnqsmod; a wrong AC stamp failing, named by its element;
// the one-pole response of acnqsmod at omega taunet = 1; m on every
// element, the charge node's unit included; and the pole-zero charge-node
// form of acnqsmod.
#include "kit_checks.h"

#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/bsim4v6/bsim4v6_smallsignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string nch = "version=4.6.5 vth0=0.7 u0=0.067 eu=1.67";
const std::string pch = "pmos version=4.6.5 vth0=-0.7 u0=0.067 eu=1.67";
const std::string sizes = "l=1u w=10u as=1e-11 ad=1e-11 ps=12u pd=12u";
// The drain and source squares make the series nodes with rdsmod 0 and
// give rdsmod 1 its bias-dependent resistances.
const std::string squares = " nrd=1 nrs=1";

// Sets an unknown when the bench has it.
void put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

// One point per (vgs, vds, vbs), the source at 0, sign -1 mirroring every
// voltage for a p-channel card: below and above threshold, linear and
// saturated, and vds < 0, where the evaluation exchanges drain and source
// (modeSign -1). Internal nodes sit a few millivolts off their terminals.
std::vector<KitBiasPoint> points(const KitBench& bench, double sign)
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
KitTolerance sameNumbers()
{
    KitTolerance t;
    t.relative = 1e-9;
    t.absolute = 1e-18;
    return t;
}

// The charges' differences (h = 1 uV): 1e-5 relative, floors as the
// Jacobian check of the kind takes them.
KitTolerance chargeTolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-15;
    t.capacitanceFloor = 1e-20;
    t.step = 1e-6;
    return t;
}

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

// trnqsmod's DC load relaxes the charge deficit through the charge node,
// which the small-signal model leaves out (a unit diagonal): its row and
// column differ from the DC stamps on purpose.
const std::vector<KitStampException> chargeNode { { "x1#charge", "*", "charge node unused in small signal" },
    { "*", "x1#charge", "charge node unused in small signal" } };

class Bsim4v6SmallSignal : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim4v6SmallSignal, AcAgainstDcAndPoleZeroAgainstAc)
{
    const Card& c = GetParam();
    KitBench bench("BSIM4v6", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> grid = points(bench, c.sign);
    // A non-quasi-static card's pole-zero lines are left out (every line
    // listed, so that none hides in the count of the rest).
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

TEST_P(Bsim4v6SmallSignal, AcCapacitancesAreTheChargesDerivatives)
{
    const Card& c = GetParam();
    if (!c.quasiStatic)
        return; // the non-quasi-static forms' charges are not the stored capacitances'
    KitBench bench("BSIM4v6", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points(bench, c.sign), chargeTolerance(), chargeNode)), "");
}

const std::string leakage = " igcmod=1 igbmod=1 agidl=1e-9 agisl=1e-9";

INSTANTIATE_TEST_SUITE_P(Cards, Bsim4v6SmallSignal,
    ::testing::Values(Card { "nDefault", nch, sizes, 1.0 }, Card { "pDefault", pch, sizes, -1.0 },
        Card { "rdsmod0", nch + " rsh=10", sizes + squares, 1.0 },
        Card { "rdsmod1", nch + " rdsmod=1 rsh=10", sizes + squares, 1.0 },
        Card { "rbodymod1", nch, sizes + " rbodymod=1", 1.0 },
        Card { "rgatemod1", nch, sizes + " rgatemod=1", 1.0 }, Card { "rgatemod2", nch, sizes + " rgatemod=2", 1.0 },
        Card { "rgatemod3", nch, sizes + " rgatemod=3", 1.0 },
        Card { "leakage", nch + leakage, sizes, 1.0 },
        Card { "acnqsmod", nch, sizes + " acnqsmod=1", 1.0, false },
        Card { "trnqsmod", nch, sizes + " trnqsmod=1", 1.0, false },
        Card { "nEverything", nch + leakage + " rdsmod=1 rsh=10",
            sizes + squares + " rgatemod=3 rbodymod=1 m=3", 1.0 },
        Card { "pEverything", pch + leakage + " rdsmod=1 rsh=10",
            sizes + squares + " rgatemod=2 rbodymod=1 m=2", -1.0 }),
    [](const auto& info) { return std::string(info.param.name); });

BSIM4v6instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM4v6instance*>(bench.instance());
}

// The AC load with its (D', G') element off by 10 % of gm.
ErrorCode wrongAcLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM4v6loadAc(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM4v6instance*>(i);
        here->elements[B4_DP_GP]->Re += 0.1 * here->gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongAcKind()
{
    DeviceDescriptor kind = BSIM4v6descriptor;
    kind.deviceName = "KitWrongAcBsim4v6";
    kind.loadAc = wrongAcLoad;
    return kind;
}

DeviceDescriptor wrongAc = wrongAcKind();

TEST(Bsim4v6SmallSignalBites, AWrongAcStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongAc };
    {
        KitBench bench("KitWrongAcBsim4v6", nch, sizes);
        ASSERT_EQ(bench.failure(), "");
        std::vector<KitBiasPoint> grid = points(bench, 1.0);
        grid.resize(1);
        const std::vector<std::string> failures = kitSmallSignalCheck(bench, grid, 2.0 * M_PI, sameNumbers());
        ASSERT_FALSE(failures.empty());
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain, column Gate"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

// The matrix of the bench at a saturated bias after a small-signal load,
// AC at omega.
KitComplexMatrix acAt(KitBench& bench, double omega)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("Gate")] = 1.0;
    x[bench.unknownIndex("Drain")] = 1.2;
    EXPECT_TRUE(bench.settle(modeDcOp, x));
    bench.load(modeDcOp | initSmallSignal);
    bench.loadAc(omega);
    return bench.complexStamps();
}

// acnqsmod at omega taunet = 1: a = 1 / (1 + 1) = 1/2 and b = 1/2, so the
// drain row's gate column has the real part gm / 2 + cdg b omega = (gm +
// cdg omega) / 2 and the imaginary part -gm / 2 + (cdg a - cgdo) omega
// (no gate resistance: the overlap Co sits in bDG = (cdgR - Co) omega).
TEST(Bsim4v6SmallSignalNqs, OnePoleAtOmegaTaunetOne)
{
    KitComplexMatrix low;
    {
        KitBench bench("BSIM4v6", nch, sizes + " acnqsmod=1");
        ASSERT_EQ(bench.failure(), "");
        acAt(bench, 1.0);
        const BSIM4v6instance* h = instanceOf(bench);
        ASSERT_GT(h->taunet, 0.0);
        const double omega = 1.0 / h->taunet;
        const KitComplexMatrix ac = acAt(bench, omega);
        const std::complex<double> y = ac[bench.unknownIndex("Drain")][bench.unknownIndex("Gate")];
        EXPECT_NEAR(y.real(), 0.5 * (h->gm + h->cdg * omega), 1e-9 * h->gm);
        EXPECT_NEAR(y.imag(), -0.5 * h->gm + (0.5 * h->cdg - h->cgdoEff) * omega, 1e-9 * h->gm);
        low = acAt(bench, 0.0);
    }
    // At omega 0 the one-pole form is the quasi-static one.
    KitBench qs("BSIM4v6", nch, sizes);
    ASSERT_EQ(qs.failure(), "");
    const KitComplexMatrix ref = acAt(qs, 0.0);
    for (size_t i = 0; i < low.size(); i++)
        for (size_t j = 0; j < low.size(); j++)
            EXPECT_EQ(low[i][j], ref[i][j]) << i << " " << j;
}

// m = 2 doubles every element of m = 1, the trnqsmod charge node's unit
// diagonal included (m x 1 on its real part).
TEST(Bsim4v6SmallSignalMultiplier, EveryElementTimesM)
{
    const std::string instance = sizes + " trnqsmod=1 rgatemod=3 rbodymod=1";
    auto matrix = [&](const std::string& m, int* q) {
        KitBench bench("BSIM4v6", nch, instance + m);
        EXPECT_EQ(bench.failure(), "");
        *q = bench.unknownIndex("x1#charge");
        return acAt(bench, 2.0 * M_PI * 1e6);
    };
    int q = -1;
    const KitComplexMatrix a = matrix("", &q);
    const KitComplexMatrix b = matrix(" m=2", &q);
    ASSERT_GE(q, 0);
    EXPECT_EQ(a[q][q], std::complex<double>(1.0, 0.0));
    EXPECT_EQ(b[q][q], std::complex<double>(2.0, 0.0));
    int nonZero = 0;
    for (size_t i = 0; i < a.size(); i++) {
        for (size_t j = 0; j < a.size(); j++) {
            EXPECT_NEAR(b[i][j].real(), 2.0 * a[i][j].real(), 1e-12 * std::abs(a[i][j]) + 1e-30) << i << " " << j;
            EXPECT_NEAR(b[i][j].imag(), 2.0 * a[i][j].imag(), 1e-12 * std::abs(a[i][j]) + 1e-30) << i << " " << j;
            nonZero += a[i][j] != 0.0;
        }
    }
    EXPECT_GT(nonZero, 40);
}

// The pole-zero form of acnqsmod (with the charge node of trnqsmod): no
// capacitance between the gate, drain, source and bulk primes (the
// junction and overlap capacitances of the default card included), the
// charge node's diagonal m (gtau + 1e-9 s), and the drain and source
// shares of the relaxation current gtau in its column, summing to the
// gate's -gtau (charge conservation: dxpart + sxpart = 1).
TEST(Bsim4v6PoleZero, ChargeNodeFormOfAcnqsmod)
{
    KitBench bench("BSIM4v6", nch, sizes + " acnqsmod=1 trnqsmod=1");
    ASSERT_EQ(bench.failure(), "");
    acAt(bench, 1.0);
    const std::complex<double> s(0.0, 2.0 * M_PI * 1e6);
    bench.loadPz(s);
    const KitComplexMatrix pz = bench.complexStamps();
    const BSIM4v6instance* h = instanceOf(bench);
    const char* primes[] = { "Drain", "Gate", "Source", "Bulk" };
    for (const char* r : primes)
        for (const char* c : primes)
            EXPECT_EQ(pz[bench.unknownIndex(r)][bench.unknownIndex(c)].imag(), 0.0) << r << " " << c;
    const int q = bench.unknownIndex("x1#charge");
    EXPECT_NEAR(pz[q][q].real(), h->gtau, 1e-15 * h->gtau);
    EXPECT_NEAR(pz[q][q].imag(), 1e-9 * s.imag(), 1e-15 * s.imag());
    const double dq = pz[bench.unknownIndex("Drain")][q].real();
    const double sq = pz[bench.unknownIndex("Source")][q].real();
    EXPECT_NEAR(pz[bench.unknownIndex("Gate")][q].real(), -h->gtau, 1e-15 * h->gtau);
    EXPECT_NEAR(dq + sq, h->gtau, 1e-12 * h->gtau);
    EXPECT_GT(dq, 0.0);
    EXPECT_GT(sq, 0.0);
}

} // namespace
