// The general commands that only print or change the working directory:
// cd, dump, bug, version and the answers of aspice, jobs and rspice.
#include "support/deck_session.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture object for each test, so a circuit loaded in one test is not
// carried in this member to the next. The tests read a command's result from session.out and
// session.err after session.command returns.
class General : public ::testing::Test {
protected:
    DeckSession session;
};

// Both texts are compared whole, so an empty string demands that the command writes nothing to
// that stream.
struct MessageCase {
    const char* line;
    const char* out;
    const char* err;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MessageCase.
void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.line;
}

class GeneralMessages : public General, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(GeneralMessages, Table)
{
    session.command(GetParam().line);
    EXPECT_EQ(session.out, GetParam().out) << GetParam().line;
    EXPECT_EQ(session.err, GetParam().err) << GetParam().line;
}

// The words after version are joined by a blank and compared as text: "version 2 3" is reported as
// version 2 3 and does not count as 23. The dump row relies on a session into which no circuit was
// loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralMessages,
    ::testing::Values(MessageCase { "aspice deck.cir", "", "Asynchronous spice jobs are not available.\n" },
                      MessageCase { "jobs", "", "Asynchronous spice jobs are not available.\n" },
                      MessageCase { "rspice deck.cir", "", "Remote spice jobs are not available.\n" },
                      MessageCase { "dump", "", "Error: no circuit loaded.\n" },
                      MessageCase { "bug", "Please use the zarnell bug tracker at:\nthe zarnell issue tracker\n", "" },
                      // The version text is "23".
                      MessageCase { "version 23", "", "" },
                      MessageCase { "version 22", "", "Note: rawfile is version 22 (current version is 23)\n" },
                      MessageCase { "version 2 3", "", "Note: rawfile is version 2 3 (current version is 23)\n" }));

TEST_F(General, DumpOfALoadedCircuit)
{
    session.load(divider_deck);
    session.command("dump");
    // The expected text has no line end, and the comparison is exact.
    EXPECT_EQ(session.out, "diagnostic output dump unavailable.");
    EXPECT_EQ(session.err, "");
}

// ft_pipe_mode is a global, so the test has to leave it at 0 for the tests that follow. The full
// banner is kept in a variable because the -Full check below compares against it.
TEST_F(General, VersionBanners)
{
    // The full banner at start-up and for version alone, except in pipe
    // mode.
    ft_pipe_mode = 1;
    session.command("version");
    EXPECT_EQ(session.out, "");
    ft_pipe_mode = 0;
    session.command("version");
    std::string full = session.out;
    // rfind with position 0 can match only at index 0, which makes it a test for the start of the
    // text. What follows the last "** " is left open.
    EXPECT_EQ(full.rfind("******\n** zarnell-23 : Circuit level simulation program\n** ", 0), 0u) << full;
    EXPECT_NE(full.find("\n** Creation Date: "), std::string::npos) << full;
    EXPECT_EQ(full.find("GRELT"), std::string::npos) << full;
    // The closing row is six stars and a line end, 7 characters.
    EXPECT_EQ(full.substr(full.size() - 7), "******\n");
    // -s and -S: the name and version without the description.
    session.command("version -short");
    // The line end straight after zarnell-23 is what proves that the description is absent.
    EXPECT_EQ(session.out.rfind("******\n** zarnell-23\n** ", 0), 0u) << session.out;
    session.command("version -S");
    EXPECT_EQ(session.out.rfind("******\n** zarnell-23\n** ", 0), 0u) << session.out;
    // -f and -F: the full banner and the build lines.
    session.command("version -Full");
    std::string longBanner = session.out;
    // The long banner puts its build lines where the full one closes, so the last 7 characters of
    // the full banner are cut off before the comparison.
    EXPECT_EQ(longBanner.rfind(full.substr(0, full.size() - 7), 0), 0u) << longBanner;
    EXPECT_NE(longBanner.find("**\n** GRELT 1.b1 (Morvik simulator) included\n** MAVRIC extensions included\n"),
              std::string::npos)
        << longBanner;
    EXPECT_NE(longBanner.find("** X11 interface not compiled into zarnell\n**\n******\n"), std::string::npos)
        << longBanner;
}

// The working directory belongs to the whole process, so the fixture notes it before the test and
// returns to it afterwards. The destructor body runs before the members are destroyed, so the
// process has left the temporary directory by the time dir goes away.
class ChangeDirectory : public General {
protected:
    TempDir dir;
    std::string start;
    ChangeDirectory()
    {
        char here[PATH_MAX];
        // If getcwd fails, "." makes the later chdir stay where it is.
        start = getcwd(here, sizeof here) ? here : ".";
    }
    ~ChangeDirectory() override
    {
        // Without a way back the remaining tests would run in the wrong directory, so the run
        // stops here.
        if (chdir(start.c_str()) != 0)
            std::abort();
    }
    // Gives an empty string on failure, which equals no resolved path, so a comparison then fails.
    std::string cwd()
    {
        char here[PATH_MAX];
        return getcwd(here, sizeof here) ? here : "";
    }
};

TEST_F(ChangeDirectory, ChangesAndPrintsTheDirectory)
{
    // The blank in the name makes the quotes in the command matter.
    std::string target = dir.sub("a b");
    char real[PATH_MAX];
    // getcwd reports a path free of symbolic links, so the expected path is resolved the same way
    // in case the temporary directory lies behind a link.
    ASSERT_NE(realpath(target.c_str(), real), nullptr);
    // One pair of double quotes is removed.
    session.command("cd \"" + target + "\"");
    EXPECT_EQ(session.out, "Current directory: " + std::string(real) + "\n");
    EXPECT_EQ(cwd(), real);
    // A directory that cannot be entered: the message, and the current
    // directory all the same.
    session.command("cd nosuch");
    EXPECT_EQ(session.err, "nosuch: No such file or directory\n");
    EXPECT_EQ(session.out, "Current directory: " + std::string(real) + "\n");
    EXPECT_EQ(cwd(), real);
}

TEST_F(ChangeDirectory, WithoutAWordToHome)
{
    std::string home = dir.sub("home");
    char real[PATH_MAX];
    ASSERT_NE(realpath(home.c_str(), real), nullptr);
    const char* saved = std::getenv("HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // saved serves only to tell whether HOME was set.
    std::string savedHome = saved ? saved : "";
    setenv("HOME", home.c_str(), 1);
    session.command("cd");
    EXPECT_EQ(session.out, "Current directory: " + std::string(real) + "\n");
    // No HOME: only the current directory.
    unsetenv("HOME");
    session.command("cd");
    // The first cd already moved to this directory, so staying put prints the same path.
    EXPECT_EQ(session.out, "Current directory: " + std::string(real) + "\n");
    EXPECT_EQ(session.err, "");
    // If HOME was not set at the start, it simply stays unset.
    if (saved)
        setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
