// The numerical bipolar's state file through the program: the npn of the
// common-emitter stage (emitter n 1e19 0-1 um, base p 1e17 1-3 um with its
// contact at 2 um, collector n 1e16 3-6 um; 5 V through 20 kohm, Vbe 0.6 V)
// at an operating point. Terminals: 1 collector, 2 base, 3 emitter.
#include "../common/state_file.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::string stageDeck(const std::string& output)
{
    return std::string("numerical bipolar state\nvcc vcc 0 5\nrc vcc c 20k\nvbe b 0 0.6\nq1 c b 0 qn print=1\n"
                       ".model qn nbjt\n"
                       "+ x.mesh location=0\n+ x.mesh location=1 h.end=0.005 h.max=0.1 ratio=1.2\n"
                       "+ x.mesh location=2 h.start=0.005 h.max=0.1 ratio=1.2\n"
                       "+ x.mesh location=3 h.end=0.005 h.max=0.1 ratio=1.2\n"
                       "+ x.mesh location=6 h.start=0.005 h.max=0.2 ratio=1.2\n+ material number=1 silicon\n"
                       "+ domain number=1 material=1\n+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n"
                       "+ doping uniform p.type conc=1e17 x.low=1 x.high=3\n"
                       "+ doping uniform n.type conc=1e16 x.low=3 x.high=6\n"
                       "+ models bgn\n+ options base.depth=2 defa=3e-8\n+ output ")
           + output + "\n.op\n.end\n";
}

// The external plot: v13 = vce (the collector at 5 V less the drop of the
// collector current i1 in 20 kohm), v23 = vbe = 0.6 V, and the terminal
// currents sum to zero. The internal plot with phic and phiv on: the base
// node (x = 2 um) shows the material gap of silicon, 1.1245 eV at 300 K
// (its shift to 300.15 K is under 1e-4 eV); the 1e19 emitter nodes show a
// gap narrowed by the doping.
TEST(NbjtStateDeck, OperatingPointFileHoldsTerminalsAndBands)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", stageDeck("rootfile=dev phic phiv"));
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.path());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(std::filesystem::exists(dir.path() + "/devOP.0.q1"));
    EXPECT_EQ(dir.read("grelt.log"), "<00000> devOP.0.q1: ...\n");
    const auto plots = readStateFile(dir.path() + "/devOP.0.q1");
    ASSERT_EQ(plots.size(), 2u);

    const StatePlot& external = plots[0];
    EXPECT_EQ(external.variables, (std::vector<std::string> { "v13", "v23", "i1", "i2", "i3", "g22", "g21", "g12",
                                                              "g11" }));
    ASSERT_EQ(external.points.size(), 1u);
    const double vce = external.values("v13").at(0);
    const double vbe = external.values("v23").at(0);
    const double i1 = external.values("i1").at(0);
    const double i2 = external.values("i2").at(0);
    const double i3 = external.values("i3").at(0);
    EXPECT_NEAR(vbe, 0.6, 1e-12);
    ASSERT_GT(i1, 1e-6);  // the transistor conducts
    EXPECT_NEAR(vce, 5.0 - 20e3 * i1, 1e-5);
    EXPECT_NEAR(i1 + i2 + i3, 0.0, 1e-6 * std::fabs(i3));
    EXPECT_GT(i2, 0.0);   // base current flows in
    EXPECT_LT(i3, 0.0);   // emitter current flows out

    const StatePlot& internal = plots[1];
    EXPECT_EQ(internal.variables, (std::vector<std::string> { "x", "psi", "phic", "phiv", "dop", "n", "p", "e", "jd",
                                                              "jn", "jp" }));
    const auto x = internal.values("x");
    const auto phic = internal.values("phic");
    const auto phiv = internal.values("phiv");
    ASSERT_FALSE(x.empty());
    std::size_t base = 0;
    for (std::size_t k = 0; k < x.size(); ++k)
        if (std::fabs(x[k] - 2e-6) < std::fabs(x[base] - 2e-6))
            base = k;
    EXPECT_NEAR(x[base], 2e-6, 1e-9);
    EXPECT_NEAR(phiv[base] - phic[base], 1.1245, 1e-4);
    EXPECT_LT(phiv[1] - phic[1], 1.1245 - 0.01);  // inside the emitter
}

}  // namespace
