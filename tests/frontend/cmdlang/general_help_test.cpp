// The help family: help and tutorial, oldhelp and newhelp, over the rows of
// the command table that stand before "while".
#include "support/deck_session.h"
#include "support/program_runner.h"

#include "frontend/cmdlang/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Help : public ::testing::Test {
protected:
    VectorSession session;

    std::string out;
    std::string err;
    void run(const std::string& line)
    {
        testing::internal::CaptureStderr();
        cp_evloop(line.c_str());
        err = testing::internal::GetCapturedStderr();
        out = session.output();
    }
};

// The command names of a listing: the first word of each line after the
// introduction (a help text may end in a line end of its own: empty lines
// are no rows).
std::vector<std::string> listed_names(const std::string& text, size_t introLines)
{
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string line;
    for (size_t i = 0; i < introLines; i++)
        std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty())
            names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

struct WordCase {
    const char* line;
    const char* out;
};

void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << c.line;
}

class HelpWords : public Help, public ::testing::WithParamInterface<WordCase> {};

TEST_P(HelpWords, Table)
{
    run(GetParam().line);
    EXPECT_EQ(out, GetParam().out) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpWords,
    ::testing::Values(WordCase { "oldhelp bug", "bug : Report a zarnell bug.\n\n" },  // the program name filled in
                      WordCase { "newhelp bug", "bug : Report a zarnell bug.\n\n" },
                      // A row without its handler is found all the same.
                      WordCase { "oldhelp plot", "plot expr ... [vs expr] [xl xlo xhi] [yl ylo yhi] : Plot things.\n\n" },
                      // The control keywords and the rows after them are not walked.
                      WordCase { "oldhelp while", "Sorry, no help for while.\n\n" },
                      WordCase { "oldhelp cdump devhelp", "Sorry, no help for cdump.\nSorry, no help for devhelp.\n\n" },
                      WordCase { "oldhelp nosuch quit", "Sorry, no help for nosuch.\nquit : Quit zarnell.\n\n" }));

TEST_F(Help, AnAliasIsNamed)
{
    run("alias ll echo x");
    run("oldhelp ll");
    EXPECT_EQ(out, "ll is aliased to echo x\n\n");
}

TEST_F(Help, HelpAndTutorialFallBackToTheCommandTexts)
{
    // No help directory at all: a note, then the texts.
    char* saved = ft_help_dir;
    ft_help_dir = nullptr;
    run("help bug");
    EXPECT_EQ(err, "Note: defaulting to old help.\n\n");
    EXPECT_EQ(out, "bug : Report a zarnell bug.\n\n");
    ft_help_dir = saved;
    // A usable directory: the texts without a note (there is no browser).
    run("set helppath = /usr/share/doc");
    run("tutorial bug");
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "bug : Report a zarnell bug.\n\n");
    // A tilde form that cannot be resolved (quoted, or the command line's
    // own tilde expansion would take it).
    run("set helppath = '~nosuchuser/help'");
    run("help bug");
    EXPECT_EQ(err, "Note: can't find help dir ~nosuchuser/help\nDefaulting to old help.\n\n");
    EXPECT_EQ(out, "bug : Report a zarnell bug.\n\n");
    run("set nonomatch");
    run("help bug");
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
}

TEST_F(Help, OldhelpListsTheMajorRowsInNameOrder)
{
    run("oldhelp");
    EXPECT_EQ(out.rfind("For a complete description read the User's Manual.\n"
                        "For a list of all commands type \"help all\", for a short\n"
                        "description of \"command\", type \"help command\".\n",
                        0),
              0u)
        << out;
    std::vector<std::string> names = listed_names(out, 3);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << out;
    // let is a major row, alias is not; while is not walked.
    EXPECT_NE(std::find(names.begin(), names.end(), "let"), names.end()) << out;
    EXPECT_EQ(std::find(names.begin(), names.end(), "alias"), names.end()) << out;
    EXPECT_EQ(std::find(names.begin(), names.end(), "while"), names.end()) << out;
    // all: every walked row, without the second part of the introduction.
    run("oldhelp all");
    EXPECT_EQ(out.rfind("For a complete description read the User's Manual.\nac [.ac line args]", 0), 0u) << out;
    std::vector<std::string> every = listed_names(out, 1);
    EXPECT_EQ(every.size(), 87u);
    EXPECT_TRUE(std::is_sorted(every.begin(), every.end()));
}

TEST_F(Help, NewhelpByLevelAndEnvironment)
{
    // Level 1 with only the constants: the rows of help word 0x1000 and the
    // 0x1002 row (load) of environment 2.
    run("newhelp");
    EXPECT_EQ(listed_names(out, 3), (std::vector<std::string> { "codemodel", "display", "eprint", "load", "print",
                                                                 "quit", "tutorial" }))
        << out;
    // Once results exist, environment 1: plot instead of load.
    add_plot("tran1");
    run("newhelp");
    EXPECT_EQ(listed_names(out, 3), (std::vector<std::string> { "codemodel", "display", "eprint", "plot", "print",
                                                                 "quit", "tutorial" }))
        << out;
    // Intermediate: the 0x2000 rows join (let, help ...), not the 0x4000
    // ones (alias); advanced: alias too.
    run("set level = intermediate");
    run("newhelp");
    std::vector<std::string> middle = listed_names(out, 3);
    EXPECT_NE(std::find(middle.begin(), middle.end(), "let"), middle.end()) << out;
    EXPECT_EQ(std::find(middle.begin(), middle.end(), "alias"), middle.end()) << out;
    run("set level = advanced");
    run("newhelp");
    std::vector<std::string> advanced = listed_names(out, 3);
    EXPECT_NE(std::find(advanced.begin(), advanced.end(), "alias"), advanced.end()) << out;
    EXPECT_EQ(advanced.size(), 86u);  // every walked row but load, of environment 2
}

} // namespace
