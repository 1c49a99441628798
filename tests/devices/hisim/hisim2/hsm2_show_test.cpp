// The I-V table of "show" through a DC sweep in the test process (its own
// program: the header is printed once per process): one header, then
// lines of two numbers for each instance at each converged iteration; a
// drain voltage below 1e-15 prints as 0; the p-channel orientation.
#include "hsm2_test_evaluation.h"
#include "hsm2_test_support.h"

#include "devices/hisim/hisim2/hsm2_load.h"
#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

TEST(Hsm2Show, OneHeaderThenLinesOfEachInstance)
{
    HSM2evaluationInstalled evaluation { HSM2testEvaluate };
    DeckSession session;
    session.load("show\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5\nm1 d g 0 0 nch\nm2 d g 0 0 nch\n"
                 ".model nch nmos level=61 show=1\n.end\n");
    session.command("dc vg 1 2 0.5");
    EXPECT_EQ(count(session.out, "Vds        Ids\n"), 1u) << session.out;
    EXPECT_EQ(session.out.find("Vds        Ids\n"), session.out.find("Vds")) << "the header comes first";
    // Each table line is two numbers in %e; at the last point both
    // instances print the converged drain voltage and current.
    std::istringstream lines(session.out.substr(session.out.find("Vds        Ids\n")));
    std::string line;
    std::getline(lines, line);
    int data = 0;
    while (std::getline(lines, line)) {
        double vds = 0.0, ids = 0.0;
        char rest = 0;
        if (std::sscanf(line.c_str(), "%le %le%c", &vds, &ids, &rest) == 2)
            data++;
    }
    EXPECT_GE(data, 2 * 3) << session.out;
    // A drain voltage of 1e-16 prints as 0; no second header.
    HSM2instance here {};
    HSM2model model {};
    model.HSM2_type = 1;
    model.HSM2_show = 1;
    here.HSM2_mode = -1;
    here.out.HSM2_ids = 2e-5;
    testing::internal::CaptureStdout();
    HSM2printTables(&here, &model, 1e-16, 1.0, 0.0, 1.0);
    // The p channel prints type vds and mode ids.
    model.HSM2_type = -1;
    HSM2printTables(&here, &model, 0.5, 1.0, 0.0, 1.0);
    // Show 4 without a current says so.
    model.HSM2_show = 4;
    here.out.HSM2_ids = 0.0;
    HSM2printTables(&here, &model, 0.5, 1.0, 0.0, 1.0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
        "0.000000e+00 -2.000000e-05\n-5.000000e-01 -2.000000e-05\n"
        "I can't show gm/Ids - log10(Ids), because Ids = 0.\n");
}

// info 6: the biases and switches given, what came back, and the
// capacitance table, whose header is printed once in the process however
// many analyses follow.
TEST(Hsm2Show, TracesByInfo)
{
    HSM2evaluationInstalled evaluation { HSM2testEvaluate };
    DeckSession session;
    const char* deck = "trace\nvdd d 0 2\nvg g 0 1.5\nm1 d g 0 0 nch\n.model nch nmos level=61 info=6\n.end\n";
    session.load(deck);
    session.command("op");
    const std::string first = session.out;
    EXPECT_NE(first.find("--- variables given to HSM2evaluate() ----\ntype   = NMOS\nmode   = NORMAL\n"
                         "vbs    =  0.00000e+00\nvds    =  2.00000e+00\nvgs    =  1.50000e+00\ncorsrd = false\n"),
        std::string::npos)
        << first;
    EXPECT_NE(first.find("coign = false\n--- variables returned from HSM2evaluate() ----\nvon    ="), std::string::npos);
    EXPECT_NE(first.find("S_thermal_noise / ( gain * 4kT )  = 0.0000000000000000e+00\n"), std::string::npos);
    EXPECT_EQ(count(first, "# vbs vds vgs cggb cgdb cgsb cbgb cbdb cbsb cdgb cddb cdsb\n"), 1u);
    // The capacitance line at the solution: vbs 0, vds 2, vgs 1.5, cggb 1 pF, cgsb -1 pF.
    EXPECT_NE(first.find(" 0.00000e+00  2.00000e+00  1.50000e+00  1.00000e-12  0.00000e+00 -1.00000e-12"),
        std::string::npos);
    session.load(deck);
    session.command("op");
    EXPECT_EQ(count(session.out, "# vbs vds vgs"), 0u) << "one header per process";
}

} // namespace
