// Tasks and jobs: creating jobs, the options job, lookups and the analysis
// table's rows.
#include "circuit/task.h"

#include "circuit/analysis_jobs.h"
#include "support/test_analysis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the task and job layer on a fresh circuit that owns one empty task. Jobs are created
// by analysis type, chained from the task, and reached again by name or through their JobHeader
// pointer. Parameters go in through setAnalysisParm and come back through CKTanalysisParamGet,
// with casts to the concrete job types where a stored field has to be seen directly. The type
// number ties this together: it picks the row in CKTbuiltinAnalyses and is recorded in the job's
// header.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_simulator_install(17);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use circuit and task without checking them.
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        ASSERT_EQ(newTask(circuit, &task, taskName, nullptr), ERR_OK);
    }
    void TearDown() override
    {
        // The task is deleted while the circuit still exists, because deleteTask also clears the
        // circuit's currentJob. It must accept a null task, as one test deletes the task itself
        // and leaves null here.
        deleteTask(circuit, task);
        CKTfree(circuit);
        test_simulator_remove();
    }
    // Seven letters and the terminator fill the 8 bytes exactly. As a fixture member, the name
    // outlives the task made with it.
    char taskName[8] = "default";
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
};

TEST_F(TaskTest, AnalysisTableRows)
{
    struct Row {
        const char* name;
        const char* description;
        int params;
        int domain;
        int ic;
        bool prepare;
        bool runs;  // the analysis is built in this program
    };
    // Rows are matched to the table by position, so their order must be that of the ANALYSIS_
    // numbers. A new analysis needs its row at the same index; a missing last row would be
    // zero-filled and fail on its null name.
    const Row rows[ANALYSIS_COUNT] = {
        { "options", "Task option selection", 89, DOMAIN_NONE, 0, false, false },
        { "AC", "A.C. Small signal analysis", 6, DOMAIN_FREQUENCY, 1, false, true },
        { "DC", "D.C. Transfer curve analysis", 10, DOMAIN_SWEEP, 1, false, true },
        { "OP", "D.C. Operating point analysis", 0, DOMAIN_NONE, 1, false, true },
        { "TRAN", "Transient analysis", 5, DOMAIN_TIME, 1, true, true },
        { "PZ", "pole-zero analysis", 9, DOMAIN_NONE, 1, false, true },
        { "TF", "transfer function analysis", 5, DOMAIN_NONE, 0, false, true },
        { "DISTO", "Small signal distortion analysis", 7, DOMAIN_FREQUENCY, 1, false, true },
        { "NOISE", "Noise analysis", 10, DOMAIN_FREQUENCY, 1, false, true },
        { "SENS", "Sensitivity analysis", 11, DOMAIN_FREQUENCY, 1, false, true },
        { "PSS", "Periodic Steady State analysis", 8, DOMAIN_TIME, 1, true, true },
    };
    for (int type = 0; type < ANALYSIS_COUNT; type++) {
        const AnalysisDescriptor* a = CKTbuiltinAnalyses[type];
        EXPECT_STREQ(a->analysisName, rows[type].name);
        EXPECT_STREQ(a->analysisDescription, rows[type].description);
        EXPECT_EQ(a->analysisParamCount, rows[type].params) << rows[type].name;
        EXPECT_EQ(a->domain, rows[type].domain) << rows[type].name;
        EXPECT_EQ(a->needsInitialConditions, rows[type].ic) << rows[type].name;
        // Just the presence of the hook is compared: TRAN and PSS have a prepare step, and the
        // options row is the one without a run function, as it holds settings rather than an
        // analysis.
        EXPECT_EQ(a->prepareJob != nullptr, rows[type].prepare) << rows[type].name;
        EXPECT_EQ(a->runJob != nullptr, rows[type].runs) << rows[type].name;
        // Jobs are handled through JobHeader pointers and cast to their own type, so a job's
        // allocation must at least hold the header.
        EXPECT_GE(a->jobSize, static_cast<int>(sizeof(JobHeader)));
    }
}

TEST_F(TaskTest, JobsAreMadeZeroedAndLinkedAtTheFront)
{
    JobHeader* first = nullptr;
    JobHeader* second = nullptr;
    ASSERT_EQ(CKTaddAnalysis(circuit, ANALYSIS_AC, test_uid("ac1", UID_ANALYSIS), &first, task), ERR_OK);
    ASSERT_EQ(CKTaddAnalysis(circuit, ANALYSIS_NOISE, test_uid("noise1", UID_ANALYSIS), &second, task), ERR_OK);
    // New jobs are pushed at the front, so the list reads noise1, ac1: the reverse of the creation
    // order.
    EXPECT_EQ(task->jobs, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->type, ANALYSIS_AC);
    // Nothing has set this field, which lies outside the common header, so 0 shows that the job's
    // own part is cleared too.
    EXPECT_EQ(reinterpret_cast<NoiseJob*>(second)->pointsPerSummary, 0);

    JobHeader* found = nullptr;
    // The name is a plain literal, not the uid used at creation, and the search has to pass noise1
    // at the front to reach ac1.
    EXPECT_EQ(CKTlookupAnalysis(circuit, nullptr, &found, "ac1", task), ERR_OK);
    EXPECT_EQ(found, first);
    EXPECT_EQ(CKTlookupAnalysis(circuit, nullptr, &found, "tran1", task), ERR_NOT_FOUND);

    JobHeader* bad = nullptr;
    // Valid types run from 0 to 10, so 11 is the first one past the end of the table.
    EXPECT_EQ(CKTaddAnalysis(circuit, 11, test_uid("x", UID_ANALYSIS), &bad, task), ERR_NO_ANALYSIS);
}

// The circuit's last job goes with its task: nothing that runs later (a
// device's temperature pass asks the job's type) reads a freed record.
TEST_F(TaskTest, DeletingTheTaskForgetsTheCircuitsLastJob)
{
    JobHeader* op = nullptr;
    ASSERT_EQ(CKTaddAnalysis(circuit, ANALYSIS_OP, test_uid("op1", UID_ANALYSIS), &op, task), ERR_OK);
    // Set by hand to stand for a job that has run, without running an analysis.
    circuit->currentJob = op;
    deleteTask(circuit, task);
    // Cleared so that TearDown does not delete the same task a second time.
    task = nullptr;
    EXPECT_EQ(circuit->currentJob, nullptr);
}

// Store and query through the analysis operations, one row per behaviour.
TEST_F(TaskTest, AnalysisParameters)
{
    JobHeader* ac = nullptr;
    JobHeader* op = nullptr;
    JobHeader* tran = nullptr;
    JobHeader* pz = nullptr;
    CKTaddAnalysis(circuit, ANALYSIS_AC, test_uid("ac", UID_ANALYSIS), &ac, task);
    CKTaddAnalysis(circuit, ANALYSIS_OP, test_uid("op", UID_ANALYSIS), &op, task);
    CKTaddAnalysis(circuit, ANALYSIS_TRAN, test_uid("tran", UID_ANALYSIS), &tran, task);
    CKTaddAnalysis(circuit, ANALYSIS_PZ, test_uid("pz", UID_ANALYSIS), &pz, task);
    ParamValue v {};

    // AC: a zero start is refused with its text and stored as 1.
    v.rValue = 0;
    EXPECT_EQ(setAnalysisParm(circuit, ac, 4, &v), ERR_BAD_VALUE);
    ASSERT_NE(pendingErrorMessage, nullptr);
    EXPECT_STREQ(pendingErrorMessage, "Frequency of 0 is invalid for AC start");
    EXPECT_DOUBLE_EQ(reinterpret_cast<AcJob*>(ac)->fstart, 1);
    v.iValue = 1;
    EXPECT_EQ(setAnalysisParm(circuit, ac, 2, &v), ERR_OK);  // oct
    v.iValue = 0;
    EXPECT_EQ(setAnalysisParm(circuit, ac, 1, &v), ERR_OK);  // clearing dec leaves oct
    // v.iValue is 0 going into this query, so the 1 can come only from the job: clearing id 1 did
    // not touch the choice made by id 2.
    EXPECT_EQ(CKTanalysisParamGet(circuit, ac, 2, &v), ERR_OK);
    EXPECT_EQ(v.iValue, 1);
    EXPECT_EQ(setAnalysisParm(circuit, ac, 9, &v), ERR_NO_PARAM);

    // OP has no parameters.
    EXPECT_EQ(setAnalysisParm(circuit, op, 1, &v), ERR_NO_PARAM);
    EXPECT_EQ(CKTanalysisParamGet(circuit, op, 1, &v), ERR_NO_PARAM);

    // TRAN: tstart must stay below tstop; uic is sticky.
    v.rValue = 1e-3;
    // The stop time has to be stored first, because the start time is checked against it: 2e-3 is
    // refused as it is not below 1e-3.
    EXPECT_EQ(setAnalysisParm(circuit, tran, 2, &v), ERR_OK);
    v.rValue = 2e-3;
    EXPECT_EQ(setAnalysisParm(circuit, tran, 1, &v), ERR_BAD_VALUE);
    EXPECT_STREQ(pendingErrorMessage, "TSTART is invalid, must be less than TSTOP.");
    // A refused start leaves the zeroed field as it was, unlike the AC start, where the error
    // comes with a replacement value.
    EXPECT_DOUBLE_EQ(reinterpret_cast<TranJob*>(tran)->tstart, 0);
    v.rValue = -1;
    EXPECT_EQ(setAnalysisParm(circuit, tran, 2, &v), ERR_BAD_VALUE);
    EXPECT_STREQ(pendingErrorMessage, "TST0P is invalid, must be greater than zero.");
    v.iValue = 1;
    EXPECT_EQ(setAnalysisParm(circuit, tran, 5, &v), ERR_OK);
    v.iValue = 0;
    // Storing 0 succeeds but has no effect, so ERR_OK does not prove that the flag changed; the
    // query below still gives 1.
    EXPECT_EQ(setAnalysisParm(circuit, tran, 5, &v), ERR_OK);
    EXPECT_EQ(CKTanalysisParamGet(circuit, tran, 5, &v), ERR_OK);
    EXPECT_EQ(v.iValue, 1);

    // PZ keeps equation numbers and answers with the node.
    NodeRecord* node = nullptr;
    CKTaddNode(circuit, &node, test_uid("in", UID_OTHER));
    v.nValue = node;
    EXPECT_EQ(setAnalysisParm(circuit, pz, 1, &v), ERR_OK);
    // The first node added to a new circuit gets equation 1, since 0 is ground, and that number is
    // what the job keeps instead of the pointer.
    EXPECT_EQ(reinterpret_cast<PzJob*>(pz)->inputPos, 1);
    // Cleared so that the node checked below must come from the query, which turns equation 1 back
    // into its node through the circuit.
    v.nValue = nullptr;
    EXPECT_EQ(CKTanalysisParamGet(circuit, pz, 1, &v), ERR_OK);
    EXPECT_EQ(v.nValue, node);
}

} // namespace
