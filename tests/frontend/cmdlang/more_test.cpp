// Paged output. The pager stops only when commands come from a terminal
// and the output goes to one; these tests set its state directly and give
// the page prompt its answers through the command input.
#include "support/frontend_session.h"

#include "frontend/cmdlang/more.h"

#include <gtest/gtest.h>

namespace {

const std::string pagePrompt = "\n\t-- hit return for more, ? for help -- ";

// A pager of `lines` lines and 80 columns reading answers from the text.
struct PagerSession {
    FrontendSession session;
    FILE* answers;
    PagerSession(const std::string& replies, int lines)
    {
        answers = stream_of(replies);
        cp_cur_in = answers;
        cp_more_init();
        cp_more_active = true;
        cp_more_continuous = cp_more_discard = false;
        cp_more_lines = lines;
        cp_more_columns = 80;
        cp_more_line = cp_more_column = 0;
    }
    ~PagerSession()
    {
        cp_cur_in = stdin;
        std::fclose(answers);
    }
};

TEST(More, StopsAfterEveryPage)
{
    PagerSession pager("\n\n", 3);
    for (int i = 1; i <= 7; i++)
        cp_more_printf("line %d\n", i);
    EXPECT_EQ(pager.session.output(), "line 1\nline 2\nline 3" + pagePrompt + "\nline 4\nline 5\nline 6" + pagePrompt +
                                          "\nline 7\n");
}

TEST(More, LongLinesTabsAndFormFeedsCount)
{
    PagerSession pager("\n", 3);
    cp_more_puts(std::string(170, 'x').c_str());  // three screen lines
    cp_more_puts("\n");
    EXPECT_NE(pager.session.output().find(pagePrompt), std::string::npos);
    cp_more_line = cp_more_column = 0;
    cp_more_puts("\f");
    EXPECT_NE(pager.session.output().find(pagePrompt), std::string::npos);
}

TEST(More, WritesThroughBeforeThePageSizeIsKnown)
{
    // Active but never initialised: columns and lines are 0. The text goes
    // out unpaged instead of the wrap loop spinning on a zero width.
    PagerSession pager("", 3);
    cp_more_columns = 0;
    cp_more_lines = 0;
    cp_more_puts("abc\tdef\n");
    EXPECT_EQ(pager.session.output(), "abc\tdef\n");
}

TEST(More, AnswersQuitContinueAndHelp)
{
    {
        PagerSession pager("q\n", 2);
        cp_more_puts("a\nb\n");
        cp_more_puts("c\n");
        // The rest of the text answered q is written; later calls are not.
        EXPECT_EQ(pager.session.output(), "a\nb" + pagePrompt + "\n");
    }
    {
        PagerSession pager("?\nz\nc\n", 1);
        cp_more_puts("a\nb\nc\n");
        std::string out = pager.session.output();
        EXPECT_NE(out.find("\nPossible responses:\n\t<cr>   : Print another screenful\n"), std::string::npos);
        EXPECT_NE(out.find("Character 122 is no good\n"), std::string::npos);
        EXPECT_EQ(out.substr(out.size() - 5), "\nb\nc\n");
    }
    {
        // The end of the input answers q.
        PagerSession pager("", 1);
        cp_more_puts("a\n");
        cp_more_puts("b\n");
        EXPECT_EQ(pager.session.output(), "a" + pagePrompt + "\n");
    }
}

TEST(More, FilesAndNomoremodeNeverStop)
{
    FrontendSession session;
    cp_interactive_input = 1;
    cp_more_active = true;
    cp_more_init();  // the output is a file, not a terminal
    EXPECT_FALSE(cp_more_active);
    int32_t on = 1;
    cp_vset(&on, "nomoremode", CP_BOOL);
    cp_more_active = true;
    cp_more_init();
    EXPECT_FALSE(cp_more_active);
}

} // namespace
