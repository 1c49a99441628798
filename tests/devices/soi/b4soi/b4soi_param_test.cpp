// The B4SOI tables and their set and ask operations on records made by the
// core: the table sizes and telling rows, the binned groups and the P
// group's order, the aliases, tnom in kelvin, the channel flags, the
// initial-voltage vector, nf's two rows and the refused rows.
#include "devices/soi/b4soi/b4soi_tables.h"

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "devices/registry/registry.h"
#include "kit_bench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

int rowOf(const ParamDescriptor* rows, int count, const char* keyword)
{
    for (int i = 0; i < count; i++) {
        if (std::strcmp(rows[i].keyword, keyword) == 0)
            return i;
    }
    return -1;
}

int modelId(const char* keyword)
{
    const int row = rowOf(B4SOImodelParams, B4SOImodelParamCount, keyword);
    return row < 0 ? -1 : B4SOImodelParams[row].paramId;
}

int instanceId(const char* keyword)
{
    const int row = rowOf(B4SOIinstanceParams, B4SOIinstanceParamCount, keyword);
    return row < 0 ? -1 : B4SOIinstanceParams[row].paramId;
}

class B4soiParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        const int type = CKTdeviceTypeIndex("B4SOI");
        ASSERT_GE(type, 0);
        CKTaddModel(circuit, type, &modelHeader, kitUid(circuit, "n1", UID_MODEL));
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
        return B4SOIsetModelParam(modelId(keyword), &v, modelHeader);
    }
    ErrorCode setModelInt(const char* keyword, int value)
    {
        ParamValue v {};
        v.iValue = value;
        return B4SOIsetModelParam(modelId(keyword), &v, modelHeader);
    }
    ErrorCode askModel(const char* keyword, ParamValue* value)
    {
        return B4SOImodelAsk(circuit, modelHeader, modelId(keyword), value);
    }
    ErrorCode setIc(std::vector<double> values)
    {
        ParamValue v {};
        v.v.numValue = static_cast<int>(values.size());
        v.v.vec.rVec = values.data();
        return B4SOIsetParam(instanceId("ic"), &v, instanceHeader, nullptr);
    }
    KitSession session;
    CircuitRecord* circuit = nullptr;
    ModelHeader* modelHeader = nullptr;
    InstanceHeader* instanceHeader = nullptr;
    M* model = nullptr;
    I* here = nullptr;
};

// 74 instance and 903 model rows: 19 integer rows, 2 flags, 882 real; the
// binned groups of 168 rows each after the capacitance smoothing family,
// the P group with pnsd before pngate; the family bounds in table order.
TEST_F(B4soiParams, TablesAndRowOrder)
{
    EXPECT_EQ(B4SOIinstanceParamCount, 74);
    ASSERT_EQ(B4SOImodelParamCount, 903);
    int integers = 0, flags = 0, reals = 0;
    for (int i = 0; i < B4SOImodelParamCount; i++) {
        const int type = B4SOImodelParams[i].dataType;
        integers += (type & PARM_INT) ? 1 : 0;
        flags += (type & PARM_FLAG) ? 1 : 0;
        reals += (type & PARM_REAL) ? 1 : 0;
    }
    EXPECT_EQ(integers, 19);
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(reals, 882);
    const struct {
        const char* keyword;
        int row;
    } rows[] = {
        { "mtrlmod", 0 }, { "version", 24 }, { "tox", 25 }, { "pvoffcv", 388 }, { "lxj", 389 },
        { "lxrcrg2", 556 }, { "wxj", 557 }, { "wxrcrg2", 724 }, { "pxj", 725 }, { "pxrcrg2", 892 },
        { "nlx", 893 }, { "pngidl", 900 }, { "nmos", 901 }, { "pmos", 902 },
    };
    for (const auto& r : rows)
        EXPECT_EQ(rowOf(B4SOImodelParams, B4SOImodelParamCount, r.keyword), r.row) << r.keyword;
    const int pngate = rowOf(B4SOImodelParams, B4SOImodelParamCount, "pngate");
    const int pnsd = rowOf(B4SOImodelParams, B4SOImodelParamCount, "pnsd");
    EXPECT_EQ(pnsd + 1, pngate);
    EXPECT_EQ(rowOf(B4SOImodelParams, B4SOImodelParamCount, "lnsd"),
        rowOf(B4SOImodelParams, B4SOImodelParamCount, "lngate") + 1);
    EXPECT_STREQ(B4SOImodelParams[pngate].paramDescription, "Cross-term dependence of ngate");
    // The quoted descriptions.
    const struct {
        const char* keyword;
        const char* description;
    } texts[] = {
        { "tox", "Gate oxide thickness in meters" }, { "nsub", "Substrate doping concentration with polarity" },
        { "shmod", "Self heating mode selector" }, { "soimod", "model selector for SOI technology" },
        { "version", " parameter for model version" }, { "nmos", "Flag to indicate NMOS" },
        { "lu0", "Length dependence of u0" }, { "wu0", "Width dependence of u0" },
        { "pu0", "Cross-term dependence of u0" }, { "nlx", "Lateral non-uniform doping effect" },
        { "ngidl", "GIDL first parameter" },
    };
    for (const auto& t : texts) {
        const int row = rowOf(B4SOImodelParams, B4SOImodelParamCount, t.keyword);
        ASSERT_GE(row, 0) << t.keyword;
        EXPECT_STREQ(B4SOImodelParams[row].paramDescription, t.description) << t.keyword;
    }
    // 901 distinct ids: two alias pairs.
    std::vector<int> ids;
    for (int i = 0; i < B4SOImodelParamCount; i++)
        ids.push_back(B4SOImodelParams[i].paramId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()) - ids.begin(), 901);
    EXPECT_EQ(modelId("vtho"), modelId("vth0"));
    EXPECT_EQ(modelId("igbmod"), modelId("igmod"));
    EXPECT_EQ(DEVgivenBitCount(B4SOImodelTable), 900);
}

// The descriptor's names: the kind, its eight terminals (the fifth
// unnamed) and the thirteen noise suffixes in evaluation order.
TEST(B4soiDescriptor, Names)
{
    EXPECT_STREQ(B4SOIdescriptor.deviceName, "B4SOI");
    EXPECT_STREQ(B4SOIdescriptor.deviceDescription, "Velstrand SOI MOSFET  model version 4.3.1");
    ASSERT_EQ(*B4SOIdescriptor.terminalCount, 8);
    const char* const terminals[] = { "Drain", "Gate", "Source", "Backgate", "", "Body", "Temp", "Charge" };
    for (int k = 0; k < 8; k++)
        EXPECT_STREQ(B4SOIdescriptor.terminalNames[k], terminals[k]) << k;
    const char* const noise[] = { ".rd", ".rs", ".rg", ".id", ".1overf", ".fb_ibs", ".fb_ibd", ".igs", ".igd", ".igb",
        ".rbsb", ".rbdb", ".rbody" };
    for (int k = 0; k < B4SOI_NOISE_SOURCES; k++)
        EXPECT_STREQ(B4SOInoiseNames[k], noise[k]) << k;
    EXPECT_EQ(B4SOIdescriptor.deviceFlags, 1);
    EXPECT_EQ(B4SOIdescriptor.prepare, B4SOIdescriptor.pzPrepare);
}

// The set and ask rules of the model table.
TEST_F(B4soiParams, ModelSetAndAsk)
{
    ParamValue v {};
    ASSERT_EQ(setModel("tnom", 27.0), ERR_OK);
    ASSERT_EQ(askModel("tnom", &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 300.15);
    ASSERT_EQ(setModel("vtho", 0.5), ERR_OK);
    ASSERT_EQ(askModel("vth0", &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 0.5);
    EXPECT_TRUE((DEVisGiven<B4SOImodelTable, &M::vth0>(model)));
    ASSERT_EQ(setModelInt("igmod", 1), ERR_OK);
    v = {};
    ASSERT_EQ(askModel("igbmod", &v), ERR_OK);
    EXPECT_EQ(v.iValue, 1);
    ASSERT_EQ(setModelInt("fdmod", 1), ERR_OK);
    v = {};
    ASSERT_EQ(askModel("fdmod", &v), ERR_OK);
    EXPECT_EQ(v.iValue, 1);
    // nmos 0 changes nothing; pmos 1 makes the type p and given; neither
    // flag is asked.
    ASSERT_EQ(setModelInt("nmos", 0), ERR_OK);
    EXPECT_EQ(model->type, 0);
    EXPECT_FALSE((DEVisGiven<B4SOImodelTable, &M::type>(model)));
    ASSERT_EQ(setModelInt("pmos", 1), ERR_OK);
    EXPECT_EQ(model->type, -1);
    EXPECT_TRUE((DEVisGiven<B4SOImodelTable, &M::type>(model)));
    EXPECT_EQ(askModel("nmos", &v), ERR_NO_PARAM);
    EXPECT_EQ(askModel("pmos", &v), ERR_NO_PARAM);
    // A binned coefficient and an alias set are stored and asked.
    ASSERT_EQ(setModel("lxrcrg1", 2.5), ERR_OK);
    ASSERT_EQ(askModel("lxrcrg1", &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 2.5);
    ASSERT_EQ(setModel("pngate", 3.5), ERR_OK);
    ASSERT_EQ(askModel("pngate", &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 3.5);
    ASSERT_EQ(askModel("pnsd", &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 0.0);
    // Unknown ids both ways.
    ParamValue x {};
    EXPECT_EQ(B4SOIsetModelParam(99999, &x, modelHeader), ERR_NO_PARAM);
    EXPECT_EQ(B4SOImodelAsk(circuit, modelHeader, 99999, &x), ERR_NO_PARAM);
}

// ic sets one to five values in order; six or none are refused; an
// ask-only row is not settable; nf through either row; l stored unscaled.
TEST_F(B4soiParams, InstanceSetAndAsk)
{
    ASSERT_EQ(setIc({ 1.2 }), ERR_OK);
    EXPECT_DOUBLE_EQ(here->icVDS, 1.2);
    EXPECT_FALSE((DEVisGiven<B4SOIinstanceTable, &I::icVGS>(here)));
    ASSERT_EQ(setIc({ 1.2, 0.8, 0.1 }), ERR_OK);
    EXPECT_DOUBLE_EQ(here->icVGS, 0.8);
    EXPECT_DOUBLE_EQ(here->icVBS, 0.1);
    EXPECT_FALSE((DEVisGiven<B4SOIinstanceTable, &I::icVES>(here)));
    EXPECT_EQ(setIc({ 1, 2, 3, 4, 5, 6 }), ERR_NO_PARAM);
    EXPECT_EQ(setIc({}), ERR_NO_PARAM);
    EXPECT_DOUBLE_EQ(here->icVDS, 1.2);
    ParamValue v {};
    v.rValue = 1e-3;
    EXPECT_EQ(B4SOIsetParam(instanceId("gm"), &v, instanceHeader, nullptr), ERR_NO_PARAM);
    // nf's two rows share one id and one field.
    const int first = rowOf(B4SOIinstanceParams, B4SOIinstanceParamCount, "nf");
    ASSERT_EQ(first, 3);
    EXPECT_EQ(B4SOIinstanceParams[57].paramId, B4SOIinstanceParams[first].paramId);
    EXPECT_STREQ(B4SOIinstanceParams[57].keyword, "nf");
    v.rValue = 2.0;
    ASSERT_EQ(B4SOIsetParam(B4SOIinstanceParams[57].paramId, &v, instanceHeader, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(here->nf, 2.0);
    EXPECT_TRUE((DEVisGiven<B4SOIinstanceTable, &I::nf>(here)));
    // Asking ic, or a state before any set-up.
    EXPECT_EQ(B4SOIask(circuit, instanceHeader, instanceId("ic"), &v, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(B4SOIask(circuit, instanceHeader, instanceId("vbs"), &v, nullptr), ERR_NO_PARAM);
    // vth and vdsat are asked as they are, ids times m.
    here->m = 3.0;
    here->vth = 0.4;
    here->ids = 1e-4;
    ASSERT_EQ(B4SOIask(circuit, instanceHeader, instanceId("vth"), &v, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 0.4);
    ASSERT_EQ(B4SOIask(circuit, instanceHeader, instanceId("ids"), &v, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 3e-4);
}

} // namespace
