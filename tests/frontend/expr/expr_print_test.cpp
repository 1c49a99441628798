// The print command: line and column forms, the number format, names of
// vectors from several plots, groups that fit the width, and pages.
#include "expr_fixture.h"

#include "frontend/cmdlang/control.h"
#include "frontend/expr/expr_commands.h"
#include "frontend/vars/variables.h"

#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class ExprPrint : public ExprTest {
protected:
    // Runs print with the words and returns the command output.
    std::string print(std::vector<const char*> words)
    {
        words.push_back(nullptr);
        WordListNode* list = wordlist_from_argv(words.data());
        com_print(list);
        wordlist_free(list);
        vec_gc();
        return session_.output();
    }

    void set_int(const char* name, int value) { cp_vset(&value, name, CP_INT); }
    void set_flag(const char* name)
    {
        int32_t on = 1;
        cp_vset(&on, name, CP_BOOL);
    }
};

// The title block of the pwl plot in a width of 80: the title centred, the
// plot name and date under it, then dashes.
std::string pwl_title_block()
{
    std::string blanks((80 - std::string("pwl divider").size()) / 2, ' ');
    return blanks + "pwl divider\n" + blanks + "Transient Analysis  today\n" + std::string(80, '-') + "\n";
}

TEST_F(ExprPrint, OperatingPointValueOnOneLine)
{
    // V1 1 0 9, R1 1 2 2k, R2 2 0 7k: v(2) = 9 * 7/9 = 7.
    plot_record* op = add_plot("Operating Point");
    add_vector(op, "v(1)", { 9 });
    add_vector(op, "v(2)", { 7 });
    EXPECT_EQ(print({ "v(2)" }), "v(2) = 7.000000e+00\n");
    EXPECT_EQ(print({ "v(1)", "-", "v(2)", "(1,2)" }), "v(1) - v(2) = 2.000000e+00\n(1,2) = 1.000000e+00,2.000000e+00\n");
    // A negative value has one digit less, so that both take the same width.
    EXPECT_EQ(print({ "-1", "1" }), "-1 = -1.00000e+00\n1 = 1.000000e+00\n");
    set_int("numdgt", 3);
    EXPECT_EQ(print({ "0.5" }), "0.5 = 5.000e-01\n");
    EXPECT_EQ(print({ "-0.5" }), "-0.5 = -5.00e-01\n");  // "0.5 -0.5" would be one subtraction
}

TEST_F(ExprPrint, ColumnFormOfTheTransient)
{
    pwl_plot();
    std::string header = "Index   time            v(2)            v(1)-v(2)       \n";
    std::string expected = pwl_title_block() + header + std::string(80, '-') + "\n"
        + "0\t0.000000e+00\t3.000000e+00\t1.000000e+00\t\n"
        + "1\t2.500000e-04\t3.750000e+00\t1.250000e+00\t\n"
        + "2\t5.000000e-04\t4.500000e+00\t1.500000e+00\t\n"
        + "3\t7.500000e-04\t5.250000e+00\t1.750000e+00\t\n"
        + "4\t1.000000e-03\t6.000000e+00\t2.000000e+00\t\n";
    EXPECT_EQ(print({ "col", "v(2)", "v(1)-v(2)" }), expected);
    // Without a forced form a vector of several points takes the table too.
    std::string table = print({ "v(2)" });
    EXPECT_NE(table.find("Index   time            v(2)            \n"), std::string::npos) << table;
    // The scale itself is not repeated in front of itself.
    EXPECT_NE(print({ "col", "time" }).find("Index   time            \n"), std::string::npos);
    // The source current: -(1m + t) at t = 1m is -2m.
    std::string current = print({ "col", "i(vin)" });
    EXPECT_NE(current.find("4\t1.000000e-03\t-2.00000e-03\t\n"), std::string::npos) << current;
}

TEST_F(ExprPrint, LineFormWrapsPastColumnSixty)
{
    pwl_plot();
    // Each value is 12 characters: the column goes 10 -> 25 -> 41 -> 57,
    // then 73 passes 60 and the line wraps.
    EXPECT_EQ(print({ "line", "v(2)" }),
              "v(2) = (  3.000000e+00\t3.750000e+00\t4.500000e+00\t5.250000e+00\n\t6.000000e+00\t)\n");
}

TEST_F(ExprPrint, NamesFromSeveralPlotsAreQualified)
{
    plot_record* first = add_plot("Transient Analysis");
    add_vector(first, "v(1)", { 1 });
    plot_record* second = add_plot("Transient Analysis");
    add_vector(second, "v(1)", { 2 });
    std::string a = std::string(first->pl_id) + ".v(1)";
    std::string b = std::string(second->pl_id) + ".v(1)";
    EXPECT_EQ(print({ a.c_str(), b.c_str() }), a + " = 1.000000e+00\n" + b + " = 2.000000e+00\n");
}

TEST_F(ExprPrint, GroupsFitTheWidth)
{
    plot_record* plot = add_plot("Transient Analysis", "t");
    add_vector(plot, "time", { 0, 1 }, SV_TIME);
    for (const char* name : { "a", "b", "c", "d" })
        add_vector(plot, name, { 1, 2 });
    plot->pl_printscale = 1;
    set_int("width", 40);
    // With the scale: 8 + 16 + 16 = 40 fits, a third column does not, so
    // every group is the scale and one vector.
    std::string withScale = print({ "col", "a", "b", "c", "d" });
    EXPECT_EQ(std::count(withScale.begin(), withScale.end(), '\f'), 3) << withScale;
    EXPECT_NE(withScale.find("Index   time            a               \n"), std::string::npos) << withScale;
    EXPECT_NE(withScale.find("Index   time            d               \n"), std::string::npos) << withScale;
    // Without it, groups of two.
    set_flag("noprintscale");
    std::string without = print({ "col", "a", "b", "c", "d" });
    EXPECT_EQ(std::count(without.begin(), without.end(), '\f'), 1) << without;
    EXPECT_NE(without.find("Index   a               b               \n"), std::string::npos) << without;
    EXPECT_NE(without.find("Index   c               d               \n"), std::string::npos) << without;
}

TEST_F(ExprPrint, PagesBreakAtTheHeight)
{
    plot_record* plot = add_plot("Transient Analysis", "t");
    vec_record* x = add_vector(plot, "x", {}, SV_TIME);
    for (int i = 0; i < 30; i++)
        vec_append_real(x, i);
    set_int("height", 20);
    set_flag("noprintscale");
    // The first page holds 20 - 5 rows, the next 20 - 2.
    std::string paged = print({ "col", "x" });
    size_t formFeed = paged.find("\f\n");
    ASSERT_NE(formFeed, std::string::npos);
    EXPECT_EQ(paged.substr(formFeed, 11), "\f\nIndex   x");
    EXPECT_NE(paged.find("14\t1.400000e+01\t\n\f\n"), std::string::npos) << paged;
    set_flag("nobreak");
    std::string flat = print({ "col", "x" });
    EXPECT_EQ(flat.find('\f'), std::string::npos);
    EXPECT_NE(flat.find("29\t2.900000e+01\t\n"), std::string::npos);
}

TEST_F(ExprPrint, NothingToPrint)
{
    pwl_plot();
    EXPECT_EQ(print({ "nothing" }), "");
    EXPECT_EQ(errors(), "Error: no such vector nothing\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(print({ "(" }), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PPerror: syntax error\n");
}

TEST_F(ExprPrint, ThroughTheCommandLoop)
{
    plot_record* op = add_plot("Operating Point");
    add_vector(op, "v(2)", { 7 });
    cp_evloop("let x = v(2) * 2");
    cp_evloop("print x");
    EXPECT_EQ(session_.output(), "x = 1.400000e+01\n");
}

} // namespace
