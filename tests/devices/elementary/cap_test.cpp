// The capacitor: capacitance from value, model or geometry, the DC and
// transient loads, the small-signal loads, initial conditions and asks.
#include "passive_fixture.h"

#include "circuit/integrate.h"
#include "circuit/task.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using CapacitorTest = PassiveCircuit;

CapacitorInstance* asCap(InstanceHeader* instance)
{
    return reinterpret_cast<CapacitorInstance*>(instance);
}

TEST_F(CapacitorTest, BottomCapacitanceFromTheInsulator)
{
    struct Case {
        const char* what;
        ParamList params;
        double cj;
    };
    const Case cases[] = {
        // 3.4531479969e-11 F/m / 1e-8 m.
        { "thickness alone", { { CAP_MOD_THICK, 1e-8 } }, 3.4531479969e-3 },
        // 3.9 * 8.854214871e-12 / 1e-8.
        { "thickness and dielectric", { { CAP_MOD_THICK, 1e-8 }, { CAP_MOD_DI, 3.9 } }, 3.9 * 8.854214871e-12 / 1e-8 },
        { "a given cj wins", { { CAP_MOD_THICK, 1e-8 }, { CAP_MOD_CJ, 1e-4 } }, 1e-4 },
        { "no thickness", { { CAP_MOD_DI, 3.9 } }, 0 },
        { "a zero thickness", { { CAP_MOD_THICK, 0 } }, 0 },
    };
    std::vector<ModelHeader*> models;
    for (const Case& c : cases) {
        std::string name = numbered_name("m", &c - cases);
        ModelHeader* m = model(TYPE_CAPACITOR, name.c_str(), c.params);
        instance(TYPE_CAPACITOR, ("c" + name).c_str(), "1", "0", {}, m);
        models.push_back(m);
    }
    setUp();
    for (size_t i = 0; i < models.size(); i++)
        EXPECT_NEAR(askModel(models[i], CAP_MOD_CJ), cases[i].cj, 1e-15) << cases[i].what;
}

TEST_F(CapacitorTest, CapacitanceFromValueModelOrGeometry)
{
    // Geometry: (l - short) = 8u, (w - narrow) = 4u:
    // 1e-3 * 8u * 4u + 2 * 1e-9 * (8u + 4u) = 3.2e-14 + 2.4e-14 = 5.6e-14 F.
    ModelHeader* plate = model(TYPE_CAPACITOR, "plate",
                               { { CAP_MOD_CJ, 1e-3 }, { CAP_MOD_CJSW, 1e-9 }, { CAP_MOD_NARROW, 1e-6 }, { CAP_MOD_SHORT, 2e-6 } });
    InstanceHeader* drawn = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_LENGTH, 10e-6 }, { CAP_WIDTH, 5e-6 } }, plate);
    // The model's capacitance wins over geometry; the instance value over both.
    ModelHeader* fixed = model(TYPE_CAPACITOR, "fixed", { { CAP_MOD_CAP, 2e-12 }, { CAP_MOD_CJ, 1 } });
    InstanceHeader* fromModel = instance(TYPE_CAPACITOR, "c2", "1", "0", { { CAP_LENGTH, 1e-6 } }, fixed);
    InstanceHeader* given = instance(TYPE_CAPACITOR, "c3", "1", "0", { { CAP_CAP, 1e-9 } }, fixed);
    // Nothing at all: 0, and no warning.
    InstanceHeader* empty = instance(TYPE_CAPACITOR, "c4", "1", "0");
    // scale multiplies; m multiplies what "capacitance" reports.
    InstanceHeader* scaled = instance(TYPE_CAPACITOR, "c5", "1", "0", { { CAP_CAP, 1e-9 }, { CAP_SCALE, 2 }, { CAP_M, 3 } });
    setUp();
    EXPECT_NEAR(asCap(drawn)->effectiveCapacitance, 5.6e-14, 1e-26);
    EXPECT_DOUBLE_EQ(asCap(fromModel)->effectiveCapacitance, 2e-12);
    EXPECT_DOUBLE_EQ(asCap(given)->effectiveCapacitance, 1e-9);
    EXPECT_DOUBLE_EQ(ask(empty, CAP_CAP), 0);
    EXPECT_DOUBLE_EQ(asCap(scaled)->effectiveCapacitance, 2e-9);
    EXPECT_DOUBLE_EQ(ask(scaled, CAP_CAP), 6e-9);
    EXPECT_TRUE(messages().empty()) << messages();
}

TEST_F(CapacitorTest, SettingTheValueDefaultsTheMultiplier)
{
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-9 } });
    InstanceHeader* c2 = instance(TYPE_CAPACITOR, "c2", "1", "0", { { CAP_M, 4 }, { CAP_CAP, 1e-9 } });
    EXPECT_DOUBLE_EQ(asCap(c1)->m, 1);
    EXPECT_DOUBLE_EQ(asCap(c2)->m, 4);
}

TEST_F(CapacitorTest, TemperatureCoefficientsAndRepeatedPasses)
{
    // tnom 27 C, circuit 77 C: dT = 50, factor 1 + 2e-3 * 50 + 4e-5 * 2500 = 1.2.
    circuit->temp = 350.15;
    ModelHeader* tc = model(TYPE_CAPACITOR, "tc", { { CAP_MOD_TC1, 2e-3 }, { CAP_MOD_TC2, 4e-5 } });
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-6 } }, tc);
    setUp();
    EXPECT_NEAR(asCap(c1)->effectiveCapacitance, 1.2e-6, 1e-18);
    for (int pass = 0; pass < 3; pass++)
        ASSERT_EQ(CKTtemperatureAll(circuit), ERR_OK);
    EXPECT_NEAR(asCap(c1)->effectiveCapacitance, 1.2e-6, 1e-18);
}

TEST_F(CapacitorTest, OpenInDcAndReportsNoCurrent)
{
    // V1 1 0 1; R1 1 2 1k; C1 2 0 1u: no current flows, so V(2) = 1.
    InstanceHeader* v1 = source("v1", "1", "0", 1);
    resistor("r1", "1", "2", 1e3);
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "2", "0", { { CAP_CAP, 1e-6 } });
    setUp();
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(voltage("2"), 1, 1e-12);
    EXPECT_NEAR(branchCurrent(v1), 0, 1e-15);
    EXPECT_DOUBLE_EQ(ask(c1, CAP_CURRENT), 0);
    EXPECT_DOUBLE_EQ(ask(c1, CAP_POWER), 0);
}

TEST_F(CapacitorTest, TransientOperatingPointRecordsTheCharge)
{
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 2e-6 }, { CAP_IC, 3 } });
    setUp();
    int n1 = equation("1");
    int q = c1->stateBase;
    circuit->rhsOld[n1] = 5;
    // The first DC iteration takes the initial voltage, later ones the node.
    ASSERT_EQ(stamp(modeTransientOp | initJunction), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][q], 6e-6);
    EXPECT_DOUBLE_EQ(entry(n1, n1).real, 0);
    ASSERT_EQ(stamp(modeTransientOp | initFloating), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][q], 10e-6);
    EXPECT_DOUBLE_EQ(entry(n1, n1).real, 0);
    EXPECT_DOUBLE_EQ(circuit->rhs[n1], 0);
    // A plain operating point leaves the state alone.
    circuit->stateVectors[0][q] = 0;
    ASSERT_EQ(stamp(modeDcOp | initJunction), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][q], 0);
}

TEST_F(CapacitorTest, TransientLoadIsTheBackwardEulerCompanion)
{
    // Order-1 integration over h: i = C (v - vold) / h, i.e. a conductance
    // C/h and a source C*vold/h into the + node; m = 2 doubles both.
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "2", { { CAP_CAP, 1e-6 }, { CAP_M, 2 } });
    setUp();
    int n1 = equation("1");
    int n2 = equation("2");
    int q = c1->stateBase;
    double h = 1e-6;
    circuit->stepSize = h;
    circuit->pastSteps[0] = h;
    circuit->integMethod = 1;
    circuit->integOrder = 1;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    circuit->stateVectors[1][q] = 1e-6 * 0.5;  // vold = 0.5 V
    circuit->rhsOld[n1] = 2;
    circuit->rhsOld[n2] = 1;
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    double g = 2 * 1e-6 / h;
    EXPECT_NEAR(entry(n1, n1).real, g, 1e-9);
    EXPECT_NEAR(entry(n2, n2).real, g, 1e-9);
    EXPECT_NEAR(entry(n1, n2).real, -g, 1e-9);
    EXPECT_NEAR(entry(n2, n1).real, -g, 1e-9);
    EXPECT_NEAR(circuit->rhs[n1], 2 * 1e-6 * 0.5 / h, 1e-9);
    EXPECT_NEAR(circuit->rhs[n2], -2 * 1e-6 * 0.5 / h, 1e-9);
    // The current slot holds C (v - vold) / h = 1e-6 * 0.5 / 1e-6 = 0.5 A
    // per unit; "i" reports m times it.
    EXPECT_NEAR(circuit->stateVectors[0][q + 1], 0.5, 1e-12);
    EXPECT_NEAR(ask(c1, CAP_CURRENT), 1.0, 1e-12);
    EXPECT_NEAR(ask(c1, CAP_POWER), 1.0 * 1.0, 1e-12);
}

// Trapezoidal order 2 over h = 1 us with C = 1 uF, the capacitor on ground
// at either terminal: i = 2C(v - vold)/h - iold = 2 * 1.5 - 0.25 = 2.75 A
// for v = 2 V, vold = 0.5 V, iold = 0.25 A; conductance 2C/h = 2 S and the
// source i - 2C/h * v = -1.25 A, which leaves the node when the node is the
// + terminal and enters it when it is the - terminal.
TEST_F(CapacitorTest, TrapezoidalOrderTwoCompanionWithEitherTerminalOnGround)
{
    struct Case {
        const char* what;
        const char* name;
        const char* pos;
        const char* neg;
        const char* node;
        double nodeVoltage;  // so that v(+) - v(-) = 2 V
        double rhs;
    };
    const Case cases[] = {
        { "ground at the - terminal", "c1", "1", "0", "1", 2.0, 1.25 },
        { "ground at the + terminal", "c2", "0", "2", "2", -2.0, -1.25 },
    };
    std::vector<InstanceHeader*> made;
    for (const Case& c : cases)
        made.push_back(instance(TYPE_CAPACITOR, c.name, c.pos, c.neg, { { CAP_CAP, 1e-6 } }));
    setUp();
    const double h = 1e-6;
    circuit->stepSize = circuit->pastSteps[0] = circuit->pastSteps[1] = h;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 2;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    for (size_t k = 0; k < made.size(); k++) {
        int q = made[k]->stateBase;
        circuit->stateVectors[1][q] = 1e-6 * 0.5;
        circuit->stateVectors[1][q + 1] = 0.25;
        circuit->rhsOld[equation(cases[k].node)] = cases[k].nodeVoltage;
    }
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    for (size_t k = 0; k < made.size(); k++) {
        const Case& c = cases[k];
        int n = equation(c.node);
        EXPECT_NEAR(circuit->stateVectors[0][made[k]->stateBase + 1], 2.75, 1e-12) << c.what;
        EXPECT_NEAR(entry(n, n).real, 2.0, 1e-12) << c.what;
        EXPECT_NEAR(circuit->rhs[n], c.rhs, 1e-12) << c.what;
    }
}

TEST_F(CapacitorTest, FirstTransientStepStartsFromInitialVoltageWithUic)
{
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-6 }, { CAP_IC, 2 } });
    setUp();
    int q = c1->stateBase;
    circuit->stepSize = circuit->pastSteps[0] = 1e-6;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    circuit->rhsOld[equation("1")] = 7;
    ASSERT_EQ(stamp(modeTransient | initTransient | useInitialConditions), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][q], 2e-6);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[1][q], 2e-6);
    // No change of charge yet, so no current; and the current is copied.
    EXPECT_NEAR(circuit->stateVectors[0][q + 1], 0, 1e-15);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[1][q + 1], circuit->stateVectors[0][q + 1]);
}

TEST_F(CapacitorTest, PredictorTakesTheLastAcceptedCharge)
{
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-6 } });
    setUp();
    int q = c1->stateBase;
    circuit->stepSize = circuit->pastSteps[0] = 1e-6;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    circuit->stateVectors[1][q] = 4e-6;
    circuit->rhsOld[equation("1")] = 9;
    ASSERT_EQ(stamp(modeTransient | initPredictor), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][q], 4e-6);
}

TEST_F(CapacitorTest, IntegrationFailureIsReturned)
{
    instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-6 } });
    setUp();
    circuit->integMethod = 1;
    circuit->integOrder = 3;
    EXPECT_EQ(stamp(modeTransient | initFloating), ERR_BAD_ORDER);
    mem_release(inp_error_text(ERR_BAD_ORDER));
}

TEST_F(CapacitorTest, SmallSignalAndPoleZeroLoads)
{
    instance(TYPE_CAPACITOR, "c1", "1", "2", { { CAP_CAP, 1e-6 }, { CAP_M, 2 } });
    setUp();
    int n1 = equation("1");
    int n2 = equation("2");
    circuit->omega = 1e3;
    sparse_clear(circuit->matrix);
    ASSERT_EQ(CAPloadAc(circuit->modelHeads[TYPE_CAPACITOR], circuit), ERR_OK);
    // x = m * omega * C = 2e-3.
    EXPECT_DOUBLE_EQ(entry(n1, n1).imag, 2e-3);
    EXPECT_DOUBLE_EQ(entry(n2, n2).imag, 2e-3);
    EXPECT_DOUBLE_EQ(entry(n1, n2).imag, -2e-3);
    EXPECT_DOUBLE_EQ(entry(n2, n1).imag, -2e-3);
    EXPECT_DOUBLE_EQ(entry(n1, n1).real, 0);

    sparse_clear(circuit->matrix);
    ComplexValue s { 10, 20 };
    ASSERT_EQ(CAPloadPz(circuit->modelHeads[TYPE_CAPACITOR], circuit, &s), ERR_OK);
    // x * s = 2e-6 * (10 + 20j).
    EXPECT_DOUBLE_EQ(entry(n1, n1).real, 2e-5);
    EXPECT_DOUBLE_EQ(entry(n1, n1).imag, 4e-5);
    EXPECT_DOUBLE_EQ(entry(n2, n1).real, -2e-5);
    EXPECT_DOUBLE_EQ(entry(n2, n1).imag, -4e-5);
}

TEST_F(CapacitorTest, InitialConditionsKeepTheGivenValue)
{
    InstanceHeader* given = instance(TYPE_CAPACITOR, "c1", "1", "2", { { CAP_CAP, 1e-6 }, { CAP_IC, 0.5 } });
    InstanceHeader* open = instance(TYPE_CAPACITOR, "c2", "1", "2", { { CAP_CAP, 1e-6 } });
    setUp();
    circuit->rhs[equation("1")] = 3;
    circuit->rhs[equation("2")] = 1;
    ASSERT_EQ(CAPinitialCond(circuit->modelHeads[TYPE_CAPACITOR], circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(ask(given, CAP_IC), 0.5);
    EXPECT_DOUBLE_EQ(ask(open, CAP_IC), 2);
}

TEST_F(CapacitorTest, CurrentAndPowerAsks)
{
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-6 } });
    setUp();
    circuit->stateVectors[0][c1->stateBase + 1] = 0.25;
    // The transient's operating point keeps the capacitor open.
    circuit->currentAnalysis = 8;
    circuit->mode = modeTransientOp | initFloating;
    EXPECT_DOUBLE_EQ(ask(c1, CAP_CURRENT), 0);
    circuit->mode = modeTransient | initFloating;
    EXPECT_DOUBLE_EQ(ask(c1, CAP_CURRENT), 0.25);
    // During AC both fail with the pending message.
    circuit->currentAnalysis = 4;
    for (auto [id, code] : { std::pair { CAP_CURRENT, ERR_ASK_CURRENT }, std::pair { CAP_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, c1, id, &value, nullptr), code);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available for ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "CAPask");
        set_pending_error(nullptr, nullptr);
    }
}

TEST_F(CapacitorTest, TruncationOnlyLowersTheStep)
{
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-6 } });
    setUp();
    circuit->stepSize = circuit->pastSteps[0] = circuit->pastSteps[1] = 1e-6;
    circuit->integOrder = 1;
    // A charge that never changes proposes a huge step: the proposal stays.
    double step = 1e-3;
    ASSERT_EQ(ELTtruncFirstState(circuit->modelHeads[TYPE_CAPACITOR], circuit, &step), ERR_OK);
    EXPECT_DOUBLE_EQ(step, 1e-3);
    // A charge that bends sharply lowers it.
    int q = c1->stateBase;
    circuit->stateVectors[0][q] = 1e-6;
    circuit->stateVectors[1][q] = 0;
    circuit->stateVectors[2][q] = 1e-6;
    ASSERT_EQ(ELTtruncFirstState(circuit->modelHeads[TYPE_CAPACITOR], circuit, &step), ERR_OK);
    EXPECT_LT(step, 1e-3);
    EXPECT_GT(step, 0);
}

// The transient load reads its own copies of the capacitance and m: a set
// after the temperature pass (an alter during a paused run) and a later
// pass must reach them. Backward Euler over h = 1 us: the conductance is
// m C / h, so 1 uF gives 1 S, m = 3 then 3 S, and 2 uF with the pass run
// again 6 S (m, now given, stays).
TEST_F(CapacitorTest, ASetOrATemperaturePassReachesTheNextTransientLoad)
{
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0", { { CAP_CAP, 1e-6 } });
    setUp();
    const double h = 1e-6;
    circuit->stepSize = circuit->pastSteps[0] = h;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    const int n1 = equation("1");
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    EXPECT_NEAR(entry(n1, n1).real, 1.0, 1e-12);
    set(c1, CAP_M, 3);
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    EXPECT_NEAR(entry(n1, n1).real, 3.0, 1e-12) << "m set after the pass";
    set(c1, CAP_CAP, 2e-6);
    ASSERT_EQ(CKTtemperatureAll(circuit), ERR_OK);
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    EXPECT_NEAR(entry(n1, n1).real, 6.0, 1e-12) << "the capacitance of a new pass";
    // The charge of the operating point follows the same copy: 2 uF at 1.5 V.
    circuit->rhsOld[n1] = 1.5;
    ASSERT_EQ(stamp(modeTransientOp | initFloating), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][c1->stateBase], 3e-6);
}

// The estimate walks every charge of every model: two models of two and
// three capacitors, each charge in turn bent sharply (the others flat), and
// each time the step is the one that charge alone proposes, at order 1 and
// at order 2 (where the estimate keeps the differences of the last call
// for the next: the bent charge moves from call to call, so what was kept
// must be found stale each time).
TEST_F(CapacitorTest, TruncationReachesTheChargeOfEveryCapacitorOfEveryModel)
{
    ModelHeader* first = model(TYPE_CAPACITOR, "cfirst");
    ModelHeader* second = model(TYPE_CAPACITOR, "csecond");
    std::vector<InstanceHeader*> caps;
    const char* names[] = { "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8" };
    const char* nodes[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    for (int k = 0; k < 9; k++)
        caps.push_back(instance(TYPE_CAPACITOR, names[k], nodes[k], "0", { { CAP_CAP, 1e-6 } }, k < 2 ? first : second));
    setUp();
    circuit->stepSize = circuit->pastSteps[0] = circuit->pastSteps[1] = circuit->pastSteps[2] = 1e-6;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    for (int order : { 1, 2 }) {
        circuit->integOrder = order;
        for (size_t bent = 0; bent < caps.size(); bent++) {
            for (int v = 0; v < 4; v++)
                for (InstanceHeader* c : caps)
                    circuit->stateVectors[v][c->stateBase] = 1e-6;
            const int q = caps[bent]->stateBase;
            circuit->stateVectors[1][q] = 0;
            double alone = std::numeric_limits<double>::infinity();
            CKTchargeTruncation(q, circuit, &alone);
            double flat = std::numeric_limits<double>::infinity();
            CKTchargeTruncation(caps[(bent + 1) % caps.size()]->stateBase, circuit, &flat);
            ASSERT_LT(alone, flat);
            double step = std::numeric_limits<double>::infinity();
            ASSERT_EQ(CAPtruncRows(circuit->modelHeads[TYPE_CAPACITOR], circuit, &step), ERR_OK);
            EXPECT_EQ(step, alone) << "order " << order << ", capacitor " << bent;
        }
    }
}

} // namespace
