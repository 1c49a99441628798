// BSIM3v32 setup on a bench circuit (one instance, the kind behind the
// registry's until its row is filled): the version code of the version
// text, the defaults that follow the channel type and the card, and the
// series-resistance rules that make the internal drain and source nodes.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/common/kit_bench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Bsim3v32Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        KitBench::extraKinds = { &BSIM3v32descriptor };
    }
    void TearDown() override
    {
        KitBench::extraKinds.clear();
    }
};

const BSIM3v32model* modelOf(const KitBench& bench)
{
    return reinterpret_cast<const BSIM3v32model*>(bench.model());
}

const BSIM3v32instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<const BSIM3v32instance*>(bench.instance());
}

// Columns: the card's version, the asked text, the code.
struct VersionCase {
    const char* card;
    const char* text;
    int code;
};

// One bench, its card given each version text in turn: the code is
// derived anew on every preparation.
TEST_F(Bsim3v32Setup, VersionCodes)
{
    KitBench bench("BSIM3v32", "", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    EXPECT_STREQ(modelOf(bench)->version, "3.2.4");
    EXPECT_EQ(modelOf(bench)->versionCode, 324);
    const VersionCase cases[] = {
        { "3.2.4", "3.2.4", 324 },
        { "3.24", "3.24", 324 },
        { "3.2.3", "3.2.3", 323 },
        { "3.23", "3.23", 323 },
        { "3.2.2", "3.2.2", 322 },
        { "3.22", "3.22", 322 },
        { "3.2", "3.2", 32 },
        { "3.20", "3.20", 32 },
        { "3.2.5", "3.2.5", 0 },
        { "3.30", "3.30", 0 },
        { "3.2.4 ", "3.2.4 ", 0 },
    };
    for (const VersionCase& c : cases) {
        std::string text = c.card;
        ParamValue value {};
        value.sValue = text.data();
        ASSERT_EQ(BSIM3v32setModelParam(B3idOf<B3_V32>(&B3model::version), &value, bench.model()), ERR_OK);
        int states = 0;
        ASSERT_EQ(BSIM3v32prepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
        EXPECT_STREQ(modelOf(bench)->version, c.text) << c.card;
        EXPECT_EQ(modelOf(bench)->versionCode, c.code) << c.card;
    }
}

// tox 2e-9: cox = 3.453133e-11 / 2e-9 = 0.017265665 F/m^2; without dlc,
// cgdo = 0.6 xj cox = 0.6 x 1.5e-7 x 0.017265665 = 1.55391e-9 F/m; with dlc
// 2e-8 given, dlc cox - cgdl = 3.453133e-10. A p-channel card without vth0
// and u0 gets -0.7 and 0.025; mobmod 3 moves uc to -0.0465.
TEST_F(Bsim3v32Setup, DerivedDefaults)
{
    {
        KitBench bench("BSIM3v32", "tox=2e-9 lint=1e-8", "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "");
        const BSIM3v32model* m = modelOf(bench);
        EXPECT_NEAR(m->cox, 0.017265665, 1e-12);
        EXPECT_NEAR(m->cgdo, 1.55391e-9, 1e-14);
        EXPECT_EQ(m->toxm, 2e-9);
        EXPECT_EQ(m->vth0, 0.7);
        EXPECT_EQ(m->u0, 0.067);
    }
    {
        KitBench bench("BSIM3v32", "tox=2e-9 dlc=2e-8", "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "");
        EXPECT_NEAR(modelOf(bench)->cgdo, 3.453133e-10, 1e-17);
    }
    KitBench p("BSIM3v32", "pmos=1 mobmod=3", "w=10u l=1u");
    ASSERT_EQ(p.failure(), "");
    EXPECT_EQ(modelOf(p)->vth0, -0.7);
    EXPECT_EQ(modelOf(p)->u0, 0.025);
    EXPECT_EQ(modelOf(p)->uc, -0.0465);
    EXPECT_EQ(modelOf(p)->uc1, -0.056);
}

// Columns: case name, model card, instance card, whether the internal
// drain and source nodes are made, nrd and nrs after setup.
struct NodeCase {
    const char* name;
    const char* model;
    const char* instance;
    bool drainNode, sourceNode;
    double nrd, nrs;
};

TEST_F(Bsim3v32Setup, SeriesResistanceNodes)
{
    const NodeCase cases[] = {
        { "none", "", "", false, false, 1, 1 },
        // The sheet with the default single square.
        { "sheet", "rsh=10", "", true, true, 1, 1 },
        // acm 1: no squares by default, so the sheet alone makes none.
        { "sheet_acm1", "rsh=10 acm=1", "", false, false, 0, 0 },
        { "sheet_acm1_hdif", "rsh=10 acm=1 hdif=1u", "", true, true, 0, 0 },
        { "contact_drain", "rdc=5", "", true, false, 1, 1 },
        { "contact_source", "rsc=5", "", false, true, 1, 1 },
        { "ldd_drain", "rd=5 ldif=1u", "", true, false, 1, 1 },
        { "ldd_source_ld", "rs=5 ld=1e-8", "", false, true, 1, 1 },
        // rd without an LDD length makes none.
        { "rd_alone", "rd=5", "", false, false, 1, 1 },
        { "squares_drain_only", "rsh=10", "nrs=0", true, false, 1, 0 },
    };
    for (const NodeCase& c : cases) {
        KitBench bench("BSIM3v32", c.model, std::string("w=10u l=1u ") + c.instance);
        ASSERT_EQ(bench.failure(), "") << c.name;
        const BSIM3v32instance* here = instanceOf(bench);
        const int* t = here->head.header.terminalNodes;
        EXPECT_EQ(bench.unknownIndex("x1#drain") >= 0, c.drainNode) << c.name;
        EXPECT_EQ(bench.unknownIndex("x1#source") >= 0, c.sourceNode) << c.name;
        EXPECT_EQ(here->head.drainPrimeNode != t[MOS_DRAIN_TERMINAL], c.drainNode) << c.name;
        EXPECT_EQ(here->head.sourcePrimeNode != t[MOS_SOURCE_TERMINAL], c.sourceNode) << c.name;
        EXPECT_EQ(here->nrd, c.nrd) << c.name;
        EXPECT_EQ(here->nrs, c.nrs) << c.name;
    }
}

// nqsmod 1 makes the charge node; a second preparation keeps every node
// and advances the state counter by another 17.
TEST_F(Bsim3v32Setup, ChargeNodeAndSecondPrepare)
{
    KitBench bench("BSIM3v32", "rsh=10", "w=10u l=1u nqsmod=1");
    ASSERT_EQ(bench.failure(), "");
    const BSIM3v32instance* here = instanceOf(bench);
    EXPECT_GE(bench.unknownIndex("x1#charge"), 0);
    const int drain = here->head.drainPrimeNode;
    const int charge = here->chargeNode;
    EXPECT_NE(charge, 0);
    int states = 0;
    ASSERT_EQ(BSIM3v32prepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(states, 17);
    EXPECT_EQ(here->head.drainPrimeNode, drain);
    EXPECT_EQ(here->chargeNode, charge);
    ASSERT_EQ(BSIM3v32prepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(states, 34);
}

} // namespace
