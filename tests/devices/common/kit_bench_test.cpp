// The harness's keyword setter: each value is read in its row's kind and
// reaches the kind's set operation as the kind expects it (texts, instance
// names, text and number vectors), asked back where the kind answers; the
// kinds of value that are not set by keyword are refused by name.
#include "kit_bench.h"

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "devices/elementary/cccs/cccs_defs.h"
#include "devices/elementary/cpl/cpl_defs.h"
#include "devices/mos/bsim1/bsim1_defs.h"
#include "devices/mos/common/mos3_defs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One model and one instance of a kind in a circuit of their own.
class KitSetterTest : public ::testing::Test {
protected:
    KitSession session;
    CircuitRecord* circuit = nullptr;
    const DeviceDescriptor* kind = nullptr;
    ModelHeader* model = nullptr;
    InstanceHeader* instance = nullptr;

    // A new circuit (the one before it released) with the kind's model
    // and instance.
    void make(const char* kindName)
    {
        if (circuit)
            CKTfree(circuit);
        circuit = nullptr;
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        const int type = CKTdeviceTypeIndex(kindName);
        kind = DEVdescriptor(type);
        ASSERT_NE(kind, nullptr) << kindName;
        CKTaddModel(circuit, type, &model, kitUid(circuit, "kitmodel", UID_MODEL));
        CKTaddInstance(circuit, model, &instance, kitUid(circuit, "x1", UID_INSTANCE));
    }
    ~KitSetterTest() override
    {
        if (circuit)
            CKTfree(circuit);
    }
    ParamValue askInstance(int id)
    {
        ParamValue value {};
        EXPECT_EQ(CKTinstanceParamGet(circuit, instance, id, &value, nullptr), ERR_OK) << id;
        return value;
    }
    ParamValue askModel(int id)
    {
        ParamValue value {};
        EXPECT_EQ(CKTmodelParamGet(circuit, model, id, &value), ERR_OK) << id;
        return value;
    }
};

TEST_F(KitSetterTest, TextAndInstanceNames)
{
    make("BSIM3");
    ASSERT_EQ(kitSetParams(kind, model, nullptr, "version=3.3.0"), "");
    make("CCCS");
    ASSERT_EQ(kitSetParams(kind, nullptr, instance, "control=vsense gain=2"), "");
    const ParamValue control = askInstance(CCCS_CONTROL);
    ASSERT_NE(control.uValue, nullptr);
    EXPECT_STREQ(control.uValue, "vsense");
    EXPECT_DOUBLE_EQ(askInstance(CCCS_GAIN).rValue, 2.0);
}

TEST_F(KitSetterTest, VectorsFromCommaSeparatedParts)
{
    make("CplLines");
    ASSERT_EQ(kitSetParams(kind, nullptr, instance, "pos_nodes=a,b neg_nodes=c,d"), "");
    const auto* cpl = reinterpret_cast<const CplInstance*>(instance);
    ASSERT_EQ(cpl->inputNameCount, 2);
    EXPECT_STREQ(cpl->inputNames[0], "a");
    EXPECT_STREQ(cpl->inputNames[1], "b");
    ASSERT_EQ(cpl->outputNameCount, 2);
    EXPECT_STREQ(cpl->outputNames[1], "d");
    // Level 3's ic is a real vector; BSIM1's names no element kind and is
    // read as reals too.
    make("Mos3");
    ASSERT_EQ(kitSetParams(kind, nullptr, instance, "ic=1.5,-2"), "");
    const auto* mos3 = reinterpret_cast<const Mos3Instance*>(instance);
    EXPECT_EQ(mos3->icvds, 1.5);
    EXPECT_EQ(mos3->icvgs, -2.0);
    make("BSIM1");
    ASSERT_EQ(kitSetParams(kind, nullptr, instance, "ic=1.5,2"), "");
    EXPECT_EQ(askInstance(B1_IC_VDS).rValue, 1.5);
    EXPECT_EQ(askInstance(B1_IC_VGS).rValue, 2.0);
    EXPECT_EQ(kitSetParams(kind, nullptr, instance, "ic=1,x"), "ic=1,x (no number)");
}

TEST_F(KitSetterTest, KindsNotSetByKeywordAreRefused)
{
    make("ASRC");
    EXPECT_EQ(kitSetParams(kind, nullptr, instance, "v=1"), "v=1 (a value of this kind is not set by keyword)");
    make("Resistor");
    EXPECT_EQ(kitSetParams(kind, nullptr, instance, "resistance=1k m"), "");
    EXPECT_EQ(kitSetParams(kind, nullptr, instance, "resistance=big"), "resistance=big (no number)");
    EXPECT_EQ(kitSetParams(kind, nullptr, instance, "colour=red"), "colour=red (no such parameter)");
}

} // namespace
