// Control structures built and run by the command loop, line by line as a
// command file gives them.
#include "support/frontend_session.h"

#include "frontend/cmdlang/control.h"

#include <gtest/gtest.h>

namespace {

// Runs the lines at the current control level and gives the command output.
std::string run(FrontendSession& session, const std::vector<std::string>& lines)
{
    // Each line is a separate call, so an open block has to survive from one call to the next
    // until its end arrives.
    for (const std::string& line : lines)
        cp_evloop(line.c_str());
    return session.output();
}

// One script with the exact command output and the exact stderr text it must produce. An empty err
// means that no message is allowed.
struct ControlCase {
    const char* what;
    std::vector<std::string> lines;
    const char* out;
    const char* err;
};

class Control : public ::testing::TestWithParam<ControlCase> {};

TEST_P(Control, Runs)
{
    FrontendSession session;
    const ControlCase& c = GetParam();
    testing::internal::CaptureStderr();
    std::string out = run(session, c.lines);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, c.out) << c.what;
    EXPECT_EQ(err, c.err) << c.what;
}

// In the nested loops strcmp sets c to 0 when j is 1, so the echo runs. When j is 2, c is not 0
// and continue 2 moves on to the next i, which leaves one line for each i. A repeat without a
// count has no limit of its own, so those cases must leave it by break or goto. The goto also
// passes over the echo between the loop and the label, so skipped is not printed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Control,
    ::testing::Values(
        ControlCase { "if takes its body", { "if 1", "echo a", "else", "echo b", "end" }, "a\n", "" },
        ControlCase { "if 0 takes the else part", { "if 0", "echo a", "else", "echo b", "end" }, "b\n", "" },
        ControlCase { "else outside an if", { "else" }, "",
                      "Error: misplaced else.\nWarning: ignoring previous error\n" },
        ControlCase { "a second else is refused and its block takes the next line",
                      { "if 0", "else", "echo b", "else", "echo c", "end" }, "b\nc\n", "Error: misplaced else.\n" },
        ControlCase { "a negative repeat count", { "repeat -2", "echo x", "end" }, "",
                      "Error: can't repeat a negative number of times\n" },
        ControlCase { "a repeat count that is no number", { "repeat many", "echo x", "end" }, "",
                      "Error: bad repeat argument many\n" },
        ControlCase { "continue and break inside nested loops",
                      { "foreach i 1 2 3", "foreach j 1 2", "strcmp c $j 1", "if $c", "continue 2", "end",
                        "echo $i $j", "end", "end" },
                      "1 1\n2 1\n3 1\n", "" },
        ControlCase { "break 1 leaves the inner loop only",
                      { "foreach i 1 2", "repeat", "echo $i", "break", "end", "end" }, "1\n2\n", "" },
        ControlCase { "dowhile runs its body before the test", { "dowhile 0", "echo once", "end" }, "once\n", "" },
        ControlCase { "a while without a condition", { "while", "echo x", "end" }, "",
                      "Error: missing while condition, 'false' will be assumed.\n" },
        ControlCase { "an empty repeat warns", { "repeat 2", "end" }, "",
                      "Warning: Executing empty 'repeat' block.\n"
                      "         (Use a label statement as a no-op to suppress this warning.)\n" },
        ControlCase { "break 0 is a no-op", { "repeat 1", "break 0", "echo after", "end" }, "after\n",
                      "Warning: break 0 a no-op\n" },
        ControlCase { "a goto leaves the loop to a label after it",
                      { "repeat 1", "repeat", "echo in", "goto out", "end", "echo skipped", "label out", "echo out",
                        "end" },
                      "in\nout\n", "" },
        ControlCase { "junk after label", { "label a b" }, "", "Warning: ignored extra junk after label.\n" },
        ControlCase { "a label without a name", { "label" }, "", "Error: missing label.\n" }));

TEST(ControlLoop, ConditionIsAnExpression)
{
    FrontendSession session;
    int32_t two = 2;
    cp_vset(&two, "n", CP_INT);
    // A value is true when some part of it is not zero. (0,1) is true through its imaginary part,
    // $n - 2 is 0 with n set to 2, and vector(3) holds 0, 1, 2 and so is true, while vector(1)
    // holds just 0.
    struct {
        const char* line;
        bool truth;
    } cases[] = { { "1", true },        { "0", false },         { "$n", true },      { "0.0", false },
                  { "1k", true },       { "-1", true },         { "1 + 1", true },   { "$n - 2", false },
                  { "3 > 2", true },    { "2 >= 3", false },    { "(0,1)", true },   { "(0,0)", false },
                  { "vector(3)", true }, { "vector(1)", false } };
    for (const auto& c : cases) {
        WordListNode* words = cp_lex_line(c.line);
        // The words stay with the caller, who frees them after the test.
        EXPECT_EQ(cp_condition_true(words), c.truth) << c.line;
        wordlist_free(words);
    }
    // A name that designates no vector is false, and says so.
    testing::internal::CaptureStderr();
    WordListNode* unknown = cp_lex_line("nosuch");
    EXPECT_FALSE(cp_condition_true(unknown));
    wordlist_free(unknown);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nosuch"), std::string::npos);
}

TEST(ControlLoop, BlockPromptCountsOpenBlocks)
{
    FrontendSession session;
    // These blocks are left without an end on purpose, so that three are open when the prompt is
    // made.
    for (int i = 0; i < 3; i++)
        cp_evloop("repeat 1");
    // getcommand is called for its effect on cp_alt_prompt; the words it returns are not looked
    // at.
    WordListNode* none = getcommand("echo");
    wordlist_free(none);
    EXPECT_STREQ(cp_alt_prompt, ">>> ");
    for (int i = 0; i < 14; i++)
        cp_evloop("repeat 1");
    WordListNode* deep = getcommand("echo");
    wordlist_free(deep);
    // Seventeen blocks are open now, 3 + 14. The prompt no longer shows one mark for each: it is a
    // plus and fifteen marks.
    EXPECT_STREQ(cp_alt_prompt, ("+" + std::string(15, '>') + " ").c_str());
    // The blocks were never ended, so they must be freed here and not left to the next test.
    cp_free_all_control();
}

TEST(ControlLoop, StackHas256Levels)
{
    FrontendSession session;
    // Level 0 is in use from the start, so 255 pushes reach level 255 and fill all 256 levels.
    for (int i = 0; i < 255; i++)
        ASSERT_TRUE(cp_control_push());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cp_control_push());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: stack overflow -- max depth = 256\n");
    // A refused push must leave the level as it was, so the caller must not pop for it.
    EXPECT_EQ(cp_control_level, 255);
    // Without an open block the reset below would have no reason for its second warning.
    cp_evloop("repeat 2");  // an open block at the top level
    testing::internal::CaptureStderr();
    cp_reset_control();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: clearing control structures\nWarning: EOF before block terminated\n");
    EXPECT_EQ(cp_control_level, 0);
    testing::internal::CaptureStderr();
    // At level 0 there is nothing to pop, so the call reports an error.
    cp_popcontrol();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cp_popcontrol: Internal Error: stack empty\n");
}

TEST(ControlLoop, EachLevelHasItsOwnLabels)
{
    FrontendSession session;
    cp_evloop("label here");
    ASSERT_TRUE(cp_control_push());
    testing::internal::CaptureStderr();
    // The search covers the current level alone, so the label set at level 0 is not found from
    // level 1.
    cp_evloop("goto here");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: label here not found\n");
    cp_popcontrol();
    // Pushing and popping a level leaves the blocks of the level below in place.
    EXPECT_NE(cp_find_label(cp_control_heads[0], "here"), nullptr);
}

TEST(ControlLoop, CdumpShowsNestedBlocks)
{
    FrontendSession session;
    // The condition of the outer while is 0, so its body is stored but not run, and neither break
    // 2 nor goto x takes effect. Reading the output here also empties it, so that the dump stands
    // alone below.
    run(session, { "while 0", "foreach v a b", "break 2", "label x", "end", "if 1", "goto x", "end", "end" });
    com_cdump(nullptr);
    EXPECT_EQ(session.output(), "while 0\n  foreach v a b\n    break 2\n    label x\n  end\n  if 1\n    goto x\n  end\n"
                                "end\n");
}

} // namespace
