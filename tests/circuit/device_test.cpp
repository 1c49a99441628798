// The device list: finding a kind by name, appending code-model kinds and
// numbering the instances' owners.
#include "circuit/device.h"

#include "circuit/models.h"
#include "support/test_analysis.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh device list with the test kind in slot 17. The circuit stays null unless
// a test builds one, and since it is a member, TearDown also frees it when an ASSERT ends the test
// early.
class DeviceListTest : public ::testing::Test {
protected:
    void SetUp() override { test_simulator_install(17); }
    void TearDown() override
    {
        // The process count is global, so a value of 2 set by a test would otherwise carry over
        // into the next one.
        processCount = 1;
        // The circuit goes before the device list, because freeing it looks up its kinds' own free
        // operations there.
        if (circuit)
            CKTfree(circuit);
        test_simulator_remove();
    }
    CircuitRecord* circuit = nullptr;
};

TEST_F(DeviceListTest, TypeIndexMatchesNamesExactly)
{
    // The count covers slots, empty ones included, so it is also the index the next appended kind
    // receives.
    EXPECT_EQ(deviceKindCount, 63);
    EXPECT_EQ(CKTdeviceTypeIndex("TestDevice"), 17);
    EXPECT_EQ(CKTdeviceTypeIndex("testdevice"), -1) << "names are case-sensitive";
    EXPECT_EQ(CKTdeviceTypeIndex("TESTDEVICE"), -1);
    EXPECT_EQ(CKTdeviceTypeIndex("TestDev"), -1) << "no prefix match";
    EXPECT_EQ(CKTdeviceTypeIndex(""), -1) << "an empty slot never matches";
    EXPECT_EQ(CKTdeviceTypeIndex(nullptr), -1);
}

TEST_F(DeviceListTest, FirstCodeModelKindGetsSixtyThree)
{
    DeviceDescriptor first {};
    first.deviceName = "cm_first";
    DeviceDescriptor second {};
    second.deviceName = "cm_second";
    DeviceDescriptor* kinds[] = { &first, &second };
    // The call returns the index of the first kind added, which is the old count: 63, then 63 + 2
    // = 65 slots.
    EXPECT_EQ(DEVlistAppendCodeModels(kinds, 2), 63);
    EXPECT_EQ(deviceKindCount, 65);
    EXPECT_EQ(CKTdeviceTypeIndex("cm_first"), 63);
    EXPECT_EQ(CKTdeviceTypeIndex("cm_second"), 64);
    EXPECT_EQ(codeModelKindFlags[63], 1);
    EXPECT_EQ(codeModelKindFlags[64], 1);
    EXPECT_EQ(codeModelKindFlags[17], 0);
    EXPECT_EQ(CKTdeviceTypeIndex("TestDevice"), 17) << "the built-in entries stay in place";
}

TEST_F(DeviceListTest, OwnersFollowTypeAndListOrder)
{
    ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    ModelHeader* model = nullptr;
    ASSERT_EQ(CKTaddModel(circuit, 17, &model, test_uid("m", UID_MODEL)), ERR_OK);
    InstanceHeader* made[3] = {};
    const char* names[] = { "a", "b", "c" };
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(CKTaddInstance(circuit, model, &made[i], test_uid(names[i], UID_INSTANCE)), ERR_OK);

    // The list runs c, b, a: with two processes the owners alternate in
    // that order.
    processCount = 2;
    EXPECT_EQ(CKTassignOwners(circuit), ERR_OK);
    EXPECT_EQ(made[2]->owner, 0);
    EXPECT_EQ(made[1]->owner, 1);
    EXPECT_EQ(made[0]->owner, 0);

    // Numbering again must overwrite the earlier result: b held owner 1 and has to return to 0.
    processCount = 1;
    CKTassignOwners(circuit);
    for (InstanceHeader* instance : made)
        EXPECT_EQ(instance->owner, 0) << "with one process every instance is evaluated";
}

} // namespace
