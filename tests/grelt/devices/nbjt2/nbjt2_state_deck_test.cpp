// The two-dimensional numerical npn's state file through the program: the
// n+ 1e19 / p 1e17 / n 1e16 slab of the deck tests (3 y lines over 10 um)
// at vbe 0.6 V, vce 1 V.
#include "../common/state_file.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The operating point's file holds the bipolar external plot (v13 = vce,
// v23 = vbe, the three terminal currents summing to zero, the collector's
// positive) and the two-dimensional internal plot of the whole grid.
TEST(Nbjt2StateDeck, OperatingPointFileHoldsBothStates)
{
    TempDir dir;
    const std::string deck =
        "nbjt2\nvc c 0 1\nvb b 0 0.6\nq1 c b 0 qn print=1\n.model qn nbjt level=2\n"
        "+ x.mesh location=0\n+ x.mesh width=3 number=30\n+ y.mesh location=0\n+ y.mesh location=10 number=3\n"
        "+ material number=1 silicon\n+ domain number=1 material=1\n"
        "+ electrode number=1 x.low=3 x.high=3\n+ electrode number=2 x.low=1.5 x.high=1.5 y.low=0 y.high=0\n"
        "+ electrode number=3 x.low=0 x.high=0\n"
        "+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n+ doping uniform p.type conc=1e17 x.low=1 x.high=2\n"
        "+ doping uniform n.type conc=1e16 x.low=2 x.high=3\n+ options defw=1e-5\n+ output rootfile=dev\n.op\n.end\n";
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", dir.write("deck.cir", deck) }, "", {}, dir.path());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(dir.read("grelt.log"), "<00000> devOP.0.q1: ...\n");
    const auto plots = readStateFile(dir.path() + "/devOP.0.q1");
    ASSERT_EQ(plots.size(), 2u);
    const StatePlot& external = plots[0];
    EXPECT_EQ(external.variables, (std::vector<std::string> { "v13", "v23", "i1", "i2", "i3", "g22", "g21", "g12",
                                                              "g11" }));
    ASSERT_EQ(external.points.size(), 1u);
    const auto& s = external.points[0];
    EXPECT_NEAR(s[0], 1.0, 1e-9);
    EXPECT_NEAR(s[1], 0.6, 1e-9);
    const double largest = std::max({ std::fabs(s[2]), std::fabs(s[3]), std::fabs(s[4]) });
    EXPECT_GT(s[2], 0.0);
    // The ASCII plot keeps seven digits ("% e"): the sum is zero within
    // their rounding.
    EXPECT_NEAR(s[2] + s[3] + s[4], 0.0, 2e-6 * largest);
    // Forward active: the transconductance d ic / d vbe is Ic / Vt within 2 %.
    EXPECT_NEAR(s[7], s[2] / 0.025864186681, 0.02 * s[2] / 0.025864186681);

    const StatePlot& internal = plots[1];
    EXPECT_TRUE(internal.binary);
    EXPECT_EQ(internal.variables.size(), 14u);
    EXPECT_NE(std::find(internal.header.begin(), internal.header.end(), "Dimensions: 31,3"), internal.header.end());
    EXPECT_EQ(internal.points.size(), 93u);
}

} // namespace
