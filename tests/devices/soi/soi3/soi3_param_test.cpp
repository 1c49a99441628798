// The SOI3 tables and their set and ask operations: the table sizes and
// telling rows, the initial-voltage vector, the channel flags, the
// settable-only rows, the asks scaled by the multiplier, and the states
// before and after the set-up.
#include "devices/soi/soi3/soi3_tables.h"

#include "circuit/circuit.h"
#include "circuit/deck_run.h"
#include "circuit/models.h"
#include "devices/registry/registry.h"
#include "kit_bench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using I = SOI3instance;
using M = SOI3model;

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
    return idOf(SOI3modelParams, SOI3modelParamCount, keyword);
}

int instanceId(const char* keyword)
{
    return idOf(SOI3instanceParams, SOI3instanceParamCount, keyword);
}

// A model and an instance of the kind in a circuit of their own (no
// set-up: no state vectors).
class Soi3Params : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        const int type = CKTdeviceTypeIndex("SOI3");
        ASSERT_GE(type, 0);
        CKTaddModel(circuit, type, &modelHeader, kitUid(circuit, "s1", UID_MODEL));
        CKTaddInstance(circuit, modelHeader, &instanceHeader, kitUid(circuit, "m1", UID_INSTANCE));
        model = reinterpret_cast<M*>(modelHeader);
        here = reinterpret_cast<I*>(instanceHeader);
    }
    void TearDown() override
    {
        CKTfree(circuit);
    }
    ErrorCode setFlag(const char* keyword, int value)
    {
        ParamValue v {};
        v.iValue = value;
        return SOI3setModelParam(modelId(keyword), &v, modelHeader);
    }
    ErrorCode setIc(std::vector<double> values)
    {
        ParamValue v {};
        v.v.numValue = static_cast<int>(values.size());
        v.v.vec.rVec = values.data();
        return SOI3setParam(instanceId("ic"), &v, instanceHeader, nullptr);
    }
    KitSession session;
    CircuitRecord* circuit = nullptr;
    ModelHeader* modelHeader = nullptr;
    InstanceHeader* instanceHeader = nullptr;
    M* model = nullptr;
    I* here = nullptr;
};

// 70 instance and 87 model rows with the ids and type words the cards
// fix; vt0 and uo share the ids of vto and u0.
TEST_F(Soi3Params, TablesAndTellingRows)
{
    EXPECT_EQ(SOI3instanceParamCount, 70);
    EXPECT_EQ(SOI3modelParamCount, 87);
    const struct {
        bool model;
        const char* keyword;
        int id;
        int type;
    } rows[] = {
        { false, "m", 25, 0x3004 }, { false, "off", 11, 0x2001 }, { false, "ic", 12, 0xa004 },
        { false, "rt4", 290, 0x3004 }, { false, "dnode", 201, 0x1002 }, { false, "branch", 209, 0x1002 },
        { false, "iqbs", 248, 0x1004 }, { false, "vfbb", 283, 0x1004 }, { true, "nsoi", 128, 0x2001 },
        { true, "psoi", 129, 0x2001 }, { true, "tpg", 126, 0x3002 }, { true, "kf", 131, 0x2004 },
        { true, "af", 132, 0x2004 }, { true, "mexp", 391, 0x3004 }, { true, "dsi", 387, 0x3004 },
    };
    for (const auto& r : rows) {
        const ParamDescriptor* table = r.model ? SOI3modelParams : SOI3instanceParams;
        const int count = r.model ? SOI3modelParamCount : SOI3instanceParamCount;
        const int id = idOf(table, count, r.keyword);
        EXPECT_EQ(id, r.id) << r.keyword;
        for (int i = 0; i < count; i++) {
            if (std::strcmp(table[i].keyword, r.keyword) == 0) {
                EXPECT_EQ(table[i].dataType & (PARM_INOUT | PARM_VALUE_MASK), r.type) << r.keyword;
            }
        }
    }
    EXPECT_EQ(modelId("vt0"), 101);
    EXPECT_EQ(modelId("uo"), 123);
    EXPECT_STREQ(SOI3instanceParams[24].keyword, "ic");
    EXPECT_STREQ(SOI3modelParams[86].keyword, "mexp");
    EXPECT_EQ(DEVfirstSharedStore(SOI3modelTable), -1);
    EXPECT_EQ(DEVfirstSharedStore(SOI3instanceTable), -1);
}

// ic: two values set icvds and icvgfs with their flags; five are refused
// and change nothing.
TEST_F(Soi3Params, InitialVoltageVector)
{
    ASSERT_EQ(setIc({ 1.0, 2.0 }), ERR_OK);
    EXPECT_EQ(here->icvds, 1.0);
    EXPECT_EQ(here->icvgfs, 2.0);
    EXPECT_TRUE(SOI3given<&I::icvgfs>(here));
    EXPECT_FALSE(SOI3given<&I::icvgbs>(here));
    EXPECT_EQ(setIc({ 4, 5, 6, 7, 8 }), ERR_NO_PARAM);
    EXPECT_EQ(here->icvds, 1.0);
    EXPECT_EQ(here->icvbs, 0.0);
    EXPECT_FALSE(SOI3given<&I::icvbs>(here));
    ASSERT_EQ(setIc({ 4, 5, 6, 7 }), ERR_OK);
    EXPECT_EQ(here->icvgbs, 6.0);
    EXPECT_EQ(here->icvbs, 7.0);
}

// A zero psoi keeps the n channel; psoi 1 makes it p. kf, af, nsoi and
// psoi are set but not asked; off stores 1 for any non-zero value; the
// states cannot be asked before the set-up.
TEST_F(Soi3Params, FlagsAndRefusedAsks)
{
    ASSERT_EQ(setFlag("psoi", 0), ERR_OK);
    EXPECT_FALSE(SOI3given<&M::type>(model));
    EXPECT_EQ(model->type, 0);
    ASSERT_EQ(setFlag("psoi", 1), ERR_OK);
    EXPECT_EQ(model->type, -1);
    ParamValue v {};
    v.rValue = 1e-25;
    ASSERT_EQ(SOI3setModelParam(modelId("kf"), &v, modelHeader), ERR_OK);
    EXPECT_EQ(model->kf, 1e-25);
    for (const char* keyword : { "kf", "af", "nsoi", "psoi" })
        EXPECT_EQ(SOI3modelAsk(circuit, modelHeader, modelId(keyword), &v), ERR_NO_PARAM) << keyword;
    EXPECT_EQ(SOI3modelAsk(circuit, modelHeader, 9999, &v), ERR_NO_PARAM);
    v.iValue = 5;
    ASSERT_EQ(SOI3setParam(instanceId("off"), &v, instanceHeader, nullptr), ERR_OK);
    EXPECT_EQ(here->off, 1);
    for (const char* keyword : { "vds", "qgf", "iqbs" })
        EXPECT_EQ(SOI3ask(circuit, instanceHeader, instanceId(keyword), &v, nullptr), ERR_NO_PARAM) << keyword;
    EXPECT_EQ(SOI3ask(circuit, instanceHeader, instanceId("ic"), &v, nullptr), ERR_NO_PARAM);
}

// Through a deck and its set-up: tnom and temp are given and asked in
// degrees Celsius and kept in kelvin; with m 2 rt is asked per device,
// ct, id and the charges times m, the state voltages as they are.
TEST(Soi3Deck, AsksThroughADeck)
{
    DeckRun run("soi3\nvd d 0 1\n"
                "m1 d gf s gb b t s1 w=10u l=10u m=2 rt=1000 ct=1e-12 temp=27\n"
                ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7 tnom=27\n.end\n");
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    auto* here = reinterpret_cast<I*>(run.instance("m1"));
    ASSERT_NE(here, nullptr);
    EXPECT_DOUBLE_EQ(here->temp, 300.15);
    EXPECT_NEAR(run.ask("m1", "temp"), 27.0, 1e-12);
    EXPECT_DOUBLE_EQ(run.ask("m1", "rt"), 500.0);
    EXPECT_DOUBLE_EQ(run.ask("m1", "ct"), 2e-12);
    here->id = 1.5e-3;
    EXPECT_DOUBLE_EQ(run.ask("m1", "id"), 3e-3);
    double* state0 = run.circuit->stateVectors[0];
    ASSERT_NE(state0, nullptr);
    state0[here->header.stateBase + SOI3_STATE_VDS] = 0.75;
    state0[here->header.stateBase + SOI3_STATE_QGF] = 1e-15;
    EXPECT_DOUBLE_EQ(run.ask("m1", "vds"), 0.75);
    EXPECT_DOUBLE_EQ(run.ask("m1", "qgf"), 2e-15);
    ParamValue v {};
    auto* model = here->header.model;
    const DeviceDescriptor* kind = DEVdescriptor(model->modelType);
    ASSERT_EQ(kind->modelAsk(run.circuit, model, modelId("tnom"), &v), ERR_OK);
    EXPECT_NEAR(v.rValue, 27.0, 1e-12);
    EXPECT_EQ(kind->modelAsk(run.circuit, model, modelId("kf"), &v), ERR_NO_PARAM);
}

} // namespace
