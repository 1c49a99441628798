// The TRAN job's parameters: refused values with their texts, the stored
// replacements, and the run settings TRANprepare derives from them.
#include "circuit/analysis_jobs.h"

#include "support/circuit_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum : int { TRAN_TSTART = 1, TRAN_TSTOP = 2, TRAN_TSTEP = 3, TRAN_TMAX = 4, TRAN_UIC = 5 };

class TranParams : public CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        job = addJob(ANALYSIS_TRAN, "tran");
        ASSERT_NE(job, nullptr);
        set_pending_error(nullptr, nullptr);
    }
    ErrorCode setReal(int id, double number)
    {
        ParamValue value {};
        value.rValue = number;
        return setAnalysisParm(circuit, job, id, &value);
    }
    double getReal(int id)
    {
        ParamValue value {};
        EXPECT_EQ(CKTanalysisParamGet(circuit, job, id, &value), ERR_OK);
        return value.rValue;
    }
    std::string pending() const
    {
        return pendingErrorMessage ? pendingErrorMessage : "";
    }

    JobHeader* job = nullptr;
};

struct RefusedCase {
    const char* what;
    int id;
    double value;
    double stored;
    const char* text;
};

class TranRefused : public TranParams, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(TranRefused, ValueIsReplacedAndExplained)
{
    const RefusedCase& c = GetParam();
    ASSERT_EQ(setReal(TRAN_TSTOP, 1e-3), ERR_OK);
    EXPECT_EQ(setReal(c.id, c.value), ERR_BAD_VALUE);
    EXPECT_EQ(pending(), c.text);
    EXPECT_EQ(getReal(c.id), c.stored);
}

INSTANTIATE_TEST_SUITE_P(TranParams, TranRefused,
    ::testing::Values(
        // tstop 0 keeps its text with the digit zero; tstop becomes 1.
        RefusedCase { "tstopZero", TRAN_TSTOP, 0, 1, "TST0P is invalid, must be greater than zero." },
        RefusedCase { "tstepZero", TRAN_TSTEP, 0, 1, "TSTEP is invalid, must be greater than zero." },
        RefusedCase { "tstepNegative", TRAN_TSTEP, -1e-6, 1, "TSTEP is invalid, must be greater than zero." },
        // A negative tmax would let the time run backwards: it becomes 0,
        // the automatic limit.
        RefusedCase { "tmaxNegative", TRAN_TMAX, -1e-6, 0, "TMAX is invalid, must not be negative." },
        // tstart must lie below tstop (1 ms here).
        RefusedCase { "tstartAtTstop", TRAN_TSTART, 1e-3, 0, "TSTART is invalid, must be less than TSTOP." }),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace

TEST_F(TranParams, AcceptedValuesReadBack)
{
    ASSERT_EQ(setReal(TRAN_TSTOP, 2e-3), ERR_OK);
    ASSERT_EQ(setReal(TRAN_TSTEP, 1e-6), ERR_OK);
    ASSERT_EQ(setReal(TRAN_TSTART, 0.5e-3), ERR_OK);
    ASSERT_EQ(setReal(TRAN_TMAX, 0), ERR_OK);
    EXPECT_EQ(getReal(TRAN_TSTOP), 2e-3);
    EXPECT_EQ(getReal(TRAN_TSTEP), 1e-6);
    EXPECT_EQ(getReal(TRAN_TSTART), 0.5e-3);
    EXPECT_EQ(getReal(TRAN_TMAX), 0.0);
    EXPECT_EQ(pending(), "");

    // uic is set by a non-zero value and never cleared.
    ParamValue flag {};
    ASSERT_EQ(CKTanalysisParamGet(circuit, job, TRAN_UIC, &flag), ERR_OK);
    EXPECT_EQ(flag.iValue, 0);
    flag.iValue = 1;
    ASSERT_EQ(setAnalysisParm(circuit, job, TRAN_UIC, &flag), ERR_OK);
    flag.iValue = 0;
    ASSERT_EQ(setAnalysisParm(circuit, job, TRAN_UIC, &flag), ERR_OK);
    ASSERT_EQ(CKTanalysisParamGet(circuit, job, TRAN_UIC, &flag), ERR_OK);
    EXPECT_EQ(flag.iValue, 1);

    ParamValue other {};
    EXPECT_EQ(setAnalysisParm(circuit, job, 6, &other), ERR_NO_PARAM);
    EXPECT_EQ(CKTanalysisParamGet(circuit, job, 6, &other), ERR_NO_PARAM);
}

TEST_F(TranParams, PrepareDerivesTheStepLimits)
{
    // Without tmax: maxStep = min(tstep, (tstop - tstart) / 50) =
    // min(0.1, 0.02) = 0.02, and delmin = 1e-11 * maxStep = 2e-13.
    ASSERT_EQ(setReal(TRAN_TSTOP, 1), ERR_OK);
    ASSERT_EQ(setReal(TRAN_TSTEP, 0.1), ERR_OK);
    ASSERT_EQ(setReal(TRAN_TMAX, 0), ERR_OK);
    ASSERT_EQ(TRANprepare(circuit, job), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->maxStep, 0.02);
    EXPECT_DOUBLE_EQ(circuit->delmin, 2e-13);
    EXPECT_EQ(circuit->finalTime, 1.0);
    EXPECT_EQ(circuit->outputStep, 0.1);
    EXPECT_EQ(circuit->initTime, 0.0);
    EXPECT_EQ(circuit->mode, 0);

    // A refused negative tmax leaves the automatic limit; the span counts
    // from tstart: min(0.1, 0.5 / 50) = 0.01.
    ASSERT_EQ(setReal(TRAN_TSTART, 0.5), ERR_OK);
    EXPECT_EQ(setReal(TRAN_TMAX, -1e-6), ERR_BAD_VALUE);
    ASSERT_EQ(TRANprepare(circuit, job), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->maxStep, 0.01);
    EXPECT_EQ(circuit->initTime, 0.5);

    // A given tmax is the limit, even above tstep.
    ASSERT_EQ(setReal(TRAN_TMAX, 0.3), ERR_OK);
    ParamValue uic {};
    uic.iValue = 1;
    ASSERT_EQ(setAnalysisParm(circuit, job, TRAN_UIC, &uic), ERR_OK);
    ASSERT_EQ(TRANprepare(circuit, job), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->maxStep, 0.3);
    EXPECT_DOUBLE_EQ(circuit->delmin, 3e-12);
    EXPECT_EQ(circuit->mode, useInitialConditions);
}

// A refused tstop or tstep stands at 1 s, which the user never wrote: the
// job is not prepared, and a value given again in its place clears that.
TEST_F(TranParams, PrepareRefusesAStopOrStepThatWasRefused)
{
    for (int id : { TRAN_TSTOP, TRAN_TSTEP }) {
        ASSERT_EQ(setReal(TRAN_TSTOP, 1e-3), ERR_OK);
        ASSERT_EQ(setReal(TRAN_TSTEP, 1e-6), ERR_OK);
        ASSERT_EQ(TRANprepare(circuit, job), ERR_OK);
        EXPECT_EQ(setReal(id, -1), ERR_BAD_VALUE);
        EXPECT_EQ(TRANprepare(circuit, job), ERR_BAD_VALUE) << id;
        ASSERT_EQ(setReal(id, id == TRAN_TSTOP ? 1e-3 : 1e-6), ERR_OK);
        EXPECT_EQ(TRANprepare(circuit, job), ERR_OK) << id;
    }
}

// What the AC and distortion jobs store reads back: the step kind as a
// flag per kind, the sweep's ends and point count, and the distortion
// job's f2/f1 ratio; other ids are not theirs.
TEST(SweepParams, StoredValuesReadBack)
{
    AcJob ac {};
    DistoJob disto {};
    struct Store {
        int id;
        ParamValue value;
    };
    ParamValue on {};
    on.iValue = 1;
    ParamValue start {};
    start.rValue = 10;
    ParamValue stop {};
    stop.rValue = 1e6;
    ParamValue points {};
    points.iValue = 7;
    for (const Store& s : { Store { STEP_OCTAVE, on }, Store { 4, start }, Store { 5, stop }, Store { 6, points } }) {
        ParamValue v = s.value;
        ASSERT_EQ(ACstoreParam(nullptr, &ac.header, s.id, &v), ERR_OK) << s.id;
        ASSERT_EQ(DISTOstoreParam(nullptr, &disto.header, s.id, &v), ERR_OK) << s.id;
    }
    ParamValue ratio {};
    ratio.rValue = 0.9;
    ASSERT_EQ(DISTOstoreParam(nullptr, &disto.header, 7, &ratio), ERR_OK);

    for (JobHeader* job : { &ac.header, &disto.header }) {
        auto query = job == &ac.header ? ACqueryParam : DISTOqueryParam;
        ParamValue v {};
        ASSERT_EQ(query(nullptr, job, STEP_OCTAVE, &v), ERR_OK);
        EXPECT_EQ(v.iValue, 1);
        ASSERT_EQ(query(nullptr, job, STEP_DECADE, &v), ERR_OK);
        EXPECT_EQ(v.iValue, 0);
        ASSERT_EQ(query(nullptr, job, 4, &v), ERR_OK);
        EXPECT_EQ(v.rValue, 10);
        ASSERT_EQ(query(nullptr, job, 5, &v), ERR_OK);
        EXPECT_EQ(v.rValue, 1e6);
        ASSERT_EQ(query(nullptr, job, 6, &v), ERR_OK);
        EXPECT_EQ(v.iValue, 7);
    }
    ParamValue v {};
    ASSERT_EQ(DISTOqueryParam(nullptr, &disto.header, 7, &v), ERR_OK);
    EXPECT_EQ(v.rValue, 0.9);
    EXPECT_EQ(ACqueryParam(nullptr, &ac.header, 7, &v), ERR_NO_PARAM);
    EXPECT_EQ(DISTOqueryParam(nullptr, &disto.header, 8, &v), ERR_NO_PARAM);
}
