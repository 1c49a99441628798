// Running a task: job order and results, the equation counter across a
// second setup with output by equation, and the non-convergence text.
#include "circuit/run.h"

#include "circuit/analysis_jobs.h"
#include "circuit/util/memory.h"
#include "support/circuit_fixture.h"
#include "support/recording_frontend.h"

#include <set>

namespace {

using RunTest = CircuitFixture;

// Jobs go in as ac1, op1, ac2 and run as ac2, ac1, op1: both AC jobs come before the OP job, and
// within a type the job added last runs first.
TEST_F(RunTest, JobsRunInTypeOrderNewestFirst)
{
    addJob(ANALYSIS_AC, "ac1");
    addJob(ANALYSIS_OP, "op1");
    addJob(ANALYSIS_AC, "ac2");
    ParamValue temp {};
    temp.rValue = 27;
    ASSERT_EQ(setAnalysisParm(circuit, &task->header, 33, &temp), ERR_OK);
    std::string out;
    EXPECT_EQ(runTask(1, &out), ERR_OK);
    EXPECT_EQ(out, "Doing analysis at TEMP = 27.000000 and TNOM = 27.000000\n\n");
    EXPECT_EQ(runNames(), (std::vector<std::string> { "ac2", "ac1", "op1" }));
    EXPECT_EQ(testAnalysis.runs[0].reset, 1);
    // The current job is not cleared at the end of the task; it stays on the last job that ran.
    EXPECT_EQ(circuit->currentJob->name, std::string("op1"));
}

// The analyses return the listed results in run order, so the first entry belongs to ac2, not to
// ac1. The task returns the last failure it met, and a later success does not clear it.
// ERR_SKIP_REST is not a failure: ac2 returns it, ac1 is passed over, op1 runs and the task ends
// with ERR_OK.
TEST_F(RunTest, FailuresDoNotStopLaterJobs)
{
    struct Case {
        const char* what;
        std::vector<ErrorCode> results;
        ErrorCode expected;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        { "a failing first job is the result", { ERR_SINGULAR, 0, 0 }, ERR_SINGULAR, { "ac2", "ac1", "op1" } },
        { "a later failure replaces it", { ERR_SINGULAR, 0, ERR_ITERATION_LIMIT }, ERR_ITERATION_LIMIT,
          { "ac2", "ac1", "op1" } },
        { "1111 skips the rest of its type only", { ERR_SKIP_REST, 0 }, ERR_OK, { "ac2", "op1" } },
        { "a pause is remembered too", { 0, ERR_PAUSE, 0 }, ERR_PAUSE, { "ac2", "ac1", "op1" } },
    };
    addJob(ANALYSIS_AC, "ac1");
    addJob(ANALYSIS_OP, "op1");
    addJob(ANALYSIS_AC, "ac2");
    for (const Case& c : cases) {
        // The jobs and the circuit are shared by all the cases, so the recorder starts afresh;
        // otherwise runs of the previous case would show up in runNames().
        testAnalysis = TestAnalysisRecorder {};
        testAnalysis.results = c.results;
        EXPECT_EQ(runTask(1), c.expected) << c.what;
        EXPECT_EQ(runNames(), c.ran) << c.what;
    }
}

TEST_F(RunTest, AnAnalysisWithoutRunOperationFailsAndOthersStillRun)
{
    JobHeader* tran = addJob(ANALYSIS_TRAN, "tran1");
    addJob(ANALYSIS_OP, "op1");
    ParamValue v {};
    v.rValue = 1e-3;
    ASSERT_EQ(setAnalysisParm(circuit, tran, 2, &v), ERR_OK);
    v.rValue = 1e-6;
    ASSERT_EQ(setAnalysisParm(circuit, tran, 3, &v), ERR_OK);
    EXPECT_EQ(runTask(1), ERR_UNSUPPORTED);
    EXPECT_EQ(runNames(), (std::vector<std::string> { "op1" }));
    // The prepare operation of TRAN ran: the maximum step is the smaller of
    // tstep and (tstop - tstart) / 50 = 2e-5.
    EXPECT_DOUBLE_EQ(circuit->finalTime, 1e-3);
    EXPECT_DOUBLE_EQ(circuit->maxStep, 1e-6);
    // 1e-11 of the maximum step: 1e-11 * 1e-6 = 1e-17.
    EXPECT_DOUBLE_EQ(circuit->delmin, 1e-17);
}

TEST_F(RunTest, FailingSetupSetsTheErrorFlagAndStopsTheRun)
{
    addDevices({ "x1" });
    addJob(ANALYSIS_OP, "op1");
    testDevicePrepareResult = ERR_NO_MEMORY;
    // Cleared first, so that the 1 found afterwards must come from this run.
    CKTsetupErrorFlag = 0;
    EXPECT_EQ(runTask(1), ERR_NO_MEMORY);
    EXPECT_EQ(CKTsetupErrorFlag, 1);
    EXPECT_TRUE(testAnalysis.runs.empty());
}

TEST_F(RunTest, ResetTearsDownBeforeSettingUp)
{
    addDevices({ "x1" });
    addJob(ANALYSIS_OP, "op1");
    ASSERT_EQ(runTask(1), ERR_OK);
    ASSERT_EQ(runTask(1), ERR_OK);
    // The first run has nothing to tear down, although it too asks for a reset; the unprepare
    // belongs to the second run, and comes before its prepare.
    EXPECT_EQ(testDeviceLog, (std::vector<std::string> { "prepare x1", "temp", "unprepare x1", "prepare x1", "temp" }));
    ASSERT_EQ(runTask(0), ERR_OK);
    EXPECT_EQ(testDeviceLog.size(), 5u) << "without reset nothing is set up again";
    // kT/q at 27 degrees Celsius, 300.15 K: about 0.02586 V.
    EXPECT_DOUBLE_EQ(circuit->thermalVoltage, 300.15 * 8.617086918058125e-05);
}

TEST_F(RunTest, ResetupNeverSharesAnEquationAndNamesMatchValues)
{
    addDevices({ "x1", "x2" }, true);
    addJob(ANALYSIS_OP, "op1");
    std::vector<std::string> names;
    std::vector<double> values;
    testAnalysis.action = [&](CircuitRecord* c) {
        // Each solution entry holds 100 plus its equation number, so a written value tells which
        // equation it was read from.
        for (int e = 0; e < c->solutionSize; e++)
            c->rhsOld[e] = 100 + e;
        int count = 0;
        char** list = nullptr;
        EXPECT_EQ(CKTnodeNameList(c, &count, &list), ERR_OK);
        void* plot = nullptr;
        activeFrontEnd->plotBegin(c, c->currentJob, "op", nullptr, IF_REAL, count, list, IF_REAL, &plot);
        // The list is allocated for the caller, who has to release it.
        mem_release(list);
        return CKTwritePoint(c, plot, 0.0);
    };
    ASSERT_EQ(runTask(1), ERR_OK);
    ASSERT_EQ(runTask(1), ERR_OK);

    // The walk starts behind the head record, which is not counted as an unknown. insert() reports
    // false for a number already in the set, which is how two nodes on one equation are caught.
    std::set<int> equations;
    int unknowns = 0;
    for (NodeRecord* node = circuit->nodeList->next; node; node = node->next, unknowns++)
        EXPECT_TRUE(equations.insert(node->equation).second) << node->name << " shares " << node->equation;
    // Six unknowns in the equations 1 to 7 with 4 left free, hence 8 as the next number.
    EXPECT_EQ(unknowns, 6);
    EXPECT_EQ(circuit->nextEquation, 8) << "the gap at 4 is not refilled";

    RecordedPlot* plot = recording_frontend()->plots.back();
    ASSERT_EQ(plot->points.size(), 1u);
    ASSERT_EQ(plot->names.size(), 6u);
    ASSERT_EQ(plot->points[0].size(), 6u);
    // Because of the gap a name's place in the list cannot stand in for its equation, so the node
    // is looked up by name and its own equation gives the expected value.
    for (size_t i = 0; i < plot->names.size(); i++) {
        NodeRecord* node = nullptr;
        ASSERT_EQ(CKTlookupNode(circuit, &node, const_cast<char*>(plot->names[i].c_str())), ERR_OK);
        EXPECT_DOUBLE_EQ(plot->points[0][i], 100 + node->equation) << plot->names[i];
    }
    EXPECT_EQ(plot->names[0], "n1");
    EXPECT_EQ(plot->names[2], "x2#a");
}

TEST_F(RunTest, EventDrivenCircuitWithoutTheLayerIsRefused)
{
    addJob(ANALYSIS_OP, "op1");
    circuit->eventState->instanceCount = 1;
    EXPECT_EQ(runTask(1), ERR_UNSUPPORTED);
    EXPECT_TRUE(testAnalysis.runs.empty());
}

TEST_F(RunTest, NonconvergenceText)
{
    EXPECT_EQ(CKTnonconvergenceText(circuit, "msg"), nullptr) << "no current job";
    EXPECT_EQ(CKTnonconvergenceText(nullptr, "msg"), nullptr);

    NodeRecord* n1 = addNode("n1");
    circuit->currentJob = addJob(ANALYSIS_OP, "op1");
    // The text belongs to the caller. A null result ends just this lambda, and the test goes on
    // with the next text.
    auto expectText = [&](const char* message, const char* expected) {
        char* text = CKTnonconvergenceText(circuit, message);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, expected);
        mem_release(text);
    };
    // The trouble node is given by its equation number and reported by name; 0 means that none is
    // recorded.
    circuit->troubleNode = n1->equation;
    expectText("msg", "OP:  msg; trouble with node \"n1\"\n");
    circuit->troubleNode = 0;
    expectText(nullptr, "OP:  cause unrecorded.\n");
    expectText("", "OP:  cause unrecorded.\n");

    ModelHeader* model = addDevices({ "x1" });
    circuit->troubleInstance = model->instances;
    expectText("msg", "OP:  msg; trouble with tm-instance x1\n");
    // Left set, the instance would take the place of "cause unrecorded" in the texts below.
    circuit->troubleInstance = nullptr;

    // With the time still at 0 the text speaks of the initial timepoint; once the time has moved
    // on, it gives the time and the step instead.
    circuit->currentJob = addJob(ANALYSIS_TRAN, "tran1");
    expectText("Timestep too small", "TRAN:  Timestep too small; initial timepoint: cause unrecorded.\n");
    circuit->currentTime = 1e-6;
    circuit->stepSize = 1e-9;
    expectText("Timestep too small", "TRAN:  Timestep too small; time = 1e-06, timestep = 1e-09: cause unrecorded.\n");

    circuit->currentJob = addJob(ANALYSIS_AC, "ac1");
    // The circuit holds the angular frequency while the text shows hertz: 2 pi * 1000 is reported
    // as 1000.
    circuit->omega = 2 * 3.141592653589793 * 1000;
    expectText(nullptr, "AC:  frequency = 1000: cause unrecorded.\n");

    // The DC text takes the name of the swept source and its present value from the job itself, so
    // no sweep has to run for it.
    auto* dc = reinterpret_cast<DcJob*>(addJob(ANALYSIS_DC, "dc1"));
    dc->name[0] = test_uid("v1", UID_INSTANCE);
    dc->present[0] = 0.5;
    circuit->currentJob = &dc->header;
    expectText(nullptr, "DC:   v1 = 0.5: cause unrecorded.\n");
}

} // namespace

