// A graph on the recording device, set up as the plot command sets one up,
// over vectors of a plot made by hand.
#pragma once

#include "frontend/plotting/graph.h"
#include "frontend/plotting/plotting.h"
#include "recording_device.h"

#include "support/vector_plots.h"

#include <gtest/gtest.h>

class PlotFixture : public ::testing::Test {
protected:
    VectorSession session;
    RecordingDevice device { 558, 558 };
    ~PlotFixture() override { plotting_reset(); }

    // A linear graph over the ranges, its set-up calls forgotten.
    graph_record* open_graph(double x0, double x1, double y0, double y1, int style = 0, int gridtype = 1)
    {
        double xl[2] = { x0, x1 };
        double yl[2] = { y0, y1 };
        EXPECT_EQ(gr_init(nullptr, xl, yl, "x", "title", gridtype, style, nullptr, nullptr, 0, 0, "tran1", "plot", 0,
                          0),
                  1);
        device.calls.clear();
        return gr_current;
    }
    // Runs the work with the command error stream captured.
    template <typename F>
    std::string errors(F&& work)
    {
        testing::internal::CaptureStderr();
        FILE* saved = cp_cur_err;
        cp_cur_err = stderr;
        work();
        cp_cur_err = saved;
        return testing::internal::GetCapturedStderr();
    }
    void set_int(const char* name, int value) { cp_vset(&value, name, CP_INT); }
};
