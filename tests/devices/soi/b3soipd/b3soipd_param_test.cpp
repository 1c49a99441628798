// The B3SOIPD tables and their set and ask operations on records made by
// the core: the table sizes and telling rows, the initial-voltage vector,
// the refused rows, the synonym, the channel flags, the asks computed by
// the kind, and the state asks before the set-up.
#include "devices/soi/b3soipd/b3soipd_tables.h"

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "devices/registry/registry.h"
#include "kit_bench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using I = B3SOIPDinstance;
using M = B3SOIPDmodel;

int idOf(const ParamDescriptor* rows, int count, const char* keyword)
{
    for (int i = 0; i < count; i++) {
        if (std::strcmp(rows[i].keyword, keyword) == 0)
            return rows[i].paramId;
    }
    return -1;
}

int modelId(const char* keyword)
{
    return idOf(B3SOIPDmodelParams, B3SOIPDmodelParamCount, keyword);
}

int instanceId(const char* keyword)
{
    return idOf(B3SOIPDinstanceParams, B3SOIPDinstanceParamCount, keyword);
}

const ParamDescriptor* modelRow(const char* keyword)
{
    for (int i = 0; i < B3SOIPDmodelParamCount; i++) {
        if (std::strcmp(B3SOIPDmodelParams[i].keyword, keyword) == 0)
            return &B3SOIPDmodelParams[i];
    }
    return nullptr;
}

// A model and an instance of the kind in a circuit of their own.
class B3soipdParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        const int type = CKTdeviceTypeIndex("B3SOIPD");
        ASSERT_GE(type, 0);
        CKTaddModel(circuit, type, &modelHeader, kitUid(circuit, "p1", UID_MODEL));
        CKTaddInstance(circuit, modelHeader, &instanceHeader, kitUid(circuit, "m1", UID_INSTANCE));
        model = reinterpret_cast<M*>(modelHeader);
        here = reinterpret_cast<I*>(instanceHeader);
    }
    void TearDown() override
    {
        CKTfree(circuit);
    }
    ErrorCode setModel(const char* keyword, double value)
    {
        ParamValue v {};
        v.rValue = value;
        return B3SOIPDsetModelParam(modelId(keyword), &v, modelHeader);
    }
    ErrorCode setFlag(const char* keyword, int value)
    {
        ParamValue v {};
        v.iValue = value;
        return B3SOIPDsetModelParam(modelId(keyword), &v, modelHeader);
    }
    ErrorCode setIc(std::vector<double> values)
    {
        ParamValue v {};
        v.v.numValue = static_cast<int>(values.size());
        v.v.vec.rVec = values.data();
        return B3SOIPDsetParam(instanceId("ic"), &v, instanceHeader, nullptr);
    }
    ErrorCode ask(const char* keyword, ParamValue* value)
    {
        return B3SOIPDask(circuit, instanceHeader, instanceId(keyword), value, nullptr);
    }
    KitSession session;
    CircuitRecord* circuit = nullptr;
    ModelHeader* modelHeader = nullptr;
    InstanceHeader* instanceHeader = nullptr;
    M* model = nullptr;
    I* here = nullptr;
};

// 36 instance and 470 model rows; the ids and types the card tools fix;
// vtho shares vth0's id; the binned groups from 301, 401 and 501.
TEST_F(B3soipdParams, TablesAndTellingRows)
{
    EXPECT_EQ(B3SOIPDinstanceParamCount, 36);
    EXPECT_EQ(B3SOIPDmodelParamCount, 470);
    const struct {
        const char* keyword;
        int id;
        int type;
        const char* description;
    } rows[] = {
        { "capmod", 101, PARM_INOUT | PARM_INT, "Capacitance model selector" },
        { "binunit", 125, PARM_INOUT | PARM_INT, "Bin  unit  selector" },
        { "ddmod", 106, PARM_INOUT | PARM_INT, "Dynamic depletion mode selector" },
        { "igmod", 291, PARM_INOUT | PARM_INT, "gate current model selector" },
        { "version", 193, PARM_INOUT | PARM_REAL, " parameter for model version" },
        { "tox", 107, PARM_INOUT | PARM_REAL, "Gate oxide thickness in meters" },
        { "dtoxcv", 853, PARM_INOUT | PARM_REAL, "Delta oxide thickness in meters in CapMod3" },
        { "xj", 112, PARM_INOUT | PARM_REAL, "Junction Depth" },
        { "tnom", 701, PARM_INOUT | PARM_REAL, "Parameter measurement temperature" },
        { "noia", 816, PARM_INOUT | PARM_REAL, "Flicker noise parameter" },
        { "vth0", 146, PARM_INOUT | PARM_REAL, "Threshold voltage" },
        { "lnch", 301, PARM_INOUT | PARM_REAL, "Length dependence of nch" },
        { "wmoin", 489, PARM_INOUT | PARM_REAL, "Width dependence of moin" },
        { "pnch", 501, PARM_INOUT | PARM_REAL, "Cross-term dependence of nch" },
        { "nmos", 814, PARM_IN | PARM_FLAG, "Flag to indicate NMOS" },
        { "pmos", 815, PARM_IN | PARM_FLAG, "Flag to indicate PMOS" },
    };
    for (const auto& r : rows) {
        const ParamDescriptor* row = modelRow(r.keyword);
        ASSERT_NE(row, nullptr) << r.keyword;
        EXPECT_EQ(row->paramId, r.id) << r.keyword;
        EXPECT_EQ(row->dataType & (PARM_INOUT | PARM_VALUE_MASK), r.type) << r.keyword;
        EXPECT_STREQ(row->paramDescription, r.description) << r.keyword;
    }
    EXPECT_EQ(modelId("vtho"), 146);
    EXPECT_STREQ(B3SOIPDmodelParams[469].keyword, "pmos");
    EXPECT_STREQ(B3SOIPDinstanceParams[35].keyword, "tnodeout");
    EXPECT_EQ(instanceId("gm/ids"), 946);
}

// vtho sets vth0 and its given flag; ddmod is refused both ways, xj set
// but not asked; a zero pmos flag changes nothing, a set one the type.
TEST_F(B3soipdParams, ModelRowsOfTheirOwn)
{
    ASSERT_EQ(setModel("vtho", 0.5), ERR_OK);
    EXPECT_EQ(model->vth0, 0.5);
    EXPECT_TRUE((DEVisGiven<B3SOIPDmodelTable, &M::vth0>(model)));
    ParamValue asked {};
    ASSERT_EQ(B3SOIPDmodelAsk(circuit, modelHeader, modelId("vth0"), &asked), ERR_OK);
    EXPECT_EQ(asked.rValue, 0.5);
    EXPECT_EQ(setFlag("ddmod", 1), ERR_NO_PARAM);
    EXPECT_EQ(B3SOIPDmodelAsk(circuit, modelHeader, modelId("ddmod"), &asked), ERR_NO_PARAM);
    EXPECT_EQ(setModel("xj", 5e-8), ERR_OK);
    EXPECT_EQ(model->xj, 5e-8);
    EXPECT_EQ(B3SOIPDmodelAsk(circuit, modelHeader, modelId("xj"), &asked), ERR_NO_PARAM);
    EXPECT_EQ(B3SOIPDmodelAsk(circuit, modelHeader, modelId("nmos"), &asked), ERR_NO_PARAM);
    EXPECT_EQ(setFlag("pmos", 0), ERR_OK);
    EXPECT_FALSE((DEVisGiven<B3SOIPDmodelTable, &M::type>(model)));
    EXPECT_EQ(setFlag("pmos", 1), ERR_OK);
    EXPECT_EQ(model->type, -1);
    EXPECT_TRUE((DEVisGiven<B3SOIPDmodelTable, &M::type>(model)));
}

// ic: three values set vds, vgs, vbs in that order with their flags, the
// other two untouched; six values are refused and change nothing.
TEST_F(B3soipdParams, InitialVoltageVector)
{
    ASSERT_EQ(setIc({ 1.0, 2.0, 3.0 }), ERR_OK);
    EXPECT_EQ(here->icVDS, 1.0);
    EXPECT_EQ(here->icVGS, 2.0);
    EXPECT_EQ(here->icVBS, 3.0);
    EXPECT_TRUE((DEVisGiven<B3SOIPDinstanceTable, &I::icVBS>(here)));
    EXPECT_FALSE((DEVisGiven<B3SOIPDinstanceTable, &I::icVES>(here)));
    EXPECT_EQ(setIc({ 4, 5, 6, 7, 8, 9 }), ERR_NO_PARAM);
    EXPECT_EQ(here->icVDS, 1.0);
    EXPECT_FALSE((DEVisGiven<B3SOIPDinstanceTable, &I::icVPS>(here)));
    EXPECT_EQ(setIc({}), ERR_NO_PARAM);
}

// gm/ids is the plain ratio (not times m), ids and gm are times m; the
// state values need the state vectors of a set-up; debug is not asked.
TEST_F(B3soipdParams, ComputedAsks)
{
    here->m = 3.0;
    here->gm = 2e-3;
    here->cd = 1e-4;
    ParamValue value {};
    ASSERT_EQ(ask("gm/ids", &value), ERR_OK);
    EXPECT_DOUBLE_EQ(value.rValue, 20.0);
    ASSERT_EQ(ask("gm", &value), ERR_OK);
    EXPECT_DOUBLE_EQ(value.rValue, 6e-3);
    ASSERT_EQ(ask("ids", &value), ERR_OK);
    EXPECT_DOUBLE_EQ(value.rValue, 3e-4);
    EXPECT_EQ(ask("vbs", &value), ERR_NO_PARAM);
    EXPECT_EQ(ask("ves", &value), ERR_NO_PARAM);
    EXPECT_EQ(ask("debug", &value), ERR_NO_PARAM);
    EXPECT_EQ(ask("ic", &value), ERR_NO_PARAM);
}

} // namespace
