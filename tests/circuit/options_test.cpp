// The options job: stores into the task, the circuit-side options, the
// warnings, and queries that read the circuit.
#include "circuit/circuit.h"
#include "circuit/codemodel.h"
#include "circuit/options.h"
#include "circuit/run.h"
#include "circuit/task.h"

#include "support/test_analysis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Searches the table from the top and returns the id of the first row whose keyword matches, so
// tests name options by text. A keyword that is not found marks the test as failed and yields
// -999, and the caller then carries on with that id.
int optionId(const char* keyword)
{
    for (const ParamDescriptor& row : OPTIONStable) {
        // The std::string makes this a comparison of characters; comparing two plain char pointers
        // would compare addresses.
        if (std::string(row.keyword) == keyword)
            return row.paramId;
    }
    // ADD_FAILURE does not leave the function, and the ASSERT macros cannot be used where a value
    // is returned, so the return below is still needed.
    ADD_FAILURE() << "no option " << keyword;
    return -999;
}

// Gives each test its own circuit, a task named default and that task's options job. The store
// helpers go through setAnalysisParm, which writes the task or, for some options, the circuit
// directly. The query helper reads the circuit. A value held in the task therefore shows up in a
// query only after run() has copied the options over.
class OptionsTest : public ::testing::Test {
protected:
    // Each step needs the one before it: the simulator, then the circuit, then the task in that
    // circuit, then the job in that task. A failed ASSERT leaves at once; gtest then skips the
    // test body but still calls TearDown.
    void SetUp() override
    {
        test_simulator_install(17);
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        // The last argument is the task to inherit from; there is none yet, so this task starts
        // from the defaults.
        ASSERT_EQ(newTask(circuit, &task, taskName, nullptr), ERR_OK);
        JobHeader* job = nullptr;
        ASSERT_EQ(CKTaddAnalysis(circuit, ANALYSIS_OPTIONS, test_uid("options", UID_ANALYSIS), &job, task),
                  ERR_OK);
        ASSERT_EQ(job, &task->header) << "the options job is the task itself";
        options = job;
    }
    // Undoes SetUp in reverse. deleteTask is given the circuit, so the task has to go before
    // CKTfree, and the simulator goes last.
    void TearDown() override
    {
        deleteTask(circuit, task);
        CKTfree(circuit);
        test_simulator_remove();
    }
    // Zeroes the ParamValue and fills only the real member. The caller must choose the helper that
    // fits the row's data type, as nothing here checks it. The result code is passed back
    // unchecked so that a test can also expect a failure.
    ErrorCode storeReal(const char* keyword, double value)
    {
        ParamValue v {};
        v.rValue = value;
        return setAnalysisParm(circuit, options, optionId(keyword), &v);
    }
    ErrorCode storeInt(const char* keyword, int value)
    {
        ParamValue v {};
        v.iValue = value;
        return setAnalysisParm(circuit, options, optionId(keyword), &v);
    }
    // The const_cast only satisfies the type of sValue. Callers pass string literals, which must
    // not be written to through that pointer.
    ErrorCode storeText(const char* keyword, const char* value)
    {
        ParamValue v {};
        v.sValue = const_cast<char*>(value);
        return setAnalysisParm(circuit, options, optionId(keyword), &v);
    }
    // Takes a bare id and not a keyword, so that tests can also ask for ids such as 0 and 999.
    ErrorCode query(int id, ParamValue* v) { return CKTanalysisParamGet(circuit, options, id, v); }
    // Runs the task's analyses, which copies the options held in the task into the circuit.
    // Whatever is printed to stdout on the way is captured and thrown away.
    void run()
    {
        testing::internal::CaptureStdout();
        // EXPECT and not ASSERT, because an early return would leave the capture open, and gtest
        // allows only one stdout capture at a time.
        EXPECT_EQ(doAnalyses(circuit, 1, task), ERR_OK);
        testing::internal::GetCapturedStdout();
    }

    // A writable member array, so that the name lives as long as the task made from it. The text
    // and its terminator fill the 8 bytes exactly.
    char taskName[8] = "default";
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    JobHeader* options = nullptr;
};

// Pins the number of rows and some ids, so that a row added, dropped or renumbered is noticed
// here. The keywords itl6 and srcsteps must share one id, as two spellings of one option.
TEST_F(OptionsTest, TableHasItsRowsAndIds)
{
    EXPECT_EQ(CKTbuiltinAnalyses[ANALYSIS_OPTIONS]->analysisParamCount, 89);
    EXPECT_EQ(optionId("itl6"), optionId("srcsteps"));
    EXPECT_EQ(optionId("temp"), 33);
    EXPECT_EQ(optionId("rshunt"), 108);
    EXPECT_EQ(optionId("acsynctime"), 60);
    int listingOnly = 0;
    for (const ParamDescriptor& row : OPTIONStable) {
        // Several rows share id 0, so an id lookup could not tell them apart. Such a row must
        // therefore carry neither the input nor the output bit.
        if (row.paramId == 0) {
            listingOnly++;
            EXPECT_EQ(row.dataType & PARM_INOUT, 0) << row.keyword;
        }
        EXPECT_NE(row.paramDescription, nullptr) << row.keyword;
    }
    EXPECT_EQ(listingOnly, 12);
}

// Temperatures are given and asked in Celsius but held in kelvin: 50 is stored as 50 + 273.15 =
// 323.15. The query converts the circuit's value back, so it answers 27 until the run has copied
// the task's value, and 50 afterwards.
TEST_F(OptionsTest, TemperatureIsAskedFromTheCircuit)
{
    ASSERT_EQ(storeReal("temp", 50), ERR_OK);
    EXPECT_DOUBLE_EQ(task->temp, 323.15);
    ParamValue v {};
    ASSERT_EQ(query(optionId("temp"), &v), ERR_OK);
    // Compared with a tolerance, because 300.15 - 273.15 in binary floating point need not be
    // exactly 27.
    EXPECT_NEAR(v.rValue, 27, 1e-12) << "before a run: the circuit's default, 300.15 K";
    run();
    ASSERT_EQ(query(optionId("temp"), &v), ERR_OK);
    EXPECT_NEAR(v.rValue, 50, 1e-12);
    // Nothing stored tnom, so the run copies the task's default of 300.15 K and the answer is
    // still 27.
    ASSERT_EQ(query(optionId("tnom"), &v), ERR_OK);
    EXPECT_NEAR(v.rValue, 27, 1e-12);
}

// An order outside 1 to 6 is not an error: the store returns ERR_OK, warns on stderr and keeps the
// nearer limit, so 7 becomes 6 and 0 becomes 1.
TEST_F(OptionsTest, MaxordIsClampedWithItsWarnings)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(storeInt("maxord", 7), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nWarning -- Option maxord > 6 not allowed in zarnell\nSet to 6\n\n");
    EXPECT_EQ(task->maxord, 6);
    testing::internal::CaptureStderr();
    EXPECT_EQ(storeInt("maxord", 0), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nWarning -- Option maxord < 1 not allowed in zarnell\nSet to 1\n\n");
    EXPECT_EQ(task->maxord, 1);
    // An order within the limits must be kept silently, so the captured text has to be empty and
    // not merely different.
    testing::internal::CaptureStderr();
    EXPECT_EQ(storeInt("maxord", 4), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(task->maxord, 4);
}

// The cases run in sequence on one task, so each starts from the method the previous one left. A
// refused text must leave the last accepted method in place.
TEST_F(OptionsTest, MethodTexts)
{
    struct Case {
        const char* text;
        ErrorCode result;
        int method;
    };
    // The accepted texts alternate between the two methods, so each of them has to change the
    // field and a store that did nothing would fail. The word gear must match in full, which is
    // why gearx is refused, while trap needs only its first four characters. Upper and lower case
    // are distinct.
    const Case cases[] = {
        { "gear", ERR_OK, METHOD_GEAR },
        { "trapezoidal", ERR_OK, METHOD_TRAPEZOIDAL },  // four characters are compared
        { "gear", ERR_OK, METHOD_GEAR },
        { "trap", ERR_OK, METHOD_TRAPEZOIDAL },
        { "gearx", ERR_BAD_METHOD, METHOD_TRAPEZOIDAL },  // left as it was
        { "tra", ERR_BAD_METHOD, METHOD_TRAPEZOIDAL },
        { "Gear", ERR_BAD_METHOD, METHOD_TRAPEZOIDAL },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storeText("method", c.text), c.result) << c.text;
        EXPECT_EQ(task->method, c.method) << c.text;
    }
}

// The option is a resistance but the circuit keeps its reciprocal, so 1e9 becomes a conductance of
// 1e-9. The tiny value still returns ERR_OK; only the warning, on stdout this time, and the shunt
// left off show that it was dropped.
TEST_F(OptionsTest, RshuntBelowTheLimitIsIgnoredWithAWarning)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(storeReal("rshunt", 1e-31), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING - Rshunt option too small.  Ignored.\n");
    EXPECT_EQ(circuit->convergenceAids->shuntEnabled, 0);
    EXPECT_EQ(storeReal("rshunt", 1e9), ERR_OK);
    EXPECT_EQ(circuit->convergenceAids->shuntEnabled, 1);
    EXPECT_DOUBLE_EQ(circuit->convergenceAids->shuntConductance, 1e-9);
}

// These options bypass the task: each store writes to the circuit's own records or to a global at
// once, which is why no run() comes before the checks.
TEST_F(OptionsTest, CircuitSideOptions)
{
    // The option is a negation, so storing 1 clears the field. The starting value is checked first
    // to show that the store made the change.
    EXPECT_EQ(circuit->eventState->opAlternate, 1);
    EXPECT_EQ(storeInt("noopalter", 1), ERR_OK);
    EXPECT_EQ(circuit->eventState->opAlternate, 0);
    EXPECT_EQ(storeInt("maxevtiter", 7), ERR_OK);
    EXPECT_EQ(circuit->eventState->maxEventIterations, 7);
    EXPECT_EQ(storeInt("maxopalter", 9), ERR_OK);
    EXPECT_EQ(circuit->eventState->maxOpAlternations, 9);
    EXPECT_EQ(storeReal("ramptime", 1e-6), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->convergenceAids->rampTime, 1e-6);
    // Storing convstep must also switch convLimit on. The field is cleared by hand here, and again
    // before the next two stores, so that a 1 already present cannot pass for the effect of the
    // store.
    circuit->convergenceAids->convLimit = 0;
    EXPECT_EQ(storeReal("convstep", 0.5), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->convergenceAids->convStep, 0.5);
    EXPECT_EQ(circuit->convergenceAids->convLimit, 1);
    circuit->convergenceAids->convLimit = 0;
    EXPECT_EQ(storeReal("convabsstep", 0.2), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->convergenceAids->convAbsStep, 0.2);
    EXPECT_EQ(circuit->convergenceAids->convLimit, 1);
    circuit->convergenceAids->convLimit = 0;
    EXPECT_EQ(storeInt("convlimit", 0), ERR_OK);
    EXPECT_EQ(circuit->convergenceAids->convLimit, 1) << "set whatever the value";
    // This one lands in the global mif_call_context and not in a record reached through the
    // circuit.
    EXPECT_EQ(storeInt("autopartial", 1), ERR_OK);
    EXPECT_EQ(mif_call_context.automaticPartials, 1);
}

// The answer is -1 both for an id that matches nothing and for a row that lacks the direction
// used: gmin can be stored but not asked, totiter asked but not stored.
TEST_F(OptionsTest, UnknownIdsGiveMinusOne)
{
    ParamValue v {};
    EXPECT_EQ(query(optionId("gmin"), &v), -1) << "gmin is not askable";
    EXPECT_EQ(query(0, &v), -1);
    EXPECT_EQ(query(999, &v), -1);
    v.iValue = 5;
    EXPECT_EQ(setAnalysisParm(circuit, options, optionId("totiter"), &v), -1) << "output only";
    EXPECT_EQ(setAnalysisParm(circuit, options, 0, &v), -1);
    EXPECT_EQ(setAnalysisParm(circuit, options, 999, &v), -1);
    // A copy of the whole task lets memcmp show that no field moved. The options itl3 and itl5 are
    // accepted with ERR_OK and then ignored, unlike the refused ids above.
    TaskRecord before = *task;
    EXPECT_EQ(storeInt("itl3", 99), ERR_OK);
    EXPECT_EQ(storeInt("itl5", 99), ERR_OK);
    EXPECT_EQ(std::memcmp(&before, task, sizeof before), 0) << "itl3 and itl5 change nothing";
}

// Plants values in the circuit and asks for them straight away. No run is needed, since these
// answers do not pass through the task.
TEST_F(OptionsTest, OutputOnlyValuesComeFromTheCircuit)
{
    circuit->statistics->totalIterations = 40;
    // The answer for trancuriters is a difference, not a stored count: 40 in total less 33 at the
    // start of the point gives 7.
    circuit->statistics->iterationsAtPointStart = 33;
    circuit->statistics->loadTime = 0.25;
    circuit->nextEquation = 12;
    ParamValue v {};
    ASSERT_EQ(query(optionId("totiter"), &v), ERR_OK);
    EXPECT_EQ(v.iValue, 40);
    ASSERT_EQ(query(optionId("trancuriters"), &v), ERR_OK);
    EXPECT_EQ(v.iValue, 7);
    ASSERT_EQ(query(optionId("equations"), &v), ERR_OK);
    EXPECT_EQ(v.iValue, 12);
    ASSERT_EQ(query(optionId("loadtime"), &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 0.25);
    // A circuit without a matrix is not an error for this query; it must succeed and answer 0.
    ASSERT_EQ(query(optionId("totalnz"), &v), ERR_OK);
    EXPECT_EQ(v.iValue, 0) << "no matrix yet";
}

// The defaults are checked first, while nothing has been stored. The stores after that show that
// defas and defad each change their own field and leave the other alone.
TEST_F(OptionsTest, DefaultsAndSingleFieldStores)
{
    EXPECT_DOUBLE_EQ(task->gmin, 1e-12);
    EXPECT_DOUBLE_EQ(task->reltol, 1e-3);
    EXPECT_EQ(task->itl1, 100);
    EXPECT_EQ(task->srcsteps, 1);
    EXPECT_EQ(task->gminsteps, 1);
    EXPECT_DOUBLE_EQ(task->gminfactor, 10);
    EXPECT_DOUBLE_EQ(task->trtol, 7);
    EXPECT_DOUBLE_EQ(task->absdv, 0.5);
    EXPECT_DOUBLE_EQ(task->reldv, 2);

    ASSERT_EQ(storeReal("defas", 2e-12), ERR_OK);
    EXPECT_DOUBLE_EQ(task->defas, 2e-12);
    EXPECT_DOUBLE_EQ(task->defad, 0) << "defas sets only the source area";
    ASSERT_EQ(storeReal("defad", 3e-12), ERR_OK);
    EXPECT_DOUBLE_EQ(task->defad, 3e-12);
    EXPECT_DOUBLE_EQ(task->defas, 2e-12);
    // Zero is an ordinary temperature here, not a request for the default: 0 Celsius is kept as
    // 273.15 K.
    ASSERT_EQ(storeReal("tnom", 0), ERR_OK);
    EXPECT_DOUBLE_EQ(task->tnom, 273.15);
}

// The run spreads these flags over two words of the circuit: oldlimit and noopiter go to
// circuitFlags, keepopinfo and nodedamping to optionFlags.
TEST_F(OptionsTest, OptionBitsReachTheCircuit)
{
    ASSERT_EQ(storeInt("oldlimit", 1), ERR_OK);
    ASSERT_EQ(storeInt("noopiter", 1), ERR_OK);
    ASSERT_EQ(storeInt("keepopinfo", 1), ERR_OK);
    ASSERT_EQ(storeInt("nodedamping", 1), ERR_OK);
    run();
    // This word is masked so that other bits in it do not matter, whereas optionFlags is compared
    // whole and must hold exactly its two bits.
    EXPECT_EQ(circuit->circuitFlags & (CIRCUIT_OLDLIMIT | CIRCUIT_NOOPITER), CIRCUIT_OLDLIMIT | CIRCUIT_NOOPITER);
    EXPECT_EQ(circuit->optionFlags, OPTION_KEEPOPINFO | OPTION_NODEDAMPING);
    // Turning an option off has to travel as well: a copy that only set bits would leave oldlimit
    // on after the second run.
    ASSERT_EQ(storeInt("oldlimit", 0), ERR_OK);
    run();
    EXPECT_EQ(circuit->circuitFlags & CIRCUIT_OLDLIMIT, 0);
}

// The name special makes newTask take over the values of the task passed last. Each value stored
// here differs from its default, so an inherited value cannot be confused with a fresh one.
TEST_F(OptionsTest, SpecialTaskInheritsAllButMinbreakAndOldlimit)
{
    ASSERT_EQ(storeReal("reltol", 1e-4), ERR_OK);
    ASSERT_EQ(storeReal("abstol", 1e-9), ERR_OK);
    ASSERT_EQ(storeReal("temp", 85), ERR_OK);
    ASSERT_EQ(storeReal("minbreak", 1e-9), ERR_OK);
    ASSERT_EQ(storeInt("oldlimit", 1), ERR_OK);
    ASSERT_EQ(storeInt("badmos3", 1), ERR_OK);

    char special[] = "special";
    TaskRecord* inherited = nullptr;
    ASSERT_EQ(newTask(circuit, &inherited, special, task), ERR_OK);
    // Both sides are char pointers, so this compares addresses: the task refers to the caller's
    // array, which must therefore outlive it.
    EXPECT_EQ(inherited->taskName, special);
    EXPECT_DOUBLE_EQ(inherited->reltol, 1e-4);
    EXPECT_DOUBLE_EQ(inherited->abstol, 1e-9);
    // The value is inherited in kelvin, 85 + 273.15 = 358.15, and must not be converted a second
    // time.
    EXPECT_DOUBLE_EQ(inherited->temp, 358.15);
    EXPECT_DOUBLE_EQ(inherited->minbreak, 0);
    EXPECT_EQ(inherited->optionBits, TASK_BADMOS3);
    // TearDown deletes only the fixture's own task, so each extra task is deleted by the test that
    // made it.
    deleteTask(circuit, inherited);

    char other[] = "other";
    TaskRecord* fresh = nullptr;
    ASSERT_EQ(newTask(circuit, &fresh, other, task), ERR_OK);
    EXPECT_DOUBLE_EQ(fresh->reltol, 1e-3) << "any other name takes the table's defaults";
    deleteTask(circuit, fresh);
}

// The defaults a new task and a new circuit start from, as the option table
// lists them (temperatures in kelvin; the circuit starts with no source or
// gmin steps and no gmin factor until a task's options replace them).
TEST_F(OptionsTest, NewTaskAndCircuitHoldTheListedDefaults)
{
    // Written out apart from the table, so that a wrong default in the table is caught too. The
    // two columns differ for srcsteps, gminsteps and gminfactor.
    struct Case {
        const char* keyword;
        double task;
        double circuit;
    };
    const Case cases[] = {
        { "gmin", 1e-12, 1e-12 }, { "reltol", 0.001, 0.001 }, { "abstol", 1e-12, 1e-12 },
        { "vntol", 1e-6, 1e-6 }, { "trtol", 7, 7 }, { "chgtol", 1e-14, 1e-14 },
        { "pivtol", 1e-13, 1e-13 }, { "pivrel", 0.001, 0.001 }, { "tnom", 300.15, 300.15 },
        { "temp", 300.15, 300.15 }, { "itl1", 100, 100 }, { "itl2", 50, 50 },
        { "itl4", 10, 10 }, { "srcsteps", 1, 0 }, { "gminsteps", 1, 0 },
        { "gminfactor", 10, 0 }, { "method", METHOD_TRAPEZOIDAL, METHOD_TRAPEZOIDAL }, { "maxord", 2, 2 },
        { "defm", 1, 1 }, { "defl", 1e-4, 1e-4 }, { "defw", 1e-4, 1e-4 },
        { "defad", 0, 0 }, { "defas", 0, 0 }, { "minbreak", 0, 0 },
        { "bypass", 0, 0 }, { "gshunt", 0, 0 }, { "absdv", 0.5, 0.5 },
        { "reldv", 2, 2 },
    };
    int held = 0;
    for (const OptionRow& row : OPTIONSrows) {
        // Flags are left to the whole-word checks at the end. The itl6 row is skipped because it
        // shares its field with srcsteps, which already has a case.
        bool inTask = row.holding == OPTION_REAL || row.holding == OPTION_CELSIUS || row.holding == OPTION_INTEGER;
        if (!inTask || std::string(row.param.keyword) == "itl6")
            continue;
        // The ASSERT below catches a row without a case. This count, compared at the end with the
        // number of cases, catches a case without a row.
        held++;
        const Case* c = nullptr;
        for (const Case& candidate : cases) {
            if (std::string(candidate.keyword) == row.param.keyword)
                c = &candidate;
        }
        ASSERT_NE(c, nullptr) << row.param.keyword << " has no listed default here";
        // A row names its fields by byte offset from the start of the record. The holding kind
        // then decides whether an int or a double is read there, so kind and field type must
        // agree.
        const char* t = reinterpret_cast<const char*>(task) + row.taskField;
        const char* k = reinterpret_cast<const char*>(circuit) + row.circuitField;
        if (row.holding == OPTION_INTEGER) {
            EXPECT_EQ(*reinterpret_cast<const int*>(t), c->task) << c->keyword;
            EXPECT_EQ(*reinterpret_cast<const int*>(k), c->circuit) << c->keyword;
        } else {
            EXPECT_EQ(*reinterpret_cast<const double*>(t), c->task) << c->keyword;
            EXPECT_EQ(*reinterpret_cast<const double*>(k), c->circuit) << c->keyword;
        }
    }
    EXPECT_EQ(held, static_cast<int>(sizeof cases / sizeof cases[0]));
    EXPECT_EQ(task->optionBits, 0) << "every flag starts off";
    EXPECT_EQ(circuit->optionFlags, 0);
    EXPECT_EQ(circuit->circuitFlags & (CIRCUIT_OLDLIMIT | CIRCUIT_NOOPITER), 0);
}

// Every row of the table, walked: a value held in the task is stored by its
// id into its own field and nowhere else, reaches its circuit field when a
// run copies the options, and is asked back where the row is askable; the
// defaults of a new task and a new circuit are the row's; a statistic is
// asked from the circuit and refused by the store; a listing row is
// neither stored nor asked.
TEST_F(OptionsTest, EveryRowAgreesInStoreQueryDefaultAndCopy)
{
    // These readers take any record by void pointer, so the same ones serve the task, its saved
    // copy and the circuit.
    auto taskBytes = [](const TaskRecord* t) { return reinterpret_cast<const unsigned char*>(t); };
    auto field = [](const void* record, size_t offset) { return static_cast<const char*>(record) + offset; };
    auto realAt = [&](const void* record, size_t offset) { return *reinterpret_cast<const double*>(field(record, offset)); };
    auto intAt = [&](const void* record, size_t offset) { return *reinterpret_cast<const int*>(field(record, offset)); };

    // A fresh task and circuit hold the defaults.
    for (const OptionRow& row : OPTIONSrows) {
        const char* name = row.param.keyword;
        switch (row.holding) {
        case OPTION_REAL:
        case OPTION_CELSIUS:
            EXPECT_EQ(realAt(task, row.taskField), row.taskDefault) << name;
            EXPECT_EQ(realAt(circuit, row.circuitField), row.circuitDefault) << name;
            break;
        case OPTION_INTEGER:
            EXPECT_EQ(intAt(task, row.taskField), row.taskDefault) << name;
            EXPECT_EQ(intAt(circuit, row.circuitField), row.circuitDefault) << name;
            break;
        case OPTION_BIT:
            // Both sides are reduced to on or off, since the default is a plain number while the
            // field is tested with a mask, and the task and the circuit each have their own mask.
            EXPECT_EQ((intAt(task, row.taskField) & row.taskBit) != 0, row.taskDefault != 0) << name;
            EXPECT_EQ((intAt(circuit, row.circuitField) & row.circuitBit) != 0, row.circuitDefault != 0) << name;
            break;
        default: break;
        }
    }

    // Each held row gets a value of its own, different from every default.
    struct Stored {
        const OptionRow* row;
        double value;  // as given (Celsius for a temperature; 1 for a flag)
    };
    std::vector<Stored> stored;
    int index = 0;
    for (const OptionRow& row : OPTIONSrows) {
        const char* name = row.param.keyword;
        // Counts rows of every kind, including those that leave by continue, so a value built from
        // it belongs to one place in the table.
        index++;
        // Taken anew for each row, so that the comparisons below see this row's store alone.
        TaskRecord before = *task;
        ParamValue v {};
        double given = 0;
        ErrorCode result = ERR_OK;
        switch (row.holding) {
        case OPTION_REAL:
        case OPTION_CELSIUS:
            // The fifth row would get 1005, for example. A value stored in or copied to the wrong
            // field can then be traced to its row.
            given = 1000 + index;
            v.rValue = given;
            result = setAnalysisParm(circuit, options, row.param.paramId, &v);
            break;
        case OPTION_INTEGER:
            if (row.param.dataType & PARM_STRING) {
                given = METHOD_GEAR;  // the one integer held from a text
                v.sValue = const_cast<char*>("gear");
            } else {
                // Gives 3 to 6, so rows can share a value: index 5 and index 9 both give 4. The
                // byte comparison below, not the value, shows which field was written.
                given = 3 + index % 4;  // inside maxord's 1 to 6
                v.iValue = static_cast<int>(given);
            }
            result = setAnalysisParm(circuit, options, row.param.paramId, &v);
            break;
        case OPTION_BIT:
            given = 1;
            v.iValue = 1;
            result = setAnalysisParm(circuit, options, row.param.paramId, &v);
            break;
        case OPTION_IGNORED:
            v.iValue = 99;
            EXPECT_EQ(setAnalysisParm(circuit, options, row.param.paramId, &v), ERR_OK) << name;
            EXPECT_EQ(std::memcmp(&before, task, sizeof before), 0) << name;
            EXPECT_EQ(query(row.param.paramId, &v), -1) << name;
            continue;
        case OPTION_LISTED:
            EXPECT_EQ(row.param.paramId, 0) << name;
            EXPECT_EQ(row.param.dataType & PARM_INOUT, 0) << name;
            continue;
        // The task comparison below could not see a write to the circuit, so only the shape of the
        // row is checked here.
        case OPTION_CIRCUIT_SIDE:
            EXPECT_TRUE(row.sideEffect) << name;
            EXPECT_EQ(row.param.dataType & PARM_OUT, 0) << name << " is not askable";
            continue;  // each checked by CircuitSideOptions
        case OPTION_STATISTIC_INT:
        case OPTION_STATISTIC_REAL:
        case OPTION_CIRCUIT_INT:
        case OPTION_COMPUTED:
            // The number plays no part: the store must answer -1 and leave the task as it was.
            v.iValue = 5;
            EXPECT_EQ(setAnalysisParm(circuit, options, row.param.paramId, &v), -1) << name << " is output only";
            EXPECT_EQ(std::memcmp(&before, task, sizeof before), 0) << name;
            continue;
        }
        ASSERT_EQ(result, ERR_OK) << name;
        // Only the row's own field changed (for a flag, only its bit).
        size_t size = row.holding == OPTION_REAL || row.holding == OPTION_CELSIUS ? sizeof(double) : sizeof(int);
        // Comparing bytes and not named fields also catches a stray write to a part of the task
        // that no row describes. The row's own field is skipped, so a flag needs the further check
        // below for the other bits in its int.
        for (size_t byte = 0; byte < sizeof(TaskRecord); byte++) {
            if (byte >= row.taskField && byte < row.taskField + size)
                continue;
            ASSERT_EQ(taskBytes(&before)[byte], taskBytes(task)[byte]) << name << " changed byte " << byte;
        }
        if (row.holding == OPTION_BIT) {
            // The exclusive or leaves just the bits that changed, so this holds only if the row's
            // bit flipped and its neighbours did not.
            EXPECT_EQ(intAt(task, row.taskField) ^ intAt(&before, row.taskField), row.taskBit) << name;
        }
        stored.push_back({ &row, given });
    }

    // One run follows all the stores, so the copy is tested with every held option set at once.
    run();
    for (const Stored& s : stored) {
        const OptionRow& row = *s.row;
        const char* name = row.param.keyword;
        // Two rows may share a field (itl6 and srcsteps): the later store wins.
        double expected = s.value;
        // The vector no longer grows and its elements are contiguous, so a higher address means a
        // later store. The last match wins. Flags are excluded because they share an int without
        // overwriting each other.
        for (const Stored& later : stored) {
            if (&later > &s && later.row->taskField == row.taskField && row.holding != OPTION_BIT)
                expected = later.value;
        }
        switch (row.holding) {
        case OPTION_REAL: EXPECT_EQ(realAt(circuit, row.circuitField), expected) << name; break;
        case OPTION_CELSIUS: EXPECT_DOUBLE_EQ(realAt(circuit, row.circuitField), expected + 273.15) << name; break;
        case OPTION_INTEGER: EXPECT_EQ(intAt(circuit, row.circuitField), expected) << name; break;
        case OPTION_BIT: EXPECT_NE(intAt(circuit, row.circuitField) & row.circuitBit, 0) << name; break;
        default: break;
        }
        ParamValue v {};
        // The row's output bit decides which answer is right: without it the query must refuse,
        // even though the circuit now holds the value.
        if (row.param.dataType & PARM_OUT) {
            ASSERT_EQ(query(row.param.paramId, &v), ERR_OK) << name;
            if (row.holding == OPTION_REAL || row.holding == OPTION_CELSIUS) {
                EXPECT_NEAR(v.rValue, expected, 1e-9) << name;
            } else {
                // For a flag the expected value is 1, so the query must answer 1 and not the
                // masked word.
                EXPECT_EQ(v.iValue, expected) << name;
            }
        } else {
            EXPECT_EQ(query(row.param.paramId, &v), -1) << name << " is not askable";
        }
    }

    // The output-only rows read the circuit: each statistic its own field.
    index = 0;
    for (const OptionRow& row : OPTIONSrows) {
        index++;
        if (row.holding != OPTION_STATISTIC_INT && row.holding != OPTION_STATISTIC_REAL
            && row.holding != OPTION_CIRCUIT_INT)
            continue;
        // The same offset member counts from the circuit for one kind and from its statistics
        // record for the other two, so the base has to be chosen before the offset is added.
        void* record = row.holding == OPTION_CIRCUIT_INT ? static_cast<void*>(circuit)
                                                         : static_cast<void*>(circuit->statistics);
        char* at = static_cast<char*>(record) + row.circuitField;
        ParamValue v {};
        // Each row gets its own number, such as 3.5 for index 7, and is asked at once. Halves are
        // exact in binary, so plain equality is enough.
        if (row.holding == OPTION_STATISTIC_REAL) {
            *reinterpret_cast<double*>(at) = 0.5 * index;
            ASSERT_EQ(query(row.param.paramId, &v), ERR_OK) << row.param.keyword;
            EXPECT_EQ(v.rValue, 0.5 * index) << row.param.keyword;
            // The declared type must name the member that the query fills, or a caller going by
            // the type would read the wrong one.
            EXPECT_EQ(row.param.dataType & PARM_VALUE_MASK, PARM_REAL) << row.param.keyword;
        } else {
            *reinterpret_cast<int*>(at) = 1000 + index;
            ASSERT_EQ(query(row.param.paramId, &v), ERR_OK) << row.param.keyword;
            EXPECT_EQ(v.iValue, 1000 + index) << row.param.keyword;
            EXPECT_EQ(row.param.dataType & PARM_VALUE_MASK, PARM_INT) << row.param.keyword;
        }
    }
}

} // namespace
