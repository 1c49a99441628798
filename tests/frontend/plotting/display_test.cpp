// The device table: finding rows by exact name, switching to a file device
// and back, the not-defined and failing operations, the one data-to-device
// transform.
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/plotting.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Display : public ::testing::Test {
protected:
    VectorSession session;
    ~Display() override { plotting_reset(); }
};

std::string stderr_of(const std::function<void()>& work)
{
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
}

TEST_F(Display, NamesMatchExactly)
{
    display_device* found = nullptr;
    std::string err = stderr_of([&] { found = disp_find("PostScript"); });
    EXPECT_STREQ(found->name, "error");
    EXPECT_EQ(err, "ERROR: (internal)  Can't find device PostScript.\n");
    EXPECT_STREQ(disp_find("postscript")->name, "postscript");
    EXPECT_STREQ(disp_find("hpgl")->name, "hpgl");
}

struct SwitchCase {
    const char* what;
    const char* name;
    const char* err;
};

class DevSwitchRefused : public Display, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DevSwitchRefused, LeavesTheDeviceCurrent)
{
    disp_init();
    display_device* before = disp_current;
    int result = 0;
    std::string err = stderr_of([&] { result = DevSwitch(GetParam().name); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(err, GetParam().err) << GetParam().what;
    EXPECT_EQ(disp_current, before);
    EXPECT_EQ(disp_saved, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevSwitchRefused,
    ::testing::Values(SwitchCase { "the error row itself", "error", "ERROR: (internal)  no hardcopy device\n" },
                      SwitchCase { "an unknown name", "laser",
                                   "ERROR: (internal)  Can't find device laser.\n"
                                   "ERROR: (internal)  no hardcopy device\n" }));

TEST_F(Display, SwitchingToAFileDeviceAndBack)
{
    disp_init();
    display_device* screen = disp_current;
    ASSERT_EQ(DevSwitch("postscript"), 0);
    EXPECT_STREQ(disp_current->name, "postscript");
    // init filled the row from the (unset) settings: 558 points square.
    EXPECT_EQ(disp_current->width, 558);
    EXPECT_EQ(disp_current->lineStyleCount, 9);
    std::string err = stderr_of([&] { EXPECT_EQ(DevSwitch("hpgl"), 1); });
    EXPECT_EQ(err, "ERROR: (internal)  DevSwitch w/o changing back\n");
    EXPECT_STREQ(disp_current->name, "postscript");
    EXPECT_EQ(DevSwitch(nullptr), 0);
    EXPECT_EQ(disp_current, screen);
    EXPECT_EQ(disp_saved, nullptr);
}

TEST_F(Display, BeforeStartUpEveryDrawingIsNotDefined)
{
    std::string err = stderr_of([] { EXPECT_EQ(disp_current->drawLine(0, 0, 1, 1), 1); });
    EXPECT_EQ(err, "ERROR: (internal)  This operation is not defined for display type printf.\n");
    // Start-up warns and selects the error row, whose operations fail
    // without a word; its input still answers.
    testing::internal::CaptureStderr();
    FILE* saved = cp_cur_err;
    cp_cur_err = stderr;
    disp_init();
    cp_cur_err = saved;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: no graphics interface!\n You may use command 'gnuplot'\n if GnuPlot is installed.\n");
    graph_record* g = graph_new();
    err = stderr_of([&] { EXPECT_EQ(disp_current->openGraph(g), 1); });
    EXPECT_EQ(err, "");
    display_request request { DISP_REQUEST_CHAR, stdin };
    display_response response { -1 };
    EXPECT_EQ(disp_current->input(&request, &response), 0);
    EXPECT_EQ(response.kind, DISP_REQUEST_CHAR);
    request.kind = DISP_REQUEST_IPLOT;
    disp_current->input(&request, &response);
    EXPECT_EQ(response.kind, DISP_ANSWER_ERROR);
}

struct TransformCase {
    const char* what;
    int gridtype;
    double x, y;
    int sx, sy;
};

class Transform : public Display, public ::testing::WithParamInterface<TransformCase> {};

// A window of 0..10 in x over 100 device units from offset 48 (0.1 data
// units per device unit) and 1..100 in y over 200 units from offset 56.
TEST_P(Transform, Table)
{
    const TransformCase& c = GetParam();
    graph_record* g = graph_new();
    g->grid.gridtype = c.gridtype;
    g->viewport_x_offset = 48;
    g->viewport_y_offset = 56;
    g->viewport_width = 100;
    g->viewport_height = 200;
    g->window_xmin = 0;
    g->window_xmax = 10;
    g->window_ymin = 1;
    g->window_ymax = 100;
    g->x_per_unit = 0.1;
    g->y_per_unit = 99.0 / 200;
    int sx = 0, sy = 0;
    disp_data_to_screen(g, c.x, c.y, &sx, &sy);
    EXPECT_EQ(sx, c.sx) << c.what;
    EXPECT_EQ(sy, c.sy) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Transform,
    ::testing::Values(
        // The least x lands on the offset; half a unit to the left still
        // does (-0.5 + 0.5 + 48 truncates to 48).
        TransformCase { "least x", 1, 0.0, 1.0, 48, 56 },
        TransformCase { "half a unit left", 1, -0.05, 1.0, 48, 56 },
        TransformCase { "greatest x, linear y", 1, 10.0, 100.0, 148, 256 },
        // log y: 10 is half way between 1 and 100: 100 + 0.5 + 56.
        TransformCase { "y logarithmic", 4, 5.0, 10.0, 98, 156 }));

} // namespace
