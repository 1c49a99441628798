// The device operations of code-model kinds on small circuits built from
// decks: input limiting, the AC stamps, branch unknowns, numerical
// partials, the truncation and convergence tests and removal.
#include "mavric_session.h"

#include "mavric/mif_device.h"

#include "circuit/codemodel.h"
#include "circuit/run.h"
#include "circuit/task.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A t_gain stage from node in to node out, set up and ready to load.
class GainStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.load("gain\nv1 in 0 1\na1 in out amp\n.model amp t_gain gain=3\nr1 out 0 1k\n.end\n");
        circuit = session.circuit();
        ASSERT_NE(circuit, nullptr);
        ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
        instance = session.instance("a1");
        ASSERT_NE(instance, nullptr);
        head = reinterpret_cast<ModelHeader*>(instance->model);
        in = equation("in");
        out = equation("out");
    }
    int equation(const char* name)
    {
        NodeRecord* node = nullptr;
        EXPECT_EQ(CKTlookupNode(circuit, &node, const_cast<char*>(name)), ERR_OK) << name;
        return node ? node->equation : 0;
    }
    double element(int row, int column, bool imaginary = false)
    {
        SparseElement* e = sparse_find_element(circuit->matrix, row, column);
        return e ? (imaginary ? sparse_im(e) : e->Re) : NAN;
    }
    MavricSession session;
    CircuitRecord* circuit = nullptr;
    mif_instance* instance = nullptr;
    ModelHeader* head = nullptr;
    int in = 0;
    int out = 0;
};

TEST_F(GainStage, AnInputMovesByAtMostTheAllowedStepAndEachClampIsUnconverged)
{
    // From 0 towards 1 with convstep 0.25 and convabsstep 0.1: steps of
    // max(0.25 |x|, 0.1): 0.1 up to 0.5, then x 1.25 (0.625, 0.78125,
    // 0.9765625); 1 is then within 0.244 and taken whole.
    const double expected[] = { 0.1, 0.2, 0.3, 0.4, 0.5, 0.625, 0.78125, 0.9765625, 1.0 };
    circuit->mode = modeDcOp | initFloating;
    circuit->rhsOld[in] = 1.0;
    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    for (size_t i = 0; i < std::size(expected); i++) {
        circuit->nonConverged = 0;
        ASSERT_EQ(MIFstamp(head, circuit), ERR_OK);
        EXPECT_DOUBLE_EQ(instance->connections[0]->ports[0]->input.rvalue, expected[i]) << i;
        EXPECT_EQ(circuit->nonConverged, i + 1 < std::size(expected) ? 1 : 0) << i;
    }
}

TEST_F(GainStage, TheFirstLoadReadsZeroAndANewTimePointTheLastAcceptedInput)
{
    circuit->rhsOld[in] = 1.0;
    circuit->mode = modeDcOp | initJunction;
    ASSERT_EQ(MIFstamp(head, circuit), ERR_OK);
    mif_port* port = instance->connections[0]->ports[0];
    EXPECT_EQ(port->input.rvalue, 0.0);
    circuit->stateVectors[1][port->oldInputSlot] = 0.75;
    circuit->mode = modeTransient | initPredictor;
    ASSERT_EQ(MIFstamp(head, circuit), ERR_OK);
    EXPECT_EQ(port->input.rvalue, 0.75);
    // Every input is kept in state vector 0 for the next point.
    EXPECT_EQ(circuit->stateVectors[0][port->oldInputSlot], 0.75);
}

TEST_F(GainStage, AcStampsTheGainAndTheBranchOnly)
{
    // The voltage output holds the branch row V(out) - 3 V(in) = 0: +1 at
    // (branch, out) and (out, branch), -3 at (branch, in); nothing on the
    // right-hand side, and the input is not read.
    int branch = instance->connections[1]->ports[0]->outputBranch;
    ASSERT_GT(branch, 0);
    sparse_clear(circuit->matrix);
    for (int i = 0; i < circuit->solutionSize; i++)
        circuit->rhs[i] = 0;
    instance->connections[0]->ports[0]->input.rvalue = 0.5;
    circuit->rhsOld[in] = 1.0;
    circuit->mode = modeSmallSignal;
    mif_call_context.analysisKind = MIF_ANALYSIS_AC;
    ASSERT_EQ(MIFstamp(head, circuit), ERR_OK);
    EXPECT_EQ(element(branch, out), 1.0);
    EXPECT_EQ(element(out, branch), 1.0);
    EXPECT_EQ(element(branch, in), -3.0);
    EXPECT_EQ(element(branch, in, true), 0.0);
    for (int i = 0; i < circuit->solutionSize; i++)
        EXPECT_EQ(circuit->rhs[i], 0.0) << i;
    EXPECT_EQ(instance->connections[0]->ports[0]->input.rvalue, 0.5);
}

TEST_F(GainStage, DcStampsTheLinearisedBranchRow)
{
    // With the input at x = 1 (no limit from 0.9) and out = 3x: the row
    // reads V(out) - 3 V(in) = out - 3x = 0.
    int branch = instance->connections[1]->ports[0]->outputBranch;
    instance->connections[0]->ports[0]->input.rvalue = 0.9;
    circuit->rhsOld[in] = 1.0;
    circuit->mode = modeDcOp | initFloating;
    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    sparse_clear(circuit->matrix);
    for (int i = 0; i < circuit->solutionSize; i++)
        circuit->rhs[i] = 0;
    ASSERT_EQ(MIFstamp(head, circuit), ERR_OK);
    EXPECT_EQ(element(branch, in), -3.0);
    EXPECT_DOUBLE_EQ(circuit->rhs[branch], 0.0);
    EXPECT_DOUBLE_EQ(instance->connections[1]->ports[0]->output.rvalue, 3.0);
}

TEST_F(GainStage, TeardownRemovesTheBranchAndSetupMakesItAgain)
{
    char name[] = "a1#branch_1_0";
    NodeRecord* node = nullptr;
    EXPECT_EQ(CKTlookupNode(circuit, &node, name), ERR_OK);
    ASSERT_EQ(MIFstamp(head, circuit), ERR_OK);
    EXPECT_EQ(instance->initialized, 1);
    ASSERT_EQ(CKTteardownDevices(circuit), ERR_OK);
    EXPECT_EQ(CKTlookupNode(circuit, &node, name), ERR_NOT_FOUND);
    EXPECT_EQ(instance->initialized, 0);
    EXPECT_EQ(instance->connections[1]->ports[0]->outputBranch, 0);
    ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
    EXPECT_EQ(CKTlookupNode(circuit, &node, name), ERR_OK);
}

TEST(CodeModelSetup, CurrentInputsGetBranchesNamedByConnectionAndPort)
{
    // A current input at connection 0, ports 0 to 2, is measured by a zero
    // volt branch of its own: a1#ibranch_0_<port>.
    MavricSession session;
    session.load("ibranch\n.model tp t_ports\ni1 0 a 1m\nr1 a b 1k\nr2 b c 1k\nr3 c 0 1k\n"
                 "a1 %i [ a b c ] 4 tp\nr4 4 0 1k\n.end\n");
    ASSERT_EQ(session.errors("a1"), "");
    ASSERT_EQ(CKTsetupDevices(session.circuit()), ERR_OK);
    for (const char* name : { "a1#ibranch_0_0", "a1#ibranch_0_1", "a1#ibranch_0_2", "a1#branch_1_0" }) {
        NodeRecord* node = nullptr;
        EXPECT_EQ(CKTlookupNode(session.circuit(), &node, const_cast<char*>(name)), ERR_OK) << name;
    }
}

TEST(CodeModelSetup, AnUnknownControllingSourceFailsTheSetup)
{
    MavricSession session;
    session.load("vnam\n.model amp t_gain\na1 %vnam vx out amp\nr1 out 0 1k\n.end\n");
    ASSERT_EQ(session.errors("a1"), "");
    ErrorCode code = ERR_OK;
    session.capture([&] { code = CKTsetupDevices(session.circuit()); });
    EXPECT_EQ(code, ERR_NO_PARAM);
    EXPECT_NE(session.err.find("Fatal error: a1: unknown controlling source vx\n"), std::string::npos) << session.err;
}

TEST(CodeModelLoad, AutomaticPartialsComeFromPerturbedInputs)
{
    // t_strict writes no partials; with autopartial the partial of
    // out = need * in is (need * (x + 1e-6) - need * x) / 1e-6 = need.
    MavricSession session;
    session.load("auto\n.model ts t_strict need=2 arr=[1]\nv1 a 0 1\nv2 b 0 1\na1 [ a b ] out ts\n"
                 "r1 out 0 1k\n.end\n");
    ASSERT_EQ(session.errors("a1"), "");
    CircuitRecord* c = session.circuit();
    ASSERT_EQ(CKTsetupDevices(c), ERR_OK);
    mif_instance* a1 = session.instance("a1");
    ASSERT_NE(a1, nullptr);
    a1->connections[0]->ports[0]->input.rvalue = 0.5;
    c->rhsOld[a1->connections[0]->ports[0]->posEquation] = 0.5;
    c->mode = modeDcOp | initFloating;
    mif_call_context.automaticPartials = 1;
    ASSERT_EQ(MIFstamp(reinterpret_cast<ModelHeader*>(a1->model), c), ERR_OK);
    mif_port* out = a1->connections[1]->ports[0];
    EXPECT_NEAR(out->partials[0][0], 2.0, 1e-8);
    EXPECT_NEAR(out->partials[0][1], 0.0, 1e-8);
    // The last call runs on the unperturbed inputs.
    EXPECT_DOUBLE_EQ(out->output.rvalue, 1.0);
}

// A circuit with hand-made state vectors and one instance whose first
// state slot is an integral and a watched value.
class StateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        circuit->numStates = 2;
        for (int i = 0; i < 4; i++)
            circuit->stateVectors[i] = mem_alloc_array<double>(2);
        model.instances = &instance;
        instance.model = &model;
        head = reinterpret_cast<ModelHeader*>(&model);
    }
    void TearDown() override
    {
        mif_context_reset();
        CKTfree(circuit);
    }
    CircuitRecord* circuit = nullptr;
    mif_model model {};
    mif_instance instance {};
    ModelHeader* head = nullptr;
};

TEST_F(StateFixture, TruncationWithoutIntegralsKeepsTheStep)
{
    circuit->integOrder = 1;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->stepSize = 1e-3;
    double step = 5e-3;
    ASSERT_EQ(MIFtruncError(head, circuit, &step), ERR_OK);
    EXPECT_EQ(step, 5e-3);
}

TEST_F(StateFixture, SecondOrderTruncationOfAnIntegral)
{
    // The integral follows q = t^3 at t = 3h, 2h, h, 0 (h = 1 ms): states
    // 27e-9, 8e-9, 1e-9, 0; its third divided difference is 1.
    // tol = max(|27e-9 - 8e-9| * 1e-3 / 1e-3 + 1e-12, 27e-9 * 1e-3 / 1e-3)
    //     = 2.7e-8; del = 7 * 2.7e-8 / (1/12 * 1) = 2.268e-6; the order-2
    // step is sqrt(2.268e-6) = 1.50599e-3.
    int offsets[] = { 0 };
    instance.integralCount = 1;
    instance.integrals = offsets;
    const double q[] = { 27e-9, 8e-9, 1e-9, 0 };
    for (int i = 0; i < 4; i++)
        circuit->stateVectors[i][0] = q[i];
    circuit->integOrder = 2;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->stepSize = 1e-3;
    for (double& past : circuit->pastSteps)
        past = 1e-3;
    circuit->reltol = 1e-3;
    circuit->abstol = 1e-12;
    circuit->chgtol = 1e-14;
    circuit->trtol = 7;
    double step = 10e-3;
    ASSERT_EQ(MIFtruncError(head, circuit, &step), ERR_OK);
    EXPECT_NEAR(step, std::sqrt(7 * 2.7e-8 * 12), 1e-9);
    instance.integrals = nullptr;
    instance.integralCount = 0;
}

TEST_F(StateFixture, ConvergenceCountsTheFirstChangeAndUpdatesEveryEntry)
{
    // Both values moved by far more than abstol + reltol * |v|, but one
    // failure ends the testing; both last values are then up to date.
    mif_conv_entry entries[] = { { 0, 1.0 }, { 8, 5.0 } };
    instance.convCount = 2;
    instance.convEntries = entries;
    circuit->stateVectors[0][0] = 2.0;
    circuit->stateVectors[0][1] = 6.0;
    circuit->abstol = 1e-12;
    circuit->reltol = 1e-3;
    circuit->nonConverged = 0;
    ASSERT_EQ(MIFcheckConvergence(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    EXPECT_EQ(entries[0].lastValue, 2.0);
    EXPECT_EQ(entries[1].lastValue, 6.0);
    ASSERT_EQ(MIFcheckConvergence(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    instance.convEntries = nullptr;
    instance.convCount = 0;
}

TEST(CodeModelRemoval, InstancesAndModelsGoByNameOrRecord)
{
    MavricSession session;
    session.load("remove\n.model amp t_gain\na1 1 2 amp\na2 1 3 amp\nr1 1 0 1\n.end\n");
    mif_instance* a1 = session.instance("a1");
    ASSERT_NE(a1, nullptr);
    mif_model* model = a1->model;
    auto* head = reinterpret_cast<ModelHeader*>(model);
    char other[] = "a9";
    EXPECT_EQ(MIFremoveInstance(head, other, nullptr), ERR_NO_DEVICE);
    EXPECT_EQ(MIFremoveInstance(head, a1->instanceName, nullptr), ERR_OK);
    EXPECT_EQ(session.instance("a1"), nullptr);
    ASSERT_NE(session.instance("a2"), nullptr);
    ModelHeader** first = &session.circuit()->modelHeads[model->modelType];
    mif_model stranger {};
    EXPECT_EQ(MIFremoveModel(first, nullptr, reinterpret_cast<ModelHeader*>(&stranger)), ERR_NO_MODEL);
    EXPECT_EQ(MIFremoveModel(first, nullptr, head), ERR_OK);
    EXPECT_EQ(*first, nullptr);
}

} // namespace
