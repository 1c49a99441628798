// The stop, trace, save, iplot, status and delete commands, as status
// lists what they made.
#include "support/frontend_session.h"

#include "frontend/breaks/breakpoints.h"

#include <gtest/gtest.h>

namespace {

// Drives the breakpoint commands from text: run splits a line into words and passes them to a com_
// function, and status reads the result back through com_sttus, one line for each entry. Refusals
// are checked on stderr and, where nothing may be recorded, by db_list being null. Entries pile up
// in that list over the commands of one test. TearDown empties it for the next test, whose
// expected numbers start at 1 again.
class DbCommands : public ::testing::Test {
protected:
    FrontendSession session;
    void TearDown() override { db_reset(); }

    void run(void (*handler)(WordListNode*), const char* text)
    {
        WordListNode* words = cp_lex_line(text);
        // An empty line can come back as a node without a word. The handlers get null instead,
        // which stands for no arguments, as in the delete and step tests.
        if (words && !words->word) {
            wordlist_free(words);
            words = nullptr;
        }
        handler(words);
        wordlist_free(words);
    }
    std::string status()
    {
        // The first call throws away what earlier commands printed, so the second returns the
        // listing alone.
        session.output();
        com_sttus(nullptr);
        return session.output();
    }
};

struct StopCase {
    const char* words;
    const char* listed;  // the status line, "" when the words are refused
};

class StopForms : public DbCommands, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopForms, ListedOrRefused)
{
    testing::internal::CaptureStderr();
    run(com_stop, GetParam().words);
    std::string err = testing::internal::GetCapturedStderr();
    if (*GetParam().listed) {
        EXPECT_EQ(err, "") << GetParam().words;
        EXPECT_EQ(status(), std::string(GetParam().listed) + "\n") << GetParam().words;
    } else {
        EXPECT_EQ(err, "Syntax error parsing breakpoint specification.\n") << GetParam().words;
        // A refused command must leave nothing behind, not even the conditions read before the bad
        // word.
        EXPECT_EQ(db_list, nullptr) << GetParam().words;
    }
}

// The listing shows a normal form, not the typed words: le becomes <=, and 1u becomes 1e-06. A
// number may stand on either side of the relation.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopForms,
    ::testing::Values(StopCase { "after 100 when v(out) gt 2.5", "1    stop after 100 when v(out) > 2.5" },
                      StopCase { "when v(1)=0.5", "1    stop when v(1) = 0.5" },    // written together
                      StopCase { "when a=b after 3", "1    stop when a = b after 3" },
                      StopCase { "when time = 1u", "1    stop when time = 1e-06" },  // a number
                      StopCase { "when 2 le v(x)", "1    stop when 2 <= v(x)" },
                      StopCase { "after 7", "1    stop after 7" },
                      StopCase { "foo", "" },                   // not a condition
                      StopCase { "after", "" },                 // nothing after the keyword
                      StopCase { "after 1x", "" },              // not decimal digits
                      StopCase { "when a eq", "" },             // the second operand missing
                      StopCase { "when a zz b", "" },           // no such relation
                      StopCase { "after 5 foo", "" }));         // one bad word refuses all

TEST_F(DbCommands, NumbersCountPerWordAndPerBreakpoint)
{
    run(com_trace, "a b");
    run(com_stop, "after 10");
    run(com_iplot, "x y");
    run(com_save, "v(out) \"all\"");
    run(com_trace, "all");
    // A stop takes one number however many conditions it has, while trace and save take one for
    // each word. Eight numbers are used up, but the two of iplot share a line, so seven lines
    // appear.
    EXPECT_EQ(status(), "1    trace a\n"
                        "2    trace b\n"
                        "3    stop after 10\n"
                        "5    iplot y x\n"    // x took 4: the entry of the last node carries the number
                        "6    save v(out)\n"
                        "7    save all\n"     // without its quotes
                        "8    trace all\n");
}

TEST_F(DbCommands, DeleteByNumberAndAll)
{
    run(com_trace, "a b c");
    testing::internal::CaptureStderr();
    // 2 removes the second trace, 3x is reported and leaves trace 3 alone, and 99 matches nothing
    // and is passed over silently. The entries that remain keep their numbers.
    run(com_delete, "2 3x 99");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: 3x isn't a number.\n");
    EXPECT_EQ(status(), "1    trace a\n3    trace c\n");
    run(com_delete, "all");
    EXPECT_EQ(db_list, nullptr);
    testing::internal::CaptureStderr();
    run(com_delete, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: no debugs in effect\n");
}

TEST_F(DbCommands, StepWithoutACircuit)
{
    testing::internal::CaptureStderr();
    run(com_step, "5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: there aren't any circuits loaded.\n");
    // The counters are set even though the command fails for want of a circuit.
    EXPECT_EQ(ft_step_count, 5);
    EXPECT_EQ(ft_step_left, 5);
    // Without an argument the count is one step.
    run(com_step, "");
    EXPECT_EQ(ft_step_left, 1);
}

} // namespace
