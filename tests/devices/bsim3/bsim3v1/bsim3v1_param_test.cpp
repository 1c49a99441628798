// The BSIM3v1 model table and setter, and its setup on a model alone: the
// row counts and the kind's own ids of the generated groups, the doping
// units, tnom in kelvin, the channel type, and the defaults that follow the
// channel type, the mobility model and other parameters.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>

namespace {

const ParamDescriptor* modelRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM3v1modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

TEST(Bsim3v1Tables, CountsIdsAndSynonyms)
{
    EXPECT_EQ(BSIM3v1instanceParamCount, 21);
    EXPECT_EQ(BSIM3v1modelParamCount, 367);
    // 123 base rows, three groups of 78, ten closing rows.
    EXPECT_STREQ(BSIM3v1modelParams[122].keyword, "beta0");
    EXPECT_STREQ(BSIM3v1modelParams[123].keyword, "lcdsc");
    EXPECT_STREQ(BSIM3v1modelParams[201].keyword, "wcdsc");
    EXPECT_STREQ(BSIM3v1modelParams[279].keyword, "pcdsc");
    EXPECT_STREQ(BSIM3v1modelParams[356].keyword, "pvfbcv");
    EXPECT_STREQ(BSIM3v1modelParams[357].keyword, "noia");
    EXPECT_STREQ(BSIM3v1modelParams[366].keyword, "hdif");
    // Columns: keyword, id (the length form's, plus 100 and 200 for the
    // other groups).
    const struct {
        const char* keyword;
        int id;
    } ids[] = { { "version", 193 }, { "paramchk", 192 }, { "binunit", 124 }, { "jsw", 546 }, { "hdif", 198 },
        { "lcdscd", 277 }, { "lnch", 213 }, { "lngate", 215 }, { "lk2", 228 }, { "lelm", 282 }, { "lvfbcv", 289 },
        { "wcdsc", 301 }, { "wprt", 354 }, { "pvth0", 442 }, { "pvtho", 442 }, { "palpha0", 470 }, { "nmos", 514 } };
    for (const auto& c : ids) {
        ASSERT_NE(modelRow(c.keyword), nullptr) << c.keyword;
        EXPECT_EQ(modelRow(c.keyword)->paramId, c.id) << c.keyword;
    }
    EXPECT_STREQ(modelRow("wprt")->paramDescription, "Width dependence of prt");
    EXPECT_STREQ(modelRow("lprt")->paramDescription, "Length dependence of prt ");
    EXPECT_STREQ(modelRow("wvtho")->paramDescription, "Width dependence of vto");
    EXPECT_EQ(modelRow("version")->dataType, PARM_INOUT | PARM_REAL);
    // 367 rows, four of them second keywords: 363 distinct ids.
    std::set<int> distinct;
    for (const ParamDescriptor& row : BSIM3v1modelParams)
        distinct.insert(row.paramId);
    EXPECT_EQ(distinct.size(), 363u);
}

class Bsim3v1Model : public ::testing::Test {
protected:
    std::unique_ptr<CircuitRecord> circuit = std::make_unique<CircuitRecord>();
    BSIM3v1model model {};

    void SetUp() override
    {
        circuit->tnom = 300.15;
    }
    void set(const char* keyword, double x)
    {
        ParamValue value {};
        value.rValue = x;
        ASSERT_EQ(BSIM3v1setModelParam(modelRow(keyword)->paramId, &value, &model.header), ERR_OK) << keyword;
    }
    void setFlag(const char* keyword)
    {
        ParamValue value {};
        value.iValue = 1;
        ASSERT_EQ(BSIM3v1setModelParam(modelRow(keyword)->paramId, &value, &model.header), ERR_OK);
    }
    double ask(const char* keyword)
    {
        ParamValue value {};
        EXPECT_EQ(BSIM3v1modelAsk(circuit.get(), &model.header, modelRow(keyword)->paramId, &value), ERR_OK);
        return value.rValue;
    }
    void prepare()
    {
        int states = 0;
        ASSERT_EQ(BSIM3v1prepare(nullptr, &model.header, circuit.get(), &states), ERR_OK);
    }
};

// Per cubic metre above the limit, kept per cubic centimetre: nch above
// 1e20, ngate above 1e23, and their binned forms; tnom 27 is 300.15 K.
TEST_F(Bsim3v1Model, UnitsAndTnom)
{
    set("nch", 5e23);
    EXPECT_DOUBLE_EQ(ask("nch"), 5e17);
    set("nch", 1e20);
    EXPECT_EQ(ask("nch"), 1e20);
    set("lnch", 3e21);
    EXPECT_DOUBLE_EQ(ask("lnch"), 3e15);
    set("pnch", 3e21);
    EXPECT_DOUBLE_EQ(ask("pnch"), 3e15);
    set("ngate", 1e23);
    EXPECT_EQ(ask("ngate"), 1e23);
    set("wngate", 2e23);
    EXPECT_DOUBLE_EQ(ask("wngate"), 2e17);
    set("tnom", 27.0);
    EXPECT_DOUBLE_EQ(ask("tnom"), 300.15);
    ParamValue value {};
    EXPECT_EQ(BSIM3v1setModelParam(999, &value, &model.header), ERR_NO_PARAM);
    EXPECT_EQ(BSIM3v1modelAsk(circuit.get(), &model.header, 999, &value), ERR_NO_PARAM);
}

// n-channel without a flag; tox 1.5e-8: cox = 3.453133e-11 / 1.5e-8 =
// 2.3020887e-3 F/m^2, cgdo = cgso = 0.6 xj cox = 0.6 x 1.5e-7 x 2.3020887e-3
// = 2.0718798e-10 F/m, cgbo = 2 dwc cox = 0 (dwc = wint = 0).
TEST_F(Bsim3v1Model, NChannelDefaults)
{
    prepare();
    EXPECT_EQ(model.type, 1);
    EXPECT_EQ(model.capMod, 2);
    EXPECT_EQ(model.versionNumber, 3.1);
    EXPECT_EQ(model.vbm, -3.0);
    EXPECT_NEAR(model.cox, 2.3020887e-3, 1e-9);
    EXPECT_NEAR(model.cgdo, 2.0718798e-10, 1e-16);
    EXPECT_EQ(model.cgbo, 0.0);
    EXPECT_EQ(model.vth0, 0.7);
    EXPECT_EQ(model.u0, 0.067);
    EXPECT_EQ(model.uc, -4.65e-11);
    EXPECT_EQ(model.dsub, 0.56);
    EXPECT_EQ(model.pbswg, 1.0);
    EXPECT_EQ(model.mjswg, 0.33);
    EXPECT_EQ(model.cjswg, 5.0e-10);
    EXPECT_EQ(model.tnom, 300.15);
    EXPECT_EQ(model.noia, 1.0e20);
    EXPECT_EQ(model.k1, 0.0);
    EXPECT_EQ(model.hdif, 0.0);
}

// pmos, mobMod 3: vth0 -0.7, u0 0.025, uc -0.0465, uc1 -0.056, noia
// 9.9e18, noib 2.4e3, noic 1.4e-12.
TEST_F(Bsim3v1Model, PChannelMobMod3)
{
    setFlag("pmos");
    ParamValue three {};
    three.iValue = 3;
    ASSERT_EQ(BSIM3v1setModelParam(modelRow("mobmod")->paramId, &three, &model.header), ERR_OK);
    prepare();
    EXPECT_EQ(model.type, -1);
    EXPECT_EQ(model.vth0, -0.7);
    EXPECT_EQ(model.u0, 0.025);
    EXPECT_EQ(model.uc, -0.0465);
    EXPECT_EQ(model.uc1, -0.056);
    EXPECT_EQ(model.noia, 9.9e18);
    EXPECT_EQ(model.noib, 2.4e3);
    EXPECT_EQ(model.noic, 1.4e-12);
}

// dlc given as 0 keeps cgdo = 0.6 xj cox; given as 2e-8 with cgdl = 0 it
// makes cgdo = 2e-8 cox = 4.6041774e-11 F/m; cgbo = 2 dwc cox with dwc
// following wint = 1e-8: 4.6041774e-11 F/m.
TEST_F(Bsim3v1Model, OverlapsFromDlcAndDwc)
{
    set("dlc", 0.0);
    prepare();
    EXPECT_NEAR(model.cgdo, 2.0718798e-10, 1e-16);
    set("dlc", 2e-8);
    set("wint", 1e-8);
    prepare();
    EXPECT_NEAR(model.cgdo, 4.6041774e-11, 1e-17);
    EXPECT_NEAR(model.cgso, 4.6041774e-11, 1e-17);
    EXPECT_NEAR(model.cgbo, 4.6041774e-11, 1e-17);
}

} // namespace
