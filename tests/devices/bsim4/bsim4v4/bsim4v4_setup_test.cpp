// BSIM4v4 setup on built circuits (no analysis: the setup and the
// temperature pass alone): the version text choosing the kind and its
// code, the instance defaults the releases give (sd 0, sa and sb unset),
// the instance selectors, the nodes of the body network (rbodymod 1 only),
// the drain node's conditions, the thermal-noise nodes, new nodes without
// nodesets, and the initial conditions from the solution.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include "circuit/deck_run.h"
#include "circuit/util/hooks.h"
#include "devices/common/dev_mos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

BSIM4v4instance* v4(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4v4instance*>(run.instance(name));
}

const BSIM4v4model* modelOf(const BSIM4v4instance* here)
{
    return reinterpret_cast<const BSIM4v4model*>(here->header.model);
}

std::string deckWith(const std::string& model, const std::string& instances, const std::string& cards = "",
    const std::string& version = "4.4.0")
{
    return "v4\nvd d 0 0.1\nvg g 0 1.5\n" + instances + ".model nm nmos level=54 version=" + version + " " + model +
        "\n" + cards + ".end\n";
}

std::string nodeName(const DeckRun& run, int equation)
{
    const NodeRecord* node = CKTnodeOfNumber(run.circuit, equation);
    return node && node->name ? node->name : "(none)";
}

// "4.0" to "4.4" reach BSIM4v4 (levels 54 and 14), each with its code.
TEST(Bsim4v4Setup, VersionChoosesTheKindAndItsCode)
{
    const std::pair<const char*, int> cases[] = { { "4.4.0", 440 }, { "4.2.1", 421 }, { "4.3", 430 },
        { "4.30", 430 }, { "4.0", 420 }, { "4.1.0", 420 } };
    for (const auto& [version, code] : cases) {
        DeckRun run(deckWith("", "m1 d g 0 0 nm w=10u l=1u\n", "", version));
        ASSERT_EQ(run.status, 0) << version;
        ASSERT_EQ(run.run(), ERR_OK) << version << run.out << run.err;
        BSIM4v4instance* here = v4(run, "m1");
        ASSERT_NE(here, nullptr);
        EXPECT_EQ(here->header.model->modelType, CKTdeviceTypeIndex("BSIM4v4")) << version;
        EXPECT_EQ(modelOf(here)->versionCode, code) << version;
    }
}

// A plain instance makes no node; sd is 0 without a card value, whatever
// dmcg (the 4.5 kind takes 2 dmcg); xgw and ngcon are the model's; two
// instances' state bases lie 29 apart.
TEST(Bsim4v4Setup, PlainInstanceDefaults)
{
    for (const char* version : { "4.2.1", "4.4.0" }) {
        DeckRun run(deckWith("dmcg=1u xgw=2u ngcon=2", "m1 d g 0 0 nm w=10u l=1u\nm2 d g 0 0 nm\n", "", version));
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        BSIM4v4instance* here = v4(run, "m1");
        ASSERT_NE(here, nullptr);
        const int* t = here->header.terminalNodes;
        EXPECT_EQ(here->dNodePrime, t[MOS_DRAIN_TERMINAL]);
        EXPECT_EQ(here->sNodePrime, t[MOS_SOURCE_TERMINAL]);
        EXPECT_EQ(here->gNodePrime, t[MOS_GATE_TERMINAL]);
        EXPECT_EQ(here->dbNode, t[MOS_BULK_TERMINAL]);
        EXPECT_EQ(here->qNode, 0);
        EXPECT_DOUBLE_EQ(here->sa, 0);
        EXPECT_DOUBLE_EQ(here->sb, 0);
        EXPECT_DOUBLE_EQ(here->sd, 0);
        EXPECT_DOUBLE_EQ(here->xgw, 2e-6);
        EXPECT_DOUBLE_EQ(here->ngcon, 2);
        EXPECT_DOUBLE_EQ(here->rbdb, 50);
        EXPECT_DOUBLE_EQ(here->nrd, 1);
        EXPECT_EQ(std::abs(v4(run, "m2")->header.stateBase - here->header.stateBase), 29);
        EXPECT_DOUBLE_EQ(v4(run, "m2")->l, 5e-6);
    }
}

// rbodymod 2 on an instance is outside the 4.4 releases' 0 and 1: the
// model's value 1 with the global-value warning, and the body network's
// three nodes in order; rgatemod 3 "gate" and "midgate"; trnqsmod "charge".
TEST(Bsim4v4Setup, InstanceSelectorsAndNodes)
{
    DeckRun run(deckWith("rbodymod=1", "m1 d g 0 0 nm w=10u l=1u rbodymod=2 rgatemod=3 trnqsmod=1\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_NE(run.out.find("Warning: rbodyMod has been set to its global value 1.\n"), std::string::npos) << run.out;
    BSIM4v4instance* here = v4(run, "m1");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->rbodymod, 1);
    EXPECT_EQ(nodeName(run, here->gNodePrime), "m1#gate");
    EXPECT_EQ(nodeName(run, here->gNodeMid), "m1#midgate");
    EXPECT_EQ(nodeName(run, here->dbNode), "m1#dbody");
    EXPECT_EQ(nodeName(run, here->bNodePrime), "m1#body");
    EXPECT_EQ(nodeName(run, here->sbNode), "m1#sbody");
    EXPECT_EQ(nodeName(run, here->qNode), "m1#charge");
    EXPECT_EQ(here->gNodeMid, here->gNodePrime + 1);
    EXPECT_EQ(here->sbNode, here->dbNode + 2);
    for (int k = B4_DP_DB; k < B4_D_GP; k++)
        EXPECT_NE(here->elements[k], nullptr) << k;
    EXPECT_EQ(here->elements[B4_D_GP], nullptr); // rdsmod 0: no external-resistance group
}

struct DrainCase {
    const char* model;
    const char* instance;
    bool drain;
};

// The drain node: rdsmod, or a sheet resistance with positive squares, or
// without squares a positive geometric resistance of the nf fingers
// (rgeomod; m does not enter).
TEST(Bsim4v4Setup, DrainNodeConditions)
{
    const DrainCase cases[] = {
        { "rsh=10", "nrd=2", true },
        { "rsh=10", "nrd=0 rgeomod=1", false },
        { "rsh=10", "", false },
        { "rsh=10 dmcg=1u", "rgeomod=1", true },
        { "rsh=10 dmcg=1u", "rgeomod=1 m=4", true },
        { "rdsmod=1", "nrd=0", true },
        { "", "nrd=5", false },
    };
    for (const DrainCase& c : cases) {
        DeckRun run(deckWith(c.model, std::string("m1 d g 0 0 nm w=10u l=1u ") + c.instance + "\n"));
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        BSIM4v4instance* here = v4(run, "m1");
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

// With rdsmod 0, tnoimod 1 and a noise job, the drain and source nodes are
// made even with rsh 0; without the job none.
TEST(Bsim4v4Setup, ThermalNoiseNodesOnlyWithNoise)
{
    for (const bool noise : { false, true }) {
        DeckRun run(deckWith("tnoimod=1", "m1 d g 0 0 nm w=10u l=1u\n", noise ? ".noise v(d) vg dec 1 1k 10k\n" : ""));
        ASSERT_EQ(run.status, 0);
        noiseTask = run.task;
        utilHooks.defaultTaskHasJob = noiseTaskHasJob;
        run.run();
        utilHooks.defaultTaskHasJob = nullptr;
        BSIM4v4instance* here = v4(run, "m1");
        ASSERT_NE(here, nullptr);
        EXPECT_EQ(nodeName(run, here->dNodePrime) == "m1#drain", noise);
        EXPECT_EQ(nodeName(run, here->sNodePrime) == "m1#source", noise);
    }
}

// With copynodesets the new nodes take no nodeset (the 4.5 kind copies the
// terminal's); a second setup without an unprepare keeps every node and
// counts 29 slots again.
TEST(Bsim4v4Setup, NoNodesetCopiesAndSecondSetup)
{
    DeckRun run(deckWith("rsh=10", "m1 d g 0 0 nm w=10u l=1u nrd=1 trnqsmod=1 rgatemod=1\n",
        ".nodeset v(d)=0.3 v(g)=1.2\n.options copynodesets\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM4v4instance* here = v4(run, "m1");
    ASSERT_NE(here, nullptr);
    for (int node : { here->dNodePrime, here->gNodePrime, here->qNode }) {
        const NodeRecord* record = CKTnodeOfNumber(run.circuit, node);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->given & NODE_NODESET_GIVEN) << nodeName(run, node);
    }
    const int d = here->dNodePrime;
    const int q = here->qNode;
    int states = 0;
    ASSERT_EQ(BSIM4v4prepare(run.circuit->matrix, here->header.model, run.circuit, &states), ERR_OK);
    EXPECT_EQ(here->dNodePrime, d);
    EXPECT_EQ(here->qNode, q);
    EXPECT_EQ(states, 29);
}

// The initial conditions not given come from the solution across the
// terminals (vgs = 1.5 - 0, vbs = 0 - 0); the given vds stays.
TEST(Bsim4v4Setup, InitialConditionsFromTheSolution)
{
    DeckRun run(deckWith("", "m1 d g 0 0 nm w=10u l=1u ic=0.5\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM4v4instance* here = v4(run, "m1");
    ASSERT_NE(here, nullptr);
    const int* t = here->header.terminalNodes;
    run.circuit->rhs[t[MOS_DRAIN_TERMINAL]] = 0.1;
    run.circuit->rhs[t[MOS_GATE_TERMINAL]] = 1.5;
    ASSERT_EQ(BSIM4v4initialCond(here->header.model, run.circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(here->icVDS, 0.5);
    EXPECT_DOUBLE_EQ(here->icVGS, 1.5);
    EXPECT_DOUBLE_EQ(here->icVBS, 0.0);
}

} // namespace
