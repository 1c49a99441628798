// The variable store: scopes, kinds and their conversions, and the names
// the program reacts to.
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The store is tested through cp_vset, cp_getvar and cp_remvar: first the conversions between
// kinds, then the program settings that follow certain names, then the lookup across the global,
// plot and circuit scopes. The fixture clears the store around a test and installs the standard
// hooks. The scope tests put their own functions into varScopeHooks, and these serve lists held in
// two globals, so the hooks must be cleared before the test ends.
class Vars : public ::testing::Test {
protected:
    void SetUp() override
    {
        cp_vars_reset();
        cp_vars_install_hooks();
    }
    void TearDown() override { cp_vars_reset(); }
};

// The record and its name are both allocated, so the result can be released with cp_free_vars.
var_record* make_var(const char* name, double value)
{
    auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    v->name = name ? txt_clone(name) : nullptr;
    v->kind = CP_DOUBLE;
    v->value.real = value;
    return v;
}

TEST_F(Vars, KindsAndConversions)
{
    double real = 2.9;
    // The value is passed by address, and its type must match the kind: a double for CP_DOUBLE, an
    // int32_t for CP_INT and CP_BOOL, and the characters themselves for CP_TEXT.
    cp_vset(&real, "r", CP_DOUBLE);
    int32_t integer = 7;
    cp_vset(&integer, "i", CP_INT);
    cp_vset("\"quoted\"", "t", CP_TEXT);
    int32_t on = 1;
    cp_vset(&on, "b", CP_BOOL);

    int32_t asInt = 0;
    EXPECT_TRUE(cp_getvar("r", CP_INT, &asInt));
    EXPECT_EQ(asInt, 2);  // truncated toward zero
    double asReal = 0;
    EXPECT_TRUE(cp_getvar("i", CP_DOUBLE, &asReal));
    EXPECT_EQ(asReal, 7.0);
    char text[32];
    EXPECT_TRUE(cp_getvar("i", CP_TEXT, text, sizeof text));
    EXPECT_STREQ(text, "7");
    EXPECT_TRUE(cp_getvar("r", CP_TEXT, text, sizeof text));
    // A real converts to text with six decimals.
    EXPECT_STREQ(text, "2.900000");
    EXPECT_TRUE(cp_getvar("t", CP_TEXT, text, sizeof text));
    EXPECT_STREQ(text, "quoted");  // without the enclosing quotes
    // A size of 4 leaves room for three characters and the terminator.
    EXPECT_TRUE(cp_getvar("t", CP_TEXT, text, 4));
    EXPECT_STREQ(text, "quo");     // cut to the caller's buffer
    EXPECT_TRUE(cp_getvar("b", CP_BOOL, nullptr));
    // Text and booleans do not convert to a number; the call reports false.
    EXPECT_FALSE(cp_getvar("t", CP_INT, &asInt));
    EXPECT_FALSE(cp_getvar("b", CP_INT, &asInt));
    int32_t flag = 5;
    // Asking for a boolean that is not set returns false and also writes 0, which replaces the 5.
    EXPECT_FALSE(cp_getvar("missing", CP_BOOL, &flag));
    EXPECT_EQ(flag, 0);

    // A set boolean set false is removed.
    int32_t off = 0;
    cp_vset(&off, "b", CP_BOOL);
    EXPECT_FALSE(cp_getvar("b", CP_BOOL, nullptr));
}

TEST_F(Vars, SettingsFollowTheirVariables)
{
    int32_t on = 1;
    for (const char* name : { "echo", "noglob", "noclobber", "ignoreeof", "nonomatch" })
        cp_vset(&on, name, CP_BOOL);
    EXPECT_TRUE(cp_echo_flag && cp_noglob_flag && cp_noclobber_flag && cp_ignoreeof_flag && cp_nonomatch_flag);
    // Removing the variable switches its flag off again.
    cp_remvar("echo");
    cp_remvar("noclobber");
    EXPECT_FALSE(cp_echo_flag || cp_noclobber_flag);

    // A setting taken from a real is rounded, so 41.6 becomes 42, whereas cp_getvar truncates when
    // it reads a real as an integer.
    double history = 41.6;
    cp_vset(&history, "history", CP_DOUBLE);
    EXPECT_EQ(cp_history_limit, 42);  // rounded
    cp_vset("my> ", "prompt", CP_TEXT);
    EXPECT_STREQ(cp_prompt_text, "my> ");
    cp_remvar("prompt");
    EXPECT_STREQ(cp_prompt_text, "");

    double digits = 3.5;
    cp_vset(&digits, "numdgt", CP_DOUBLE);
    EXPECT_EQ(ft_numdgt, 4);
    cp_remvar("numdgt");
    // Removal gives -1 and not 0, which keeps "not set" apart from a request for zero digits.
    EXPECT_EQ(ft_numdgt, -1);
    int32_t precision = 9;
    cp_vset(&precision, "rawfileprec", CP_INT);
    EXPECT_EQ(ft_rawfile_precision, 9);

    cp_vset("deg", "units", CP_TEXT);
    EXPECT_TRUE(ft_units_degrees);
    cp_vset("radians", "units", CP_TEXT);
    // Another unit name switches degrees off again, without the variable being removed.
    EXPECT_FALSE(ft_units_degrees);

    cp_vset("out.raw", "rawfile", CP_TEXT);
    EXPECT_STREQ(ft_rawfile_name, "out.raw");
    cp_remvar("rawfile");
    EXPECT_STREQ(ft_rawfile_name, "out.raw");  // removing leaves the setting

    for (const char* name : { "acct", "noacct", "noinit", "list", "node", "opts", "nopage", "nomod", "zndebug" })
        cp_vset(&on, name, CP_BOOL);
    EXPECT_TRUE(opt_acct && opt_noacct && opt_noinit && opt_list && opt_node && opt_opts && opt_nopage && opt_nomod &&
                zndebug_flag);
    cp_remvar("noinit");
    EXPECT_FALSE(opt_noinit);
}

TEST_F(Vars, MessagesOfSpecialNames)
{
    // Seven calls give eight lines, because the unknown debug class produces two warnings. The
    // lines are compared in call order, so the calls must not be rearranged.
    testing::internal::CaptureStderr();
    cp_vset("x", "plots", CP_TEXT);
    cp_remvar("plots");
    int32_t on = 1;
    cp_vset(&on, "curplotname", CP_BOOL);
    cp_vset("x", "curplottitle", CP_TEXT);
    cp_vset(&on, "curplot", CP_BOOL);
    cp_vset("nonsense", "debug", CP_TEXT);
    cp_vset(&on, "cpdebug", CP_BOOL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: plots is a read-only variable.\n"
              "Error: plots is read-only.\n"
              "Error: can't set plot name\n"
              "Error: can't set plot title\n"
              "Error: plot name not a string\n"
              "Warning: no such debug class nonsense\n"
              "Warning: zarnell compiled without debug messages\n"
              "Warning: program not compiled with cshpar debug messages\n");
    // The refused names were not stored, so a failed set leaves no variable behind.
    EXPECT_FALSE(cp_getvar("plots", CP_TEXT, nullptr, 0));
    EXPECT_FALSE(cp_getvar("curplotname", CP_BOOL, nullptr));
    cp_vset("parser", "debug", CP_TEXT);
    EXPECT_TRUE(ft_debug_parser);
}

// The plot and circuit scopes, as the front end fills them.
var_record* plotScopeList = nullptr;
var_record* circuitList = nullptr;

// Setting owned to false says that the list still belongs to the test, so the receiver must not
// free it.
var_record* test_plot_scope(bool* owned)
{
    *owned = false;
    return plotScopeList;
}

var_record* test_circuit_scope()
{
    return circuitList;
}

// The address of the head pointer is returned, so the store can add a record to an empty list and
// can remove the first one.
var_record** test_circuit_list()
{
    return &circuitList;
}

// Just reltol is treated as a simulator option; other names become ordinary records.
int test_option_hook(var_record* v, bool)
{
    return std::strcmp(v->name, "reltol") == 0 ? US_SIMVAR : US_RECORD;
}

TEST_F(Vars, ScopesAreSearchedInOrder)
{
    // The name shared is in both lists with different values, so the answer shows which scope is
    // searched first: 2 means the plot comes before the circuit.
    plotScopeList = make_var("shared", 2);
    plotScopeList->next = make_var("plotonly", 3);
    circuitList = make_var("shared", 4);
    circuitList->next = make_var("circonly", 5);
    varScopeHooks.plotScope = test_plot_scope;
    varScopeHooks.circuitScope = test_circuit_scope;
    double value = 0;
    ASSERT_TRUE(cp_getvar("shared", CP_DOUBLE, &value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(cp_getvar("circonly", CP_DOUBLE, &value));
    EXPECT_EQ(value, 5);
    double global = 1;
    // The new global value 1 hides the circuit's 5 under the same name.
    cp_vset(&global, "circonly", CP_DOUBLE);
    ASSERT_TRUE(cp_getvar("circonly", CP_DOUBLE, &value));
    EXPECT_EQ(value, 1);
    // A plot's own variable cannot be set globally.
    testing::internal::CaptureStderr();
    cp_vset(&global, "plotonly", CP_DOUBLE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: plotonly is a read-only variable.\n");

    var_record* special = cp_special_var("plotonly");
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->value.real, 3);
    // The record is released here and the plot list is released again below, so cp_special_var
    // must have returned a copy.
    cp_free_vars(special);
    var_record* circuitVars = nullptr;
    var_record* plotVars = nullptr;
    cp_scoped_vars(&circuitVars, &plotVars);
    // The circuit list is handed out as it is and must not be freed through this pointer, unlike
    // the plot list.
    EXPECT_EQ(circuitVars, circuitList);
    ASSERT_NE(plotVars, nullptr);  // a copy the caller releases
    EXPECT_NE(plotVars, plotScopeList);
    cp_free_vars(plotVars);

    // The hooks go first, so that nothing can reach the lists through them once the records are
    // freed. TearDown still calls cp_vars_reset after this.
    varScopeHooks = VarScopeHooks {};
    cp_free_vars(plotScopeList);
    cp_free_vars(circuitList);
    plotScopeList = circuitList = nullptr;
}

TEST_F(Vars, SimulatorOptionsGoToTheCircuit)
{
    varScopeHooks.circuitScope = test_circuit_scope;
    // Lookup uses the circuit scope hook, while setting and removing need the changeable list from
    // this one.
    varScopeHooks.circuitOptionList = test_circuit_list;
    varScopeHooks.simulatorOption = test_option_hook;
    double first = 1e-3;
    cp_vset(&first, "reltol", CP_DOUBLE);
    double second = 1e-4;
    cp_vset(&second, "reltol", CP_DOUBLE);
    ASSERT_NE(circuitList, nullptr);
    EXPECT_EQ(circuitList->next, nullptr);  // replaced, not added again
    EXPECT_EQ(circuitList->value.real, 1e-4);
    // An option sent to the circuit leaves no second copy among the global variables.
    EXPECT_EQ(cp_global_vars, nullptr);
    testing::internal::CaptureStderr();
    cp_remvar("reltol");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "it's a US_SIMVAR!\n");
    // Removing the one record goes through the head pointer and leaves the list empty, so there is
    // nothing to free here.
    EXPECT_EQ(circuitList, nullptr);
    varScopeHooks = VarScopeHooks {};
}

} // namespace
