// The BSIM4 (4.7) parameter check on built circuits: the 4.7 texts (the
// version test, the second Phi line, the njs and njd floors, the tnoimod 2
// coefficients), the log file "bsim4.out" and the fatal report.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "circuit/deck_run.h"

#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The check writes its log into the working directory.
const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

BSIM4model* modelOf(const DeckRun& run)
{
    return reinterpret_cast<BSIM4model*>(run.instance("m1")->model);
}

std::string deckWith(const std::string& model, const std::string& version = "version=4.7.0")
{
    return "check\nvd d 0 0.05\nm1 d d 0 0 nch l=1u w=10u\n.model nch nmos level=54 " + version + " " + model
        + "\n.end\n";
}

std::string logText()
{
    std::ifstream in("bsim4.out");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Columns: model card, version field, texts on standard output (in order),
// texts that must not appear, fatal.
struct CheckCase {
    const char* model;
    const char* version;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    bool fatal;
};

class Bsim4Check : public ::testing::TestWithParam<CheckCase> { };

TEST_P(Bsim4Check, Findings)
{
    const CheckCase& c = GetParam();
    DeckRun run(deckWith(c.model, c.version));
    EXPECT_EQ(run.run(), c.fatal ? ERR_NO_PARAM : ERR_OK) << run.out << run.err;
    std::size_t at = 0;
    for (const std::string& text : c.shown) {
        const std::size_t found = run.out.find(text, at);
        EXPECT_NE(found, std::string::npos) << text << "\n" << run.out;
        at = found == std::string::npos ? at : found;
    }
    for (const std::string& text : c.absent)
        EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

const std::string wrongVersion = "Warning: This model is BSIM4.7.0; you specified a wrong version number.\n";

INSTANTIATE_TEST_SUITE_P(Bsim4, Bsim4Check,
    ::testing::Values(
        // The three texts of 4.7 pass whole; anything else warns.
        CheckCase { "", "version=4.7.0", {}, { wrongVersion }, false },
        CheckCase { "", "version=4.70", {}, { wrongVersion }, false },
        CheckCase { "", "version=4.7", {}, { wrongVersion }, false },
        CheckCase { "", "version=4.7.1", { wrongVersion }, {}, false },
        // phin -2: phi = 0.02586 ln(1.7e17 / 1.45e10) + 0.4 - 2 = -1.18 < 0.
        CheckCase { "phin=-2", "version=4.7.0",
            { "Fatal: Phi = ", "           Phin = -2  Ndep = 1.7e+17 \n" },
            {}, true },
        // njs below 0.1 is raised to it; below 0.7 only reported.
        CheckCase { "njs=0.05 njd=0.5", "version=4.7.0",
            { "Warning: Njs = 0.05 is less than 0.1. Setting Njs to 0.1.\n", "Warning: Njd = 0.5 is less than 0.7.\n" },
            { "is negative.\n" }, false },
        // tnoimod 2 repairs its own coefficients and those of tnoimod 1.
        CheckCase { "tnoimod=2 tnoic=-1 rnoic=-2 tnoia=-3", "version=4.7.0",
            { "Warning: tnoia = -3 is negative. Set to zero.\n", "Warning: tnoic = -1 is negative. Set to zero.\n",
                "Warning: rnoic = -2 is negative. Set to zero.\n" },
            {}, false },
        CheckCase { "tnoimod=1 tnoic=-1", "version=4.7.0", {}, { "tnoic" }, false }));

// The log holds the four banner lines, the model line and the findings of
// the last instance checked; the repairs stay on the model.
TEST(Bsim4CheckLog, BannerFindingsAndRepairs)
{
    DeckRun run(deckWith("toxe=0 tnoimod=2 tnoic=-1 njs=0.01", "version=4.7.1"));
    EXPECT_EQ(run.run(), ERR_NO_PARAM) << run.out << run.err;
    const std::string log = logText();
    std::istringstream lines(log);
    std::string line;
    std::vector<std::string> first;
    while (first.size() < 6 && std::getline(lines, line))
        first.push_back(line);
    ASSERT_EQ(first.size(), 6u) << log;
    EXPECT_EQ(first[0], "BSIM4: Velstrand Short Channel IGFET Model-4");
    EXPECT_NE(first[1].find("2003"), std::string::npos) << first[1];
    EXPECT_EQ(first[2], "");
    EXPECT_EQ(first[3], "++++++++++ BSIM4 PARAMETER CHECKING BELOW ++++++++++");
    EXPECT_EQ(first[4], wrongVersion.substr(0, wrongVersion.size() - 1));
    EXPECT_EQ(first[5], "Model = nch");
    EXPECT_NE(log.find("Fatal: Toxe = 0 is not positive.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Warning: tnoic = -1 is negative. Set to zero.\n"), std::string::npos) << log;
    EXPECT_DOUBLE_EQ(modelOf(run)->tnoic, 0.0);
    EXPECT_DOUBLE_EQ(modelOf(run)->njs, 0.1);
    EXPECT_NE(run.err.find("Fatal error(s) detected during BSIM4.6.0 parameter checking for m1 in model nch"),
        std::string::npos)
        << run.err;
}

} // namespace
