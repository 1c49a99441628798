// The BJT's tables, setup, temperature pass, asks and distortion
// coefficients on lone instances of the harness's bench, with numbers
// worked out by hand; and the harness biting on two faulty BJT kinds.
#include "bjt_plan.h"

#include "circuit/util/errors.h"
#include "devices/bipolar/bjt/bjt_defs.h"
#include "devices/common/dev_visit.h"
#include "support/recording_frontend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace {

const BjtInstance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<const BjtInstance*>(bench.instance());
}

const BjtModel* modelOf(const KitBench& bench)
{
    return reinterpret_cast<const BjtModel*>(bench.model());
}

double askReal(KitBench& bench, int id, ErrorCode* code = nullptr)
{
    ParamValue value {};
    ErrorCode error = BJTask(bench.circuit(), bench.instance(), id, &value, nullptr);
    if (code)
        *code = error;
    return value.rValue;
}

std::string askModelText(KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(BJTmodelAsk(bench.circuit(), bench.model(), id, &value), ERR_OK);
    return value.sValue ? value.sValue : "";
}

int askModelInteger(KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(BJTmodelAsk(bench.circuit(), bench.model(), id, &value), ERR_OK);
    return value.iValue;
}

// The forward-active bias vbe 0.7, vbc -2.3 (vce 3) of a device without
// series resistances, by node.
std::vector<double> forwardActive(const KitBench& bench, int type = 1)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    auto put = [&](const char* name, double v) {
        const int k = bench.unknownIndex(name);
        if (k >= 0)
            x[static_cast<size_t>(k)] = type * v;
    };
    put("collector", 3.0);
    put("base", 0.7);
    put("substrate", -1.0);
    return x;
}

TEST(BjtParams, TypeFlagsSubsAndNoiseAsks)
{
    // The last of npn and pnp wins; a zero flag leaves the type.
    KitBench both("BJT", "npn pnp", "");
    ASSERT_EQ(both.failure(), "");
    EXPECT_EQ(askModelText(both, BJT_MOD_TYPE), "pnp");
    // A pnp without subs is lateral (-1), as its integer row answers.
    EXPECT_EQ(askModelInteger(both, BJT_MOD_SUBS), -1);
    KitBench zero("BJT", "npn pnp=0 subs=0", "");
    ASSERT_EQ(zero.failure(), "");
    EXPECT_EQ(askModelText(zero, BJT_MOD_TYPE), "npn");
    EXPECT_EQ(askModelInteger(zero, BJT_MOD_SUBS), 1);
    ParamValue value {};
    EXPECT_EQ(BJTmodelAsk(zero.circuit(), zero.model(), BJT_MOD_NPN, &value), ERR_NO_PARAM);
    EXPECT_EQ(BJTmodelAsk(zero.circuit(), zero.model(), BJT_MOD_PNP, &value), ERR_NO_PARAM);
    // af asks 0 until given (the noise uses 1); tnom asks the circuit's.
    EXPECT_EQ(BJTmodelAsk(zero.circuit(), zero.model(), BJT_MOD_AF, &value), ERR_OK);
    EXPECT_EQ(value.rValue, 0.0);
    EXPECT_EQ(modelOf(zero)->af, 1.0);
    EXPECT_EQ(BJTmodelAsk(zero.circuit(), zero.model(), BJT_MOD_TNOM, &value), ERR_OK);
    EXPECT_NEAR(value.rValue, 27.0, 1e-12);
    // The derived model values are the inverses at tnom, 0 when not given.
    KitBench given("BJT", "vaf=50 ikr=2m rc=4 af=1.5", "");
    ASSERT_EQ(given.failure(), "");
    const BjtModel* m = modelOf(given);
    EXPECT_DOUBLE_EQ(m->invEarlyVoltF, 0.02);
    EXPECT_EQ(m->invEarlyVoltR, 0.0);
    EXPECT_DOUBLE_EQ(m->invRollOffR, 500.0);
    EXPECT_DOUBLE_EQ(m->collectorConduct, 0.25);
    EXPECT_EQ(m->emitterConduct, 0.0);
    EXPECT_EQ(BJTmodelAsk(given.circuit(), given.model(), BJT_MOD_AF, &value), ERR_OK);
    EXPECT_EQ(value.rValue, 1.5);
}

TEST(BjtParams, InitialConditionVector)
{
    KitBench bench("BJT", "", "");
    ASSERT_EQ(bench.failure(), "");
    auto* here = reinterpret_cast<BjtInstance*>(bench.instance());
    double values[3] = { 0.65, 2.5, 9.0 };
    ParamValue vector {};
    vector.v.vec.rVec = values;
    vector.v.numValue = 1;
    EXPECT_EQ(BJTsetParam(BJT_IC, &vector, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(here->icvbe, 0.65);
    EXPECT_FALSE(DEVgiven(here->given, BJT_IC_VCE));
    vector.v.numValue = 2;
    EXPECT_EQ(BJTsetParam(BJT_IC, &vector, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(here->icvce, 2.5);
    EXPECT_TRUE(DEVgiven(here->given, BJT_IC_VBE) && DEVgiven(here->given, BJT_IC_VCE));
    vector.v.numValue = 3;
    EXPECT_EQ(BJTsetParam(BJT_IC, &vector, bench.instance(), nullptr), ERR_NO_PARAM);
    vector.v.numValue = 0;
    EXPECT_EQ(BJTsetParam(BJT_IC, &vector, bench.instance(), nullptr), ERR_NO_PARAM);
}

// Internal nodes exist exactly for the non-zero resistances; the 24
// element pointers are 23 distinct elements, the substrate junction's
// diagonal being the internal collector's (vertical) or base's (lateral).
TEST(BjtSetup, InternalNodesAndElements)
{
    // Collapsed nodes make positions coincide: without any resistance the
    // 24 pointers name the 3 x 3 positions of c, b, e and the substrate's
    // (s, s), (c, s), (s, c): 12; each internal node adds its own.
    const struct {
        const char* card;
        std::vector<std::string> internal;
        bool lateral;
        size_t distinct;
    } cases[] = {
        { "npn", {}, false, 12 },
        { "npn rc=10", { "x1#collector" }, false, 15 },
        { "pnp rb=100 re=1", { "x1#base", "x1#emitter" }, true, 20 },
        { "npn subs=-1 rc=10 rb=100 re=1", { "x1#collector", "x1#base", "x1#emitter" }, true, 23 },
    };
    for (const auto& c : cases) {
        KitBench bench("BJT", c.card, "");
        ASSERT_EQ(bench.failure(), "") << c.card;
        ASSERT_EQ(bench.unknowns().size(), 4 + c.internal.size()) << c.card;
        for (size_t k = 0; k < c.internal.size(); k++)
            EXPECT_EQ(bench.unknowns()[4 + k].name, c.internal[k]) << c.card;
        const BjtInstance* here = instanceOf(bench);
        SparseElement* const* first = &here->colCol;
        std::set<SparseElement*> distinct(first, first + 24);
        EXPECT_EQ(distinct.size(), c.distinct) << c.card;
        EXPECT_EQ(distinct.count(nullptr), 0u) << c.card;
        EXPECT_EQ(here->substConSubstCon, c.lateral ? here->basePrimeBasePrime : here->colPrimeColPrime) << c.card;
        EXPECT_EQ(here->substConNode, c.lateral ? here->basePrimeNode : here->colPrimeNode) << c.card;
        EXPECT_EQ(here->header.stateBase + BJT_STATE_COUNT, bench.circuit()->numStates) << c.card;
        // The pole-zero setup is the same setup again: it keeps the nodes.
        const int colPrime = here->colPrimeNode;
        int states = 0;
        ASSERT_EQ(BJTprepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
        EXPECT_EQ(here->colPrimeNode, colPrime) << c.card;
        EXPECT_EQ(states, BJT_STATE_COUNT) << c.card;
    }
}

TEST(BjtTemperature, JunctionPotentialsFollowTheStandardLaw)
{
    // vje = 0.75 measured at 27 degrees, at 127: pbfact(T) = -2 vt(T)
    // (1.5 ln(T/300.15) + q (egfet(300.15) / (2k 300.15) - egfet(T) / (2kT))).
    // egfet(300.15) = 1.11509 is the reference, so pbfact(tnom) = 0 and
    // pbo = 0.75; egfet(400.15) = 1.16 - 7.02e-4 400.15^2 / 1508.15 =
    // 1.08547 eV gives q (...) = 5.8166, 1.5 ln(1.33317) = 0.43141,
    // pbfact(400.15) = -2 0.034482 6.2480 = -0.43088 and vje(400.15) =
    // -0.43088 + 1.33317 0.75 = 0.56900 V: the potential falls as the gap
    // narrows (taking pbfact at T for pbo would give 1.1434 V).
    KitBench hot("BJT", "cje=1p vje=0.75 tnom=27", "", 127.0);
    ASSERT_EQ(hot.failure(), "");
    EXPECT_NEAR(instanceOf(hot)->vjeT, 0.568999, 1e-5);
    EXPECT_GT(instanceOf(hot)->cjeT, 1e-12);
    // At tnom nothing moves.
    KitBench nominal("BJT", "cje=1p vje=0.7 cjc=2p vjc=0.6", "", 27.0);
    ASSERT_EQ(nominal.failure(), "");
    EXPECT_NEAR(instanceOf(nominal)->vjeT, 0.7, 1e-12);
    EXPECT_NEAR(instanceOf(nominal)->cjeT, 1e-12, 1e-24);
    EXPECT_NEAR(instanceOf(nominal)->vjcT, 0.6, 1e-12);
    // tlevc 1 scales the capacitance linearly and keeps the standard
    // potentials: cje (1 + cte dt) = 1p (1 + 0.01 100).
    KitBench linear("BJT", "cje=1p vje=0.75 tlevc=1 cte=0.01", "", 127.0);
    ASSERT_EQ(linear.failure(), "");
    EXPECT_NEAR(instanceOf(linear)->cjeT, 2e-12, 1e-24);
    EXPECT_NEAR(instanceOf(linear)->vjeT, 0.568999, 1e-5);
}

TEST(BjtTemperature, BetaFactorsAndCoefficients)
{
    // tlev 1: bf (1 + xtb dt) = 100 (1 + 10); tbf1 given: bf P(tbf1, tbf2)
    // = 100 (1 + 0.01 10 + 0.001 100) = 120; tlev 0: bf (T/Tn)^xtb.
    const struct {
        const char* card;
        double betaF;
    } cases[] = {
        { "tlev=1 xtb=1", 1100.0 },
        { "tlev=1 xtb=1 tbf1=0.01 tbf2=0.001", 120.0 },
        { "xtb=2", 100.0 * std::pow(310.15 / 300.15, 2.0) },
        { "tlev=7 xtb=2", 100.0 * std::pow(310.15 / 300.15, 2.0) },
    };
    for (const auto& c : cases) {
        KitBench bench("BJT", c.card, "", 37.0);
        ASSERT_EQ(bench.failure(), "") << c.card;
        EXPECT_NEAR(instanceOf(bench)->betaFT, c.betaF, 1e-9 * c.betaF) << c.card;
    }
    // Early voltage and series resistance with their coefficients:
    // 1 / (50 (1 + 0.02 10)) and 1 / (10 (1 + 0.01 10)).
    KitBench scaled("BJT", "vaf=50 tvaf1=0.02 rc=10 trc1=0.01", "", 37.0);
    ASSERT_EQ(scaled.failure(), "");
    EXPECT_NEAR(instanceOf(scaled)->invEarlyForwardT, 1.0 / 60.0, 1e-15);
    EXPECT_NEAR(instanceOf(scaled)->collectorConductT, 1.0 / 11.0, 1e-15);
}

TEST(BjtTemperature, LimitsAndTheirWarnings)
{
    testing::internal::CaptureStdout();
    KitBench high("BJT", "nkf=1.5 fc=1.0", "");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(high.failure(), "");
    EXPECT_EQ(out, "Warning: NKF has been set to its maximum value: 1.0\n");
    EXPECT_EQ(modelOf(high)->nkf, 1.0);
    EXPECT_EQ(modelOf(high)->fc, 0.9999);
    EXPECT_NE(recording_frontend()->errors.find("BJT model kitmodel, parameter fc limited to 0.9999"),
        std::string::npos)
        << recording_frontend()->errors;
    KitBench edge("BJT", "nkf=1.0 fc=0.9999", "");
    ASSERT_EQ(edge.failure(), "");
    EXPECT_EQ(recording_frontend()->errors.find("limited"), std::string::npos) << recording_frontend()->errors;
}

TEST(BjtAsk, TerminalCurrentsMultiplierAndAcRefusal)
{
    // A lateral device with the substrate diode forward: ib leaves the
    // substrate current out, ie does not add it; m = 2 doubles currents and
    // conductances but not voltages.
    const char* card = "npn subs=-1 iss=1e-14";
    KitBench one("BJT", card, "");
    KitBench two("BJT", card, "m=2");
    ASSERT_EQ(one.failure(), "");
    ASSERT_EQ(two.failure(), "");
    std::vector<double> x = forwardActive(one);
    x[static_cast<size_t>(one.unknownIndex("substrate"))] = 0.7 - 0.6; // vsub = V(b') - V(s) = 0.6
    ASSERT_TRUE(one.settle(modeDcOp | initFloating, x));
    ASSERT_TRUE(two.settle(modeDcOp | initFloating, x));
    const double* s = one.circuit()->stateVectors[0] + one.instance()->stateBase;
    ASSERT_GT(s[BJT_CDSUB], 1e-6);
    EXPECT_DOUBLE_EQ(askReal(one, BJT_QUEST_CB), s[BJT_CB] - s[BJT_CDSUB]);
    EXPECT_DOUBLE_EQ(askReal(one, BJT_QUEST_CE), -s[BJT_CC] - s[BJT_CB]);
    EXPECT_DOUBLE_EQ(askReal(two, BJT_QUEST_CC), 2.0 * askReal(one, BJT_QUEST_CC));
    EXPECT_DOUBLE_EQ(askReal(two, BJT_QUEST_GM), 2.0 * askReal(one, BJT_QUEST_GM));
    EXPECT_DOUBLE_EQ(askReal(two, BJT_QUEST_VBE), askReal(one, BJT_QUEST_VBE));
    // p = |Ic vce| + |Ib vbe| + |Isub vsub| outside a transient.
    EXPECT_NEAR(askReal(one, BJT_QUEST_POWER),
        std::fabs(s[BJT_CC] * 3.0) + std::fabs(s[BJT_CB] * 0.7) + std::fabs(s[BJT_CDSUB] * 0.6), 1e-15);
    // During AC: ie, is and p are refused with the routine's text; ic
    // and ib answer the operating point.
    one.circuit()->currentAnalysis = RUNNING_AC;
    ErrorCode code = ERR_OK;
    askReal(one, BJT_QUEST_CC, &code);
    EXPECT_EQ(code, ERR_OK);
    const struct {
        int id;
        ErrorCode code;
    } refused[] = { { BJT_QUEST_CE, ERR_ASK_CURRENT }, { BJT_QUEST_CS, ERR_ASK_CURRENT },
        { BJT_QUEST_POWER, ERR_ASK_POWER } };
    for (const auto& r : refused) {
        askReal(one, r.id, &code);
        EXPECT_EQ(code, r.code) << r.id;
        char* text = inp_error_text(code);
        EXPECT_STREQ(text, "Current and power not available for ac analysis detected in routine \"BJTask\"\n");
        mem_release(text);
    }
    one.circuit()->currentAnalysis = 0;
}

// The load's numbers at forward active by hand: with i0 = is e^(vbe/vt),
// qb = 1 / (1 - vbc/vaf), Ic = i0 / qb, Ib = i0 / bf; the load splits
// d Ic / d vbe = Ic / vt into gm + go, and go = d Ic / d vce = i0 / vaf.
TEST(BjtLoad, ForwardActiveByHand)
{
    KitBench bench("BJT", "is=1e-16 bf=100 vaf=50", "");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, forwardActive(bench)));
    const double vt = 300.15 * 8.617086918058125e-5;
    const double i0 = 1e-16 * std::exp(0.7 / vt);
    const double qb = 1.0 / (1.0 - (-2.3) / 50.0);
    const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    // gmin (1e-12) across both junctions: cc - gmin vbc, cb + gmin (vbe +
    // vbc); the reverse diode's is e^(vbc/vt) is 1e-16 A.
    EXPECT_NEAR(s[BJT_CC], i0 / qb + 1e-12 * 2.3, 1e-9 * i0);
    EXPECT_NEAR(s[BJT_CB], i0 / 100.0 + 1e-12 * (0.7 - 2.3), 1e-8 * i0);
    EXPECT_NEAR(s[BJT_GM] + s[BJT_GO], i0 / qb / vt, 1e-8 * i0 / vt);
    // d Ic / d vce at fixed vbe = i0 / 50: the Early slope.
    EXPECT_NEAR(s[BJT_GO], i0 / 50.0, 1e-8 * i0);
}

// A card with none of the effects a bare instance leaves out, at forward
// active (vbe 0.7 above the corner fc vje = 0.375, vbc -2.3 below it) by
// hand: Ic = i0 = is e^(vbe/vt) and Ib = i0 / bf with the gmin terms as
// above; cpi = tf i0 / vt + the linear continuation cje / (1 - fc)^(1 + mje)
// (1 - fc (1 + mje) + mje vbe / vje); cmu = cjc (1 - vbc / vjc)^-mjc. Each
// effect added to the card must take the instance off that path and show
// in what the load leaves (the value the bare card gives changes; the
// excess phase delays a current the held history has at rest). The same
// with the emitter and substrate on ground, the layout whose load reads the
// model's rows, the capacitances asked as a query.
TEST(BjtLoad, BareCardByHandAndEachEffectLeavesIt)
{
    const std::string bare = "is=1e-16 bf=100 cje=1p cjc=1p tf=0.1n";
    struct Reading {
        bool bare;
        double cc, cb, cdsub, gx, cpi, cmu, cbx, csub;
    };
    const std::vector<std::string> grounded { "collector", "base", "0", "0" };
    auto read = [](const std::string& card, Reading* r, const std::vector<std::string>& nodes) {
        KitBench bench("BJT", card, "", 27.0, "x1", nodes);
        ASSERT_EQ(bench.failure(), "");
        const std::vector<double> x = forwardActive(bench);
        const auto* here = instanceOf(bench);
        const double* s = bench.circuit()->stateVectors[0] + here->header.stateBase;
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
        r->cc = s[BJT_CC];
        r->cb = s[BJT_CB];
        r->cdsub = s[BJT_CDSUB];
        r->gx = s[BJT_GX];
        bench.holdHistory(1e-9);
        ASSERT_TRUE(bench.settle(modeTransient | initFloating, x));
        *r = { here->bare, r->cc, r->cb, r->cdsub, r->gx, askReal(bench, BJT_QUEST_CPI), askReal(bench, BJT_QUEST_CMU),
            askReal(bench, BJT_QUEST_CBX), askReal(bench, BJT_QUEST_CSUB) };
    };
    for (const std::vector<std::string>& nodes : { std::vector<std::string> {}, grounded }) {
        SCOPED_TRACE(nodes.empty() ? "four nodes" : "emitter and substrate on ground");
        Reading plain {};
        read(bare, &plain, nodes);
        ASSERT_TRUE(plain.bare);
        const double vt = 300.15 * 8.617086918058125e-5;
        const double i0 = 1e-16 * std::exp(0.7 / vt);
        EXPECT_NEAR(plain.cc, i0 + 1e-12 * 2.3, 1e-9 * i0);
        EXPECT_NEAR(plain.cb, i0 / 100.0 + 1e-12 * (0.7 - 2.3), 1e-8 * i0);
        EXPECT_EQ(plain.gx, 0.0);
        const double continuation = 1e-12 / std::pow(0.5, 1.33) * (1.0 - 0.5 * 1.33 + 0.33 * 0.7 / 0.75);
        EXPECT_NEAR(plain.cpi, 0.1e-9 * i0 / vt + continuation, 1e-9 * plain.cpi);
        EXPECT_NEAR(plain.cmu, 1e-12 * std::pow(1.0 + 2.3 / 0.75, -0.33), 1e-24);
        EXPECT_EQ(plain.cbx, 0.0);
        EXPECT_EQ(plain.csub, 0.0);

        struct Effect {
            const char* card;
            double Reading::*shows;
        };
        const Effect effects[] = {
            { " ise=1e-14", &Reading::cb },
            { " isc=1e-12", &Reading::cb },
            { " iss=1e-15", &Reading::cdsub },
            { " vaf=50", &Reading::cc },
            { " var=20", &Reading::cc },
            { " ikf=1e-3", &Reading::cc },
            { " ikr=1e-6", &Reading::cpi },
            { " rb=100", &Reading::gx },
            { " xtf=1 itf=1e-3", &Reading::cpi },
            { " xcjc=0.6", &Reading::cbx },
            { " cjs=1p", &Reading::csub },
            { " ptf=30", nullptr },
        };
        for (const Effect& e : effects) {
            SCOPED_TRACE(e.card);
            Reading r {};
            read(bare + e.card, &r, nodes);
            EXPECT_FALSE(r.bare);
            if (e.shows) {
                EXPECT_NE(r.*e.shows, plain.*e.shows);
            }
        }
    }
}

// The convergence test compares the currents the last load computed with
// those its linearisation predicts at the newest solution, which the
// Newton iteration has in rhs when it asks (rhsOld is the one the load
// used): a move of 1 mV in vbe changes Ic by 4 % and fails, no move passes.
TEST(BjtConvergence, TheNewestSolutionIsTested)
{
    KitBench bench("BJT", "", "");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<double> x = forwardActive(bench);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
    CircuitRecord* circuit = bench.circuit();
    auto converges = [&](double baseMove) {
        for (size_t k = 0; k < x.size(); k++)
            circuit->rhs[bench.unknowns()[k].equation] = x[k];
        circuit->rhs[bench.unknowns()[static_cast<size_t>(bench.unknownIndex("base"))].equation] += baseMove;
        circuit->nonConverged = 0;
        circuit->troubleInstance = nullptr;
        EXPECT_EQ(BJTconvCheck(bench.model(), circuit), ERR_OK);
        return circuit->nonConverged == 0;
    };
    EXPECT_TRUE(converges(0.0));
    EXPECT_FALSE(converges(1e-3));
    EXPECT_EQ(circuit->troubleInstance, bench.instance());
}

// The inverse series of the base resistance's law vbb = ibb rbb(ibb): the
// load's coefficients b1, b2, b3 of ibb in vbb are the Taylor
// coefficients of the inverse function, found here by solving
// v = i rbb(i) for i by bisection at v0 + k h and taking central
// differences. With b2 = -a2 b1^2 in place of -a2 b1^3 they would be off
// by the factor 1 / a1.
TEST(BjtDistortion, BaseResistanceSeriesIsTheInverse)
{
    KitBench bench("BJT", "is=1e-16 bf=100 rb=100 rbm=10 irb=1e-4", "");
    ASSERT_EQ(bench.failure(), "");
    std::vector<double> x = forwardActive(bench);
    // vbe 0.8 for Ib of 2.7e-5, a fair fraction of irb.
    x[static_cast<size_t>(bench.unknownIndex("x1#base"))] = 0.8;
    x[static_cast<size_t>(bench.unknownIndex("base"))] = 0.8 + 2.7e-5 * 50.0;
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
    ASSERT_EQ(BJTdistortionSetup(bench.model(), bench.circuit()), ERR_OK);
    const BjtInstance* here = instanceOf(bench);
    const double cb = bench.circuit()->stateVectors[0][bench.instance()->stateBase + BJT_CB];
    // rbb(i) = rbm + 3 (rb - rbm) (tan z - z) / (z tan^2 z),
    // z = (sqrt(1 + 14.59025 i/irb) - 1) / (2.4317 sqrt(i/irb)).
    auto vbb = [](double i) {
        const double r = i / 1e-4;
        const double z = (std::sqrt(1.0 + 14.59025 * r) - 1.0) / (2.4317 * std::sqrt(r));
        const double t = std::tan(z);
        return i * (10.0 + 3.0 * 90.0 * (t - z) / (z * t * t));
    };
    auto inverse = [&](double v) {
        double low = 0.0;
        double high = 1e-2;
        for (int k = 0; k < 200; k++) {
            const double mid = 0.5 * (low + high);
            (vbb(mid) < v ? low : high) = mid;
        }
        return 0.5 * (low + high);
    };
    const double v0 = vbb(cb);
    const double h = 2e-3 * v0;
    const double f0 = inverse(v0);
    const double fp = inverse(v0 + h);
    const double fm = inverse(v0 - h);
    const double fp2 = inverse(v0 + 2 * h);
    const double fm2 = inverse(v0 - 2 * h);
    const double b1 = (fp - fm) / (2 * h);
    const double b2 = (fp - 2 * f0 + fm) / (2 * h * h);
    const double b3 = (fp2 - 2 * fp + 2 * fm - fm2) / (12 * h * h * h);
    EXPECT_NEAR(f0, cb, 1e-12 * cb);
    // The r (vbb) coefficients of the group: first, zz, zzz.
    EXPECT_NEAR(here->distoIbb.first[2], b1, 1e-6 * std::fabs(b1));
    EXPECT_NEAR(here->distoIbb.c.second[2], b2, 1e-4 * std::fabs(b2));
    EXPECT_NEAR(here->distoIbb.c.third[2], b3, 1e-3 * std::fabs(b3));
    double a[3] = {};
    double b[3] = {};
    EXPECT_FALSE(BJTinverseSeries(0.0, 1.0, 1.0, &a[0], &a[1], &a[2]));
    EXPECT_EQ(a[0], 0.0);
    // v = 2 i + 3 i^2 + 5 i^3 has the inverse i = v/2 - 3 v^2/8 + (18 - 10) v^3/32 ... by hand:
    // b1 = 1/2, b2 = -3/8, b3 = (2 9 (1/2) - 5) / 16 = 4/16.
    EXPECT_TRUE(BJTinverseSeries(2.0, 3.0, 5.0, &b[0], &b[1], &b[2]));
    EXPECT_DOUBLE_EQ(b[0], 0.5);
    EXPECT_DOUBLE_EQ(b[1], -0.375);
    EXPECT_DOUBLE_EQ(b[2], 0.25);
}

// The substrate charge's second-order coefficient is half the derivative
// of the capacitance the loads use, at the junction the loads put it on
// (substrate to the internal collector or base), with the sign type subs
// that turns the normalised voltage into the node voltages.
TEST(BjtDistortion, SubstrateChargeExpandsTheLoadsJunction)
{
    for (int type : { 1, -1 }) {
        for (int subs : { 1, -1 }) {
            const std::string card = std::string(type == 1 ? "npn" : "pnp") + " cjs=1p mjs=0.4 vjs=0.7 subs="
                + std::to_string(subs);
            KitBench bench("BJT", card, "", 60.0);
            ASSERT_EQ(bench.failure(), "") << card;
            const std::vector<double> x = forwardActive(bench, type);
            ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x)) << card;
            auto capsub = [&](double dv) {
                std::vector<double> moved = x;
                // vsub = type subs (V(s) - V(substCon)).
                moved[static_cast<size_t>(bench.unknownIndex("substrate"))] += type * subs * dv;
                for (size_t k = 0; k < moved.size(); k++)
                    bench.circuit()->rhsOld[bench.unknowns()[k].equation] = moved[k];
                bench.load(modeDcOp | initSmallSignal);
                return instanceOf(bench)->csub;
            };
            const double h = 1e-4;
            const double slope = (capsub(h) - capsub(-h)) / (2 * h);
            ASSERT_GT(std::fabs(slope), 1e-14) << card;
            for (size_t k = 0; k < x.size(); k++)
                bench.circuit()->rhsOld[bench.unknowns()[k].equation] = x[k];
            ASSERT_EQ(BJTdistortionSetup(bench.model(), bench.circuit()), ERR_OK);
            EXPECT_NEAR(instanceOf(bench)->distoQsc.c2, type * subs * 0.5 * slope, 1e-6 * std::fabs(slope)) << card;
            EXPECT_NEAR(instanceOf(bench)->distoQsc.c1, capsub(0.0), 1e-9 * capsub(0.0)) << card;
        }
    }
}

// The harness bites on the BJT: a load that adds 1e-3 gm at (colPrime,
// basePrime) fails the DC Jacobian there, and an AC capacitance cqbe that
// is 1.01 times the charge's derivative fails the charge check.
ErrorCode wrongGmLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BJTload(head, circuit))
        return error;
    return DEVvisitOwned<BjtModel, BjtInstance>(head, [&](BjtModel*, BjtInstance* here) {
        here->colPrimeBasePrime->Re += 1e-3 * circuit->stateVectors[0][here->header.stateBase + BJT_GM];
    });
}

ErrorCode wrongCapacitanceLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BJTload(head, circuit))
        return error;
    if (!(circuit->mode & initSmallSignal))
        return ERR_OK;
    return DEVvisitOwned<BjtModel, BjtInstance>(head, [&](BjtModel*, BjtInstance* here) {
        circuit->stateVectors[0][here->header.stateBase + BJT_CQBE] *= 1.01;
    });
}

DeviceDescriptor faultyBjt(const char* name, ErrorCode (*load)(ModelHeader*, CircuitRecord*))
{
    DeviceDescriptor kind = BJTdescriptor;
    kind.deviceName = name;
    kind.load = load;
    return kind;
}

DeviceDescriptor wrongGmBjt = faultyBjt("KitWrongGmBjt", wrongGmLoad);
DeviceDescriptor wrongCapacitanceBjt = faultyBjt("KitWrongCapacitanceBjt", wrongCapacitanceLoad);

class BjtHarnessBites : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KitBench::extraKinds = { &wrongGmBjt, &wrongCapacitanceBjt };
    }
    static void TearDownTestSuite()
    {
        KitBench::extraKinds.clear();
    }
};

const char* const bitingCard = "is=1e-16 bf=100 vaf=50 rc=10 rb=100 rbm=100 re=1 cje=1p cjc=1p tf=0.1n";

TEST_F(BjtHarnessBites, AWrongTransconductanceEntryIsNamed)
{
    KitBench bench("KitWrongGmBjt", bitingCard, "");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, bjtPlan(bench, 1, 1, 1, 2));
    KitTolerance all;
    all.maxReported = 1000;
    const std::vector<std::string> dc = kitJacobianCheck(bench, points, KitForm::Dc, all);
    ASSERT_FALSE(dc.empty());
    bool named = false;
    for (const std::string& line : dc) {
        // The row of the wrong entry alone fails.
        EXPECT_EQ(line.rfind("DC Jacobian, x1: row x1#collector, column ", 0), 0u) << line;
        named = named || line.find("row x1#collector, column x1#base:") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST_F(BjtHarnessBites, AWrongEmitterCapacitanceFailsTheChargeCheck)
{
    KitBench bench("KitWrongCapacitanceBjt", bitingCard, "");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, bjtPlan(bench, 1, 1, 1, 2));
    const std::vector<std::string> charge = kitChargeCheck(bench, points);
    ASSERT_FALSE(charge.empty());
    EXPECT_NE(charge.front().find("charge, x1: row x1#"), std::string::npos) << charge.front();
    for (const std::string& line : charge)
        EXPECT_EQ(line.find("row collector"), std::string::npos) << line;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
}

} // namespace

// Junctions held at one bias load after load see the same voltages bit
// for bit; a change of a parameter or of the temperature must still reach
// every value the load keeps or the temperature pass derives. Held at vbe
// 0.3, vbc -2.7 (both below the depletion corner fc vj): gpi = is e^(vbe/vt)
// / (bf vt) + gmin, cpi = cje (1 - vbe/vje)^-mje, cmu = cjc (1 -
// vbc/vjc)^-mjc; each step alters the one bench and must read what a bench
// built anew with the final parameters reads, bit for bit.
TEST(BjtLoad, HeldJunctionsFollowEveryChangeOfTheirInputs)
{
    struct Reading {
        double gpi, cpi, cmu;
    };
    auto read = [](KitBench& bench) {
        std::vector<double> x(bench.unknowns().size(), 0.0);
        x[static_cast<size_t>(bench.unknownIndex("collector"))] = 3.0;
        x[static_cast<size_t>(bench.unknownIndex("base"))] = 0.3;
        const auto* here = instanceOf(bench);
        const double* s = bench.circuit()->stateVectors[0] + here->header.stateBase;
        Reading r {};
        EXPECT_TRUE(bench.settle(modeDcOp | initFloating, x));
        r.gpi = s[BJT_GPI];
        bench.holdHistory(1e-9);
        EXPECT_TRUE(bench.settle(modeTransient | initFloating, x));
        r.cpi = here->cpi;
        r.cmu = here->cmu;
        return r;
    };
    const std::string card = "is=1e-12 bf=100 cje=1p vje=0.75 mje=0.33 cjc=2p vjc=0.6 mjc=0.4";
    const double gmin = 1e-12;
    auto vt = [](double kelvin) { return kelvin * 8.617086918058125e-5; };
    // is(T) / is for eg 1.11, xti 3.
    auto isScale = [&](double kelvin) {
        return std::exp((kelvin / 300.15 - 1.0) * 1.11 / vt(kelvin) + 3.0 * std::log(kelvin / 300.15));
    };
    struct Step {
        const char* name;
        const char* alter;  // the model parameter set on the held bench
        int id;
        double value;
        double celsius;
        double is, vje, mje, vjc, mjc;  // the hand values' parameters (vj at 27 degrees)
    };
    const Step steps[] = {
        { "as built", "", 0, 0.0, 27.0, 1e-12, 0.75, 0.33, 0.6, 0.4 },
        { "is", "is=3e-12", BJT_MOD_IS, 3e-12, 27.0, 3e-12, 0.75, 0.33, 0.6, 0.4 },
        { "mje", "mje=0.5", BJT_MOD_MJE, 0.5, 27.0, 3e-12, 0.75, 0.5, 0.6, 0.4 },
        { "vjc", "vjc=0.8", BJT_MOD_VJC, 0.8, 27.0, 3e-12, 0.75, 0.5, 0.8, 0.4 },
        { "temperature", "", 0, 0.0, 60.0, 3e-12, 0.75, 0.5, 0.8, 0.4 },
    };
    KitBench held("BJT", card, "");
    ASSERT_EQ(held.failure(), "");
    std::string applied = card;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (*step.alter) {
            ParamValue value {};
            value.rValue = step.value;
            ASSERT_EQ(BJTsetModelParam(step.id, &value, held.model()), ERR_OK);
            applied += std::string(" ") + step.alter;
        }
        held.circuit()->temp = step.celsius + 273.15;
        ASSERT_EQ(BJTtemp(held.model(), held.circuit()), ERR_OK);
        const Reading first = read(held);
        const Reading again = read(held);
        KitBench fresh("BJT", applied, "", step.celsius);
        ASSERT_EQ(fresh.failure(), "");
        const Reading truth = read(fresh);
        for (const Reading& r : { first, again }) {
            EXPECT_EQ(r.gpi, truth.gpi);
            EXPECT_EQ(r.cpi, truth.cpi);
            EXPECT_EQ(r.cmu, truth.cmu);
        }
        const double kelvin = step.celsius + 273.15;
        const double gbe = step.is * isScale(kelvin) * std::exp(0.3 / vt(kelvin)) / vt(kelvin);
        EXPECT_NEAR(first.gpi, gbe / 100.0 + gmin, 1e-9 * gbe);
        if (step.celsius == 27.0) {
            EXPECT_NEAR(first.cpi, 1e-12 * std::pow(1.0 - 0.3 / step.vje, -step.mje), 1e-24);
            EXPECT_NEAR(first.cmu, 2e-12 * std::pow(1.0 + 2.7 / step.vjc, -step.mjc), 1e-24);
        }
    }
}
