// The MESA kind's set and ask operations, its setup and unprepare, the
// starts of its load and its channel at vds = 0, on a lone instance of the
// harness's bench; and the helpers it shares with the heterostructure FETs.
#include "kit_bench.h"

#include "circuit/util/errors.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/bipolar/mesa/mesa_defs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

MesaInstance* mesa(const KitBench& bench)
{
    return reinterpret_cast<MesaInstance*>(bench.instance());
}

const MesaModel* mesaModel(const KitBench& bench)
{
    return reinterpret_cast<const MesaModel*>(bench.model());
}

double ask(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(MESAask(bench.circuit(), bench.instance(), id, &value, nullptr), ERR_OK) << id;
    return value.rValue;
}

double askModel(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(MESAmodelAsk(bench.circuit(), bench.model(), id, &value), ERR_OK) << id;
    return value.rValue;
}

TEST(MesaParams, UnitsOfTheCardAndTheAsks)
{
    KitBench bench("MESA", "nmf phib=0.8 tphib=0.001 tf=27 tmu=50 vt0=-1", "w=1e-5 l=2e-6 m=4 td=27");
    ASSERT_EQ(bench.failure(), "");
    // eV to joule: 0.8 * 1.6021918e-19; Celsius to kelvin, asked as kept.
    EXPECT_DOUBLE_EQ(askModel(bench, MESA_MOD_PHIB), 1.28175344e-19);
    EXPECT_DOUBLE_EQ(askModel(bench, MESA_MOD_TPHIB), 1.6021918e-22);
    EXPECT_DOUBLE_EQ(askModel(bench, MESA_MOD_TF), 300.15);
    EXPECT_DOUBLE_EQ(askModel(bench, MESA_MOD_TMU), 323.15);
    // vt0 and vto are one field.
    EXPECT_EQ(askModel(bench, MESA_MOD_VTO), -1.0);
    // Without rd and rs the reported conductances are the largest double;
    // vcrit is never computed.
    EXPECT_EQ(askModel(bench, MESA_MOD_DRAINCONDUCT), DBL_MAX);
    EXPECT_EQ(askModel(bench, MESA_MOD_VCRIT), 0.0);
    // The instance keeps kelvin and answers Celsius; w is asked times m.
    EXPECT_DOUBLE_EQ(mesa(bench)->td, 300.15);
    EXPECT_DOUBLE_EQ(ask(bench, MESA_TD), 27.0);
    EXPECT_DOUBLE_EQ(ask(bench, MESA_WIDTH), 4e-5);
    EXPECT_DOUBLE_EQ(ask(bench, MESA_LENGTH), 2e-6);
    // Not given: ts is the circuit's 27 degrees, lambdahf is lambda.
    EXPECT_DOUBLE_EQ(ask(bench, MESA_TS), 27.0);
    EXPECT_DOUBLE_EQ(askModel(bench, MESA_MOD_LAMBDAHF), 0.045);
    ParamValue none {};
    EXPECT_EQ(MESAmodelAsk(bench.circuit(), bench.model(), MESA_MOD_NMF, &none), ERR_NO_PARAM);
    EXPECT_EQ(MESAmodelAsk(bench.circuit(), bench.model(), 133, &none), ERR_NO_PARAM);
}

TEST(MesaParams, OnlyLevelsTwoToFourAreTaken)
{
    KitBench bench("MESA", "nmf level=3", "");
    ASSERT_EQ(bench.failure(), "");
    for (double level : { 1.0, 5.0, 2.5, 0.0 }) {
        ParamValue v {};
        v.rValue = level;
        EXPECT_EQ(MESAsetModelParam(MESA_MOD_LEVEL, &v, bench.model()), ERR_BAD_VALUE) << level;
        EXPECT_EQ(mesaModel(bench)->level, 3.0);
    }
    ParamValue four {};
    four.rValue = 4.0;
    EXPECT_EQ(MESAsetModelParam(MESA_MOD_LEVEL, &four, bench.model()), ERR_OK);
    EXPECT_EQ(mesaModel(bench)->level, 4.0);
}

TEST(MesaParams, PChannelBecomesNChannelWithOneMessage)
{
    KitBench bench("MESA", "nmf", "");
    ASSERT_EQ(bench.failure(), "");
    ParamValue flag {};
    // A zero flag says nothing and changes nothing.
    testing::internal::CaptureStderr();
    ASSERT_EQ(MESAsetModelParam(MESA_MOD_PMF, &flag, bench.model()), ERR_OK);
    flag.iValue = 1;
    ASSERT_EQ(MESAsetModelParam(MESA_MOD_PMF, &flag, bench.model()), ERR_OK);
    int states = 0;
    ASSERT_EQ(MESAprepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Only nmf model type supported, set to nmf\n");
    ParamValue type {};
    ASSERT_EQ(MESAmodelAsk(bench.circuit(), bench.model(), MESA_MOD_TYPE, &type), ERR_OK);
    EXPECT_STREQ(type.sValue, "nmf");
    // Any other type is made n-channel at prepare, with the message.
    reinterpret_cast<MesaModel*>(bench.model())->channelType = -1;
    testing::internal::CaptureStderr();
    ASSERT_EQ(MESAprepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Only nmf model type supported, set to nmf\n");
    EXPECT_EQ(mesaModel(bench)->channelType, 1);
}

TEST(MesaParams, CurrentAndPowerAreRefusedDuringAc)
{
    KitBench bench("MESA", "nmf", "");
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->currentAnalysis |= RUNNING_AC;
    for (const auto& [id, code] : { std::pair { MESA_CS, ERR_ASK_CURRENT }, std::pair { MESA_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(MESAask(bench.circuit(), bench.instance(), id, &value, nullptr), code);
        ASSERT_NE(pendingErrorMessage, nullptr);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available in ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "MESAask");
        mem_release(inp_error_text(code));
    }
    bench.circuit()->currentAnalysis = 0;
}

TEST(MesaParams, CurrentsPowerAndConductancesScaleByTheMultiplier)
{
    KitBench bench("MESA", "nmf ggr=0", "m=3");
    ASSERT_EQ(bench.failure(), "");
    // Drain 1 V, gate and source 0.
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, { 1.0, 0.0, 0.0 }));
    const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    const double cd = s[MESA_S_CD];
    const double cg = s[MESA_S_CG];
    EXPECT_GT(cd, 1e-3);
    EXPECT_DOUBLE_EQ(ask(bench, MESA_CD), 3.0 * cd);
    EXPECT_DOUBLE_EQ(ask(bench, MESA_GM), 3.0 * s[MESA_S_GM]);
    EXPECT_EQ(ask(bench, MESA_VGD), -1.0);
    EXPECT_DOUBLE_EQ(ask(bench, MESA_CS), -3.0 * (cd + cg));
    // cd vd + cg vg - (cd + cg) vs at vd = 1, vg = vs = 0.
    EXPECT_DOUBLE_EQ(ask(bench, MESA_POWER), 3.0 * cd);
}

TEST(MesaSetup, InternalNodesComeAndGo)
{
    {
        KitBench bench("MESA", "nmf", "");
        ASSERT_EQ(bench.failure(), "");
        // No resistances: every element folds onto the terminals.
        EXPECT_EQ(bench.unknowns().size(), 3u);
        const MesaInstance* here = mesa(bench);
        EXPECT_EQ(here->e.drainPrimeDrainPrime, here->e.drainDrain);
        EXPECT_EQ(here->e.sourcePrmPrmSourcePrmPrm, here->e.sourceSource);
        EXPECT_EQ(here->e.gatePrimeGatePrime, here->e.gateGate);
        EXPECT_EQ(here->e.gatePrimeDrainPrmPrm, here->e.gatePrimeDrainPrime);
    }
    KitBench bench("MESA", "nmf rs=2 rg=1 rf=3", "");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_EQ(bench.unknowns().size(), 6u);
    for (const char* name : { "x1#source", "x1#gate", "x1#gd" })
        EXPECT_GE(bench.unknownIndex(name), 0) << name;
    MesaInstance* here = mesa(bench);
    const int* t = here->header.terminalNodes;
    // s'' falls onto s' (ri = 0), d' onto d (rd = 0), d'' is its own.
    EXPECT_EQ(here->sourcePrmPrmNode, here->sourcePrimeNode);
    EXPECT_EQ(here->drainPrimeNode, t[FET_DRAIN]);
    EXPECT_NE(here->drainPrmPrmNode, here->drainPrimeNode);
    // A second setup (the pole-zero one) keeps the nodes, with new slots.
    const int gate = here->gatePrimeNode;
    int states = 0;
    ASSERT_EQ(MESAprepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(here->gatePrimeNode, gate);
    EXPECT_EQ(states, 20);
    // Unprepare removes s' and, with it, the s'' that fell onto it.
    ASSERT_EQ(MESAunprepare(bench.model(), bench.circuit()), ERR_OK);
    EXPECT_EQ(here->sourcePrimeNode, 0);
    EXPECT_EQ(here->sourcePrmPrmNode, 0);
    EXPECT_EQ(here->gatePrimeNode, 0);
    EXPECT_EQ(here->drainPrmPrmNode, 0);
    EXPECT_EQ(here->drainPrimeNode, t[FET_DRAIN]);
}

TEST(MesaLoad, StartsOfTheJunctionInitialisationCountAsUnconverged)
{
    // Not off: both gate junctions at -1 V and the charge branches at 0;
    // off: everything at 0.
    for (const auto& [card, start] : { std::pair { "", -1.0 }, std::pair { "off", 0.0 } }) {
        KitBench bench("MESA", "nmf", card);
        ASSERT_EQ(bench.failure(), "");
        bench.circuit()->nonConverged = 0;
        ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
        const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
        EXPECT_EQ(s[MESA_S_VGS], start) << card;
        EXPECT_EQ(s[MESA_S_VGD], start) << card;
        EXPECT_EQ(s[MESA_S_VGSPP], 0.0) << card;
        EXPECT_EQ(s[MESA_S_VGDPP], 0.0) << card;
        EXPECT_EQ(bench.circuit()->nonConverged, 1) << card;
    }
}

TEST(MesaLoad, BypassRestampsTheStoredPoint)
{
    // An iterate the last load already settled at: with bypass on, the
    // sixteen stored values are stamped again, and the matrix and the
    // row currents are those of the full evaluation.
    KitBench bench("MESA", "nmf level=2 ggr=40 rs=2 rd=2 rg=1 ri=3 rf=3", "m=2");
    ASSERT_EQ(bench.failure(), "");
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("Drain")] = 1.0;
    x[bench.unknownIndex("x1#drain")] = 0.99;
    x[bench.unknownIndex("x1#gd")] = 0.98;
    x[bench.unknownIndex("Gate")] = -0.2;
    x[bench.unknownIndex("x1#gate")] = -0.21;
    x[bench.unknownIndex("x1#source")] = 0.01;
    x[bench.unknownIndex("x1#gs")] = 0.02;
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
    const KitMatrix full = bench.stamps();
    const std::vector<double> current = bench.residual(x);
    bench.circuit()->bypass = 1;
    ASSERT_EQ(bench.load(modeDcOp | initFloating), ERR_OK);
    bench.circuit()->bypass = 0;
    EXPECT_EQ(bench.stamps(), full);
    const std::vector<double> again = bench.residual(x);
    for (size_t i = 0; i < again.size(); i++)
        EXPECT_DOUBLE_EQ(again[i], current[i]) << bench.unknowns()[i].name;
    // The stamps are the stored ones: a changed stored gm shows at
    // (d', g') times m = 2.
    bench.circuit()->stateVectors[0][bench.instance()->stateBase + MESA_S_GM] += 1e-3;
    bench.circuit()->bypass = 1;
    ASSERT_EQ(bench.load(modeDcOp | initFloating), ERR_OK);
    bench.circuit()->bypass = 0;
    const int dp = bench.unknownIndex("x1#drain");
    const int gp = bench.unknownIndex("x1#gate");
    EXPECT_NEAR(bench.stamps()[dp][gp], full[dp][gp] + 2e-3, 1e-12);
}

TEST(MesaChannel, AtZeroDrainVoltageTheGateCapacitancesAreEqual)
{
    for (const char* level : { "level=2 alpha=0.5", "level=3", "level=4" }) {
        KitBench bench("MESA", std::string("nmf ") + level, "");
        ASSERT_EQ(bench.failure(), "");
        MesaInstance* here = mesa(bench);
        const MesaModel* model = mesaModel(bench);
        MesaChannel (*channels[])(MesaInstance*, const MesaModel*, double, double, double) = { MESAchannel2,
            MESAchannel3, MESAchannel4 };
        const MesaChannel c = channels[static_cast<int>(model->level) - 2](here, model, -0.3, 0.0, here->tVto);
        // vdse = 0: both are cf + (2/3) cgc (1 - 1/4).
        EXPECT_GT(c.capgs, here->cf) << level;
        EXPECT_DOUBLE_EQ(c.capgs, c.capgd) << level;
        // No current and no transconductance; the knee pieces vanish, so
        // gds is the channel conductance itself.
        EXPECT_EQ(c.cdrain, 0.0) << level;
        EXPECT_EQ(c.gm, 0.0) << level;
        EXPECT_EQ(here->acPieces[5], 0.0) << level;
        EXPECT_DOUBLE_EQ(c.gds, here->acPieces[0] + here->acPieces[4]) << level;
        EXPECT_GT(c.gds, 0.0) << level;
    }
}

TEST(HfetaShared, GateLeakAndDispersionWeight)
{
    // i = ggrwl v e^(-v del / vt): its conductance is the derivative,
    // checked by a central difference at reverse and forward bias.
    for (double v : { -1.0, -0.2, 0.3 }) {
        double i = 0.0, g = 0.0, ip = 0.0, im = 0.0, unused = 0.0;
        HFETAgateLeak(8e-10, v, 0.04, 0.0258, &i, &g);
        HFETAgateLeak(8e-10, v + 1e-6, 0.04, 0.0258, &ip, &unused);
        HFETAgateLeak(8e-10, v - 1e-6, 0.04, 0.0258, &im, &unused);
        EXPECT_NEAR(g, (ip - im) / 2e-6, 1e-6 * std::fabs(g)) << v;
        EXPECT_DOUBLE_EQ(i, 8e-10 * v * std::exp(-v * 0.04 / 0.0258)) << v;
    }
    // Half at the centre, all of it ten widths above, none ten below.
    EXPECT_DOUBLE_EQ(HFETAdispersionWeight(1e6, 1e6, 1e5), 0.5);
    EXPECT_NEAR(HFETAdispersionWeight(2e6, 1e6, 1e5), 1.0, 1e-8);
    EXPECT_NEAR(HFETAdispersionWeight(0.0, 1e6, 1e5), 0.0, 1e-8);
}

} // namespace
