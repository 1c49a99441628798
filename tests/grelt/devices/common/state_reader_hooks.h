// The program's raw-file reader installed as the numerical devices' state
// reader for the life of a test (the front end's start-up installs it in
// the program), the hooks as they were put back after. For the tests that
// link the front end.
#pragma once

#include "circuit/util/hooks.h"
#include "frontend/rawfile/rawfile.h"
#include "grelt/devices/common/state_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

class StateReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = utilHooks;
        utilHooks.plotVectorValues = rawfile_vector_values;
        utilHooks.rawfilePlots = rawfile_state_plots;
        utilHooks.nextPlot = rawfile_next_plot;
        utilHooks.releasePlots = rawfile_release_plots;
    }
    void TearDown() override { utilHooks = saved_; }

private:
    decltype(utilHooks) saved_ {};
};

// A kind's external-state writer, and a read-back case: the writer, the
// slots it writes from, the number of terminal voltages the reader takes
// and the voltages it must give.
using StateExternalWriter = void (*)(FILE*, const char*, const StateDumpPoint*, const double*);
struct StateReadCase {
    const char* what;
    StateExternalWriter writer;
    int count;
    std::vector<double> slots;
    std::vector<double> voltages;
};
