// Making and freeing a circuit: the defaults of the record, the
// code-model call context, and the release of every kind's models.
#include "circuit/circuit.h"

#include "circuit/codemodel.h"
#include "circuit/models.h"
#include "support/test_analysis.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CircuitTest : public ::testing::Test {
protected:
    // 17 is the type under which the tests below add models of the test device.
    void SetUp() override { test_simulator_install(17); }
    void TearDown() override { test_simulator_remove(); }
};

TEST_F(CircuitTest, InitSetsTheDefaults)
{
    CircuitRecord* circuit = nullptr;
    ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    EXPECT_EQ(circuit->modelHeadCount, 63);
    // 300.15 K is 27 C.
    EXPECT_DOUBLE_EQ(circuit->temp, 300.15);
    EXPECT_DOUBLE_EQ(circuit->tnom, 300.15);
    EXPECT_EQ(circuit->integOrder, 1);
    EXPECT_EQ(circuit->maxord, 2);
    EXPECT_EQ(circuit->integMethod, METHOD_TRAPEZOIDAL);
    EXPECT_EQ(circuit->nextEquation, 1);
    EXPECT_EQ(circuit->itl1, 100);
    EXPECT_EQ(circuit->itl2, 50);
    EXPECT_EQ(circuit->itl4, 10);
    EXPECT_DOUBLE_EQ(circuit->abstol, 1e-12);
    EXPECT_DOUBLE_EQ(circuit->pivtol, 1e-13);
    EXPECT_DOUBLE_EQ(circuit->pivrel, 1e-3);
    EXPECT_DOUBLE_EQ(circuit->reltol, 1e-3);
    EXPECT_DOUBLE_EQ(circuit->chgtol, 1e-14);
    EXPECT_DOUBLE_EQ(circuit->vntol, 1e-6);
    EXPECT_DOUBLE_EQ(circuit->gmin, 1e-12);
    EXPECT_DOUBLE_EQ(circuit->trtol, 7);
    EXPECT_DOUBLE_EQ(circuit->srcFact, 1);
    EXPECT_EQ(circuit->srcsteps, 0) << "the task's 1 replaces it";
    EXPECT_DOUBLE_EQ(circuit->gminfactor, 0);
    EXPECT_DOUBLE_EQ(circuit->defm, 1);
    EXPECT_DOUBLE_EQ(circuit->defl, 1e-4);
    EXPECT_DOUBLE_EQ(circuit->defw, 1e-4);
    EXPECT_DOUBLE_EQ(circuit->absdv, 0.5);
    EXPECT_DOUBLE_EQ(circuit->reldv, 2);
    EXPECT_EQ(circuit->nodeList, nullptr);
    // Reading through eventState, and through convergenceAids below, also needs CKTinit to have
    // allocated both records.
    EXPECT_EQ(circuit->eventState->instanceCount, 0);
    EXPECT_EQ(circuit->eventState->opAlternate, 1);
    const ConvergenceAids* aids = circuit->convergenceAids;
    EXPECT_DOUBLE_EQ(aids->reserved1, 1e30);
    EXPECT_DOUBLE_EQ(aids->reserved2, 1e30);
    EXPECT_EQ(aids->convLimit, 1);
    EXPECT_DOUBLE_EQ(aids->convAbsStep, 0.1);
    EXPECT_DOUBLE_EQ(aids->convStep, 0.25);
    EXPECT_EQ(aids->shuntEnabled, 0);

    // The call context is a global outside the circuit record, so CKTinit has to point it at the
    // new circuit and raise both first-load flags.
    EXPECT_EQ(mif_call_context.circuit, circuit);
    EXPECT_EQ(mif_call_context.firstCall, 1);
    EXPECT_EQ(mif_call_context.analysisInit, 1);
    EXPECT_EQ(mif_call_context.analysisKind, MIF_ANALYSIS_DC);
    EXPECT_EQ(mif_call_context.currentInstance, nullptr);

    EXPECT_EQ(CKTfree(circuit), ERR_OK);
    // Only the global pointer is compared here; the circuit itself is already gone and must not be
    // read.
    EXPECT_EQ(mif_call_context.circuit, nullptr) << "the context does not keep a released circuit";
}

TEST_F(CircuitTest, FreeHandsEveryKindItsListHead)
{
    // A second kind without freeAll: its records are released by the core.
    DeviceDescriptor plain = testDeviceDescriptor;
    plain.deviceName = "Plain";
    plain.freeAll = nullptr;
    // The list holds a pointer to this local descriptor, so it has to stay alive until CKTfree has
    // walked the kinds.
    DeviceList[3] = &plain;

    CircuitRecord* circuit = nullptr;
    ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    ModelHeader* model = nullptr;
    InstanceHeader* instance = nullptr;
    ASSERT_EQ(CKTaddModel(circuit, 17, &model, test_uid("m", UID_MODEL)), ERR_OK);
    ASSERT_EQ(CKTaddInstance(circuit, model, &instance, test_uid("x1", UID_INSTANCE)), ERR_OK);
    // The same two variables are used again for the second kind. Nothing is lost, since the
    // circuit keeps the records of type 17 and releases them itself.
    ASSERT_EQ(CKTaddModel(circuit, 3, &model, test_uid("p", UID_MODEL)), ERR_OK);
    ASSERT_EQ(CKTaddInstance(circuit, model, &instance, test_uid("p1", UID_INSTANCE)), ERR_OK);
    NodeRecord* node = nullptr;
    CKTaddNode(circuit, &node, test_uid("n1", UID_OTHER));
    EXPECT_EQ(CKTfree(circuit), ERR_OK);
    // One entry for two populated kinds: type 17 goes through freeAll, while type 3 has none and
    // so adds nothing to the log.
    EXPECT_EQ(std::count(testDeviceLog.begin(), testDeviceLog.end(), "free"), 1);
    // The sanitizer build reports any record left behind.
}

// The order matters: the circuit is made while the list has 63 kinds, and the new kind is appended
// only afterwards. The circuit's array of model heads is then one short for the new type.
TEST_F(CircuitTest, ModelsOfKindsAppendedLaterHaveAHead)
{
    CircuitRecord* circuit = nullptr;
    ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    DeviceDescriptor codeModel = testDeviceDescriptor;
    codeModel.deviceName = "cm_kind";
    DeviceDescriptor* kinds[] = { &codeModel };
    // The returned number is the type of the appended kind and is used as it stands to add the
    // model.
    int type = DEVlistAppendCodeModels(kinds, 1);
    ModelHeader* model = nullptr;
    ASSERT_EQ(CKTaddModel(circuit, type, &model, test_uid("cm", UID_MODEL)), ERR_OK);
    // The append call never sees the circuit, so it is CKTaddModel that extends the heads, from 63
    // to 64.
    EXPECT_EQ(circuit->modelHeadCount, 64);
    // As the only model of its kind, it must be the head of its list.
    EXPECT_EQ(CKTmodelHead(circuit, type), model);
    // Freeing has to reach the added head too, not just the 63 present at the start.
    EXPECT_EQ(CKTfree(circuit), ERR_OK);
}

} // namespace
