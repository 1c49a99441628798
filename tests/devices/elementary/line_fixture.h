// Helpers of the transmission-line deck tests: the transient plot of a
// run and a column read at a time by linear interpolation.
#pragma once

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

inline const RecordedPlot* linePlot(const DeckRun& run, const std::string& refName)
{
    for (const RecordedPlot* plot : run.plots()) {
        if (plot->refName == refName)
            return plot;
    }
    return nullptr;
}

// A column at a time inside the run, interpolated between accepted points.
inline double lineValueAt(const RecordedPlot* plot, const std::string& name, double time)
{
    std::vector<double> column = DeckRun::column(plot, name);
    const std::vector<double>& t = plot->references;
    for (size_t i = 1; i < t.size(); i++) {
        if (t[i] >= time) {
            double f = (time - t[i - 1]) / (t[i] - t[i - 1]);
            return column[i - 1] + f * (column[i] - column[i - 1]);
        }
    }
    return NAN;
}

// The largest and smallest value of a column between two times.
inline void lineRange(const RecordedPlot* plot, const std::string& name, double from, double to, double* low,
                      double* high)
{
    std::vector<double> column = DeckRun::column(plot, name);
    *low = INFINITY;
    *high = -INFINITY;
    for (size_t i = 0; i < column.size(); i++) {
        if (plot->references[i] >= from && plot->references[i] <= to) {
            *low = std::fmin(*low, column[i]);
            *high = std::fmax(*high, column[i]);
        }
    }
}

// Every accepted point of a column between two times lies within the
// tolerance of one level (a line settled between two arrivals).
inline void expectLevel(const RecordedPlot* plot, const std::string& name, double from, double to, double level,
                        double tolerance)
{
    double low = 0, high = 0;
    lineRange(plot, name, from, to, &low, &high);
    EXPECT_NEAR(low, level, tolerance) << name << " from " << from << " to " << to;
    EXPECT_NEAR(high, level, tolerance) << name << " from " << from << " to " << to;
}
