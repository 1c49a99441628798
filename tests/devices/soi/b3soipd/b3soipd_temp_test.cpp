// The B3SOIPD temperature pass on built circuits (decks without analyses):
// the temperature laws on the size record against numbers worked by hand,
// the records shared by equal (l, w, rth0, cth0) with one check each, the
// values an instance keeps of its own, and the geometry and body-effect
// rules of a new record.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

B3SOIPDinstance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<B3SOIPDinstance*>(run.instance(name));
}

const B3SOIPDmodel* modelOf(const B3SOIPDinstance* here)
{
    return reinterpret_cast<const B3SOIPDmodel*>(here->head.header.model);
}

int records(const B3SOIPDmodel* model)
{
    int count = 0;
    for (const B3SOIPDsizeParam* s = model->sizeList; s; s = s->next)
        count++;
    return count;
}

std::string deckWith(const std::string& model, const std::string& instances, const std::string& extra = "")
{
    return "b3soipd\nvd d 0 0.1\n" + instances + ".model p1 nmos level=57 " + model + "\n" + extra + ".end\n";
}

// At 127 C against tnom 27 C: TRatio = 400.15 / 300.15.
//   u0temp / u0 = TRatio^ute = TRatio^-1.5 = 0.649641;
//   isdifT / isdif = exp(1.115 (TRatio - 1) / vtm), vtm = 8.617087e-5 x
//   400.15 = 0.0344811, with xdif = ndiode = 1: exp(10.7734) = 47734.55.
TEST(B3soipdTemp, LawsAtAHotterCircuit)
{
    {
        DeckRun run(deckWith("tnom=27 xdif=1 ndiode=1 isdif=1e-4", "m1 d g 0 e p1 w=10u l=1u\n", ".options temp=127\n"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const B3SOIPDsizeParam* s = soi(run, "m1")->sizeParams;
        EXPECT_NEAR(s->u0temp / s->u0, 0.649641, 0.649641 * 1e-6);
        EXPECT_NEAR(s->isdifT / s->isdif, 47734.55, 47734.55 * 1e-7);
        EXPECT_NEAR(modelOf(soi(run, "m1"))->vtm, 8.617087e-5 * 400.15, 1e-15);
    }
    // At tnom every factor is 1 (one deck at a time: each holds the
    // device list).
    DeckRun cold(deckWith("tnom=27 isdif=1e-4", "m1 d g 0 e p1 w=10u l=1u\n"));
    ASSERT_EQ(cold.run(), ERR_OK) << cold.err;
    const B3SOIPDsizeParam* c = soi(cold, "m1")->sizeParams;
    EXPECT_EQ(c->isdifT, c->isdif);
    EXPECT_EQ(c->u0temp, c->u0);
}

// Equal (l, w, rth0, cth0) share one record and one check (its warning
// once); another rth0 gets a record and a check of its own; acde is scaled
// once for its record: (nch / 2e16)^-0.25 = 8.5^-0.25 = 0.585626. Sharers
// keep the substrate curve of their own areas: csCoefA is proportional to
// the area (4e-12 / 1e-12).
TEST(B3soipdTemp, EqualGeometriesShareARecord)
{
    DeckRun run(deckWith("moin=4", "m1 d g 0 e p1 w=10u l=1u as=1e-12\nm2 d g 0 e p1 w=10u l=1u as=4e-12\n"
                                   "m3 d g 0 e p1 w=10u l=1u\nm4 d g 0 e p1 w=10u l=1u rth0=5\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIPDinstance* m1 = soi(run, "m1");
    EXPECT_EQ(m1->sizeParams, soi(run, "m2")->sizeParams);
    EXPECT_EQ(m1->sizeParams, soi(run, "m3")->sizeParams);
    EXPECT_NE(m1->sizeParams, soi(run, "m4")->sizeParams);
    EXPECT_EQ(records(modelOf(m1)), 2);
    const std::string warning = "Warning: Moin = 4 is too small.\n";
    const std::size_t first = run.out.find(warning);
    ASSERT_NE(first, std::string::npos) << run.out;
    const std::size_t second = run.out.find(warning, first + 1);
    ASSERT_NE(second, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(warning, second + 1), std::string::npos) << run.out;
    EXPECT_NEAR(m1->sizeParams->acde, std::pow(8.5, -0.25), 1e-12);
    EXPECT_DOUBLE_EQ(soi(run, "m2")->csCoefA, 4.0 * m1->csCoefA);
    EXPECT_NE(m1->csCoefA, 0.0);
}

// A second pass frees the first's records and builds them anew.
TEST(B3soipdTemp, EachPassBuildsItsRecords)
{
    DeckRun run(deckWith("", "m1 d g 0 e p1 w=10u l=1u\nm2 d g 0 e p1 w=10u l=1u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(records(modelOf(soi(run, "m1"))), 1);
    EXPECT_NEAR(soi(run, "m1")->sizeParams->acde, std::pow(8.5, -0.25), 1e-12);
}

// Columns: model card, instance parameters, the record value read, its
// value (worked by hand), the tolerance.
struct RecordCase {
    const char* model;
    const char* instance;
    double B3SOIPDsizeParam::*field;
    double value;
    double tolerance;
};

class B3soipdRecord : public ::testing::TestWithParam<RecordCase> { };

TEST_P(B3soipdRecord, Value)
{
    const RecordCase& c = GetParam();
    DeckRun run(deckWith(c.model, std::string("m1 d g 0 e p1 ") + c.instance + "\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_NEAR(soi(run, "m1")->sizeParams->*c.field, c.value, c.tolerance);
}

using S = B3SOIPDsizeParam;

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdRecord,
    ::testing::Values(
        // u0 above 1 is in cm^2/V s; 1 itself stays.
        RecordCase { "u0=670", "w=10u l=1u", &S::u0, 0.067, 1e-15 },
        RecordCase { "u0=1", "w=10u l=1u", &S::u0, 1.0, 0.0 },
        // leff = l - 2 lint; weff = w - nbc dwbc - (2 - nbc) wint.
        RecordCase { "lint=0.1u wint=0.2u dwbc=1u", "w=10u l=1u nbc=1", &S::leff, 0.8e-6, 1e-18 },
        RecordCase { "lint=0.1u wint=0.2u dwbc=1u", "w=10u l=1u nbc=1", &S::weff, 8.8e-6, 1e-18 },
        // binunit 1: a length term in microns, vth0 + lvth0 / (leff / 1u).
        RecordCase { "vth0=0.5 lvth0=0.1", "w=10u l=2u", &S::vth0, 0.55, 1e-12 },
        RecordCase { "vth0=0.5 lvth0=1e-7 binunit=0", "w=10u l=2u", &S::vth0, 0.55, 1e-12 },
        // k1 without k2: k2 -0.0186.
        RecordCase { "k1=0.6", "w=10u l=1u", &S::k2, -0.0186, 0.0 },
        // Neither: a positive vbx is negated.
        RecordCase { "vbx=0.5", "w=10u l=1u", &S::vbx, -0.5, 0.0 },
        // Self-heating scaled by the width: rth0 / (wth0 + weff) nseg.
        RecordCase { "wth0=0", "w=10u l=1u rth0=0.01", &S::rthScaled, 1000.0, 1e-9 }));

// The model values changed in place, the instance's own values.
TEST(B3soipdTemp, ClampsAndInstanceValues)
{
    DeckRun run(deckWith("pbswg=0.05 ln=0 k1=0.6 csdesw=1e-12", "m1 d g 0 e p1 w=10u l=1u ps=4u pd=12u\n"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIPDinstance* here = soi(run, "m1");
    EXPECT_EQ(modelOf(here)->pbswg, 0.1);
    EXPECT_EQ(modelOf(here)->ln, 1e-15);
    EXPECT_NE(run.out.find("Warning: k2 should be specified with k1.\n"), std::string::npos) << run.out;
    // rsh 0: no series conductances.
    EXPECT_EQ(here->drainConductance, 0.0);
    EXPECT_EQ(here->sourceConductance, 0.0);
    // The check raised ps and pd below weff to weff (10u); sidewalls from
    // ps - w and pd - w then, positive only for pd = 12u:
    // 1e-12 ln(1 + 1e-7 / 3e-7) (12u - 10u).
    EXPECT_EQ(here->ps, 10e-6);
    EXPECT_EQ(here->sourceSidewallCap, 0.0);
    EXPECT_NEAR(here->drainSidewallCap, 1e-12 * std::log(1.0 + 1.0 / 3.0) * 2e-6, 1e-25);
}

} // namespace
