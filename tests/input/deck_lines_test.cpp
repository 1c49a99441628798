/*
 * Checks the two lowest steps of deck input: cutting a trailing comment from a text in place, and
 * reading one line from a stream. The reader cases run on memory streams, so the exact bytes, NUL
 * included, are set by the test. Each text or line obtained is released with mem_release.
 */
#include "input/deck.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct CommentCase {
    const char* text;
    const char* result;
};

} // namespace

TEST(DeckLinesTest, StripCommentInPlace)
{
    // The table fixes what starts a comment: a semicolon does, a dollar only with a blank after
    // it, a single minus does not. A text left with nothing but a comment becomes a comment card:
    // the first blank of "  ; only" turns into a star and the length stays 8.
    const CommentCase cases[] = {
        { "", "" },
        { "* already a comment ; x", "* already a comment ; x" },
        { "a;b", "a" },
        { "a $b", "a $b" },
        { "a$ b", "a" },
        { "  ; only", "* ; only" },
        { "a - b", "a - b" },
    };
    for (const CommentCase& c : cases) {
        char* text = txt_clone(c.text);
        deck_strip_comment(text);
        EXPECT_STREQ(text, c.result) << c.text;
        mem_release(text);
    }
}

// Up to DECK_LINE_LIMIT characters before the newline make a line; one
// more, or a NUL byte anywhere, is a fault and no line.
TEST(DeckLinesTest, ReadLineRefusesTooLongLinesAndNulBytes)
{
    // The NUL rows give std::string an explicit length, because its constructor from a plain
    // literal would stop at the NUL.
    const struct {
        const char* what;
        std::string text;
        DeckLineFault fault;
    } cases[] = {
        { "at the limit", std::string(DECK_LINE_LIMIT, 'x') + "\n", DECK_LINE_WHOLE },
        { "at the limit, leading blanks not counted", "  " + std::string(DECK_LINE_LIMIT, 'x'), DECK_LINE_WHOLE },
        { "one beyond", std::string(DECK_LINE_LIMIT + 1, 'x') + "\n", DECK_LINE_TOO_LONG },
        { "a NUL byte", std::string("ab\0c\n", 5), DECK_LINE_NUL },
        { "a NUL byte first", std::string(4, '\0'), DECK_LINE_NUL },
    };
    for (const auto& c : cases) {
        FILE* stream = fmemopen(const_cast<char*>(c.text.data()), c.text.size(), "r");
        // Starts as a fault, so the rows expecting DECK_LINE_WHOLE pass only if the reader sets
        // it.
        DeckLineFault fault = DECK_LINE_TOO_LONG;
        char* line = deck_read_line(stream, &fault);
        std::fclose(stream);
        EXPECT_EQ(fault, c.fault) << c.what;
        EXPECT_EQ(line != nullptr, c.fault == DECK_LINE_WHOLE) << c.what;
        if (line) {
            EXPECT_EQ(std::strlen(line), DECK_LINE_LIMIT + (c.text.back() == '\n' ? 1 : 0)) << c.what;
        }
        mem_release(line);
    }
}

TEST(DeckLinesTest, ReadLineDropsLeadingBlanksAndKeepsNewline)
{
    std::string long_line(1000, 'x');
    std::string text = "  \tabc\n" + long_line + "\nlast";
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    char* first = deck_read_line(stream);
    char* second = deck_read_line(stream);
    char* third = deck_read_line(stream);
    EXPECT_STREQ(first, "abc\n");
    EXPECT_EQ(std::string(second), long_line + "\n");
    EXPECT_STREQ(third, "last");
    // With the stream used up, null marks the end.
    EXPECT_EQ(deck_read_line(stream), nullptr);
    std::fclose(stream);
    mem_release(first);
    mem_release(second);
    mem_release(third);
}
