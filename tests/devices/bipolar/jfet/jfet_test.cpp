// The JFET's set and ask operations, its setup and unprepare, and the
// starts of its load, on a lone instance of the harness's bench.
#include "kit_bench.h"

#include "circuit/util/errors.h"
#include "devices/bipolar/jfet/jfet_defs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The cast is unchecked, so the helper is valid only for a bench built with the "JFET" kind, as
// the benches in these tests are.
const JfetInstance* jfet(const KitBench& bench)
{
    return reinterpret_cast<const JfetInstance*>(bench.instance());
}

// Reads the real member of the answer, so it suits ids that answer with a real number. A refused
// id is recorded as a failure under its number, but the test goes on with whatever the zeroed
// value holds.
double ask(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(JFETask(bench.circuit(), bench.instance(), id, &value, nullptr), ERR_OK) << id;
    return value.rValue;
}

TEST(JfetParams, InitialConditionVector)
{
    KitBench bench("JFET", "", "");
    ASSERT_EQ(bench.failure(), "");
    auto* here = const_cast<JfetInstance*>(jfet(bench));
    double values[3] = { 1.5, -0.5, 2.0 };
    ParamValue v {};
    // The parameter points at the local array rather than holding numbers, so a later write to
    // values is what the next set call sees.
    v.v.vec.rVec = values;
    // One value sets ic-vds alone.
    v.v.numValue = 1;
    ASSERT_EQ(JFETsetParam(JFET_IC, &v, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(here->icVDS, 1.5);
    EXPECT_TRUE(DEVgiven(here->given, JFET_ICVDS_GIVEN));
    // The given flags are tracked per voltage: a vector of one must leave ic-vgs marked as not
    // given.
    EXPECT_FALSE(DEVgiven(here->given, JFET_ICVGS_GIVEN));
    // Two set both; three are refused and change nothing.
    v.v.numValue = 2;
    ASSERT_EQ(JFETsetParam(JFET_IC, &v, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(here->icVGS, -0.5);
    // Changing the first value before the refused call makes a partial write visible: icVDS would
    // then read 9 instead of 1.5.
    values[0] = 9.0;
    v.v.numValue = 3;
    EXPECT_EQ(JFETsetParam(JFET_IC, &v, bench.instance(), nullptr), ERR_NO_PARAM);
    EXPECT_EQ(here->icVDS, 1.5);
    ParamValue asked {};
    // The vector id can be set but not asked.
    EXPECT_EQ(JFETask(bench.circuit(), bench.instance(), JFET_IC, &asked, nullptr), ERR_NO_PARAM);
}

TEST(JfetParams, ChannelTypeFlags)
{
    KitBench bench("JFET", "", "");
    ASSERT_EQ(bench.failure(), "");
    // Neither flag: the setup makes it n-channel.
    ParamValue type {};
    ASSERT_EQ(JFETmodelAsk(bench.circuit(), bench.model(), JFET_MOD_TYPE, &type), ERR_OK);
    EXPECT_STREQ(type.sValue, "njf");
    ParamValue flag {};
    flag.iValue = 1;
    ASSERT_EQ(JFETsetModelParam(JFET_MOD_PJF, &flag, bench.model()), ERR_OK);
    // A zero njf changes nothing.
    flag.iValue = 0;
    // The order matters: the type is already pjf here, so reading pjf afterwards shows that the
    // zero flag was ignored rather than taken as a choice of n-channel.
    ASSERT_EQ(JFETsetModelParam(JFET_MOD_NJF, &flag, bench.model()), ERR_OK);
    ASSERT_EQ(JFETmodelAsk(bench.circuit(), bench.model(), JFET_MOD_TYPE, &type), ERR_OK);
    EXPECT_STREQ(type.sValue, "pjf");
    // The flag id is refused when asked; the type is read back as text through JFET_MOD_TYPE.
    EXPECT_EQ(JFETmodelAsk(bench.circuit(), bench.model(), JFET_MOD_NJF, &type), ERR_NO_PARAM);
}

TEST(JfetParams, AsksScaleByTheMultiplier)
{
    KitBench bench("JFET", "", "area=2 m=3 temp=27");
    ASSERT_EQ(bench.failure(), "");
    // The instance keeps kelvin, 27 + 273.15, while the ask answers in degrees Celsius.
    EXPECT_DOUBLE_EQ(jfet(bench)->temp, 300.15);
    EXPECT_DOUBLE_EQ(ask(bench, JFET_TEMP), 27.0);
    // The asked area includes the multiplier: 2 * 3 = 6.
    EXPECT_EQ(ask(bench, JFET_AREA), 6.0);
    // vgs 0, vds 5: Id = beta area vgst^2 = 8e-4 per device, 3 devices.
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, { 5.0, 0.0, 0.0 }));
    EXPECT_NEAR(ask(bench, JFET_CD), 2.4e-3, 1e-9);
    // Per device gm = 2 beta area vgst = 2 * 2e-4 * 2 = 8e-4 S, so three devices give 2.4e-3 S.
    EXPECT_NEAR(ask(bench, JFET_GM), 3.0 * 2e-4 * 2.0 * 2.0, 1e-12);
    EXPECT_EQ(ask(bench, JFET_VGS), 0.0);
    // Voltages are not scaled by m: vgd = 0 - 5.
    EXPECT_NEAR(ask(bench, JFET_VGD), -5.0, 1e-12);
    // -(id + ig) m, and the power id vd + ig vg - (id + ig) vs times m.
    EXPECT_NEAR(ask(bench, JFET_CS), -2.4e-3, 1e-9);
    // Gate and source are at 0 V, which leaves id vd = 2.4e-3 * 5 = 12 mW.
    EXPECT_NEAR(ask(bench, JFET_POWER), 5.0 * 2.4e-3, 1e-8);
}

TEST(JfetParams, CurrentAndPowerAreRefusedDuringAc)
{
    KitBench bench("JFET", "", "");
    ASSERT_EQ(bench.failure(), "");
    // The refusal depends on this flag, so setting the bit is enough and no AC analysis has to
    // run.
    bench.circuit()->currentAnalysis |= RUNNING_AC;
    for (const auto& [id, code] : { std::pair { JFET_CS, ERR_ASK_CURRENT }, std::pair { JFET_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(JFETask(bench.circuit(), bench.instance(), id, &value, nullptr), code);
        ASSERT_NE(pendingErrorMessage, nullptr);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available for ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "JFETask");
        // The text is released on each pass, before the next id posts its own message.
        mem_release(inp_error_text(code));
    }
    bench.circuit()->currentAnalysis = 0;
}

TEST(JfetSetup, InternalNodesComeAndGo)
{
    {
        KitBench bench("JFET", "", "");
        ASSERT_EQ(bench.failure(), "");
        // No resistances, no internal nodes.
        EXPECT_EQ(bench.unknowns().size(), 3u);
        const JfetInstance* here = jfet(bench);
        // Without a resistance the internal node is an alias of the terminal's node.
        EXPECT_EQ(here->fet.drainPrimeNode, here->header.terminalNodes[FET_DRAIN]);
        EXPECT_EQ(here->fet.sourcePrimeNode, here->header.terminalNodes[FET_SOURCE]);
        ASSERT_EQ(JFETdescriptor.unprepare(bench.model(), bench.circuit()), ERR_OK);
        // Unprepare must leave an alias alone, since the setup made no node for it.
        EXPECT_EQ(here->fet.drainPrimeNode, here->header.terminalNodes[FET_DRAIN]);
    }
    KitBench bench("JFET", "rd=10 rs=10", "");
    ASSERT_EQ(bench.failure(), "");
    // Three terminals and the two internal nodes.
    ASSERT_EQ(bench.unknowns().size(), 5u);
    EXPECT_GE(bench.unknownIndex("x1#drain"), 0);
    EXPECT_GE(bench.unknownIndex("x1#source"), 0);
    const JfetInstance* here = jfet(bench);
    // Both numbers are saved now because the second setup and unprepare below work on the same
    // fields.
    const int drain = here->fet.drainPrimeNode;
    const int source = here->fet.sourcePrimeNode;
    // The source's node is made first; a second setup keeps both.
    EXPECT_LT(source, drain);
    int states = 0;
    ASSERT_EQ(JFETprepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(here->fet.drainPrimeNode, drain);
    // The counter started at 0 and the bench has one instance, so this is the number of state
    // slots one JFET takes.
    EXPECT_EQ(states, 13);
    ASSERT_EQ(JFETdescriptor.unprepare(bench.model(), bench.circuit()), ERR_OK);
    // These nodes were made by the setup, so unlike the aliases above they are reset to 0.
    EXPECT_EQ(here->fet.drainPrimeNode, 0);
    EXPECT_EQ(here->fet.sourcePrimeNode, 0);
}

TEST(JfetSetup, DepletionCoefficientIsLimited)
{
    KitBench bench("JFET", "fc=0.99", "");
    ASSERT_EQ(bench.failure(), "");
    EXPECT_EQ(reinterpret_cast<const JfetModel*>(bench.model())->fc, 0.95);
}

TEST(JfetLoad, StartsOfTheJunctionInitialisation)
{
    // Not off: both junctions start at -1 V; off: at 0.
    for (const auto& [card, start] : { std::pair { "", -1.0 }, std::pair { "off", 0.0 } }) {
        KitBench bench("JFET", "", card);
        ASSERT_EQ(bench.failure(), "");
        // No bias is settled first: in this mode the load chooses the junction voltages itself.
        ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
        // An instance's states start at its stateBase, and the FET_STATE constants are offsets
        // from there.
        const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
        EXPECT_EQ(s[FET_STATE_VGS], start) << card;
        EXPECT_EQ(s[FET_STATE_VGD], start) << card;
    }
}

TEST(JfetLoad, SmallSignalInitialisationStoresCapacitances)
{
    KitBench bench("JFET", "cgs=2p cgd=1p", "");
    ASSERT_EQ(bench.failure(), "");
    // vgs 0, vgd -3: capgs = cgs, capgd = cgd / sqrt(1 + 3 / pb) = 0.5 pF.
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, { 3.0, 0.0, 0.0 }));
    // The settle has to come first, because the capacitances are taken at the bias it reached.
    ASSERT_EQ(bench.load(modeSmallSignal | initSmallSignal), ERR_OK);
    const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    // After this load the charge slots hold capacitances in farads, not charges.
    EXPECT_NEAR(s[FET_STATE_QGS], 2e-12, 1e-20);
    EXPECT_NEAR(s[FET_STATE_QGD], 0.5e-12, 1e-20);
    // This load stores its results in the states and must add nothing to the matrix.
    for (const auto& row : bench.stamps()) {
        for (double entry : row)
            EXPECT_EQ(entry, 0.0);
    }
}

} // namespace
