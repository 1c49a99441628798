// The BSIM4v5 parameter tables on bare records, before any setup: the row
// counts and types, the ids it shares with the 4.6 kind and those it does
// not, a round trip of every settable model row, the unit conversions, the
// shared vth0/vtho value, and the instance's differences from 4.6: the
// stress distances scaled like lengths and gtau asked times m.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

template <std::size_t N> const ParamDescriptor* rowOf(const std::array<ParamDescriptor, N>& rows, const char* keyword)
{
    for (const ParamDescriptor& row : rows) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

const ParamDescriptor* modelRow(const char* keyword)
{
    return rowOf(BSIM4v5slots::modelParams, keyword);
}

ErrorCode setReal(BSIM4v5model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4v5slots::setModelParam(modelRow(keyword)->paramId, &v, &model->header);
}

double askReal(BSIM4v5model* model, const char* keyword)
{
    ParamValue v {};
    EXPECT_EQ(BSIM4v5slots::modelAsk(nullptr, &model->header, modelRow(keyword)->paramId, &v), ERR_OK) << keyword;
    return v.rValue;
}

TEST(Bsim4v5Tables, CountsTypesAndDistinctIds)
{
    EXPECT_EQ(BSIM4v5slots::instanceParamCount, 81);
    EXPECT_EQ(BSIM4v5slots::modelParamCount, 746);
    std::set<std::string> keywords;
    std::set<int> ids;
    std::map<int, int> byType;
    for (const ParamDescriptor& row : BSIM4v5slots::modelParams) {
        EXPECT_TRUE(keywords.insert(row.keyword).second) << row.keyword;
        ids.insert(row.paramId);
        byType[row.dataType & ~PARM_ALIAS]++;
    }
    // 746 rows, the four vth0/vtho pairs sharing an id: 742 ids.
    EXPECT_EQ(ids.size(), 742u);
    EXPECT_EQ(byType[PARM_INOUT | PARM_INT], 17);
    EXPECT_EQ(byType[PARM_INOUT | PARM_STRING], 1);
    EXPECT_EQ(byType[PARM_INOUT | PARM_REAL], 726);
    EXPECT_EQ(byType[PARM_IN | PARM_FLAG], 2);
    // 302 base rows, 3 x 131 binned rows, then the layout rows.
    EXPECT_STREQ(BSIM4v5slots::modelParams[0].keyword, "capmod");
    EXPECT_STREQ(BSIM4v5slots::modelParams[17].keyword, "version");
    EXPECT_STREQ(BSIM4v5slots::modelParams[18].keyword, "toxe");
    EXPECT_STREQ(BSIM4v5slots::modelParams[301].keyword, "rbsdbynf");
    EXPECT_STREQ(BSIM4v5slots::modelParams[302].keyword, "lcdsc");
    EXPECT_STREQ(BSIM4v5slots::modelParams[432].keyword, "ltvoff");
    EXPECT_STREQ(BSIM4v5slots::modelParams[433].keyword, "wcdsc");
    EXPECT_STREQ(BSIM4v5slots::modelParams[564].keyword, "pcdsc");
    EXPECT_STREQ(BSIM4v5slots::modelParams[694].keyword, "ptvoff");
    EXPECT_STREQ(BSIM4v5slots::modelParams[695].keyword, "saref");
    EXPECT_STREQ(BSIM4v5slots::modelParams[745].keyword, "pmos");
    // The instance table is the 4.6 one, row for row.
    for (int i = 0; i < BSIM4v5slots::instanceParamCount; i++) {
        EXPECT_STREQ(BSIM4v5slots::instanceParams[i].keyword, BSIM4v6slots::instanceParams[i].keyword);
        EXPECT_EQ(BSIM4v5slots::instanceParams[i].paramId, BSIM4v6slots::instanceParams[i].paramId);
        EXPECT_EQ(BSIM4v5slots::instanceParams[i].dataType, BSIM4v6slots::instanceParams[i].dataType);
        EXPECT_STREQ(BSIM4v5slots::instanceParams[i].paramDescription, BSIM4v6slots::instanceParams[i].paramDescription);
    }
}

// Every 4.5 row is a 4.6 row with the same keyword, type and description
// (minv's description aside); the id too, but for the 29 rows below. The
// 78 rows only 4.6 has are missing, in the base groups and the binned ones.
TEST(Bsim4v5Tables, TheFourSixTableWithoutItsOwnRows)
{
    // Columns: keyword, 4.5 id (the 4.6 id differs).
    struct OwnId {
        const char* keyword;
        int id;
    };
    const OwnId own[] = {
        { "capmod", 101 }, { "diomod", 96 }, { "rdsmod", 94 }, { "trnqsmod", 102 }, { "acnqsmod", 92 },
        { "mobmod", 103 }, { "rbodymod", 100 }, { "rgatemod", 99 }, { "permod", 97 }, { "geomod", 98 },
        { "fnoimod", 93 }, { "tnoimod", 104 }, { "igcmod", 90 }, { "igbmod", 91 }, { "tempmod", 89 },
        { "toxe", 105 }, { "cdsc", 106 }, { "cdscb", 107 }, { "cit", 108 }, { "nfactor", 109 }, { "xj", 110 },
        { "vsat", 111 }, { "at", 112 }, { "a0", 113 }, { "a1", 114 }, { "a2", 115 }, { "keta", 116 },
        { "nsub", 117 }, { "ndep", 118 },
    };
    std::map<std::string, int> ownIds;
    for (const OwnId& o : own)
        ownIds[o.keyword] = o.id;
    EXPECT_EQ(ownIds.size(), 29u);
    for (const ParamDescriptor& row : BSIM4v5slots::modelParams) {
        const ParamDescriptor* four6 = rowOf(BSIM4v6slots::modelParams, row.keyword);
        ASSERT_NE(four6, nullptr) << row.keyword;
        EXPECT_EQ(row.dataType, four6->dataType) << row.keyword;
        if (std::strcmp(row.keyword, "minv") == 0)
            EXPECT_STREQ(row.paramDescription, "Fitting parameter for moderate invversion in Vgsteff");
        else
            EXPECT_STREQ(row.paramDescription, four6->paramDescription) << row.keyword;
        const auto o = ownIds.find(row.keyword);
        EXPECT_EQ(row.paramId, o == ownIds.end() ? four6->paramId : o->second) << row.keyword;
    }
    for (const char* keyword : { "cvchargemod", "mtrlmod", "eot", "vddeot", "bdos", "phig", "tbgbsub", "ucs",
             "ucste", "minvcv", "voffcvl", "dlcigd", "agisl", "egisl", "aigs", "cigd", "jtweff", "njtsd",
             "tnjtsswgd", "lucste", "wminvcv", "pagisl", "laigs", "wcigd", "pucs" })
        EXPECT_EQ(modelRow(keyword), nullptr) << keyword;
    // The fixed ids of both kinds, and the binned values after the first
    // one only 4.6 bins (ucste): lvoff and ptvoff keep their 4.6 ids.
    const std::pair<const char*, int> fixed[] = { { "paramchk", 192 }, { "binunit", 124 }, { "version", 193 },
        { "vth0", 146 }, { "vtho", 146 }, { "lvth0", 342 }, { "wvtho", 522 }, { "pvth0", 702 }, { "tnom", 831 },
        { "nsd", 256 }, { "ngate", 120 }, { "xpart", 835 }, { "wpemod", 822 }, { "nmos", 844 }, { "pmos", 845 },
        { "lndep", 313 }, { "lnsd", 414 }, { "lngate", 315 }, { "wndep", 493 }, { "pngate", 675 },
        { "pnsd", 774 } };
    for (const auto& [keyword, id] : fixed)
        EXPECT_EQ(modelRow(keyword)->paramId, id) << keyword;
}

// Every settable model row, set on a fresh record with a value no
// conversion touches, is given afterwards (and was not before, and no other
// row is) and asks its value back; tnom comes back 273.15 higher.
TEST(Bsim4v5Tables, ModelRoundTrip)
{
    for (int i = 0; i < BSIM4v5slots::modelParamCount; i++) {
        const ParamDescriptor& row = BSIM4v5slots::modelParams[i];
        BSIM4v5model model {};
        const int flagRow = (row.dataType & PARM_ALIAS) ? i - 1 : i;
        ASSERT_TRUE(BSIM4v5slots::modelView.hasGivenFlag(flagRow)) << row.keyword;
        EXPECT_FALSE(BSIM4v5slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        ParamValue v {};
        static char text[] = "4.5.0";
        const int base = row.dataType & ~PARM_ALIAS;
        if (base == (PARM_INOUT | PARM_INT) || base == (PARM_IN | PARM_FLAG))
            v.iValue = 1;
        else if (base == (PARM_INOUT | PARM_STRING))
            v.sValue = text;
        else
            v.rValue = 0.25 + i * 1e-3;
        ASSERT_EQ(BSIM4v5slots::setModelParam(row.paramId, &v, &model.header), ERR_OK) << row.keyword;
        EXPECT_TRUE(BSIM4v5slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        int givenRows = 0;
        for (int j = 0; j < BSIM4v5slots::modelParamCount; j++)
            givenRows += BSIM4v5slots::modelView.hasGivenFlag(j) && BSIM4v5slots::modelView.isGiven(&model, j) ? 1 : 0;
        EXPECT_EQ(givenRows, base == (PARM_IN | PARM_FLAG) ? 2 : 1) << row.keyword;
        ParamValue back {};
        const ErrorCode asked = BSIM4v5slots::modelAsk(nullptr, &model.header, row.paramId, &back);
        if (base == (PARM_IN | PARM_FLAG)) {
            EXPECT_EQ(asked, ERR_NO_PARAM) << row.keyword;
            continue;
        }
        ASSERT_EQ(asked, ERR_OK) << row.keyword;
        if (base == (PARM_INOUT | PARM_INT))
            EXPECT_EQ(back.iValue, 1) << row.keyword;
        else if (base == (PARM_INOUT | PARM_STRING))
            EXPECT_STREQ(back.sValue, text) << row.keyword; // the model's own copy
        else if (std::strcmp(row.keyword, "tnom") == 0)
            EXPECT_DOUBLE_EQ(back.rValue, v.rValue + 273.15);
        else
            EXPECT_DOUBLE_EQ(back.rValue, v.rValue) << row.keyword;
        mem_release(model.versionText);
    }
}

// The version text is the model's own copy: the reader's buffer may change
// or go once the card is read; a second value replaces the first.
TEST(Bsim4v5Tables, VersionIsCopied)
{
    BSIM4v5model model {};
    char text[] = "4.50";
    ParamValue v {};
    v.sValue = text;
    const int id = modelRow("version")->paramId;
    ASSERT_EQ(BSIM4v5slots::setModelParam(id, &v, &model.header), ERR_OK);
    text[2] = '9';
    EXPECT_STREQ(model.version, "4.50");
    char again[] = "4.5";
    v.sValue = again;
    ASSERT_EQ(BSIM4v5slots::setModelParam(id, &v, &model.header), ERR_OK);
    ParamValue back {};
    ASSERT_EQ(BSIM4v5slots::modelAsk(nullptr, &model.header, id, &back), ERR_OK);
    EXPECT_STREQ(back.sValue, "4.5");
    EXPECT_NE(back.sValue, again);
    mem_release(model.versionText);
}

// The conversions are 4.6's, ndep under its own 4.5 id 118: ndep above
// 1e20 and nsd, ngate above 1e23 are taken per cubic metre (x 1e-6), a
// value at the bound stays; tnom 27 C is 300.15 K.
TEST(Bsim4v5Setter, UnitConversionsAndSharedThreshold)
{
    const std::tuple<const char*, double, double> cases[] = {
        { "ndep", 1e20, 1e20 }, { "ndep", 2e20, 2e14 }, { "lndep", 5e20, 5e14 }, { "pndep", 4e20, 4e14 },
        { "nsub", 1e22, 1e22 }, { "nsd", 1e23, 1e23 }, { "nsd", 1e26, 1e20 }, { "wnsd", 3e24, 3e18 },
        { "ngate", 1e25, 1e19 }, { "pngate", 2e25, 2e19 }, { "tnom", 27, 300.15 },
    };
    for (const auto& [keyword, given, stored] : cases) {
        BSIM4v5model model {};
        ASSERT_EQ(setReal(&model, keyword, given), ERR_OK) << keyword;
        EXPECT_NEAR(askReal(&model, keyword), stored, stored * 1e-12) << keyword << " " << given;
    }
    BSIM4v5model model {};
    setReal(&model, "vth0", 0.4);
    setReal(&model, "vtho", 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vth0"), 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vtho"), 0.5);
    EXPECT_TRUE((B4given<BSIM4v5kind, &B4model::vth0>(&model)));
    setReal(&model, "pvth0", 0.1);
    setReal(&model, "pvtho", 0.2);
    EXPECT_DOUBLE_EQ(model.crossCoef[B4bin(&B4model::vth0)], 0.2);
    // Id 77 (the 4.6 cvchargemod) is no 4.5 row: 7 from both operations,
    // nothing stored.
    ParamValue v {};
    v.iValue = 1;
    EXPECT_EQ(BSIM4v5slots::setModelParam(77, &v, &model.header), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4v5slots::modelAsk(nullptr, &model.header, 77, &v), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4v5slots::modelAsk(nullptr, &model.header, modelRow("nmos")->paramId, &v), ERR_NO_PARAM);
}

ErrorCode setInstance(BSIM4v5instance* here, int id, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4v5slots::setParam(id, &v, &here->header, nullptr);
}

// With "scale" 1e-6: lengths times 1e-6, areas times 1e-12, and (unlike
// 4.6) sa, sb, sd and sc times 1e-6 too; sca, scb, scc and the square
// counts unscaled.
TEST(Bsim4v5Instance, ScaleAppliesToSizesAndStressDistances)
{
    const double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    BSIM4v5instance here {};
    setInstance(&here, B4_L, 2);
    setInstance(&here, B4_AS, 4);
    setInstance(&here, B4_SA, 1);
    setInstance(&here, B4_SB, 2);
    setInstance(&here, B4_SD, 3);
    setInstance(&here, B4_SC, 4);
    setInstance(&here, B4_SCA, 5);
    setInstance(&here, B4_NRS, 3);
    cp_remvar("scale");
    setInstance(&here, B4_SA, 1); // a later set without the variable: unscaled
    EXPECT_DOUBLE_EQ(here.l, 2e-6);
    EXPECT_DOUBLE_EQ(here.as, 4e-12);
    EXPECT_DOUBLE_EQ(here.sa, 1);
    EXPECT_DOUBLE_EQ(here.sb, 2e-6);
    EXPECT_DOUBLE_EQ(here.sd, 3e-6);
    EXPECT_DOUBLE_EQ(here.sc, 4e-6);
    EXPECT_DOUBLE_EQ(here.sca, 5);
    EXPECT_DOUBLE_EQ(here.nrs, 3);
    for (int bit : { DEVgivenBitOf(BSIM4v5instanceTable, &BSIM4v5instance::sa), DEVgivenBitOf(BSIM4v5instanceTable, &BSIM4v5instance::sb), DEVgivenBitOf(BSIM4v5instanceTable, &BSIM4v5instance::sd), DEVgivenBitOf(BSIM4v5instanceTable, &BSIM4v5instance::sc) })
        EXPECT_TRUE(DEVgiven(here.given, bit)) << bit;
    cp_vset(&scale, "scale", CP_DOUBLE);
    setInstance(&here, B4_SA, 1);
    cp_remvar("scale");
    EXPECT_DOUBLE_EQ(here.sa, 1e-6);
}

// With m = 2 the currents, conductances, capacitances and (unlike 4.6)
// gtau double; vth does not; ic takes one to three values; the ids of no
// row and the ask-only ids cannot be set.
TEST(Bsim4v5Instance, AskTimesMAndRefusals)
{
    BSIM4v5instance here {};
    here.m = 2;
    here.gm = 1e-3;
    here.vth = 0.7;
    here.gtau = 5;
    here.drainConductance = 10;
    ParamValue v {};
    auto ask = [&](int id) {
        EXPECT_EQ(BSIM4v5slots::ask(nullptr, &here.header, id, &v, nullptr), ERR_OK) << id;
        return v.rValue;
    };
    EXPECT_DOUBLE_EQ(ask(B4_GM), 2e-3);
    EXPECT_DOUBLE_EQ(ask(B4_VON), 0.7);
    EXPECT_DOUBLE_EQ(ask(B4_GTAU), 10);
    EXPECT_DOUBLE_EQ(ask(B4_DRAINCONDUCT), 20);
    EXPECT_EQ(BSIM4v5slots::ask(nullptr, &here.header, B4_VBS, &v, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4v5slots::ask(nullptr, &here.header, 951, &v, nullptr), ERR_NO_PARAM);
    double three[] = { 0.5, 1.5, -0.5 };
    ParamValue vector {};
    vector.v.numValue = 3;
    vector.v.vec.rVec = three;
    ASSERT_EQ(BSIM4v5slots::setParam(B4_IC, &vector, &here.header, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(here.icVBS, -0.5);
    vector.v.numValue = 0;
    EXPECT_EQ(BSIM4v5slots::setParam(B4_IC, &vector, &here.header, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(setInstance(&here, B4_GM, 1), ERR_NO_PARAM);
    EXPECT_EQ(setInstance(&here, 21, 1), ERR_NO_PARAM);
}

} // namespace
