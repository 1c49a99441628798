// The simulator record: its texts and tables, and a circuit built and
// inspected only through its operation slots.
#include "circuit/siminterface.h"

#include "circuit/util/memory.h"
#include "support/recording_frontend.h"
#include "support/test_analysis.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the global simulatorRecord directly, then works on a circuit purely through the function
// pointers reached by activeSimulator, as a front end would. The fixture installs the test
// simulator with the test device at kind 17, which is why that index recurs in the tables and the
// create calls. A test that makes a circuit stores it in the fixture, so teardown can destroy it
// even after a failed assertion. Models hang off the circuit by kind and instances hang off their
// model, and the main test follows those links after each creation step.
class SimulatorRecordTest : public ::testing::Test {
protected:
    void SetUp() override { test_simulator_install(17); }
    // The circuit goes first because its destruction is called through activeSimulator, which
    // belongs to the installed simulator. Tests that create no circuit leave the pointer null and
    // skip this step.
    void TearDown() override
    {
        if (circuit)
            activeSimulator->circuitDestroy(circuit);
        test_simulator_remove();
    }
    CircuitRecord* circuit = nullptr;
};

TEST_F(SimulatorRecordTest, NamesTablesAndCounts)
{
    EXPECT_STREQ(simulatorRecord.simulatorName, "zarnell");
    EXPECT_STREQ(simulatorRecord.description, "Circuit level simulation program");
    EXPECT_STREQ(simulatorRecord.version, "23");
    EXPECT_EQ(simulatorRecord.deviceCount, 63);
    EXPECT_EQ(simulatorRecord.deviceList[17], &testDeviceDescriptor);
    EXPECT_EQ(simulatorRecord.analysisCount, 11);
    ASSERT_EQ(simulatorRecord.nodeParamCount, 3);
    EXPECT_STREQ(simulatorRecord.nodeParams[0].keyword, "nodeset");
    EXPECT_STREQ(simulatorRecord.nodeParams[1].keyword, "ic");
    EXPECT_STREQ(simulatorRecord.nodeParams[2].keyword, "type");
    // dataType can carry flag bits beside the value type, so the mask is applied before comparing.
    EXPECT_EQ(simulatorRecord.nodeParams[2].dataType & PARM_VALUE_MASK, PARM_INT);
    ASSERT_EQ(simulatorRecord.specialSignalCount, 1);
    EXPECT_STREQ(simulatorRecord.specialSignals[0], "time");
}

TEST_F(SimulatorRecordTest, SlotsAreInTheirOrder)
{
    // The record is called by slot number from the front end: slot n sits
    // n pointers after slot 0.
    auto slot = [](size_t offset) { return (offset - offsetof(SimulatorInterface, circuitCreate)) / sizeof(void*); };
    // With 8-byte pointers, a member 88 bytes after circuitCreate is slot 88 / 8 = 11. Inserting
    // or moving a slot ahead of a checked one changes its number and fails here.
    EXPECT_EQ(slot(offsetof(SimulatorInterface, instanceParamSet)), 11u);
    EXPECT_EQ(slot(offsetof(SimulatorInterface, instanceRemove)), 14u);
    EXPECT_EQ(slot(offsetof(SimulatorInterface, modelParamAsk)), 17u);
    EXPECT_EQ(slot(offsetof(SimulatorInterface, taskLookup)), 25u);
    EXPECT_EQ(slot(offsetof(SimulatorInterface, nonConvergenceText)), 28u);
}

TEST_F(SimulatorRecordTest, CircuitModelsAndInstancesThroughTheRecord)
{
    SimulatorInterface* sim = activeSimulator;
    ASSERT_EQ(sim->circuitCreate(&circuit), ERR_OK);

    char* modelName = test_uid("mod", UID_MODEL);
    ModelHeader* model = nullptr;
    ASSERT_EQ(sim->modelCreate(circuit, 17, &model, modelName), ERR_OK);
    ModelHeader* again = nullptr;
    // A duplicate name is reported as ERR_EXISTS, yet the out pointer is still filled with the
    // existing model, so a caller can go on with it.
    EXPECT_EQ(sim->modelCreate(circuit, 17, &again, modelName), ERR_EXISTS);
    EXPECT_EQ(again, model);
    EXPECT_EQ(circuit->modelHeads[17], model);
    EXPECT_EQ(model->nextModel, nullptr) << "the kind keeps one model";

    InstanceHeader* first = nullptr;
    InstanceHeader* second = nullptr;
    ASSERT_EQ(sim->instanceCreate(circuit, model, &first, test_uid("x1", UID_INSTANCE)), ERR_OK);
    ASSERT_EQ(sim->instanceCreate(circuit, model, &second, test_uid("x2", UID_INSTANCE)), ERR_OK);
    EXPECT_EQ(model->instances, second) << "the newest instance comes first";
    EXPECT_EQ(second->nextInstance, first);
    EXPECT_EQ(circuit->statistics->instanceCount, 2);
    EXPECT_EQ(circuit->statistics->perKind[17].instances, 2);

    // Instance parameters by id: slots 11 and 12.
    ParamValue value {};
    value.rValue = 4.7e3;
    EXPECT_EQ(sim->instanceParamSet(circuit, first, 1, &value, nullptr), ERR_OK);
    ParamValue asked {};
    // Id 10 answers with twice the value stored under id 1: 2 * 4700 = 9400.
    EXPECT_EQ(sim->instanceParamAsk(circuit, first, 10, &asked, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, 9.4e3);
    // asked still holds 9400 from the query before, so reading 0 shows that this call wrote its
    // own answer.
    EXPECT_EQ(sim->instanceParamAsk(circuit, second, 1, &asked, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, 0.0) << "the second instance keeps its own value";
    EXPECT_EQ(sim->instanceParamSet(circuit, first, 99, &value, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(sim->instanceParamAsk(circuit, first, 99, &asked, nullptr), ERR_NO_PARAM);

    // Model parameters by id: slots 16 and 17.
    value.rValue = 2.5;
    EXPECT_EQ(sim->modelParamSet(circuit, model, 1, &value), ERR_OK);
    EXPECT_EQ(sim->modelParamAsk(circuit, model, 1, &asked), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, 2.5);
    EXPECT_EQ(sim->modelParamSet(circuit, model, 42, &value), ERR_NO_PARAM);
    EXPECT_EQ(sim->modelParamAsk(circuit, model, 42, &asked), ERR_NO_PARAM);

    // Removing an instance and looking up a task are not supported.
    EXPECT_EQ(sim->instanceRemove(circuit, first), ERR_UNSUPPORTED);
    TaskRecord* task = nullptr;
    EXPECT_EQ(sim->taskLookup(circuit, &task, modelName), ERR_UNSUPPORTED);

    // Lookups through the record find what was made.
    int type = -1;
    // type starts at -1, which is no kind's index, so the 17 checked below must have been written
    // by the lookup.
    ModelHeader* found = nullptr;
    EXPECT_EQ(sim->modelLookup(circuit, &type, &found, modelName), ERR_OK);
    EXPECT_EQ(found, model);
    EXPECT_EQ(type, 17);
    InstanceHeader* instance = nullptr;
    // Here the kind is supplied going in, and the last two arguments are null: the kind and the
    // name are enough to find x1.
    type = 17;
    EXPECT_EQ(sim->instanceLookup(circuit, &type, &instance, test_uid("x1", UID_INSTANCE), nullptr, nullptr),
              ERR_OK);
    EXPECT_EQ(instance, first);
}

TEST_F(SimulatorRecordTest, DeviceCountFollowsAppendedCodeModelKinds)
{
    DeviceDescriptor codeModel {};
    codeModel.deviceName = "cm_gain";
    DeviceDescriptor* kinds[] = { &codeModel };
    // The result is the index given to the first appended kind, which equals the old count: 63
    // kinds fill 0 to 62, so the new one sits at 63 and the count becomes 64.
    EXPECT_EQ(DEVlistAppendCodeModels(kinds, 1), 63);
    EXPECT_EQ(simulatorRecord.deviceCount, 64);
    // Both the count and the table pointer are compared with the globals, since a record that
    // followed just one of them would describe the wrong list.
    EXPECT_EQ(simulatorRecord.deviceCount, deviceKindCount);
    EXPECT_EQ(simulatorRecord.deviceList, DeviceList);
    EXPECT_EQ(simulatorRecord.deviceList[63], &codeModel);
}

} // namespace
