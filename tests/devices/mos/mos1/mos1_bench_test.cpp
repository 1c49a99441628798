// The level-1 MOSFET's records on the device kit's bench: parameter sets
// and asks with side effects, the internal nodes and their removal, the
// derived process parameters, the conduction mode, the asks of terminal
// currents by analysis, initial conditions, the gate-charge truncation and
// the distortion coefficients against derivatives worked out by hand.
#include "kit_bench.h"

#include "circuit/integrate.h"
#include "devices/common/dev_mos.h"
#include "devices/mos/common/mos_trunc.h"
#include "devices/mos/mos1/mos1_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

Mos1Instance* mos(const KitBench& bench)
{
    return reinterpret_cast<Mos1Instance*>(bench.instance());
}

Mos1Model* modelOf(const KitBench& bench)
{
    return reinterpret_cast<Mos1Model*>(bench.model());
}

double ask(const KitBench& bench, int id, ErrorCode expected = ERR_OK)
{
    ParamValue value {};
    value.rValue = -12345.0;
    EXPECT_EQ(MOS1ask(bench.circuit(), bench.instance(), id, &value, nullptr), expected) << id;
    return value.rValue;
}

int askNode(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(MOS1ask(bench.circuit(), bench.instance(), id, &value, nullptr), ERR_OK);
    return value.iValue;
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

TEST(Mos1Params, InitialConditionVector)
{
    KitBench bench("Mos1", "", "w=10u l=1u icvbs=-2");
    ASSERT_EQ(bench.failure(), "");
    Mos1Instance* here = mos(bench);
    double two[] = { 1.5, 2.5 };
    ParamValue value {};
    value.v.numValue = 2;
    value.v.vec.rVec = two;
    ASSERT_EQ(MOS1setParam(MOS1_IC, &value, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(here->icvds, 1.5);
    EXPECT_EQ(here->icvgs, 2.5);
    EXPECT_EQ(here->icvbs, -2.0);
    EXPECT_TRUE(DEVgiven(here->given, MOS1_ICVGS_GIVEN));
    double four[] = { 1, 2, 3, 4 };
    value.v.numValue = 4;
    value.v.vec.rVec = four;
    EXPECT_EQ(MOS1setParam(MOS1_IC, &value, bench.instance(), nullptr), ERR_NO_PARAM);
    EXPECT_EQ(here->icvds, 1.5);
    value.v.numValue = 0;
    EXPECT_EQ(MOS1setParam(MOS1_IC, &value, bench.instance(), nullptr), ERR_NO_PARAM);
}

TEST(Mos1Params, TypeTemperatureAndSensitivityFlags)
{
    // Before preparation, neither nmos nor pmos given: "pmos" (type 0);
    // the bench's preparation makes it n-channel.
    Mos1Model bare {};
    ParamValue value {};
    ASSERT_EQ(MOS1modelAsk(nullptr, &bare.header, MOS1_MOD_TYPE, &value), ERR_OK);
    EXPECT_STREQ(value.sValue, "pmos");
    KitBench bench("Mos1", "", "w=10u l=1u temp=27 sens_l");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_EQ(MOS1modelAsk(nullptr, bench.model(), MOS1_MOD_TYPE, &value), ERR_OK);
    EXPECT_STREQ(value.sValue, "nmos");
    EXPECT_EQ(MOS1modelAsk(nullptr, bench.model(), MOS1_MOD_NMOS, &value), ERR_NO_PARAM);
    EXPECT_DOUBLE_EQ(mos(bench)->temp, 300.15);
    EXPECT_DOUBLE_EQ(ask(bench, MOS1_TEMP), 27.0);
    // The sensitivity requests are stored; nothing reads them, and their
    // asks leave the value alone.
    EXPECT_EQ(mos(bench)->sensRequests, 0x1);
    EXPECT_EQ(mos(bench)->sensMarked, 1);
    EXPECT_EQ(ask(bench, MOS1_L_SENS_DC), -12345.0);
}

// Columns: model card, the internal drain node expected, the drain
// conductance (m / rd, m / (rsh nrd), else 0), the asked rd.
struct SeriesCase {
    const char* name;
    const char* model;
    const char* instance;
    bool drainNode;
    double drainConductance;
    double askedRd;
};

const SeriesCase seriesCases[] = {
    { "none", "", "", false, 0.0, 0.0 },
    { "rd", "rd=10", "", true, 0.1, 10.0 },
    { "rd_and_m", "rd=10", "m=2", true, 0.2, 5.0 },
    { "sheet", "rsh=5", "nrd=4 nrs=0", true, 0.05, 20.0 },
    // rsh with nrd 0: no node and no conductance.
    { "sheet_no_squares", "rsh=5", "nrd=0 nrs=0", false, 0.0, 0.0 },
    // rd given as 0 with rsh and nrd: a node is made, but the conductance
    // follows the given rd: 0.
    { "rd_zero_with_sheet", "rd=0 rsh=5", "nrd=4 nrs=0", true, 0.0, std::numeric_limits<double>::infinity() },
};

class Mos1Series : public ::testing::TestWithParam<SeriesCase> { };

TEST_P(Mos1Series, InternalDrainNodeAndConductance)
{
    const SeriesCase& c = GetParam();
    KitBench bench("Mos1", c.model, std::string("w=10u l=1u ") + c.instance);
    ASSERT_EQ(bench.failure(), "");
    const Mos1Instance* here = mos(bench);
    EXPECT_EQ(bench.unknownIndex("x1#drain") >= 0, c.drainNode);
    EXPECT_EQ(here->head.drainPrimeNode != here->head.header.terminalNodes[MOS_DRAIN_TERMINAL], c.drainNode);
    EXPECT_EQ(askNode(bench, MOS1_DNODEPRIME), here->head.drainPrimeNode);
    EXPECT_DOUBLE_EQ(here->drainconductance, c.drainConductance);
    EXPECT_EQ(ask(bench, MOS1_DRAINRESIST), c.askedRd);
    // No source resistance in any case: S' = S and the asked rs is 0.
    EXPECT_EQ(here->head.sourcePrimeNode, here->head.header.terminalNodes[MOS_SOURCE_TERMINAL]);
    EXPECT_EQ(ask(bench, MOS1_SOURCERESIST), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mos1Series, ::testing::ValuesIn(seriesCases),
    [](const auto& info) { return std::string(info.param.name); });

// A second preparation (the pole-zero analysis's) keeps the nodes; the
// shared unprepare removes them and clears the numbers.
TEST(Mos1Nodes, SecondPrepareKeepsAndUnprepareRemovesTheNodes)
{
    KitBench bench("Mos1", "rd=10 rs=20", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    Mos1Instance* here = mos(bench);
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    ASSERT_NE(CKTnodeOfNumber(bench.circuit(), dp), nullptr);
    EXPECT_STREQ(CKTnodeOfNumber(bench.circuit(), dp)->name, "x1#drain");
    EXPECT_STREQ(CKTnodeOfNumber(bench.circuit(), sp)->name, "x1#source");
    int states = 0;
    ASSERT_EQ(MOS1prepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(states, MOS_STATE_COUNT);
    EXPECT_EQ(here->head.drainPrimeNode, dp);
    EXPECT_EQ(here->head.sourcePrimeNode, sp);
    ASSERT_EQ(BSIM3unprepare(bench.model(), bench.circuit()), ERR_OK);
    EXPECT_EQ(here->head.drainPrimeNode, 0);
    EXPECT_EQ(here->head.sourcePrimeNode, 0);
    EXPECT_EQ(CKTnodeOfNumber(bench.circuit(), dp), nullptr);
    EXPECT_EQ(CKTnodeOfNumber(bench.circuit(), sp), nullptr);
    // Without resistances the numbers are the terminals': nothing is removed.
    KitBench plain("Mos1", "", "w=10u l=1u");
    Mos1Instance* p = mos(plain);
    ASSERT_EQ(BSIM3unprepare(plain.model(), plain.circuit()), ERR_OK);
    EXPECT_EQ(p->head.drainPrimeNode, p->head.header.terminalNodes[MOS_DRAIN_TERMINAL]);
    EXPECT_NE(CKTnodeOfNumber(plain.circuit(), p->head.drainPrimeNode), nullptr);
}

// tox = 1e-7: Cox = 3.45314379969e-11 / 1e-7 = 3.45314379969e-4 F/m^2
// and, without kp and u0, kp = 600 Cox 1e-4 = 2.07188627981e-5; the
// derived values keep their given bits clear.
TEST(Mos1Temperature, ProcessParametersFromOxideThickness)
{
    KitBench bench("Mos1", "tox=1e-7", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    const Mos1Model* model = modelOf(bench);
    EXPECT_DOUBLE_EQ(model->oxideCap, 3.45314379969e-4);
    EXPECT_NEAR(model->kp, 2.07188627981e-5, 1e-16);
    EXPECT_FALSE(DEVgiven(model->given, MOS1_KP_GIVEN));
    // At the reference temperature every adjusted value is the model's.
    const Mos1Instance* here = mos(bench);
    EXPECT_DOUBLE_EQ(here->tKp, model->kp);
    EXPECT_NEAR(here->tPhi, model->phi, 1e-14);
    EXPECT_NEAR(here->tVto, model->vto, 1e-14);
    EXPECT_NEAR(here->tPb, model->pb, 1e-14);
    EXPECT_NEAR(here->tIs, model->is, 1e-28);
}

TEST(Mos1Temperature, DopingBelowIntrinsicFails)
{
    KitBench bench("Mos1", "tox=1e-7 nsub=1e10", "w=10u l=1u");
    EXPECT_EQ(bench.failure(), "temperature pass failed with code 7");
    ParamValue value {};
    ASSERT_EQ(MOS1modelAsk(nullptr, bench.model(), MOS1_MOD_NSUB, &value), ERR_OK);
    EXPECT_EQ(value.rValue, 0.0);
    // Just above ni (1.45e10 per cm^3) phi = 2 vt ln(1.0001) is below 0.1
    // and is raised to it.
    KitBench low("Mos1", "tox=1e-7 nsub=1.45015e10", "w=10u l=1u");
    ASSERT_EQ(low.failure(), "");
    EXPECT_EQ(modelOf(low)->phi, 0.1);
}

// With drain and source exchanged (vds < 0) the load runs reversed and
// keeps conductionMode -1; a vds of exactly 0 is normal mode.
TEST(Mos1Load, ConductionModeFollowsTheSignOfVds)
{
    KitBench bench("Mos1", "vto=1", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, solution(bench, 0.0, 3.0, 5.0, 0.0)));
    EXPECT_EQ(mos(bench)->conductionMode, -1);
    // Vgd = 3 - 0, so the channel runs saturated the other way:
    // Id = -Beta/2 (3 - 1)^2 = -4e-4 (less the drain junction's gmin current).
    EXPECT_NEAR(mos(bench)->id, -4e-4, 1e-9);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, solution(bench, 0.0, 3.0, 0.0, 0.0)));
    EXPECT_EQ(mos(bench)->conductionMode, 1);
    EXPECT_EQ(mos(bench)->gm, 0.0);
}

// ig counts the gate-charge currents only in a transient past its
// operating point; is, ib and p are refused during AC, id is not.
TEST(Mos1Ask, TerminalCurrentsByAnalysis)
{
    KitBench bench("Mos1", "vto=1 kp=2e-5 tox=1e-7", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    const int base = bench.instance()->stateBase;
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, solution(bench, 5.0, 3.0, 0.0, 0.0)));
    double* state0 = circuit->stateVectors[0];
    state0[base + MOS_CQGS] = 1e-6;
    state0[base + MOS_CQGD] = 2e-6;
    state0[base + MOS_CQGB] = 4e-6;
    circuit->currentAnalysis = RUNNING_TRANSIENT;
    circuit->mode = modeTransientOp;
    EXPECT_EQ(ask(bench, MOS1_CG), 0.0);
    circuit->mode = modeTransient;
    EXPECT_NEAR(ask(bench, MOS1_CG), 7e-6, 1e-18);
    // is = -id - (ibd + ibs - cqgb) - ig.
    const Mos1Instance* here = mos(bench);
    EXPECT_NEAR(ask(bench, MOS1_CS), -here->id - (here->ibd + here->ibs - 4e-6) - 7e-6, 1e-18);
    circuit->currentAnalysis = RUNNING_AC;
    EXPECT_EQ(ask(bench, MOS1_POWER, ERR_ASK_POWER), -12345.0);
    EXPECT_EQ(ask(bench, MOS1_CS, ERR_ASK_CURRENT), -12345.0);
    EXPECT_EQ(ask(bench, MOS1_CB, ERR_ASK_CURRENT), -12345.0);
    EXPECT_NEAR(ask(bench, MOS1_CD), 4e-4, 1e-9);
    circuit->currentAnalysis = 0;
}

TEST(Mos1InitialCond, TakesTheSolutionWhereNotGiven)
{
    KitBench bench("Mos1", "", "w=10u l=1u icvds=1.25");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    const std::vector<double> x = solution(bench, 4.0, 3.0, 0.5, -1.0);
    for (size_t i = 0; i < x.size(); i++)
        circuit->rhs[bench.unknowns()[i].equation] = x[i];
    ASSERT_EQ(MOS1initialCond(bench.model(), circuit), ERR_OK);
    const Mos1Instance* here = mos(bench);
    EXPECT_EQ(here->icvds, 1.25);
    EXPECT_EQ(here->icvgs, 2.5);
    EXPECT_EQ(here->icvbs, -1.5);
}

// Only the three gate charges bound the step: a bulk junction charge that
// jumps leaves it alone, a gate-drain charge that jumps lowers it.
TEST(Mos2Trunc, OnlyGateChargesLowerTheStep)
{
    KitBench bench("Mos1", "tox=1e-7 cj=1e-4", "w=10u l=1u ad=1e-11");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    const int base = bench.instance()->stateBase;
    ASSERT_TRUE(bench.settle(modeTransient | initFloating, solution(bench, 5.0, 3.0, 0.0, 0.0)));
    bench.holdHistory(1e-9);
    double* state0 = circuit->stateVectors[0];
    state0[base + MOS_QBD] += 1e-12;
    state0[base + MOS_CQBD] += 1e-3;
    double step = 1.0;
    ASSERT_EQ(MOS2trunc(bench.model(), circuit, &step), ERR_OK);
    EXPECT_EQ(step, 1.0);
    for (int slot : MOS_GATE_CHARGE_SLOTS) {
        double alone = 1.0;
        const double saved = state0[base + slot + 1];
        state0[base + slot + 1] += 1e-3;
        CKTchargeTruncation(base + slot, circuit, &alone);
        state0[base + slot + 1] = saved;
        EXPECT_EQ(alone, 1.0) << slot;
    }
    state0[base + MOS_QGD] += 1e-12;
    state0[base + MOS_CQGD] += 1e-3;
    double lowered = 1.0;
    CKTchargeTruncation(base + MOS_QGD, circuit, &lowered);
    ASSERT_LT(lowered, 1.0);
    step = 1.0;
    ASSERT_EQ(MOS2trunc(bench.model(), circuit, &step), ERR_OK);
    EXPECT_EQ(step, lowered);
}

// The distortion coefficients at a bias, from the operating point in
// rhsOld.
const MosDistortion& distortionAt(KitBench& bench, const std::vector<double>& x)
{
    for (size_t i = 0; i < x.size(); i++)
        bench.circuit()->rhsOld[bench.unknowns()[i].equation] = x[i];
    EXPECT_EQ(MOS1distortion(distoSetup, bench.model(), bench.circuit()), ERR_OK);
    return mos(bench)->disto;
}

// Bulk at -1 V, gate 3 V, drain 5 V: sarg = sqrt(1.7), b1 = -0.25 / sarg,
// b2 = b1 / (2 * 1.7), vgst = 3 - 1.233590 = 1.766410, betap = 2.2e-4:
// idYY = betap (b1^2 - vgst b2) / 2 = 1.50019e-5, idXX = betap / 2,
// idXY = -betap b1 (the mixed term is the plain derivative).
TEST(Mos1Distortion, DrainCoefficientsInSaturation)
{
    KitBench bench("Mos1", "vto=1 kp=2e-5 gamma=0.5 phi=0.7 lambda=0.02", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    const MosDistortion& c = distortionAt(bench, solution(bench, 5.0, 3.0, 0.0, -1.0));
    const double sarg = std::sqrt(1.7);
    const double b1 = -0.25 / sarg;
    EXPECT_NEAR(c.drain.second[0], 1.1e-4, 1e-12);
    EXPECT_NEAR(c.drain.second[1], 1.50019e-5, 1e-10);
    EXPECT_NEAR(c.drain.second[3], -2.2e-4 * b1, 1e-12);
    EXPECT_EQ(mos(bench)->conductionMode, 1);
    // Modes 2 and 3 are no products.
    EXPECT_EQ(MOS1distortion(2, bench.model(), bench.circuit()), ERR_NO_PARAM);
    EXPECT_EQ(MOS1distortion(3, bench.model(), bench.circuit()), ERR_NO_PARAM);
    // Cut-off: every drain coefficient is 0.
    const MosDistortion& off = distortionAt(bench, solution(bench, 5.0, 0.5, 0.0, -1.0));
    for (double v : off.drain.second)
        EXPECT_EQ(v, 0.0);
    for (double v : off.drain.third)
        EXPECT_EQ(v, 0.0);
}

// In -tPhi/2 < vgst <= 0 the gate charges' second-order coefficients are
// half the slope of the capacitances the load integrates (the asked cgs
// and cgb, twice the Meyer half-values), taken in vgs by central
// differences: cgs is linear there, so the difference is exact.
TEST(Mos1Distortion, GateChargeCoefficientsFollowTheFullCapacitances)
{
    KitBench bench("Mos1", "vto=1 kp=2e-5 tox=1e-7 phi=0.7", "w=100u l=10u");
    ASSERT_EQ(bench.failure(), "");
    auto capacitances = [&](double vgs, double* cgs, double* cgb) {
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, solution(bench, 2.0, vgs, 0.0, 0.0)));
        bench.load(modeDcOp | initSmallSignal);
        *cgs = ask(bench, MOS1_CAPGS);
        *cgb = ask(bench, MOS1_CAPGB);
    };
    // von = vto = 1; vgst = -0.2 is inside (-0.35, 0].
    const double vgs = 0.8;
    const double h = 0.01;
    double cgsUp = 0, cgbUp = 0, cgsDown = 0, cgbDown = 0;
    capacitances(vgs + h, &cgsUp, &cgbUp);
    capacitances(vgs - h, &cgsDown, &cgbDown);
    const MosDistortion& c = distortionAt(bench, solution(bench, 2.0, vgs, 0.0, 0.0));
    const double cox = 3.45314379969e-4 * 100e-6 * 10e-6;
    EXPECT_NEAR(c.qgsCoef2, 0.5 * (cgsUp - cgsDown) / (2 * h), 1e-6 * cox);
    EXPECT_NEAR(c.qgbCoef2, 0.5 * (cgbUp - cgbDown) / (2 * h), 1e-6 * cox);
    // By hand: Cgs = (2/3) Cox (1 + 2 vgst / tPhi), Cgb = -Cox vgst / tPhi.
    EXPECT_NEAR(c.qgsCoef2, 2.0 * cox / (3.0 * 0.7), 1e-9 * cox);
    EXPECT_NEAR(c.qgbCoef2, -cox / (2.0 * 0.7), 1e-9 * cox);
}

} // namespace
