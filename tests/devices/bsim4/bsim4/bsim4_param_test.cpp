// The BSIM4 (4.7) parameter tables on bare records, before any setup: the
// row counts and groups, the 4.7 rows, a round trip of every settable row
// through the kind's own setters and askers, the unit conversions of the
// setter, the shared vth0/vtho value, the channel type, the sizes stored
// unscaled and the ids without a row.
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include "circuit/util/memory.h"

#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const ParamDescriptor* modelRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4slots::modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

int modelIndex(const char* keyword)
{
    for (int i = 0; i < BSIM4slots::modelParamCount; i++) {
        if (std::strcmp(BSIM4slots::modelParams[i].keyword, keyword) == 0)
            return i;
    }
    return -1;
}

const ParamDescriptor* instanceRow(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4slots::instanceParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

ErrorCode setReal(BSIM4model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4slots::setModelParam(modelRow(keyword)->paramId, &v, &model->header);
}

double askReal(BSIM4model* model, const char* keyword)
{
    ParamValue v {};
    EXPECT_EQ(BSIM4slots::modelAsk(nullptr, &model->header, modelRow(keyword)->paramId, &v), ERR_OK) << keyword;
    return v.rValue;
}

ErrorCode setFlag(BSIM4model* model, const char* keyword, int on)
{
    ParamValue v {};
    v.iValue = on;
    return BSIM4slots::setModelParam(modelRow(keyword)->paramId, &v, &model->header);
}

TEST(Bsim4Tables, CountsTypesAndDistinctIds)
{
    EXPECT_EQ(BSIM4slots::instanceParamCount, 81);
    EXPECT_EQ(BSIM4slots::modelParamCount, 880);
    std::set<std::string> keywords;
    std::set<int> ids;
    std::map<int, int> byType;
    for (const ParamDescriptor& row : BSIM4slots::modelParams) {
        EXPECT_TRUE(keywords.insert(row.keyword).second) << row.keyword;
        ids.insert(row.paramId);
        byType[row.dataType & ~PARM_ALIAS]++;
    }
    // 880 rows, the four vth0/vtho pairs sharing an id: 876 ids.
    EXPECT_EQ(ids.size(), 876u);
    EXPECT_EQ(byType[PARM_INOUT | PARM_INT], 21);
    EXPECT_EQ(byType[PARM_INOUT | PARM_STRING], 1);
    EXPECT_EQ(byType[PARM_INOUT | PARM_REAL], 856);
    EXPECT_EQ(byType[PARM_IN | PARM_FLAG], 2);
    // The groups open and close where the table's order puts them: 22
    // selector rows and 334 device rows (356), 3 x 157 binned rows, then
    // 53 rows of layout, noise and channel type.
    EXPECT_STREQ(BSIM4slots::modelParams[0].keyword, "cvchargemod");
    EXPECT_STREQ(BSIM4slots::modelParams[14].keyword, "mtrlcompatmod");
    EXPECT_STREQ(BSIM4slots::modelParams[18].keyword, "gidlmod");
    EXPECT_STREQ(BSIM4slots::modelParams[21].keyword, "version");
    EXPECT_STREQ(BSIM4slots::modelParams[22].keyword, "eot");
    EXPECT_STREQ(BSIM4slots::modelParams[355].keyword, "rbsdbynf");
    EXPECT_STREQ(BSIM4slots::modelParams[356].keyword, "lcdsc");
    EXPECT_STREQ(BSIM4slots::modelParams[512].keyword, "ltvoffcv");
    EXPECT_STREQ(BSIM4slots::modelParams[513].keyword, "wcdsc");
    EXPECT_STREQ(BSIM4slots::modelParams[670].keyword, "pcdsc");
    EXPECT_STREQ(BSIM4slots::modelParams[826].keyword, "ptvoffcv");
    EXPECT_STREQ(BSIM4slots::modelParams[827].keyword, "saref");
    EXPECT_STREQ(BSIM4slots::modelParams[879].keyword, "pmos");
}

// The GIDL/GISL rows of the binned groups: the length and width groups
// list r, k, f before e; the cross-term group lists the GISL values as
// a, b, c, e, r, k, f.
TEST(Bsim4Tables, BinnedGidlOrderByGroup)
{
    const std::vector<std::string> lengthRows = { "lagidl", "lbgidl", "lcgidl", "lrgidl", "lkgidl", "lfgidl",
        "legidl", "lagisl", "lbgisl", "lcgisl", "lrgisl", "lkgisl", "lfgisl", "legisl" };
    const std::vector<std::string> crossRows = { "pagidl", "pbgidl", "pcgidl", "prgidl", "pkgidl", "pfgidl",
        "pegidl", "pagisl", "pbgisl", "pcgisl", "pegisl", "prgisl", "pkgisl", "pfgisl" };
    const int l0 = modelIndex("lagidl"), p0 = modelIndex("pagidl");
    for (std::size_t k = 0; k < lengthRows.size(); k++) {
        EXPECT_EQ(BSIM4slots::modelParams[l0 + k].keyword, lengthRows[k]) << k;
        EXPECT_EQ(BSIM4slots::modelParams[p0 + k].keyword, crossRows[k]) << k;
    }
    // The base rows of the 4.7 additions stand where the table puts them.
    const char* after[][2] = { { "dvtp1", "dvtp2" }, { "dvtp4", "dvtp5" }, { "tvoff", "tnfactor" },
        { "teta0", "tvoffcv" }, { "cgidl", "rgidl" }, { "fgidl", "egidl" }, { "cgisl", "rgisl" },
        { "tnoib", "tnoic" }, { "rnoib", "rnoic" } };
    for (const auto& pair : after)
        EXPECT_EQ(modelIndex(pair[1]), modelIndex(pair[0]) + 1) << pair[1];
    // A reordered row keeps its own value: pegisl sets the cross-term
    // coefficient of egisl, prgisl that of rgisl.
    BSIM4model model {};
    setReal(&model, "pegisl", 0.5);
    setReal(&model, "prgisl", 0.25);
    EXPECT_DOUBLE_EQ(model.crossCoef[B4bin(&B4model::egisl)], 0.5);
    EXPECT_DOUBLE_EQ(model.crossCoef[B4bin(&B4model::rgisl)], 0.25);
    EXPECT_TRUE((B4binnedGiven<BSIM4kind, &B4model::egisl>(&model, DEV_BIN_CROSS)));
}

// Columns: keyword, description.
struct DescriptionCase {
    const char* keyword;
    const char* description;
};

TEST(Bsim4Tables, DescriptionsAsWritten)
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
        { "mtrlcompatmod", "New Material Mod backward compatibility selector" },
        { "gidlmod", "parameter for GIDL selector" },
        { "leigbinv", "Length dependence for eigbinv" },
        { "wpigcd", "Width dependence for pigcd" },
        { "ppoxedge", "Cross-term dependence for poxedge" },
        { "ldvtp4", "Length dependence of dvtp4" },
        { "pfgisl", "Cross-term dependence of fgisl" },
        { "vtho", "Threshold voltage" },
        { "nmos", "Flag to indicate NMOS" },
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
TEST(Bsim4Tables, ModelRoundTrip)
{
    for (int i = 0; i < BSIM4slots::modelParamCount; i++) {
        const ParamDescriptor& row = BSIM4slots::modelParams[i];
        BSIM4model model {};
        // A synonym's flag is that of the row before it.
        const int flagRow = (row.dataType & PARM_ALIAS) ? i - 1 : i;
        ASSERT_TRUE(BSIM4slots::modelView.hasGivenFlag(flagRow)) << row.keyword;
        EXPECT_FALSE(BSIM4slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        ParamValue v {};
        static char text[] = "4.7.0";
        const int base = row.dataType & ~PARM_ALIAS;
        if (base == (PARM_INOUT | PARM_INT) || base == (PARM_IN | PARM_FLAG))
            v.iValue = 1;
        else if (base == (PARM_INOUT | PARM_STRING))
            v.sValue = text;
        else
            v.rValue = 0.25 + i * 1e-3;
        ASSERT_EQ(BSIM4slots::setModelParam(row.paramId, &v, &model.header), ERR_OK) << row.keyword;
        EXPECT_TRUE(BSIM4slots::modelView.isGiven(&model, flagRow)) << row.keyword;
        // One flag per distinct parameter: no other row reads given (nmos
        // and pmos share the channel type's).
        int givenRows = 0;
        for (int j = 0; j < BSIM4slots::modelParamCount; j++)
            givenRows += BSIM4slots::modelView.hasGivenFlag(j) && BSIM4slots::modelView.isGiven(&model, j) ? 1 : 0;
        EXPECT_EQ(givenRows, base == (PARM_IN | PARM_FLAG) ? 2 : 1) << row.keyword;
        ParamValue back {};
        const ErrorCode asked = BSIM4slots::modelAsk(nullptr, &model.header, row.paramId, &back);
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
TEST(Bsim4Setter, UnitConversions)
{
    const ConversionCase cases[] = {
        { "ndep", 1e20, 1e20 }, { "ndep", 2e20, 2e14 }, { "lndep", 5e20, 5e14 }, { "wndep", 3e21, 3e15 },
        { "pndep", 4e20, 4e14 }, { "ndep", 1e17, 1e17 }, { "nsub", 1e22, 1e22 }, { "lnsub", 1e22, 1e22 },
        { "nsd", 1e23, 1e23 }, { "nsd", 1e26, 1e20 }, { "lnsd", 2e24, 2e18 }, { "wnsd", 3e24, 3e18 },
        { "pnsd", 5e25, 5e19 }, { "ngate", 1e25, 1e19 }, { "lngate", 3e23, 3e17 }, { "wngate", 1e23, 1e23 },
        { "pngate", 2e25, 2e19 }, { "ndep", -5e20, -5e20 }, { "tnom", 27, 300.15 }, { "tnom", 0, 273.15 },
    };
    for (const ConversionCase& c : cases) {
        BSIM4model model {};
        ASSERT_EQ(setReal(&model, c.keyword, c.given), ERR_OK) << c.keyword;
        EXPECT_NEAR(askReal(&model, c.keyword), c.stored, std::fabs(c.stored) * 1e-12) << c.keyword << " " << c.given;
    }
    // The neighbours of the converted binned values are untouched: lphin,
    // next to lngate, and lnsub, next to lndep, store 5e25 as given.
    for (const char* keyword : { "lphin", "lnsub", "wphin", "pphin" }) {
        BSIM4model model {};
        ASSERT_EQ(setReal(&model, keyword, 5e25), ERR_OK);
        EXPECT_DOUBLE_EQ(askReal(&model, keyword), 5e25) << keyword;
    }
    // Asking tnom back and setting it again raises it by a further 273.15.
    BSIM4model model {};
    setReal(&model, "tnom", 27);
    setReal(&model, "tnom", askReal(&model, "tnom"));
    EXPECT_NEAR(askReal(&model, "tnom"), 27 + 2 * 273.15, 1e-9);
}

TEST(Bsim4Setter, Vth0AndVthoShareOneValue)
{
    BSIM4model model {};
    setReal(&model, "vth0", 0.4);
    setReal(&model, "vtho", 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vth0"), 0.5);
    EXPECT_DOUBLE_EQ(askReal(&model, "vtho"), 0.5);
    EXPECT_TRUE(BSIM4slots::modelView.isGiven(&model, modelIndex("vth0")));
    EXPECT_TRUE((B4given<BSIM4kind, &B4model::vth0>(&model)));
    // The binned pair alike.
    setReal(&model, "wvth0", 0.1);
    setReal(&model, "wvtho", 0.2);
    EXPECT_DOUBLE_EQ(askReal(&model, "wvth0"), 0.2);
    EXPECT_DOUBLE_EQ(model.widthCoef[B4bin(&B4model::vth0)], 0.2);
}

TEST(Bsim4Setter, ChannelTypeFlags)
{
    BSIM4model model {};
    EXPECT_EQ(setFlag(&model, "nmos", 0), ERR_OK);
    EXPECT_EQ(model.polarity, 0);
    EXPECT_FALSE((B4given<BSIM4kind, &B4model::polarity>(&model)));
    setFlag(&model, "nmos", 1);
    EXPECT_EQ(model.polarity, 1);
    setFlag(&model, "pmos", 1);
    EXPECT_EQ(model.polarity, -1);
    EXPECT_TRUE((B4given<BSIM4kind, &B4model::polarity>(&model)));
    // Ids of no row: 7 from both operations.
    ParamValue v {};
    EXPECT_EQ(BSIM4slots::setModelParam(12345, &v, &model.header), ERR_NO_PARAM);
    EXPECT_EQ(BSIM4slots::modelAsk(nullptr, &model.header, 12345, &v), ERR_NO_PARAM);
    // No version before setup: a null text.
    v.sValue = reinterpret_cast<char*>(&model);
    ASSERT_EQ(BSIM4slots::modelAsk(nullptr, &model.header, modelRow("version")->paramId, &v), ERR_OK);
    EXPECT_EQ(v.sValue, nullptr);
}

// The constant default column as setup applies it, on a card with no
// parameter: a sample of each group's values; the rows whose default
// follows another parameter or the channel type, and k1, k2 and the overlap
// capacitances, have none in the column.
TEST(Bsim4Defaults, ConstantColumn)
{
    BSIM4model model {};
    model.lengthCoef[B4bin(&B4model::k1)] = 7; // no default: left alone
    DEVapplyDefaults(B4modelTableOf<BSIM4kind>, &model);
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
    // The 4.7 additions.
    EXPECT_EQ(model.mtrlcompatmod, 0);
    EXPECT_EQ(model.gidlmod, 0);
    EXPECT_DOUBLE_EQ(model.rgidl, 1);
    EXPECT_DOUBLE_EQ(model.rnoic, 0.395);
    EXPECT_DOUBLE_EQ(model.tnoic, 0);
    for (const char* keyword : { "vth0", "u0", "eu", "ucs", "vddeot", "aigc", "noia", "cf", "k1", "k2", "cgso",
             "toxp", "dsub", "tnom", "version", "rgisl", "kgisl", "fgisl" })
        EXPECT_FALSE(BSIM4slots::modelView.hasDefault(modelIndex(keyword))) << keyword;
    // A given value is kept: defaults never replace a card's value.
    BSIM4model given {};
    setReal(&given, "toxe", 2e-9);
    DEVapplyDefaults(B4modelTableOf<BSIM4kind>, &given);
    EXPECT_DOUBLE_EQ(given.toxe, 2e-9);
}

ErrorCode setInstance(BSIM4instance* here, int id, double x)
{
    ParamValue v {};
    v.rValue = x;
    return BSIM4slots::setParam(id, &v, &here->header, nullptr);
}

ErrorCode askInstance(BSIM4instance* here, int id, ParamValue* v, CircuitRecord* circuit = nullptr)
{
    return BSIM4slots::ask(circuit, &here->header, id, v, nullptr);
}

// This kind applies no "scale": with the variable at 1e-6 the sizes are
// stored and asked as given.
TEST(Bsim4Instance, SizesStoredUnscaled)
{
    const double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    BSIM4instance here {};
    setInstance(&here, B4_L, 1e-6);
    setInstance(&here, B4_W, 3e-6);
    setInstance(&here, B4_AS, 4e-12);
    setInstance(&here, B4_PD, 5e-6);
    setInstance(&here, B4_SA, 1e-6);
    cp_remvar("scale");
    EXPECT_DOUBLE_EQ(here.l, 1e-6);
    EXPECT_DOUBLE_EQ(here.w, 3e-6);
    EXPECT_DOUBLE_EQ(here.as, 4e-12);
    EXPECT_DOUBLE_EQ(here.pd, 5e-6);
    EXPECT_DOUBLE_EQ(here.sa, 1e-6);
    ParamValue v {};
    ASSERT_EQ(askInstance(&here, B4_L, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 1e-6);
    EXPECT_TRUE((DEVisGiven<BSIM4instanceTable, &BSIM4instance::l>(&here)));
    EXPECT_TRUE((DEVisGiven<BSIM4instanceTable, &BSIM4instance::pd>(&here)));
}

TEST(Bsim4Instance, InitialConditionsAndRefusals)
{
    BSIM4instance here {};
    double two[] = { 0.5, 1.5 };
    ParamValue v {};
    v.v.numValue = 2;
    v.v.vec.rVec = two;
    ASSERT_EQ(BSIM4slots::setParam(B4_IC, &v, &here.header, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(here.icVDS, 0.5);
    EXPECT_DOUBLE_EQ(here.icVGS, 1.5);
    EXPECT_TRUE((DEVisGiven<BSIM4instanceTable, &BSIM4instance::icVGS>(&here)));
    EXPECT_FALSE((DEVisGiven<BSIM4instanceTable, &BSIM4instance::icVBS>(&here)));
    double four[] = { 9, 9, 9, 9 };
    v.v.numValue = 4;
    v.v.vec.rVec = four;
    EXPECT_EQ(BSIM4slots::setParam(B4_IC, &v, &here.header, nullptr), ERR_NO_PARAM);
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
    ASSERT_EQ(BSIM4slots::setParam(B4_OFF, &on, &here.header, nullptr), ERR_OK);
    ASSERT_EQ(askInstance(&here, B4_OFF, &back), ERR_OK);
    EXPECT_EQ(back.iValue, 1);
}

// With m = 2 the currents, conductances, capacitances and gtau double;
// vth does not; the node ids answer the equation numbers; 951 has no value;
// a state value before the state vectors exist is refused.
TEST(Bsim4Instance, AskByMultiplierNodesAndStates)
{
    BSIM4instance here {};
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
    EXPECT_DOUBLE_EQ(v.rValue, 10);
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
