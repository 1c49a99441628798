// The settings derived from the environment and the initialisation files.
#include "support/frontend_session.h"
#include "support/program_runner.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/keywords.h"
#include "frontend/expr/udf.h"
#include "frontend/vectors/vectors.h"
#include "frontend/output/output.h"

#include "circuit/device.h"
#include "circuit/siminterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The tests call the start-up code directly and compare the globals it leaves: directories and
// editor from the environment, variables, aliases, constants and functions from cp_language_init,
// signal flags, simulator tables and the version banner. This state belongs to the process, so a
// test first brings it to a known point and several undo it at the end. The order matters in the
// language tests: ft_env_init fixes the directories, a FrontendSession is built, and then
// cp_language_init looks for its init file and fills the tables.
TEST(EnvInit, DefaultsFollowTheProgramsDirectory)
{
    // A value inherited from the shell would take the place of the default under test, so the
    // names are removed before ft_env_init reads them.
    for (const char* name : { "SPICE_LIB_DIR", "SPICE_NEWS", "SPICE_HELP_DIR", "SPICE_SCRIPTS", "ZARNELL_INPUT_DIR",
                              "SPICE_BUGADDR", "SPICE_EDITOR", "SPICE_ASCIIRAWFILE" })
        unsetenv(name);
    // The last path component is dropped and the rest is joined as plain text: /opt/zn/bin plus
    // /../share/zarnell. The ".." stays in the result, so the comparisons need the unresolved
    // form. The input directory hangs directly off the program's directory instead of the share
    // tree.
    ft_env_init("/opt/zn/bin/zarnell_c");
    EXPECT_STREQ(ft_lib_dir, "/opt/zn/bin/../share/zarnell");
    EXPECT_STREQ(ft_scripts_dir, "/opt/zn/bin/../share/zarnell/scripts");
    EXPECT_STREQ(ft_news_file, "/opt/zn/bin/../share/zarnell/news");
    EXPECT_STREQ(ft_help_dir, "/opt/zn/bin/../share/zarnell/helpdir");
    EXPECT_STREQ(ft_input_dir, "/opt/zn/bin/input");
    EXPECT_STREQ(ft_editor, "vi");
    EXPECT_EQ(ft_ascii_rawfile, 0);
    ft_env_free();
}

TEST(EnvInit, EnvironmentOverrides)
{
    // The final 1 makes setenv replace a value that is already there. These settings stay in the
    // process after the test, which is why the language tests remove SPICE_SCRIPTS again.
    setenv("SPICE_LIB_DIR", "/lib/zn", 1);
    setenv("SPICE_SCRIPTS", "/my/scripts", 1);
    setenv("ZARNELL_INPUT_DIR", "/my/input", 1);
    setenv("SPICE_EDITOR", "nano", 1);
    setenv("SPICE_ASCIIRAWFILE", "1", 1);
    // The program name has no directory part here.
    ft_env_init("zarnell_c");
    EXPECT_STREQ(ft_lib_dir, "/lib/zn");
    // The news path has no override in this test and follows the overridden library directory:
    // /lib/zn plus /news.
    EXPECT_STREQ(ft_news_file, "/lib/zn/news");
    EXPECT_STREQ(ft_scripts_dir, "/my/scripts");
    EXPECT_STREQ(ft_input_dir, "/my/input");
    EXPECT_STREQ(ft_editor, "nano");
    EXPECT_EQ(ft_ascii_rawfile, 1);
    ft_env_free();
    // Freeing also clears the pointer, so a released setting can be told from a live one.
    EXPECT_EQ(ft_lib_dir, nullptr);
}

TEST(InitFiles, SourcedAsCommandFilesWhenTheyExist)
{
    FrontendSession session;
    TempDir dir;
    dir.write(".spiceinit", "echo init ran\n");
    // The result is 1 when the file was found and run, and 0 when there was nothing to run.
    EXPECT_EQ(ft_source_init_file(dir.path().c_str(), ".spiceinit"), 1);
    EXPECT_EQ(ft_source_init_file(dir.path().c_str(), "spice.rc"), 0);
    EXPECT_EQ(ft_source_init_file(dir.path().c_str(), ""), 0);
    // A single line of output shows that the two calls that returned 0 did not run .spiceinit a
    // second time.
    EXPECT_EQ(session.output(), "init ran\n");
}

TEST(CompatMode, FromZnbehavior)
{
    FrontendSession session;
    EXPECT_EQ(cp_compat_mode(), 0);
    struct {
        const char* value;
        int mode;
    } cases[] = { { "ALL", 3 }, { "hs", 1 }, { "Spice3", 2 }, { "other", 0 } };
    // The same variable is overwritten on each pass with no reset between, so the mode must follow
    // its current value. An unrecognised value such as "other" gives 0, the same as an unset
    // variable.
    for (const auto& c : cases) {
        cp_vset(c.value, "znbehavior", CP_TEXT);
        EXPECT_EQ(cp_compat_mode(), c.mode) << c.value;
    }
}

TEST(LanguageInit, SetsTheStandardVariablesAndAliases)
{
    // A scripts directory left in the environment would be used in place of one derived from the
    // nonexistent path below.
    unsetenv("SPICE_SCRIPTS");
    // No init file can be found under this directory, which makes the note on stderr a fixed,
    // expected result.
    ft_env_init("/nonexistent/bin/zarnell_c");
    FrontendSession session;
    testing::internal::CaptureStderr();
    cp_language_init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Note: can't find init file.\n");
    char text[64];
    // Later comparisons read the buffer, which is uninitialised until this call succeeds; hence
    // ASSERT and not EXPECT.
    ASSERT_TRUE(cp_getvar("prompt", CP_TEXT, text, sizeof text));
    EXPECT_STREQ(text, "zarnell ! -> ");
    ASSERT_TRUE(cp_getvar("program", CP_TEXT, text, sizeof text));
    EXPECT_STREQ(text, "zarnell");
    // With a null destination the call just answers whether the boolean is set.
    EXPECT_TRUE(cp_getvar("noglob", CP_BOOL, nullptr));
    EXPECT_TRUE(cp_getvar("brief", CP_BOOL, nullptr));
    int32_t history = 0;
    EXPECT_TRUE(cp_getvar("history", CP_INT, &history));
    EXPECT_EQ(history, 10000);
    std::vector<std::string> names;
    for (const alias_record* a = cp_aliases; a; a = a->next)
        names.push_back(a->name);
    // The aliases are expected in ascending character order, where "?" comes before the letters.
    EXPECT_EQ(names, (std::vector<std::string> { "?", "begin", "enddowhile", "endforeach", "endif", "endrepeat",
                                                 "endwhile" }));
    EXPECT_EQ(cp_comment_char, '*');
    // The completion trees hold the commands and the known variables.
    EXPECT_NE(cp_kw_add(&cp_command_tree, "setplot", false), nullptr);
    // The false makes this a lookup. If the call inserted the word, the check would pass whatever
    // cp_language_init had done.
    EXPECT_NE(cp_kw_add(&cp_kw_classes[CC_VARIABLE], "sourcepath", false), nullptr);
    EXPECT_NE(cp_kw_add(&cp_kw_classes[CC_ALIAS], "begin", false), nullptr);
    ft_env_free();
}

TEST(LanguageInit, DefinesTheConstantsAndTheStandardFunctions)
{
    unsetenv("SPICE_SCRIPTS");
    ft_env_init("/nonexistent/bin/zarnell_c");
    FrontendSession session;
    testing::internal::CaptureStderr();
    cp_language_init();
    // The captured note is dropped, since the test above already checks its text.
    testing::internal::GetCapturedStderr();
    // The twelve constants live in the constant plot.
    struct {
        const char* name;
        double re;
        double im;
    } constants[] = {
        { "yes", 1, 0 }, { "TRUE", 1, 0 }, { "no", 0, 0 }, { "FALSE", 0, 0 },
        { "pi", M_PI, 0 }, { "e", M_E, 0 }, { "c", 2.997925e8, 0 }, { "i", 0, 1 },
        { "kelvin", -273.15, 0 }, { "echarge", 1.60219e-19, 0 }, { "boltz", 1.38062e-23, 0 },
        { "planck", 6.62620e-34, 0 },
    };
    int count = 0;
    for (const vec_record* v = plot_constants->pl_dvecs; v; v = v->vr_next)
        count++;
    // The exact count catches an extra constant, which the lookups by name below would not notice.
    EXPECT_EQ(count, 12);
    for (const auto& c : constants) {
        vec_record* v = vec_find_in_plot(plot_constants, c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_TRUE(v->vr_flags & VF_PERMANENT) << c.name;
        // Element 0 is read below, so a wrong length must end the test here.
        ASSERT_EQ(v->vr_length, 1) << c.name;
        // The flag selects which of the two arrays holds the data; the other one must not be read.
        bool real = v->vr_flags & VF_REAL;
        // A constant is stored as real exactly when its imaginary part is zero. Of the twelve,
        // just i, with the value (0, 1), is complex.
        EXPECT_EQ(real, c.im == 0) << c.name;
        EXPECT_DOUBLE_EQ(real ? v->vr_real[0] : v->vr_complex[0].real, c.re) << c.name;
        if (!real) {
            EXPECT_EQ(v->vr_complex[0].imag, c.im) << c.name;
        }
    }
    // Fourteen functions, two arities for vdb, vi, vm, vp and vr.
    std::vector<std::string> names;
    // Name and arity together identify a function, so vr/2 and vr/1 are separate records. The
    // expected order is that of the list from its head.
    for (const udf_record* d = udf_list; d; d = d->udf_next)
        names.push_back(std::string(d->udf_name) + "/" + std::to_string(d->udf_arity));
    EXPECT_EQ(names, (std::vector<std::string> { "vr/2", "vr/1", "vp/2", "vp/1", "gd/1", "vg/1", "vm/2", "vm/1",
                                                 "vi/2", "vi/1", "vdb/2", "vdb/1", "min/2", "max/2" }));
    // max and min through the expression language; the vector types and
    // the functions are completion words.
    cp_evloop("let m = max(1,2) * 10 + min(1,2)");
    vec_record* m = vec_get("m");
    ASSERT_NE(m, nullptr);
    // max gives 2 and min gives 1, so 2 * 10 + 1 = 21. With the two functions exchanged the result
    // would be 12.
    EXPECT_EQ(m->vr_real[0], 21);
    EXPECT_NE(cp_kw_add(&cp_kw_classes[CC_VECTYPE], "voltage", false), nullptr);
    EXPECT_NE(cp_kw_add(&cp_kw_classes[CC_UDFUNC], "vdb", false), nullptr);
    EXPECT_NE(cp_kw_add(&cp_kw_classes[CC_VECTOR], "boltz", false), nullptr);
    // Functions, vectors and completion words are process-wide, and the next test expects its
    // completion trees to be empty.
    udf_reset();
    vec_reset();
    cp_kw_reset();
    ft_env_free();
}

TEST(LanguageInit, CompletionOffLeavesTheTreesEmpty)
{
    unsetenv("SPICE_SCRIPTS");
    ft_env_init("/nonexistent/bin/zarnell_c");
    // This has to be set before cp_language_init, the call that would otherwise fill the trees.
    cp_no_completion = 1;
    FrontendSession session;
    testing::internal::CaptureStderr();
    cp_language_init();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(cp_command_tree, nullptr);
    for (kw_node* tree : cp_kw_classes)
        EXPECT_EQ(tree, nullptr);
    EXPECT_NE(cp_aliases, nullptr);  // the aliases themselves are there
    ft_env_free();
}

TEST(Signals, ASecondInterruptWhileTheFirstIsPending)
{
    ft_startup_reset();
    testing::internal::CaptureStderr();
    // The handler is called as an ordinary function, so nothing depends on signal delivery or on
    // which handler is installed.
    ft_interrupt_handler(SIGINT);
    ft_interrupt_handler(SIGINT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nInterrupted once . . .\n\nInterrupted again (ouch)\n");
    // The pending mark is a flag and not a count: two interrupts still leave 1.
    EXPECT_EQ(ft_interrupt_pending, 1);
    // No simulation runs: the command in progress is abandoned when it ends.
    EXPECT_EQ(ft_unwind_request, 1);
    // Cleared by hand so that the 1 found after the throw must come from ft_check_interrupt.
    cp_interactive_input = 0;
    // The request is withdrawn before the exception leaves, so one interrupt abandons one command
    // and the second check below does not throw.
    EXPECT_THROW(ft_check_interrupt(), FatalError);
    EXPECT_EQ(ft_unwind_request, 0);
    EXPECT_EQ(cp_interactive_input, 1);
    EXPECT_NO_THROW(ft_check_interrupt());
}

TEST(Signals, AnInterruptDuringARunOnlyAsksTheRunToStop)
{
    ft_startup_reset();
    // This flag changes the handler's choice: the interrupt is recorded as pending, but no unwind
    // is requested.
    ft_run_in_progress = 1;
    testing::internal::CaptureStderr();
    ft_interrupt_handler(SIGINT);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ft_interrupt_pending, 1);
    EXPECT_EQ(ft_unwind_request, 0);
    EXPECT_EQ(stopRequested(), 1);  // the analysis sees it at its stop test
    // stopRequested consumes the interrupt as it reports it, so the same interrupt does not stop a
    // later run.
    EXPECT_EQ(ft_interrupt_pending, 0);
    ft_startup_reset();
}

TEST(Signals, ASentFloatingPointExceptionAbandonsTheCommand)
{
    ft_startup_reset();
    testing::internal::CaptureStderr();
    ft_fpe_handler(SIGFPE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: floating point exception.\n");
    EXPECT_EQ(ft_unwind_request, 1);
    // A request left standing would make the next ft_check_interrupt throw in an unrelated test.
    ft_startup_reset();
}

TEST(Signals, BatchModeInstallsOnlyTheIllegalInstructionHandler)
{
    auto handler = [](int signal) {
        struct sigaction current {};
        // A null new action makes sigaction a pure query, so looking at a handler does not change
        // it.
        sigaction(signal, nullptr, &current);
        return current.sa_handler;
    };
    // The handlers in place before (the sanitizers keep their own) stay.
    auto interrupt = handler(SIGINT);
    auto fpe = handler(SIGFPE);
    ft_install_signal_handlers(false);
    EXPECT_EQ(handler(SIGINT), interrupt);
    EXPECT_EQ(handler(SIGFPE), fpe);
    EXPECT_EQ(handler(SIGILL), &ft_illegal_handler);
    // True adds the interrupt and floating point handlers to the illegal instruction handler.
    ft_install_signal_handlers(true);
    EXPECT_EQ(handler(SIGINT), &ft_interrupt_handler);
    struct sigaction installed {};
    sigaction(SIGFPE, nullptr, &installed);
    // SA_SIGINFO marks a handler that takes three arguments and is held in sa_sigaction, so the
    // flag is tested and sa_handler is not compared.
    EXPECT_TRUE(installed.sa_flags & SA_SIGINFO);
    // Handlers outlive the test, so the default actions are put back for the signals touched here.
    signal(SIGINT, SIG_DFL);
    signal(SIGFPE, SIG_DFL);
    signal(SIGILL, SIG_DFL);
}

TEST(SimInit, FillsTheTablesAndTheConstants)
{
    ASSERT_EQ(SIMinit(), 0);
    EXPECT_EQ(activeFrontEnd, &ft_frontend_interface);
    EXPECT_EQ(activeSimulator, &simulatorRecord);
    // Adding or removing a device or an analysis in the tables means changing these counts too.
    EXPECT_EQ(activeSimulator->deviceCount, 63);
    EXPECT_EQ(activeSimulator->analysisCount, 11);
    EXPECT_EQ(phys_sqrt2, std::sqrt(2.0));
    // This equals phys_k_over_q times 300.15: 8.617086918058125e-05 * 300.15 is about
    // 0.0258641864, the thermal voltage at 27 degrees Celsius. The comparison is exact, so a
    // change in the last bit fails.
    EXPECT_EQ(phys_thermal_volt, 0.02586418638455146);
    EXPECT_EQ(phys_k_over_q, 8.617086918058125e-05);
    EXPECT_EQ(phys_e, std::exp(1.0));
    // The global pointers are dropped before the device tables are released, so a later test
    // cannot find an active simulator with released tables.
    activeFrontEnd = nullptr;
    activeSimulator = nullptr;
    DEVlistRelease();
}

TEST(Banner, NothingInPipeMode)
{
    FrontendSession session;
    ft_pipe_mode = 1;
    com_version(nullptr);
    EXPECT_EQ(session.output(), "");
    // Pipe mode must be off again before the second call, which is expected to print the banner.
    ft_pipe_mode = 0;
    com_version(nullptr);
    std::string banner = session.output();
    // Just the opening row and the start of the program line are fixed; the rest of the banner may
    // change freely.
    EXPECT_EQ(banner.substr(0, 7), "******\n");
    EXPECT_NE(banner.find("** zarnell-23 : "), std::string::npos) << banner;
}

} // namespace
