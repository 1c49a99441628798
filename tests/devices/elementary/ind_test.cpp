// The inductor and the mutual inductance: inductance from value, model or
// coil, the DC short, the couplings in DC and transient, the small-signal
// loads, the branch unknowns, and the asks.
#include "passive_fixture.h"

#include "circuit/integrate.h"
#include "circuit/newton.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cmath>

namespace {

using InductorTest = PassiveCircuit;

InductorInstance* asInd(InstanceHeader* instance)
{
    return reinterpret_cast<InductorInstance*>(instance);
}

MutualInstance* asMut(InstanceHeader* instance)
{
    return reinterpret_cast<MutualInstance*>(instance);
}

TEST_F(InductorTest, InductanceFromValueModelOrCoil)
{
    // A coil of 10 turns, csect 1e-3, length 0.01 and no mu:
    // 10^2 * 1.25663706143592e-06 * (1e-3)^2 / 0.01 = 1.25663706143592e-8 H.
    const double coil = 100 * 1.25663706143592e-06 * 1e-6 / 0.01;
    ModelHeader* wound = model(TYPE_INDUCTOR, "wound", { { IND_MOD_NT, 10 }, { IND_MOD_CSECT, 1e-3 }, { IND_MOD_LENGTH, 0.01 } });
    ModelHeader* core = model(TYPE_INDUCTOR, "core", { { IND_MOD_CSECT, 1e-3 }, { IND_MOD_LENGTH, 0.01 }, { IND_MOD_MU, 4 } });
    ModelHeader* fixed = model(TYPE_INDUCTOR, "fixed", { { IND_MOD_IND, 2e-3 } });
    struct Case {
        const char* what;
        ModelHeader* owner;
        ParamList params;
        double henries;
    };
    const Case cases[] = {
        { "the model's turns", wound, {}, coil },
        { "the instance's turns on a core with mu 4", core, { { IND_NT, 10 } }, 4 * coil },
        { "the model's inductance", fixed, {}, 2e-3 },
        { "the instance's value wins", fixed, { { IND_IND, 1e-3 } }, 1e-3 },
        { "m = 2 halves it", fixed, { { IND_IND, 1e-3 }, { IND_M, 2 } }, 0.5e-3 },
        { "scale = 2 doubles it", fixed, { { IND_IND, 1e-3 }, { IND_SCALE, 2 } }, 2e-3 },
    };
    std::vector<InstanceHeader*> made;
    for (const Case& c : cases)
        made.push_back(instance(TYPE_INDUCTOR, numbered_name("l", &c - cases).c_str(), "1", "0", c.params, c.owner));
    setUp();
    for (size_t i = 0; i < made.size(); i++)
        EXPECT_NEAR(ask(made[i], IND_IND), cases[i].henries, cases[i].henries * 1e-12) << cases[i].what;
    EXPECT_NEAR(askModel(wound, IND_MOD_IND), coil, coil * 1e-12);
    EXPECT_NEAR(coil, 1.2566e-8, 1e-12);
}

TEST_F(InductorTest, TemperatureCoefficientsAndRepeatedPasses)
{
    // tnom 27 C, circuit 127 C: dT = 100, factor 1 + 1e-3 * 100 = 1.1.
    circuit->temp = 400.15;
    ModelHeader* tc = model(TYPE_INDUCTOR, "tc", { { IND_MOD_TC1, 1e-3 } });
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "1", "0", { { IND_IND, 1e-3 } }, tc);
    setUp();
    for (int pass = 0; pass < 3; pass++)
        ASSERT_EQ(CKTtemperatureAll(circuit), ERR_OK);
    EXPECT_NEAR(ask(l1, IND_IND), 1.1e-3, 1e-15);
}

TEST_F(InductorTest, ShortInDcCarryingItsCurrent)
{
    // V1 1 0 1; R1 1 2 1k; L1 2 0 1m: the inductor shorts node 2, and the
    // whole 1 V / 1k = 1 mA runs through it.
    source("v1", "1", "0", 1);
    resistor("r1", "1", "2", 1e3);
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "2", "0", { { IND_IND, 1e-3 } });
    setUp();
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(voltage("2"), 0, 1e-15);
    EXPECT_NEAR(branchCurrent(l1), 1e-3, 1e-15);
    EXPECT_NEAR(ask(l1, IND_CURRENT), 1e-3, 1e-15);
    // The branch unknown carries the instance's name.
    NodeRecord* branch = CKTnodeOfNumber(circuit, asInd(l1)->branch);
    ASSERT_NE(branch, nullptr);
    EXPECT_STREQ(branch->name, "l1#branch");
    EXPECT_EQ(branch->kind, NODE_CURRENT);
}

TEST_F(InductorTest, CouplingAsksHenries)
{
    // k = 0.5 between 1 mH and 4 mH: 0.5 * sqrt(4e-6) = 1e-3 H.
    instance(TYPE_INDUCTOR, "l1", "1", "0", { { IND_IND, 1e-3 } });
    instance(TYPE_INDUCTOR, "l2", "2", "0", { { IND_IND, 4e-3 } });
    InstanceHeader* k1 = coupling("k1", "l1", "l2", 0.5);
    setUp();
    EXPECT_NEAR(ask(k1, MUT_COEFF), 1e-3, 1e-15);
    ParamValue name {};
    ASSERT_EQ(CKTinstanceParamGet(circuit, k1, MUT_IND2, &name, nullptr), ERR_OK);
    EXPECT_STREQ(name.uValue, "l2");
}

class MutualDcTest : public PassiveCircuit {
protected:
    // V1 1 0 1; R1 1 2 1k; L1 2 0 1m; L2 3 0 1m; R2 3 0 1k; K1 L1 L2 0.5.
    void build()
    {
        source("v1", "1", "0", 1);
        resistor("r1", "1", "2", 1e3);
        l1 = instance(TYPE_INDUCTOR, "l1", "2", "0", { { IND_IND, 1e-3 } });
        l2 = instance(TYPE_INDUCTOR, "l2", "3", "0", { { IND_IND, 1e-3 } });
        resistor("r2", "3", "0", 1e3);
        k1 = coupling("k1", "l1", "l2", 0.5);
        setUp();
    }
    InstanceHeader* l1 = nullptr;
    InstanceHeader* l2 = nullptr;
    InstanceHeader* k1 = nullptr;
};

TEST_F(MutualDcTest, NoCouplingInDcAfterATransientStep)
{
    // A 10 us trapezoidal step leaves c0 = 2 / 10u = 2e5 behind. With the
    // coupling stamped in DC, factor * c0 = 5e-4 * 2e5 = 100 ohm of mutual
    // impedance would give V(3) = 0.1 / 0.99 = 0.10101 V and
    // I(L1) = 1.0101 mA. In DC the coupling must not act: V(3) = 0 and the
    // 1 mA of R1 runs through L1.
    build();
    circuit->integCoeffs[0] = 2e5;
    for (int mode : { modeDcOp, modeTransientOp, modeDcSweep }) {
        ASSERT_EQ(solve(mode | initFloating), ERR_OK);
        EXPECT_NEAR(voltage("3"), 0, 1e-15) << "mode " << mode;
        EXPECT_NEAR(branchCurrent(l1), 1e-3, 1e-15) << "mode " << mode;
        EXPECT_NEAR(branchCurrent(l2), 0, 1e-15) << "mode " << mode;
    }
}

TEST_F(MutualDcTest, CouplingStampedInTransient)
{
    build();
    circuit->stepSize = circuit->pastSteps[0] = 10e-6;
    circuit->integMethod = 1;
    circuit->integOrder = 2;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    ASSERT_DOUBLE_EQ(circuit->integCoeffs[0], 2e5);
    int b1 = asInd(l1)->branch;
    int b2 = asInd(l2)->branch;
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    // -factor * c0 = -100 on both branch-to-branch entries, and -L * c0 =
    // -200 on each branch diagonal.
    EXPECT_NEAR(entry(b1, b2).real, -100, 1e-9);
    EXPECT_NEAR(entry(b2, b1).real, -100, 1e-9);
    EXPECT_NEAR(entry(b1, b1).real, -200, 1e-9);
    EXPECT_NEAR(entry(b2, b2).real, -200, 1e-9);
}

TEST_F(MutualDcTest, FluxesIncludeTheCoupledCurrents)
{
    build();
    circuit->stepSize = circuit->pastSteps[0] = 10e-6;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    int b1 = asInd(l1)->branch;
    int b2 = asInd(l2)->branch;
    circuit->rhsOld[b1] = 2e-3;
    circuit->rhsOld[b2] = 1e-3;
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    // flux1 = L1 I1 + M I2 = 1e-3 * 2e-3 + 5e-4 * 1e-3 = 2.5e-6 Wb;
    // flux2 = 1e-3 * 1e-3 + 5e-4 * 2e-3 = 2e-6 Wb.
    EXPECT_NEAR(ask(l1, IND_FLUX), 2.5e-6, 1e-18);
    EXPECT_NEAR(ask(l2, IND_FLUX), 2e-6, 1e-18);
    // In DC the fluxes are left as they are.
    circuit->rhsOld[b1] = 9;
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(ask(l1, IND_FLUX), 2.5e-6, 1e-18);
}

TEST_F(InductorTest, MissingInductorSkipsTheCoupling)
{
    source("v1", "1", "0", 1);
    resistor("r1", "1", "2", 1e3);
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "2", "0", { { IND_IND, 1e-3 } });
    InstanceHeader* k1 = coupling("k1", "l1", "lx", 0.5);
    setUp();
    EXPECT_EQ(messages(), "Warning: k1: coupling to non-existant inductor lx.\n");
    EXPECT_EQ(asMut(k1)->ind1, nullptr);
    EXPECT_EQ(asMut(k1)->ind2, nullptr);
    EXPECT_DOUBLE_EQ(ask(k1, MUT_COEFF), 0);
    // The circuit still solves, in DC and in the small-signal loads.
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(branchCurrent(l1), 1e-3, 1e-15);
    circuit->stepSize = circuit->pastSteps[0] = 1e-6;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    EXPECT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    circuit->omega = 1;
    EXPECT_EQ(MUTloadAc(circuit->modelHeads[TYPE_MUTUAL], circuit), ERR_OK);
    ComplexValue s { 1, 1 };
    EXPECT_EQ(MUTloadPz(circuit->modelHeads[TYPE_MUTUAL], circuit, &s), ERR_OK);
}

TEST_F(InductorTest, CouplingWithoutAnyInductorKindIsAnError)
{
    // A device list without the inductor kind.
    CKTfree(circuit);
    DeviceDescriptor* kinds[DEV_REGISTRY_SLOTS] = {};
    kinds[TYPE_MUTUAL] = &MUTdescriptor;
    DEVlistInstall(kinds, DEV_REGISTRY_SLOTS);
    ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    coupling("k1", "l1", "l2", 0.5);
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_IMPOSSIBLE);
    EXPECT_EQ(messages(), "Panic: mutual inductor, but inductors not available!\n");
}

TEST_F(InductorTest, FirstTransientStepStartsFromInitialCurrentWithUic)
{
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "1", "0", { { IND_IND, 2e-3 }, { IND_IC, 0.5 } });
    setUp();
    circuit->stepSize = circuit->pastSteps[0] = 1e-6;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    circuit->rhsOld[asInd(l1)->branch] = 7;
    ASSERT_EQ(stamp(modeTransient | initTransient | useInitialConditions), ERR_OK);
    // flux = L * ic = 1e-3 Wb, copied into the accepted state.
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][l1->stateBase], 1e-3);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[1][l1->stateBase], 1e-3);
    // Without initial conditions the branch current sets the flux.
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->stateVectors[0][l1->stateBase], 14e-3);
}

TEST_F(InductorTest, TransientBranchEquationIsTheCompanion)
{
    // Order 1 over h: V+ - V- - (L/h) I = -(L/h) Iold, so brBr = -L/h and
    // the branch right-hand side is -flux_old / h.
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "1", "2", { { IND_IND, 1e-3 } });
    setUp();
    int br = asInd(l1)->branch;
    int n1 = equation("1");
    int n2 = equation("2");
    double h = 1e-6;
    circuit->stepSize = circuit->pastSteps[0] = h;
    ASSERT_EQ(CKTintegrationCoeffs(circuit), ERR_OK);
    circuit->stateVectors[1][l1->stateBase] = 1e-3 * 0.2;  // Iold = 0.2 A
    ASSERT_EQ(stamp(modeTransient | initFloating), ERR_OK);
    EXPECT_NEAR(entry(br, br).real, -1e-3 / h, 1e-9);
    EXPECT_DOUBLE_EQ(entry(n1, br).real, 1);
    EXPECT_DOUBLE_EQ(entry(n2, br).real, -1);
    EXPECT_DOUBLE_EQ(entry(br, n1).real, 1);
    EXPECT_DOUBLE_EQ(entry(br, n2).real, -1);
    EXPECT_NEAR(circuit->rhs[br], -1e-3 * 0.2 / h, 1e-9);
}

TEST_F(InductorTest, SmallSignalAndPoleZeroLoads)
{
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "1", "0", { { IND_IND, 1e-3 } });
    InstanceHeader* l2 = instance(TYPE_INDUCTOR, "l2", "2", "0", { { IND_IND, 4e-3 } });
    coupling("k1", "l1", "l2", 0.5);
    setUp();
    int b1 = asInd(l1)->branch;
    int b2 = asInd(l2)->branch;
    int n1 = equation("1");
    circuit->omega = 1e3;
    sparse_clear(circuit->matrix);
    ASSERT_EQ(CKTacAssemble(circuit), ERR_OK);
    // -omega L = -1 and -4 ohm on the diagonals, -omega M = -1 ohm across.
    EXPECT_NEAR(entry(b1, b1).imag, -1, 1e-12);
    EXPECT_NEAR(entry(b2, b2).imag, -4, 1e-12);
    EXPECT_NEAR(entry(b1, b2).imag, -1, 1e-12);
    EXPECT_NEAR(entry(b2, b1).imag, -1, 1e-12);
    EXPECT_DOUBLE_EQ(entry(n1, b1).real, 1);
    EXPECT_DOUBLE_EQ(entry(b1, n1).real, 1);

    sparse_clear(circuit->matrix);
    ComplexValue s { 100, 1000 };
    ASSERT_EQ(INDloadPz(circuit->modelHeads[TYPE_INDUCTOR], circuit, &s), ERR_OK);
    ASSERT_EQ(MUTloadPz(circuit->modelHeads[TYPE_MUTUAL], circuit, &s), ERR_OK);
    EXPECT_NEAR(entry(b1, b1).real, -0.1, 1e-12);
    EXPECT_NEAR(entry(b1, b1).imag, -1, 1e-12);
    EXPECT_NEAR(entry(b1, b2).real, -0.1, 1e-12);
    EXPECT_NEAR(entry(b2, b1).imag, -1, 1e-12);
}

TEST_F(InductorTest, UnprepareRemovesTheBranchUnknowns)
{
    resistor("r1", "1", "0", 1e3);
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "1", "0", { { IND_IND, 1e-3 } });
    int before = circuit->nextEquation;
    setUp();
    EXPECT_EQ(circuit->nextEquation, before + 1);
    EXPECT_EQ(asInd(l1)->branch, before);
    ASSERT_EQ(CKTteardownDevices(circuit), ERR_OK);
    EXPECT_EQ(asInd(l1)->branch, 0);
    EXPECT_EQ(circuit->nextEquation, before);
    // A second setup makes the branch again at the same number.
    setUp();
    EXPECT_EQ(asInd(l1)->branch, before);
}

TEST_F(InductorTest, AsksOfStateAndCurrent)
{
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "1", "0", { { IND_IND, 1e-3 } });
    setUp();
    circuit->stateVectors[0][l1->stateBase] = 3e-6;
    circuit->stateVectors[0][l1->stateBase + 1] = 2;
    circuit->rhsOld[asInd(l1)->branch] = 0.5;
    EXPECT_DOUBLE_EQ(ask(l1, IND_FLUX), 3e-6);
    EXPECT_DOUBLE_EQ(ask(l1, IND_VOLT), 2);
    EXPECT_DOUBLE_EQ(ask(l1, IND_CURRENT), 0.5);
    EXPECT_DOUBLE_EQ(ask(l1, IND_POWER), 1);
    circuit->currentAnalysis = 4;
    for (auto [id, code] : { std::pair { IND_CURRENT, ERR_ASK_CURRENT }, std::pair { IND_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, l1, id, &value, nullptr), code);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available for ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "INDask");
        set_pending_error(nullptr, nullptr);
    }
}

TEST_F(InductorTest, TruncationOnTheFlux)
{
    InstanceHeader* l1 = instance(TYPE_INDUCTOR, "l1", "1", "0", { { IND_IND, 1e-3 } });
    setUp();
    ASSERT_EQ(INDdescriptor.trunc, ELTtruncFirstState);
    circuit->stepSize = circuit->pastSteps[0] = circuit->pastSteps[1] = 1e-6;
    int q = l1->stateBase;
    circuit->stateVectors[0][q] = 1e-6;
    circuit->stateVectors[2][q] = 1e-6;
    double step = 1.0;
    ASSERT_EQ(CKTdevicesTruncate(circuit, &step), ERR_OK);
    EXPECT_LT(step, 1e-6);
}

} // namespace
