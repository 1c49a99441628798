// The BSIM4v6 parameter check on built circuits: which findings a card
// gives (standard output), whether they are fatal, the repairs they make
// and the tests that only paramchk 1 runs.
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BSIM4v6instance* bsim4(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4v6instance*>(run.instance(name));
}

std::string deckWith(const std::string& model, const std::string& instances)
{
    return "check\nvd d 0 0.05\n" + instances + ".model nch nmos level=54 version=4.6.5 " + model + "\n.end\n";
}

// Columns: model card, instance card, texts on standard output (in
// order), texts that must not appear, fatal.
struct CheckCase {
    const char* model;
    const char* instance;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    bool fatal;
};

class Bsim4v6Check : public ::testing::TestWithParam<CheckCase> { };

TEST_P(Bsim4v6Check, Findings)
{
    const CheckCase& c = GetParam();
    DeckRun run(deckWith(c.model, std::string("m1 d d 0 0 nch l=1u w=10u ") + c.instance + "\n"));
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

INSTANTIATE_TEST_SUITE_P(Bsim4v6, Bsim4v6Check,
    ::testing::Values(
        // ngcon 0.5: the fatal text, then the reset.
        CheckCase { "", "ngcon=0.5",
            { "Fatal: The parameter ngcon cannot be smaller than one.\n",
                "Warning: Ngcon must be equal to one or two; reset to 1.0.\n" },
            {}, true },
        // epsrgate 0 passes, -1 is fatal.
        CheckCase { "epsrgate=0", "", {}, { "Epsrgate" }, false },
        CheckCase { "epsrgate=-1", "", { "Fatal: Epsrgate = -1 is not positive.\n" }, {}, true },
        // ngate 0 passes; 5e17 warns only with paramchk 1.
        CheckCase { "ngate=5e17", "", { "Warning: Ngate = 5e+17 is less than 1.E18cm^-3.\n" }, {}, false },
        CheckCase { "ngate=5e17 paramchk=0 cgdo=-1e-10", "", {}, { "Ngate", "cgdo" }, false },
        // Both Rg and charge-deficit NQS.
        CheckCase { "", "rgatemod=2 trnqsmod=1",
            { "Warning: You've selected both Rg and charge deficit NQS; select one only.\n" }, {}, false },
        // mjs at 0.99 is reset with its warning; ckappas below 0.02 prints
        // the shorter text on standard output.
        CheckCase { "mjs=0.99 ckappas=0.01", "",
            { "Warning: ckappas = 0.01 is too small.\n", "Warning: MJS = 0.99 is too big. Set to 0.99.\n" },
            { "Set to 0.02" }, false },
        // Stress on with a non-positive reference distance.
        CheckCase { "saref=0", "sa=1u sb=1u", { "Fatal: SAref = 0 is not positive.\n" }, {}, true },
        CheckCase { "saref=0", "sa=1u", {}, { "SAref" }, false }));

// A repaired model value is repaired for the later instances: the second
// instance reports nothing about cgdo; a repaired size value for every
// instance of the record (a2 1.5 -> 1, a1 -> 0).
TEST(Bsim4v6CheckRepairs, ServeTheLaterInstances)
{
    DeckRun run(deckWith("cgdo=-1e-10 a2=1.5 a1=1", "m1 d d 0 0 nch l=1u w=10u\nm2 d d 0 0 nch l=1u w=10u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::string text = "Warning: cgdo = -1e-10 is negative. Set to zero.\n";
    const std::size_t first = run.out.find(text);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(text, first + 1), std::string::npos) << run.out;
    const BSIM4v6sizeParams* s = bsim4(run, "m1")->sizeParams;
    EXPECT_EQ(s, bsim4(run, "m2")->sizeParams);
    EXPECT_EQ(s->a2, 1.0);
    EXPECT_EQ(s->a1, 0.0);
    EXPECT_EQ(reinterpret_cast<const BSIM4v6model*>(bsim4(run, "m1")->header.model)->cgdo, 0.0);
}

} // namespace
