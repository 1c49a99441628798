// The HP-GL device: one line of pen commands, coordinates (c + origin) x 10.
#include "frontend/plotting/devices.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/plotting.h"

#include "support/program_runner.h"
#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class HpglDevice : public ::testing::Test {
protected:
    VectorSession session;
    TempDir dir;
    ~HpglDevice() override { plotting_reset(); }

    std::string draw(const std::function<void()>& work)
    {
        EXPECT_EQ(DevSwitch("hpgl"), 0);
        graph_record* g = graph_new();
        gr_current = g;
        g->device_data = txt_clone((dir.path() + "/out.hpgl").c_str());
        EXPECT_EQ(disp_current->openGraph(g), 0);
        work();
        DevSwitch(nullptr);
        return dir.read("out.hpgl");
    }
};

const std::string header = "IN;DF;PA;SI 0.150000,0.200000;";

TEST_F(HpglDevice, LinesMoveThePenFromTheOrigin)
{
    std::string text = draw([] {
        EXPECT_EQ(disp_current->width, 360);
        // (0 + 25) x 10 = 250, (0 + 28) x 10 = 280.
        disp_current->drawLine(0, 0, 10, 0);
        disp_current->drawLine(10, 0, 10, 5);  // connected: no pen-up
        disp_current->setLinestyle(3);
        disp_current->setLinestyle(3);  // again: nothing
        disp_current->setColor(2);
    });
    EXPECT_EQ(text, header + "PU;PA 250 , 280 ;PD;PA 350 , 280 ;PD;PA 350 , 330 ;LT 3 ;SP 2;");
}

TEST_F(HpglDevice, ArcsAndLabels)
{
    std::string text = draw([] {
        // Quarter circle of radius 10 around (20, 20) from angle 0: it starts
        // at (30, 20) and sweeps 90 degrees.
        disp_current->drawArc(20, 20, 10, 0, std::acos(-1.0) / 2);
        // Byte 3 ends a label: one inside the text would end it early.
        disp_current->drawText("v\003(2)", 0, 0);
    });
    EXPECT_EQ(text, header + "PU;PA 550 , 480;PD;AA 450 , 480, 90;PU;PA 250 , 280;LB v(2) \003");
}

TEST_F(HpglDevice, ScaleAndBadStyle)
{
    cp_vset("2", "hcopyscale", CP_TEXT);
    std::string text = draw([] {
        EXPECT_EQ(disp_current->width, 720);
        testing::internal::CaptureStderr();
        EXPECT_EQ(disp_current->setLinestyle(7), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: (internal)  bad linestyleid\n");
    });
    EXPECT_EQ(text, "IN;DF;PA;SI 0.300000,0.400000;");
}

} // namespace
