// The parameter tables of the device kit on a record of the test's own:
// the compile-time checks of ids and keywords, the ParamDescriptor rows made
// from the table, and the walkers that set, ask and default every place.
#include "devices/common/dev_param.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_binning.h"

#include <gtest/gtest.h>

#include <iterator>
#include <type_traits>

namespace {

struct ProbeRecord {
    InstanceHeader header;
    double real;
    double temp; // kelvin
    double m;
    int count;
    char* name;
    double* values;
    int valueCount;
    int ownGiven; // the given flag of one row, a field of its own
    unsigned given[2];
};
static_assert(std::is_trivial_v<ProbeRecord>);

using Row = DevParamRow<ProbeRecord>;

enum : int {
    P_REAL = 1,
    P_TEMP,
    P_COUNT,
    P_NAME,
    P_VALUES,
    P_OFF,
    P_STATE,
    P_NODE,
    P_SENS,
    P_POWER,
    P_OWN,
    P_SCALED,
    P_REQUEST
};
// Given bits; 40 lies in the second word.
enum : int { G_OFF = 0, G_REAL = 1, G_TEMP = 2, G_COUNT = 3, G_NAME = 4, G_VALUES = 40 };

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

// Columns: form, keyword, id, type, description, field or slot, given bit;
// attributes after.
constexpr Row probeRows[] = {
    Row::real("real", P_REAL, RW, "A real", &ProbeRecord::real, G_REAL).byDefault(2.5),
    Row::alias("r", P_REAL, RW | PARM_ALIAS),
    Row::alias("re", P_REAL, RW | PARM_ALIAS),
    Row::real("temp", P_TEMP, RW, "A temperature", &ProbeRecord::temp, G_TEMP).celsius(),
    Row::integer("count", P_COUNT, PARM_INOUT | PARM_INT, "An integer", &ProbeRecord::count, G_COUNT).byDefault(7),
    Row::text("name", P_NAME, PARM_INOUT | PARM_INSTANCE, "A name", &ProbeRecord::name, G_NAME),
    Row::vector(
        "values", P_VALUES, RW | PARM_VECTOR, "A vector", &ProbeRecord::values, &ProbeRecord::valueCount, G_VALUES),
    Row::flagBit("off", P_OFF, PARM_INOUT | PARM_FLAG, "A flag", G_OFF),
    Row::state("state", P_STATE, RO, "A state", 1).acRefused(ERR_ASK_CURRENT),
    Row::terminal("node", P_NODE, PARM_OUT | PARM_INT, "A terminal", 1),
    Row::none("sens", P_SENS, PARM_IN | PARM_FLAG, "Accepted"),
    Row::kind("power", P_POWER, RO, "Computed").acRefused(ERR_ASK_POWER),
    Row::real("own", P_OWN, RW, "Its own flag", &ProbeRecord::real).givenBy(&ProbeRecord::ownGiven).kindSets(),
    Row::real("scaled", P_SCALED, RO, "Times m", &ProbeRecord::real).timesM(),
    Row::sameId("again", P_REAL, PARM_IN | PARM_REAL, "The real once more"),
    Row::none("request", P_REQUEST, RO, "Asks nothing"),
};
static_assert(DEVfirstBadId(probeRows) < 0 && DEVfirstRepeatedKeyword(probeRows) < 0);

constexpr DevParamTable<ProbeRecord> probeTable { probeRows, static_cast<int>(std::size(probeRows)), "PROBEask",
    DEV_AC_ASK_TEXT_IN, &ProbeRecord::m };

// Tables with one fault each: the walk names the row.
constexpr Row repeatedId[] = { Row::real("a", 1, RW, "a", &ProbeRecord::real),
    Row::real("b", 2, RW, "b", &ProbeRecord::real), Row::real("c", 1, RW, "c", &ProbeRecord::real) };
constexpr Row strayAlias[] = { Row::real("a", 1, RW, "a", &ProbeRecord::real),
    Row::real("b", 2, RW, "b", &ProbeRecord::real), Row::alias("aa", 1, RW | PARM_ALIAS) };
// An alias may come before its row; one with no row of its id may not.
constexpr Row aliasFirst[] = { Row::alias("aa", 1, RW | PARM_ALIAS), Row::real("a", 1, RW, "a", &ProbeRecord::real) };
constexpr Row aliasAlone[] = { Row::real("a", 1, RW, "a", &ProbeRecord::real), Row::alias("bb", 2, RW | PARM_ALIAS) };
constexpr Row sameIdAlone[] = { Row::real("a", 1, RW, "a", &ProbeRecord::real), Row::sameId("b", 2, RW, "b") };
constexpr Row repeatedIn[]
    = { Row::real("a", 1, RW, "a", &ProbeRecord::real), Row::real("b", 2, PARM_IN | PARM_REAL, "b", &ProbeRecord::real),
          Row::real("a", 3, PARM_IN | PARM_REAL, "a again", &ProbeRecord::real) };
constexpr Row repeatedOut[] = { Row::state("v", 1, RO, "v", 0), Row::state("v", 2, RO, "v too", 1) };
// One keyword for a settable and an askable row is allowed.
constexpr Row inAndOut[]
    = { Row::real("v", 1, PARM_IN | PARM_REAL, "set", &ProbeRecord::real), Row::state("v", 2, RO, "asked", 0) };

TEST(DevParamChecks, EachFaultNamesItsRow)
{
    static_assert(DEVfirstBadId(repeatedId) == 2);
    static_assert(DEVfirstBadId(strayAlias) == 2);
    static_assert(DEVfirstBadId(aliasFirst) == -1);
    static_assert(DEVfirstBadId(aliasAlone) == 1);
    static_assert(DEVfirstBadId(sameIdAlone) == 1);
    static_assert(DEVfirstRepeatedKeyword(repeatedIn) == 2);
    static_assert(DEVfirstRepeatedKeyword(repeatedOut) == 1);
    static_assert(DEVfirstRepeatedKeyword(inAndOut) == -1 && DEVfirstBadId(inAndOut) == -1);
    SUCCEED();
}

TEST(DevParamChecks, TheDescriptorRowsAreTheTablesColumns)
{
    constexpr std::array<ParamDescriptor, std::size(probeRows)> rows = DEVdescriptors(probeRows);
    for (size_t i = 0; i < rows.size(); i++) {
        EXPECT_STREQ(rows[i].keyword, probeRows[i].keyword);
        EXPECT_EQ(rows[i].paramId, probeRows[i].id);
        EXPECT_EQ(rows[i].dataType, probeRows[i].type);
        EXPECT_EQ(rows[i].paramDescription, probeRows[i].description);
    }
    EXPECT_EQ(rows[1].paramDescription, nullptr) << "an alias has no description";
}

TEST(DevParamChecks, AnAliasListedFirstSetsAndAsksItsRow)
{
    constexpr DevParamTable<ProbeRecord> table { aliasFirst, 2 };
    ProbeRecord record {};
    ParamValue value {};
    value.rValue = 4.5;
    ASSERT_EQ(DEVsetParam(table, &record, 1, &value), ERR_OK);
    EXPECT_EQ(record.real, 4.5);
    ParamValue asked {};
    ASSERT_EQ(DEVaskParam(table, nullptr, &record, 1, &asked), ERR_OK);
    EXPECT_EQ(asked.rValue, 4.5);
}

class DevParamWalk : public ::testing::Test {
protected:
    void TearDown() override
    {
        mem_release(record.values);
        mem_release(pendingErrorMessage);
        mem_release(pendingErrorRoutine);
        pendingErrorMessage = nullptr;
        pendingErrorRoutine = nullptr;
    }
    ErrorCode set(int id, ParamValue value)
    {
        return DEVsetParam(probeTable, &record, id, &value);
    }
    ParamValue ask(int id, ErrorCode expected = ERR_OK, const CircuitRecord* circuit = nullptr)
    {
        ParamValue value {};
        value.rValue = -99.0;
        EXPECT_EQ(DEVaskParam(probeTable, circuit, &record, id, &value), expected) << id;
        return value;
    }
    ProbeRecord record {};
};

TEST_F(DevParamWalk, RealIntegerAndTextStoreTheValueAndMarkTheirBit)
{
    ParamValue value {};
    value.rValue = 1.75;
    ASSERT_EQ(set(P_REAL, value), ERR_OK);
    EXPECT_EQ(record.real, 1.75);
    EXPECT_TRUE(DEVgiven(record.given, G_REAL));
    EXPECT_EQ(ask(P_REAL).rValue, 1.75);
    value.iValue = -4;
    ASSERT_EQ(set(P_COUNT, value), ERR_OK);
    EXPECT_EQ(ask(P_COUNT).iValue, -4);
    char text[] = "x7";
    value.sValue = text;
    ASSERT_EQ(set(P_NAME, value), ERR_OK);
    EXPECT_EQ(ask(P_NAME).sValue, text) << "the text is kept as given";
    EXPECT_EQ(record.given[0], (1u << G_REAL) | (1u << G_COUNT) | (1u << G_NAME));
    EXPECT_EQ(record.given[1], 0u);
}

TEST_F(DevParamWalk, CelsiusOnTheCardKelvinInTheRecord)
{
    ParamValue value {};
    value.rValue = 27.0;
    ASSERT_EQ(set(P_TEMP, value), ERR_OK);
    EXPECT_DOUBLE_EQ(record.temp, 300.15);
    EXPECT_DOUBLE_EQ(ask(P_TEMP).rValue, 27.0);
}

TEST_F(DevParamWalk, VectorsAreCopiedWhenSetAndTheirBitIsInTheSecondWord)
{
    double given[3] = { 1.0, 2.0, 3.0 };
    ParamValue value {};
    value.v.numValue = 3;
    value.v.vec.rVec = given;
    ASSERT_EQ(set(P_VALUES, value), ERR_OK);
    given[0] = 9.0;
    EXPECT_EQ(record.valueCount, 3);
    EXPECT_EQ(record.values[0], 1.0);
    EXPECT_EQ(record.given[1], 1u << (G_VALUES - 32));
    ParamValue back = ask(P_VALUES);
    ASSERT_EQ(back.v.numValue, 3);
    EXPECT_EQ(back.v.vec.rVec, record.values) << "the answer is the record's, the caller copies";
    // A new set releases the old values.
    given[0] = 4.0;
    ASSERT_EQ(set(P_VALUES, value), ERR_OK);
    EXPECT_EQ(record.values[0], 4.0);
}

TEST_F(DevParamWalk, AFlagBitFollowsTheValue)
{
    ParamValue value {};
    value.iValue = 1;
    ASSERT_EQ(set(P_OFF, value), ERR_OK);
    EXPECT_EQ(ask(P_OFF).iValue, 1);
    value.iValue = 0;
    ASSERT_EQ(set(P_OFF, value), ERR_OK);
    EXPECT_EQ(ask(P_OFF).iValue, 0);
    EXPECT_EQ(record.given[0], 0u);
}

TEST_F(DevParamWalk, StatesTerminalsAndTheMultiplier)
{
    // state vector 0 at stateBase 2 + slot 1; 0 without a circuit.
    double states[4] = { 0.0, 0.0, 0.0, 4.5 };
    CircuitRecord circuit {};
    circuit.stateVectors[0] = states;
    record.header.stateBase = 2;
    record.header.terminalNodes[1] = 12;
    EXPECT_EQ(ask(P_STATE, ERR_OK, &circuit).rValue, 4.5);
    EXPECT_EQ(ask(P_STATE).rValue, 0.0);
    EXPECT_EQ(ask(P_NODE).iValue, 12);
    record.real = 2.0;
    record.m = 3.0;
    EXPECT_EQ(ask(P_SCALED).rValue, 6.0);
}

TEST_F(DevParamWalk, AcceptedRowsAndKindRows)
{
    ParamValue value {};
    EXPECT_EQ(set(P_SENS, value), ERR_OK);
    EXPECT_EQ(ask(P_REQUEST).rValue, -99.0) << "nothing written";
    EXPECT_EQ(ask(P_POWER, DEV_KIND_ROW).rValue, -99.0);
    // The kit asks "own" from its place; the kind sets it.
    record.real = 8.0;
    EXPECT_EQ(set(P_OWN, value), DEV_KIND_ROW);
    EXPECT_EQ(ask(P_OWN).rValue, 8.0);
    // A sameId row sets the first row of its id.
    value.rValue = 0.5;
    ASSERT_EQ(set(P_REAL, value), ERR_OK);
    EXPECT_EQ(record.real, 0.5);
}

// A kind with no rows of its own: its kind rows answer as unknown ids do,
// every other answer (stored, accepted, refused) is the walker's.
TEST_F(DevParamWalk, TheRowsOnlyCallsRefuseKindRowsAndPassTheRest)
{
    ParamValue value {};
    value.rValue = 1.25;
    EXPECT_EQ(DEVsetRowsOnly(probeTable, &record, P_OWN, &value), ERR_NO_PARAM);
    EXPECT_EQ(record.real, 0.0) << "a refused kind row stores nothing";
    ASSERT_EQ(DEVsetRowsOnly(probeTable, &record, P_REAL, &value), ERR_OK);
    EXPECT_EQ(record.real, 1.25);
    EXPECT_TRUE(DEVgiven(record.given, G_REAL));
    EXPECT_EQ(DEVsetRowsOnly(probeTable, &record, P_SENS, &value), ERR_OK);
    EXPECT_EQ(DEVsetRowsOnly(probeTable, &record, P_NODE, &value), ERR_NO_PARAM);
    EXPECT_EQ(DEVsetRowsOnly(probeTable, &record, 999, &value), ERR_NO_PARAM);

    EXPECT_EQ(DEVnoKindRow(ERR_ASK_CURRENT), ERR_ASK_CURRENT);
    EXPECT_EQ(DEVnoKindRow(DEV_KIND_ROW), ERR_NO_PARAM);
}

TEST_F(DevParamWalk, DirectionsAndUnknownIdsAreRefused)
{
    ParamValue value {};
    EXPECT_EQ(set(P_STATE, value), ERR_NO_PARAM) << "ask only";
    EXPECT_EQ(set(P_NODE, value), ERR_NO_PARAM) << "ask only";
    ask(P_SENS, ERR_NO_PARAM);
    EXPECT_EQ(set(999, value), ERR_NO_PARAM);
    ask(999, ERR_NO_PARAM);
}

TEST_F(DevParamWalk, CurrentsAndPowersAreRefusedDuringAc)
{
    CircuitRecord circuit {};
    double states[2] = { 0.0, 1.0 };
    circuit.stateVectors[0] = states;
    circuit.currentAnalysis = RUNNING_AC;
    ask(P_STATE, ERR_ASK_CURRENT, &circuit);
    ASSERT_NE(pendingErrorMessage, nullptr);
    EXPECT_STREQ(pendingErrorMessage, "Current and power not available in ac analysis");
    EXPECT_STREQ(pendingErrorRoutine, "PROBEask");
    ask(P_POWER, ERR_ASK_POWER, &circuit);
    EXPECT_EQ(ask(P_REAL, ERR_OK, &circuit).rValue, 0.0) << "other rows are asked as ever";
    circuit.currentAnalysis = RUNNING_TRANSIENT;
    EXPECT_EQ(ask(P_STATE, ERR_OK, &circuit).rValue, 1.0);
}

TEST_F(DevParamWalk, DefaultsFillOnlyWhatWasNotGiven)
{
    DEVapplyDefaults(probeTable, &record);
    EXPECT_EQ(record.real, 2.5);
    EXPECT_EQ(record.count, 7);
    ProbeRecord given {};
    ParamValue value {};
    value.rValue = 1.0;
    ASSERT_EQ(DEVsetParam(probeTable, &given, P_REAL, &value), ERR_OK);
    DEVapplyDefaults(probeTable, &given);
    EXPECT_EQ(given.real, 1.0);
    EXPECT_EQ(given.count, 7);
}

constexpr DevTableView probeView = DEVtableView<probeTable>();

TEST_F(DevParamWalk, TheViewReadsDefaultsAndGivenFlagsByRow)
{
    EXPECT_EQ(probeView.count, static_cast<int>(std::size(probeRows)));
    EXPECT_TRUE(probeView.hasDefault(0));
    EXPECT_EQ(probeView.defaultOf(0), 2.5);
    EXPECT_FALSE(probeView.hasDefault(3));
    EXPECT_TRUE(probeView.hasGivenFlag(0));
    EXPECT_FALSE(probeView.hasGivenFlag(9)) << "a terminal has no given flag";
    EXPECT_TRUE(probeView.hasGivenFlag(12)) << "a field of its own";
    EXPECT_EQ(probeView.placeOf(6), DevPlace::RealVector);
    EXPECT_FALSE(probeView.isGiven(&record, 0));
    ParamValue value {};
    value.rValue = 1.0;
    ASSERT_EQ(set(P_REAL, value), ERR_OK);
    EXPECT_TRUE(probeView.isGiven(&record, 0));
    record.ownGiven = 1;
    EXPECT_TRUE(probeView.isGiven(&record, 12));
}

// --- A family of two versions ----------------------------------------------
//
// One list for versions A and B: "gain" in both, "slope" only in B, "bias"
// with a default in A only, "limit" with a value of A and one of B; the
// channel type set by two kind rows; "off" without a flag; "dead" an
// output row. The ids are A's; B numbers its own in table order.

struct FamilyRecord {
    InstanceHeader header;
    double gain, slope, bias, limit, extra, out;
    int polarity, off;
    unsigned given[1];
};
static_assert(std::is_trivial_v<FamilyRecord>);

using FRow = DevParamRow<FamilyRecord>;
using F = FamilyRecord;
enum : unsigned { FAM_A = 1, FAM_B = 2 };

constexpr FRow familyRows[] = {
    FRow::real("gain", 10, RW, "Gain", &F::gain).byDefault(1.0),
    FRow::alias("g", 10, RW | PARM_ALIAS),
    FRow::real("slope", 0, RW, "Slope", &F::slope).in(FAM_B),
    FRow::real("bias", 11, RW, "Bias", &F::bias).byDefault(0.5, FAM_A),
    FRow::real("limit", 12, RW, "Limit", &F::limit).byDefault(3.0).in(FAM_A),
    FRow::real("limit", 12, RW, "Limit", &F::limit).byDefault(4.0).in(FAM_B),
    FRow::integer("off", 13, PARM_INOUT | PARM_FLAG, "Off", &F::off).noGivenFlag(),
    FRow::real("dead", 14, RO, "An output", &F::out),
    FRow::kind("nmos", 15, PARM_IN | PARM_FLAG, "N").givenAs(&F::polarity),
    FRow::kind("pmos", 16, PARM_IN | PARM_FLAG, "P").givenAs(&F::polarity),
};

constexpr auto familyA = DEVderiveGiven(DEVrowsIn<familyRows, FAM_A>());
constexpr DevRowOverride familyBOverrides[] = { { "gain", 0, "Gain of B" } };
constexpr auto familyB
    = DEVderiveGiven(DEVoverride(DEVnumberIds(DEVrowsIn<familyRows, FAM_B>(), 1), familyBOverrides, 1));
constexpr double F::*familyGivenOnly[] = { &F::extra };
constexpr DevParamTable<FamilyRecord> familyTableA { familyA.data(), static_cast<int>(familyA.size()) };
constexpr DevParamTable<FamilyRecord> familyTableB { familyB.data(), static_cast<int>(familyB.size()), nullptr,
    DEV_AC_ASK_TEXT, nullptr, familyGivenOnly, 1 };
static_assert(DEVfirstBadId(familyA) < 0 && DEVfirstRepeatedKeyword(familyA) < 0);
static_assert(DEVfirstBadId(familyB) < 0 && DEVfirstRepeatedKeyword(familyB) < 0);

TEST(DevParamFamily, EachVersionHasItsRowsAndDefaults)
{
    // A: gain g bias limit(3) off dead nmos pmos; B: gain g slope bias limit(4) off dead nmos pmos.
    static_assert(familyA.size() == 8 && familyB.size() == 9);
    const char* const keywordsB[] = { "gain", "g", "slope", "bias", "limit", "off", "dead", "nmos", "pmos" };
    for (std::size_t i = 0; i < familyB.size(); i++)
        EXPECT_STREQ(familyB[i].keyword, keywordsB[i]) << i;
    EXPECT_STREQ(familyA[2].keyword, "bias");
    EXPECT_TRUE(familyA[2].attributes & DEV_DEFAULT);
    EXPECT_EQ(familyA[2].defaultValue, 0.5);
    EXPECT_FALSE(familyB[3].attributes & DEV_DEFAULT) << "bias has its default in A only";
    EXPECT_EQ(familyA[3].defaultValue, 3.0);
    EXPECT_EQ(familyB[4].defaultValue, 4.0);
    FamilyRecord a {}, b {};
    DEVapplyDefaults(familyTableA, &a);
    DEVapplyDefaults(familyTableB, &b);
    EXPECT_EQ(a.bias, 0.5);
    EXPECT_EQ(b.bias, 0.0);
    EXPECT_EQ(a.limit, 3.0);
    EXPECT_EQ(b.limit, 4.0);
}

// Ids: A keeps the list's, B numbers its rows 1, 1 (the alias), 2, ...;
// B's override spells gain's description and keeps its id.
TEST(DevParamFamily, IdsFromTheListOrNumberedAndTheOverrides)
{
    const int idsA[] = { 10, 10, 11, 12, 13, 14, 15, 16 };
    for (std::size_t i = 0; i < familyA.size(); i++)
        EXPECT_EQ(familyA[i].id, idsA[i]) << familyA[i].keyword;
    const int idsB[] = { 1, 1, 2, 3, 4, 5, 6, 7, 8 };
    for (std::size_t i = 0; i < familyB.size(); i++)
        EXPECT_EQ(familyB[i].id, idsB[i]) << familyB[i].keyword;
    static_assert(DEVidCount(familyB) == 8);
    EXPECT_STREQ(familyA[0].description, "Gain");
    EXPECT_STREQ(familyB[0].description, "Gain of B");
    // A new id moves the row's aliases with it.
    constexpr DevRowOverride renumber[] = { { "gain", 40 } };
    constexpr auto moved = DEVoverride(DEVrowsIn<familyRows, FAM_A>(), renumber, 1);
    static_assert(moved[0].id == 40 && moved[1].id == 40 && moved[2].id == 11);
}

// Given bits in row order among the rows that can be set and name where
// their value lives: no alias, no output row, not "off"; nmos and pmos
// share the channel type's bit; B's given-only field follows its rows.
TEST(DevParamFamily, GivenBitsAreDerivedAndAskedByField)
{
    static_assert(DEVgivenBitOf(familyTableA, &F::gain) == 0);
    static_assert(DEVgivenBitOf(familyTableA, &F::bias) == 1);
    static_assert(DEVgivenBitOf(familyTableA, &F::limit) == 2);
    static_assert(DEVgivenBitOf(familyTableA, &F::polarity) == 3);
    static_assert(familyA[6].given == 3 && familyA[7].given == 3, "nmos and pmos");
    static_assert(DEVgivenBitOf(familyTableB, &F::slope) == 1 && DEVgivenBitOf(familyTableB, &F::polarity) == 4);
    static_assert(DEVgivenBitCount(familyTableB) == 5 && DEVgivenBitOf(familyTableB, &F::extra) == 5);
    static_assert(familyA[1].given < 0 && familyA[4].given < 0 && familyA[5].given < 0, "alias, off, dead");
    // No row stores these: a given test of them does not compile.
    static_assert(DEVgivenBitOf(familyTableA, &F::slope) == -1, "a field of B only");
    static_assert(DEVgivenBitOf(familyTableA, &F::out) == -1, "an output row has no flag");
    static_assert(DEVgivenBitOf(familyTableA, &F::off) == -1, "noGivenFlag");
    static_assert(DEVgivenBitOf(familyTableA, &F::extra) == -1, "given-only in B alone");
    static_assert(DevHasGivenFlag<familyTableA, &F::gain> && DevHasGivenFlag<familyTableB, &F::slope>);
    static_assert(!DevHasGivenFlag<familyTableA, &F::slope> && !DevHasGivenFlag<familyTableA, &F::out>);
    // Ids by field, place and keyword.
    static_assert(DEVidOf(familyTableA, &F::limit) == 12 && DEVidOf(familyTableB, &F::limit) == 4);
    static_assert(DEVidOfKeyword(familyTableA, "pmos") == 16 && DEVidOfKeyword(familyTableA, "slope") == -1);

    // Static: under the sanitizers GCC warns that the setter's vector branch,
    // which no row of this record reaches, reads an unset local.
    static FamilyRecord record {};
    ParamValue value {};
    value.rValue = 2.0;
    ASSERT_EQ(DEVsetParam(familyTableB, &record, DEVidOf(familyTableB, &F::slope), &value), ERR_OK);
    EXPECT_TRUE((DEVisGiven<familyTableB, &F::slope>(&record)));
    EXPECT_FALSE((DEVisGiven<familyTableB, &F::gain>(&record)));
    EXPECT_EQ(record.given[0], 1u << 1);
    DEVmarkGivenOf<familyTableB, &F::extra>(&record);
    DEVmarkGivenOf<familyTableB, &F::polarity>(&record);
    EXPECT_EQ(record.given[0], (1u << 1) | (1u << 5) | (1u << 4));
    EXPECT_TRUE((DEVisGiven<familyTableB, &F::extra>(&record)));
    // The view sees the derived flags: nmos's row is given with pmos's.
    constexpr DevTableView viewB = DEVtableView<familyTableB>();
    EXPECT_TRUE(viewB.isGiven(&record, 7));
    EXPECT_TRUE(viewB.isGiven(&record, 8));
    EXPECT_FALSE(viewB.hasGivenFlag(5)) << "off";
}

// A derived table with a bit written by hand, or a FlagBit row (it keeps
// its flag in the given words), does not compile; neither does an override
// of a keyword the table lacks.
template <const auto& Rows> constexpr bool derives = requires {
    typename std::integral_constant<std::size_t, DEVderiveGiven(DEVrowArray(Rows)).size()>;
};
template <const auto& Overrides> constexpr bool overrides = requires {
    typename std::integral_constant<std::size_t, DEVoverride(familyA, Overrides, 1).size()>;
};
constexpr Row byHand[] = { Row::real("a", 1, RW, "a", &ProbeRecord::real, 3) };
constexpr Row withFlagBit[] = { Row::flagBit("f", 1, PARM_INOUT | PARM_FLAG, "f", 0) };
constexpr Row plain[] = { Row::real("a", 1, RW, "a", &ProbeRecord::real) };
constexpr DevRowOverride unknown[] = { { "nosuch", 3 } };

TEST(DevParamFamily, FaultyDerivedTablesDoNotCompile)
{
    static_assert(derives<plain>);
    static_assert(!derives<byHand>);
    static_assert(!derives<withFlagBit>);
    static_assert(overrides<familyBOverrides>);
    static_assert(!overrides<unknown>);
    SUCCEED();
}

} // namespace
