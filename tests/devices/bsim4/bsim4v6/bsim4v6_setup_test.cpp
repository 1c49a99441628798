// The BSIM4v6 prepare on built circuits (a deck without analyses): the
// internal nodes by name and order, the elements they give, the state
// slots, the one instance array of the kind, the thread-count line, a
// second setup, and the resistance nodes a noise analysis asks for.
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include "circuit/deck_run.h"
#include "circuit/util/hooks.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

BSIM4v6instance* bsim4(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4v6instance*>(run.instance(name));
}

std::string deckWith(const std::string& model, const std::string& instance, const std::string& extra = "")
{
    return "bsim4v6\nvd d 0 0.05\nvg g 0 1\nm1 d g s b nch " + instance + "\nvs s 0 0\nvb b 0 0\n"
        + ".model nch nmos level=54 version=4.6.5 " + model + "\n" + extra + ".end\n";
}

// The name of the node with this equation number ("" for none).
std::string nodeName(const DeckRun& run, int equation)
{
    const NodeRecord* node = CKTnodeOfNumber(run.circuit, equation);
    return node && node->name ? node->name : "";
}

const int* terminals(const BSIM4v6instance* here)
{
    return here->header.terminalNodes;
}

// Every node not made holds the terminal it would split off, the charge
// node 0; the 30 elements always taken are there, the gate, body and
// bias-dependent ones not.
TEST(Bsim4v6Setup, PlainInstanceMakesNoNode)
{
    DeckRun run(deckWith("", "l=1u w=10u"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM4v6instance* here = bsim4(run, "m1");
    const int* t = terminals(here);
    EXPECT_EQ(here->dNodePrime, t[0]);
    EXPECT_EQ(here->gNodePrime, t[1]);
    EXPECT_EQ(here->gNodeMid, t[1]);
    EXPECT_EQ(here->sNodePrime, t[2]);
    EXPECT_EQ(here->bNodePrime, t[3]);
    EXPECT_EQ(here->dbNode, t[3]);
    EXPECT_EQ(here->sbNode, t[3]);
    EXPECT_EQ(here->qNode, 0);
    for (int k = 0; k < B4_G_G; k++)
        EXPECT_NE(here->elements[k], nullptr) << k;
    for (int k = B4_G_G; k < B4_ELEMENT_COUNT; k++)
        EXPECT_EQ(here->elements[k], nullptr) << k;
    // Pairs of the same two nodes are one element.
    EXPECT_EQ(here->elements[B4_D_D], here->elements[B4_DP_DP]);
    EXPECT_EQ(here->elements[B4_D_DP], here->elements[B4_DP_D]);
    EXPECT_EQ(here->header.stateBase, 0);
    EXPECT_NE(run.out.find("OpenMP: 2 threads are requested in BSIM4v6\n"), std::string::npos) << run.out;
}

// Columns: model card, instance card, the suffixes made in their order.
struct NodeCase {
    const char* model;
    const char* instance;
    std::vector<std::string> made;
};

class Bsim4v6Nodes : public ::testing::TestWithParam<NodeCase> { };

// The nodes an instance makes are numbered one after another in the
// order drain, source, gate, midgate, dbody, body, sbody, charge.
TEST_P(Bsim4v6Nodes, MadeInTheirOrder)
{
    DeckRun run(deckWith(GetParam().model, GetParam().instance));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM4v6instance* here = bsim4(run, "m1");
    const struct {
        int number;
        const char* suffix;
    } nodes[] = { { here->dNodePrime, "drain" }, { here->sNodePrime, "source" }, { here->gNodePrime, "gate" },
        { here->gNodeMid, "midgate" }, { here->dbNode, "dbody" }, { here->bNodePrime, "body" },
        { here->sbNode, "sbody" }, { here->qNode, "charge" } };
    std::vector<std::string> made;
    int previous = -1;
    for (const auto& node : nodes) {
        const std::string name = nodeName(run, node.number);
        if (name.rfind("m1#", 0) != 0)
            continue;
        EXPECT_EQ(name, std::string("m1#") + node.suffix);
        if (previous >= 0) {
            EXPECT_EQ(node.number, previous + 1) << name;
        }
        previous = node.number;
        made.push_back(node.suffix);
    }
    EXPECT_EQ(made, GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(Bsim4v6, Bsim4v6Nodes,
    ::testing::Values(NodeCase { "", "l=1u w=10u rgatemod=3", { "gate", "midgate" } },
        NodeCase { "", "l=1u w=10u rgatemod=1", { "gate" } },
        NodeCase { "", "l=1u w=10u rbodymod=2", { "dbody", "body", "sbody" } },
        NodeCase { "", "l=1u w=10u trnqsmod=1", { "charge" } },
        NodeCase { "rdsmod=1", "l=1u w=10u", { "drain", "source" } },
        // rsh with squares given: a node only where they are positive.
        NodeCase { "rsh=10", "l=1u w=10u nrd=2 nrs=0", { "drain" } },
        // nrd and nrs not given, rgeomod 0: none; rgeomod 1 with the
        // layout's resistance (dmcg 1u): both.
        NodeCase { "rsh=10", "l=1u w=10u", {} },
        NodeCase { "rsh=10 dmcg=1u", "l=1u w=10u rgeomod=1", { "drain", "source" } }));

// rgatemod 1 takes the gate elements; gNodeMid then is the external gate,
// so the mid-gate row falls on it.
TEST(Bsim4v6Setup, GateElementsWithoutMidGate)
{
    DeckRun run(deckWith("", "l=1u w=10u rgatemod=1"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM4v6instance* here = bsim4(run, "m1");
    EXPECT_EQ(here->gNodeMid, terminals(here)[1]);
    EXPECT_NE(here->elements[B4_G_GP], nullptr);
    EXPECT_EQ(here->elements[B4_GM_GM], here->elements[B4_G_G]);
    EXPECT_EQ(here->elements[B4_DP_DB], nullptr);
}

// Two models of 3 and 2 instances share one array of 5; the state slots
// run on, 29 per instance; "num_threads" 1 gives the singular line.
TEST(Bsim4v6Setup, OneInstanceArrayForTheKind)
{
    DeckRun run("two models\nvd d 0 0.05\n"
                "m1 d d 0 0 n1 l=1u w=10u\nm2 d d 0 0 n1 l=1u w=10u\nm3 d d 0 0 n1 l=1u w=10u\n"
                "m4 d d 0 0 n2 l=1u w=10u\nm5 d d 0 0 n2 l=1u w=10u\n"
                ".model n1 nmos level=54 version=4.6.5\n.model n2 nmos level=54 version=4.6.5\n.end\n");
    const int one = 1;
    cp_vset(&one, "num_threads", CP_INT);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    cp_remvar("num_threads");
    const BSIM4v6model* n1 = reinterpret_cast<const BSIM4v6model*>(bsim4(run, "m1")->header.model);
    const BSIM4v6model* n2 = reinterpret_cast<const BSIM4v6model*>(bsim4(run, "m4")->header.model);
    ASSERT_NE(n1, n2);
    EXPECT_EQ(n1->instanceCount, 5);
    EXPECT_EQ(n2->instanceCount, 5);
    EXPECT_EQ(n1->instanceArray, n2->instanceArray);
    std::set<int> bases;
    for (int i = 0; i < n1->instanceCount; i++)
        bases.insert(BSIM4v6instances(n1)[i]->header.stateBase);
    EXPECT_EQ(bases, (std::set<int> { 0, 29, 58, 87, 116 }));
    EXPECT_NE(run.out.find("OpenMP: 1 thread is requested in BSIM4v6\n"), std::string::npos) << run.out;
}

// A second setup of the same circuit gives the same node names and no
// equation number twice; the instance array is rebuilt (the old one
// released).
TEST(Bsim4v6Setup, SecondSetupKeepsTheNodes)
{
    DeckRun run(deckWith("rsh=10", "l=1u w=10u rgatemod=1 nrd=1 nrs=1"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM4v6instance* here = bsim4(run, "m1");
    const std::string names[]
        = { nodeName(run, here->dNodePrime), nodeName(run, here->sNodePrime), nodeName(run, here->gNodePrime) };
    EXPECT_EQ(names[0], "m1#drain");
    EXPECT_EQ(names[1], "m1#source");
    EXPECT_EQ(names[2], "m1#gate");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(nodeName(run, here->dNodePrime), names[0]);
    EXPECT_EQ(nodeName(run, here->sNodePrime), names[1]);
    EXPECT_EQ(nodeName(run, here->gNodePrime), names[2]);
    std::set<int> equations;
    int count = 0;
    for (const NodeRecord* node = run.circuit->nodeList; node; node = node->next, count++)
        equations.insert(node->equation);
    EXPECT_EQ(static_cast<int>(equations.size()), count);
}

// A setup of a circuit whose instance needed no drain node before, but
// does now, makes it: the terminal's number it held counts as none.
TEST(Bsim4v6Setup, NodeNeededLaterIsMade)
{
    DeckRun run(deckWith("", "l=1u w=10u"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM4v6instance* here = bsim4(run, "m1");
    EXPECT_EQ(here->gNodePrime, terminals(here)[1]);
    here->rgatemod = 1;
    DEVmarkGivenOf<BSIM4v6instanceTable, &BSIM4v6instance::rgatemod>(here);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(nodeName(run, here->gNodePrime), "m1#gate");
}

// tnoimod 1 makes the resistance nodes only when the deck holds a noise
// analysis (its job "Noise Analysis" in the default task).
const TaskRecord* noiseTask = nullptr;

bool taskHasJob(const char* name)
{
    for (const JobHeader* job = noiseTask ? noiseTask->jobs : nullptr; job; job = job->next) {
        if (job->name && std::strcmp(job->name, name) == 0)
            return true;
    }
    return false;
}

TEST(Bsim4v6Setup, NoiseResistanceNodesOnlyWithANoiseAnalysis)
{
    utilHooks.defaultTaskHasJob = taskHasJob;
    {
        DeckRun quiet(deckWith("tnoimod=1", "l=1u w=10u"));
        noiseTask = quiet.task;
        ASSERT_EQ(quiet.run(), ERR_OK) << quiet.err;
        const BSIM4v6instance* here = bsim4(quiet, "m1");
        EXPECT_EQ(here->dNodePrime, terminals(here)[0]);
    }
    {
        DeckRun noisy(deckWith("tnoimod=1", "l=1u w=10u", ".noise v(d) vg dec 1 1k 10k\n"));
        noiseTask = noisy.task;
        const BSIM4v6instance* here = bsim4(noisy, "m1");
        // The analysis itself stops at the first load (not built yet);
        // the setup before it has made the nodes.
        noisy.run();
        EXPECT_EQ(nodeName(noisy, here->dNodePrime), "m1#drain");
        EXPECT_EQ(nodeName(noisy, here->sNodePrime), "m1#source");
    }
    noiseTask = nullptr;
    utilHooks.defaultTaskHasJob = nullptr;
}

} // namespace
