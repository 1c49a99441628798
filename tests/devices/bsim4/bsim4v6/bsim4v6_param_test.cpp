// The BSIM4v6 parameter tables on bare records, before any setup: the row
// counts, the fixed ids, a round trip of every settable row through the
// kind's own setters and askers, the unit conversions of the setter, the
// shared vth0/vtho value, the channel type, the instance's scaled sizes and
// the ids without a row.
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

const ParamDescriptor* modelRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4v6slots::modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

int modelIndex(const char* keyword)
{
    for (int i = 0; i < BSIM4v6slots::modelParamCount; i++) {
        if (std::strcmp(BSIM4v6slots::modelParams[i].keyword, keyword) == 0)
            return i;
    }
    return -1;
}

const ParamDescriptor* instanceRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4v6slots::instanceParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

ErrorCode setReal(BSIM4v6model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4v6slots::setModelParam(modelRow(keyword)->paramId, &v, &model->header);
}

double askReal(BSIM4v6model* model, const char* keyword)
{
    ParamValue v {};
    EXPECT_EQ(BSIM4v6slots::modelAsk(nullptr, &model->header, modelRow(keyword)->paramId, &v), ERR_OK) << keyword;
    return v.rValue;
}

ErrorCode setFlag(BSIM4v6model* model, const char* keyword, int on)
{
    ParamValue v {};
    v.iValue = on;
    return BSIM4v6slots::setModelParam(modelRow(keyword)->paramId, &v, &model->header);
}

TEST(Bsim4v6Tables, CountsTypesAndDistinctIds)
{
    EXPECT_EQ(BSIM4v6slots::instanceParamCount, 81);
    EXPECT_EQ(BSIM4v6slots::modelParamCount, 824);
    std::set<std::string> keywords;
    std::set<int> ids;
    std::map<int, int> byType;
    for (const ParamDescriptor& row : BSIM4v6slots::modelParams) {
        EXPECT_TRUE(keywords.insert(row.keyword).second) << row.keyword;
        ids.insert(row.paramId);
        byType[row.dataType & ~PARM_ALIAS]++;
    }
    // 824 rows, the four vth0/vtho pairs sharing an id: 820 ids.
    EXPECT_EQ(ids.size(), 820u);
    EXPECT_EQ(byType[PARM_INOUT | PARM_INT], 19);
    EXPECT_EQ(byType[PARM_INOUT | PARM_STRING], 1);
    EXPECT_EQ(byType[PARM_INOUT | PARM_REAL], 802);
    EXPECT_EQ(byType[PARM_IN | PARM_FLAG], 2);
    // The groups open and close where the table's order puts them: 341
    // base rows, 3 x 144 binned rows, then the layout rows.
    EXPECT_STREQ(BSIM4v6slots::modelParams[0].keyword, "cvchargemod");
    EXPECT_STREQ(BSIM4v6slots::modelParams[19].keyword, "version");
    EXPECT_STREQ(BSIM4v6slots::modelParams[340].keyword, "rbsdbynf");
    EXPECT_STREQ(BSIM4v6slots::modelParams[341].keyword, "lcdsc");
    EXPECT_STREQ(BSIM4v6slots::modelParams[484].keyword, "ltvoff");
    EXPECT_STREQ(BSIM4v6slots::modelParams[485].keyword, "wcdsc");
    EXPECT_STREQ(BSIM4v6slots::modelParams[629].keyword, "pcdsc");
    EXPECT_STREQ(BSIM4v6slots::modelParams[772].keyword, "ptvoff");
    EXPECT_STREQ(BSIM4v6slots::modelParams[773].keyword, "saref");
    EXPECT_STREQ(BSIM4v6slots::modelParams[823].keyword, "pmos");
}

// Columns: keyword, id the card tools use.
struct FixedId {
    const char* keyword;
    int id;
};

TEST(Bsim4v6Tables, FixedIds)
{
    const FixedId cases[] = {
        { "cvchargemod", 77 }, { "capmod", 92 }, { "diomod", 87 }, { "rdsmod", 86 }, { "trnqsmod", 93 },
        { "acnqsmod", 84 }, { "mobmod", 94 }, { "rbodymod", 91 }, { "rgatemod", 90 }, { "permod", 88 },
        { "geomod", 89 }, { "fnoimod", 85 }, { "tnoimod", 95 }, { "mtrlmod", 81 }, { "igcmod", 82 },
        { "igbmod", 83 }, { "tempmod", 80 }, { "paramchk", 192 }, { "binunit", 124 }, { "version", 193 },
        { "vth0", 146 }, { "vtho", 146 }, { "lvth0", 342 }, { "lvtho", 342 }, { "wvth0", 522 },
        { "wvtho", 522 }, { "pvth0", 702 }, { "pvtho", 702 }, { "tnom", 831 }, { "ndep", 119 },
        { "nsd", 256 }, { "ngate", 120 }, { "xpart", 835 }, { "wpemod", 822 }, { "nmos", 844 },
        { "pmos", 845 }, { "lndep", 313 }, { "lnsd", 414 }, { "lngate", 315 }, { "wndep", 493 },
        { "wnsd", 594 }, { "wngate", 495 }, { "pndep", 673 }, { "pnsd", 774 }, { "pngate", 675 },
        { "toxe", 98 }, { "cdsc", 99 }, { "cdscb", 100 }, { "cit", 101 }, { "nfactor", 102 }, { "xj", 103 },
        { "vsat", 104 }, { "at", 105 }, { "a0", 106 }, { "a1", 107 }, { "a2", 108 }, { "keta", 109 },
        { "nsub", 110 },
    };
    for (const FixedId& c : cases) {
        ASSERT_NE(modelRow(c.keyword), nullptr) << c.keyword;
        EXPECT_EQ(modelRow(c.keyword)->paramId, c.id) << c.keyword;
    }
}

// Columns: keyword, description.
struct DescriptionCase {
    const char* keyword;
    const char* description;
};

TEST(Bsim4v6Tables, DescriptionsAsWritten)
{
    const DescriptionCase cases[] = {
        { "binunit", "Bin  unit  selector" },
        { "ndep", "Channel doping concentration at the depletion edge" },
        { "wpemod", " Flag for WPE model (WPEMOD=1 to activate this model) " },
        { "lags", "Length dependence of ags" },
        { "wags", "Width dependence of ags" },
        { "pags", "Cross-term dependence of ags" },
        { "lvth0", "Length dependence of vto" },
        { "pvtho", "Cross-term dependence of vto" },
        { "mtrlmod", "parameter for non-silicon substrate or metal gate selector" },
    };
    for (const DescriptionCase& c : cases) {
        ASSERT_NE(modelRow(c.keyword), nullptr) << c.keyword;
        EXPECT_STREQ(modelRow(c.keyword)->paramDescription, c.description) << c.keyword;
    }
    ASSERT_NE(instanceRow("m"), nullptr);
    EXPECT_STREQ(instanceRow("m")->paramDescription, "Separate Parallel multiplier");
    EXPECT_EQ(instanceRow("ic")->dataType, PARM_IN | PARM_REAL | PARM_VECTOR);
    EXPECT_EQ(instanceRow("off")->dataType, PARM_INOUT | PARM_FLAG);
}

// Every settable model row, set on a fresh record with a value no
// conversion touches, is given afterwards (and was not before) and asks its
// value back; tnom comes back 273.15 higher (kept in kelvin).
TEST(Bsim4v6Tables, ModelRoundTrip)
{
    for (int i = 0; i < BSIM4v6slots::modelParamCount; i++) {
        const ParamDescriptor& row = BSIM4v6slots::modelParams[i];
        BSIM4v6model model {};
        // A synonym's flag is that of the row before it.
        const int flagRow = (row.dataType & PARM_ALIAS) ? i - 1 : i;
        ASSERT_TRUE(BSIM4v6slots::modelView.hasGivenFlag(flagRow)) << row.keyword;
        EXPECT_FALSE(BSIM4v6slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        ParamValue v {};
        static char text[] = "4.6.5";
        const int base = row.dataType & ~PARM_ALIAS;
        if (base == (PARM_INOUT | PARM_INT) || base == (PARM_IN | PARM_FLAG))
            v.iValue = 1;
        else if (base == (PARM_INOUT | PARM_STRING))
            v.sValue = text;
        else
            v.rValue = 0.25 + i * 1e-3;
        ASSERT_EQ(BSIM4v6slots::setModelParam(row.paramId, &v, &model.header), ERR_OK) << row.keyword;
        EXPECT_TRUE(BSIM4v6slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        // One flag per distinct parameter: no other row reads given (nmos
        // and pmos share the channel type's).
        int givenRows = 0;
        for (int j = 0; j < BSIM4v6slots::modelParamCount; j++)
            givenRows += BSIM4v6slots::modelView.hasGivenFlag(j) && BSIM4v6slots::modelView.isGiven(&model, j) ? 1 : 0;
        EXPECT_EQ(givenRows, base == (PARM_IN | PARM_FLAG) ? 2 : 1) << row.keyword;
        ParamValue back {};
        const ErrorCode asked = BSIM4v6slots::modelAsk(nullptr, &model.header, row.paramId, &back);
        if (base == (PARM_IN | PARM_FLAG)) {
            EXPECT_EQ(asked, ERR_NO_PARAM) << row.keyword;
            continue;
        }
        ASSERT_EQ(asked, ERR_OK) << row.keyword;
        if (base == (PARM_INOUT | PARM_INT))
            EXPECT_EQ(back.iValue, 1) << row.keyword;
        else if (base == (PARM_INOUT | PARM_STRING)) {
            // The model's own copy, not the setter's text.
            EXPECT_STREQ(back.sValue, text) << row.keyword;
            EXPECT_NE(back.sValue, text) << row.keyword;
            mem_release(model.versionText);
        }
        else if (std::strcmp(row.keyword, "tnom") == 0)
            EXPECT_DOUBLE_EQ(back.rValue, v.rValue + 273.15);
        else
            EXPECT_DOUBLE_EQ(back.rValue, v.rValue) << row.keyword;
    }
}

// Columns: keyword set, value given, keyword asked, value stored.
struct ConversionCase {
    const char* keyword;
    double given;
    double stored;
};

// ndep and its binned forms above 1e20, nsd, ngate and theirs above 1e23,
// are read per cubic metre and kept per cubic centimetre (x 1e-6); a value
// at the bound stays. tnom is given in Celsius and kept in kelvin.
TEST(Bsim4v6Setter, UnitConversions)
{
    const ConversionCase cases[] = {
        { "ndep", 1e20, 1e20 }, { "ndep", 2e20, 2e14 }, { "lndep", 5e20, 5e14 }, { "wndep", 3e21, 3e15 },
        { "pndep", 4e20, 4e14 }, { "ndep", 1e17, 1e17 }, { "nsub", 1e22, 1e22 }, { "lnsub", 1e22, 1e22 },
        { "nsd", 1e23, 1e23 }, { "nsd", 1e26, 1e20 }, { "lnsd", 2e24, 2e18 }, { "wnsd", 3e24, 3e18 },
        { "pnsd", 5e25, 5e19 }, { "ngate", 1e25, 1e19 }, { "lngate", 3e23, 3e17 }, { "wngate", 1e23, 1e23 },
        { "pngate", 2e25, 2e19 }, { "ndep", -5e20, -5e20 }, { "tnom", 27, 300.15 }, { "tnom", 0, 273.15 },
    };
    for (const ConversionCase& c : cases) {
        BSIM4v6model model {};
        ASSERT_EQ(setReal(&model, c.keyword, c.given), ERR_OK) << c.keyword;
        EXPECT_NEAR(askReal(&model, c.keyword), c.stored, std::fabs(c.stored) * 1e-12) << c.keyword << " " << c.given;
    }
    // The neighbours of the converted binned values are untouched: lphin
    // and lbigbacc (the ids around lngate and lnsd) store 5e20 as given.
    for (const char* keyword : { "lphin", "lbigbacc", "wphin", "pbigbacc" }) {
        BSIM4v6model model {};
        ASSERT_EQ(setReal(&model, keyword, 5e25), ERR_OK);
        EXPECT_DOUBLE_EQ(askReal(&model, keyword), 5e25) << keyword;
    }
    // Asking tnom back and setting it again raises it by a further 273.15.
    BSIM4v6model model {};
    setReal(&model, "tnom", 27);
    setReal(&model, "tnom", askReal(&model, "tnom"));
    EXPECT_NEAR(askReal(&model, "tnom"), 27 + 2 * 273.15, 1e-9);
}

TEST(Bsim4v6Setter, Vth0AndVthoShareOneValue)
{
    BSIM4v6model model {};
    setReal(&model, "vth0", 0.4);
    setReal(&model, "vtho", 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vth0"), 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vtho"), 0.5);
    EXPECT_TRUE(BSIM4v6slots::modelView.isGiven(&model, modelIndex("vth0")));
    EXPECT_TRUE((B4given<BSIM4v6kind, &B4model::vth0>(&model)));
    // The binned pair alike.
    setReal(&model, "wvth0", 0.1);
    setReal(&model, "wvtho", 0.2);
    EXPECT_DOUBLE_EQ(askReal(&model, "wvth0"), 0.2);
    EXPECT_DOUBLE_EQ(model.widthCoef[B4bin(&B4model::vth0)], 0.2);
}

TEST(Bsim4v6Setter, ChannelTypeFlags)
{
    BSIM4v6model model {};
    EXPECT_EQ(setFlag(&model, "nmos", 0), ERR_OK);
    EXPECT_EQ(model.polarity, 0);
    EXPECT_FALSE((B4given<BSIM4v6kind, &B4model::polarity>(&model)));
    setFlag(&model, "nmos", 1);
    EXPECT_EQ(model.polarity, 1);
    setFlag(&model, "pmos", 1);
    EXPECT_EQ(model.polarity, -1);
    EXPECT_TRUE((B4given<BSIM4v6kind, &B4model::polarity>(&model)));
    // Ids of no row: 7 from both operations.
    ParamValue v {};
    EXPECT_EQ(BSIM4v6slots::setModelParam(12345, &v, &model.header), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4v6slots::modelAsk(nullptr, &model.header, 12345, &v), ERR_NO_PARAM);
    // No version before setup: a null text.
    v.sValue = reinterpret_cast<char*>(&model);
    ASSERT_EQ(BSIM4v6slots::modelAsk(nullptr, &model.header, modelRow("version")->paramId, &v), ERR_OK);
    EXPECT_EQ(v.sValue, nullptr);
}

// The constant default column as setup applies it, on a card with no
// parameter: a sample of each group's values; the rows whose default
// follows another parameter or the channel type, and k1, k2 and the overlap
// capacitances, have none in the column.
TEST(Bsim4v6Defaults, ConstantColumn)
{
    BSIM4v6model model {};
    model.lengthCoef[B4bin(&B4model::k1)] = 7; // no default: left alone
    DEVapplyDefaults(B4modelTableOf<BSIM4v6kind>, &model);
    EXPECT_EQ(model.capmod, 2);
    EXPECT_EQ(model.diomod, 1);
    EXPECT_EQ(model.permod, 1);
    EXPECT_EQ(model.paramchk, 1);
    EXPECT_DOUBLE_EQ(model.toxe, 3e-9);
    EXPECT_DOUBLE_EQ(model.epsrox, 3.9);
    EXPECT_DOUBLE_EQ(model.ndep, 1.7e17);
    EXPECT_DOUBLE_EQ(model.nsd, 1e20);
    EXPECT_DOUBLE_EQ(model.kt1, -0.11);
    EXPECT_DOUBLE_EQ(model.ucste, -0.004775);
    EXPECT_DOUBLE_EQ(model.ni0sub, 1.45e10);
    EXPECT_DOUBLE_EQ(model.rbpbx0, 100);
    EXPECT_DOUBLE_EQ(model.noic, 8.75e9);
    EXPECT_DOUBLE_EQ(model.lodeta0, 1);
    EXPECT_DOUBLE_EQ(model.lengthCoef[B4bin(&B4model::k1)], 7);
    for (const char* keyword : { "vth0", "u0", "eu", "ucs", "vddeot", "aigc", "noia", "cf", "k1", "k2", "cgso",
             "toxp", "dsub", "tnom", "version" })
        EXPECT_FALSE(BSIM4v6slots::modelView.hasDefault(modelIndex(keyword))) << keyword;
    // A given value is kept: defaults never replace a card's value.
    BSIM4v6model given {};
    setReal(&given, "toxe", 2e-9);
    DEVapplyDefaults(B4modelTableOf<BSIM4v6kind>, &given);
    EXPECT_DOUBLE_EQ(given.toxe, 2e-9);
}

ErrorCode setInstance(BSIM4v6instance* here, int id, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4v6slots::setParam(id, &v, &here->header, nullptr);
}

ErrorCode askInstance(BSIM4v6instance* here, int id, ParamValue* v, CircuitRecord* circuit = nullptr)
{
    return BSIM4v6slots::ask(circuit, &here->header, id, v, nullptr);
}

// With "scale" 1e-6: lengths times 1e-6, areas times 1e-12, the layout
// distances and square counts unscaled (sa 1 stays 1).
TEST(Bsim4v6Instance, ScaleAppliesToSizesOnly)
{
    const double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    BSIM4v6instance here {};
    setInstance(&here, B4_L, 2);
    setInstance(&here, B4_W, 3);
    setInstance(&here, B4_AS, 4);
    setInstance(&here, B4_PD, 5);
    setInstance(&here, B4_NRS, 3);
    setInstance(&here, B4_SA, 1);
    setInstance(&here, B4_SC, 1);
    cp_remvar("scale");
    setInstance(&here, B4_AD, 4); // after the variable went: unscaled
    EXPECT_DOUBLE_EQ(here.l, 2e-6);
    EXPECT_DOUBLE_EQ(here.w, 3e-6);
    EXPECT_DOUBLE_EQ(here.as, 4e-12);
    EXPECT_DOUBLE_EQ(here.pd, 5e-6);
    EXPECT_DOUBLE_EQ(here.nrs, 3);
    EXPECT_DOUBLE_EQ(here.sa, 1);
    EXPECT_DOUBLE_EQ(here.sc, 1);
    EXPECT_DOUBLE_EQ(here.ad, 4);
    ParamValue v {};
    ASSERT_EQ(askInstance(&here, B4_L, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 2e-6);
    EXPECT_TRUE((DEVisGiven<BSIM4v6instanceTable, &BSIM4v6instance::l>(&here)));
    EXPECT_TRUE((DEVisGiven<BSIM4v6instanceTable, &BSIM4v6instance::ad>(&here)));
}

TEST(Bsim4v6Instance, InitialConditionsAndRefusals)
{
    BSIM4v6instance here {};
    double two[] = { 0.5, 1.5 };
    ParamValue v {};
    v.v.numValue = 2;
    v.v.vec.rVec = two;
    ASSERT_EQ(BSIM4v6slots::setParam(B4_IC, &v, &here.header, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(here.icVDS, 0.5);
    EXPECT_DOUBLE_EQ(here.icVGS, 1.5);
    EXPECT_TRUE((DEVisGiven<BSIM4v6instanceTable, &BSIM4v6instance::icVGS>(&here)));
    EXPECT_FALSE((DEVisGiven<BSIM4v6instanceTable, &BSIM4v6instance::icVBS>(&here)));
    double four[] = { 9, 9, 9, 9 };
    v.v.numValue = 4;
    v.v.vec.rVec = four;
    EXPECT_EQ(BSIM4v6slots::setParam(B4_IC, &v, &here.header, nullptr), ERR_NO_PARAM);
    EXPECT_DOUBLE_EQ(here.icVDS, 0.5);
    // Id 13 sets vbs alone; asked back by id.
    ASSERT_EQ(setInstance(&here, B4_IC_VBS, -0.25), ERR_OK);
    ParamValue back {};
    ASSERT_EQ(askInstance(&here, B4_IC_VBS, &back), ERR_OK);
    EXPECT_DOUBLE_EQ(back.rValue, -0.25);
    // Ask-only ids and ids of no row cannot be set; ic cannot be asked.
    EXPECT_EQ(setInstance(&here, B4_GM, 1), ERR_NO_PARAM);
    EXPECT_EQ(setInstance(&here, 21, 1), ERR_NO_PARAM);
    EXPECT_EQ(askInstance(&here, B4_IC, &back), ERR_NO_PARAM);
    // off is stored without a given flag.
    ParamValue on {};
    on.iValue = 1;
    ASSERT_EQ(BSIM4v6slots::setParam(B4_OFF, &on, &here.header, nullptr), ERR_OK);
    ASSERT_EQ(askInstance(&here, B4_OFF, &back), ERR_OK);
    EXPECT_EQ(back.iValue, 1);
}

// With m = 2 the currents, conductances and capacitances double; vth and
// gtau do not; the node ids answer the equation numbers; 951 has no value;
// a state value before the state vectors exist is refused.
TEST(Bsim4v6Instance, AskByMultiplierNodesAndStates)
{
    BSIM4v6instance here {};
    here.m = 2;
    here.gm = 1e-3;
    here.vth = 0.7;
    here.gtau = 5;
    here.cgg = 1e-15;
    here.sourceConductance = 10;
    here.gNodeMid = 17;
    here.header.terminalNodes[2] = 4;
    ParamValue v {};
    ASSERT_EQ(askInstance(&here, B4_GM, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 2e-3);
    ASSERT_EQ(askInstance(&here, B4_CGGB, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 2e-15);
    ASSERT_EQ(askInstance(&here, B4_VON, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 0.7);
    ASSERT_EQ(askInstance(&here, B4_GTAU, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 5);
    ASSERT_EQ(askInstance(&here, B4_SOURCECONDUCT, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 20);
    ASSERT_EQ(askInstance(&here, B4_GNODEMID, &v), ERR_OK);
    EXPECT_EQ(v.iValue, 17);
    ASSERT_EQ(askInstance(&here, B4_SNODE, &v), ERR_OK);
    EXPECT_EQ(v.iValue, 4);
    EXPECT_EQ(askInstance(&here, 951, &v), ERR_NO_PARAM);
    EXPECT_EQ(askInstance(&here, 1012, &v), ERR_NO_PARAM);
    EXPECT_EQ(askInstance(&here, B4_VBS, &v), ERR_NO_PARAM);
    EXPECT_EQ(askInstance(&here, B4_QBS, &v), ERR_NO_PARAM);
    // With a state vector: slot 1 (vbs) and 19 (qbs), unmultiplied.
    double state[40] = {};
    state[3 + B4_STATE_VBS] = -0.4;
    state[3 + B4_STATE_QBS] = 2e-15;
    CircuitRecord* circuit = new CircuitRecord {};
    circuit->stateVectors[0] = state;
    here.header.stateBase = 3;
    ASSERT_EQ(askInstance(&here, B4_VBS, &v, circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, -0.4);
    ASSERT_EQ(askInstance(&here, B4_QBS, &v, circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 2e-15);
    delete circuit;
}

} // namespace
