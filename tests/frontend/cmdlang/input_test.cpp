// The readers of commands that ask for their arguments, on the shared input
// layer.
#include "support/frontend_session.h"

#include "circuit/util/memory.h"
#include "frontend/cmdlang/control.h"

#include <gtest/gtest.h>

namespace {

// The handler is a plain function pointer and cannot capture anything, so the words it receives
// are passed to the test through this global.
std::vector<std::string> handed;
void record_handler(WordListNode* words)
{
    handed = words_of(words);
}

TEST(Docommand, PromptedArgumentsReachTheHandler)
{
    FrontendSession session;
    const command_entry row = { "fake", record_handler, 0, 0, { 0, 0, 0, 0 }, 0, 1, 1000, cp_ask_variable, "" };
    FILE* in = stream_of("v(1) {a,b}\n");
    cp_cur_in = in;
    testing::internal::CaptureStdout();
    // No words are given, so the argument is asked for and read from cp_cur_in.
    cp_ask_variable(nullptr, &row);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "which variable: ");
    // The whole line is one word, then globbed.
    EXPECT_EQ(handed, (std::vector<std::string> { "v(1) a", "v(1) b" }));
    // Cleared so that the words of the first call cannot pass for a second run of the handler.
    handed.clear();
    cp_ask_vector(nullptr, &row);  // end of input: nothing runs
    EXPECT_TRUE(handed.empty());
    // Reset before the close, so that the global does not point at a closed stream.
    cp_cur_in = stdin;
    std::fclose(in);
}

TEST(Docommand, InputLineKeepsWhatFits)
{
    FrontendSession session;
    FILE* in = stream_of(std::string(150, 'a') + "\nnext\n");
    cp_cur_in = in;
    char* first = cp_input_line();
    // Of the 150 characters 99 are kept; the other 51 are dropped, so the next read starts at
    // "next".
    EXPECT_EQ(std::string(first), std::string(99, 'a'));
    mem_release(first);
    char* second = cp_input_line();
    EXPECT_STREQ(second, "next");
    mem_release(second);
    EXPECT_EQ(cp_input_line(), nullptr);
    cp_cur_in = stdin;
    std::fclose(in);
}

TEST(Input, ReadLineKeepsWhatFitsAndDropsTheRest)
{
    FILE* in = stream_of("abcdef\nxy\nlast");
    // The size counts the terminating zero: 4 leaves room for "abc".
    char* first = cp_read_line(in, 4);
    EXPECT_STREQ(first, "abc");
    mem_release(first);
    char* second = cp_read_line(in, 4);
    EXPECT_STREQ(second, "xy");
    mem_release(second);
    char* third = cp_read_line(in, 4);
    // A last line without a line end is still returned, cut to size, and only the read after it
    // gives null.
    EXPECT_STREQ(third, "las");
    mem_release(third);
    EXPECT_EQ(cp_read_line(in, 4), nullptr);
    std::fclose(in);
}

} // namespace
