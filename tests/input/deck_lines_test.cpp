#include "input/deck.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct CommentCase {
    const char* text;
    const char* result;
};

} // namespace

TEST(DeckLinesTest, StripCommentInPlace)
{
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
    EXPECT_EQ(deck_read_line(stream), nullptr);
    std::fclose(stream);
    mem_release(first);
    mem_release(second);
    mem_release(third);
}
