// HiSIM2's descriptor and parameter tables on bare records: the rows'
// keywords, ids, types and texts, set and ask through the tables and the
// kind's own ids, the channel-type flags, and the model defaults with
// their rules (the preparation's model step, HSM2modelDefaults).
#include "hsm2_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using I = HSM2instance;
using M = HSM2model;

// Returns the first row whose keyword matches exactly, case included, or null when none does.
// Callers have to test the pointer before reading the row.
const ParamDescriptor* rowOf(const ParamDescriptor* rows, int count, const char* keyword)
{
    for (int i = 0; i < count; i++) {
        if (std::strcmp(rows[i].keyword, keyword) == 0)
            return &rows[i];
    }
    return nullptr;
}

TEST(Hsm2Descriptor, NameTerminalsRowsAndSlots)
{
    const DeviceDescriptor& d = HSM2descriptor;
    EXPECT_STREQ(d.deviceName, "HiSIM2");
    EXPECT_STREQ(d.deviceDescription, "HiSIM IGFET Model 2.5.1");
    // The counts are held by pointer, hence the dereference. This one is an ASSERT because the
    // loop below reads four names, and a shorter table would be read past its end.
    ASSERT_EQ(*d.terminalCount, 4);
    EXPECT_EQ(*d.terminalNameCount, 4);
    const char* names[] = { "Drain", "Gate", "Source", "Bulk" };
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(d.terminalNames[i], names[i]);
    EXPECT_EQ(*d.instanceParamCount, 62);
    // The sum of the groups checked in OrderOfTheModelRows: 2 flags + 24 switches + 242 reals + 3
    // × 69 binned rows = 475. A row added to a binned group has to be added to all three, which
    // moves this count by 3.
    EXPECT_EQ(*d.modelParamCount, 475);
    // Masked before comparing, so the test asks for this flag alone and leaves the other bits of
    // the word open.
    EXPECT_EQ(d.deviceFlags & DEV_VISIT_DEFAULT, DEV_VISIT_DEFAULT);
    // One function has to serve both entries, so a pole-zero analysis prepares the device exactly
    // as the others do.
    EXPECT_EQ(d.prepare, d.pzPrepare);
    EXPECT_EQ(*d.instanceSize, static_cast<int>(sizeof(HSM2instance)));
    EXPECT_EQ(*d.modelSize, static_cast<int>(sizeof(HSM2model)));
}

// Columns: keyword, id, type word, description (null: none).
struct RowCase {
    // Picks the table to search: true for the model rows, false for the instance rows. The two
    // have separate keywords, for example corbnet is looked up here as an instance row with id 66.
    bool model;
    const char* keyword;
    int id;
    // Compared as a whole word, so one bit too many or too few fails the row.
    int type;
    // Null means the row must hold a null pointer, which is not the same as a blank text: svds is
    // expected to have the one-character text " ".
    const char* description;
};

// A sample of both tables, not a full copy. For most binned rows the id follows from the base:
// lvmax is 1000 + 100 and wvfbover 2000 + 428. The sc4 rows break this: sc4 itself is 460, yet its
// binned rows are 1270, 2270 and 3270, so an id must not be computed from the base without that
// exception.
const RowCase rowCases[] = {
    { true, "nmos", 1, 0x2001, nullptr },
    { true, "pmos", 2, 0x2001, nullptr },
    { true, "level", 3, 0x3002, nullptr },
    { true, "version", 6, 0x3002, "model version 220" },
    { true, "corg", 32, 0x3002, "gate resistance (1) or not (0)" },
    { true, "vmax", 100, 0x3004, "saturation velocity [cm/s" },
    { true, "tox", 104, 0x3004, "oxide thickness [m]" },
    { true, "qyrat", 991, 0x3004, nullptr },
    { true, "svds", 286, 0x3004, " " },
    { true, "tnom", 124, 0x3004, "nominal temperature [K]" },
    { true, "byptol", 468, 0x3004, "BYP_TOL_FACTOR for bypass control" },
    { true, "vgsmin", 466, 0x3004, "minimal/maximal expected Vgs (NMOS/PMOS) [V]" },
    { true, "lmin", 1000, 0x3004, "Minimum length for the model" },
    { true, "wbinn", 1005, 0x3004, "width exponent of the binning [-]" },
    // The binned rows: 1000, 2000, 3000 plus the base's id, sc4 apart.
    { true, "lvmax", 1100, 0x3004, "Length dependence of vmax" },
    { true, "wvfbover", 2428, 0x3004, "Width dependence of vfbover" },
    { true, "psc4", 3270, 0x3004, "Cross-term dependence of sc4" },
    { true, "lsc4", 1270, 0x3004, "Length dependence of sc4" },
    { true, "wsc4", 2270, 0x3004, "Width dependence of sc4" },
    { true, "sc4", 460, 0x3004, "short-channel coefficient [1/V]" },
    { true, "libpc2", 1405, 0x3004, "Length dependence of ibpc2" },
    { true, "pibpc2", 3405, 0x3004, "Cross-term dependence of ibpc2" },
    { false, "l", 51, 0x3004, "Length" },
    { false, "dtemp", 60, 0x3004, nullptr },
    { false, "off", 61, 0x3001, "Device is initially off" },
    { false, "ic", 65, 0xA004, "Vector of DS,GS,BS initial voltages" },
    { false, "corbnet", 66, 0x3002, "activate body resistance (1) or not (0)" },
    { false, "m", 83, 0x3004, "Multiplication factor [-]" },
    { false, "ids", 351, 0x1004, "Ids" },
    { false, "qd", 363, 0x1004, "Qd" },
    { false, "capbs", 371, 0x1004, "Capbs" },
};

class Hsm2Rows : public ::testing::TestWithParam<RowCase> { };

TEST_P(Hsm2Rows, KeywordIdTypeAndText)
{
    const RowCase& c = GetParam();
    const ParamDescriptor* row = c.model ? rowOf(HSM2modelParams.data(), HSM2_MODEL_PARAM_COUNT, c.keyword)
                                         : rowOf(HSM2instanceParams.data(), HSM2_INSTANCE_PARAM_COUNT, c.keyword);
    // Ends this case before the null row would be read below. The keyword is printed because the
    // generated test names carry just an index into rowCases.
    ASSERT_NE(row, nullptr) << c.keyword;
    EXPECT_EQ(row->paramId, c.id);
    EXPECT_EQ(row->dataType, c.type);
    // EXPECT_STREQ is kept for real texts; a row without one is checked for the null pointer
    // itself.
    if (c.description) {
        EXPECT_STREQ(row->paramDescription, c.description);
    } else {
        EXPECT_EQ(row->paramDescription, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Hsm2, Hsm2Rows, ::testing::ValuesIn(rowCases));

// The table order: the two flags, the 24 switches, the 242 reals, then the
// l, w and p groups of 69 each.
TEST(Hsm2Tables, OrderOfTheModelRows)
{
    // Positions follow from the group sizes. The switches end at 2 + 24 − 1 = 25, the reals at 26
    // + 242 − 1 = 267, and the binned groups start at 268, 337 and 406. The last row is 268 + 3 ×
    // 69 − 1 = 474. Each binned group begins with vmax, so a row inserted anywhere earlier shifts
    // every later check.
    const ParamDescriptor* rows = HSM2modelParams.data();
    EXPECT_STREQ(rows[0].keyword, "nmos");
    EXPECT_STREQ(rows[2].keyword, "level");
    EXPECT_STREQ(rows[25].keyword, "coqovsm");
    EXPECT_STREQ(rows[26].keyword, "vmax");
    EXPECT_STREQ(rows[267].keyword, "wbinn");
    EXPECT_STREQ(rows[268].keyword, "lvmax");
    EXPECT_STREQ(rows[268 + 69].keyword, "wvmax");
    EXPECT_STREQ(rows[268 + 138].keyword, "pvmax");
    EXPECT_STREQ(rows[474].keyword, "pibpc2");
}

// Starts from a zeroed value and fills the real field. Use it for ids that take a real, and
// integer() below for switches and flags, since the setter reads the field that belongs to the
// parameter's type.
ParamValue real(double x)
{
    ParamValue v {};
    v.rValue = x;
    return v;
}

ParamValue integer(int x)
{
    ParamValue v {};
    v.iValue = x;
    return v;
}

TEST(Hsm2Model, SetAndAskThroughTheTable)
{
    M model {};
    ParamValue v = real(2e7);
    // Id 100 is vmax. Setting has to do two things, store the number and raise the given flag,
    // because the defaults later overwrite whatever has no flag.
    ASSERT_EQ(HSM2setModelParam(100, &v, &model.header), ERR_OK);
    EXPECT_EQ(model.HSM2_vmax, 2e7);
    EXPECT_TRUE((DEVisGiven<HSM2modelTable, &M::HSM2_vmax>(&model)));
    ParamValue asked {};
    ASSERT_EQ(HSM2modelAsk(nullptr, &model.header, 100, &asked), ERR_OK);
    EXPECT_EQ(asked.rValue, 2e7);
    // A binned coefficient lives in its group's array.
    v = real(1e6);
    // Id 1100 is lvmax, the first row of the length group, hence element 0 of HSM2_lbin.
    ASSERT_EQ(HSM2setModelParam(1100, &v, &model.header), ERR_OK);
    EXPECT_EQ(model.HSM2_lbin[0], 1e6);
    v = integer(3);
    ASSERT_EQ(HSM2setModelParam(4, &v, &model.header), ERR_OK);
    ASSERT_EQ(HSM2modelAsk(nullptr, &model.header, 4, &asked), ERR_OK);
    EXPECT_EQ(asked.iValue, 3);
    // An id no row has, and a flag that can only be set.
    EXPECT_EQ(HSM2setModelParam(8, &v, &model.header), ERR_NO_PARAM);
    EXPECT_EQ(HSM2modelAsk(nullptr, &model.header, 8, &asked), ERR_NO_PARAM);
    // Id 1 is nmos: it exists and can be set, but asking for it is refused with the same code as
    // an unknown id.
    EXPECT_EQ(HSM2modelAsk(nullptr, &model.header, 1, &asked), ERR_NO_PARAM);
}

// The preparation's model step prints its version line; kept out of the
// test's output.
void defaults(M* model)
{
    // GoogleTest allows one stdout capture at a time, so this helper must not be called while a
    // test is capturing. A test that checks the printed text calls HSM2modelDefaults directly
    // instead.
    testing::internal::CaptureStdout();
    HSM2modelDefaults(model);
    testing::internal::GetCapturedStdout();
}

TEST(Hsm2Model, ChannelTypeFlags)
{
    M model {};
    ParamValue zero = integer(0);
    // Setting nmos to 0 succeeds but leaves both the type and its given flag alone, so the
    // defaults still see an ungiven type and choose 1.
    ASSERT_EQ(HSM2setModelParam(HSM2_MOD_NMOS, &zero, &model.header), ERR_OK);
    EXPECT_EQ(model.HSM2_type, 0) << "a flag of 0 changes nothing";
    EXPECT_FALSE((DEVisGiven<HSM2modelTable, &M::HSM2_type>(&model)));
    defaults(&model);
    EXPECT_EQ(model.HSM2_type, 1) << "n-channel by default";

    M both {};
    ParamValue one = integer(1);
    // Both flags write the one field HSM2_type, −1 for pmos and 1 for nmos. The second set
    // therefore replaces the first, and the defaults keep it because the type now counts as given.
    ASSERT_EQ(HSM2setModelParam(HSM2_MOD_PMOS, &one, &both.header), ERR_OK);
    EXPECT_EQ(both.HSM2_type, -1);
    ASSERT_EQ(HSM2setModelParam(HSM2_MOD_NMOS, &one, &both.header), ERR_OK);
    defaults(&both);
    EXPECT_EQ(both.HSM2_type, 1) << "the flag set last decides";
}

// Columns: pmos set, then mueph1, bb and vgsmin after the defaults.
TEST(Hsm2Model, DefaultsThatFollowTheChannelType)
{
    struct {
        bool pmos;
        double mueph1, bb, vgsmin;
    } cases[] = { { false, 25000.0, 2.0, -5.0 }, { true, 9000.0, 1.0, 5.0 } };
    for (const auto& c : cases) {
        // A fresh record for each case: given flags stay raised once set, so a reused model would
        // carry pmos over.
        M model {};
        if (c.pmos) {
            ParamValue one = integer(1);
            ASSERT_EQ(HSM2setModelParam(HSM2_MOD_PMOS, &one, &model.header), ERR_OK);
        }
        defaults(&model);
        EXPECT_EQ(model.HSM2_mueph1, c.mueph1) << c.pmos;
        EXPECT_EQ(model.HSM2_bb, c.bb) << c.pmos;
        EXPECT_EQ(model.HSM2_vgsmin, c.vgsmin) << c.pmos;
    }
    // A given value stays.
    M model {};
    // 12000 is neither the n-channel default 25000 nor the p-channel 9000, so a default wrongly
    // applied would show.
    ParamValue v = real(12000.0);
    ASSERT_EQ(HSM2setModelParam(133, &v, &model.header), ERR_OK);
    defaults(&model);
    EXPECT_EQ(model.HSM2_mueph1, 12000.0);
}

TEST(Hsm2Model, DefaultColumnSwitchesAndUngivenValues)
{
    M model {};
    defaults(&model);
    EXPECT_EQ(model.HSM2_vmax, 1e7);
    EXPECT_EQ(model.HSM2_tnom, 27.0) << "kept in degrees Celsius";
    EXPECT_EQ(model.HSM2_lpext, 1e-50);
    EXPECT_EQ(model.HSM2_glksd3, -5e6);
    EXPECT_EQ(model.HSM2_coiprv, 1);
    EXPECT_EQ(model.HSM2_coqovsm, 1);
    EXPECT_EQ(model.HSM2_corsrd, 0);
    EXPECT_EQ(model.HSM2_version, 251);
    EXPECT_EQ(model.HSM2_level, 0) << "level and show have no default";
    EXPECT_EQ(model.HSM2_show, 0);
    EXPECT_EQ(model.HSM2_lbin[0], 0.0);
    // A default is applied again at every preparation to what was not given.
    model.HSM2_vmax = 3.0;
    // Written straight into the field, so no given flag is raised and the next defaults put 1e7
    // back. A value meant to survive preparation has to go through HSM2setModelParam.
    defaults(&model);
    EXPECT_EQ(model.HSM2_vmax, 1e7);
}

TEST(Hsm2Model, NoiseIsOneAfterEveryPreparation)
{
    M model {};
    ParamValue v = integer(5);
    // Unlike mueph1 above, this parameter does not keep a given value: 5 is stored and can be
    // asked back, but the preparation replaces it with 1.
    ASSERT_EQ(HSM2setModelParam(5, &v, &model.header), ERR_OK);
    ParamValue asked {};
    ASSERT_EQ(HSM2modelAsk(nullptr, &model.header, 5, &asked), ERR_OK);
    EXPECT_EQ(asked.iValue, 5);
    defaults(&model);
    ASSERT_EQ(HSM2modelAsk(nullptr, &model.header, 5, &asked), ERR_OK);
    EXPECT_EQ(asked.iValue, 1);
}

// With corecip 1 (by default or given) sc2, scp2 and their binned
// coefficients, sc4 and coqy become 0 whatever the card gave, and keep
// their given flags; the binned sc4 rows and other values stay.
TEST(Hsm2Model, ReciprocityZeroesTheAsymmetricTerms)
{
    struct {
        const char* card;
        int corecip; // -1: not given
        // Serves twice: it is the value expected in sc2, and 0 here also marks the case as one
        // where the other terms must be zeroed.
        double sc2After;
    } cases[] = { { "corecip not given", -1, 0.0 }, { "corecip 1", 1, 0.0 }, { "corecip 0", 0, 0.5 } };
    for (const auto& c : cases) {
        M model {};
        // Each value is different and exactly representable where it matters for telling fields
        // apart, so a coefficient stored in the wrong place fails its check. Ids 127, 185 and 460
        // are sc2, scp2 and sc4; 1127, 2185 and 3127 are binned rows of sc2 and scp2; 1270 and 128
        // are the ones that must stay.
        struct {
            int id;
            double value;
        } reals[] = { { 127, 0.5 }, { 185, 0.25 }, { 460, 0.125 }, { 1127, 1.0 }, { 2185, 2.0 }, { 3127, 3.0 },
            { 1270, 4.0 }, { 128, 1e-9 } };
        for (const auto& r : reals) {
            ParamValue v = real(r.value);
            ASSERT_EQ(HSM2setModelParam(r.id, &v, &model.header), ERR_OK) << r.id;
        }
        ParamValue v = integer(1);
        ASSERT_EQ(HSM2setModelParam(38, &v, &model.header), ERR_OK); // coqy
        // With −1 nothing is set, so the case goes through corecip's own default. This shows that
        // the default is settled before the zeroing that depends on it.
        if (c.corecip >= 0) {
            v = integer(c.corecip);
            ASSERT_EQ(HSM2setModelParam(37, &v, &model.header), ERR_OK);
        }
        defaults(&model);
        const bool zeroed = c.sc2After == 0.0;
        EXPECT_EQ(model.HSM2_sc2, c.sc2After) << c.card;
        EXPECT_EQ(model.HSM2_scp2, zeroed ? 0.0 : 0.25) << c.card;
        EXPECT_EQ(model.HSM2_sc4, zeroed ? 0.0 : 0.125) << c.card;
        EXPECT_EQ(model.HSM2_lbin[HSM2_BIN_SC2], zeroed ? 0.0 : 1.0) << c.card;
        EXPECT_EQ(model.HSM2_wbin[HSM2_BIN_SCP2], zeroed ? 0.0 : 2.0) << c.card;
        EXPECT_EQ(model.HSM2_pbin[HSM2_BIN_SC2], zeroed ? 0.0 : 3.0) << c.card;
        EXPECT_EQ(model.HSM2_coqy, zeroed ? 0 : 1) << c.card;
        // lsc4 is element 17 of the length group. It keeps 4 even in the cases where sc4 itself
        // becomes 0.
        EXPECT_EQ(model.HSM2_lbin[17], 4.0) << "lsc4 stays";
        EXPECT_EQ(model.HSM2_sc3, 1e-9);
        EXPECT_TRUE((DEVisGiven<HSM2modelTable, &M::HSM2_sc2>(&model))) << "the flag stays";
        EXPECT_TRUE((DEVisGiven<HSM2modelTable, &M::HSM2_coqy>(&model)));
        ParamValue asked {};
        // Asking reads the field as the preparation left it, so the card's 0.5 can no longer be
        // recovered after zeroing, although the parameter still counts as given.
        ASSERT_EQ(HSM2modelAsk(nullptr, &model.header, 127, &asked), ERR_OK);
        EXPECT_EQ(asked.rValue, c.sc2After) << "asked as it now stands";
    }
}

// The version line of every preparation, and the model's corbnet check.
TEST(Hsm2Model, VersionAndCorbnetLines)
{
    struct {
        int version; // 0: not given
        int corbnet; // -1: not given
        const char* printed;
        int corbnetAfter;
    } cases[] = {
        { 0, -1, "           251 is selected for VERSION. (default) \n", 0 },
        { 251, 1, "           251 is selected for VERSION \n", 1 },
        { 220, 0,
            "           251 is only available for VERSION. \n           251 is selected for VERSION. (default) \n", 0 },
        { 0, 3,
            "           251 is selected for VERSION. (default) \n"
            "warning(HiSIM2): CORBNET has been set to its default value: 0.\n",
            0 },
    };
    for (const auto& c : cases) {
        M model {};
        ParamValue v {};
        if (c.version) {
            v = integer(c.version);
            ASSERT_EQ(HSM2setModelParam(6, &v, &model.header), ERR_OK);
        }
        if (c.corbnet >= 0) {
            v = integer(c.corbnet);
            ASSERT_EQ(HSM2setModelParam(33, &v, &model.header), ERR_OK);
        }
        testing::internal::CaptureStdout();
        HSM2modelDefaults(&model);
        // The whole output is compared, leading and trailing blanks and line order included. A
        // given 251 prints without "(default)", a given 220 prints an extra line first and then
        // falls back to 251, and corbnet 3 adds its warning after the version line.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.version;
        EXPECT_EQ(model.HSM2_version, 251);
        EXPECT_EQ(model.HSM2_corbnet, c.corbnetAfter) << c.version;
    }
}

TEST(Hsm2Instance, SetAndAskThroughTheTableAndTheKindsIds)
{
    I here {};
    ParamValue v = real(2e-6);
    ASSERT_EQ(HSM2setParam(51, &v, &here.header, nullptr), ERR_OK);
    EXPECT_EQ(here.HSM2_l, 2e-6);
    EXPECT_TRUE((DEVisGiven<HSM2instanceTable, &I::HSM2_l>(&here)));
    // "off" has no given flag; it asks the value last set.
    v = integer(1);
    // Set to 1 and then to 0 to show that the 0 is stored. This differs from the nmos and pmos
    // flags, where a 0 is ignored.
    ASSERT_EQ(HSM2setParam(61, &v, &here.header, nullptr), ERR_OK);
    v = integer(0);
    ASSERT_EQ(HSM2setParam(61, &v, &here.header, nullptr), ERR_OK);
    ParamValue asked {};
    ASSERT_EQ(HSM2ask(nullptr, &here.header, 61, &asked, nullptr), ERR_OK);
    EXPECT_EQ(asked.iValue, 0);
    // The initial voltages by their own ids.
    v = real(0.7);
    ASSERT_EQ(HSM2setParam(HSM2_IC_VGS, &v, &here.header, nullptr), ERR_OK);
    EXPECT_TRUE((DEVisGiven<HSM2instanceTable, &I::HSM2_icVGS>(&here)));
    ASSERT_EQ(HSM2ask(nullptr, &here.header, HSM2_IC_VGS, &asked, nullptr), ERR_OK);
    EXPECT_EQ(asked.rValue, 0.7);
    // Refused: unknown ids, "ic" asked, an output set.
    for (int id : { 8, 73, 81, 85 })
        EXPECT_EQ(HSM2setParam(id, &v, &here.header, nullptr), ERR_NO_PARAM) << id;
    EXPECT_EQ(HSM2ask(nullptr, &here.header, HSM2_IC, &asked, nullptr), ERR_NO_PARAM);
    // Id 351 is ids, a result of the evaluation: it has a row in the instance table but cannot be
    // set.
    EXPECT_EQ(HSM2setParam(351, &v, &here.header, nullptr), ERR_NO_PARAM);
    // Clears the bits of the two parameters set above, l and icVGS, and requires the rest of the
    // first flag word to be 0. This catches a flag raised by "off" or by one of the refused sets.
    EXPECT_EQ(here.given[0]
            & ~((1u << DEVgivenBitOf(HSM2instanceTable, &I::HSM2_l))
                | (1u << DEVgivenBitOf(HSM2instanceTable, &I::HSM2_icVGS))),
        0u)
        << "no other flag";
}

// "ic" takes one to three values (vds, vgs, vbs); another count changes
// nothing.
TEST(Hsm2Instance, InitialConditionVector)
{
    struct {
        int count;
        ErrorCode code;
        bool vds, vgs, vbs; // given after
    } cases[] = {
        { 1, ERR_OK, true, false, false },
        { 2, ERR_OK, true, true, false },
        { 3, ERR_OK, true, true, true },
        { 4, ERR_NO_PARAM, false, false, false },
        { 0, ERR_NO_PARAM, false, false, false },
    };
    for (const auto& c : cases) {
        I here {};
        double values[4] = { 1.0, 2.0, 3.0, 4.0 };
        ParamValue v {};
        // The vector travels as a count and a pointer to the caller's array. The array has four
        // elements, so even the refused count of 4 stays within it.
        v.v.numValue = c.count;
        v.v.vec.rVec = values;
        EXPECT_EQ(HSM2setParam(HSM2_IC, &v, &here.header, nullptr), c.code) << c.count;
        EXPECT_EQ((DEVisGiven<HSM2instanceTable, &I::HSM2_icVDS>(&here)), c.vds) << c.count;
        EXPECT_EQ((DEVisGiven<HSM2instanceTable, &I::HSM2_icVGS>(&here)), c.vgs) << c.count;
        EXPECT_EQ((DEVisGiven<HSM2instanceTable, &I::HSM2_icVBS>(&here)), c.vbs) << c.count;
        // A value not given must still be the 0 of the fresh record. With a count of 2 the result
        // is vds 1, vgs 2 and vbs 0; with 4 all three stay 0, so the count is checked before
        // anything is stored.
        EXPECT_EQ(here.HSM2_icVDS, c.vds ? 1.0 : 0.0);
        EXPECT_EQ(here.HSM2_icVGS, c.vgs ? 2.0 : 0.0);
        EXPECT_EQ(here.HSM2_icVBS, c.vbs ? 3.0 : 0.0);
    }
}

// ic=1,2 sets vds and vgs; the initial-condition operation fills the rest
// from the solution at the terminals (d 3 V, g 2 V, s 0.5 V, b 0.25 V):
// m1 keeps vds 1 and vgs 2 and takes vbs = 0.25 - 0.5 = -0.25; m2, without
// "ic", takes vds 2.5, vgs 1.5 and vbs -0.25.
TEST(Hsm2Instance, InitialConditionsFromTheSolution)
{
    // Declared before the run, so it is destroyed after it.
    const HSM2evaluationInstalled evaluation;
    // Both devices sit on the same four nodes and in the same model, so one set of node voltages
    // and one call on that model cover them both.
    DeckRun run("ic\nvd d 0 3\nm1 d g s b nch ic=1,2\nm2 d g s b nch\n.model nch nmos level=61\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    HSM2instance* m1 = HSM2instanceOf(run, "m1");
    HSM2instance* m2 = HSM2instanceOf(run, "m2");
    ASSERT_TRUE(m1 && m2);
    EXPECT_FALSE((DEVisGiven<HSM2instanceTable, &I::HSM2_icVBS>(m1)));
    // Node numbers index the vector directly, from 0 up to solutionSize, hence the one extra
    // element.
    std::vector<double> rhs(static_cast<std::size_t>(run.circuit->solutionSize) + 1, 0.0);
    // In terminal order: drain, gate, source, bulk. All are exact binary fractions, so the
    // differences below can be compared with EXPECT_EQ.
    const double volts[4] = { 3.0, 2.0, 0.5, 0.25 };
    for (int k = 0; k < 4; k++)
        rhs[static_cast<std::size_t>(m1->header.terminalNodes[k])] = volts[k];
    // The circuit is lent the local vector for one call. Its own pointer has to be put back before
    // the test ends, because rhs is destroyed before run and the circuit would be left pointing at
    // freed memory. The call is checked with EXPECT, not ASSERT, so that a failure still reaches
    // the restoring line.
    double* saved = run.circuit->rhs;
    run.circuit->rhs = rhs.data();
    EXPECT_EQ(HSM2initialCond(&HSM2modelOf(m1)->header, run.circuit), ERR_OK);
    run.circuit->rhs = saved;
    EXPECT_EQ(m1->HSM2_icVDS, 1.0);
    EXPECT_EQ(m1->HSM2_icVGS, 2.0);
    EXPECT_EQ(m1->HSM2_icVBS, -0.25);
    EXPECT_EQ(m2->HSM2_icVDS, 2.5);
    EXPECT_EQ(m2->HSM2_icVGS, 1.5);
    EXPECT_EQ(m2->HSM2_icVBS, -0.25);
}

} // namespace
