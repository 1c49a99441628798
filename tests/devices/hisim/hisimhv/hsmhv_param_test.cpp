// HiSIMHV's descriptor and tables on bare records: the counts and texts,
// every keyword once, the channel-type flags, the "ic" vector, the
// ask-only rows, unknown ids, and the version a setup gives.
#include "hsmhv_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

// Looks up parameter ids by keyword in the descriptor's two tables and drives the set and ask
// functions with them, mostly on records built by hand instead of through a parsed circuit. The
// descriptor tests read the tables alone; the table tests pass a record's header and a ParamValue
// to a setter, then check the returned code, the stored field and its given flag. Each test builds
// its own records, so no test depends on another having run. Only the last test runs a deck,
// because the version it asks for is filled in during setup.
int idOf(const ParamDescriptor* rows, int count, const char* keyword)
{
    for (int i = 0; i < count; i++) {
        if (std::strcmp(rows[i].keyword, keyword) == 0)
            return rows[i].paramId;
    }
    // ADD_FAILURE records the failure without leaving the test, so the caller goes on with -1 as
    // the id.
    ADD_FAILURE() << keyword << " has no row";
    return -1;
}

int modelId(const char* keyword)
{
    return idOf(HSMHVdescriptor.modelParams, *HSMHVdescriptor.modelParamCount, keyword);
}

int instanceId(const char* keyword)
{
    return idOf(HSMHVdescriptor.instanceParams, *HSMHVdescriptor.instanceParamCount, keyword);
}

// make_unique value-initializes both records, so fields without an initializer of their own start
// at zero; the tests rely on this when they expect an untouched field to be 0 and its flag unset.
// The header pointers handed out stay valid only as long as the Records object lives.
struct Records {
    std::unique_ptr<HSMHVmodel> model = std::make_unique<HSMHVmodel>();
    std::unique_ptr<HSMHVinstance> here = std::make_unique<HSMHVinstance>();
    ModelHeader* modelHeader()
    {
        return &model->header;
    }
    InstanceHeader* instanceHeader()
    {
        return &here->header;
    }
};

ParamValue integer(int value)
{
    ParamValue v {};
    v.iValue = value;
    return v;
}

TEST(HsmhvDescriptor, TextsCountsAndTerminals)
{
    EXPECT_STREQ(HSMHVdescriptor.deviceName, "HiSIMHV");
    EXPECT_STREQ(HSMHVdescriptor.deviceDescription, "HiSIM IGFET Model - HiSIM_HV");
    // An ASSERT, since the loop below reads six names and must not run against a shorter table.
    ASSERT_EQ(*HSMHVdescriptor.terminalCount, 6);
    // Compares the pointers, not the numbers: both fields must refer to the same count object.
    EXPECT_EQ(HSMHVdescriptor.terminalCount, HSMHVdescriptor.terminalNameCount);
    const char* names[] = { "Drain", "Gate", "Source", "Bulk", "Substrate", "Temp" };
    for (int i = 0; i < 6; i++)
        EXPECT_STREQ(HSMHVdescriptor.terminalNames[i], names[i]);
    EXPECT_EQ(*HSMHVdescriptor.instanceParamCount, 72);
    EXPECT_EQ(*HSMHVdescriptor.modelParamCount, 599);
    EXPECT_EQ(HSMHVdescriptor.deviceFlags, 1);
    EXPECT_EQ(HSMHVdescriptor.prepare, HSMHVdescriptor.pzPrepare);
    EXPECT_EQ(instanceId("ic"), 65);
    EXPECT_EQ(instanceId("off"), 61);
}

// No keyword twice and no id twice in either table; the model's ids are
// its table order; the binned rows' keywords and texts.
TEST(HsmhvDescriptor, KeywordsAndIdsAreUnique)
{
    for (const auto& [rows, count] : { std::pair { HSMHVdescriptor.modelParams, *HSMHVdescriptor.modelParamCount },
             std::pair { HSMHVdescriptor.instanceParams, *HSMHVdescriptor.instanceParamCount } }) {
        std::set<std::string> keywords;
        std::set<int> ids;
        for (int i = 0; i < count; i++) {
            // insert().second is false when the keyword is already in the set, so a duplicate
            // fails at its second row and is named in the message.
            EXPECT_TRUE(keywords.insert(rows[i].keyword).second) << rows[i].keyword;
            EXPECT_TRUE(ids.insert(rows[i].paramId).second) << rows[i].keyword;
            EXPECT_EQ(rows[i].dataType & PARM_ALIAS, 0) << rows[i].keyword;
        }
    }
    const ParamDescriptor* m = HSMHVdescriptor.modelParams;
    // Pins id = row + 1: row 0 has id 1 and row 598 has id 599, which makes 600 the first unknown
    // model id.
    for (int i = 0; i < 599; i++)
        EXPECT_EQ(m[i].paramId, i + 1) << m[i].keyword;
    struct {
        int row;
        const char* keyword;
        const char* description;
    } rows[] = {
        { 0, "nmos", "" },
        { 5, "version", "Model version" },
        { 30, "vbsmin", "Minimum back bias voltage to be treated in hsmhveval [V]" },
        { 316, "shemax", "Maximum rise temperatue for SHE [C]" },
        { 317, "lmin", "Minimum length for the model" },
        { 323, "lvmax", "Length dependence of vmax" },
        { 329, "lnovers", "Length dependence of nover on source size" },
        { 415, "wvmax", "Width dependence of vmax" },
        { 421, "wnovers", "Width dependence of novers on source size" },
        { 513, "pnovers", "Cross-term dependence of nover on source size" },
        { 598, "pvover", "Cross-term dependence of vover" },
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(m[r.row].keyword, r.keyword);
        EXPECT_STREQ(m[r.row].paramDescription, r.description) << r.keyword;
    }
    // modelId gives an id, so one is subtracted to get back to the zero-based row.
    EXPECT_STREQ(m[modelId("divx") - 1].paramDescription, "  [1/V]");
    EXPECT_STREQ(m[modelId("svds") - 1].paramDescription, " ");
    EXPECT_STREQ(m[modelId("rdvd") - 1].paramDescription, "");
}

TEST(HsmhvTables, ChannelTypeFlags)
{
    // One record goes through all four steps, so their order matters: pmos=1 gives -1, nmos=1
    // turns it to 1, and the two zeros must then leave that 1 alone.
    Records r;
    const struct {
        const char* keyword;
        int value;
        int type;
    } steps[] = { { "pmos", 1, -1 }, { "nmos", 1, 1 }, { "nmos", 0, 1 }, { "pmos", 0, 1 } };
    for (const auto& step : steps) {
        ParamValue v = integer(step.value);
        EXPECT_EQ(HSMHVsetModelParam(modelId(step.keyword), &v, r.modelHeader()), ERR_OK);
        EXPECT_EQ(r.model->HSMHV_type, step.type) << step.keyword << "=" << step.value;
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument.
        EXPECT_TRUE((DEVisGiven<HSMHVmodelTable, &HSMHVmodel::HSMHV_type>(r.model.get())));
    }
    // Both flags ask the channel type.
    for (const char* keyword : { "nmos", "pmos" }) {
        ParamValue asked {};
        EXPECT_EQ(HSMHVmodelAsk(nullptr, r.modelHeader(), modelId(keyword), &asked), ERR_OK);
        // The type is still 1 from the last steps, so "pmos" also answers 1: the ask returns the
        // signed type, not whether that keyword applies.
        EXPECT_EQ(asked.iValue, 1);
    }
    // A zero on a fresh model changes nothing, flag included.
    Records fresh;
    ParamValue zero = integer(0);
    EXPECT_EQ(HSMHVsetModelParam(modelId("nmos"), &zero, fresh.modelHeader()), ERR_OK);
    EXPECT_EQ(fresh.model->HSMHV_type, 0);
    EXPECT_FALSE((DEVisGiven<HSMHVmodelTable, &HSMHVmodel::HSMHV_type>(fresh.model.get())));
}

TEST(HsmhvTables, InitialVoltagesByCount)
{
    using I = HSMHVinstance;
    // Four values, so that the refused count of 4 still has real storage behind it.
    double values[] = { 1.0, 2.0, 3.0, 4.0 };
    const struct {
        int count;
        ErrorCode code;
        double ds, gs, bs;
        bool dsGiven, gsGiven, bsGiven;
    } cases[] = {
        { 1, ERR_OK, 1, 0, 0, true, false, false },
        { 2, ERR_OK, 1, 2, 0, true, true, false },
        { 3, ERR_OK, 1, 2, 3, true, true, true },
        { 4, ERR_NO_PARAM, 0, 0, 0, false, false, false },
        { 0, ERR_NO_PARAM, 0, 0, 0, false, false, false },
    };
    for (const auto& c : cases) {
        // A new record per case, so values and flags from a longer vector cannot carry over. With
        // count 2, drain-source becomes 1 and gate-source 2, while bulk-source stays 0 and not
        // given.
        Records r;
        ParamValue v {};
        v.v.numValue = c.count;
        v.v.vec.rVec = values;
        EXPECT_EQ(HSMHVsetParam(HSMHV_IC, &v, r.instanceHeader(), nullptr), c.code) << c.count;
        const I* h = r.here.get();
        EXPECT_EQ(h->icDrainSource, c.ds) << c.count;
        EXPECT_EQ(h->icGateSource, c.gs) << c.count;
        EXPECT_EQ(h->icBulkSource, c.bs) << c.count;
        EXPECT_EQ((DEVisGiven<HSMHVinstanceTable, &I::icDrainSource>(h)), c.dsGiven) << c.count;
        EXPECT_EQ((DEVisGiven<HSMHVinstanceTable, &I::icGateSource>(h)), c.gsGiven) << c.count;
        EXPECT_EQ((DEVisGiven<HSMHVinstanceTable, &I::icBulkSource>(h)), c.bsGiven) << c.count;
    }
}

TEST(HsmhvTables, RefusedIds)
{
    Records r;
    ParamValue v {};
    v.rValue = 1.0;
    // Ask-only rows and unknown ids store nothing.
    for (const char* keyword : { "ids", "cgso", "capbs" })
        EXPECT_EQ(HSMHVsetParam(instanceId(keyword), &v, r.instanceHeader(), nullptr), ERR_NO_PARAM) << keyword;
    EXPECT_EQ(HSMHVsetParam(9999, &v, r.instanceHeader(), nullptr), ERR_NO_PARAM);
    EXPECT_EQ(HSMHVsetModelParam(600, &v, r.modelHeader()), ERR_NO_PARAM);
    ParamValue asked {};
    // A marker value: finding 42 afterwards shows that the refused ask left the caller's value
    // untouched.
    asked.rValue = 42.0;
    EXPECT_EQ(HSMHVmodelAsk(nullptr, r.modelHeader(), 600, &asked), ERR_NO_PARAM);
    EXPECT_EQ(asked.rValue, 42.0);
    // off is stored without a flag; a real row with one.
    ParamValue on = integer(1);
    EXPECT_EQ(HSMHVsetParam(HSMHV_OFF, &on, r.instanceHeader(), nullptr), ERR_OK);
    EXPECT_EQ(r.here->off, 1);
    EXPECT_EQ(HSMHVsetParam(instanceId("l"), &v, r.instanceHeader(), nullptr), ERR_OK);
    EXPECT_EQ(r.here->l, 1.0);
    EXPECT_TRUE((DEVisGiven<HSMHVinstanceTable, &HSMHVinstance::l>(r.here.get())));
}

// The version is a text the model keeps; a setup without one gives "1.21".
TEST(HsmhvTables, VersionAfterSetup)
{
    // Declared before the run, so it is destroyed after it and stays in place for the run's whole
    // life.
    const HSMHVevaluationInstalled evaluation;
    DeckRun run(HSMHVdeck(""));
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    ParamValue asked {};
    ASSERT_EQ(HSMHVmodelAsk(nullptr, &HSMHVmodelOf(HSMHVinstanceOf(run))->header, modelId("version"), &asked), ERR_OK);
    ASSERT_NE(asked.sValue, nullptr);
    EXPECT_STREQ(asked.sValue, "1.21");
}

} // namespace
