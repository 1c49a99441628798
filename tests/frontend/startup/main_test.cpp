// The program zarnell_c run as a user runs it: commands piped into -p -n
// (pipe input counts as interactive, so prompts are printed and stripped
// here unless a test looks at them), and a session at a pseudo-terminal.
// Every run gets a fresh HOME and working directory; the scripts directory
// is the fixture folder tests/decks/frontend/scripts unless a test makes
// its own.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Feeds command lines to the program through a pipe or a pseudo-terminal and compares what comes
// back. For piped runs, pipe() starts the program, from_first_prompt() cuts off the start-up
// output and strip_prompts() removes the prompts, so that a test can compare the plain output of
// its commands. The PipeCases tables drive one common test body with many short inputs; the other
// tests look at start-up, files, limits and terminal sessions. A normal end of input leaves "quit"
// and the closing line in the output, so the expected texts end with both.
const std::string program = ZARNELL_C_PATH;
const std::string fixtureScripts = std::string(ZN_TEST_DECKS) + "/frontend/scripts";

class ProgramTest : public ::testing::Test {
protected:
    // dir comes first because home and work are created through it, and env takes the finished
    // text of home.
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", home }, { "SPICE_SCRIPTS", fixtureScripts } };

    // By default -n keeps the init files of the user out; a test that wants them passes its own
    // argument list.
    ProgramResult pipe(const std::string& input, const std::vector<std::string>& args = { "-p", "-n" })
    {
        return run_program(program, args, input, env, work);
    }
};

// Removes the prompts at the starts of lines: "zarnell N -> " and the block
// prompts ("> ", ">> ", "+>>>...> ").
size_t prompt_length(const std::string& text, size_t at)
{
    // Gives the number of characters to skip at position at, or 0 when no prompt stands there. For
    // "zarnell 12 -> " that is 8 for the word, 2 digits and 4 for the arrow, so 14.
    const std::string word = "zarnell ";
    if (text.compare(at, word.size(), word) == 0) {
        size_t p = at + word.size();
        size_t digits = p;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            p++;
        // At least one digit is required, so ordinary output that starts with the program name,
        // such as the version line, is kept.
        if (p > digits && text.compare(p, 4, " -> ") == 0)
            return p + 4 - at;
        return 0;
    }
    // A block prompt is an optional plus sign, at least one arrow and a space: "+>>> " gives 5, a
    // plus sign alone gives 0. Output that itself starts with "> " is taken for a prompt too, so
    // expected texts should not begin a line that way.
    size_t p = at;
    if (p < text.size() && text[p] == '+')
        p++;
    size_t arrows = p;
    while (p < text.size() && text[p] == '>')
        p++;
    if (p > arrows && p < text.size() && text[p] == ' ')
        return p + 1 - at;
    return 0;
}

std::string strip_prompts(const std::string& text)
{
    std::string out;
    // Stays true after a prompt has been removed. Piped input is not echoed, so several prompts
    // can stand side by side: in "zarnell 1 -> > > x" all three go and only x is left.
    bool lineStart = true;
    for (size_t i = 0; i < text.size();) {
        if (lineStart) {
            size_t n = prompt_length(text, i);
            if (n) {
                i += n;
                continue;
            }
        }
        // Only a newline opens the next place where a prompt may be removed; the same characters
        // inside a line are copied.
        lineStart = text[i] == '\n';
        out += text[i++];
    }
    return out;
}

// The standard output from the first prompt on.
std::string from_first_prompt(const std::string& out)
{
    size_t at = out.find("zarnell 1 -> ");
    // Without any prompt the whole text is returned, so a failed comparison shows what the program
    // did print.
    return at == std::string::npos ? out : out.substr(at);
}

TEST_F(ProgramTest, EchoAtThePromptThenEndOfInputQuits)
{
    ProgramResult r = pipe("echo a\n");
    // The program prints "quit" itself when the input ends at the second prompt; the test does not
    // send it.
    EXPECT_EQ(from_first_prompt(r.out), "zarnell 1 -> a\nzarnell 2 -> quit\nzarnell-23 done\n");
    EXPECT_EQ(r.status, 0);

    // A last line without its newline still runs.
    r = pipe("echo a\necho b");
    EXPECT_EQ(strip_prompts(from_first_prompt(r.out)), "a\nb\nquit\nzarnell-23 done\n");
    EXPECT_EQ(r.status, 0);
}

// One row of the tables below. All rows expect status 0, also those that provoke an error message:
// a failed command does not make a piped session fail.
struct PipeCase {
    const char* what;
    const char* input;
    const char* out;  // standard output without prompts, the spinit line and the quit lines
    const char* err;  // text standard error must hold ("" for none expected)
    int status;
};

// Joins the fixture with the table parameter, so each row runs with its own fresh home and working
// directory.
class PipeCases : public ProgramTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeCases, Run)
{
    const PipeCase& c = GetParam();
    ProgramResult r = pipe(c.input);
    std::string out = strip_prompts(from_first_prompt(r.out));
    std::string tail = "quit\nzarnell-23 done\n";
    // A shorter output would make the subtractions below wrap around, so the test stops here.
    ASSERT_GE(out.size(), tail.size()) << out;
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(out.substr(0, out.size() - tail.size()), c.out) << c.what << "\nstderr:\n" << r.err;
    // The text may stand anywhere in standard error, so other messages around it do no harm.
    if (*c.err) {
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << "\nstderr:\n" << r.err;
    }
    EXPECT_EQ(r.status, c.status) << c.what;
}

// In the goto row n is 0 at first, so the if block is skipped, n becomes 1 and the jump to top
// prints "pass" a second time; now the condition holds and the jump to done ends it. In the
// foreach row the inner repeat finishes both passes for i = 1 before i = 2, which gives 1 1 2 2.
INSTANTIATE_TEST_SUITE_P(
    Control, PipeCases,
    ::testing::Values(
        PipeCase { "repeat runs its body three times", "repeat 3\necho x\nend\n", "x\nx\nx\n", "", 0 },
        PipeCase { "a repeat inside foreach", "foreach i 1 2\nrepeat 2\necho $i\nend\nend\n", "1\n1\n2\n2\n", "", 0 },
        PipeCase { "break of more levels than loops", "while 1\nbreak 2\nend\n", "",
                   "Error: break not in loop or too many break levels given\n", 0 },
        PipeCase { "goto an unknown label", "goto nowhere\n", "", "Error: label nowhere not found\n", 0 },
        PipeCase { "end without a block", "end\n", "", "Error: no block to end.\n", 0 },
        PipeCase { "cdump inside a repeat counts the passes left", "repeat 3\ncdump\nend\n",
                   "repeat 3 (2 left to do)\n  cdump\nend\n"
                   "repeat 3 (1 left to do)\n  cdump\nend\n"
                   "repeat 3 (0 left to do)\n  cdump\nend\n",
                   "", 0 },
        PipeCase { "if 0 takes the else part", "if 0\necho a\nelse\necho b\nend\n", "b\n", "", 0 },
        PipeCase { "begin and endif are aliases of an if block", "begin\necho in\nendif\n", "in\n", "", 0 },
        PipeCase { "a goto back to a label re-runs what follows it",
                   "repeat 1\nset n = 0\nlabel top\necho pass\nif $n\ngoto done\nend\nset n = 1\ngoto top\n"
                   "label done\nend\n",
                   "pass\npass\n", "", 0 },
        PipeCase { "a condition naming no vector is false", "if abc\necho yes\nelse\necho no\nend\n", "no\n",
                   "Error: no such vector abc", 0 },
        PipeCase { "a condition is an expression", "let a = 3\nif a gt 2\necho big\nend\nif a lt 2\necho small\nend\n",
                   "big\n", "", 0 }));

// A mil is 25.4e-6 m, so 2mil becomes 5.08E-05. In the list row $#c is the number of elements, 3,
// and $c[2] counts from 1 and gives x. $?reltol tests whether a variable is set, so 0 shows that
// the refused option was not stored.
INSTANTIATE_TEST_SUITE_P(
    Variables, PipeCases,
    ::testing::Values(
        PipeCase { "booleans, reals and lists of set", "set a b = 2 c = ( 1 x 3 )\necho $#c $c[2] $b\n", "3 x 2\n",
                   "", 0 },
        PipeCase { "a scale suffix is parsed", "set n = 2mil\necho $n\n", "5.08E-05\n", "", 0 },
        PipeCase { "strcmp sets an integer", "strcmp r abc abd\necho $r\n", "-1\n", "", 0 },
        PipeCase { "an unknown variable drops the command", "echo $nosuch\n", "",
                   "Error: nosuch: no such variable.\n", 0 },
        PipeCase { "plots is read-only", "set plots = x\n", "", "Error: plots is a read-only variable.\n", 0 },
        PipeCase { "a simulator option needs a circuit", "set reltol = 1e-4\necho $?reltol\n", "0\n",
                   "Simulation parameter \"reltol\" can't be set until\na circuit has been loaded.\n", 0 },
        PipeCase { "a value set is seen by the next command of the line", "set x = 1 ; echo $x\n", "1\n", "", 0 },
        PipeCase { "a ; that comes out of a value does not split", "set x = \"a;b\"\necho $x\n", "a;b\n", "", 0 }));

// With !-2 the third line goes back two events to "echo a"; the expanded line is printed before it
// runs, hence "echo a" and then "a". In the brace row the inner pair gives cd and ce, and the
// outer one puts a and f around b, cd and ce. In the alias !:1 stands for the first argument, y.
INSTANTIATE_TEST_SUITE_P(
    Words, PipeCases,
    ::testing::Values(
        PipeCase { "!-2 is the line before the previous one", "echo a\necho b\n!-2\n", "a\nb\necho a\na\n", "", 0 },
        PipeCase { "an alias given as one quoted word", "alias ll 'echo !:1 x'\nll y\n", "y x\n", "", 0 },
        PipeCase { "nested braces", "echo a{b,c{d,e}}f\n", "abf acdf acef\n", "", 0 },
        PipeCase { "backquotes are removed, the command is not run", "echo `date`\n", "date\n", "", 0 }));

// The rows with a message in standard error expect no output at all from the failed command. In
// the let row the assignment alone is enough, and print shows the stored value.
INSTANTIATE_TEST_SUITE_P(
    Commands, PipeCases,
    ::testing::Values(
        PipeCase { "eprint before any analysis", "eprint x\n", "ERROR - no event-driven results\n", "", 0 },
        PipeCase { "an unknown name", "frob\n", "", "frob: no such command available in zarnell\n", 0 },
        PipeCase { "too many arguments", "shift a b c\n", "", "shift: too many args.\n", 0 },
        PipeCase { "an implicit let", "a = 3\nprint a\n", "a = 3.000000e+00\n", "", 0 },
        PipeCase { "several names for source", "source a b\n", "", "a: No such file or directory\n", 0 }));

// Both scripts are found in the fixture folder by name alone. argtest prints the number of its
// arguments and then the first one. The line after the overflow still runs, so only the nested
// scripts are given up.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PipeCases,
    ::testing::Values(
        PipeCase { "a script along sourcepath gets argc and argv", "argtest a b\n", "2 a\n", "", 0 },
        PipeCase { "a script that runs itself stops at the full stack", "self\necho after\n", "after\n",
                   "Error: stack overflow -- max depth = 256\n", 0 }));

// The environment test above only checks that the line runs; here the
// value itself.
TEST_F(ProgramTest, EnvironmentVariableGivesItsText)
{
    // The home folder is made anew for each test, so its name cannot stand in the tables of fixed
    // strings.
    ProgramResult r = pipe("echo $HOME\n");
    EXPECT_EQ(strip_prompts(from_first_prompt(r.out)), home + "\nquit\nzarnell-23 done\n");
}

TEST_F(ProgramTest, EndOfInputInsideABlockClearsItAndFails)
{
    // The input stops with the repeat still open, as no end is sent. The body must not run, and
    // unlike the errors in the tables this makes the exit status 1.
    ProgramResult r = pipe("repeat 2\necho x");
    EXPECT_EQ(r.out.find("x\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Warning: clearing control structures\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Warning: EOF before block terminated\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
}

TEST_F(ProgramTest, OverflowMessageIsPrintedOnce)
{
    ProgramResult r = pipe("self\necho after\n");
    std::string message = "Error: stack overflow -- max depth = 256\n";
    size_t first = r.err.find(message);
    ASSERT_NE(first, std::string::npos) << r.err;
    // The table row for this script only asks that the message is present. Here a second copy is
    // ruled out, as might come from each level on the way back.
    EXPECT_EQ(r.err.find(message, first + 1), std::string::npos);
}

TEST_F(ProgramTest, RedirectionWritesAppendsAndRespectsNoclobber)
{
    // noclobber is set after the first two redirections, so only the third meets an existing file
    // under it and is refused. The file then still holds "hi" from the first and "more" from the
    // append.
    ProgramResult r = pipe("echo hi > f.txt\necho more >> f.txt\nset noclobber\necho again > f.txt\n");
    EXPECT_NE(r.err.find("Error: f.txt: file exists\n"), std::string::npos) << r.err;
    TempDir* d = &dir;
    EXPECT_EQ(d->read("work/f.txt"), "hi\nmore\n");
    EXPECT_EQ(strip_prompts(from_first_prompt(r.out)), "quit\nzarnell-23 done\n");
}

TEST_F(ProgramTest, OverLongLineRunsNothingAndWarnsOnce)
{
    // The command is 1105 characters long, with "echo " in front of the 1100 x. No x may appear in
    // the output, so the line is not cut short and run either; the next line must work as usual.
    ProgramResult r = pipe("echo " + std::string(1100, 'x') + "\necho ok\n");
    std::string warning = "Warning: line too long.\n";
    size_t first = r.err.find(warning);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(warning, first + 1), std::string::npos);
    EXPECT_EQ(r.out.find('x'), std::string::npos);
    EXPECT_EQ(strip_prompts(from_first_prompt(r.out)), "ok\nquit\nzarnell-23 done\n");
}

TEST_F(ProgramTest, StartupRunsSpinitAndSetsSourcepath)
{
    ProgramResult r = pipe("echo $sourcepath\n");
    // Twelve characters are the message with its newline, so nothing is printed before spinit
    // runs. It runs although the default arguments hold -n.
    EXPECT_EQ(r.out.substr(0, 12), "from-spinit\n");
    EXPECT_NE(r.out.find(". " + fixtureScripts + " "), std::string::npos) << r.out;

    std::string input = dir.sub("input");
    // Only the second run sees this variable; its folder is then the last entry of sourcepath.
    env.push_back({ "ZARNELL_INPUT_DIR", input });
    r = pipe("echo $sourcepath\n");
    EXPECT_EQ(strip_prompts(from_first_prompt(r.out)),
              ". " + fixtureScripts + " " + input + "\nquit\nzarnell-23 done\n");
}

TEST_F(ProgramTest, MissingSpinitIsNotedAndStartupGoesOn)
{
    // The list is replaced as a whole, so that SPICE_SCRIPTS occurs once and names the empty
    // folder.
    env = { { "HOME", home }, { "SPICE_SCRIPTS", dir.sub("empty-scripts") } };
    ProgramResult r = pipe("echo up\n");
    EXPECT_NE(r.err.find("Note: can't find init file.\n"), std::string::npos) << r.err;
    EXPECT_EQ(strip_prompts(from_first_prompt(r.out)), "up\nquit\nzarnell-23 done\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, InitFileInHomeRunsUnlessNoSpiceinit)
{
    dir.write("home/.spiceinit", "echo from-home-init\n");
    // The same init file is in place for both runs. The first proves that it works, so its silence
    // in the second is due to -n.
    ProgramResult r = pipe("echo x\n", { "-p" });
    EXPECT_NE(r.out.find("from-home-init\n"), std::string::npos) << r.out;
    r = pipe("echo x\n", { "-p", "-n" });
    EXPECT_EQ(r.out.find("from-home-init"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, DeckFilesNamedOnTheCommandLineAreSourced)
{
    dir.write("work/first.cir", "first deck\n.control\necho from first\n.endc\n");
    // This file starts with a resistor and has no title line, since its first line is not the
    // first of the joined deck.
    dir.write("work/second.cir", "r1 1 0 1k\n.control\necho from second\n.endc\n");
    ProgramResult r = pipe("echo prompt\n", { "-p", "-n", "first.cir", "second.cir" });
    // One deck of both files: the first file's title, both control blocks.
    EXPECT_EQ(strip_prompts(from_first_prompt(r.out)), "prompt\nquit\nzarnell-23 done\n");
    EXPECT_NE(r.out.find("from first\nfrom second\n"), std::string::npos) << r.out;
    // The circuit of the joined deck is built under the first file's title.
    EXPECT_NE(r.out.find("Circuit: first deck"), std::string::npos) << r.out;
    r = pipe("", { "-p", "-n", "missing.cir" });
    EXPECT_NE(r.err.find("missing.cir: No such file or directory"), std::string::npos) << r.err;
    // In a piped session a missing deck is only reported, while the same mistake with -b ends with
    // status 1.
    EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, HelpAndVersion)
{
    ProgramResult r = pipe("", { "-h" });
    // The 38 characters reach one past the newline, so the start of the second line is checked as
    // well.
    EXPECT_EQ(r.out.substr(0, 38), "Usage: zarnell [OPTION]... [FILE]...\nS");
    EXPECT_EQ(r.status, 0);
    r = pipe("", { "--version" });
    EXPECT_EQ(r.out.substr(0, 42), "zarnell compiled from zarnell revision 23\n");
    EXPECT_EQ(r.status, 0);
}

// Twenty variables and more: the seven that start-up sets and these.
const char* const manyVariables = "set v01 v02 v03 v04 v05 v06 v07 v08 v09 v10 v11 v12 v13 v14 v15\n";

TEST_F(ProgramTest, PipedListingNeverStops)
{
    // With a height of 10 the listing is longer than a page. The last variable and the next
    // command must both come through without a stop.
    ProgramResult r = pipe(std::string("set height = 10\n") + manyVariables + "set\necho next\n");
    std::string out = strip_prompts(from_first_prompt(r.out));
    EXPECT_EQ(out.find("hit return for more"), std::string::npos) << out;
    EXPECT_NE(out.find("  v15\n"), std::string::npos) << out;
    EXPECT_NE(out.find("next\n"), std::string::npos) << out;
}

TEST_F(ProgramTest, TerminalSessionPromptsAndPages)
{
    PtySession pty(program, { "-n" }, env, work);
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.expect("zarnell 1 -> ")) << pty.transcript();
    // A width wide enough for the longest variable line, so that every
    // variable takes one line of the page.
    pty.send("set height = 10 width = 300\n");
    ASSERT_TRUE(pty.expect("zarnell 2 -> ")) << pty.transcript();
    pty.send(manyVariables);
    ASSERT_TRUE(pty.expect("zarnell 3 -> ")) << pty.transcript();
    pty.send("set\n");
    ASSERT_TRUE(pty.expect("\r\n")) << pty.transcript();  // the echo of the typed line
    ASSERT_TRUE(pty.expect("-- hit return for more, ? for help --")) << pty.transcript();
    // Before the page prompt: eight lines of the listing.
    std::string transcript = pty.transcript();
    // The listing is located by its prompt and typed command together, which leaves out the output
    // of the commands before it.
    size_t listing = transcript.rfind("zarnell 3 -> set\r\n");
    ASSERT_NE(listing, std::string::npos) << transcript;
    std::string page = transcript.substr(listing);
    size_t lines = 0;
    // Each step moves on by the two characters of a line end, so each one is counted once.
    for (size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2))
        lines++;
    EXPECT_EQ(lines, 1u + 8u) << page;  // the typed line's end, then 8 lines before the prompt's own
    pty.send("q\n");
    ASSERT_TRUE(pty.expect("zarnell 4 -> ")) << pty.transcript();
    // The text is cut after the page prompt because the typed set line, echoed earlier, contains
    // v15 too. After q the rest of the listing must not appear.
    std::string rest = pty.transcript().substr(pty.transcript().rfind("for help --"));
    EXPECT_EQ(rest.find("v15"), std::string::npos) << rest;
    pty.send("quit\n");
    EXPECT_TRUE(pty.expect("zarnell-23 done")) << pty.transcript();
    EXPECT_EQ(pty.wait(), 0);
}

TEST_F(ProgramTest, IgnoreeofAtTheTerminal)
{
    PtySession pty(program, { "-n" }, env, work);
    ASSERT_TRUE(pty.expect("zarnell 1 -> ")) << pty.transcript();
    pty.send("set ignoreeof\n");
    ASSERT_TRUE(pty.expect("zarnell 2 -> ")) << pty.transcript();
    // Byte 4 is Ctrl-D. On an empty line the terminal reports it to the program as an end of
    // input.
    pty.send("\x04");
    ASSERT_TRUE(pty.expect("Use \"quit\" to quit.")) << pty.transcript();
    ASSERT_TRUE(pty.expect("zarnell 2 -> ")) << pty.transcript();  // the empty line takes no event
    pty.send("unset ignoreeof\n");
    ASSERT_TRUE(pty.expect("zarnell 3 -> ")) << pty.transcript();
    pty.send("\x04");
    // The same key now ends the session, and the program prints the "quit" itself.
    EXPECT_TRUE(pty.expect("quit\r\nzarnell-23 done")) << pty.transcript();
    EXPECT_EQ(pty.wait(), 0);
}

} // namespace
