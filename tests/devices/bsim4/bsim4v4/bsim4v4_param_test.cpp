// The BSIM4v4 parameter tables on bare records, before any setup: the row
// counts and types, every row a 4.5 row with its keyword, type,
// description and id, the rows the 4.4 releases lack, a round trip of
// every settable model row, the unit conversions and the shared vth0/vtho
// value; the instance table, "scale" on the sizes, ask times m, and the
// refusals.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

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
    return rowOf(BSIM4v4slots::modelParams, keyword);
}

ErrorCode setReal(BSIM4v4model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4v4slots::setModelParam(modelRow(keyword)->paramId, &v, &model->header);
}

double askReal(BSIM4v4model* model, const char* keyword)
{
    ParamValue v {};
    EXPECT_EQ(BSIM4v4slots::modelAsk(nullptr, &model->header, modelRow(keyword)->paramId, &v), ERR_OK) << keyword;
    return v.rValue;
}

// 680 rows: 17 selectors, version, 660 reals (the four vth0/vtho pairs
// share their ids: 676 ids), nmos and pmos; 270 base rows, three groups of
// 125 binned rows, 35 last rows.
TEST(Bsim4v4Tables, CountsTypesAndOrder)
{
    EXPECT_EQ(BSIM4v4slots::instanceParamCount, 71);
    EXPECT_EQ(BSIM4v4slots::modelParamCount, 680);
    std::set<std::string> keywords;
    std::set<int> ids;
    std::map<int, int> byType;
    for (const ParamDescriptor& row : BSIM4v4slots::modelParams) {
        EXPECT_TRUE(keywords.insert(row.keyword).second) << row.keyword;
        ids.insert(row.paramId);
        byType[row.dataType & ~PARM_ALIAS]++;
    }
    EXPECT_EQ(ids.size(), 676u);
    EXPECT_EQ(byType[PARM_INOUT | PARM_INT], 17);
    EXPECT_EQ(byType[PARM_INOUT | PARM_STRING], 1);
    EXPECT_EQ(byType[PARM_INOUT | PARM_REAL], 660);
    EXPECT_EQ(byType[PARM_IN | PARM_FLAG], 2);
    const std::pair<int, const char*> places[] = { { 0, "capmod" }, { 16, "binunit" }, { 17, "version" },
        { 18, "toxe" }, { 269, "rbpd" }, { 270, "lcdsc" }, { 394, "lvfbsdoff" }, { 395, "wcdsc" },
        { 520, "pcdsc" }, { 644, "pvfbsdoff" }, { 645, "saref" }, { 665, "lodeta0" }, { 666, "noia" },
        { 679, "pmos" } };
    for (const auto& [place, keyword] : places)
        EXPECT_STREQ(BSIM4v4slots::modelParams[place].keyword, keyword) << place;
    const ParamDescriptor* minv = modelRow("minv");
    ASSERT_NE(minv, nullptr);
    EXPECT_STREQ(minv->paramDescription, "Fitting parameter for moderate invversion in Vgsteff");
}

// Every row is the 4.5 kind's row of that keyword, id and all, in the
// 4.5 order; the rows the 4.4 releases lack are missing, base and binned.
TEST(Bsim4v4Tables, RowsOfTheFourFiveTable)
{
    int last = -1;
    for (const ParamDescriptor& row : BSIM4v4slots::modelParams) {
        const ParamDescriptor* v5 = rowOf(BSIM4v5slots::modelParams, row.keyword);
        ASSERT_NE(v5, nullptr) << row.keyword;
        EXPECT_EQ(row.paramId, v5->paramId) << row.keyword;
        EXPECT_EQ(row.dataType, v5->dataType) << row.keyword;
        EXPECT_STREQ(row.paramDescription, v5->paramDescription) << row.keyword;
        const int place = static_cast<int>(v5 - BSIM4v5slots::modelParams.data());
        EXPECT_GT(place, last) << row.keyword;
        last = place;
    }
    for (const char* keyword : { "ud", "ud1", "up", "lp", "tvoff", "tvfbsdoff", "rbps0", "rbsdbynf", "web",
             "wpemod", "scref", "ku0we", "pk2we", "lud", "wup", "plp", "ltvoff", "pvtfbsdoff", "cvchargemod",
             "mtrlmod", "gidlmod", "dvtp2", "ucs", "aigs", "dlcigd", "jtweff", "njtsd", "tnoic", "rnoic" })
        EXPECT_EQ(modelRow(keyword), nullptr) << keyword;
    for (const char* keyword : { "sca", "scb", "scc", "sc", "delvto", "xgw", "ngcon", "qdef", "gcrg", "gtau" })
        EXPECT_EQ(rowOf(BSIM4v4slots::instanceParams, keyword), nullptr) << keyword;
    // The instance rows are the 4.5 rows without those ten, in order.
    int place = 0;
    for (const ParamDescriptor& row : BSIM4v4slots::instanceParams) {
        const ParamDescriptor* v5 = rowOf(BSIM4v5slots::instanceParams, row.keyword);
        ASSERT_NE(v5, nullptr) << row.keyword;
        EXPECT_EQ(row.paramId, v5->paramId) << row.keyword;
        EXPECT_EQ(row.dataType, v5->dataType) << row.keyword;
        EXPECT_STREQ(row.paramDescription, v5->paramDescription) << row.keyword;
        const int at = static_cast<int>(v5 - BSIM4v5slots::instanceParams.data());
        EXPECT_GE(at, place) << row.keyword;
        place = at;
    }
}

// Every settable model row, set on a fresh record with a value no
// conversion touches, is given afterwards (and was not before, and no other
// row is) and asks its value back; tnom comes back 273.15 higher.
TEST(Bsim4v4Tables, ModelRoundTrip)
{
    for (int i = 0; i < BSIM4v4slots::modelParamCount; i++) {
        const ParamDescriptor& row = BSIM4v4slots::modelParams[i];
        BSIM4v4model model {};
        const int flagRow = (row.dataType & PARM_ALIAS) ? i - 1 : i;
        ASSERT_TRUE(BSIM4v4slots::modelView.hasGivenFlag(flagRow)) << row.keyword;
        EXPECT_FALSE(BSIM4v4slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        ParamValue v {};
        static char text[] = "4.3";
        const int base = row.dataType & ~PARM_ALIAS;
        if (base == (PARM_INOUT | PARM_INT) || base == (PARM_IN | PARM_FLAG))
            v.iValue = 1;
        else if (base == (PARM_INOUT | PARM_STRING))
            v.sValue = text;
        else
            v.rValue = 0.25 + i * 1e-3;
        ASSERT_EQ(BSIM4v4slots::setModelParam(row.paramId, &v, &model.header), ERR_OK) << row.keyword;
        EXPECT_TRUE(BSIM4v4slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        int givenRows = 0;
        for (int j = 0; j < BSIM4v4slots::modelParamCount; j++)
            givenRows += BSIM4v4slots::modelView.hasGivenFlag(j) && BSIM4v4slots::modelView.isGiven(&model, j) ? 1 : 0;
        EXPECT_EQ(givenRows, base == (PARM_IN | PARM_FLAG) ? 2 : 1) << row.keyword;
        ParamValue back {};
        const ErrorCode asked = BSIM4v4slots::modelAsk(nullptr, &model.header, row.paramId, &back);
        if (base == (PARM_IN | PARM_FLAG)) {
            EXPECT_EQ(asked, ERR_NO_PARAM) << row.keyword;
            continue;
        }
        ASSERT_EQ(asked, ERR_OK) << row.keyword;
        if (base == (PARM_INOUT | PARM_INT))
            EXPECT_EQ(back.iValue, 1) << row.keyword;
        else if (base == (PARM_INOUT | PARM_STRING))
            EXPECT_STREQ(back.sValue, "4.3") << row.keyword; // kept as given, not normalised
        else if (std::strcmp(row.keyword, "tnom") == 0)
            EXPECT_DOUBLE_EQ(back.rValue, v.rValue + 273.15);
        else
            EXPECT_DOUBLE_EQ(back.rValue, v.rValue) << row.keyword;
        mem_release(model.versionText);
    }
}

// ndep above 1e20 and nsd, ngate above 1e23 are per cubic metre (x 1e-6),
// a value at the bound stays; tnom 27 C is 300.15 K; the stress and
// tunnelling values the 4.4 releases add come back as set.
TEST(Bsim4v4Setter, UnitConversionsAndSharedThreshold)
{
    const std::tuple<const char*, double, double> cases[] = {
        { "ndep", 1e21, 1e15 }, { "ndep", 1e20, 1e20 }, { "lndep", 3e20, 3e14 }, { "pngate", 1e24, 1e18 },
        { "ngate", 5e22, 5e22 }, { "wnsd", 3e24, 3e18 }, { "tnom", 27, 300.15 }, { "jtss", 1e-7, 1e-7 },
        { "njts", 15, 15 }, { "vtsswgd", 3, 3 }, { "lintnoi", 1e-8, 1e-8 }, { "vfbsdoff", 0.01, 0.01 },
        { "plambda", 2e-3, 2e-3 },
    };
    for (const auto& [keyword, given, stored] : cases) {
        BSIM4v4model model {};
        ASSERT_EQ(setReal(&model, keyword, given), ERR_OK) << keyword;
        EXPECT_NEAR(askReal(&model, keyword), stored, stored * 1e-12) << keyword << " " << given;
    }
    BSIM4v4model model {};
    setReal(&model, "vth0", 0.4);
    setReal(&model, "vtho", 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vth0"), 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vtho"), 0.5);
    setReal(&model, "wvtho", 0.2);
    EXPECT_DOUBLE_EQ(model.widthCoef[B4bin(&B4model::vth0)], 0.2);
    // Id 55 (the 4.5 ud) is no row here: 7 from both operations.
    ParamValue v {};
    v.rValue = 1;
    EXPECT_EQ(BSIM4v4slots::setModelParam(DEVidOf(B4modelTableOf<BSIM4v5kind>, &B4model::ud), &v, &model.header), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4v4slots::modelAsk(nullptr, &model.header, DEVidOf(B4modelTableOf<BSIM4v5kind>, &B4model::ud), &v), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4v4slots::modelAsk(nullptr, &model.header, modelRow("pmos")->paramId, &v), ERR_NO_PARAM);
    v.iValue = 1;
    ASSERT_EQ(BSIM4v4slots::setModelParam(modelRow("pmos")->paramId, &v, &model.header), ERR_OK);
    v.iValue = 0;
    ASSERT_EQ(BSIM4v4slots::setModelParam(modelRow("nmos")->paramId, &v, &model.header), ERR_OK);
    EXPECT_EQ(model.polarity, -1); // a zero nmos flag changes nothing
}

ErrorCode setInstance(BSIM4v4instance* here, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4v4slots::setParam(rowOf(BSIM4v4slots::instanceParams, keyword)->paramId, &v, &here->header, nullptr);
}

// With "scale" 1e-6: l = 0.18 is 1.8e-7, ad = 2 is 2e-12, sa, sb, sd
// are lengths; nrd and nf are stored as given. Without the variable
// l = 1e-6 stays 1e-6.
TEST(Bsim4v4Instance, ScaleAppliesToSizes)
{
    const double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    BSIM4v4instance here {};
    setInstance(&here, "l", 0.18);
    setInstance(&here, "ad", 2);
    setInstance(&here, "pd", 3);
    setInstance(&here, "sa", 1);
    setInstance(&here, "sd", 2);
    setInstance(&here, "nrd", 3);
    setInstance(&here, "nf", 2);
    cp_remvar("scale");
    EXPECT_DOUBLE_EQ(here.l, 1.8e-7);
    EXPECT_DOUBLE_EQ(here.ad, 2e-12);
    EXPECT_DOUBLE_EQ(here.pd, 3e-6);
    EXPECT_DOUBLE_EQ(here.sa, 1e-6);
    EXPECT_DOUBLE_EQ(here.sd, 2e-6);
    EXPECT_DOUBLE_EQ(here.nrd, 3);
    EXPECT_DOUBLE_EQ(here.nf, 2);
    ParamValue v {};
    ASSERT_EQ(BSIM4v4slots::ask(nullptr, &here.header, B4_L, &v, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 1.8e-7);
    setInstance(&here, "l", 1e-6);
    EXPECT_DOUBLE_EQ(here.l, 1e-6);
    for (int bit : { DEVgivenBitOf(BSIM4v4instanceTable, &BSIM4v4instance::l), DEVgivenBitOf(BSIM4v4instanceTable, &BSIM4v4instance::ad), DEVgivenBitOf(BSIM4v4instanceTable, &BSIM4v4instance::sd), DEVgivenBitOf(BSIM4v4instanceTable, &BSIM4v4instance::nf) })
        EXPECT_TRUE(DEVgiven(here.given, bit)) << bit;
}

// m = 2 doubles id and cgg, not vth or vdsat; "off" asks as the integer
// 1; ic takes one to three values (vds, vgs, vbs) and refuses four; ic and
// the ask-only rows cannot be asked or set the wrong way.
TEST(Bsim4v4Instance, AskTimesMAndRefusals)
{
    BSIM4v4instance here {};
    here.m = 2;
    here.id = 1e-4;
    here.cgg = 3e-15;
    here.vth = 0.7;
    here.vdsat = 0.3;
    ParamValue v {};
    auto ask = [&](const char* keyword) {
        EXPECT_EQ(BSIM4v4slots::ask(nullptr, &here.header, rowOf(BSIM4v4slots::instanceParams, keyword)->paramId, &v, nullptr),
            ERR_OK)
            << keyword;
        return v.rValue;
    };
    EXPECT_DOUBLE_EQ(ask("id"), 2e-4);
    EXPECT_DOUBLE_EQ(ask("cgg"), 6e-15);
    EXPECT_DOUBLE_EQ(ask("vth"), 0.7);
    EXPECT_DOUBLE_EQ(ask("vdsat"), 0.3);
    EXPECT_EQ(BSIM4v4slots::ask(nullptr, &here.header, B4_VGS, &v, nullptr), ERR_NO_PARAM); // no state vectors yet
    ParamValue flag {};
    flag.iValue = 1;
    ASSERT_EQ(BSIM4v4slots::setParam(B4_OFF, &flag, &here.header, nullptr), ERR_OK);
    ParamValue off {};
    ASSERT_EQ(BSIM4v4slots::ask(nullptr, &here.header, B4_OFF, &off, nullptr), ERR_OK);
    EXPECT_EQ(off.iValue, 1);
    double values[] = { 1, 2, 3, 4 };
    ParamValue vector {};
    vector.v.numValue = 3;
    vector.v.vec.rVec = values;
    ASSERT_EQ(BSIM4v4slots::setParam(B4_IC, &vector, &here.header, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(here.icVDS, 1);
    EXPECT_DOUBLE_EQ(here.icVGS, 2);
    EXPECT_DOUBLE_EQ(here.icVBS, 3);
    for (int bit : { DEVgivenBitOf(BSIM4v4instanceTable, &BSIM4v4instance::icVDS), DEVgivenBitOf(BSIM4v4instanceTable, &BSIM4v4instance::icVGS), DEVgivenBitOf(BSIM4v4instanceTable, &BSIM4v4instance::icVBS) })
        EXPECT_TRUE(DEVgiven(here.given, bit)) << bit;
    BSIM4v4instance fresh {};
    vector.v.numValue = 4;
    EXPECT_EQ(BSIM4v4slots::setParam(B4_IC, &vector, &fresh.header, nullptr), ERR_NO_PARAM);
    EXPECT_DOUBLE_EQ(fresh.icVDS, 0);
    EXPECT_EQ(BSIM4v4slots::ask(nullptr, &here.header, B4_IC, &v, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(setInstance(&here, "gm", 1), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4v4slots::setParam(B4_DELVTO, &v, &here.header, nullptr), ERR_NO_PARAM);
}

} // namespace
