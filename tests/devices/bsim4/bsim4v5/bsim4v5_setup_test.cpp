// BSIM4v5 setup on built circuits (no analysis: the setup alone): the
// internal nodes each option makes and their order, the elements that fall
// together without them, 29 state slots per instance, the instance
// defaults taken from the model, the nodeset copies and a second setup
// that keeps the nodes.
#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"

#include "circuit/deck_run.h"
#include "circuit/util/hooks.h"
#include "devices/common/dev_mos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

BSIM4v5instance* v5(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4v5instance*>(run.instance(name));
}

std::string deckWith(const std::string& model, const std::string& instances, const std::string& cards = "")
{
    return "v5\nvd d 0 0.1\nvg g 0 1.5\n" + instances + ".model nm nmos level=54 version=4.5.0 " + model + "\n" +
        cards + ".end\n";
}

std::string nodeName(const DeckRun& run, int equation)
{
    const NodeRecord* node = CKTnodeOfNumber(run.circuit, equation);
    return node && node->name ? node->name : "(none)";
}

// A plain instance makes no node: each internal node is the terminal it
// would split off and the charge node is 0; the first 30 elements are
// taken, those on coinciding nodes the same element.
TEST(Bsim4v5Setup, PlainInstanceMakesNoNode)
{
    DeckRun run(deckWith("", "m1 d g 0 0 nm w=10u l=1u\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM4v5instance* here = v5(run, "m1");
    ASSERT_NE(here, nullptr);
    const int* t = here->header.terminalNodes;
    EXPECT_EQ(here->dNodePrime, t[MOS_DRAIN_TERMINAL]);
    EXPECT_EQ(here->sNodePrime, t[MOS_SOURCE_TERMINAL]);
    EXPECT_EQ(here->gNodePrime, t[MOS_GATE_TERMINAL]);
    EXPECT_EQ(here->gNodeMid, t[MOS_GATE_TERMINAL]);
    EXPECT_EQ(here->bNodePrime, t[MOS_BULK_TERMINAL]);
    EXPECT_EQ(here->dbNode, t[MOS_BULK_TERMINAL]);
    EXPECT_EQ(here->sbNode, t[MOS_BULK_TERMINAL]);
    EXPECT_EQ(here->qNode, 0);
    for (int k = 0; k < 30; k++)
        EXPECT_NE(here->elements[k], nullptr) << k;
    for (int k = 30; k < B4_ELEMENT_COUNT; k++)
        EXPECT_EQ(here->elements[k], nullptr) << k;
    // (D,D) and (D',D') are one element; so are (D,D') and (D',D).
    EXPECT_EQ(here->elements[B4_D_D], here->elements[B4_DP_DP]);
    EXPECT_EQ(here->elements[B4_D_DP], here->elements[B4_DP_D]);
    // Defaults from the model: the body resistances, ngcon, sd = 2 dmcg.
    EXPECT_DOUBLE_EQ(here->rbdb, 50);
    EXPECT_DOUBLE_EQ(here->ngcon, 1);
    EXPECT_DOUBLE_EQ(here->nf, 1);
    EXPECT_DOUBLE_EQ(here->m, 1);
}

// rgatemod 3 makes "gate" then "midgate"; rbodymod 2 then "dbody", "body"
// and "sbody", numbered one after another; trnqsmod 1 "charge" last. Two
// instances: state bases 29 apart.
TEST(Bsim4v5Setup, NodesInOrderAndStateSlots)
{
    DeckRun run(deckWith("", "m1 d g 0 0 nm w=10u l=1u rgatemod=3 rbodymod=2 trnqsmod=1\nm2 d g 0 0 nm rgatemod=1\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM4v5instance* m1 = v5(run, "m1");
    BSIM4v5instance* m2 = v5(run, "m2");
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(nodeName(run, m1->gNodePrime), "m1#gate");
    EXPECT_EQ(nodeName(run, m1->gNodeMid), "m1#midgate");
    EXPECT_EQ(nodeName(run, m1->dbNode), "m1#dbody");
    EXPECT_EQ(nodeName(run, m1->bNodePrime), "m1#body");
    EXPECT_EQ(nodeName(run, m1->sbNode), "m1#sbody");
    EXPECT_EQ(nodeName(run, m1->qNode), "m1#charge");
    EXPECT_EQ(m1->gNodeMid, m1->gNodePrime + 1);
    EXPECT_EQ(m1->dbNode, m1->gNodeMid + 1);
    EXPECT_EQ(m1->bNodePrime, m1->dbNode + 1);
    EXPECT_EQ(m1->sbNode, m1->bNodePrime + 1);
    EXPECT_EQ(m1->qNode, m1->sbNode + 1);
    // rgatemod 1: a gate node, no mid-gate node; the gate and body
    // elements are taken, the mid-gate ones on the external gate.
    EXPECT_EQ(nodeName(run, m2->gNodePrime), "m2#gate");
    EXPECT_EQ(m2->gNodeMid, m2->header.terminalNodes[MOS_GATE_TERMINAL]);
    EXPECT_NE(m2->elements[B4_G_G], nullptr);
    EXPECT_EQ(m2->elements[B4_GM_GM], m2->elements[B4_G_G]);
    EXPECT_EQ(m2->elements[B4_DP_DB], nullptr);
    const int a = m1->header.stateBase;
    const int b = m2->header.stateBase;
    EXPECT_EQ(a > b ? a - b : b - a, 29);
}

// Columns: model card, instance card, whether the drain node is made.
struct DrainCase {
    const char* model;
    const char* instance;
    bool drain;
};

// The drain node: rdsmod, or a sheet resistance with positive squares, or
// without squares a positive geometric resistance (rgeomod); nrd 0 given
// makes none whatever rgeomod says.
TEST(Bsim4v5Setup, DrainNodeConditions)
{
    const DrainCase cases[] = {
        { "rsh=10", "nrd=2", true },
        { "rsh=10", "nrd=0 rgeomod=1", false },
        { "rsh=10", "", false }, // nrd not given, rgeomod 0
        { "rsh=10 dmcg=1u", "rgeomod=1", true },
        { "rdsmod=1", "nrd=0", true },
        { "", "nrd=5", false },
    };
    for (const DrainCase& c : cases) {
        DeckRun run(deckWith(c.model, std::string("m1 d g 0 0 nm w=10u l=1u ") + c.instance + "\n"));
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        BSIM4v5instance* here = v5(run, "m1");
        ASSERT_NE(here, nullptr);
        EXPECT_EQ(nodeName(run, here->dNodePrime) == "m1#drain", c.drain) << c.model << " / " << c.instance;
    }
}

const TaskRecord* noiseTask = nullptr;

bool noiseTaskHasJob(const char* name)
{
    for (const JobHeader* job = noiseTask ? noiseTask->jobs : nullptr; job; job = job->next) {
        if (job->name && std::strcmp(job->name, name) == 0)
            return true;
    }
    return false;
}

// tnoimod 1 makes the drain and source nodes only when the deck asks for
// a noise analysis (the job the ".noise" line makes); the setup runs
// before the analysis fails on the load.
TEST(Bsim4v5Setup, ThermalNoiseNodesOnlyWithNoise)
{
    for (const bool noise : { false, true }) {
        DeckRun run(deckWith("tnoimod=1", "m1 d g 0 0 nm w=10u l=1u\n",
            noise ? ".noise v(d) vg dec 1 1k 10k\n" : ""));
        ASSERT_EQ(run.status, 0);
        noiseTask = run.task;
        utilHooks.defaultTaskHasJob = noiseTaskHasJob;
        run.run();
        utilHooks.defaultTaskHasJob = nullptr;
        BSIM4v5instance* here = v5(run, "m1");
        ASSERT_NE(here, nullptr);
        EXPECT_EQ(nodeName(run, here->dNodePrime) == "m1#drain", noise);
        EXPECT_EQ(nodeName(run, here->sNodePrime) == "m1#source", noise);
    }
}

// The instance selectors: one out of range takes the model's with the
// warning, one not given the model's silently.
TEST(Bsim4v5Setup, InstanceSelectorsFromModel)
{
    DeckRun run(deckWith("rgatemod=2 geomod=1", "m1 d g 0 0 nm rgatemod=7\nm2 d g 0 0 nm rgatemod=3 sd=1u\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_NE(run.out.find("Warning: rgateMod has been set to its global value 2.\n"), std::string::npos) << run.out;
    EXPECT_EQ(v5(run, "m1")->rgatemod, 2);
    EXPECT_EQ(v5(run, "m1")->geomod, 1);
    EXPECT_EQ(v5(run, "m2")->rgatemod, 3);
    EXPECT_DOUBLE_EQ(v5(run, "m2")->sd, 1e-6);
}

// With copynodesets, the drain node takes the external drain's nodeset and
// the charge node that of the drain-prime node (the fifth terminal
// position); a second setup without an unprepare keeps every node.
TEST(Bsim4v5Setup, NodesetCopiesAndSecondSetup)
{
    DeckRun run(deckWith("rsh=10", "m1 d g 0 0 nm w=10u l=1u nrd=1 trnqsmod=1 rgatemod=1\n",
        ".nodeset v(d)=0.3 v(g)=1.2\n.options copynodesets\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM4v5instance* here = v5(run, "m1");
    ASSERT_NE(here, nullptr);
    const NodeRecord* drain = CKTnodeOfNumber(run.circuit, here->dNodePrime);
    const NodeRecord* charge = CKTnodeOfNumber(run.circuit, here->qNode);
    const NodeRecord* gate = CKTnodeOfNumber(run.circuit, here->gNodePrime);
    ASSERT_NE(drain, nullptr);
    ASSERT_NE(charge, nullptr);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(drain->given & NODE_NODESET_GIVEN);
    EXPECT_DOUBLE_EQ(drain->nodesetValue, 0.3);
    EXPECT_TRUE(charge->given & NODE_NODESET_GIVEN);
    EXPECT_DOUBLE_EQ(charge->nodesetValue, 0.3);
    EXPECT_DOUBLE_EQ(gate->nodesetValue, 1.2);
    const int d = here->dNodePrime;
    const int q = here->qNode;
    int states = 0;
    ASSERT_EQ(BSIM4v5prepare(run.circuit->matrix, here->header.model, run.circuit, &states), ERR_OK);
    EXPECT_EQ(here->dNodePrime, d);
    EXPECT_EQ(here->qNode, q);
    EXPECT_EQ(states, 29);
}

} // namespace
