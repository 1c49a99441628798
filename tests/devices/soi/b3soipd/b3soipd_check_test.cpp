// The B3SOIPD parameter check on built circuits: which findings a card
// gives (in the log and on standard output, each form), whether they are
// fatal, the repairs they make and the findings only paramchk 1 runs.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

B3SOIPDinstance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<B3SOIPDinstance*>(run.instance(name));
}

std::string deckWith(const std::string& model, const std::string& instances)
{
    return "check\nvd d 0 0.1\n" + instances + ".model p1 nmos level=57 " + model + "\n.end\n";
}

std::string logText()
{
    std::ifstream in("b3soipdv223check.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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

class B3soipdCheck : public ::testing::TestWithParam<CheckCase> { };

void expectInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << "\n" << text;
        at = found == std::string::npos ? at : found;
    }
}

TEST_P(B3soipdCheck, Findings)
{
    const CheckCase& c = GetParam();
    DeckRun run(deckWith(c.model, std::string("m1 d d 0 0 p1 l=1u w=10u ") + c.instance + "\n"));
    EXPECT_EQ(run.run(), c.fatal ? ERR_NO_PARAM : ERR_OK) << run.out << run.err;
    const std::string log = logText();
    EXPECT_EQ(log.rfind("B3SOIPDV223 Parameter Check\nModel = p1\nW = 1e-05, L = 1e-06, M = 1\n", 0), 0u) << log;
    expectInOrder(log, c.logged);
    expectInOrder(run.out, c.shown.empty() ? c.logged : c.shown);
    for (const std::string& text : c.absent) {
        EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
    }
    EXPECT_EQ(run.err.find("Fatal error(s) detected during B3SOIPDV3 parameter checking for m1 in model p1")
            != std::string::npos,
        c.fatal)
        << run.err;
}

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdCheck,
    ::testing::Values(
        // The defaults pass without a finding.
        CheckCase { "", "pd=20u ps=20u", {}, {}, { "Warning", "Fatal" }, false },
        // tox - dtoxcv with its value; tbox; nch.
        CheckCase { "dtoxcv=2e-8", "", { "Fatal: Tox - dtoxcv = -1e-08 is not positive.\n" }, {}, {}, true },
        CheckCase { "tbox=0 nch=0", "",
            { "Fatal: Tbox = 0 is not positive.\n", "Fatal: Nch = 0 is not positive.\n" }, {}, {}, true },
        // Without substrate doping: fatal (it would make the substrate
        // values NaN); a negative nsub is a p-type substrate.
        CheckCase { "nsub=0", "", { "Fatal: Nsub = 0 is zero.\n" }, {}, {}, true },
        CheckCase { "nsub=-1e16", "", {}, {}, { "Nsub" }, false },
        // ngate: 0 passes (and, not positive, skips the small-value
        // warning); negative and too high are fatal with their two texts.
        CheckCase { "ngate=0 paramchk=1", "", {}, {}, { "Ngate" }, false },
        CheckCase { "ngate=-1", "", { "Fatal: Ngate = -1 is not positive.\n" },
            { "Fatal: Ngate = -1 Ngate is not positive.\n" }, {}, true },
        // (ngate above 1e23 would be taken per cm^3; its binned form is not.)
        CheckCase { "lngate=3e25", "", { "Fatal: Ngate = 3e+25 is too high.\n" },
            { "Fatal: Ngate = 3e+25 Ngate is too high\n" }, {}, true },
        // Perimeters below weff with side-wall capacitance: raised (warns).
        CheckCase { "", "pd=1u ps=20u", { "Warning: Pd = 1e-06 is less than W.\n" }, {}, { "Ps =" }, false },
        CheckCase { "cjswg=0", "pd=1u", {}, {}, { "Pd =" }, false },
        // acde only with capmod 3.
        CheckCase { "capmod=3 acde=0.2", "", { "Warning: Acde = 0.2 is too small.\n" }, {}, {}, false },
        CheckCase { "acde=0.2", "", {}, {}, { "Acde" }, false },
        // paramchk 0 leaves a negative toxqm and deltavox unreported and
        // not fatal; 1 makes both fatal.
        CheckCase { "toxqm=-1e-9 deltavox=-1", "", {}, {}, { "Toxqm", "Deltavox" }, false },
        CheckCase { "paramchk=1 toxqm=-1e-9 deltavox=-1", "",
            { "Fatal: Toxqm = -1e-09 is not positive.\n", "Fatal: Deltavox = -1 is not positive.\n" }, {}, {},
            true },
        // The negative-value list: the log's name, standard output's.
        CheckCase { "paramchk=1 wth0=-1 voxh=-2 dlbg=-1e-9", "",
            { "Warning: WTH0 = -1 is negative.\n", "Warning: Voxh = -2 is negative.\n",
                "Warning: DLBG = -1e-09 is negative.\n" },
            { "Warning:  Wth0 = -1 is negative.\n", "Warning:  Voxh = -2 is negative.\n",
                "Warning:  dlbg = -1e-09 is negative.\n" },
            {}, false },
        // rbody is checked twice, in both forms.
        CheckCase { "paramchk=1 rbody=-1", "",
            { "Warning: Rbody = -1 is negative.\n", "Warning: RBODY = -1 is negative.\n" },
            { "Warning: Rbody = -1 is negative.\n", "Warning:  Rbody = -1 is negative.\n" }, {}, false },
        // Range checks and the last lines of the list.
        CheckCase { "paramchk=1 moin=30 esatii=-1 xj=2e-7 capmod=1", "",
            { "Warning: Moin = 30 is too large.\n", "Warning: MOIN = 30 is out of range.\n",
                "Warning: Esatii = -1 should be within positive.\n",
                "Warning: Xj = 2e-07 is thicker than Tsi = 1e-07.\n",
                "Warning: capMod < 2 is not supported by BSIM3SOI.\n" },
            { "Warning: Moin = 30 is too large.\n", "Warning:  Moin = 30 is out of range.\n",
                "Warning: Esatii = -1 should be within (0, 1).\n",
                "Warning: Xj = 2e-07 is thicker than Tsi = 1e-07.\n",
                "Warning: Warning: capMod < 2 is not supported by BSIM3SOI.\n" },
            {}, false }));

// Columns: model card, instance parameters, the value read after the
// pass, what it is repaired to.
struct RepairCase {
    const char* model;
    const char* instance;
    double (*read)(const B3SOIPDinstance*);
    double value;
};

class B3soipdRepair : public ::testing::TestWithParam<RepairCase> { };

TEST_P(B3soipdRepair, Persists)
{
    const RepairCase& c = GetParam();
    DeckRun run(deckWith(std::string("paramchk=1 ") + c.model, std::string("m1 d d 0 0 p1 ") + c.instance + "\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(c.read(soi(run, "m1")), c.value);
}

double a1(const B3SOIPDinstance* here)
{
    return here->sizeParams->a1;
}
double a2(const B3SOIPDinstance* here)
{
    return here->sizeParams->a2;
}
double rds0(const B3SOIPDinstance* here)
{
    return here->sizeParams->rds0;
}
double cgdo(const B3SOIPDinstance* here)
{
    return reinterpret_cast<const B3SOIPDmodel*>(here->head.header.model)->cgdo;
}

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdRepair,
    ::testing::Values(
        // a2 below 0.01 is 0.01; above 1, a2 is 1 and a1 0; 1 stays.
        RepairCase { "a2=0.005", "l=1u w=10u", a2, 0.01 }, RepairCase { "a2=2 a1=0.5", "l=1u w=10u", a2, 1.0 },
        RepairCase { "a2=2 a1=0.5", "l=1u w=10u", a1, 0.0 }, RepairCase { "a2=1 a1=0.5", "l=1u w=10u", a1, 0.5 },
        // rds0 = rdsw / (weff / 1u)^wr with weff 1u: below 0.001 it is 0;
        // 0.001 itself stays.
        RepairCase { "rdsw=0.0005", "l=1u w=1u", rds0, 0.0 }, RepairCase { "rdsw=0.001", "l=1u w=1u", rds0, 0.001 },
        // A negative overlap is 0 in the model.
        RepairCase { "cgdo=-1e-10", "l=1u w=10u", cgdo, 0.0 }));

// A second instance of the same geometry builds no record: no second
// check (ndif's default -1 warns once per record), so the log keeps the
// report of the last new geometry; the model's repaired cgdo is not
// reported again by the later geometry.
TEST(B3soipdCheckRepairs, OneCheckPerNewRecord)
{
    DeckRun run(deckWith("paramchk=1 cgdo=-1e-10",
        "m1 d d 0 0 p1 l=1u w=10u\nm2 d d 0 0 p1 l=1u w=10u\nm3 d d 0 0 p1 l=2u w=10u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::string text = "Warning: cgdo = -1e-10 is negative. Set to zero.\n";
    const std::size_t first = run.out.find(text);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(text, first + 1), std::string::npos) << run.out;
    int checks = 0;
    const std::string ndif = "Warning:  Ndif = -1 is negative.\n";
    for (std::size_t at = run.out.find(ndif); at != std::string::npos; at = run.out.find(ndif, at + 1))
        checks++;
    EXPECT_EQ(checks, 2) << run.out;
    // The instance list runs from the last card up: m1's geometry, made by
    // m2, was checked last.
    EXPECT_NE(logText().find("W = 1e-05, L = 1e-06, M = 1\n"), std::string::npos) << logText();
    EXPECT_EQ(soi(run, "m1")->sizeParams, soi(run, "m2")->sizeParams);
}

} // namespace
