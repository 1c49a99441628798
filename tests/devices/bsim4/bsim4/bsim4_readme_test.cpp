// What the BSIM4 (4.7) kind says to the user: the README's "BSIM4
// versions" section, the descriptor's name and description, and the line
// of the check's report that names the shared equations.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Copies the whole file through its stream buffer. A file that cannot be opened yields an empty
// string, not an error, so each caller has to check the result before relying on it.
std::string fileText(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Bsim4Readme, VersionsSection)
{
    const std::string readme = fileText(ZN_README);
    ASSERT_FALSE(readme.empty()) << ZN_README;
    // The newline in the pattern demands that the heading's line ends there. The assertion after
    // it matters because substr would throw on npos.
    const std::size_t at = readme.find("### BSIM4 versions\n");
    ASSERT_NE(at, std::string::npos);
    const std::string section = readme.substr(at);
    // The search is literal, so each of these texts must stand in the README on one unbroken line;
    // rewrapping a paragraph there fails the test.
    for (const char* text :
        { "Version 4.7 model cards use the BSIM4 4.6 equations for the threshold voltage, Vgsteff, mobility, "
          "saturation, output-conductance, substrate-current and gate-current-partition terms and for the "
          "capacitance models; the 4.7 additions (dvtp2–dvtp5, gidlmod, mtrlcompatmod, tnfactor/teta0/tvoffcv, "
          "tnoimod 2) are included.",
            "Version 4.2.1, 4.3.0 and 4.4.0 cards use the 4.5 equations for the same terms, with the listed "
            "version differences.",
            "Results can differ from the published releases." })
        EXPECT_NE(section.find(text), std::string::npos) << text;
}

TEST(Bsim4Readme, DescriptorTexts)
{
    EXPECT_STREQ(BSIM4descriptor.deviceName, "BSIM4");
    EXPECT_STREQ(BSIM4descriptor.deviceDescription, "Velstrand Short Channel IGFET Model-4");
    EXPECT_EQ(*BSIM4descriptor.terminalCount, 5);
    EXPECT_STREQ(BSIM4descriptor.terminalNames[4], "Charge");
    // Pole-zero analysis must share the ordinary prepare function, hence the comparison of the two
    // pointers.
    EXPECT_EQ(BSIM4descriptor.pzPrepare, BSIM4descriptor.prepare);
}

// The report of a clean card ends with the shared-equation line.
TEST(Bsim4Readme, CheckReportNamesTheSharedEquations)
{
    DeckRun run("check\nvd d 0 0.05\nm1 d d 0 0 nch l=1u w=10u\n.model nch nmos level=54 version=4.7.0\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    // The relative path is resolved in the working directory, and the log is read only after the
    // run has succeeded.
    const std::string log = fileText("bsim4.out");
    const std::string last = "Note: the threshold voltage, Vgsteff, mobility, saturation, output-conductance, "
                             "substrate-current and gate-current-partition terms and the capacitance models use "
                             "the BSIM4 4.6 equations; the 4.7 additions are included.\n";
    // Stops on a missing or short log, where the unsigned subtraction below would wrap and substr
    // would throw.
    ASSERT_GE(log.size(), last.size()) << log;
    EXPECT_EQ(log.substr(log.size() - last.size()), last) << log;
}

} // namespace
