// The parameter check B3SOIDD shares with B3SOIFD, on built B3SOIDD
// circuits, with the report in "b3soiddv2check.log": which findings a card
// gives (in the log and on standard output, each form), whether they are
// fatal, the repairs they make, the findings only paramchk 1 runs, one
// check per new record; and the capmod and noimod the B3SOIDD evaluation
// uses.
#include "devices/soi/common/b3soifd_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"
#include "devices/soi/b3soifd/film_term_hook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);
const auto* const filmTerm = ::testing::AddGlobalTestEnvironment(new FilmTermHook);

B3SOIDDinstance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<B3SOIDDinstance*>(run.instance(name));
}

const B3SOIDDmodel* modelOf(const B3SOIDDinstance* here)
{
    return reinterpret_cast<const B3SOIDDmodel*>(here->head.header.model);
}

std::string deckWith(const std::string& model, const std::string& instances)
{
    return "check\nvd d 0 0.1\n" + instances + ".model d1 nmos level=56 " + model + "\n.end\n";
}

std::string logText()
{
    std::ifstream in("b3soiddv2check.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

void expectInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << "\n" << text;
        at = found == std::string::npos ? at : found;
    }
}

// Columns: model card, instance parameters, the log's texts (in order),
// standard output's where they differ (else the log's), texts in neither,
// fatal.
struct CheckCase {
    const char* model;
    const char* instance;
    std::vector<std::string> logged;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    bool fatal;
};

class B3soiddCheck : public ::testing::TestWithParam<CheckCase> { };

TEST_P(B3soiddCheck, Findings)
{
    const CheckCase& c = GetParam();
    DeckRun run(deckWith(c.model, std::string("m1 d d 0 0 d1 l=1u w=10u ") + c.instance + "\n"));
    EXPECT_EQ(run.run(), c.fatal ? ERR_NO_PARAM : ERR_OK) << run.out << run.err;
    const std::string log = logText();
    EXPECT_EQ(log.rfind("B3SOI(DD)V2.1 Parameter Check\nModel = d1\nW = 1e-05, L = 1e-06\n, M = 1\n", 0), 0u) << log;
    expectInOrder(log, c.logged);
    expectInOrder(run.out, c.shown.empty() ? c.logged : c.shown);
    for (const std::string& text : c.absent) {
        EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
    }
    EXPECT_EQ(run.err.find("Fatal error(s) detected during B3SOIDDV3 parameter checking for m1 in model d1")
            != std::string::npos,
        c.fatal)
        << run.err;
}

INSTANTIATE_TEST_SUITE_P(B3soidd, B3soiddCheck,
    ::testing::Values(
        // The defaults pass without a finding, also with paramchk 1.
        CheckCase { "", "pd=20u ps=20u", {}, {}, { "Warning", "Fatal" }, false },
        CheckCase { "paramchk=1", "pd=20u ps=20u", {}, {}, { "Warning", "Fatal" }, false },
        // The fatal findings in their order; all run, no early exit.
        CheckCase { "tbox=0 nch=0 dvbd1=-1 dvt1=-1", "",
            { "Fatal: Tbox = 0 is not positive.\n", "Fatal: Nch = 0 is not positive.\n",
                "Fatal: Dvbd1 = -1 is negative.\n", "Fatal: Dvt1 = -1 is negative.\n" },
            {}, {}, true },
        CheckCase { "nsub=0", "", { "Fatal: Nsub = 0 is zero.\n" }, {}, {}, true },
        CheckCase { "nsub=-1e16", "", {}, {}, { "Nsub" }, false },
        CheckCase { "ngate=-1", "", { "Fatal: Ngate = -1 is not positive.\n" },
            { "Fatal: Ngate = -1 Ngate is not positive.\n" }, {}, true },
        // w0 = -weff exactly is fatal; a value off by rounding only warns
        // with paramchk 1.
        CheckCase { "w0=-1e-5", "", { "Fatal: (W0 + Weff) = 0 cauing divided-by-zero.\n" }, {}, {}, true },
        CheckCase { "clc=-1", "", { "Fatal: Clc = -1 is negative.\n" }, {}, {}, true },
        // Perimeters below weff with side-wall capacitance: raised (warns).
        CheckCase { "", "pd=1u ps=20u", { "Warning: Pd = 1e-06 is less than W.\n" }, {}, { "Ps =" }, false },
        CheckCase { "cjswg=0", "pd=1u", {}, {}, { "Pd =" }, false },
        // paramchk 0 skips the warnings, 1 runs them in their order.
        CheckCase { "dvbd0=-1 kb3=-1 adice0=2", "", {}, {}, { "Dvbd0", "Kb3", "Adice0" }, false },
        CheckCase { "paramchk=1 dvbd0=-1 kb3=-1 adice0=2 abp=0.1 mxc=2", "",
            { "Warning: Dvbd0 = -1 is negative.\n", "Warning: Kb3 = -1 is negative.\n",
                "Warning: Adice0 = 2 should be smaller than 1.\n", "Warning: Abp = 0.1 is too small.\n",
                "Warning: Mxc = 2 should be within (-1, 1).\n" },
            {}, {}, false },
        CheckCase { "paramchk=1 kbjt1=-1 edl=-1 asd=2 rbsh=-1", "",
            { "Warning: Edl = -1 is negative.\n", "Warning: Kbjt1 = -1 is negative.\n",
                "Warning: Asd = 2 should be within (0, 1).\n", "Warning: Rbsh = -1 is negative.\n" },
            { "Warning: Edl = -1 is negative.\n", "Warning: kbjt1 = -1 is negative.\n",
                "Warning: Asd = 2 should be within (0, 1).\n", "Warning: Rbsh = -1 is negative.\n" },
            {}, false },
        CheckCase { "paramchk=1 xj=2e-7 capmod=1 cii=3 dii=2", "",
            { "Warning: Xj = 2e-07 is thicker than Tsi = 1e-07.\n",
                "Warning: capMod < 2 is not supported by BSIM3SOI.\n", "Warning: Cii = 3 is larger than 2.0.\n",
                "Warning: Dii = 2 is larger than 1.5.\n" },
            { "Warning: Xj = 2e-07 is thicker than Tsi = 1e-07.\n",
                "Warning: Warning: capMod < 2 is not supported by BSIM3SOI.\n",
                "Warning: Cii = 3 is larger than 2.0.\n", "Warning: Dii = 2 is too larger than 1.5.\n" },
            {}, false }));

// a2 = 1.5 sets a2 to 1 and a1 to 0 in the record, the model keeps its
// values; rdsw = -5 zeroes rdsw and rds0 (no milliohm finding); a negative
// cgeo is 0 in the model.
TEST(B3soiddCheckRepairs, RepairsStay)
{
    DeckRun run(deckWith("paramchk=1 a2=1.5 a1=0.5 rdsw=-5 cgeo=-1e-10", "m1 d d 0 0 d1 l=1u w=10u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIDDsizeParam* s = soi(run, "m1")->sizeParams;
    EXPECT_EQ(s->a2, 1.0);
    EXPECT_EQ(s->a1, 0.0);
    EXPECT_EQ(modelOf(soi(run, "m1"))->a2, 1.5);
    EXPECT_EQ(s->rdsw, 0.0);
    EXPECT_EQ(s->rds0, 0.0);
    EXPECT_EQ(modelOf(soi(run, "m1"))->cgeo, 0.0);
    EXPECT_NE(run.out.find("Warning: Rdsw = -5 is negative. Set to zero.\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("less than 0.001 ohm"), std::string::npos) << run.out;
}

// Two geometries write the report twice: the second remains. Equal ones
// share the first's check.
TEST(B3soiddCheckRepairs, OneCheckPerNewRecord)
{
    DeckRun run(deckWith("", "m1 d d 0 0 d1 l=1u w=10u\nm2 d d 0 0 d1 l=1u w=10u\nm3 d d 0 0 d1 l=2u w=10u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(occurrences(run.out, "Warning: Pd = 0 is less than W.\n"), 2) << run.out;
    // The instance list runs from the last card up: m1's geometry, made by
    // m2, was checked last.
    EXPECT_NE(logText().find("W = 1e-05, L = 1e-06\n, M = 1\n"), std::string::npos) << logText();
    EXPECT_EQ(occurrences(logText(), "Parameter Check"), 1);
}

// B3SOIDD's evaluation uses capmod 2 for one out of {2, 3}, and noimod 1
// for one out of 1 to 4, with a warning once per model; B3SOIFD keeps
// its capmod as given.
TEST(B3soiddSelectors, OutOfRangeValuesUsed)
{
    DeckRun run("sel\nvd d 0 0.1\nm1 d d 0 0 d1\nm2 d d 0 0 d1\nm3 d d 0 0 f1\n"
                ".model d1 nmos level=56 capmod=1 noimod=5\n.model f1 nmos level=55 capmod=1 noimod=0\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIDDmodel* dd = modelOf(soi(run, "m1"));
    const B3SOIDDmodel* fd = modelOf(soi(run, "m3"));
    EXPECT_EQ(dd->capmodUsed, 2);
    EXPECT_EQ(dd->capmod, 1);
    EXPECT_EQ(dd->noimodUsed, 1);
    EXPECT_EQ(fd->capmodUsed, 1);
    EXPECT_EQ(fd->noimodUsed, 1);
    EXPECT_EQ(occurrences(run.out, "Warning: capmod 1 not supported, using 2\n"), 1) << run.out;
    EXPECT_EQ(occurrences(run.out, "Warning: noimod 5 not supported, using 1\n"), 1) << run.out;
    EXPECT_EQ(occurrences(run.out, "Warning: noimod 0 not supported, using 1\n"), 1) << run.out;
}

} // namespace
