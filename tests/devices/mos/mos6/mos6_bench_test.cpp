// The level-6 MOSFET's records on the device kit's bench: parameter sets
// and asks with side effects (the multiplier, temperatures, lambda0), the
// process parameters the temperature pass derives, the drain-current law
// at the saturation edge, the junction charges about the forward-bias
// limit, the Meyer capacitance ask, the stamps of the multiplier, the
// first iteration's voltages, the internal nodes across preparations and
// the asks of terminal currents by analysis.
#include "kit_bench.h"

#include "devices/common/dev_mos.h"
#include "devices/mos/mos6/mos6_current.h"
#include "devices/mos/mos6/mos6_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

Mos6Instance* mos(const KitBench& bench)
{
    return reinterpret_cast<Mos6Instance*>(bench.instance());
}

Mos6Model* modelOf(const KitBench& bench)
{
    return reinterpret_cast<Mos6Model*>(bench.model());
}

double ask(const KitBench& bench, int id, ErrorCode expected = ERR_OK)
{
    ParamValue value {};
    value.rValue = -12345.0;
    EXPECT_EQ(MOS6ask(bench.circuit(), bench.instance(), id, &value, nullptr), expected) << id;
    return value.rValue;
}

double askModel(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(MOS6modelAsk(bench.circuit(), bench.model(), id, &value), ERR_OK) << id;
    return value.rValue;
}

// The bench's solution by terminal name, the internal nodes on their
// terminals.
std::vector<double> solution(const KitBench& bench, double d, double g, double s, double b)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    auto put = [&](const char* name, double v) {
        const int k = bench.unknownIndex(name);
        if (k >= 0)
            x[static_cast<size_t>(k)] = v;
    };
    put("Drain", d);
    put("Gate", g);
    put("Source", s);
    put("Bulk", b);
    put("x1#drain", d);
    put("x1#source", s);
    return x;
}

const char* const baseCard = "vto=1 kc=1e-4 nc=2 kv=1 nv=1";

TEST(Mos6Params, InitialConditionVector)
{
    KitBench bench("Mos6", baseCard, "w=1u l=1u icvbs=-2");
    ASSERT_EQ(bench.failure(), "");
    Mos6Instance* here = mos(bench);
    double two[] = { 1.5, 2.5 };
    ParamValue value {};
    value.v.numValue = 2;
    value.v.vec.rVec = two;
    ASSERT_EQ(MOS6setParam(MOS6_IC, &value, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(here->icvds, 1.5);
    EXPECT_EQ(here->icvgs, 2.5);
    EXPECT_EQ(here->icvbs, -2.0);
    EXPECT_TRUE(DEVgiven(here->given, MOS6_ICVGS_GIVEN));
    double four[] = { 1, 2, 3, 4 };
    value.v.numValue = 4;
    value.v.vec.rVec = four;
    EXPECT_EQ(MOS6setParam(MOS6_IC, &value, bench.instance(), nullptr), ERR_NO_PARAM);
    EXPECT_EQ(here->icvds, 1.5);
    value.v.numValue = 0;
    EXPECT_EQ(MOS6setParam(MOS6_IC, &value, bench.instance(), nullptr), ERR_NO_PARAM);
}

// Temperatures in degrees Celsius, the geometry asked times m (l is not),
// lambda0 from lambda, the channel type's text and the refused ids.
TEST(Mos6Params, AsksWithSideEffects)
{
    KitBench bench("Mos6", std::string(baseCard) + " tnom=27 lambda=0.02", "w=10u l=1u m=2 temp=50 ad=1e-11");
    ASSERT_EQ(bench.failure(), "");
    EXPECT_DOUBLE_EQ(askModel(bench, MOS6_MOD_TNOM), 27.0);
    EXPECT_DOUBLE_EQ(modelOf(bench)->tnom, 300.15);
    EXPECT_DOUBLE_EQ(ask(bench, MOS6_TEMP), 50.0);
    EXPECT_DOUBLE_EQ(ask(bench, MOS6_W), 20e-6);
    EXPECT_DOUBLE_EQ(ask(bench, MOS6_AD), 2e-11);
    EXPECT_DOUBLE_EQ(ask(bench, MOS6_L), 1e-6);
    EXPECT_DOUBLE_EQ(ask(bench, MOS6_M), 2.0);
    EXPECT_DOUBLE_EQ(askModel(bench, MOS6_MOD_LAMBDA0), 0.02);
    EXPECT_FALSE(DEVgiven(modelOf(bench)->given, MOS6_LAMBDA0_GIVEN));
    KitBench both("Mos6", std::string(baseCard) + " lambda=0.02 lambda0=0.03", "w=1u l=1u");
    EXPECT_DOUBLE_EQ(askModel(both, MOS6_MOD_LAMBDA0), 0.03);
    ParamValue value {};
    ASSERT_EQ(MOS6modelAsk(nullptr, bench.model(), MOS6_MOD_TYPE, &value), ERR_OK);
    EXPECT_STREQ(value.sValue, "nmos");
    KitBench p("Mos6", std::string("pmos ") + baseCard, "w=1u l=1u");
    ASSERT_EQ(MOS6modelAsk(nullptr, p.model(), MOS6_MOD_TYPE, &value), ERR_OK);
    EXPECT_STREQ(value.sValue, "pmos");
    EXPECT_EQ(MOS6modelAsk(nullptr, bench.model(), MOS6_MOD_NMOS, &value), ERR_NO_PARAM);
    EXPECT_EQ(MOS6setModelParam(MOS6_MOD_TYPE, &value, bench.model()), ERR_NO_PARAM);
    EXPECT_EQ(MOS6setParam(999, &value, bench.instance(), nullptr), ERR_NO_PARAM);
    // The sensitivity requests are kept; without a sensitivity record
    // their asks leave the value alone.
    value.iValue = 1;
    ASSERT_EQ(MOS6setParam(MOS6_W_SENS, &value, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(mos(bench)->sensFlags, MOS6_SENS_W);
    EXPECT_EQ(mos(bench)->senParmNo, 1);
    EXPECT_EQ(ask(bench, MOS6_W_SENS_DC), -12345.0);
}

// tox = 1e-7: oxideCapFactor = 3.45314379969e-11 / 1e-7; without kc, kc =
// 0.5 u0 Cox 1e-4 = 0.5 * 600 * 3.45314e-4 * 1e-4 = 1.03594314e-5. With
// nsub = 1e15 (1e21 per m^3): phi = 2 vt ln(1e21 / 1.45e16) = 2 *
// 0.0258642 * 11.14136 = 0.5763245, gamma = sqrt(3.31956e-29 * 1e21) / Cox
// = 0.5276252 and, with tpg 1 and Eg(300.15) = 1.1150877, vto = -Eg/2 -
// phi/2 + gamma sqrt(phi) + phi = 0.1311706 V.
TEST(Mos6Temperature, ProcessParametersFromOxideAndDoping)
{
    KitBench bench("Mos6", "tox=1e-7 nsub=1e15", "w=1u l=1u");
    ASSERT_EQ(bench.failure(), "");
    const Mos6Model* model = modelOf(bench);
    EXPECT_DOUBLE_EQ(model->oxideCapFactor, 3.45314379969e-4);
    EXPECT_NEAR(model->kc, 1.03594314e-5, 1e-14);
    EXPECT_NEAR(model->phi, 0.5763245, 1e-7);
    EXPECT_NEAR(model->gamma, 0.5276252, 1e-7);
    EXPECT_NEAR(model->vto, 0.1311706, 1e-7);
    EXPECT_EQ(model->tpg, 1);
    EXPECT_FALSE(DEVgiven(model->given, MOS6_KC_GIVEN));
    // Given values stay as given.
    KitBench given("Mos6", "tox=1e-7 nsub=1e15 phi=0.7 gamma=0.3 vto=0.8 kc=2e-5", "w=1u l=1u");
    EXPECT_EQ(modelOf(given)->phi, 0.7);
    EXPECT_EQ(modelOf(given)->gamma, 0.3);
    EXPECT_EQ(modelOf(given)->vto, 0.8);
    EXPECT_EQ(modelOf(given)->kc, 2e-5);
    // Without tox nothing is derived and the Meyer capacitances are 0.
    KitBench bare("Mos6", "nsub=1e15", "w=1u l=1u");
    EXPECT_EQ(modelOf(bare)->oxideCapFactor, 0.0);
    EXPECT_EQ(modelOf(bare)->kc, 5e-5);
    EXPECT_EQ(modelOf(bare)->vto, 0.0);
    EXPECT_EQ(modelOf(bare)->gamma, 0.0);
    EXPECT_EQ(modelOf(bare)->tpg, 0);
}

TEST(Mos6Temperature, DopingBelowIntrinsicFails)
{
    KitBench bench("Mos6", "tox=1e-7 nsub=1e10", "w=1u l=1u");
    EXPECT_EQ(bench.failure(), "temperature pass failed with code 7");
    EXPECT_EQ(askModel(bench, MOS6_MOD_NSUB), 0.0);
}

// At the saturation edge vds = vdsat the linear form meets the saturated
// one: with the drain feedback vdsat itself moves with vds (von has -sigma
// vds), so the edge is the fixed point vds = (vgs - von0) / (1 - sigma)
// for kv = nv = 1. Just below and at the edge the current and its
// conductances agree to rounding.
TEST(Mos6Current, ContinuousAtTheSaturationEdge)
{
    Mos6Model model {};
    model.kv = 1.0;
    model.nv = 1.0;
    model.nc = 2.0;
    model.gamma = 0.4;
    model.gamma1 = 0.05;
    model.sigma = 0.01;
    model.lambda0 = 0.02;
    model.lambda1 = 0.005;
    const double phi = 0.6;
    const double vbi = 1.0 - 0.4 * std::sqrt(phi);
    const Mos6CurrentInput in { phi, vbi, 1e-4, &model };
    const double vx = -1.0;
    const double vgs = 3.0;
    const double von0 = vbi + 0.4 * std::sqrt(phi - vx) - 0.05 * vx;
    const double edge = (vgs - von0) / (1.0 - 0.01);
    const Mos6Current at = MOS6drainCurrent(in, vx, vgs, edge);
    EXPECT_NEAR(at.vdsat, edge, 1e-14);
    const Mos6Current below = MOS6drainCurrent(in, vx, vgs, edge * (1.0 - 1e-13));
    EXPECT_LT(std::fabs(below.cdrain - at.cdrain), 1e-12 * at.cdrain);
    EXPECT_LT(std::fabs(below.gm - at.gm), 1e-9 * at.gm);
    EXPECT_LT(std::fabs(below.gds - at.gds), 1e-9 * at.gds);
    EXPECT_LT(std::fabs(below.gmbs - at.gmbs), 1e-9 * std::fabs(at.gmbs));
    // Cut-off: no current, no conductance, vdsat 0.
    const Mos6Current off = MOS6drainCurrent(in, vx, 0.5, 1.0);
    EXPECT_EQ(off.cdrain, 0.0);
    EXPECT_EQ(off.gm + off.gds + off.gmbs + off.vdsat, 0.0);
}

// With cj, cjsw, ad, pd the source junction's capacitance is the
// derivative of its charge on both sides of tDepCorner = fc pb = 0.4 V and
// continuous across it (the charge too); the drain side likewise at vbd.
TEST(Mos6Charges, JunctionCapacitancesAreTheChargesDerivatives)
{
    KitBench bench("Mos6", std::string(baseCard) + " tox=1e-7 cj=1e-4 cjsw=1e-10",
        "w=1u l=1u ad=1e-11 as=1e-11 pd=4e-6 ps=4e-6");
    ASSERT_EQ(bench.failure(), "");
    const Mos6Instance* here = mos(bench);
    ASSERT_NEAR(here->tDepCorner, 0.4, 1e-12);
    const int base = bench.instance()->stateBase;
    // The charges and capacitances at a bulk bias, source and drain at 0.
    auto at = [&](double vb, double* qbs, double* qbd) {
        EXPECT_TRUE(bench.settle(modeTransientOp | initFloating, solution(bench, 0.0, 0.0, 0.0, vb)));
        *qbs = bench.circuit()->stateVectors[0][base + MOS_QBS];
        *qbd = bench.circuit()->stateVectors[0][base + MOS_QBD];
        return std::pair { here->capBS, here->capBD };
    };
    const double h = 1e-6;
    for (double v : { -1.0, 0.2, 0.399, 0.401, 0.6 }) {
        double qp = 0.0, qm = 0.0, dp = 0.0, dm = 0.0, q = 0.0, qd = 0.0;
        at(v + h, &qp, &dp);
        at(v - h, &qm, &dm);
        const auto [cbs, cbd] = at(v, &q, &qd);
        EXPECT_LT(std::fabs((qp - qm) / (2.0 * h) - cbs), 1e-6 * cbs) << v;
        EXPECT_LT(std::fabs((dp - dm) / (2.0 * h) - cbd), 1e-6 * cbd) << v;
    }
    double qBelow = 0.0, qAbove = 0.0, unused = 0.0;
    const double cBelow = at(0.4 - 1e-12, &qBelow, &unused).first;
    const double cAbove = at(0.4 + 1e-12, &qAbove, &unused).first;
    EXPECT_LT(std::fabs(cAbove - cBelow), 1e-9 * cBelow);
    EXPECT_LT(std::fabs(qAbove - qBelow), 1e-9 * std::fabs(qBelow));
}

// In saturation the Meyer gate-source capacitance is (2/3) Cox W Leff, so
// cgs asks ((2/3) 3.45314e-4 * 1e-12 + cgso w) m = (2.30210e-16 + 1e-16) 2.
TEST(Mos6Charges, GateSourceCapacitanceInSaturation)
{
    KitBench bench("Mos6", std::string(baseCard) + " tox=1e-7 cgso=1e-10", "w=1u l=1u m=2");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeTransientOp | initFloating, solution(bench, 3.0, 3.0, 0.0, 0.0)));
    const double cox = 3.45314379969e-4 * 1e-12;
    EXPECT_NEAR(ask(bench, MOS6_CAPGS), ((2.0 / 3.0) * cox + 1e-16) * 2.0, 1e-28);
    EXPECT_NEAR(ask(bench, MOS6_CAPGD), 0.0, 1e-30);
}

// m = 3 stamps three times the matrix of m = 1 while the record keeps one
// device's current, and id asks three times that.
TEST(Mos6Load, MultiplierScalesTheStampsNotTheRecord)
{
    KitBench one("Mos6", std::string(baseCard) + " rd=10 lambda=0.02", "w=1u l=1u");
    KitBench three("Mos6", std::string(baseCard) + " rd=10 lambda=0.02", "w=1u l=1u m=3");
    ASSERT_EQ(one.failure(), "");
    ASSERT_EQ(three.failure(), "");
    const std::vector<double> x = solution(one, 5.0, 3.0, 0.0, 0.0);
    ASSERT_TRUE(one.settle(modeDcOp | initFloating, x));
    ASSERT_TRUE(three.settle(modeDcOp | initFloating, x));
    EXPECT_EQ(mos(one)->id, mos(three)->id);
    // Id = 1e-4 (3 - 1)^2 (1 + 0.02 vds), vds just under 5 V behind rd.
    EXPECT_NEAR(mos(one)->id, 4.4e-4, 1e-7);
    EXPECT_DOUBLE_EQ(ask(three, MOS6_CD), 3.0 * mos(three)->id);
    EXPECT_DOUBLE_EQ(ask(three, MOS6_DRAINRESIST), 10.0 / 3.0);
    const KitMatrix a = one.stamps();
    const KitMatrix b = three.stamps();
    for (size_t r = 0; r < a.size(); r++) {
        for (size_t c = 0; c < a.size(); c++)
            EXPECT_NEAR(b[r][c], 3.0 * a[r][c], 1e-15 * std::fabs(b[r][c])) << r << " " << c;
    }
}

// With bypass on and the solution unchanged, the next load keeps the last
// evaluation: it re-stamps the stored conductances and current (a gm
// changed in the record shows in the stamp) without computing them anew.
TEST(Mos6Load, BypassRestampsTheLastEvaluation)
{
    KitBench bench("Mos6", std::string(baseCard) + " lambda=0.02", "w=1u l=1u");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<double> x = solution(bench, 3.0, 3.0, 0.0, 0.0);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
    ASSERT_EQ(bench.load(modeDcOp | initFloating), ERR_OK);
    const KitMatrix before = bench.stamps();
    const int d = bench.unknownIndex("Drain");
    const int gate = bench.unknownIndex("Gate");
    Mos6Instance* here = mos(bench);
    const double gm = here->gm;
    here->gm = 2.0 * gm;
    bench.circuit()->bypass = 1;
    ASSERT_EQ(bench.load(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(here->gm, 2.0 * gm);
    EXPECT_NEAR(bench.stamps()[d][gate], before[d][gate] + gm, 1e-15);
    bench.circuit()->bypass = 0;
    ASSERT_EQ(bench.load(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(here->gm, gm);
}

// The first iteration of an operating point (initJunction) starts from
// vbs = -1, vgs = tVto, vds = 0 (type-signed: the p-channel twin at
// vgs = -vto... times -1 again, so its state holds tVto of the signed
// model), an off device from all zeros.
TEST(Mos6Load, FirstIterationVoltages)
{
    KitBench bench("Mos6", baseCard, "w=1u l=1u");
    ASSERT_EQ(bench.failure(), "");
    const int base = bench.instance()->stateBase;
    ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
    const double* state0 = bench.circuit()->stateVectors[0] + base;
    EXPECT_EQ(state0[MOS_VBS], -1.0);
    EXPECT_EQ(state0[MOS_VGS], mos(bench)->tVto);
    EXPECT_EQ(state0[MOS_VDS], 0.0);
    KitBench off("Mos6", baseCard, "w=1u l=1u off");
    ASSERT_EQ(off.load(modeDcOp | initJunction), ERR_OK);
    const double* offState = off.circuit()->stateVectors[0] + off.instance()->stateBase;
    EXPECT_EQ(offState[MOS_VBS], 0.0);
    EXPECT_EQ(offState[MOS_VGS], 0.0);
}

// A p-channel device at mirrored voltages holds the same record current
// (the record is in the n-channel form; the type turns the stamps), 3e-4 A
// in the linear region plus the drain junction's gmin current at vbd = -1
// V, gmin 1 V + is = 1.01e-12 A; von and vdsat read back negative.
TEST(Mos6Load, PChannelMirrorsTheNChannel)
{
    KitBench n("Mos6", baseCard, "w=1u l=1u");
    KitBench p("Mos6", "pmos vto=-1 kc=1e-4 nc=2 kv=1 nv=1", "w=1u l=1u");
    ASSERT_TRUE(n.settle(modeDcOp | initFloating, solution(n, 1.0, 3.0, 0.0, 0.0)));
    ASSERT_TRUE(p.settle(modeDcOp | initFloating, solution(p, -1.0, -3.0, 0.0, 0.0)));
    EXPECT_NEAR(mos(n)->id, 3e-4 + 1.01e-12, 1e-18);
    EXPECT_EQ(mos(p)->id, mos(n)->id);
    EXPECT_NEAR(ask(p, MOS6_VON), -1.0, 1e-12);
    EXPECT_NEAR(ask(p, MOS6_VDSAT), -2.0, 1e-12);
}

// The pole-zero preparation runs prepare again on a prepared circuit: the
// internal nodes stay (with their resistances); the shared unprepare then
// removes them and clears the numbers.
TEST(Mos6Nodes, SecondPrepareKeepsAndUnprepareRemovesTheNodes)
{
    KitBench bench("Mos6", "rd=10 rs=20", "w=1u l=1u");
    ASSERT_EQ(bench.failure(), "");
    Mos6Instance* here = mos(bench);
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    ASSERT_NE(CKTnodeOfNumber(bench.circuit(), dp), nullptr);
    EXPECT_STREQ(CKTnodeOfNumber(bench.circuit(), dp)->name, "x1#drain");
    EXPECT_STREQ(CKTnodeOfNumber(bench.circuit(), sp)->name, "x1#source");
    int states = 0;
    ASSERT_EQ(MOS6descriptor.pzPrepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(states, MOS_STATE_COUNT);
    EXPECT_EQ(here->head.drainPrimeNode, dp);
    EXPECT_EQ(here->head.sourcePrimeNode, sp);
    ASSERT_EQ(MOS6descriptor.unprepare(bench.model(), bench.circuit()), ERR_OK);
    EXPECT_EQ(here->head.drainPrimeNode, 0);
    EXPECT_EQ(here->head.sourcePrimeNode, 0);
    EXPECT_EQ(CKTnodeOfNumber(bench.circuit(), dp), nullptr);
}

// Columns: model card, instance card, the internal drain node expected,
// the drain conductance of one device, the asked rd.
struct SeriesCase {
    const char* name;
    const char* model;
    const char* instance;
    bool drainNode;
    double drainconductance;
    double askedRd;
};

const SeriesCase seriesCases[] = {
    { "none", "", "", false, 0.0, 0.0 },
    { "rd", "rd=10", "", true, 0.1, 10.0 },
    { "rd_and_m", "rd=10", "m=2", true, 0.1, 5.0 },
    { "sheet", "rsh=5", "nrd=4", true, 0.05, 20.0 },
    // Squares not given, or 0, count as one with rsh: the node is there
    // on the first preparation.
    { "sheet_unset_squares", "rsh=5", "", true, 0.2, 5.0 },
    { "sheet_zero_squares", "rsh=5", "nrd=0", true, 0.2, 5.0 },
    // rd given wins over rsh.
    { "rd_over_sheet", "rd=10 rsh=5", "nrd=4", true, 0.1, 10.0 },
};

class Mos6Series : public ::testing::TestWithParam<SeriesCase> { };

TEST_P(Mos6Series, InternalDrainNodeAndConductance)
{
    const SeriesCase& c = GetParam();
    KitBench bench("Mos6", c.model, std::string("w=1u l=1u ") + c.instance);
    ASSERT_EQ(bench.failure(), "");
    const Mos6Instance* here = mos(bench);
    EXPECT_EQ(bench.unknownIndex("x1#drain") >= 0, c.drainNode);
    EXPECT_EQ(here->head.drainPrimeNode != here->head.header.terminalNodes[MOS_DRAIN_TERMINAL], c.drainNode);
    EXPECT_DOUBLE_EQ(here->drainconductance, c.drainconductance);
    EXPECT_DOUBLE_EQ(ask(bench, MOS6_DRAINRESIST), c.askedRd);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mos6Series, ::testing::ValuesIn(seriesCases),
    [](const auto& info) { return std::string(info.param.name); });

// ig counts the gate-charge currents only in a transient past its
// operating point; is, ig, ib and p are refused during AC, id is not; the
// currents are asked times m.
TEST(Mos6Ask, TerminalCurrentsByAnalysis)
{
    KitBench bench("Mos6", std::string(baseCard) + " tox=1e-7", "w=1u l=1u m=2");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    const int base = bench.instance()->stateBase;
    // (Vds = 3 V: the drain-source limiting's first step stops at 4 V, and
    // a saturated device without lambda would pass the convergence test
    // there.)
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, solution(bench, 3.0, 3.0, 0.0, 0.0)));
    double* state0 = circuit->stateVectors[0];
    state0[base + MOS_CQGS] = 1e-6;
    state0[base + MOS_CQGD] = 2e-6;
    state0[base + MOS_CQGB] = 4e-6;
    circuit->currentAnalysis = RUNNING_TRANSIENT;
    circuit->mode = modeTransientOp;
    EXPECT_EQ(ask(bench, MOS6_CG), 0.0);
    circuit->mode = modeTransient;
    EXPECT_NEAR(ask(bench, MOS6_CG), 2.0 * 7e-6, 1e-18);
    EXPECT_NEAR(ask(bench, MOS6_CQGB_PARAM), 2.0 * 4e-6, 1e-18);
    const Mos6Instance* here = mos(bench);
    // is = (-cd - (ibd + ibs - cqgb) - ig) m.
    EXPECT_NEAR(ask(bench, MOS6_CS), 2.0 * (-here->id - (here->ibd + here->ibs - 4e-6) - 7e-6), 1e-18);
    circuit->currentAnalysis = RUNNING_AC;
    EXPECT_EQ(ask(bench, MOS6_POWER, ERR_ASK_POWER), -12345.0);
    EXPECT_EQ(ask(bench, MOS6_CS, ERR_ASK_CURRENT), -12345.0);
    EXPECT_EQ(ask(bench, MOS6_CG, ERR_ASK_CURRENT), -12345.0);
    EXPECT_EQ(ask(bench, MOS6_CB, ERR_ASK_CURRENT), -12345.0);
    // id = (4e-4 + gmin 3 V + is) m.
    EXPECT_NEAR(ask(bench, MOS6_CD), 2.0 * (4e-4 + 3.01e-12), 1e-18);
    circuit->currentAnalysis = 0;
}

TEST(Mos6InitialCond, TakesTheSolutionWhereNotGiven)
{
    KitBench bench("Mos6", baseCard, "w=1u l=1u icvds=1.25");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    const std::vector<double> x = solution(bench, 4.0, 3.0, 0.5, -1.0);
    for (size_t i = 0; i < x.size(); i++)
        circuit->rhs[bench.unknowns()[i].equation] = x[i];
    ASSERT_EQ(MOS6initialCond(bench.model(), circuit), ERR_OK);
    const Mos6Instance* here = mos(bench);
    EXPECT_EQ(here->icvds, 1.25);
    EXPECT_EQ(here->icvgs, 2.5);
    EXPECT_EQ(here->icvbs, -1.5);
}

} // namespace
