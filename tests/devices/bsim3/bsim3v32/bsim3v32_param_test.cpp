// The BSIM3v32 parameter tables and their computed rows: the row counts and
// places, the descriptions of the rows this kind has of its own, the ids
// of the synonyms, every settable row asked back, and the setter's units
// (scale, doping, tnom, the channel type, the initial-condition vector).
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const ParamDescriptor* modelRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM3v32modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

TEST(Bsim3v32Tables, CountsPlacesAndIds)
{
    EXPECT_STREQ(BSIM3v32descriptor.deviceName, "BSIM3v32");
    EXPECT_EQ(BSIM3v32descriptor.terminalCount[0], 5);
    EXPECT_EQ(BSIM3v32descriptor.instanceParamCount[0], 23);
    EXPECT_EQ(BSIM3v32descriptor.modelParamCount[0], 413);
    // Every row has an id of its own but the four synonyms of vth0.
    std::set<int> ids;
    int aliases = 0;
    for (const ParamDescriptor& row : BSIM3v32modelParams) {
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
    // Seven selectors and 145 base rows, then the groups at 152, 236 and
    // 320 (84 rows each), then seven noise rows and the two flags.
    const struct {
        int row;
        const char* keyword;
    } places[] = {
        { 3, "acm" },
        { 6, "version" },
        { 7, "tox" },
        { 47, "vth0" },
        { 48, "vtho" },
        { 151, "ijth" },
        { 152, "lcdsc" },
        { 236, "wcdsc" },
        { 320, "pcdsc" },
        { 403, "pvoffcv" },
        { 404, "noia" },
        { 411, "nmos" },
        { 412, "pmos" },
    };
    for (const auto& p : places)
        EXPECT_STREQ(BSIM3v32modelParams[p.row].keyword, p.keyword) << p.row;
    EXPECT_EQ(BSIM3v32modelParams[412].dataType, PARM_IN | PARM_FLAG);
    // The 3.3 kind's lintnoi and acnqsmod are not rows of this one.
    EXPECT_EQ(modelRow("lintnoi"), nullptr);
    EXPECT_EQ(modelRow("acnqsmod"), nullptr);
}

// Columns: keyword, description (blanks as they stand).
struct DescriptionCase {
    const char* keyword;
    const char* description;
};

TEST(Bsim3v32Tables, DescriptionsAsWritten)
{
    const DescriptionCase cases[] = {
        { "acm", "Area calculation method selector" },
        { "binunit", "Bin  unit  selector" },
        { "version", " parameter for model version" },
        { "tox", "Gate oxide thickness in meters" },
        { "nch", "Channel doping concentration" },
        { "xpart", "Channel charge partitioning" },
        { "vfbcv", "Flat Band Voltage parameter for capmod=0 only" },
        { "hdif", "ACM Parameter: Distance Gate - contact" },
        { "ldif", "ACM Parameter: Length of LDD Gate-Source/Drain" },
        { "ld", "ACM Parameter: Length of LDD under Gate" },
        { "rd", "ACM Parameter: Resistance of LDD drain side" },
        { "rs", "ACM Parameter: Resistance of LDD source side" },
        { "rdc", "ACM Parameter: Resistance contact drain side" },
        { "rsc", "ACM Parameter: Resistance contact source side" },
        { "xl", "Length correction parameter" },
        { "xw", "Width correction parameter" },
        { "ijth", "Diode limiting current" },
        { "lvth0", "Length dependence of vto" },
        { "pvtho", "Cross-term dependence of vto" },
        { "lprt", "Length dependence of prt " },
        { "wprt", "Width dependence of prt" },
        { "wprwg", "Width dependence of prwg " },
        { "pnoff", "Cross-term dependence of noff" },
        { "ef", "Flicker noise frequency exponent" },
        { "pmos", "Flag to indicate PMOS" },
    };
    for (const DescriptionCase& c : cases) {
        const ParamDescriptor* row = modelRow(c.keyword);
        ASSERT_NE(row, nullptr) << c.keyword;
        EXPECT_STREQ(row->paramDescription, c.description) << c.keyword;
    }
    const DescriptionCase instanceCases[] = {
        { "delvto", "Zero bias threshold voltage variation" },
        { "mulu0", "Low field mobility multiplier" },
        { "ic", "Vector of DS,GS,BS initial voltages" },
    };
    for (const DescriptionCase& c : instanceCases) {
        bool found = false;
        for (const ParamDescriptor& row : BSIM3v32instanceParams) {
            if (std::strcmp(row.keyword, c.keyword) == 0) {
                found = true;
                EXPECT_STREQ(row.paramDescription, c.description) << c.keyword;
            }
        }
        EXPECT_TRUE(found) << c.keyword;
    }
}

class Bsim3v32Setter : public ::testing::Test {
protected:
    BSIM3v32model model {};
    BSIM3v32instance instance {};

    void TearDown() override
    {
        ParamValue none {};
        BSIM3v32setModelParam(B3idOf<B3_V32>(&B3model::version), &none, &model.header);
        cp_remvar("scale");
    }
    ErrorCode setModel(int id, double x)
    {
        ParamValue value {};
        value.rValue = x;
        return BSIM3v32setModelParam(id, &value, &model.header);
    }
    double askModel(int id)
    {
        ParamValue value {};
        EXPECT_EQ(BSIM3v32modelAsk(nullptr, &model.header, id, &value), ERR_OK);
        return value.rValue;
    }
    double askInstance(int id)
    {
        ParamValue value {};
        EXPECT_EQ(BSIM3v32ask(nullptr, &instance.head.header, id, &value, nullptr), ERR_OK);
        return value.rValue;
    }
};

// Every settable real row of both tables takes a value and asks it back
// (but tnom, asked in kelvin); the selectors as integers, the version text.
TEST_F(Bsim3v32Setter, EverySettableRowAsksBack)
{
    for (const ParamDescriptor& row : BSIM3v32modelParams) {
        if (!(row.dataType & PARM_IN) || !(row.dataType & PARM_OUT))
            continue;
        ParamValue value {};
        ParamValue asked {};
        if ((row.dataType & 0xff) == PARM_INT) {
            value.iValue = 7;
            ASSERT_EQ(BSIM3v32setModelParam(row.paramId, &value, &model.header), ERR_OK) << row.keyword;
            ASSERT_EQ(BSIM3v32modelAsk(nullptr, &model.header, row.paramId, &asked), ERR_OK) << row.keyword;
            EXPECT_EQ(asked.iValue, 7) << row.keyword;
        } else if ((row.dataType & 0xff) == PARM_STRING) {
            char text[] = "3.2.2";
            value.sValue = text;
            ASSERT_EQ(BSIM3v32setModelParam(row.paramId, &value, &model.header), ERR_OK) << row.keyword;
            text[0] = 'x'; // the model keeps its own copy
            ASSERT_EQ(BSIM3v32modelAsk(nullptr, &model.header, row.paramId, &asked), ERR_OK) << row.keyword;
            EXPECT_STREQ(asked.sValue, "3.2.2") << row.keyword;
        } else {
            // 0.125 is exact and below every doping limit.
            value.rValue = 0.125;
            ASSERT_EQ(BSIM3v32setModelParam(row.paramId, &value, &model.header), ERR_OK) << row.keyword;
            const double expected = row.paramId == B3idOf<B3_V32>(&B3model::tnom) ? 0.125 + 273.15 : 0.125;
            EXPECT_EQ(askModel(row.paramId), expected) << row.keyword;
        }
    }
    // rs, rdc and rsc have fields of their own.
    setModel(B3idOf<B3_V32>(&B3model::rs), 1.0);
    setModel(B3idOf<B3_V32>(&B3model::rdc), 2.0);
    setModel(B3idOf<B3_V32>(&B3model::rsc), 3.0);
    EXPECT_EQ(model.rs, 1.0);
    EXPECT_EQ(model.rdc, 2.0);
    EXPECT_EQ(model.rsc, 3.0);
    for (const ParamDescriptor& row : BSIM3v32instanceParams) {
        if (!(row.dataType & PARM_IN) || !(row.dataType & PARM_OUT))
            continue;
        ParamValue value {};
        ParamValue asked {};
        const bool integer = (row.dataType & 0xff) != PARM_REAL;
        if (integer)
            value.iValue = 1;
        else
            value.rValue = 0.125;
        ASSERT_EQ(BSIM3v32setParam(row.paramId, &value, &instance.head.header, nullptr), ERR_OK) << row.keyword;
        ASSERT_EQ(BSIM3v32ask(nullptr, &instance.head.header, row.paramId, &asked, nullptr), ERR_OK) << row.keyword;
        if (integer)
            EXPECT_EQ(asked.iValue, 1) << row.keyword;
        else
            EXPECT_EQ(asked.rValue, 0.125) << row.keyword;
    }
}

// With scale 1e-6: w 10 and l 2 become 1e-5 and 2e-6 m, as 20 becomes
// 20e-12 m^2, ps 24 becomes 2.4e-5 m; m, nrd, nrs, delvto and mulu0 are
// kept as given.
TEST_F(Bsim3v32Setter, ScaleOnTheSizesOnly)
{
    double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    const struct {
        int id;
        double given, stored;
    } cases[] = {
        { BSIM3V32_W, 10, 1e-5 },
        { BSIM3V32_L, 2, 2e-6 },
        { BSIM3V32_AS, 20, 2e-11 },
        { BSIM3V32_PS, 24, 2.4e-5 },
        { BSIM3V32_M, 3, 3 },
        { BSIM3V32_NRD, 2, 2 },
        { BSIM3V32_NRS, 4, 4 },
        { BSIM3V32_DELVTO, 0.1, 0.1 },
        { BSIM3V32_MULU0, 1.5, 1.5 },
    };
    for (const auto& c : cases) {
        ParamValue value {};
        value.rValue = c.given;
        ASSERT_EQ(BSIM3v32setParam(c.id, &value, &instance.head.header, nullptr), ERR_OK) << c.id;
        EXPECT_DOUBLE_EQ(askInstance(c.id), c.stored) << c.id;
    }
    EXPECT_TRUE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v32instanceTable, &BSIM3v32instance::delvto)));
    EXPECT_TRUE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v32instanceTable, &BSIM3v32instance::mulu0)));
}

// nch above 1e20 and ngate above 1e23 are per cubic metre; so are their
// binned forms. tnom 27 degrees Celsius is 300.15 K.
TEST_F(Bsim3v32Setter, DopingUnitsAndTnom)
{
    setModel(B3idOf<B3_V32>(&B3model::nch), 1.7e23);
    EXPECT_DOUBLE_EQ(askModel(B3idOf<B3_V32>(&B3model::nch)), 1.7e17);
    setModel(B3idOf<B3_V32>(&B3model::nch), 1e20);
    EXPECT_DOUBLE_EQ(askModel(B3idOf<B3_V32>(&B3model::nch)), 1e20);
    setModel(B3idOf<B3_V32>(&B3model::ngate), 1e24);
    EXPECT_DOUBLE_EQ(askModel(B3idOf<B3_V32>(&B3model::ngate)), 1e18);
    setModel(B3coefficientId<B3_V32>(&B3model::nch, DEV_BIN_LENGTH), 2e22);
    EXPECT_DOUBLE_EQ(model.lengthCoef[B3bin(&B3model::nch)], 2e16);
    setModel(B3coefficientId<B3_V32>(&B3model::ngate, DEV_BIN_CROSS), 5e23);
    EXPECT_DOUBLE_EQ(model.crossCoef[B3bin(&B3model::ngate)], 5e17);
    setModel(B3idOf<B3_V32>(&B3model::tnom), 27.0);
    EXPECT_DOUBLE_EQ(askModel(B3idOf<B3_V32>(&B3model::tnom)), 300.15);
    EXPECT_TRUE(DEVgiven(model.given, DEVgivenBitOf(BSIM3v32modelTable, &B3model::tnom)));
}

// pmos 0 leaves the type and its flag alone; pmos 1 makes it p-channel;
// neither flag can be asked.
TEST_F(Bsim3v32Setter, ChannelTypeFlags)
{
    ParamValue off {};
    EXPECT_EQ(BSIM3v32setModelParam(DEVidOfKeyword(BSIM3v32modelTable, "pmos"), &off, &model.header), ERR_OK);
    EXPECT_EQ(model.type, 0);
    EXPECT_FALSE(DEVgiven(model.given, DEVgivenBitOf(BSIM3v32modelTable, &B3model::type)));
    ParamValue on {};
    on.iValue = 1;
    EXPECT_EQ(BSIM3v32setModelParam(DEVidOfKeyword(BSIM3v32modelTable, "pmos"), &on, &model.header), ERR_OK);
    EXPECT_EQ(model.type, -1);
    EXPECT_TRUE(DEVgiven(model.given, DEVgivenBitOf(BSIM3v32modelTable, &B3model::type)));
    ParamValue asked {};
    EXPECT_EQ(
        BSIM3v32modelAsk(nullptr, &model.header, DEVidOfKeyword(BSIM3v32modelTable, "pmos"), &asked), ERR_NO_PARAM);
    EXPECT_EQ(BSIM3v32setModelParam(9999, &on, &model.header), ERR_NO_PARAM);
}

// vds, vgs, vbs; one value sets vds only, four are refused and set
// nothing; ic cannot be asked.
TEST_F(Bsim3v32Setter, InitialConditionVector)
{
    double values[4] = { 0.5, 1.5, -0.25, 9.0 };
    ParamValue vector {};
    vector.v.vec.rVec = values;
    vector.v.numValue = 1;
    EXPECT_EQ(BSIM3v32setParam(BSIM3V32_IC, &vector, &instance.head.header, nullptr), ERR_OK);
    EXPECT_EQ(instance.icVDS, 0.5);
    EXPECT_TRUE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v32instanceTable, &BSIM3v32instance::icVDS)));
    EXPECT_FALSE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v32instanceTable, &BSIM3v32instance::icVGS)));
    instance = BSIM3v32instance {};
    vector.v.numValue = 4;
    EXPECT_EQ(BSIM3v32setParam(BSIM3V32_IC, &vector, &instance.head.header, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(instance.icVDS, 0.0);
    EXPECT_FALSE(DEVgiven(instance.given, DEVgivenBitOf(BSIM3v32instanceTable, &BSIM3v32instance::icVDS)));
    ParamValue asked {};
    EXPECT_EQ(BSIM3v32ask(nullptr, &instance.head.header, BSIM3V32_IC, &asked, nullptr), ERR_NO_PARAM);
}

// The currents and conductances are asked times m; vth is not; off is an
// integer.
TEST_F(Bsim3v32Setter, AsksTimesMultiplier)
{
    instance.m = 4.0;
    instance.cd = 1e-3;
    instance.gds = 2e-5;
    instance.von = 0.7;
    instance.off = 1;
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V32_CD), 4e-3);
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V32_GDS), 8e-5);
    EXPECT_DOUBLE_EQ(askInstance(BSIM3V32_VTH), 0.7);
    ParamValue asked {};
    EXPECT_EQ(BSIM3v32ask(nullptr, &instance.head.header, BSIM3V32_OFF, &asked, nullptr), ERR_OK);
    EXPECT_EQ(asked.iValue, 1);
}

} // namespace
