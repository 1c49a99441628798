// The BSIM3 parameter tables and their computed rows: the row counts, a
// sample of the descriptions (the generated binned rows among them), the
// ids of the synonyms, and the setter's units (scale, doping, tnom, type,
// the initial-condition vector).
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const ParamDescriptor* modelRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM3modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

TEST(Bsim3Tables, CountsAndDistinctIds)
{
    EXPECT_EQ(BSIM3descriptor.instanceParamCount[0], 22);
    EXPECT_EQ(BSIM3descriptor.modelParamCount[0], 405);
    // Every row has an id of its own but the four synonyms of vth0.
    std::set<int> ids;
    int aliases = 0;
    for (const ParamDescriptor& row : BSIM3modelParams) {
        if (row.dataType & PARM_ALIAS)
            aliases++;
        else
            EXPECT_TRUE(ids.insert(row.paramId).second) << row.keyword;
    }
    EXPECT_EQ(aliases, 4);
    for (const char* synonym : { "vtho", "lvtho", "wvtho", "pvtho" }) {
        std::string base(synonym);
        base.replace(base.size() - 1, 1, "0");
        ASSERT_NE(modelRow(synonym), nullptr) << synonym;
        EXPECT_EQ(modelRow(synonym)->paramId, modelRow(base.c_str())->paramId) << synonym;
    }
    // Rows 144, 228 and 312 open the three groups; the last nine rows close.
    EXPECT_STREQ(BSIM3modelParams[144].keyword, "lcdsc");
    EXPECT_STREQ(BSIM3modelParams[228].keyword, "wcdsc");
    EXPECT_STREQ(BSIM3modelParams[312].keyword, "pcdsc");
    EXPECT_STREQ(BSIM3modelParams[395].keyword, "pvoffcv");
    EXPECT_STREQ(BSIM3modelParams[396].keyword, "noia");
    EXPECT_STREQ(BSIM3modelParams[404].keyword, "pmos");
    EXPECT_EQ(BSIM3modelParams[404].dataType, PARM_IN | PARM_FLAG);
}

// Columns: keyword, description (blanks as they stand).
struct DescriptionCase {
    const char* keyword;
    const char* description;
};

TEST(Bsim3Tables, DescriptionsAsWritten)
{
    const DescriptionCase cases[] = {
        { "binunit", "Bin  unit  selector" },
        { "version", " parameter for model version" },
        { "ags", "Gate bias  coefficient of Abulk." },
        { "prwg", "Gate-bias effect on parasitic resistance " },
        { "prt", "Temperature coefficient of parasitic resistance " },
        { "tnom", "Parameter measurement temperature" },
        { "lwlc", "Length reduction parameter for CV" },
        { "dwb", "Width reduction parameter" },
        { "beta0", "substrate current model parameter" },
        { "lcdsc", "Length dependence of cdsc" },
        { "wnch", "Width dependence of nch" },
        { "pvoffcv", "Cross-term dependence of voffcv" },
        { "lvth0", "Length dependence of vto" },
        { "wvtho", "Width dependence of vto" },
        { "lrdsw", "Length dependence of rdsw " },
        { "pprwb", "Cross-term dependence of prwb " },
        { "lprt", "Length dependence of prt " },
        { "wprt", "Width dependence of prt" },
        { "pprt", "Cross-term dependence of prt " },
        { "em", "Flicker noise parameter" },
        { "nmos", "Flag to indicate NMOS" },
    };
    for (const DescriptionCase& c : cases) {
        const ParamDescriptor* row = modelRow(c.keyword);
        ASSERT_NE(row, nullptr) << c.keyword;
        EXPECT_STREQ(row->paramDescription, c.description) << c.keyword;
    }
    EXPECT_STREQ(BSIM3instanceParams[12].keyword, "ic");
    EXPECT_STREQ(BSIM3instanceParams[12].paramDescription, "Vector of DS,GS,BS initial voltages");
}

class Bsim3Setter : public ::testing::Test {
protected:
    BSIM3model model {};
    BSIM3instance instance {};

    ErrorCode setModel(int id, double x)
    {
        ParamValue value {};
        value.rValue = x;
        return BSIM3setModelParam(id, &value, &model.header);
    }
    double askModel(int id)
    {
        ParamValue value {};
        EXPECT_EQ(BSIM3modelAsk(nullptr, &model.header, id, &value), ERR_OK);
        return value.rValue;
    }
};

// nch above 1e20 and ngate above 1e23 are per cubic metre; so are their
// binned forms.
TEST_F(Bsim3Setter, DopingUnitsAndTnom)
{
    // Ids: nch 118, ngate 120; wnch 2015, pngate 3016 (group base 2001 and
    // 3001 plus the place in the binned list).
    setModel(118, 1e23);
    EXPECT_DOUBLE_EQ(askModel(118), 1e17);
    setModel(118, 1e20);
    EXPECT_DOUBLE_EQ(askModel(118), 1e20);
    setModel(120, 1e24);
    EXPECT_DOUBLE_EQ(askModel(120), 1e18);
    setModel(2015, 2e22);
    EXPECT_DOUBLE_EQ(model.widthCoef[B3bin(&B3model::nch)], 2e16);
    setModel(3016, 5e23);
    EXPECT_DOUBLE_EQ(model.crossCoef[B3bin(&B3model::ngate)], 5e17);
    // 27 degrees Celsius is 300.15 K, and asked so.
    setModel(651, 27.0);
    EXPECT_DOUBLE_EQ(askModel(651), 300.15);
    EXPECT_TRUE((B3given<B3_V33, &B3model::tnom>(&model)));
}

TEST_F(Bsim3Setter, ChannelTypeFlags)
{
    ParamValue on {};
    on.iValue = 1;
    EXPECT_EQ(BSIM3setModelParam(664, &on, &model.header), ERR_OK);
    EXPECT_EQ(BSIM3setModelParam(665, &on, &model.header), ERR_OK);
    EXPECT_EQ(model.type, -1);
    EXPECT_TRUE((B3given<B3_V33, &B3model::type>(&model)));
    ParamValue asked {};
    EXPECT_EQ(BSIM3modelAsk(nullptr, &model.header, 664, &asked), ERR_NO_PARAM);
}

// vds, vgs, vbs; two values leave vbs unset, four are refused.
TEST_F(Bsim3Setter, InitialConditionVector)
{
    double values[4] = { 1.5, 0.5, -0.25, 9.0 };
    ParamValue vector {};
    vector.v.vec.rVec = values;
    vector.v.numValue = 2;
    EXPECT_EQ(BSIM3setParam(BSIM3_IC, &vector, &instance.head.header, nullptr), ERR_OK);
    EXPECT_EQ(instance.icVDS, 1.5);
    EXPECT_EQ(instance.icVGS, 0.5);
    EXPECT_TRUE((DEVisGiven<BSIM3instanceTable, &BSIM3instance::icVGS>(&instance)));
    EXPECT_FALSE((DEVisGiven<BSIM3instanceTable, &BSIM3instance::icVBS>(&instance)));
    vector.v.numValue = 4;
    instance = BSIM3instance {};
    EXPECT_EQ(BSIM3setParam(BSIM3_IC, &vector, &instance.head.header, nullptr), ERR_NO_PARAM);
    EXPECT_FALSE((DEVisGiven<BSIM3instanceTable, &BSIM3instance::icVDS>(&instance)));
}

// The currents and conductances are asked times m; vth is not.
TEST_F(Bsim3Setter, AsksTimesMultiplier)
{
    instance.m = 4.0;
    instance.cd = 1e-3;
    instance.gm = 2e-3;
    instance.von = 0.7;
    ParamValue asked {};
    EXPECT_EQ(BSIM3ask(nullptr, &instance.head.header, BSIM3_CD, &asked, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, 4e-3);
    EXPECT_EQ(BSIM3ask(nullptr, &instance.head.header, BSIM3_GM, &asked, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, 8e-3);
    EXPECT_EQ(BSIM3ask(nullptr, &instance.head.header, BSIM3_VTH, &asked, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, 0.7);
}

// No keyword stands twice in a direction in any version's model table
// (run here: the compiler cannot compare the binned keywords under the
// undefined-behaviour sanitizer).
TEST(Bsim3Tables, NoVersionRepeatsAKeyword)
{
    EXPECT_LT(DEVfirstRepeatedKeyword(B3modelRowsOf<B3_V30>), 0);
    EXPECT_LT(DEVfirstRepeatedKeyword(B3modelRowsOf<B3_V31>), 0);
    EXPECT_LT(DEVfirstRepeatedKeyword(B3modelRowsOf<B3_V32>), 0);
    EXPECT_LT(DEVfirstRepeatedKeyword(B3modelRowsOf<B3_V33>), 0);
}

// A flag is asked by field, and only of a version that has a row for it:
// toxm is 3.2's and 3.3's, nqsmod a model row of 3.0 and 3.1 only, hdif
// 3.1's and 3.2's; a field of the record that no table stores (a derived
// value) has no flag in any version. Each call that fails here would fail
// to compile as B3given.
static_assert(DevHasGivenFlag<B3modelTableOf<B3_V33>, &B3model::toxm>);
static_assert(DevHasGivenFlag<B3modelTableOf<B3_V32>, &B3model::toxm>);
static_assert(!DevHasGivenFlag<B3modelTableOf<B3_V31>, &B3model::toxm>);
static_assert(!DevHasGivenFlag<B3modelTableOf<B3_V30>, &B3model::toxm>);
static_assert(DevHasGivenFlag<B3modelTableOf<B3_V30>, &B3model::nqsMod>);
static_assert(!DevHasGivenFlag<B3modelTableOf<B3_V33>, &B3model::nqsMod>);
static_assert(DevHasGivenFlag<B3modelTableOf<B3_V31>, &B3model::hdif>);
static_assert(!DevHasGivenFlag<B3modelTableOf<B3_V33>, &B3model::hdif>);
static_assert(!DevHasGivenFlag<B3modelTableOf<B3_V33>, &B3model::cox>);
// nmos and pmos share the channel type's flag.
static_assert(DEVgivenBitOf(B3modelTableOf<B3_V33>, &B3model::type) >= 0);

} // namespace
