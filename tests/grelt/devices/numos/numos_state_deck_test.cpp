// The two-dimensional numerical MOS transistor's state file through the
// program: the n-channel model `mn` (tests/decks/grelt/numos/
// nmos_model.cir) in the linear region, vgs 3 V, vds 0.05 V, each terminal
// on its own source.
#include "../common/state_file.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string nmosModel()
{
    std::ifstream in(std::string(ZN_TEST_DECKS) + "/grelt/numos/nmos_model.cir");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The external plot: v14, v24, v34 the drain, gate and source voltages
// against the substrate, the four terminal currents summing to zero with
// none at the gate, the drain current the one its source delivers; the
// internal plot with the default vector quantities on the whole grid.
TEST(NumosStateDeck, OperatingPointFileHoldsBothStates)
{
    TempDir dir;
    const std::string deck = "numos\nvd d 0 0.05\nvg g 0 3\nvs s 0 0\nvb b 0 0\nm1 d g s b mn print=1\n" + nmosModel()
                             + "+ output rootfile=dev\n.op\n.print op i(vd)\n.end\n";
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", dir.write("deck.cir", deck) }, "", {}, dir.path());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(dir.read("grelt.log"), "<00000> devOP.0.m1: ...\n");
    const auto plots = readStateFile(dir.path() + "/devOP.0.m1");
    ASSERT_EQ(plots.size(), 2u);
    const StatePlot& external = plots[0];
    EXPECT_EQ(external.variables, (std::vector<std::string> { "v14", "v24", "v34", "i1", "i2", "i3", "i4", "g11",
                                                              "g12", "g13" }));
    ASSERT_EQ(external.points.size(), 1u);
    const auto& s = external.points[0];
    EXPECT_NEAR(s[0], 0.05, 1e-9);
    EXPECT_NEAR(s[1], 3.0, 1e-9);
    EXPECT_NEAR(s[2], 0.0, 1e-9);
    const double id = s[3];
    ASSERT_GT(id, 1e-6);
    // The ASCII plot keeps seven digits ("% e"): the sum is zero within
    // their rounding.
    EXPECT_NEAR(s[3] + s[4] + s[5] + s[6], 0.0, 2e-6 * id);
    EXPECT_NEAR(s[4], 0.0, 1e-12 * id);
    const auto rows = print_table_rows(run.out);
    ASSERT_EQ(rows.size(), 1u) << run.out;
    EXPECT_NEAR(id, -rows[0].back(), 1e-4 * id);

    const StatePlot& internal = plots[1];
    EXPECT_TRUE(internal.binary);
    EXPECT_EQ(internal.variables, (std::vector<std::string> { "y", "x", "psi", "dop", "n", "p", "ex", "ey", "jdx",
                                                              "jdy", "jnx", "jny", "jpx", "jpy" }));
    int nx = 0, ny = 0;
    for (const std::string& line : internal.header)
        if (line.rfind("Dimensions: ", 0) == 0)
            std::sscanf(line.c_str(), "Dimensions: %d,%d", &nx, &ny);
    ASSERT_GT(nx, 1);
    ASSERT_GT(ny, 1);
    ASSERT_EQ(internal.points.size(), std::size_t(nx * ny));
    // y from the gate's top (-0.05 um) to the substrate contact (2 um), x
    // across 3 um, in metres.
    const auto x = internal.values("x");
    const auto y = internal.values("y");
    EXPECT_NEAR(y.front(), -0.05e-6, 1e-15);
    EXPECT_NEAR(y[std::size_t(ny - 1)], 2e-6, 1e-15);
    EXPECT_NEAR(x.back(), 3e-6, 1e-15);
}

} // namespace
