// The descriptors and parameter tables of the four linear controlled
// sources and the two switches: names, terminals, row counts and texts.
// The round trip of every row is in tests/devices/registry.
#include "controlled_fixture.h"

#include "devices/elementary/cccs/cccs_defs.h"
#include "devices/elementary/ccvs/ccvs_defs.h"
#include "devices/elementary/csw/csw_defs.h"
#include "devices/elementary/sw/sw_defs.h"
#include "devices/elementary/vccs/vccs_defs.h"
#include "devices/elementary/vcvs/vcvs_defs.h"

#include <vector>

namespace {

// What one device kind is expected to publish. The expected values are written out here by hand,
// so a change to a kind's descriptor or tables has to be matched in its row below.
struct KindCase {
    int type;
    const char* name;
    const char* description;
    int flags;
    // Order matters: entry i is compared with terminalNames[i], and the size is the expected
    // terminal count.
    std::vector<std::string> terminals;
    int instanceRows;
    // 0 means the kind has no model parameters; a value above 0 also makes the test expect a trunc
    // routine.
    int modelRows;
    bool branchLookup;  // can control a current-controlled element
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

const KindCase kindCases[] = {
    { BENCH_VCVS, "VCVS", "Voltage controlled voltage source", 1, { "V+", "V-", "VC+", "VC-" }, 16, 0, true },
    { BENCH_VCCS, "VCCS", "Voltage controlled current source", 1, { "V+", "V-", "VC+", "VC-" }, 16, 0, false },
    { BENCH_CCVS, "CCVS", "Linear current controlled current source", 1, { "H+", "H-" }, 14, 0, true },
    { BENCH_CCCS, "CCCS", "Current controlled current source", 1, { "F+", "F-" }, 14, 0, false },
    { BENCH_SWITCH, "Switch", "Ideal voltage controlled switch", 0, { "S+", "S-", "SC+", "SC-" }, 8, 7, false },
    { BENCH_CSWITCH, "CSwitch", "Current controlled ideal switch", 0, { "W+", "W-" }, 7, 7, false },
};

// WithParamInterface adds the parameter to a fixture that already has its own base; TestWithParam
// would bring in a second ::testing::Test.
class KindTables : public ControlledBench, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTables, DescriptorShape)
{
    const KindCase& c = GetParam();
    const DeviceDescriptor* kind = DEVdescriptor(c.type);
    // Fatal, because every later check reads through this pointer.
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->deviceName, c.name);
    EXPECT_STREQ(kind->deviceDescription, c.description);
    EXPECT_EQ(kind->deviceFlags, c.flags);
    EXPECT_EQ(CKTdeviceTypeIndex(c.name), c.type);
    // Fatal on a mismatch, since the loop below indexes terminalNames up to the expected size.
    ASSERT_EQ(*kind->terminalCount, static_cast<int>(c.terminals.size()));
    EXPECT_EQ(*kind->terminalNameCount, *kind->terminalCount);
    for (size_t i = 0; i < c.terminals.size(); i++)
        EXPECT_EQ(kind->terminalNames[i], c.terminals[i]);
    EXPECT_EQ(*kind->instanceParamCount, c.instanceRows);
    // A kind without a model table may leave the count pointer null, which is read here as 0 rows.
    EXPECT_EQ(kind->modelParamCount ? *kind->modelParamCount : 0, c.modelRows);
    EXPECT_EQ(kind->branchLookup != nullptr, c.branchLookup);
    // Linear in every analysis: one stamp serves all three loads.
    EXPECT_TRUE(kind->load && kind->loadAc && kind->loadPz && kind->prepare && kind->pzPrepare);
    EXPECT_EQ(kind->temp, nullptr);
    EXPECT_EQ(kind->convCheck, nullptr);
    EXPECT_EQ(kind->trunc != nullptr, c.modelRows > 0) << "only the switches limit the step";
    for (int i = 0; i < c.instanceRows; i++) {
        const ParamDescriptor& row = kind->instanceParams[i];
        // Adds the row's keyword to any failure inside this iteration, which the loop index alone
        // would not identify.
        SCOPED_TRACE(row.keyword);
        // Must come before the length check: strlen on a null text is undefined.
        ASSERT_NE(row.paramDescription, nullptr);
        EXPECT_GT(std::strlen(row.paramDescription), 0u);
        // A row has to be settable, askable or both; one with neither bit could not be used.
        EXPECT_TRUE(row.dataType & (PARM_IN | PARM_OUT));
    }
    // With modelRows 0 the body never runs, so modelParams is not touched for the four sources.
    for (int i = 0; i < c.modelRows; i++)
        EXPECT_TRUE(kind->modelParams[i].dataType & PARM_EXTRA) << kind->modelParams[i].keyword;
}

// The kind's name becomes the test's suffix, so names must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTables, ::testing::ValuesIn(kindCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AcAskCase {
    int type;
    const char* routine;
    const char* message;
};

void PrintTo(const AcAskCase& c, std::ostream* os)
{
    *os << c.routine;
}

class AcAsks : public ControlledBench, public ::testing::WithParamInterface<AcAskCase> {};

// The instance is created without parameters and no analysis is run; the refusal is provoked only
// by setting the circuit's currentAnalysis by hand.
TEST_P(AcAsks, CurrentAndPowerAreRefusedDuringAc)
{
    // The controlled sources say "for ac analysis", the switches "in ac
    // analysis".
    const AcAskCase& c = GetParam();
    InstanceHeader* instance = add(c.type, "x1", {});
    circuit->currentAnalysis = 0x4;
    ParamValue v {};
    EXPECT_EQ(askValue(instance, "i", &v), ERR_ASK_CURRENT);
    ASSERT_NE(pendingErrorMessage, nullptr);
    EXPECT_STREQ(pendingErrorMessage, c.message);
    EXPECT_STREQ(pendingErrorRoutine, c.routine);
    // Power is checked by its code alone. This second ask stays last so that the text checks above
    // see what the ask for "i" left behind.
    EXPECT_EQ(askValue(instance, "p", &v), ERR_ASK_POWER);
}

const char* const forAc = "Current and power not available for ac analysis";
const char* const inAc = "Current and power not available in ac analysis";

// Tests are named after the ask routine, so each routine may appear only once.
INSTANTIATE_TEST_SUITE_P(Kinds, AcAsks,
                         ::testing::Values(AcAskCase { BENCH_VCVS, "VCVSask", forAc },
                                           AcAskCase { BENCH_VCCS, "VCCSask", forAc },
                                           AcAskCase { BENCH_CCVS, "CCVSask", forAc },
                                           AcAskCase { BENCH_CCCS, "CCCSask", forAc },
                                           AcAskCase { BENCH_SWITCH, "SWask", inAc },
                                           AcAskCase { BENCH_CSWITCH, "CSWask", inAc }),
                         [](const auto& info) { return std::string(info.param.routine); });

using ControlledGiven = ControlledBench;

TEST_F(ControlledGiven, GainMarksItselfGiven)
{
    // Each kind's gain is the principal value of its card.
    auto* e = reinterpret_cast<VcvsInstance*>(add(BENCH_VCVS, "e1", {}, { { "gain", 3 } }));
    auto* g = reinterpret_cast<VccsInstance*>(add(BENCH_VCCS, "g1", {}, { { "gain", 3 } }));
    auto* h = reinterpret_cast<CcvsInstance*>(add(BENCH_CCVS, "h1", {}, { { "gain", 3 } }));
    // The counterexample: created without a gain, so its flag must remain 0, which shows that
    // creation alone does not set it.
    auto* f = reinterpret_cast<CccsInstance*>(add(BENCH_CCCS, "f1", {}));
    EXPECT_EQ(e->gainGiven, 1);
    EXPECT_EQ(g->gainGiven, 1);
    EXPECT_EQ(h->gainGiven, 1);
    EXPECT_EQ(f->gainGiven, 0);
    EXPECT_EQ(e->gain, 3);
}

TEST_F(ControlledGiven, SwitchModelKeepsConductancesWithResistances)
{
    // ron 4 ohm gives gon 0.25 S; roff 1 Mohm gives goff 1 uS. gon and goff
    // can be asked, not set; the type word is accepted and stores nothing.
    for (int type : { BENCH_SWITCH, BENCH_CSWITCH }) {
        // The two kinds spell threshold and hysteresis differently, vt and vh against it and ih,
        // yet both pairs must reach the same record fields.
        const char* vt = type == BENCH_SWITCH ? "vt" : "it";
        const char* vh = type == BENCH_SWITCH ? "vh" : "ih";
        ModelHeader* m = model(type, type == BENCH_SWITCH ? "sm" : "wm",
                               { { "ron", 4 }, { "roff", 1e6 }, { vt, 1 }, { vh, -0.5 } });
        // Both kinds are read through one record type and one set of SW_MOD_ ids, so this loop
        // depends on them sharing layout and numbering.
        auto* record = reinterpret_cast<SwitchModel*>(m);
        EXPECT_EQ(record->ronGiven, 1);
        EXPECT_EQ(record->roffGiven, 1);
        EXPECT_EQ(record->thresholdGiven, 1);
        EXPECT_EQ(record->hysteresisGiven, 1);
        ParamValue v {};
        ASSERT_EQ(CKTmodelParamGet(circuit, m, SW_MOD_GON, &v), ERR_OK);
        EXPECT_DOUBLE_EQ(v.rValue, 0.25);
        ASSERT_EQ(CKTmodelParamGet(circuit, m, SW_MOD_GOFF, &v), ERR_OK);
        EXPECT_DOUBLE_EQ(v.rValue, 1e-6);
        // Hysteresis must come back with its sign: -0.5 is neither refused nor made positive.
        ASSERT_EQ(CKTmodelParamGet(circuit, m, SW_MOD_HYSTERESIS, &v), ERR_OK);
        EXPECT_EQ(v.rValue, -0.5);
        v.rValue = 2;
        EXPECT_EQ(CKTmodelParamSet(circuit, m, SW_MOD_GON, &v), ERR_NO_PARAM);
        EXPECT_EQ(CKTmodelParamSet(circuit, m, SW_MOD_GOFF, &v), ERR_NO_PARAM);
        v.iValue = 1;
        EXPECT_EQ(CKTmodelParamSet(circuit, m, SW_MOD_TYPE, &v), ERR_OK);
        EXPECT_EQ(CKTmodelParamGet(circuit, m, SW_MOD_TYPE, &v), ERR_NO_PARAM);
    }
}

// The order of steps carries the test: "on" sets the bit first, so that the zero-valued "off" has
// something it could wrongly clear before the real "off" clears it.
TEST_F(ControlledGiven, SwitchOnAndOffFlagsToggleTheInitialState)
{
    auto* s = reinterpret_cast<SwitchInstance*>(add(BENCH_SWITCH, "s1", {}));
    setFlag(&s->header, "on");
    // Masking leaves the other bits of flags out of the comparison.
    EXPECT_EQ(s->flags & SW_INITIALLY_ON, SW_INITIALLY_ON);
    ParamValue zero {};
    EXPECT_EQ(setKeyword(&s->header, "off", &zero), ERR_OK);
    EXPECT_EQ(s->flags & SW_INITIALLY_ON, SW_INITIALLY_ON) << "off with a zero value changes nothing";
    setFlag(&s->header, "off");
    EXPECT_EQ(s->flags & SW_INITIALLY_ON, 0);
}

} // namespace
