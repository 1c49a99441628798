// The ASCII plot: its layout, the rounded y axis and its ticks, point
// characters, collisions and page breaks.
#include "frontend/plotting/agraf.h"
#include "frontend/plotting/plot_driver.h"
#include "frontend/plotting/plotting.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class AsciiPlot : public ::testing::Test {
protected:
    VectorSession session;
    plot_record* plot = add_plot("tran1", "ascii test");
    vec_record* time = add_vector(plot, "time", { 0, 1, 2, 3, 4 }, SV_TIME);

    ~AsciiPlot() override { plotting_reset(); }

    // The plot of the vectors over the y range; its lines.
    std::vector<std::string> draw(std::vector<vec_record*> vectors, double y0, double y1)
    {
        for (size_t i = 0; i < vectors.size(); i++)
            vectors[i]->vr_link = i + 1 < vectors.size() ? vectors[i + 1] : nullptr;
        double xl[2] = { 0, 4 };
        double yl[2] = { y0, y1 };
        plot_settings.nointerp = 1;
        ft_agraf(xl, yl, time, plot, vectors.front(), false);
        rounded = { yl[0], yl[1] };
        std::vector<std::string> lines;
        std::istringstream in(session.output());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The tick labels of the label line above the field.
    static std::vector<std::string> labels(const std::vector<std::string>& lines)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i + 1 < lines.size(); i++) {
            if (lines[i + 1].find('|') == std::string::npos || lines[i + 1][0] != '-')
                continue;
            // Labels start one column before their tick (two when negative),
            // after the names that end at column 19.
            std::istringstream words(lines[i].substr(20));
            for (std::string w; words >> w;)
                out.push_back(w);
            break;
        }
        return out;
    }
    // The field of the row of point i (after the 22 columns of numbers).
    static std::string field(const std::vector<std::string>& lines, int i)
    {
        for (size_t k = 0; k < lines.size(); k++) {
            if (lines[k][0] == '-' && lines[k].find('|') != std::string::npos)
                return lines[k + 1 + static_cast<size_t>(i)].substr(22);
        }
        return "";
    }

    std::pair<double, double> rounded;
};

TEST_F(AsciiPlot, TenthsBetweenZeroAndOne)
{
    vec_record* v = add_vector(plot, "v", { 0, 0.25, 0.5, 0.75, 1 });
    std::vector<std::string> lines = draw({ v }, 0, 1);
    // width 80: two number columns of 11, a field of 80 - 22 - 7 = 51, the
    // rules one longer than both.
    EXPECT_EQ(lines[0], std::string(74, '-'));
    // d = 1 becomes 10 tenths in five intervals of 10 columns (field 50).
    std::vector<std::string> expected { "0.00e+00", "2.00e-01", "4.00e-01", "6.00e-01", "8.00e-01", "1.00e+00" };
    EXPECT_EQ(labels(lines), expected);
    // 0.25 of 50 columns is column 12; the dots of the ticks at 0, 10, ...
    std::string row = field(lines, 1);
    EXPECT_EQ(row.find('+'), 12u) << row;
    EXPECT_EQ(row[10], '.');
    // 1 falls on the last tick column and overwrites its dot.
    EXPECT_EQ(field(lines, 4).find('+'), 50u);
}

struct AxisCase {
    double y0, y1;
    int ticks;
    std::vector<std::string> labels;  // none: they overlap
    double r0, r1;
};

class AsciiAxis : public AsciiPlot, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AsciiAxis, RoundedRangeAndTicks)
{
    vec_record* v = add_vector(plot, "v", { GetParam().y0, GetParam().y1, GetParam().y0, GetParam().y1, GetParam().y0 });
    std::vector<std::string> lines = draw({ v }, GetParam().y0, GetParam().y1);
    int marks = 0;
    for (const std::string& line : lines) {
        if (line[0] == '-' && line.find('|') != std::string::npos) {
            for (char c : line)
                marks += c == '|' ? 1 : 0;
            break;
        }
    }
    EXPECT_EQ(marks, GetParam().ticks);
    if (!GetParam().labels.empty()) {
        EXPECT_EQ(labels(lines), GetParam().labels);
    }
    EXPECT_DOUBLE_EQ(rounded.first, GetParam().r0);
    EXPECT_DOUBLE_EQ(rounded.second, GetParam().r1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiAxis,
    ::testing::Values(
        // 2 .. 9: d = 7, seven intervals of 51 / 7 = 7 columns (the
        // labels, 8 characters, overwrite each other).
        AxisCase { 2, 9, 8, {}, 2, 9 },
        // 0.5 .. 10.4: t = 1, 0 .. 11; d = 11 becomes 12, four intervals of
        // 3, the last tick at 9.
        AxisCase { 0.5, 10.4, 4, { "0.00e+00", "3.00e+00", "6.00e+00", "9.00e+00" }, 0, 11 },
        // -3 .. 0: r = 3, d = 3, which only 3 divides.
        AxisCase { -3, 0, 4, { "-3.00e+00", "-2.00e+00", "-1.00e+00", "0.00e+00" }, -3, 0 }));

TEST_F(AsciiPlot, CollisionsAndTheValueColumn)
{
    vec_record* a = add_vector(plot, "a", { 0, 1, 2, 3, 4 });
    vec_record* b = add_vector(plot, "b", { 4, 3, 2, 1, 0 });
    std::vector<std::string> lines = draw({ a, b }, 0, 4);
    // Both are 2 at the middle point: one cell, "X".
    EXPECT_NE(field(lines, 2).find('X'), std::string::npos);
    EXPECT_NE(field(lines, 0).find('*'), std::string::npos);  // b's character
    // Plotting the scale against itself drops the value column: the rules
    // are 11 + 62 + 1 long.
    std::vector<std::string> own = draw({ time }, 0, 4);
    EXPECT_EQ(own[0], std::string(74, '-'));
    EXPECT_EQ(own[0].size(), 11u + (80 - 11 - 7) + 1);
}

TEST_F(AsciiPlot, PageBreaksUnlessNobreak)
{
    int height = 8;
    cp_vset(&height, "height", CP_INT);
    for (int i = 5; i < 30; i++)
        vec_append_real(time, i);
    vec_record* v = add_vector(plot, "v", {});
    for (int i = 0; i < 30; i++)
        vec_append_real(v, i % 3);
    auto formFeeds = [&] {
        int n = 0;
        for (const std::string& line : draw({ v }, 0, 2))
            n += line == "\f" ? 1 : 0;
        return n;
    };
    EXPECT_GT(formFeeds(), 0);
    int32_t on = 1;
    cp_vset(&on, "nobreak", CP_BOOL);
    EXPECT_EQ(formFeeds(), 0);
}

TEST_F(AsciiPlot, TheSeventeenthVectorOnwardIsAHash)
{
    std::vector<vec_record*> many;
    for (int i = 0; i < 18; i++) {
        std::string name = "v";
        name += std::to_string(i);
        many.push_back(add_vector(plot, name.c_str(), { 0, 1, 2, 3, 4 }));
    }
    draw(many, 0, 4);
    EXPECT_EQ(many[0]->vr_linestyle, '+');
    EXPECT_EQ(many[15]->vr_linestyle, '9');
    EXPECT_EQ(many[16]->vr_linestyle, '#');
    EXPECT_EQ(many[17]->vr_linestyle, '#');
}

TEST_F(AsciiPlot, AShortScaleIsRefused)
{
    vec_record* one = add_vector(plot, "one", { 1 });
    testing::internal::CaptureStderr();
    FILE* saved = cp_cur_err;
    cp_cur_err = stderr;
    double xl[2] = { 0, 1 };
    double yl[2] = { 0, 1 };
    ft_agraf(xl, yl, one, plot, one, false);
    cp_cur_err = saved;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: asciiplot can't handle scale with length < 2\n");
}

} // namespace
