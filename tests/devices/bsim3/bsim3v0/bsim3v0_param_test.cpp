// The BSIM3v0 parameter tables and their computed rows: the row counts and
// the place of the generated groups, the synonyms' ids, a sample of the
// descriptions, every settable row set and asked back, and the setter's
// units (scale, doping, mobility, tnom, type, the initial conditions).
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const ParamDescriptor* modelRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM3v0modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

TEST(Bsim3v0Tables, CountsGroupsAndSynonyms)
{
    EXPECT_EQ(BSIM3v0instanceParamCount, 25);
    EXPECT_EQ(BSIM3v0modelParamCount, 354);
    std::set<int> ids;
    int aliases = 0;
    for (const ParamDescriptor& row : BSIM3v0modelParams) {
        if (row.dataType & PARM_ALIAS)
            aliases++;
        else
            EXPECT_TRUE(ids.insert(row.paramId).second) << row.keyword;
    }
    // 354 rows, four of them second keywords: 350 distinct ids.
    EXPECT_EQ(aliases, 4);
    EXPECT_EQ(ids.size(), 350u);
    for (const char* synonym : { "vtho", "lvtho", "wvtho", "pvtho" }) {
        std::string base(synonym);
        base.back() = '0';
        ASSERT_NE(modelRow(synonym), nullptr) << synonym;
        EXPECT_EQ(modelRow(synonym)->paramId, modelRow(base.c_str())->paramId) << synonym;
    }
    // 114 base rows, then three groups of 77, then the seven noise rows and
    // the two flags: the groups open at 114, 191 and 268, noia at 345.
    EXPECT_STREQ(BSIM3v0modelParams[0].keyword, "capmod");
    EXPECT_STREQ(BSIM3v0modelParams[1].keyword, "nqsmod");
    EXPECT_STREQ(BSIM3v0modelParams[113].keyword, "beta0");
    EXPECT_STREQ(BSIM3v0modelParams[114].keyword, "lcdsc");
    EXPECT_STREQ(BSIM3v0modelParams[191].keyword, "wcdsc");
    EXPECT_STREQ(BSIM3v0modelParams[268].keyword, "pcdsc");
    EXPECT_STREQ(BSIM3v0modelParams[344].keyword, "pbeta0");
    EXPECT_STREQ(BSIM3v0modelParams[345].keyword, "noia");
    EXPECT_STREQ(BSIM3v0modelParams[353].keyword, "pmos");
    EXPECT_EQ(BSIM3v0modelParams[353].dataType, PARM_IN | PARM_FLAG);
    // The first 21 instance rows are BSIM3v1's; the last four follow "vds".
    EXPECT_STREQ(BSIM3v0instanceParams[20].keyword, "vds");
    EXPECT_STREQ(BSIM3v0instanceParams[24].keyword, "ibs");
    EXPECT_EQ(BSIM3v0instanceParams[24].paramId, 612);
}

struct DescriptionCase {
    const char* keyword;
    const char* description;
};

TEST(Bsim3v0Tables, DescriptionsAsWritten)
{
    // Columns: keyword, description (blanks as they stand).
    const DescriptionCase cases[] = {
        { "capmod", "Capacitance model selector" },
        { "nqsmod", "Non-quasi-static model selector" },
        { "binunit", "Bin  unit  selector" },
        { "tox", "Gate oxide thickness in meters" },
        { "tnom", "Parameter measurement temperature" },
        { "xpart", "Channel charge partitioning" },
        { "elm", "Non-quasi-static Elmore Constant Parameter" },
        { "lcdsc", "Length dependence of cdsc" },
        { "wnch", "Width dependence of nch" },
        { "pbeta0", "Cross-term dependence of beta0" },
        { "lvth0", "Length dependence of vto" },
        { "wvtho", "Width dependence of vto" },
        { "nmos", "Flag to indicate NMOS" },
        { "pmos", "Flag to indicate PMOS" },
    };
    for (const DescriptionCase& c : cases) {
        const ParamDescriptor* row = modelRow(c.keyword);
        ASSERT_NE(row, nullptr) << c.keyword;
        EXPECT_STREQ(row->paramDescription, c.description) << c.keyword;
    }
}

class Bsim3v0Setter : public ::testing::Test {
protected:
    BSIM3v0model model {};
    BSIM3v0instance instance {};

    ErrorCode setModel(int id, double x)
    {
        ParamValue value {};
        value.rValue = x;
        return BSIM3v0setModelParam(id, &value, &model.header);
    }
    ErrorCode setModelFlag(int id, int on)
    {
        ParamValue value {}; // a union: the flag alone
        value.iValue = on;
        return BSIM3v0setModelParam(id, &value, &model.header);
    }
    double askModel(int id)
    {
        ParamValue value {};
        EXPECT_EQ(BSIM3v0modelAsk(nullptr, &model.header, id, &value), ERR_OK);
        return value.rValue;
    }
    ErrorCode setInstance(int id, double x)
    {
        ParamValue value {};
        value.rValue = x;
        return BSIM3v0setParam(id, &value, &instance.head.header, nullptr);
    }
    double askInstance(int id)
    {
        ParamValue value {};
        EXPECT_EQ(BSIM3v0ask(nullptr, &instance.head.header, id, &value, nullptr), ERR_OK);
        return value.rValue;
    }
};

// Every real model row with a field of its own is set to a value unlike
// any default, marks its given bit, and asks back the same value; a value
// the unit rules leave alone (0.5: below 1 for u0, far below 1e20 for the
// dopings) so the walk sees the plain store.
TEST_F(Bsim3v0Setter, EveryModelRowRoundTrips)
{
    for (const ParamDescriptor& row : BSIM3v0modelParams) {
        if ((row.dataType & PARM_ALIAS) || !(row.dataType & PARM_OUT) || !(row.dataType & PARM_REAL))
            continue;
        if (std::strcmp(row.keyword, "tnom") == 0)
            continue; // Celsius in, kelvin out: below
        model = BSIM3v0model {};
        ASSERT_EQ(setModel(row.paramId, 0.5), ERR_OK) << row.keyword;
        EXPECT_EQ(askModel(row.paramId), 0.5) << row.keyword;
    }
    for (const char* selector : { "capmod", "nqsmod", "mobmod", "noimod", "binunit" }) {
        ParamValue value {};
        value.iValue = 2;
        const int id = modelRow(selector)->paramId;
        ASSERT_EQ(BSIM3v0setModelParam(id, &value, &model.header), ERR_OK) << selector;
        ParamValue asked {};
        ASSERT_EQ(BSIM3v0modelAsk(nullptr, &model.header, id, &asked), ERR_OK) << selector;
        EXPECT_EQ(asked.iValue, 2) << selector;
    }
    EXPECT_EQ(model.capMod, 2);
    EXPECT_EQ(model.nqsMod, 2);
    // The synonym stores into vth0.
    setModel(modelRow("vtho")->paramId, 0.55);
    EXPECT_EQ(model.vth0, 0.55);
    EXPECT_TRUE(DEVgiven(model.given, DEVgivenBitOf(BSIM3v0modelTable, &B3model::vth0)));
}

// nch and ngate above 1e20 are per cubic metre (1e23 m^-3 = 1e17 cm^-3);
// u0 above 1 is in cm^2/V s (400 cm^2/V s = 0.04 m^2/V s); so are their
// binned forms. 1e20 itself is kept.
TEST_F(Bsim3v0Setter, UnitsAndTnom)
{
    struct UnitCase {
        int id;
        double given, kept;
    };
    const UnitCase cases[] = {
        { B3idOf<B3_V30>(&B3model::nch), 1e23, 1e17 },
        { B3idOf<B3_V30>(&B3model::nch), 1e20, 1e20 },
        { B3idOf<B3_V30>(&B3model::ngate), 1e24, 1e18 },
        { B3idOf<B3_V30>(&B3model::u0), 400.0, 0.04 },
        { B3idOf<B3_V30>(&B3model::u0), 1.0, 1.0 },
        { B3coefficientId<B3_V30>(&B3model::u0, DEV_BIN_LENGTH), 500.0, 0.05 },
        { B3coefficientId<B3_V30>(&B3model::nch, DEV_BIN_WIDTH), 2e22, 2e16 },
        { B3coefficientId<B3_V30>(&B3model::ngate, DEV_BIN_CROSS), 5e23, 5e17 },
    };
    for (const UnitCase& c : cases) {
        ASSERT_EQ(setModel(c.id, c.given), ERR_OK) << c.id;
        EXPECT_DOUBLE_EQ(askModel(c.id), c.kept) << c.id;
    }
    EXPECT_DOUBLE_EQ(model.lengthCoef[B3bin(&B3model::u0)], 0.05);
    // 27 degrees Celsius is 300.15 K, and asked so.
    setModel(B3idOf<B3_V30>(&B3model::tnom), 27.0);
    EXPECT_DOUBLE_EQ(askModel(B3idOf<B3_V30>(&B3model::tnom)), 300.15);
    EXPECT_TRUE(DEVgiven(model.given, DEVgivenBitOf(BSIM3v0modelTable, &B3model::tnom)));
}

// pmos 1 makes the model p-channel; a flag of 0 changes nothing (pmos=0 is
// still n-channel); neither flag can be asked.
TEST_F(Bsim3v0Setter, ChannelTypeFlags)
{
    EXPECT_EQ(setModelFlag(DEVidOfKeyword(BSIM3v0modelTable, "pmos"), 0), ERR_OK);
    EXPECT_EQ(model.type, 0);
    EXPECT_FALSE(DEVgiven(model.given, DEVgivenBitOf(BSIM3v0modelTable, &B3model::type)));
    EXPECT_EQ(setModelFlag(DEVidOfKeyword(BSIM3v0modelTable, "pmos"), 1), ERR_OK);
    EXPECT_EQ(model.type, -1);
    EXPECT_TRUE(DEVgiven(model.given, DEVgivenBitOf(BSIM3v0modelTable, &B3model::type)));
    EXPECT_EQ(setModelFlag(DEVidOfKeyword(BSIM3v0modelTable, "nmos"), 1), ERR_OK);
    EXPECT_EQ(model.type, 1);
    ParamValue asked {};
    EXPECT_EQ(BSIM3v0modelAsk(nullptr, &model.header, DEVidOfKeyword(BSIM3v0modelTable, "nmos"), &asked), ERR_NO_PARAM);
    EXPECT_EQ(BSIM3v0modelAsk(nullptr, &model.header, DEVidOfKeyword(BSIM3v0modelTable, "pmos"), &asked), ERR_NO_PARAM);
    EXPECT_EQ(setModel(99999, 1.0), ERR_NO_PARAM);
}

// With scale 1e-6: w = 10 is 1e-5 m, as = 20 is 2e-11 m^2 (the square of
// the scale), pd = 3 is 3e-6 m; nrd = 3 and m = 2 are not scaled.
TEST_F(Bsim3v0Setter, SizesScaled)
{
    double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    EXPECT_EQ(setInstance(BSIM3V0_W, 10.0), ERR_OK);
    EXPECT_EQ(setInstance(BSIM3V0_AS, 20.0), ERR_OK);
    EXPECT_EQ(setInstance(BSIM3V0_PD, 3.0), ERR_OK);
    EXPECT_EQ(setInstance(BSIM3V0_NRD, 3.0), ERR_OK);
    EXPECT_EQ(setInstance(BSIM3V0_M, 2.0), ERR_OK);
    cp_remvar("scale");
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V0_W), 1e-5);
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V0_AS), 2e-11);
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V0_PD), 3e-6);
    EXPECT_EQ(askInstance(BSIM3V0_NRD), 3.0);
    EXPECT_EQ(askInstance(BSIM3V0_M), 2.0);
    for (int bit : { DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::w),
             DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::as),
             DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::pd),
             DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::nrd),
             DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::m) })
        EXPECT_TRUE(DEVgiven(instance.given, bit)) << bit;
    // Without the variable the scale is 1.
    EXPECT_EQ(setInstance(BSIM3V0_L, 2e-6), ERR_OK);
    EXPECT_EQ(instance.l, 2e-6);
}

// The vector is vds, vgs, vbs: two values leave vbs unset, four are
// refused and change nothing; ids 10, 11, 12 set vbs, vds, vgs one by one.
TEST_F(Bsim3v0Setter, InitialConditions)
{
    double values[4] = { 1.5, 0.5, -0.25, 9.0 };
    ParamValue vector {};
    vector.v.vec.rVec = values;
    vector.v.numValue = 2;
    EXPECT_EQ(BSIM3v0setParam(BSIM3V0_IC, &vector, &instance.head.header, nullptr), ERR_OK);
    EXPECT_EQ(instance.icVDS, 1.5);
    EXPECT_EQ(instance.icVGS, 0.5);
    EXPECT_TRUE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::icVGS)));
    EXPECT_FALSE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::icVBS)));
    instance = BSIM3v0instance {};
    vector.v.numValue = 4;
    EXPECT_EQ(BSIM3v0setParam(BSIM3V0_IC, &vector, &instance.head.header, nullptr), ERR_NO_PARAM);
    EXPECT_FALSE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::icVDS)));
    vector.v.numValue = 0;
    EXPECT_EQ(BSIM3v0setParam(BSIM3V0_IC, &vector, &instance.head.header, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(setInstance(BSIM3V0_IC_VBS, -1.0), ERR_OK);
    EXPECT_EQ(setInstance(BSIM3V0_IC_VDS, 2.0), ERR_OK);
    EXPECT_EQ(setInstance(BSIM3V0_IC_VGS, 3.0), ERR_OK);
    EXPECT_EQ(instance.icVBS, -1.0);
    EXPECT_EQ(instance.icVDS, 2.0);
    EXPECT_EQ(instance.icVGS, 3.0);
    EXPECT_EQ(askInstance(BSIM3V0_IC_VBS), -1.0);
    EXPECT_TRUE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v0instanceTable, &BSIM3v0instance::icVBS)));
    ParamValue asked {};
    EXPECT_EQ(BSIM3v0ask(nullptr, &instance.head.header, BSIM3V0_IC, &asked, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(BSIM3v0ask(nullptr, &instance.head.header, 99999, &asked, nullptr), ERR_NO_PARAM);
}

// The currents and conductances are asked times m; vth and vdsat are not.
TEST_F(Bsim3v0Setter, AsksTimesMultiplier)
{
    instance.m = 4.0;
    instance.cd = 1e-3;
    instance.cbs = -2e-12;
    instance.gbd = 3e-12;
    instance.von = 0.7;
    instance.vdsat = 0.3;
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V0_CD), 4e-3);
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V0_CBS), -8e-12);
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V0_GBD), 1.2e-11);
    EXPECT_EQ(askInstance(BSIM3V0_VTH), 0.7);
    EXPECT_EQ(askInstance(BSIM3V0_VDSAT), 0.3);
}

} // namespace
