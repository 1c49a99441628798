// The resistor: value rules, geometry, the two temperature corrections,
// the loads, and the asks.
#include "passive_fixture.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <limits>

namespace {

using ResistorTest = PassiveCircuit;


TEST_F(ResistorTest, ZeroValueBecomesOneMilliohm)
{
    struct Case {
        const char* what;
        double given;
        double stored;
    };
    const Case cases[] = {
        { "exact zero", 0.0, 0.001 },
        { "within three ulps of zero", std::numeric_limits<double>::denorm_min() * 3, 0.001 },
        { "a small real value is kept", 1e-9, 1e-9 },
        { "a negative value is kept", -50.0, -50.0 },
    };
    for (const Case& c : cases) {
        InstanceHeader* r = resistor(("r_" + std::to_string(&c - cases)).c_str(), "1", "0", c.given);
        EXPECT_DOUBLE_EQ(ask(r, RES_RESIST), c.stored) << c.what;
    }
}

TEST_F(ResistorTest, DividerSolvesToQuarterOfTheSupply)
{
    // V1 1 0 10; R1 1 2 3k; R2 2 0 1k: V(2) = 10 * 1k / 4k = 2.5 V, and the
    // source carries -10 V / 4k = -2.5 mA (current flows out of its + end).
    InstanceHeader* v1 = source("v1", "1", "0", 10);
    resistor("r1", "1", "2", 3e3);
    resistor("r2", "2", "0", 1e3);
    setUp();
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(voltage("1"), 10, 1e-12);
    EXPECT_NEAR(voltage("2"), 2.5, 1e-12);
    EXPECT_NEAR(branchCurrent(v1), -2.5e-3, 1e-15);
}

TEST_F(ResistorTest, SheetResistanceAndScale)
{
    // rsh * (l - short) / (w - narrow) = 100 * 10u / 2u = 500 ohm; scale 2
    // halves the conductance to 1 mS.
    ModelHeader* sheet = model(TYPE_RESISTOR, "sheet", { { RES_MOD_RSH, 100 } });
    InstanceHeader* plain = instance(TYPE_RESISTOR, "ra", "1", "0", { { RES_LENGTH, 10e-6 }, { RES_WIDTH, 2e-6 } }, sheet);
    InstanceHeader* scaled = instance(TYPE_RESISTOR, "rb", "2", "0",
                                      { { RES_LENGTH, 10e-6 }, { RES_WIDTH, 2e-6 }, { RES_SCALE, 2 } }, sheet);
    // narrow and short come off the drawn sizes: 100 * (12u - 2u) / (3u - 1u).
    ModelHeader* trimmed =
        model(TYPE_RESISTOR, "trimmed", { { RES_MOD_RSH, 100 }, { RES_MOD_NARROW, 1e-6 }, { RES_MOD_SHORT, 2e-6 } });
    InstanceHeader* trim = instance(TYPE_RESISTOR, "rc", "3", "0", { { RES_LENGTH, 12e-6 }, { RES_WIDTH, 3e-6 } }, trimmed);
    setUp();
    EXPECT_DOUBLE_EQ(ask(plain, RES_RESIST), 500);
    EXPECT_DOUBLE_EQ(reinterpret_cast<ResistorInstance*>(plain)->conductance, 1 / 500.0);
    EXPECT_DOUBLE_EQ(reinterpret_cast<ResistorInstance*>(scaled)->conductance, 1 / 1000.0);
    EXPECT_DOUBLE_EQ(ask(trim, RES_RESIST), 500);
    EXPECT_TRUE(messages().empty()) << messages();
}

TEST_F(ResistorTest, MissingValueWarnsAndConductsOneMillisiemens)
{
    // No value, no rsh; and an rsh model without a length: both fall back.
    InstanceHeader* bare = instance(TYPE_RESISTOR, "rbare", "1", "0");
    ModelHeader* sheet = model(TYPE_RESISTOR, "sheet", { { RES_MOD_RSH, 100 } });
    instance(TYPE_RESISTOR, "rshort", "1", "0", { { RES_WIDTH, 1e-6 } }, sheet);
    setUp();
    EXPECT_DOUBLE_EQ(reinterpret_cast<ResistorInstance*>(bare)->conductance, 1e-3);
    EXPECT_NE(messages().find("Warning: rbare: resistance = 0 ohm, set to 1000 ohm\n"), std::string::npos);
    EXPECT_NE(messages().find("Warning: rshort: resistance = 0 ohm, set to 1000 ohm\n"), std::string::npos);

    // Each temperature pass warns again: the value was never given.
    recording_frontend()->errors.clear();
    ASSERT_EQ(CKTtemperatureAll(circuit), ERR_OK);
    EXPECT_NE(messages().find("rbare: resistance = 0 ohm"), std::string::npos);
}

TEST_F(ResistorTest, ModelAndInstanceCoefficientsActSeparately)
{
    // Circuit at 37 C with model tnom 37 C: the model factor is
    // 1 + 0.01 * 0 = 1. The instance factor counts from 300.15 K (27 C):
    // 1 + 0.01 * 10 = 1.1. So 1 V across 1k draws 1/1100 A.
    circuit->temp = 310.15;
    ModelHeader* warm = model(TYPE_RESISTOR, "warm", { { RES_MOD_TNOM, 37 }, { RES_MOD_TC1, 0.01 } });
    InstanceHeader* v1 = source("v1", "1", "0", 1);
    InstanceHeader* r1 = instance(TYPE_RESISTOR, "r1", "1", "0", { { RES_RESIST, 1e3 }, { RES_TC1, 0.01 } }, warm);
    setUp();
    EXPECT_DOUBLE_EQ(reinterpret_cast<ResistorInstance*>(r1)->conductance, 1e-3);
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(branchCurrent(v1), -1.0 / 1100, 1e-15);
    // The asks report what flows, the instance factor included.
    EXPECT_NEAR(ask(r1, RES_CURRENT), 1.0 / 1100, 1e-15);
    EXPECT_NEAR(ask(r1, RES_POWER), 1.0 / 1100, 1e-15);
}

TEST_F(ResistorTest, ModelCoefficientsCountFromTnom)
{
    // tnom 27 C, circuit 127 C: dT = 100, factor 1 + 0.001*100 + 1e-5*100^2
    // = 1.2; with m = 2 in parallel, 1k draws 2 / 1200 S.
    circuit->temp = 400.15;
    ModelHeader* hot = model(TYPE_RESISTOR, "hot", { { RES_MOD_TC1, 1e-3 }, { RES_MOD_TC2, 1e-5 } });
    InstanceHeader* r1 = instance(TYPE_RESISTOR, "r1", "1", "0", { { RES_RESIST, 1e3 }, { RES_M, 2 } }, hot);
    setUp();
    EXPECT_NEAR(reinterpret_cast<ResistorInstance*>(r1)->conductance, 1.0 / 1200, 1e-15);
    // The instance coefficients are 0, so the load adds m * conductance;
    // but the ask of the resistance reports the value per parallel unit.
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(entry(equation("1"), equation("1")).real, 2.0 / 1200, 1e-15);
    EXPECT_DOUBLE_EQ(ask(r1, RES_RESIST), 500);
}

TEST_F(ResistorTest, GivenTemperatureIgnoresDtemp)
{
    InstanceHeader* both = instance(TYPE_RESISTOR, "r1", "1", "0", { { RES_RESIST, 1e3 }, { RES_TEMP, 50 }, { RES_DTEMP, 5 } });
    InstanceHeader* offset = instance(TYPE_RESISTOR, "r2", "1", "0", { { RES_RESIST, 1e3 }, { RES_DTEMP, 5 } });
    testing::internal::CaptureStdout();
    setUp();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "r1: Instance temperature specified, dtemp ignored\n");
    auto* first = reinterpret_cast<ResistorInstance*>(both);
    EXPECT_DOUBLE_EQ(first->temp + first->dtemp, 323.15);
    EXPECT_DOUBLE_EQ(ask(both, RES_TEMP), 50);
    EXPECT_DOUBLE_EQ(ask(both, RES_DTEMP), 0);
    auto* second = reinterpret_cast<ResistorInstance*>(offset);
    EXPECT_DOUBLE_EQ(second->temp + second->dtemp, 305.15);
}

TEST_F(ResistorTest, AcValueActsOnlyInTheSmallSignalLoad)
{
    // ac = 2k on a 1k resistor: the DC load stamps 1 mS, the AC load 0.5 mS.
    InstanceHeader* r1 = instance(TYPE_RESISTOR, "r1", "1", "0", { { RES_RESIST, 1e3 }, { RES_ACRESIST, 2e3 } });
    instance(TYPE_RESISTOR, "r2", "2", "0", { { RES_RESIST, 1e3 } });
    setUp();
    int n1 = equation("1");
    int n2 = equation("2");
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_DOUBLE_EQ(entry(n1, n1).real, 1e-3);
    sparse_clear(circuit->matrix);
    ASSERT_EQ(RESloadAc(circuit->modelHeads[TYPE_RESISTOR], circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(entry(n1, n1).real, 0.5e-3);
    EXPECT_DOUBLE_EQ(entry(n1, n1).imag, 0);
    EXPECT_DOUBLE_EQ(entry(n2, n2).real, 1e-3);
    EXPECT_DOUBLE_EQ(ask(r1, RES_ACRESIST), 2e3);
}

TEST_F(ResistorTest, PoleZeroLoadLeavesOutTheInstanceFactor)
{
    circuit->temp = 310.15;
    instance(TYPE_RESISTOR, "r1", "1", "2", { { RES_RESIST, 1e3 }, { RES_TC1, 0.01 }, { RES_M, 3 } });
    setUp();
    int n1 = equation("1");
    int n2 = equation("2");
    sparse_clear(circuit->matrix);
    ComplexValue s { 1, 2 };
    ASSERT_EQ(RESloadPz(circuit->modelHeads[TYPE_RESISTOR], circuit, &s), ERR_OK);
    EXPECT_DOUBLE_EQ(entry(n1, n1).real, 3e-3);
    EXPECT_DOUBLE_EQ(entry(n2, n2).real, 3e-3);
    EXPECT_DOUBLE_EQ(entry(n1, n2).real, -3e-3);
    EXPECT_DOUBLE_EQ(entry(n2, n1).real, -3e-3);
    EXPECT_DOUBLE_EQ(entry(n1, n1).imag, 0);
}

TEST_F(ResistorTest, CurrentAndPowerRefusedDuringAc)
{
    InstanceHeader* r1 = resistor("r1", "1", "0", 1e3);
    setUp();
    circuit->currentAnalysis = 4;
    struct Case {
        int id;
        ErrorCode code;
    };
    for (Case c : { Case { RES_CURRENT, ERR_ASK_CURRENT }, Case { RES_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, r1, c.id, &value, nullptr), c.code);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available for ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "RESask");
        set_pending_error(nullptr, nullptr);
    }
}

TEST_F(ResistorTest, ModelAsksAndDefaults)
{
    ModelHeader* plain = model(TYPE_RESISTOR, "plain");
    ModelHeader* noisy = model(TYPE_RESISTOR, "noisy", { { RES_MOD_KF, 1e-20 }, { RES_MOD_AF, 2 }, { RES_MOD_TNOM, 50 } });
    resistor("r1", "1", "0", 1e3, plain);
    resistor("r2", "1", "0", 1e3, noisy);
    setUp();
    EXPECT_DOUBLE_EQ(askModel(plain, RES_MOD_KF), 0);
    EXPECT_DOUBLE_EQ(askModel(plain, RES_MOD_AF), 0);
    EXPECT_DOUBLE_EQ(askModel(plain, RES_MOD_DEFWIDTH), 1e-5);
    EXPECT_NEAR(askModel(plain, RES_MOD_TNOM), 27, 1e-12);
    EXPECT_DOUBLE_EQ(askModel(noisy, RES_MOD_KF), 1e-20);
    EXPECT_DOUBLE_EQ(askModel(noisy, RES_MOD_AF), 2);
    EXPECT_NEAR(askModel(noisy, RES_MOD_TNOM), 50, 1e-12);
    ParamValue value {};
    EXPECT_EQ(CKTmodelParamGet(circuit, plain, 999, &value), ERR_NO_PARAM);
    EXPECT_EQ(CKTmodelParamSet(circuit, plain, RES_MOD_R, &value), ERR_OK);
}

// Ownership is dealt out by the setup, which the load's rows follow: with
// two processes one of the two resistors belongs to the other, and only
// the owned one stamps its 1 mS.
TEST_F(ResistorTest, UnownedInstancesAreNotLoaded)
{
    InstanceHeader* r1 = resistor("r1", "1", "0", 1e3);
    InstanceHeader* r2 = resistor("r2", "2", "0", 1e3);
    const int savedCount = processCount;
    processCount = 2;
    setUp();
    processCount = savedCount;
    ASSERT_NE(r1->owner, r2->owner);
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_DOUBLE_EQ(entry(equation("1"), equation("1")).real, r1->owner == processOwnerId ? 1e-3 : 0.0);
    EXPECT_DOUBLE_EQ(entry(equation("2"), equation("2")).real, r2->owner == processOwnerId ? 1e-3 : 0.0);
}

} // namespace

// The load's conductance is made by the temperature pass and again by every
// parameter set: set after the pass (as an alter during a paused run does),
// m and the instance coefficients reach the next load. 1k at 27 C, then m = 2
// gives 2 mS; tc1 = 0.01 with dtemp 10 then gives 2 / 1.1 mS.
TEST_F(ResistorTest, ASetAfterTheTemperaturePassReachesTheNextLoad)
{
    InstanceHeader* r1 = resistor("r1", "1", "0", 1e3);
    setUp();
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(entry(equation("1"), equation("1")).real, 1e-3, 1e-18);
    set(r1, RES_M, 2);
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(entry(equation("1"), equation("1")).real, 2e-3, 1e-18);
    set(r1, RES_DTEMP, 10);
    set(r1, RES_TC1, 0.01);
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(entry(equation("1"), equation("1")).real, 2e-3 / 1.1, 1e-18);
}
