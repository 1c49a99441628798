// Simulator options set from variables, without a circuit loaded.
#include "support/frontend_session.h"

#include "frontend/cmdlang/control.h"
#include "frontend/simif/circuits.h"

#include "circuit/circuit.h"
#include "circuit/task.h"

#include <gtest/gtest.h>

namespace {

// One row of the table that drives the parameterised test: an option name, the type it is given
// with, and the expected result and text. Those rows and the plain tests after them cover
// if_option and the set and unset commands while no circuit exists. LoadedCircuit then supplies a
// circuit with a task, so that the last test can follow a value from the set command into the
// task's fields.
struct OptionCase {
    const char* name;
    cp_var_kind kind;
    // A 0 does not always mean an error: rows with a wrong type print one, while acct and an
    // unknown name give 0 silently.
    int taken;         // the result of if_option
    const char* err;   // everything it prints
};

class IfOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(IfOption, WithoutACircuit)
{
    const OptionCase& c = GetParam();
    int integer = 100;
    double real = 1e-4;
    const char* text = "gear";
    // if_option receives an untyped pointer, so the object behind it must fit the kind: a double
    // for CP_DOUBLE, characters for CP_TEXT, and an int for the remaining kinds, CP_BOOL included.
    const void* value = c.kind == CP_DOUBLE ? static_cast<const void*>(&real)
                        : c.kind == CP_TEXT ? static_cast<const void*>(text)
                                            : static_cast<const void*>(&integer);
    testing::internal::CaptureStderr();
    EXPECT_EQ(if_option(nullptr, c.name, c.kind, value), c.taken) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.name;
}

const char* const noCircuitReltol = "Simulation parameter \"reltol\" can't be set until\na circuit has been loaded.\n";

// The prefix puts these runs under Cases/IfOption, apart from the plain tests named IfOption. Of
// the two type errors, only the boolean one carries the note about =, since an option written
// without a value arrives as a boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, IfOption,
    ::testing::Values(
        OptionCase { "reltol", CP_DOUBLE, 1, noCircuitReltol },
        OptionCase { "itl5", CP_INT, 1, "Warning: option itl5 is currently unsupported.\n" },
        OptionCase { "limpts", CP_INT, 1, "Warning: option limpts is obsolete.\n" },
        OptionCase { "gmin", CP_BOOL, 0,
                     "Error: bad type given for option gmin --\n\ttype given was boolean, type expected was real.\n"
                     "\t(Note that you must use an = to separate option name and value.)\n" },
        OptionCase { "method", CP_DOUBLE, 0,
                     "Error: bad type given for option method --\n\ttype given was real, type expected was string.\n" },
        OptionCase { "acct", CP_BOOL, 0, "" },
        OptionCase { "somethingelse", CP_DOUBLE, 0, "" }));

TEST(IfOption, PrintFlagsAreSetAtOnce)
{
    int on = 1;
    // The result is 0 although the flag takes effect, so the test has to look at opt_nomod itself.
    EXPECT_EQ(if_option(nullptr, "nomod", CP_BOOL, &on), 0);
    EXPECT_TRUE(opt_nomod);
}

TEST(IfOption, SetRefusesOptionsWithoutACircuit)
{
    FrontendSession session;
    testing::internal::CaptureStderr();
    // Both settings stand in one command to show that refusing reltol neither stores it nor stops
    // myvar from being set.
    cp_evloop("set reltol = 1e-4 myvar = 3");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), noCircuitReltol);
    EXPECT_FALSE(cp_getvar("reltol", CP_DOUBLE, nullptr));
    double value = 0;
    EXPECT_TRUE(cp_getvar("myvar", CP_DOUBLE, &value));
    EXPECT_EQ(value, 3);
}

TEST(IfOption, UnsetOfAnOptionSetsNothing)
{
    FrontendSession session;
    testing::internal::CaptureStderr();
    cp_evloop("unset reltol");
    cp_evloop("unset method");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Known here means handled as a simulator option, even an obsolete one such as limpts. acct is
    // not among them, although if_option accepts the name without complaint.
    EXPECT_TRUE(if_option_known("reltol"));
    EXPECT_TRUE(if_option_known("limpts"));
    EXPECT_FALSE(if_option_known("acct"));
    EXPECT_FALSE(if_option_known("myvar"));
}

// A loaded circuit as the circuit builder leaves it: its default task and
// that task's options job.
struct LoadedCircuit {
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    JobHeader* options = nullptr;
    circ_record record {};
    // Eight bytes hold exactly the seven letters and the terminating zero, as in optionsName; a
    // longer name needs a larger array.
    char taskName[8] = "default";
    char optionsName[8] = "options";
    LoadedCircuit()
    {
        // The order is fixed: the task is created in the circuit, and the options job is added to
        // that task, so each call uses a pointer that an earlier one filled in.
        CKTinit(&circuit);
        newTask(circuit, &task, taskName, nullptr);
        CKTaddAnalysis(circuit, ANALYSIS_OPTIONS, optionsName, &options, task);
        record.ci_circuit = circuit;
        record.ci_default_task = task;
        record.ci_default_opts = options;
        // current_circ points into this object, so the object must not be copied or moved while it
        // is in use.
        current_circ = &record;
    }
    ~LoadedCircuit()
    {
        // The global pointer is cleared before anything it leads to is released. The task goes
        // before the circuit because deleteTask still needs the circuit.
        current_circ = nullptr;
        cp_free_vars(record.ci_option_vars);
        deleteTask(circuit, task);
        CKTfree(circuit);
    }
};

TEST(IfOption, WithACircuitTheOptionReachesItsTask)
{
    FrontendSession session;
    // Declared after the session, so it is destroyed first, while the session still exists.
    LoadedCircuit loaded;
    testing::internal::CaptureStderr();
    cp_evloop("set reltol = 1e-4 method = gear itl1 = 250.4");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(loaded.task->reltol, 1e-4);
    EXPECT_EQ(loaded.task->method, METHOD_GEAR);
    EXPECT_EQ(loaded.task->itl1, 250);  // a real rounded for an integer option
    // The variables live in the circuit's options, not in the global list.
    double value = 0;
    ASSERT_TRUE(cp_getvar("reltol", CP_DOUBLE, &value));
    EXPECT_EQ(value, 1e-4);
    for (var_record* v = cp_global_vars; v; v = v->next)
        EXPECT_STRNE(v->name, "reltol");
    testing::internal::CaptureStderr();
    cp_evloop("unset reltol");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "it's a US_SIMVAR!\n");
    // After unset the name is no longer found through cp_getvar. The test makes no statement about
    // the value left in the task.
    EXPECT_FALSE(cp_getvar("reltol", CP_DOUBLE, &value));
}

} // namespace
