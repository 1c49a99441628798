// Running statements: the command table's argument checks, the fallbacks
// of names without a handler, scripts with argc and argv, and the readers
// of commands that ask for their arguments.
#include "support/frontend_session.h"
#include "support/program_runner.h"

#include "circuit/util/memory.h"
#include "frontend/cmdlang/control.h"

#include <gtest/gtest.h>

namespace {

// Sends whole lines through cp_evloop and checks what comes back: run_err returns the stderr text
// of one line, and the session holds the command output. The tests cover the splitting of a line
// into commands, variable references, redirection and the lookup of the command name. A name that
// the table lacks may still run as a script found along sourcepath or, with unixcom set, as a
// shell command.
std::string run_err(const char* line)
{
    testing::internal::CaptureStderr();
    cp_evloop(line);
    return testing::internal::GetCapturedStderr();
}

TEST(Docommand, ArgumentCountsAndMissingHandlers)
{
    FrontendSession session;
    EXPECT_EQ(run_err("unset"), "unset: too few args.\n");
    EXPECT_EQ(run_err("shift a b c"), "shift: too many args.\n");
    EXPECT_EQ(run_err("plot v(1)"), "plot: command is not implemented\n");
    EXPECT_EQ(run_err("nosuchthing 1 2"), "nosuchthing: no such command available in zarnell\n");
}

TEST(Docommand, SplitAtSemicolonsBeforeSubstitution)
{
    FrontendSession session;
    // The first echo must see 1 and the second 2, which works if $x is replaced just before its
    // own command runs and not for the whole line at once.
    cp_evloop("set x = 1 ; echo $x ; set x = 2 ; echo $x");
    EXPECT_EQ(session.output(), "1\n2\n");
    // A failed reference drops its own command only.
    testing::internal::CaptureStderr();
    cp_evloop("echo a ; echo $nothing ; echo b");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: nothing: no such variable.\n");
    EXPECT_EQ(session.output(), "a\nb\n");
}

TEST(Docommand, RedirectionErrorsAbandonTheStatement)
{
    FrontendSession session;
    TempDir dir;
    std::string file = dir.path() + "/out.txt";
    EXPECT_EQ(run_err(("echo a > " + file + " > " + file).c_str()), "Error: ambiguous output redirect.\n");
    EXPECT_EQ(run_err("echo a >"), "Error: missing name for output.\n");
    EXPECT_EQ(run_err("echo a <"), "Error: missing name for input.\n");
    std::string err = run_err(("echo a ; echo b > " + dir.path() + "/no/such/dir ; echo c").c_str());
    EXPECT_NE(err.find("/no/such/dir: No such file or directory\n"), std::string::npos) << err;
    // The first echo has run by the time the second cannot open its file. The third is given up
    // along with it, although its own text is correct.
    EXPECT_EQ(session.output(), "a\n");
    cp_evloop(("echo out >& " + file).c_str());
    EXPECT_EQ(dir.read("out.txt"), "out\n");
    EXPECT_EQ(cp_cur_out, cp_std_out);  // the streams are back after the command
    EXPECT_EQ(cp_cur_err, cp_std_err);
}

TEST(Docommand, ScriptsAlongSourcepathGetArgcAndArgv)
{
    FrontendSession session;
    TempDir dir;
    dir.write("scripts/argscript", "* a script deck\n.control\necho $argc $argv\necho $2\n.endc\n");
    cp_evloop(("set sourcepath = ( " + dir.path() + "/scripts )").c_str());
    cp_evloop("argscript p q");
    // argc counts the arguments without the script's name, and $2 is the second of them: p q gives
    // 2 and q.
    EXPECT_EQ(session.output(), "2 p q\nq\n");
    // argc and argv exist while the script runs and must be gone afterwards.
    EXPECT_FALSE(cp_getvar("argc", CP_BOOL, nullptr) || cp_getvar("argv", CP_LIST, nullptr, 0));
    // A directory of that name is no script.
    dir.sub("scripts/adir");
    EXPECT_EQ(run_err("adir"), "adir: no such command available in zarnell\n");
}

TEST(Docommand, UnixcomRunsUnknownNamesThroughTheShell)
{
    FrontendSession session;
    testing::internal::CaptureStderr();
    cp_evloop("set unixcom");
    cp_evloop("true");
    cp_evloop("false");
    // true leaves no message. false does run, but its nonzero exit status is reported in the same
    // way as an unknown command.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "false: no such command available in zarnell\n");
    EXPECT_EQ(run_err("rehash"), "");
    cp_evloop("unset unixcom");
    EXPECT_EQ(run_err("rehash"), "Error: unixcom not set.\n");
}

} // namespace
