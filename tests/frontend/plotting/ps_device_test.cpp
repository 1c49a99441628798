// The PostScript device: its settings, the file's header, paths of
// connected lines, dash patterns and colours, and texts.
#include "frontend/plotting/devices.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/plotting.h"

#include "support/program_runner.h"
#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

// Draws through the PostScript device into a file in a temporary directory and compares the text
// written there. Variables are set first, because the device takes them up when it is switched to.
// Then draw opens a graph, runs the given calls and switches back, which completes the file,
// before the text is read. The font cell would be lost with the graph by then, so it is kept in a
// member. Expected line coordinates are the drawn ones plus the origin 48.
class PsDevice : public ::testing::Test {
protected:
    VectorSession session;
    TempDir dir;
    ~PsDevice() override { plotting_reset(); }

    void set(const char* name, const char* value) { cp_vset(value, name, CP_TEXT); }
    void set_int(const char* name, int value) { cp_vset(&value, name, CP_INT); }

    // Switches to the device, opens a graph on a file, draws, switches back;
    // the file's text.
    std::string draw(const std::function<void(graph_record*)>& work = nullptr)
    {
        EXPECT_EQ(DevSwitch("postscript"), 0);
        graph_record* g = graph_new();
        gr_current = g;
        // openGraph finds the file name in device_data, which gets its own copy of the text.
        g->device_data = txt_clone((dir.path() + "/out.ps").c_str());
        EXPECT_EQ(disp_current->openGraph(g), 0);
        // Read now, since the graph is gone after the switch back.
        font = { g->font_width, g->font_height };
        if (work)
            work(g);
        // The end of the file, from the last stroke to %%EOF, can only be written once drawing is
        // over, so the file is read after this switch.
        DevSwitch(nullptr);
        return dir.read("out.ps");
    }
    static int count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }

    std::pair<int, int> font;
};

TEST_F(PsDevice, DefaultsGiveALetterSizedBoxAndHelvetica)
{
    std::string text = draw([](graph_record*) { disp_current->drawLine(0, 0, 10, 0); });
    // Origin 48: the line from (0, 0) to (10, 0) is written at 48..58.
    EXPECT_EQ(text,
              "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Tindle\n%%BoundingBox: 54 54 612 612\n1 1 scale\n"
              "/Helvetica findfont 10 scalefont setfont\n\nnewpath\n48 48 moveto\n58 48 lineto\nstroke\n"
              "showpage\n%%EOF\n");
    EXPECT_EQ(font, std::make_pair(6, 14));
    // The printed graph is gone after the switch back.
    EXPECT_EQ(gr_current, nullptr);
}

struct SizeCase {
    const char* width;
    int expected;
};

class PsWidth : public PsDevice, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PsWidth, IsClampedTo100Through10000)
{
    set("hcopywidth", GetParam().width);
    // No graph is opened: the switch alone reads the variable and sets the size.
    ASSERT_EQ(DevSwitch("postscript"), 0);
    EXPECT_EQ(disp_current->width, GetParam().expected);
    EXPECT_EQ(disp_current->height, GetParam().expected);  // height follows width
    DevSwitch(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PsWidth,
                         ::testing::Values(SizeCase { "50", 100 }, SizeCase { "9999", 9999 },
                                           SizeCase { "20000", 10000 }));

struct FontCase {
    const char* size;
    int points, width, height;
};

class PsFont : public PsDevice, public ::testing::WithParamInterface<FontCase> {};

// Character cell: width (int)(0.6 size + 0.5), height (int)(1.2 size + 2.5).
TEST_P(PsFont, SizeAndCell)
{
    set("hcopyfontsize", GetParam().size);
    std::string text = draw();
    EXPECT_NE(text.find("/Helvetica findfont " + std::to_string(GetParam().points) + " scalefont"),
              std::string::npos);
    EXPECT_EQ(font, std::make_pair(GetParam().width, GetParam().height)) << GetParam().size;
}

// Sizes 9 and 15 are refused and give the default 10 rather than the nearest limit. For 12 the
// cell is (int)7.7 = 7 wide and (int)16.9 = 16 high.
INSTANTIATE_TEST_SUITE_P(Cases, PsFont,
                         ::testing::Values(FontCase { "9", 10, 6, 14 }, FontCase { "15", 10, 6, 14 },
                                           FontCase { "12", 12, 7, 16 }));

struct ScaleCase {
    const char* scale;
    const char* scaleLine;
    int width;
};

class PsScale : public PsDevice, public ::testing::WithParamInterface<ScaleCase> {};

// Out of (0, 10] the scale is 1. The device is 558 x scale units wide, and
// the box is the page area it covers, device units over the scale: always
// 54 .. 558 + 54.
TEST_P(PsScale, BoxCoversTheDrawingAtAnyScale)
{
    set("hcopyscale", GetParam().scale);
    std::string text = draw();
    // draw has already switched back, so the width is read from the device's row in the table and
    // not through disp_current.
    EXPECT_EQ(disp_table[DISP_POSTSCRIPT].width, GetParam().width) << GetParam().scale;
    EXPECT_NE(text.find(GetParam().scaleLine), std::string::npos) << text;
    EXPECT_NE(text.find("%%BoundingBox: 54 54 612 612\n"), std::string::npos);
}

// The scale line holds the inverse of the setting: 2 gives 0.5 and a width of 558 x 2 = 1116. The
// limit 10 itself is accepted, while 11 is replaced by 1.
INSTANTIATE_TEST_SUITE_P(Cases, PsScale,
                         ::testing::Values(ScaleCase { "0", "\n1 1 scale\n", 558 },
                                           ScaleCase { "-1", "\n1 1 scale\n", 558 },
                                           ScaleCase { "11", "\n1 1 scale\n", 558 },
                                           ScaleCase { "10", "\n0.1 0.1 scale\n", 5580 },
                                           ScaleCase { "0.5", "\n2 2 scale\n", 279 },
                                           ScaleCase { "2", "\n0.5 0.5 scale\n", 1116 }));

TEST_F(PsDevice, ColourBackgroundFillsTheBoxAtAnyScale)
{
    set("hcopyscale", "0.5");
    set_int("hcopypscolor", 1);
    std::string text = draw();
    // The rectangle is given in units scaled by 1/0.5: 27 .. 306 is the
    // page's 54 .. 612.
    EXPECT_NE(text.find("27 27 moveto 306 27 lineto\n306 306 lineto 27 306 lineto\nclosepath fill\n"),
              std::string::npos)
        << text;
}

TEST_F(PsDevice, ConnectedLinesShareOnePath)
{
    std::string text = draw([](graph_record*) {
        disp_current->drawLine(0, 0, 10, 10);
        disp_current->drawLine(10, 10, 20, 0);
        disp_current->drawLine(30, 0, 40, 0);  // not where the path ended
    });
    // The second line starts at (10, 10), where the first ended, and needs no moveto. The third
    // starts at 30 instead of 20, so the path is stroked and a new one begins at 30 + 48 = 78.
    EXPECT_EQ(count(text, "newpath"), 2);
    EXPECT_EQ(count(text, "moveto"), 2);
    EXPECT_EQ(count(text, "lineto"), 3);
    EXPECT_NE(text.find("68 48 lineto\nstroke\nnewpath\n78 48 moveto\n"), std::string::npos) << text;
}

TEST_F(PsDevice, APathEndsAfterAThousandSegments)
{
    // A zigzag between y 0 and 1: each segment starts where the one before it ended, so only the
    // length limit can break the path.
    std::string text = draw([](graph_record*) {
        for (int i = 0; i < 1001; i++)
            disp_current->drawLine(i, i % 2, i + 1, (i + 1) % 2);
    });
    // moveto and 1000 linetos fill the first path; the 1001st segment
    // starts the second.
    EXPECT_EQ(count(text, "newpath"), 2);
    EXPECT_EQ(count(text, "lineto"), 1001);
}

struct ColorCase {
    const char* value;
    const char* expected;
};

class PsColorVariable : public PsDevice, public ::testing::WithParamInterface<ColorCase> {};

// Colour 3 is built-in blue; "color3" replaces it when its three parts have
// one to four hexadecimal digits each, all the same count.
TEST_P(PsColorVariable, ReadsRgbParts)
{
    // Setting the variable, even to 0, is what turns colours on; left unset, the device works with
    // dashes.
    set_int("hcopypscolor", 0);
    set("color3", GetParam().value);
    std::string text = draw([](graph_record*) {
        disp_current->setColor(3);
        disp_current->drawLine(0, 0, 10, 0);
    });
    // The newpath right behind ties the colour to the line that is drawn, not to one set earlier.
    EXPECT_NE(text.find(std::string(GetParam().expected) + " setrgbcolor\nnewpath"), std::string::npos) << text;
}

// Each part is divided by the largest number of its digit count: f / f and ff / ff are both 1, and
// 8000 / ffff is 32768 / 65535, written as 0.500. Parts of unequal length and the non-digit g
// leave the built-in blue.
INSTANTIATE_TEST_SUITE_P(Cases, PsColorVariable,
                         ::testing::Values(ColorCase { "rgb:ff/00/00", "1.000 0.000 0.000" },
                                           ColorCase { "rgb:f/0/0", "1.000 0.000 0.000" },
                                           ColorCase { "rgb:8000/0000/ffff", "0.500 0.000 1.000" },
                                           ColorCase { "rgb:ffff/0/0", "0.000 0.000 1.000" },
                                           ColorCase { "rgb:gg/00/00", "0.000 0.000 1.000" }));

TEST_F(PsDevice, ColourModeGridLinesAndWhiteBackground)
{
    set_int("hcopypscolor", 1);
    std::string text = draw([](graph_record*) {
        disp_current->setColor(2);
        disp_current->setLinestyle(1);  // a grid line: colour 20 whatever is asked
        disp_current->drawLine(0, 0, 10, 0);
        disp_current->setLinestyle(0);
        disp_current->setColor(1);  // on white, colour 1 is drawn black
        disp_current->drawLine(0, 5, 10, 5);
    });
    // The grey of colour 20 has replaced colour 2, which was asked for before the style was set.
    EXPECT_NE(text.find("0.502 0.502 0.502 setrgbcolor\nnewpath\n48 48 moveto"), std::string::npos) << text;
    EXPECT_NE(text.find("0.000 0.000 0.000 setrgbcolor\nnewpath\n48 53 moveto"), std::string::npos) << text;
    EXPECT_EQ(text.find("setdash"), std::string::npos);
}

TEST_F(PsDevice, MonochromeGreysAreDotted)
{
    // hcopypscolor is left unset here, so styles and colours are told apart by dashes.
    std::string text = draw([](graph_record*) {
        disp_current->setLinestyle(3);
        disp_current->drawLine(0, 0, 10, 0);
        disp_current->setColor(18);  // the Smith chart's colours: dotted
        disp_current->drawLine(0, 5, 10, 5);
    });
    EXPECT_NE(text.find("[3 3] 0 setdash\nnewpath\n48 48 moveto"), std::string::npos) << text;
    // Line style 3 is still set at this point; colour 18 takes precedence with its own pattern.
    EXPECT_NE(text.find("[1 2] 0 setdash\nnewpath\n48 53 moveto"), std::string::npos) << text;
}

TEST_F(PsDevice, TextsCannotLeaveTheirString)
{
    // An unbalanced "(" would leave the string open and the file broken.
    std::string text = draw([](graph_record*) { disp_current->drawText("a(b)c\\d(", 0, 0); });
    // Each parenthesis and backslash gets a backslash before it, so the string ends only at the
    // device's own closing parenthesis. The text sits 4 above the origin: 0 + 48 + 4 = 52.
    EXPECT_NE(text.find("48 52 moveto\n(a\\(b\\)c\\\\d\\() show\n"), std::string::npos) << text;
}

TEST_F(PsDevice, BadLineStyleAndUnopenableFile)
{
    draw([](graph_record*) {
        testing::internal::CaptureStderr();
        FILE* saved = cp_cur_err;
        cp_cur_err = stderr;
        EXPECT_EQ(disp_current->setLinestyle(9), 1);
        cp_cur_err = saved;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR: (internal)  bad linestyleid inside PS_SetLinestyle\nlinestyleid is: 9\n");
    });
    // draw expects openGraph to succeed, so its steps are done by hand here.
    ASSERT_EQ(DevSwitch("postscript"), 0);
    graph_record* g = graph_new();
    gr_current = g;
    std::string name = dir.path() + "/missing/out.ps";
    g->device_data = txt_clone(name.c_str());
    // cp_cur_err is left as it is: this message goes to stderr directly, in the form perror gives.
    testing::internal::CaptureStderr();
    EXPECT_EQ(disp_current->openGraph(g), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), name + ": No such file or directory\n");
    // The failed open also gives up the name, so the switch back finds no stale pointer in the
    // graph.
    EXPECT_EQ(g->device_data, nullptr);
    DevSwitch(nullptr);
}

} // namespace
