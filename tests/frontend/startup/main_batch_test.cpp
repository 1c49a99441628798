// The program run as a batch job, as a script drives it and as the
// optimizer starts it: the command-line options, the mode choice, the
// batch run of a deck and its exit status, and a session that stops and
// resumes a run. Fixture decks are in tests/decks/frontend.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the built program as a child process and checks its standard output, standard error, exit
// status and the files it leaves. Most tests go through run() of the fixture, which supplies a
// temporary home, a working directory and an environment. Two tests handle the process in another
// way: one forks and executes it with an input pipe held open, the other talks to it through a
// pseudo-terminal. Each test has its own fixture object, so changes to env and files written under
// dir do not reach the next test.
const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/frontend";

class BatchTest : public ::testing::Test {
protected:
    // The order of these members matters: home and work are made through dir, and env copies the
    // text of home, so each must be initialized before the one that uses it.
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", home }, { "SPICE_SCRIPTS", decks + "/scripts" } };

    // env is read at the time of the call, so an entry a test adds applies to its later runs only.
    // Files named without a directory are looked up in work.
    ProgramResult run(const std::vector<std::string>& args, const std::string& input = "")
    {
        return run_program(program, args, input, env, work);
    }
    static std::string deck(const char* name) { return decks + "/" + name; }
};

const char* const usageText =
    "Usage: zarnell [OPTION]... [FILE]...\nSimulate the electical circuits in FILE.\n\n"
    "  -a  --autorun             run the loaded netlist\n"
    "  -b, --batch               process FILE in batch mode\n"
    "  -c, --circuitfile=FILE    set the circuitfile\n"
    "  -i, --interactive         run in interactive mode\n"
    "  -n, --no-spiceinit        don't load the local or user's config file\n"
    "  -o, --output=FILE         set the outputfile\n"
    "  -p, --pipe                run in I/O pipe mode\n"
    "  -q, --completion          activate command completion\n"
    "  -r, --rawfile=FILE        set the rawfile output\n"
    "  -s, --server              run spice as a server process\n"
    "  -t, --term=TERM           set the terminal type\n"
    "  -h, --help                display this help and exit\n"
    "  -v, --version             output version information and exit\n\n"
    "Report bugs to the zarnell issue tracker.\n";

TEST_F(BatchTest, HelpInFullAndAsAPrefix)
{
    // "--he" is enough because no other long option in the usage text starts with "he".
    for (const char* option : { "--help", "--he", "-h" }) {
        ProgramResult r = run({ option });
        EXPECT_EQ(r.out, usageText) << option;
        EXPECT_EQ(r.status, 0) << option;
    }
    // Added after the loop, so that the runs above still see the default last line of the usage
    // text.
    env.push_back({ "SPICE_BUGADDR", "bugs@example.org" });
    ProgramResult r = run({ "--help" });
    EXPECT_NE(r.out.find("Report bugs to bugs@example.org.\n"), std::string::npos) << r.out;
}

TEST_F(BatchTest, VersionFirstLine)
{
    ProgramResult r = run({ "-v" });
    // The + 1 keeps the newline in the comparison. With no newline in the output, npos + 1 wraps
    // to 0 and the empty string fails the comparison without throwing.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "zarnell compiled from zarnell revision 23\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(BatchTest, AMissingDeckEndsTheBatchJob)
{
    // The name is relative to work, where this test creates no file.
    ProgramResult r = run({ "-b", "missing.cir" });
    EXPECT_NE(r.err.find("missing.cir: No such file or directory"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
    // Files before it are not read either.
    r = run({ "-b", deck("divider.cir"), "missing.cir" });
    EXPECT_EQ(r.out.find("Circuit: divider"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
}

TEST_F(BatchTest, NoPrintedOutputLinesRunNothing)
{
    const std::string note = "Note: No \".plot\", \".print\", or \".fourier\" lines; no simulations run\n";
    for (const char* name : { "rc_no_output.cir", "rc_save_only.cir" }) {
        // The absence of a row count in the output is the sign that no analysis ran; the note
        // alone would not show that.
        ProgramResult r = run({ "-b", deck(name) });
        EXPECT_NE(r.err.find(note), std::string::npos) << name << "\n" << r.err;
        EXPECT_EQ(r.out.find("No. of Data Rows"), std::string::npos) << name;
        EXPECT_EQ(r.status, 1) << name;
    }
}

TEST_F(BatchTest, AnOperatingPointDeckSucceeds)
{
    ProgramResult r = run({ "-b", deck("divider.cir") });
    EXPECT_NE(r.out.find("\nCircuit: divider\n"), std::string::npos) << r.out;
    // The newline closes the number, so a count of 10 or 12 would not match.
    EXPECT_NE(r.out.find("No. of Data Rows : 1\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(BatchTest, APrintLineRunsTheDeckAndPrintsItsTable)
{
    ProgramResult r = run({ "-b", deck("rc_step.cir") });
    // Only the label is matched here, as the test does not fix the number of time points.
    EXPECT_NE(r.out.find("No. of Data Rows : "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nIndex   time"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find(".print: command is not implemented"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(BatchTest, AFailedRunAbortsAfterTheReason)
{
    ProgramResult r = run({ "-b", deck("two_sources.cir") });
    size_t reason = r.err.find("doAnalyses: ");
    size_t aborted = r.err.find("run simulation(s) aborted\n");
    // Both positions must exist before they are compared: npos is the largest size_t, so a missing
    // abort line would otherwise pass as coming after the reason.
    ASSERT_NE(reason, std::string::npos) << r.err;
    ASSERT_NE(aborted, std::string::npos) << r.err;
    EXPECT_LT(reason, aborted);
    EXPECT_EQ(r.status, 1);
}

TEST_F(BatchTest, TwoFilesMakeOneDeck)
{
    // brief is set at start-up; the user's .spiceinit asks for the listing.
    dir.write("home/.spiceinit", "unset brief\n");
    ProgramResult r = run({ "-b", deck("two_files_a.cir"), deck("two_files_b.cir") });
    EXPECT_NE(r.out.find("\nCircuit: two files\n"), std::string::npos) << r.out;
    size_t listing = r.out.find("Processed Netlist");
    ASSERT_NE(listing, std::string::npos) << r.out;
    // The searches start at the listing, so the same text earlier in the output does not count.
    // The newlines on both sides pin the whole line: a value of 2k5 would not match the r1 line.
    // Each search starts again from listing, because neighbouring lines share a newline.
    size_t v1 = r.out.find("\nv1 1 0 9\n", listing);
    size_t r1 = r.out.find("\nr1 1 2 2k\n", listing);
    size_t r2 = r.out.find("\nr2 2 0 7k\n", listing);
    ASSERT_NE(v1, std::string::npos) << r.out;
    ASSERT_NE(r1, std::string::npos) << r.out;
    ASSERT_NE(r2, std::string::npos) << r.out;
    // The source and both resistors must appear in this order, which shows how the two files were
    // joined.
    EXPECT_LT(v1, r1);
    EXPECT_LT(r1, r2);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(BatchTest, ADeckOnStandardInput)
{
    // If the fixture cannot be opened, text stays empty and the checks on the circuit name below
    // fail.
    std::ifstream file(deck("divider.cir"));
    std::stringstream text;
    text << file.rdbuf();
    // No options: standard input is no terminal, so a batch job.
    ProgramResult r = run({}, text.str());
    EXPECT_NE(r.out.find("Circuit: divider"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.err;
    // -i stays interactive: the deck is read from standard input, then the
    // commands, of which there are none left.
    r = run({ "-i", "-n" }, text.str());
    EXPECT_NE(r.out.find("Circuit: divider"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zarnell-23 done\n"), std::string::npos) << r.out;
    // The circuit was loaded but not simulated: with -i a run needs a command, and the input ends
    // after the deck.
    EXPECT_EQ(r.out.find("No. of Data Rows"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

TEST_F(BatchTest, AutorunAndBatchInEitherOrderLeaveAddcontrolUnset)
{
    // The two lists differ only in the order of the options, so a result that depends on which one
    // is parsed first shows up in one of them. args[0] tells the two apart in a failure message.
    for (const std::vector<std::string>& args : { std::vector<std::string> { "-a", "-b", deck("addcontrol.cir") },
                                                  std::vector<std::string> { "-b", "-a", deck("addcontrol.cir") } }) {
        ProgramResult r = run(args);
        EXPECT_NE(r.out.find("addcontrol=0\n"), std::string::npos) << args[0] << "\n" << r.out;
    }
}

TEST_F(BatchTest, RawFilesOfABatchRunAndOfServerMode)
{
    // The operating point of 9 V over 2k and 7k is one point of three
    // variables; no reference, so no scale.
    ProgramResult r = run({ "-b", "-r", "out.raw", deck("divider.cir") });
    EXPECT_EQ(r.status, 0) << r.err;
    std::string raw = dir.read("work/out.raw");
    // The spaces after the point count are part of the expected text. The three variables are the
    // voltages of nodes 1 and 2 and the current through the source.
    EXPECT_NE(raw.find("Plotname: Operating Point\nFlags: real\nNo. Variables: 3\nNo. Points: 1       \n"),
              std::string::npos)
        << raw;
    // Server mode writes the same section to the standard output.
    r = run({ "-s" }, "divider\nV1 1 0 9\nR1 1 2 2k\nR2 2 0 7k\n.op\n.end\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind with start position 0 can match only at the very beginning, so nothing may be printed
    // before the title.
    EXPECT_EQ(r.out.rfind("Title: divider\n", 0), 0u) << r.out;
    EXPECT_NE(r.err.find("@@@ "), std::string::npos) << r.err;
    r = run({ "-s" }, "");
    EXPECT_NE(r.err.find("Error: no circuit loaded!\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
}

TEST_F(BatchTest, PipeSessionStopsAndResumesARun)
{
    // The suffix m means milli, so 1m comes back as 0.001 in the message. The stop has to be set
    // before run, and resume then takes up the interrupted analysis.
    ProgramResult r = run({ "-p", "-n", deck("rc_step.cir") }, "stop when time = 1m\nrun\nresume\n");
    size_t met = r.err.find("1 : condition met: stop  when time = 0.001\n");
    size_t interrupted = r.err.find("run simulation interrupted\n");
    ASSERT_NE(met, std::string::npos) << r.err;
    ASSERT_NE(interrupted, std::string::npos) << r.err;
    EXPECT_LT(met, interrupted);
    EXPECT_EQ(r.err.find("simulation aborted"), std::string::npos) << r.err;
    // The resumed run ends its plot once: one row count for the whole run.
    size_t rows = r.out.find("No. of Data Rows : ");
    ASSERT_NE(rows, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("No. of Data Rows : ", rows + 1), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

// The optimizer's form: output to a log file, a deck that runs and quits
// in its control block, and a standard input that stays open and silent.
TEST_F(BatchTest, OptimizerFormWithASilentOpenInput)
{
    // input[0] is the end the child reads; the parent keeps input[1] open and writes nothing to
    // it.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    std::string log = work + "/log.txt";
    std::string deckPath = deck("optimizer_run.cir");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
        // The child drops its own write end, so the parent alone decides when the input ends.
        close(input[1]);
        int sink = open("/dev/null", O_WRONLY);
        dup2(sink, STDOUT_FILENO);
        dup2(sink, STDERR_FILENO);
        // Done before execve, so that the relative name log.txt in the arguments lands in work.
        // _exit leaves the child without running the cleanup of the test program copied by fork.
        if (chdir(work.c_str()) != 0)
            _exit(126);
        std::string homeVar = "HOME=" + home;
        std::string scriptsVar = "SPICE_SCRIPTS=" + decks + "/scripts";
        std::vector<std::string> envText = { homeVar, scriptsVar };
        // execve replaces the whole environment, so these variables are carried over by hand when
        // they are set.
        for (const char* kept : { "PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS" }) {
            if (const char* value = std::getenv(kept))
                envText.push_back(std::string(kept) + "=" + value);
        }
        // The entries point into the strings of envText, which must not change or go away before
        // execve. The list ends with a null pointer.
        std::vector<char*> envp;
        for (std::string& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = { program.c_str(), "-o", "log.txt", deckPath.c_str(), nullptr };
        execve(program.c_str(), const_cast<char* const*>(argv), envp.data());
        // Reached only when execve fails; a successful call does not return.
        _exit(127);
    }
    close(input[0]);
    int raw = 0;
    bool ended = false;
    // At most 3000 polls of 20 ms, about a minute. WNOHANG makes waitpid return 0 at once while
    // the child is still running.
    for (int waited = 0; waited < 60000; waited += 20) {
        if (waitpid(child, &raw, WNOHANG) == child) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child that hangs is killed and then reaped with a blocking wait. This comes before the
    // assertions, since a failed ASSERT leaves the test at once.
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
    }
    // Closed only now: an earlier close would give the child an end of input, and a program that
    // waits on its input would then pass.
    close(input[1]);
    ASSERT_TRUE(ended) << "the program waited on its input";
    // An exit status is defined only for a child that exited by itself, not for one ended by a
    // signal.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    const std::string done = "zarnell-23 done\n";
    // Guards the subtraction below, which would wrap around for a log shorter than the closing
    // line.
    ASSERT_GE(content.size(), done.size()) << content;
    EXPECT_EQ(content.substr(content.size() - done.size()), done) << content;
    EXPECT_NE(content.find("No. of Data Rows : 1\n"), std::string::npos) << content;
}

TEST_F(BatchTest, AnInterruptAtTheTerminalAbandonsTheRunningBlock)
{
    // The session has a terminal on its input and no -p, so it is interactive and the prompt
    // appears.
    PtySession pty(program, { "-n" }, env, work);
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.expect("zarnell 1 -> ")) << pty.transcript();
    pty.send("repeat\n");
    pty.send("echo tick\n");
    pty.send("end\n");
    // Two lines of output in a row: the loop runs (the typed line is
    // echoed only once).
    ASSERT_TRUE(pty.expect("tick\r\ntick\r\n")) << pty.transcript();
    // Byte 3 is Ctrl-C. The terminal turns it into an interrupt signal, so it is not read as part
    // of a line.
    pty.send("\x03");
    ASSERT_TRUE(pty.expect("Interrupted once . . .")) << pty.transcript();
    // The typed line comes back as its echo; only the command's own output
    // holds the value of the variable.
    pty.send("set w = done\n");
    pty.send("echo x$w\n");
    ASSERT_TRUE(pty.expect("xdone")) << pty.transcript();
    pty.send("quit\n");
    EXPECT_TRUE(pty.expect("zarnell-23 done")) << pty.transcript();
    EXPECT_EQ(pty.wait(), 0) << pty.transcript();
}

} // namespace
