// The independent current source: the direction of its current (from I+
// through the source to I-), its queries, the branch that current-
// controlled sources find, source stepping, and its parameter table.
#include "source_fixture.h"

#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "circuit/util/errors.h"

#include <cstring>

namespace {

using CurrentSource = SourceBench;

TEST_F(CurrentSource, DescriptorAndTable)
{
    EXPECT_STREQ(ISRCdescriptor.deviceName, "Isource");
    EXPECT_STREQ(ISRCdescriptor.deviceDescription, "Independent current source");
    EXPECT_STREQ(ISRCdescriptor.terminalNames[0], "I+");
    EXPECT_STREQ(ISRCdescriptor.terminalNames[1], "I-");
    EXPECT_EQ(*ISRCdescriptor.instanceParamCount, 26);
    EXPECT_EQ(ISRCdescriptor.loadPz, nullptr);
    EXPECT_EQ(ISRCdescriptor.pzPrepare, nullptr);
    EXPECT_EQ(ISRCdescriptor.branchLookup, VSRCdescriptor.branchLookup);

    struct Row {
        const char* keyword;
        int id;
        ParamType type;
        const char* description;
    };
    const Row rows[] = {
        { "dc", 1, PARM_INOUT | PARM_REAL | PARM_PRINCIPAL, "DC value of source" },
        { "acmag", 2, PARM_INOUT | PARM_REAL | PARM_PRINCIPAL | PARM_AC_ONLY, "AC Magnitude" },
        { "am", 21, PARM_INOUT | PARM_REAL | PARM_VECTOR, "Amplitude modulation description" },
        { "pos_node", 11, PARM_OUT | PARM_INT | PARM_EXTRA, "Positive node of source" },
        { "neg_node", 10, PARM_OUT | PARM_INT | PARM_EXTRA, "Negative node of source" },
        { "v", 20, PARM_OUT | PARM_REAL, "Voltage across the supply" },
        { "p", 17, PARM_OUT | PARM_REAL, "Power supplied by the source" },
        { "c", 1, PARM_IN | PARM_REAL, "Current through current source" },
        { "current", 22, PARM_OUT | PARM_REAL, "Current in DC or Transient mode" },
        { "distof1", 18, PARM_IN | PARM_REAL | PARM_VECTOR, "f1 input for distortion" },
    };
    for (const Row& row : rows) {
        const ParamDescriptor* found = nullptr;
        for (const ParamDescriptor& p : ISRCparams) {
            if (std::strcmp(p.keyword, row.keyword) == 0)
                found = &p;
        }
        ASSERT_NE(found, nullptr) << row.keyword;
        EXPECT_EQ(found->paramId, row.id) << row.keyword;
        EXPECT_EQ(found->dataType, row.type) << row.keyword;
        EXPECT_STREQ(found->paramDescription, row.description) << row.keyword;
    }
}

// Every row's set and ask is in the round trip of tests/devices/registry.
TEST_F(CurrentSource, TheDcValueHasASecondNameAndNoDelayOrRepeat)
{
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "a", "0");
    // "c" is a second name for the DC value.
    ParamValue value {};
    value.rValue = 3e-3;
    ASSERT_EQ(CKTinstanceParamByName("c", &value, BENCH_ISRC, &i1), ERR_OK);
    EXPECT_EQ(askReal(i1, ISRC_DC), 3e-3);
    // The current source has no delay and no repeat.
    EXPECT_EQ(setReal(i1, 23, 1), ERR_NO_PARAM);
    EXPECT_EQ(setReal(i1, 24, 1), ERR_NO_PARAM);
    EXPECT_EQ(setVector(i1, ISRC_AC, { 1, 2, 3 }), ERR_NO_PARAM);
    EXPECT_EQ(CKTinstanceParamGet(circuit, i1, ISRC_AC, &value, nullptr), ERR_NO_PARAM);
}

TEST_F(CurrentSource, CurrentFlowsFromIPlusThroughTheSourceToIMinus)
{
    // I1 1 0 1m across 1k: the source draws 1 mA out of node 1, which sits
    // at -1 V; its branch carries +1 mA, "v" is -1 V and it delivers +1 mW.
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "1", "0");
    resistor("r1", "1", "0", 1000);
    ASSERT_EQ(setReal(i1, ISRC_DC, 1e-3), ERR_OK);
    ASSERT_EQ(setup(), ERR_OK);
    solve(modeDcOp | initJunction);
    auto* here = reinterpret_cast<IsrcInstance*>(i1);
    EXPECT_NEAR(voltage("1"), -1.0, 1e-12);
    EXPECT_NEAR(circuit->rhsOld[here->branch], 1e-3, 1e-15);
    EXPECT_STREQ(CKTnameOfNode(circuit, here->branch), "i1#branch");
    EXPECT_NEAR(askReal(i1, ISRC_VOLTS), -1.0, 1e-12);
    EXPECT_NEAR(askReal(i1, ISRC_POWER), 1e-3, 1e-15);
    EXPECT_NEAR(askReal(i1, ISRC_CURRENT), 1e-3, 1e-15);
    EXPECT_EQ(askInt(i1, ISRC_POS_NODE), node("1")->equation);
    EXPECT_EQ(askInt(i1, ISRC_NEG_NODE), 0);
}

TEST_F(CurrentSource, OperatingPointThroughTheSimulator)
{
    // The same circuit run as an "op" job of a task: the output point has
    // V(1) = -1 V and i1#branch = +1 mA.
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "1", "0");
    resistor("r1", "1", "0", 1000);
    ASSERT_EQ(setReal(i1, ISRC_DC, 1e-3), ERR_OK);
    SIMrecordSetAnalyses(nullptr, 0);
    TaskRecord* task = nullptr;
    ASSERT_EQ(newTask(circuit, &task, test_uid("t1", UID_TASK), nullptr), ERR_OK);
    JobHeader* job = nullptr;
    ASSERT_EQ(CKTaddAnalysis(circuit, ANALYSIS_OP, test_uid("op", UID_ANALYSIS), &job, task), ERR_OK);
    testing::internal::CaptureStdout();
    ErrorCode result = doAnalyses(circuit, 1, task);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, ERR_OK);
    RecordingFrontEnd* front = recording_frontend();
    ASSERT_EQ(front->plots.size(), 1u);
    const RecordedPlot* plot = front->plots[0];
    ASSERT_EQ(plot->points.size(), 1u);
    ASSERT_EQ(plot->names, (std::vector<std::string> { "1", "i1#branch" }));
    EXPECT_NEAR(plot->points[0][0], -1.0, 1e-9);
    EXPECT_NEAR(plot->points[0][1], 1e-3, 1e-12);
    EXPECT_NEAR(askReal(i1, ISRC_POWER), 1e-3, 1e-12);
    deleteTask(circuit, task);
}

TEST_F(CurrentSource, PowerFollowsAPulse)
{
    // pulse(0 1m 0 1u 1u 5u 10u) into 1k: the power delivered is i^2 R,
    // 0 while the pulse is low, 1 mW on its top and 0.25 mW half-way up.
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "1", "0");
    resistor("r1", "1", "0", 1000);
    ASSERT_EQ(setVector(i1, ISRC_PULSE, { 0, 1e-3, 0, 1e-6, 1e-6, 5e-6, 10e-6 }), ERR_OK);
    ASSERT_EQ(setup(), ERR_OK);
    circuit->finalTime = 20e-6;
    circuit->outputStep = 1e-7;
    struct Case {
        double t;
        double power;
    } cases[] = { { 0.5e-6, 0.25e-3 }, { 3e-6, 1e-3 }, { 8e-6, 0.0 }, { 13e-6, 1e-3 } };
    for (const Case& c : cases) {
        circuit->currentTime = c.t;
        solve(modeTransient | initPredictor);
        EXPECT_NEAR(askReal(i1, ISRC_POWER), c.power, 1e-15) << c.t;
    }
}

TEST_F(CurrentSource, SourceSteppingFactor)
{
    // A source without a time function carries the factor twice in the
    // transient operating point, once elsewhere; with a function, once.
    InstanceHeader* plain = add(BENCH_ISRC, "i1", "a", "0");
    InstanceHeader* waved = add(BENCH_ISRC, "i2", "b", "0");
    ASSERT_EQ(setReal(plain, ISRC_DC, 2), ERR_OK);
    ASSERT_EQ(setVector(waved, ISRC_PWL, { 0, 4, 1, 0 }), ERR_OK);
    circuit->srcFact = 0.5;
    struct Case {
        InstanceHeader* source;
        int mode;
        double expected;
    } cases[] = {
        { plain, modeTransientOp | initJunction, 0.5 },
        { plain, modeDcOp | initJunction, 1.0 },
        { plain, modeTransient, 1.0 },
        { waved, modeTransientOp | initJunction, 2.0 },
        { waved, modeDcOp | initJunction, 4.0 },
    };
    for (const Case& c : cases) {
        circuit->mode = c.mode;
        EXPECT_DOUBLE_EQ(ISRCloadValue(reinterpret_cast<IsrcInstance*>(c.source), circuit), c.expected) << c.mode;
    }
}

TEST_F(CurrentSource, PwlTakesTimePointsExactly)
{
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "a", "0");
    ASSERT_EQ(setVector(i1, ISRC_PWL, { 1, 2, 2, 4, 3, 1 }), ERR_OK);
    auto* here = reinterpret_cast<IsrcInstance*>(i1);
    circuit->mode = modeTransient;
    struct Case {
        double t;
        double expected;
    } cases[] = { { 0.5, 2 }, { 2, 4 }, { 2.5, 2.5 }, { 3, 1 }, { 10, 1 } };
    for (const Case& c : cases) {
        circuit->currentTime = c.t;
        EXPECT_DOUBLE_EQ(ISRCloadValue(here, circuit), c.expected) << c.t;
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(setVector(i1, ISRC_PWL, { 0, 0, 0, 1 }), ERR_OK);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(), "Warning : current source i1 has non-increasing PWL time points.\n");
}

TEST_F(CurrentSource, ControllingBranchIsTheSourcesOwn)
{
    // A current-controlled source asking for the current source's branch
    // before the setup gets the equation the setup then uses, and reads
    // the source current from it.
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "1", "0");
    resistor("r1", "1", "0", 500);
    ASSERT_EQ(setReal(i1, ISRC_DC, 2e-3), ERR_OK);
    int asked = CKTlookupBranch(circuit, i1->instanceName);
    ASSERT_GT(asked, 0);
    int unknowns = circuit->unknownCount;
    ASSERT_EQ(setup(), ERR_OK);
    EXPECT_EQ(circuit->unknownCount, unknowns) << "no second branch";
    EXPECT_EQ(reinterpret_cast<IsrcInstance*>(i1)->branch, asked);
    solve(modeDcOp | initJunction);
    EXPECT_NEAR(circuit->rhsOld[asked], 2e-3, 1e-15);
    EXPECT_NEAR(voltage("1"), -1.0, 1e-12);
}

TEST_F(CurrentSource, AcLoadAndRefusedPower)
{
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "1", "0");
    resistor("r1", "1", "0", 1000);
    ASSERT_EQ(setReal(i1, ISRC_AC_MAG, 1e-3), ERR_OK);
    ASSERT_EQ(setup(), ERR_OK);
    int branch = reinterpret_cast<IsrcInstance*>(i1)->branch;
    int n1 = node("1")->equation;
    sparse_clear(circuit->matrix);
    ASSERT_EQ(ISRCloadAc(CKTmodelHead(circuit, BENCH_ISRC), circuit), ERR_OK);
    EXPECT_EQ(circuit->rhs[branch], 1e-3);
    EXPECT_EQ(circuit->irhs[branch], 0.0);
    EXPECT_EQ(sparse_find_element(circuit->matrix, n1, branch)->Re, 1.0);
    EXPECT_EQ(sparse_find_element(circuit->matrix, branch, branch)->Re, 1.0);

    circuit->currentAnalysis = 4;
    ParamValue value {};
    EXPECT_EQ(CKTinstanceParamGet(circuit, i1, ISRC_POWER, &value, nullptr), ERR_ASK_POWER);
    EXPECT_STREQ(pendingErrorMessage, "Current and power not available in ac analysis");
    EXPECT_STREQ(pendingErrorRoutine, "ISRCask");
    set_pending_error(nullptr, nullptr);
}

TEST_F(CurrentSource, ShortedSourceStopsTheSetup)
{
    add(BENCH_ISRC, "i1", "a", "a");
    resistor("r1", "a", "0", 1000);
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_UNSUPPORTED);
    EXPECT_NE(recording_frontend()->errors.find("Fatal error: instance i1 is a shorted ISRC\n"), std::string::npos);
}

} // namespace
