// The BSIM4v4 parameter check on built circuits: which findings a card
// gives on standard output for each release, whether they are fatal (the
// pass then reports the release's text and fails), the repairs that serve
// the later instances, the log file's banner and the version warning.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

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

std::string deckWith(const std::string& version, const std::string& model, const std::string& instances)
{
    return "check\nvd d 0 0.05\n" + instances + ".model nch nmos level=54 version=" + version + " " + model +
        "\n.end\n";
}

// Columns: version, model card, instance card, texts on standard output
// (in order), texts that must not appear, fatal.
struct CheckCase {
    const char* version;
    const char* model;
    const char* instance;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    bool fatal;
};

class Bsim4v4Check : public ::testing::TestWithParam<CheckCase> { };

TEST_P(Bsim4v4Check, Findings)
{
    const CheckCase& c = GetParam();
    DeckRun run(deckWith(c.version, c.model, std::string("m1 d d 0 0 nch l=1u w=10u ") + c.instance + "\n"));
    ASSERT_EQ(run.status, 0);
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

INSTANTIATE_TEST_SUITE_P(Bsim4v4, Bsim4v4Check,
    ::testing::Values(
        // A known text: no version warning; 4.2.0 warns and is checked as
        // 4.2.1 (its Noff upper bound).
        CheckCase { "4.2.1", "", "", {}, { "wrong version" }, false },
        CheckCase { "4.2.0", "noff=5", "",
            { "Warning: This model supports BSIM4.2.1, 4.3.0 and 4.4.0; you specified a wrong version number.\n",
                "Warning: Noff = 5 is too large.\n" },
            {}, false },
        CheckCase { "4.3.0", "noff=5", "", {}, { "Noff" }, false },
        // phin -0.5: fatal before 4.4; for 4.4 the Phi test takes its place.
        CheckCase { "4.3.0", "phin=-0.5", "", { "Fatal: Phin = -0.5 is less than -0.4.\n" }, {}, true },
        CheckCase { "4.4.0", "phin=-0.5", "", {}, { "Phin = -0.5 is less" }, false },
        CheckCase { "4.4.0", "phin=-1", "",
            { "Fatal: Phi = ", " is not positive. Please check Phin and Ndep\n", "\t   Phin = -1  Ndep = 1.7e+17 \n" },
            {}, true },
        // fprout -1: with paramchk 0 fatal for 4.4.0 only, with paramchk 1
        // for both.
        CheckCase { "4.4.0", "fprout=-1 paramchk=0", "", { "Fatal: fprout = -1 is negative.\n" }, {}, true },
        CheckCase { "4.3.0", "fprout=-1 paramchk=0", "", {}, { "fprout" }, false },
        CheckCase { "4.3.0", "fprout=-1", "", { "Fatal: fprout = -1 is negative.\n" }, {}, true },
        // nigc 0 with igcmod 0: fatal for 4.3.0, silent for 4.4.0.
        CheckCase { "4.3.0", "nigc=0", "", { "Fatal: nigc = 0 is non-positive.\n" }, {}, true },
        CheckCase { "4.4.0", "nigc=0", "", {}, { "nigc" }, false },
        CheckCase { "4.4.0", "nigc=0 igcmod=1", "", { "Fatal: nigc = 0 is non-positive.\n" }, {}, true },
        // Stress with saref 0: fatal only for 4.4.0.
        CheckCase { "4.3.0", "saref=0", "sa=1u sb=1u", {}, { "SAref" }, false },
        CheckCase { "4.4.0", "saref=0", "sa=1u sb=1u", { "Fatal: SAref = 0 is not positive.\n" }, {}, true },
        // The vtss group warns (4.4 only).
        CheckCase { "4.4.0", "vtss=-1", "", { "Warning: Vtss = -1 is negative.\n" }, { "Fatal" }, false },
        CheckCase { "4.3.0", "vtss=-1", "", {}, { "Vtss" }, false },
        // ckappas below 0.02 (4.4): the short text on standard output.
        CheckCase { "4.4.0", "ckappas=0.01", "", { "Warning: ckappas = 0.01 is too small.\n" }, { "Set to 0.02" },
            false },
        CheckCase { "4.3.0", "ckappas=0.01", "", {}, { "ckappas" }, false },
        // The eta0 warning: the size's for 4.2, the instance's for 4.4,
        // none for 4.3.
        CheckCase { "4.2.1", "eta0=-0.1 etab=0", "", { "Warning: Eta0 = -0.1 is negative.\n" }, {}, false },
        CheckCase { "4.3.0", "eta0=-0.1 etab=0", "", {}, { "Eta0" }, false },
        CheckCase { "4.4.0", "eta0=-0.1 etab=0", "", { "Warning: Eta0 = -0.1 is negative.\n" }, {}, false },
        // rnoia below 0 with tnoimod 1: repaired for 4.3 and 4.4 only.
        CheckCase { "4.3.0", "tnoimod=1 rnoia=-1", "", { "Warning: rnoia = -1 is negative. Set to zero.\n" }, {},
            false },
        CheckCase { "4.2.1", "tnoimod=1 rnoia=-1", "", {}, { "rnoia" }, false }));

// ngcon 3 on the card: the reset warning at the first instance, the model
// keeps 1 and the next instance sees none (the log holds the last check).
TEST(Bsim4v4CheckRepairs, NgconResetServesTheLaterInstances)
{
    DeckRun run(deckWith("4.4.0", "ngcon=3", "m1 d d 0 0 nch l=1u w=10u\nm2 d d 0 0 nch l=1u w=10u\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    const std::string text = "Warning: Ngcon must be equal to one or two; reset to 1.0.\n";
    const std::size_t first = run.out.find(text);
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(text, first + 1), std::string::npos) << run.out;
    const auto* here = reinterpret_cast<BSIM4v4instance*>(run.instance("m1"));
    ASSERT_NE(here, nullptr);
    EXPECT_DOUBLE_EQ(reinterpret_cast<const BSIM4v4model*>(here->header.model)->ngcon, 1.0);
    std::ifstream log("bsim4v4.out");
    std::stringstream contents;
    contents << log.rdbuf();
    EXPECT_EQ(contents.str().find("Ngcon"), std::string::npos) << contents.str();
}

// The log: the banner's first and last lines, the model's name, the line
// naming the shared equations; a fatal
// finding makes the pass report the release's text.
TEST(Bsim4v4CheckRepairs, LogBannerAndFatalReport)
{
    DeckRun run(deckWith("4.3.0", "phin=-0.5", "m1 d d 0 0 nch l=1u w=10u\n"));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.run(), ERR_NO_PARAM);
    std::ifstream log("bsim4v4.out");
    std::stringstream contents;
    contents << log.rdbuf();
    const std::string text = contents.str();
    EXPECT_EQ(text.rfind("BSIM4: Velstrand Short Channel IGFET Model-4\n", 0), 0u) << text;
    EXPECT_NE(text.find("2003"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\n++++++++++ BSIM4v4 PARAMETER CHECKING BELOW ++++++++++\nModel = nch\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Model = nch\nEquations: the 4.5 forms of the threshold voltage"), std::string::npos) << text;
    EXPECT_NE(text.find("Fatal: Phin = -0.5 is less than -0.4.\n"), std::string::npos) << text;
    EXPECT_NE(run.err.find("Fatal error(s) detected during BSIM4v4.3.0 parameter checking for m1 in model nch"),
        std::string::npos)
        << run.err;
}

} // namespace
