// The independent voltage source: its parameter table, setup, temperature
// pass, loads in every mode, queries and the release of its records.
#include "source_fixture.h"

#include "circuit/util/errors.h"
#include "devices/elementary/common/trnoise.h"

#include <cmath>
#include <cstring>

namespace {

using VoltageSource = SourceBench;

// Builds small circuits around independent voltage sources and checks what the source's functions
// leave in the instance records, the matrix, the right-hand side and the error texts. Parameters
// are set and asked by id, while VSRCrow finds a table row by keyword and gives null when there is
// none. Tests that need the branch, the AC values or a solution run the setup first, then load or
// solve, then ask. Values that are not asked by id are read by casting the InstanceHeader pointer
// to VsrcInstance.
const ParamDescriptor* VSRCrow(const char* keyword)
{
    for (const ParamDescriptor& row : VSRCparams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

// The descriptor gives its counts and sizes through pointers, hence the dereferences. The source
// has no model parameters, so its model record is the bare ModelHeader, and its trunc and
// initialCond slots are empty.
TEST_F(VoltageSource, DescriptorAndTable)
{
    EXPECT_STREQ(VSRCdescriptor.deviceName, "Vsource");
    EXPECT_STREQ(VSRCdescriptor.deviceDescription, "Independent voltage source");
    EXPECT_EQ(*VSRCdescriptor.terminalCount, 2);
    EXPECT_STREQ(VSRCdescriptor.terminalNames[0], "V+");
    EXPECT_STREQ(VSRCdescriptor.terminalNames[1], "V-");
    EXPECT_EQ(VSRCdescriptor.deviceFlags, 1);
    EXPECT_EQ(VSRCdescriptor.modelParams, nullptr);
    EXPECT_EQ(*VSRCdescriptor.instanceParamCount, 26);
    EXPECT_EQ(*VSRCdescriptor.modelSize, static_cast<int>(sizeof(ModelHeader)));
    EXPECT_EQ(VSRCdescriptor.trunc, nullptr);
    EXPECT_EQ(VSRCdescriptor.initialCond, nullptr);

    struct Row {
        const char* keyword;
        int id;
        ParamType type;
        const char* description;
    };
    // A sample of the 26 rows. "sin" and "sine" are two spellings of one id, 6. The PARM_IN,
    // PARM_OUT and PARM_INOUT bits are part of the compared type, so a row whose direction changes
    // fails here.
    const Row rows[] = {
        { "dc", 1, PARM_INOUT | PARM_REAL | PARM_PRINCIPAL, "DC value of source" },
        { "acphase", 4, PARM_INOUT | PARM_REAL | PARM_EXTRA | PARM_AC_ONLY, "AC Phase" },
        { "sin", 6, PARM_INOUT | PARM_REAL | PARM_VECTOR, "Sinusoidal source description" },
        { "sine", 6, PARM_INOUT | PARM_REAL | PARM_VECTOR, "Sinusoidal source description" },
        { "sffm", 9, PARM_INOUT | PARM_REAL | PARM_VECTOR, "Single freq. FM description" },
        { "trrandom", 26, PARM_INOUT | PARM_REAL | PARM_VECTOR, "random source description" },
        { "function", 11, PARM_OUT | PARM_INT | PARM_EXTRA, "Function of the source" },
        { "coeffs", 13, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Coefficients for the function" },
        { "ac", 2, PARM_IN | PARM_REAL | PARM_VECTOR, "AC magnitude, phase vector" },
        { "i", 18, PARM_OUT | PARM_REAL, "Voltage source current" },
        { "p", 19, PARM_OUT | PARM_REAL, "Instantaneous power" },
        { "r", 23, PARM_IN | PARM_REAL, "pwl repeat value" },
        { "td", 24, PARM_IN | PARM_REAL, "pwl delay value" },
        { "distof2", 21, PARM_IN | PARM_REAL | PARM_VECTOR, "f2 input for distortion" },
    };
    for (const Row& row : rows) {
        const ParamDescriptor* found = VSRCrow(row.keyword);
        // This is an ASSERT because the lines below read through the pointer.
        ASSERT_NE(found, nullptr) << row.keyword;
        EXPECT_EQ(found->paramId, row.id) << row.keyword;
        EXPECT_EQ(found->dataType, row.type) << row.keyword;
        EXPECT_STREQ(found->paramDescription, row.description) << row.keyword;
    }
}

// Every row's set and ask is in the round trip of tests/devices/registry.
TEST_F(VoltageSource, FunctionQueriesFollowTheLastFunctionSet)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "a", "0");
    ASSERT_EQ(setVector(v1, VSRC_PWL, { 1, 2, 3, 4 }), ERR_OK);
    // The order counts coefficients, not time points: two pairs of time and value give 4.
    EXPECT_EQ(askInt(v1, VSRC_FCN_ORDER), 4);
    // The function query gives the number of the last function set.
    ASSERT_EQ(setVector(v1, VSRC_AM, { 1, 2 }), ERR_OK);
    EXPECT_EQ(askInt(v1, VSRC_FCN_TYPE), 6);
    ASSERT_EQ(setVector(v1, VSRC_SFFM, { 1, 2 }), ERR_OK);
    EXPECT_EQ(askInt(v1, VSRC_FCN_TYPE), 4);
    // Any function keyword answers the present coefficients.
    EXPECT_EQ(askVector(v1, VSRC_PULSE), (std::vector<double> { 1, 2 }));
    // The delay is stored apart from the coefficients, so it can be set and read back while the
    // present function is not a pwl.
    ASSERT_EQ(setReal(v1, VSRC_TD, 2e-3), ERR_OK);
    EXPECT_EQ(askReal(v1, VSRC_TD), 2e-3);
}

// A valid pulse is set first, so that a refused change has something to spoil. After the refused
// sine the function number is still 1 and the three pulse coefficients are unchanged.
TEST_F(VoltageSource, RefusedValuesChangeNothing)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "a", "0");
    ASSERT_EQ(setVector(v1, VSRC_PULSE, { 0, 1, 2 }), ERR_OK);
    // One value is too few for any time function.
    EXPECT_EQ(setVector(v1, VSRC_SINE, { 1 }), ERR_NO_PARAM);
    EXPECT_EQ(askInt(v1, VSRC_FCN_TYPE), 1);
    EXPECT_EQ(askVector(v1, VSRC_FCN_COEFFS), (std::vector<double> { 0, 1, 2 }));
    // "ac" takes at most two values.
    EXPECT_EQ(setVector(v1, VSRC_AC, { 1, 2, 3 }), ERR_NO_PARAM);
    // Not even the first two of the three values were stored: magnitude and phase still read zero.
    EXPECT_EQ(askVector(v1, VSRC_AC), (std::vector<double> { 0, 0 }));
    ASSERT_EQ(setVector(v1, VSRC_AC, { 2, 30 }), ERR_OK);
    EXPECT_EQ(askVector(v1, VSRC_AC), (std::vector<double> { 2, 30 }));
    // Distortion inputs: three values are refused, but mark the input given.
    auto* here = reinterpret_cast<VsrcInstance*>(v1);
    EXPECT_EQ(setVector(v1, VSRC_D_F1, { 1, 2, 3 }), ERR_NO_PARAM);
    // The flags are read from the record itself. They are set although the call failed, so a
    // refused distortion input still counts as given.
    EXPECT_TRUE(here->distoGiven && here->distoF1Given);
    // An empty vector is accepted and stands for magnitude 1 and phase 0.
    ASSERT_EQ(setVector(v1, VSRC_D_F2, {}), ERR_OK);
    EXPECT_EQ(here->distoF2Mag, 1.0);
    EXPECT_EQ(here->distoF2Phase, 0.0);
    ASSERT_EQ(setVector(v1, VSRC_D_F2, { 0.5, 45 }), ERR_OK);
    EXPECT_EQ(here->distoF2Mag, 0.5);
    EXPECT_EQ(here->distoF2Phase, 45.0);
    // Unknown and query-only ids.
    EXPECT_EQ(setReal(v1, 99, 1), ERR_NO_PARAM);
    // The branch current can be asked but not set; the distortion input below is the reverse, it
    // can be set but not asked.
    EXPECT_EQ(setReal(v1, VSRC_CURRENT, 1), ERR_NO_PARAM);
    ParamValue value {};
    EXPECT_EQ(CKTinstanceParamGet(circuit, v1, VSRC_D_F1, &value, nullptr), ERR_NO_PARAM);
}

// The time points are 0, 1 and 2. A repeat time has to equal one of them and lie before the last:
// 2 is refused like 5, 0.5 falls between two points, and 1 fits. The accepted value comes last
// because all four go to one instance and each refusal is checked to leave repeatGiven false.
TEST_F(VoltageSource, RepeatTimeMustBeAnEarlierTimePoint)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "a", "0");
    ASSERT_EQ(setVector(v1, VSRC_PWL, { 0, 0, 1, 1, 2, 0 }), ERR_OK);
    struct Case {
        double r;
        ErrorCode code;
        const char* text;
    } cases[] = {
        { 2, ERR_BAD_VALUE,
            "ERROR: repeat start time value 2 for pwl voltage source must be smaller than final time point given!\n" },
        { 5, ERR_BAD_VALUE,
            "ERROR: repeat start time value 5 for pwl voltage source must be smaller than final time point given!\n" },
        { 0.5, ERR_BAD_VALUE,
            "ERROR: repeat start time value 0.5 for pwl voltage source does not match any time point given!\n" },
        { 1, ERR_OK, "" },
    };
    auto* here = reinterpret_cast<VsrcInstance*>(v1);
    for (const Case& c : cases) {
        // The output is captured anew for each value and compared as a whole, so the accepted
        // value is also shown to print nothing.
        testing::internal::CaptureStderr();
        EXPECT_EQ(setReal(v1, VSRC_R, c.r), c.code) << c.r;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
        EXPECT_EQ(here->repeatGiven, c.code == ERR_OK) << c.r;
    }
    // The index counts coefficients, not pairs: time 1 belongs to the second pair but sits at
    // index 2 of 0, 0, 1, 1, 2, 0.
    EXPECT_EQ(here->pwlRepeatIndex, 2);
    EXPECT_EQ(askReal(v1, VSRC_R), 1.0);

    // Without time points there is nothing to repeat from.
    InstanceHeader* v2 = add(BENCH_VSRC, "v2", "a", "0");
    testing::internal::CaptureStderr();
    // Even a repeat from time 0 is refused, as a value that matches no point and not as one that
    // comes too late.
    EXPECT_EQ(setReal(v2, VSRC_R, 0), ERR_BAD_VALUE);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not match any time point"), std::string::npos);
}

// The times are 0, 2 and 1, so the third steps back. The setter names the source in its warning,
// still returns ERR_OK and keeps all six coefficients.
TEST_F(VoltageSource, NonIncreasingPwlTimesWarnButAreKept)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "a", "0");
    testing::internal::CaptureStderr();
    EXPECT_EQ(setVector(v1, VSRC_PWL, { 0, 0, 2, 1, 1, 0 }), ERR_OK);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(), "Warning : voltage source v1 has non-increasing PWL time points.\n");
    EXPECT_EQ(askInt(v1, VSRC_FCN_ORDER), 6);
}

TEST_F(VoltageSource, DividerOperatingPoint)
{
    // 10 V over 3k + 1k: 2.5 V at the tap; the source delivers 2.5 mA out
    // of V+, so its branch current (V+ through the source to V-) is
    // -2.5 mA and the power it delivers +25 mW.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setReal(v1, VSRC_DC, 10), ERR_OK);
    resistor("r1", "in", "out", 3000);
    resistor("r2", "out", "0", 1000);
    // The setup comes before the solve because it makes the branch unknown that carries the
    // source's current.
    ASSERT_EQ(setup(), ERR_OK);
    solve(modeDcOp | initJunction);
    EXPECT_NEAR(voltage("in"), 10.0, 1e-12);
    EXPECT_NEAR(voltage("out"), 2.5, 1e-12);
    EXPECT_NEAR(askReal(v1, VSRC_CURRENT), -2.5e-3, 1e-15);
    // The power is minus the voltage times the branch current, -(10 * -2.5e-3) = 25e-3, so a
    // source that delivers power reads positive.
    EXPECT_NEAR(askReal(v1, VSRC_POWER), 25e-3, 1e-14);
    // Node queries answer with the equation number, which is 0 for ground.
    EXPECT_EQ(askInt(v1, VSRC_POS_NODE), node("in")->equation);
    EXPECT_EQ(askInt(v1, VSRC_NEG_NODE), 0);
    EXPECT_STREQ(CKTnameOfNode(circuit, reinterpret_cast<VsrcInstance*>(v1)->branch), "v1#branch");
}

TEST_F(VoltageSource, ValueInEachMode)
{
    // DC 2 with sin(0 1 1k): the DC operating point takes the DC value, the
    // transient operating point the sine at 0 (that is 0), and the
    // transient the sine at the present time.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    resistor("r1", "in", "0", 1000);
    ASSERT_EQ(setReal(v1, VSRC_DC, 2), ERR_OK);
    ASSERT_EQ(setVector(v1, VSRC_SINE, { 0, 1, 1000 }), ERR_OK);
    ASSERT_EQ(setup(), ERR_OK);
    auto* here = reinterpret_cast<VsrcInstance*>(v1);
    circuit->finalTime = 1e-3;
    // A quarter of the 1 ms period, where the sine is 1. The time stays here for all cases, so the
    // 0 expected in the transient operating point shows that the sine is taken at time 0 there and
    // not at currentTime.
    circuit->currentTime = 0.25e-3;
    struct Case {
        int mode;
        double srcFact;
        double expected;
    } cases[] = {
        { modeDcOp | initJunction, 1, 2.0 },
        { modeDcSweep | initFloating, 1, 2.0 },
        { modeTransientOp | initJunction, 1, 0.0 },
        { modeTransient | initPredictor, 1, 1.0 },
        // Source stepping scales the DC value once.
        { modeDcOp | initFloating, 0.25, 0.5 },
    };
    // Mode and source factor are written straight into the circuit and the value is asked for
    // without a solve. In the last case a second scaling would give 2 * 0.25 * 0.25 = 0.125
    // instead of 0.5.
    for (const Case& c : cases) {
        circuit->mode = c.mode;
        circuit->srcFact = c.srcFact;
        EXPECT_NEAR(VSRCloadValue(here, circuit), c.expected, 1e-12) << c.mode;
    }
    // The last case left the factor at 0.25. It goes back to 1 for the full solve, which still
    // runs at 0.25 ms.
    circuit->srcFact = 1;
    solve(modeTransient | initPredictor);
    EXPECT_NEAR(voltage("in"), 1.0, 1e-12);

    // Without a time function: the DC value, scaled once in the transient
    // operating point.
    InstanceHeader* v2 = add(BENCH_VSRC, "v2", "b", "0");
    // v2 is added after the setup. That is enough here, as only its value is computed and nothing
    // is solved with it.
    ASSERT_EQ(setReal(v2, VSRC_DC, 4), ERR_OK);
    circuit->mode = modeTransientOp | initFloating;
    circuit->srcFact = 0.5;
    EXPECT_DOUBLE_EQ(VSRCloadValue(reinterpret_cast<VsrcInstance*>(v2), circuit), 2.0);
    // The factor is still 0.5, yet the transient takes the whole 4 V, where the transient
    // operating point halved it to 2 V.
    circuit->mode = modeTransient;
    EXPECT_DOUBLE_EQ(VSRCloadValue(reinterpret_cast<VsrcInstance*>(v2), circuit), 4.0);
}

// With both terminals on one node, the +1 and -1 of the branch equation would fall on the same
// entry and cancel, leaving a row without coefficients and a matrix that cannot be solved. The
// setup therefore stops and names the instance.
TEST_F(VoltageSource, ShortedSourceStopsTheSetup)
{
    add(BENCH_VSRC, "v1", "a", "a");
    resistor("r1", "a", "0", 1000);
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_UNSUPPORTED);
    EXPECT_NE(recording_frontend()->errors.find("Fatal error: instance v1 is a shorted VSRC\n"), std::string::npos);
}

TEST_F(VoltageSource, BranchMadeOnceWhoeverAsksFirst)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    resistor("r1", "in", "0", 1000);
    // A current-controlled source looking the name up before the setup.
    int asked = CKTlookupBranch(circuit, v1->instanceName);
    // The lookup makes the branch if it is not there yet. A found branch has a positive number; 0
    // is the answer for a name that no source has.
    ASSERT_GT(asked, 0);
    EXPECT_EQ(CKTlookupBranch(circuit, test_uid("nobody", UID_INSTANCE)), 0);
    ASSERT_EQ(setup(), ERR_OK);
    // The setup keeps the branch made by the lookup. A second one would leave whoever asked
    // earlier tied to an unknown that the source does not use.
    EXPECT_EQ(reinterpret_cast<VsrcInstance*>(v1)->branch, asked);
    EXPECT_EQ(CKTlookupBranch(circuit, v1->instanceName), asked);
    // The teardown removes the branch; the next setup makes it again.
    ASSERT_EQ(CKTteardownDevices(circuit), ERR_OK);
    // The instance's number has to return to 0 along with the removal of the node, or the next
    // setup would take the old number for a live branch.
    EXPECT_EQ(reinterpret_cast<VsrcInstance*>(v1)->branch, 0);
    EXPECT_EQ(CKTnodeOfNumber(circuit, asked), nullptr);
    ASSERT_EQ(setup(), ERR_OK);
    // The new branch only needs a positive number; it need not be the one it had before.
    EXPECT_GT(reinterpret_cast<VsrcInstance*>(v1)->branch, 0);
}

// Four sources with different values left out: v1 has a phase but no magnitude, v2 has everything,
// v3 has nothing, and v4 has a time function but no DC value. The setup fills in the AC parts and
// warns about the DC values that are missing.
TEST_F(VoltageSource, TemperaturePassCompletesTheAcValues)
{
    InstanceHeader* phaseOnly = add(BENCH_VSRC, "v1", "a", "0");
    InstanceHeader* both = add(BENCH_VSRC, "v2", "b", "0");
    InstanceHeader* bare = add(BENCH_VSRC, "v3", "c", "0");
    InstanceHeader* functionOnly = add(BENCH_VSRC, "v4", "d", "0");
    resistor("r1", "a", "0", 1);
    ASSERT_EQ(setReal(phaseOnly, VSRC_AC_PHASE, 90), ERR_OK);
    // The zero is given on purpose: a given DC value of 0 draws no warning, unlike the missing one
    // of v3.
    ASSERT_EQ(setReal(phaseOnly, VSRC_DC, 0), ERR_OK);
    ASSERT_EQ(setVector(both, VSRC_AC, { 2, 60 }), ERR_OK);
    ASSERT_EQ(setReal(both, VSRC_DC, 1), ERR_OK);
    ASSERT_EQ(setVector(functionOnly, VSRC_PULSE, { 0, 1 }), ERR_OK);
    ASSERT_EQ(setup(), ERR_OK);
    // A phase alone makes an AC input of magnitude 1.
    EXPECT_EQ(askReal(phaseOnly, VSRC_AC_MAG), 1.0);
    // The cosine of 90 degrees comes out near 6e-17 in double arithmetic and not as an exact 0,
    // hence the small tolerance.
    EXPECT_NEAR(askReal(phaseOnly, VSRC_AC_REAL), 0.0, 1e-15);
    EXPECT_NEAR(askReal(phaseOnly, VSRC_AC_IMAG), 1.0, 1e-15);
    // 2 at 60 degrees: 1 + j sqrt(3).
    EXPECT_NEAR(askReal(both, VSRC_AC_REAL), 1.0, 1e-15);
    EXPECT_NEAR(askReal(both, VSRC_AC_IMAG), std::sqrt(3.0), 1e-15);
    const std::string& errors = recording_frontend()->errors;
    EXPECT_NE(errors.find("Warning: v3: has no value, DC 0 assumed\n"), std::string::npos);
    EXPECT_NE(errors.find("Warning: v4: no DC value, transient time 0 value used\n"), std::string::npos);
    EXPECT_EQ(errors.find("v1:"), std::string::npos);
    // A source without any AC value takes no part in a small-signal run: its real part is 0.
    EXPECT_EQ(askReal(bare, VSRC_AC_REAL), 0.0);
}

TEST_F(VoltageSource, AcLoadAndRefusedQueries)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    resistor("r1", "in", "0", 1000);
    ASSERT_EQ(setVector(v1, VSRC_AC, { 2, 90 }), ERR_OK);
    ASSERT_EQ(setup(), ERR_OK);
    int branch = reinterpret_cast<VsrcInstance*>(v1)->branch;
    // The matrix is cleared first, so the ones found below come from this load.
    sparse_clear(circuit->matrix);
    ASSERT_EQ(VSRCloadAc(CKTmodelHead(circuit, BENCH_VSRC), circuit), ERR_OK);
    // 2 at 90 degrees is 0 + 2j. The real part goes to rhs and the imaginary part to irhs, both in
    // the branch row.
    EXPECT_NEAR(circuit->rhs[branch], 0.0, 1e-15);
    EXPECT_NEAR(circuit->irhs[branch], 2.0, 1e-15);
    int in = node("in")->equation;
    // The node's row takes up the branch current and the branch's row the node voltage. V- is
    // ground here, so there is no entry of -1 to look at.
    EXPECT_EQ(sparse_find_element(circuit->matrix, in, branch)->Re, 1.0);
    EXPECT_EQ(sparse_find_element(circuit->matrix, branch, in)->Re, 1.0);

    // With this value in currentAnalysis both queries are refused, each with its own error code,
    // and the first also leaves its text and the routine's name as the pending error.
    circuit->currentAnalysis = 4;
    ParamValue value {};
    EXPECT_EQ(CKTinstanceParamGet(circuit, v1, VSRC_CURRENT, &value, nullptr), ERR_ASK_CURRENT);
    EXPECT_STREQ(pendingErrorMessage, "Current and power not available in ac analysis");
    EXPECT_STREQ(pendingErrorRoutine, "VSRCask");
    EXPECT_EQ(CKTinstanceParamGet(circuit, v1, VSRC_POWER, &value, nullptr), ERR_ASK_POWER);
    // The pending error is program-wide and would outlast this test, so it is cleared here.
    set_pending_error(nullptr, nullptr);
    circuit->currentAnalysis = 0;
    // The same query works again once the analysis number is back at 0, so the refusal came from
    // the analysis and not from the source.
    EXPECT_EQ(CKTinstanceParamGet(circuit, v1, VSRC_CURRENT, &value, nullptr), ERR_OK);
}

TEST_F(VoltageSource, PoleZeroLoad)
{
    // An AC input becomes a zero-current branch (1 on the branch diagonal,
    // an empty branch row otherwise); any other source a zero-volt source.
    InstanceHeader* input = add(BENCH_VSRC, "v1", "a", "0");
    InstanceHeader* plain = add(BENCH_VSRC, "v2", "b", "0");
    // A magnitude alone is enough to make v1 an AC input.
    ASSERT_EQ(setVector(input, VSRC_AC, { 1 }), ERR_OK);
    ASSERT_EQ(setReal(plain, VSRC_DC, 5), ERR_OK);
    SparseMatrix* matrix = nullptr;
    ASSERT_EQ(mat_create(&matrix), ERR_OK);
    int states = 0;
    ModelHeader* head = CKTmodelHead(circuit, BENCH_VSRC);
    // The preparation gets a matrix of the test's own, and the load then writes into the entries
    // made there. It also gives the sources the branch numbers read below.
    ASSERT_EQ(VSRCpzPrepare(matrix, head, circuit, &states), ERR_OK);
    ComplexValue s { 0, 1 };
    ASSERT_EQ(VSRCloadPz(head, circuit, &s), ERR_OK);
    auto element = [&](int row, int column) { return sparse_find_element(matrix, row, column)->Re; };
    int a = node("a")->equation;
    int b = node("b")->equation;
    int inputBranch = reinterpret_cast<VsrcInstance*>(input)->branch;
    int plainBranch = reinterpret_cast<VsrcInstance*>(plain)->branch;
    // Both sources keep their branch current in the node's row and differ in the branch row: v1's
    // reads 1 * i = 0, while v2's reads v(b) = 0 in spite of its DC value of 5.
    EXPECT_EQ(element(a, inputBranch), 1.0);
    EXPECT_EQ(element(inputBranch, inputBranch), 1.0);
    EXPECT_EQ(element(inputBranch, a), 0.0);
    EXPECT_EQ(element(plainBranch, b), 1.0);
    EXPECT_EQ(element(plainBranch, plainBranch), 0.0);
    // The test created this matrix, so the test also frees it.
    sparse_destroy(matrix);
}

// Each new description has to bring a new state. If the second call kept the first state,
// whiteSigma would still be 1e-3.
TEST_F(VoltageSource, NewNoiseDescriptionReplacesTheState)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "a", "0");
    auto* here = reinterpret_cast<VsrcInstance*>(v1);
    ASSERT_EQ(setVector(v1, VSRC_TRNOISE, { 1e-3, 1e-6 }), ERR_OK);
    ASSERT_NE(here->trnoiseState, nullptr);
    EXPECT_EQ(here->trnoiseState->whiteSigma, 1e-3);
    ASSERT_EQ(setVector(v1, VSRC_TRNOISE, { 2e-3, 1e-6 }), ERR_OK);
    EXPECT_EQ(here->trnoiseState->whiteSigma, 2e-3);
    ASSERT_EQ(setVector(v1, VSRC_TRRANDOM, { 2, 1e-3, 0, 0.5 }), ERR_OK);
    ASSERT_NE(here->trrandomState, nullptr);
    // The first of the four values is the kind and the last the scale. The function number changes
    // along with them, to 8.
    EXPECT_EQ(here->trrandomState->kind, 2);
    EXPECT_EQ(here->trrandomState->scale, 0.5);
    EXPECT_EQ(askInt(v1, VSRC_FCN_TYPE), 8);
    // The records and what they own go with the circuit (the leak checker
    // of the sanitizer build watches this).
}

} // namespace
