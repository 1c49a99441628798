// Plot records: identifiers, selection, destruction, and the plot scope of
// the variable store.
#include "support/vector_plots.h"

#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

namespace {

class Plots : public ::testing::Test {
protected:
    VectorSession session;
};

struct MatchCase {
    const char* identifier;
    const char* text;
    bool matches;
};

class IdMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(IdMatches, Table)
{
    EXPECT_EQ(plot_id_matches(GetParam().identifier, GetParam().text), GetParam().matches)
        << GetParam().identifier << " / " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IdMatches,
                         ::testing::Values(MatchCase { "tran3", "tran", true },     // a kind matches any number
                                           MatchCase { "tran3", "tran3", true },    // the whole identifier
                                           MatchCase { "tran12", "tran1", false },  // a number is not a prefix
                                           MatchCase { "tran1", "", true },         // empty text matches all
                                           MatchCase { "Tran1", "tran", false },    // letter case counts
                                           MatchCase { "ac1", "tran", false }));

TEST_F(Plots, IdentifiersAreUniqueAndShareOneCounter)
{
    EXPECT_STREQ(plot_cur->pl_id, "const");
    EXPECT_STREQ(add_plot("Transient Analysis")->pl_id, "tran1");
    EXPECT_STREQ(add_plot("Transient Analysis")->pl_id, "tran2");
    // The counter moved on to 2 to avoid tran1; it is not incremented for
    // a kind that is still free.
    EXPECT_STREQ(add_plot("AC Analysis")->pl_id, "ac2");
    EXPECT_STREQ(add_plot("Operating Point")->pl_id, "op2");
    EXPECT_STREQ(add_plot("Something else")->pl_id, "unknown2");
    EXPECT_STREQ(plot_find_by_type("OP")->pl_id, "op2");
    EXPECT_STREQ(plot_find_by_type("tran")->pl_id, "tran2");
    EXPECT_EQ(plot_find_by_type("noise"), nullptr);
}

TEST_F(Plots, SelectNewMakesAnAnonymousPlot)
{
    plot_select("new");
    EXPECT_STREQ(plot_cur->pl_id, "unknown1");
    EXPECT_STREQ(plot_cur->pl_caption, "Anonymous");
    EXPECT_STREQ(plot_cur->pl_label, "unknown");
    EXPECT_EQ(plot_first, plot_cur);

    plot_select("const");
    EXPECT_STREQ(plot_cur->pl_id, "const");
    testing::internal::CaptureStderr();
    plot_select("tran7");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: no such plot named tran7\n");
    EXPECT_STREQ(plot_cur->pl_id, "const");
}

TEST_F(Plots, KillingPlotsKeepsACurrentPlot)
{
    plot_record* tran1 = add_plot("Transient Analysis");
    add_vector(tran1, "time", { 0 }, SV_TIME);
    plot_record* tran2 = add_plot("Transient Analysis");
    // The current plot at the head: the next one becomes current.
    killplot(tran2);
    EXPECT_EQ(plot_cur, tran1);
    EXPECT_EQ(plot_first, tran1);
    // A current plot further down: the one before it.
    plot_record* ac = add_plot("AC Analysis");
    plot_cur = tran1;
    killplot(tran1);
    EXPECT_EQ(plot_cur, ac);

    testing::internal::CaptureStderr();
    killplot(plot_constants);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: can't destroy the constant plot\n");
    EXPECT_NE(plot_constants, nullptr);
}

TEST_F(Plots, ThePlotScopeShowsTheCurrentPlot)
{
    add_plot("Transient Analysis", "rc circuit");
    char text[64];
    ASSERT_TRUE(cp_getvar("curplot", CP_TEXT, text, sizeof text));
    EXPECT_STREQ(text, "tran1");
    ASSERT_TRUE(cp_getvar("curplottitle", CP_TEXT, text, sizeof text));
    EXPECT_STREQ(text, "rc circuit");
    ASSERT_TRUE(cp_getvar("curplotname", CP_TEXT, text, sizeof text));
    EXPECT_STREQ(text, "Transient Analysis");

    // plots: the last plot of the list first.
    WordListNode* words = cp_var_value("plots");
    EXPECT_EQ(words_of(words), (std::vector<std::string> { "const", "tran1" }));
    wordlist_free(words);

    // Setting curplottitle retitles the plot; curplot selects another.
    WordListNode* set = cp_lex_line("curplottitle = renamed");
    com_set(set);
    wordlist_free(set);
    EXPECT_STREQ(plot_cur->pl_caption, "renamed");
    set = cp_lex_line("curplot = const");
    com_set(set);
    wordlist_free(set);
    EXPECT_STREQ(plot_cur->pl_id, "const");
}

TEST_F(Plots, ADollarAmpersandReferenceReadsAVector)
{
    plot_record* plot = add_plot("Transient Analysis");
    add_vector(plot, "v(a)", { 2.5 });
    add_vector(plot, "v(b)", { 1, 2, 3 });
    WordListNode* one = cp_var_value("&v(a)");
    EXPECT_EQ(words_of(one), std::vector<std::string> { "2.5" });
    wordlist_free(one);
    WordListNode* three = cp_var_value("&v(b)");
    EXPECT_EQ(words_of(three).size(), 3u);
    wordlist_free(three);
}

} // namespace
