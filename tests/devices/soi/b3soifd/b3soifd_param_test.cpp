// The B3SOIFD and B3SOIDD tables and their set and ask operations on
// records made by the core: the table sizes, order and telling rows, the
// initial-voltage vector, the settable-only rows, the synonym, the channel
// flags, the asks computed by the kinds, and the state asks before the
// set-up.
#include "devices/soi/common/b3soifd_tables.h"

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "devices/registry/registry.h"
#include "kit_bench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using I = B3SOIFDinstance;
using M = B3SOIFDmodel;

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
    return idOf(B3SOIFDmodelParams, B3SOIFDmodelParamCount, keyword);
}

int instanceId(const char* keyword)
{
    return idOf(B3SOIFDinstanceParams, B3SOIFDinstanceParamCount, keyword);
}

const ParamDescriptor* modelRow(const char* keyword)
{
    for (int i = 0; i < B3SOIFDmodelParamCount; i++) {
        if (std::strcmp(B3SOIFDmodelParams[i].keyword, keyword) == 0)
            return &B3SOIFDmodelParams[i];
    }
    return nullptr;
}

// A model and an instance of the kind in a circuit of their own.
class B3soifdParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        const int type = CKTdeviceTypeIndex("B3SOIFD");
        ASSERT_GE(type, 0);
        CKTaddModel(circuit, type, &modelHeader, kitUid(circuit, "f1", UID_MODEL));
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
        return B3SOIFDsetModelParam(modelId(keyword), &v, modelHeader);
    }
    ErrorCode setFlag(const char* keyword, int value)
    {
        ParamValue v {};
        v.iValue = value;
        return B3SOIFDsetModelParam(modelId(keyword), &v, modelHeader);
    }
    ErrorCode setIc(std::vector<double> values)
    {
        ParamValue v {};
        v.v.numValue = static_cast<int>(values.size());
        v.v.vec.rVec = values.data();
        return B3SOIFDsetParam(instanceId("ic"), &v, instanceHeader, nullptr);
    }
    ErrorCode ask(const char* keyword, ParamValue* value)
    {
        return B3SOIFDask(circuit, instanceHeader, instanceId(keyword), value, nullptr);
    }
    KitSession session;
    CircuitRecord* circuit = nullptr;
    ModelHeader* modelHeader = nullptr;
    InstanceHeader* instanceHeader = nullptr;
    M* model = nullptr;
    I* here = nullptr;
};

// 27 instance and 393 model rows in their order; the ids and types the
// card tools fix; vtho shares vth0's id; the binned groups from 301, 401
// and 501, 79 each; B3SOIDD shows the same tables.
TEST_F(B3soifdParams, TablesAndTellingRows)
{
    EXPECT_EQ(B3SOIFDinstanceParamCount, 27);
    EXPECT_EQ(B3SOIFDmodelParamCount, 393);
    EXPECT_EQ(B3SOIDDdescriptor.modelParams, B3SOIFDmodelParams);
    EXPECT_EQ(*B3SOIDDdescriptor.instanceParamCount, 27);
    const struct {
        const char* keyword;
        int id;
        int type;
        const char* description;
    } rows[] = {
        { "capmod", 101, PARM_INOUT | PARM_INT, "Capacitance model selector" },
        { "shmod", 105, PARM_INOUT | PARM_INT, "Self heating mode selector" },
        { "binunit", 125, PARM_INOUT | PARM_INT, "Bin  unit  selector" },
        { "paramchk", 192, PARM_INOUT | PARM_INT, "Model parameter checking selector" },
        { "version", 193, PARM_INOUT | PARM_REAL, " parameter for model version" },
        { "tox", 107, PARM_INOUT | PARM_REAL, "Gate oxide thickness in meters" },
        { "nch", 120, PARM_INOUT | PARM_REAL, "Channel doping concentration" },
        { "ngate", 121, PARM_INOUT | PARM_REAL, "Poly-gate doping concentration" },
        { "xj", 112, PARM_INOUT | PARM_REAL, "Junction Depth" },
        { "tnom", 701, PARM_INOUT | PARM_REAL, "Parameter measurement temperature" },
        { "tbox", 172, PARM_INOUT | PARM_REAL, "Back gate oxide thickness in meters" },
        { "tsi", 173, PARM_INOUT | PARM_REAL, "Silicon-on-insulator thickness in meters" },
        { "vbsa", 604, PARM_INOUT | PARM_REAL, "Vbs0t offset voltage" },
        { "adice0", 606, PARM_INOUT | PARM_REAL, "DICE constant for bulk charge effect" },
        { "xbjt", 226, PARM_INOUT | PARM_REAL, "Temperature coefficient for Isbjt" },
        { "xdif", 227, PARM_INOUT | PARM_REAL, "Temperature coefficient for Isdif" },
        { "noia", 816, PARM_INOUT | PARM_REAL, "Flicker noise parameter" },
        { "lnch", 301, PARM_INOUT | PARM_REAL, "Length dependence of nch" },
        { "lvsdth", 379, PARM_INOUT | PARM_REAL, "Length dependence of vsdth" },
        { "wkb3", 412, PARM_INOUT | PARM_REAL, "Width dependence of kb3" },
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
    // B3SOIPD's own rows are not the pair's.
    for (const char* keyword : { "ddmod", "dtoxcv", "k1w1", "ketas", "igmod", "lk1w1", "wmoin", "nbjt" })
        EXPECT_EQ(modelRow(keyword), nullptr) << keyword;
    // The order of the table around the rows placed otherwise than in
    // B3SOIPD's, and its ends.
    const char* const order[][2] = { { "cgdo", "cgeo" }, { "cgeo", "xpart" }, { "xj", "kb1" }, { "mxc", "rth0" },
        { "dii", "ngidl" }, { "ntun", "isbjt" }, { "istun", "xbjt" }, { "tt", "vsdth" }, { "vsdth", "vsdfb" },
        { "csdesw", "lint" }, { "alpha1", "beta0" }, { "beta0", "noia" }, { "noif", "lnch" }, { "lvsdth", "wnch" },
        { "pvsdth", "nmos" } };
    for (const auto& pair : order) {
        const ParamDescriptor* first = modelRow(pair[0]);
        ASSERT_NE(first, nullptr) << pair[0];
        EXPECT_STREQ(first[1].keyword, pair[1]) << pair[0];
    }
    EXPECT_STREQ(B3SOIFDmodelParams[0].keyword, "capmod");
    EXPECT_STREQ(B3SOIFDmodelParams[392].keyword, "pmos");
    EXPECT_STREQ(B3SOIFDinstanceParams[26].keyword, "nrb");
    EXPECT_EQ(instanceId("m"), 22);
    EXPECT_EQ(instanceId("gm/ids"), 946);
}

// vtho sets vth0 and its given flag; xj, ngidl, agidl and bgidl are set
// but not asked; a zero pmos flag changes nothing, a set one the type.
TEST_F(B3soifdParams, ModelRowsOfTheirOwn)
{
    ASSERT_EQ(setModel("vtho", 0.5), ERR_OK);
    EXPECT_EQ(model->vth0, 0.5);
    EXPECT_TRUE((DEVisGiven<B3SOIFDmodelTable, &M::vth0>(model)));
    ParamValue asked {};
    ASSERT_EQ(B3SOIFDmodelAsk(circuit, modelHeader, modelId("vth0"), &asked), ERR_OK);
    EXPECT_EQ(asked.rValue, 0.5);
    const struct {
        const char* keyword;
        double M::*field;
    } settableOnly[] = { { "xj", &M::xj }, { "ngidl", &M::ngidl }, { "agidl", &M::agidl }, { "bgidl", &M::bgidl } };
    for (const auto& row : settableOnly) {
        ASSERT_EQ(setModel(row.keyword, 5e-8), ERR_OK) << row.keyword;
        EXPECT_EQ(model->*row.field, 5e-8) << row.keyword;
        EXPECT_EQ(B3SOIFDmodelAsk(circuit, modelHeader, modelId(row.keyword), &asked), ERR_NO_PARAM) << row.keyword;
    }
    EXPECT_EQ(B3SOIFDmodelAsk(circuit, modelHeader, modelId("nmos"), &asked), ERR_NO_PARAM);
    ASSERT_EQ(setModel("xdif", 3.0), ERR_OK);
    EXPECT_EQ(model->xdif, 3.0);
    EXPECT_EQ(model->xbjt, 0.0);
    ASSERT_EQ(setModel("ldvbd0", 0.25), ERR_OK);
    ASSERT_EQ(B3SOIFDmodelAsk(circuit, modelHeader, modelId("ldvbd0"), &asked), ERR_OK);
    EXPECT_EQ(asked.rValue, 0.25);
    EXPECT_EQ(model->dvbd0, 0.0);
    EXPECT_EQ(setFlag("pmos", 0), ERR_OK);
    EXPECT_FALSE((DEVisGiven<B3SOIFDmodelTable, &M::type>(model)));
    EXPECT_EQ(setFlag("pmos", 1), ERR_OK);
    EXPECT_EQ(model->type, -1);
    EXPECT_TRUE((DEVisGiven<B3SOIFDmodelTable, &M::type>(model)));
}

// ic: three values set vds, vgs, vbs in that order with their flags, the
// other two untouched; six values, or none, are refused and change
// nothing.
TEST_F(B3soifdParams, InitialVoltageVector)
{
    ASSERT_EQ(setIc({ 1.0, 2.0, 3.0 }), ERR_OK);
    EXPECT_EQ(here->icVDS, 1.0);
    EXPECT_EQ(here->icVGS, 2.0);
    EXPECT_EQ(here->icVBS, 3.0);
    EXPECT_TRUE((DEVisGiven<B3SOIFDinstanceTable, &I::icVBS>(here)));
    EXPECT_FALSE((DEVisGiven<B3SOIFDinstanceTable, &I::icVES>(here)));
    EXPECT_EQ(setIc({ 4, 5, 6, 7, 8, 9 }), ERR_NO_PARAM);
    EXPECT_EQ(here->icVDS, 1.0);
    EXPECT_FALSE((DEVisGiven<B3SOIFDinstanceTable, &I::icVPS>(here)));
    EXPECT_EQ(setIc({}), ERR_NO_PARAM);
    EXPECT_FALSE((DEVisGiven<B3SOIFDinstanceTable, &I::icVES>(here)));
}

// gm/ids is the plain ratio (not times m), ids and gm are times m, rth0
// per m, cth0 times m; the state values need the state vectors of a
// set-up; debug and ic are not asked. B3SOIDD answers alike.
TEST_F(B3soifdParams, ComputedAsks)
{
    here->m = 4.0;
    here->gm = 2e-3;
    here->cd = 1e-4;
    here->rth0 = 1000.0;
    here->cth0 = 1e-9;
    const struct {
        const char* keyword;
        double value;
    } asks[] = { { "gm/ids", 20.0 }, { "gm", 8e-3 }, { "ids", 4e-4 }, { "rth0", 250.0 }, { "cth0", 4e-9 },
        { "m", 4.0 } };
    for (auto kindAsk : { B3SOIFDask, B3SOIDDask }) {
        for (const auto& a : asks) {
            ParamValue value {};
            ASSERT_EQ(kindAsk(circuit, instanceHeader, instanceId(a.keyword), &value, nullptr), ERR_OK) << a.keyword;
            EXPECT_DOUBLE_EQ(value.rValue, a.value) << a.keyword;
        }
        ParamValue value {};
        for (const char* refused : { "vbs", "ves", "debug", "ic" })
            EXPECT_EQ(kindAsk(circuit, instanceHeader, instanceId(refused), &value, nullptr), ERR_NO_PARAM) << refused;
    }
}

} // namespace
