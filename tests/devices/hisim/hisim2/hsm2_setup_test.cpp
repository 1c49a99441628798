// The HiSIM2 preparation on built circuits (decks without analyses, a
// stand-in evaluation installed): the instance defaults and what comes
// from the model, the state slots, the internal nodes of each network and
// the matrix elements, a second preparation on a prepared circuit, and the
// unprepare.
#include "hsm2_test_support.h"

#include "maths/sparse/sparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using I = HSM2instance;

// The names of m1's internal nodes, in the order they were made.
std::vector<std::string> internalNodes(const CircuitRecord* circuit)
{
    std::vector<std::string> names;
    for (const NodeRecord* node = circuit->nodeList; node; node = node->next) {
        const std::string name = node->name ? node->name : "";
        if (name.rfind("m1#", 0) == 0)
            names.push_back(name);
    }
    return names;
}

ErrorCode prepareAgain(const DeckRun& run, int* states)
{
    ModelHeader* head = run.circuit->modelHeads[run.instance("m1")->model->modelType];
    testing::internal::CaptureStdout();
    const ErrorCode code = HSM2prepare(run.circuit->matrix, head, run.circuit, states);
    testing::internal::GetCapturedStdout();
    return code;
}

// Columns: model card, instance card, the internal nodes made.
struct NodeCase {
    const char* model;
    const char* instance;
    std::vector<std::string> nodes;
};

const NodeCase nodeCases[] = {
    { "corsrd=-1 rd=1e-3", "", { "m1#drain" } },
    { "corsrd=-1 rs=1e-3 rd=1e-3", "", { "m1#drain", "m1#source" } },
    // The drain node only where its resistance can be positive (rsh with
    // nrd > 0, or rd > 0).
    { "corsrd=-1 rsh=1e-4 rd=0", "nrd=0", { "m1#source" } },
    { "corsrd=-1 rsh=1e-4", "nrd=0 nrs=0", {} },
    { "corsrd=-1 rsh=1e-4", "", { "m1#drain", "m1#source" } },
    { "corsrd=-1", "", {} },
    { "corsrd=1 rd=1e-3 rs=1e-3", "", {} },
    { "corsrd=0 rsh=1e-4", "", {} },
    { "corg=1 rshg=10", "", { "m1#gate" } },
    { "rshg=10", "corg=1", { "m1#gate" } },
    { "corg=1 rshg=0", "", {} },
    { "corg=1 rshg=10", "corg=0", {} },
    { "corbnet=1", "", { "m1#dbody", "m1#body", "m1#sbody" } },
    { "", "corbnet=1", { "m1#dbody", "m1#body", "m1#sbody" } },
    { "corbnet=1", "corbnet=0", {} },
};

class Hsm2Nodes : public ::testing::TestWithParam<NodeCase> { };

TEST_P(Hsm2Nodes, MadeByTheirNetworks)
{
    const NodeCase& c = GetParam();
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck(c.model, c.instance));
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    EXPECT_EQ(internalNodes(run.circuit), c.nodes) << c.model << " / " << c.instance;
    // A network that is off leaves its terminal's node in the field.
    const HSM2instance* here = HSM2instanceOf(run);
    const int* t = here->header.terminalNodes;
    if (c.nodes.empty()) {
        EXPECT_EQ(here->dNodePrime, t[0]);
        EXPECT_EQ(here->gNodePrime, t[1]);
        EXPECT_EQ(here->sNodePrime, t[2]);
        EXPECT_EQ(here->bNodePrime, t[3]);
        EXPECT_EQ(here->dbNode, t[3]);
        EXPECT_EQ(here->sbNode, t[3]);
    }
}

INSTANTIATE_TEST_SUITE_P(Hsm2, Hsm2Nodes, ::testing::ValuesIn(nodeCases));

// 18 slots each, 21 with the model's conqs, from the running count.
TEST(Hsm2Setup, StateSlots)
{
    const HSM2evaluationInstalled evaluation;
    for (const char* conqs : { "", "conqs=1" }) {
        DeckRun run("states\nvd d 0 1\nm1 d d 0 0 nch\nm2 d d 0 0 nch\n.model nch nmos level=61 " + std::string(conqs)
            + "\n.end\n");
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const int size = *conqs ? 21 : 18;
        const int first = HSM2instanceOf(run, "m1")->header.stateBase;
        const int second = HSM2instanceOf(run, "m2")->header.stateBase;
        EXPECT_EQ(std::abs(second - first), size) << conqs;
        EXPECT_EQ(std::min(first, second), 0) << conqs;
    }
}

// Every network on: the 45 elements, each at its row and column; with
// every network off, the gate's and the substrate's stay null.
TEST(Hsm2Setup, ElementsOfEachNetwork)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun on(HSM2deck("corsrd=-1 rd=1e-3 rs=1e-3 corg=1 rshg=10 corbnet=1"));
    ASSERT_EQ(on.run(), ERR_OK) << on.err;
    const HSM2instance* here = HSM2instanceOf(on);
    SparseMatrix* matrix = on.circuit->matrix;
    const int* t = here->header.terminalNodes;
    struct {
        SparseElement* const* element;
        int row, column;
    } expected[] = {
        { &here->HSM2GgElement, t[1], t[1] },
        { &here->HSM2GgpElement, t[1], here->gNodePrime },
        { &here->HSM2GPdpElement, here->gNodePrime, here->dNodePrime },
        { &here->HSM2DPdElement, here->dNodePrime, t[0] },
        { &here->HSM2DPdbElement, here->dNodePrime, here->dbNode },
        { &here->HSM2SPsbElement, here->sNodePrime, here->sbNode },
        { &here->HSM2BPsbElement, here->bNodePrime, here->sbNode },
        { &here->HSM2DBbElement, here->dbNode, t[3] },
        { &here->HSM2SBsbElement, here->sbNode, here->sbNode },
        { &here->HSM2BbElement, t[3], t[3] },
        { &here->HSM2SspElement, t[2], here->sNodePrime },
    };
    for (const auto& e : expected) {
        ASSERT_NE(*e.element, nullptr);
        if (e.row && e.column) {
            EXPECT_EQ(*e.element, sparse_find_element(matrix, e.row, e.column)) << e.row << "," << e.column;
        }
    }
    SparseElement* const* first = &here->HSM2GgElement;
    for (int k = 0; k < HSM2_ELEMENT_COUNT; k++)
        EXPECT_NE(first[k], nullptr) << k;

    DeckRun off(HSM2deck(""));
    ASSERT_EQ(off.run(), ERR_OK) << off.err;
    const HSM2instance* bare = HSM2instanceOf(off);
    EXPECT_EQ(bare->HSM2GgElement, nullptr);
    EXPECT_EQ(bare->HSM2GbpElement, nullptr);
    EXPECT_EQ(bare->HSM2DPdbElement, nullptr);
    EXPECT_EQ(bare->HSM2BbElement, nullptr);
    EXPECT_NE(bare->HSM2DPbpElement, nullptr);
    EXPECT_NE(bare->HSM2SPdpElement, nullptr);
}

// The pole-zero preparation runs on a prepared circuit: the nodes are kept
// and the same elements obtained again; a matrix out of memory gives 8.
TEST(Hsm2Setup, SecondPreparationKeepsNodesAndElements)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("corsrd=-1 rd=1e-3 rs=1e-3 corg=1 rshg=10 corbnet=1"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    HSM2instance* here = HSM2instanceOf(run);
    const HSM2instance before = *here;
    const std::vector<std::string> nodes = internalNodes(run.circuit);
    int states = 0;
    ASSERT_EQ(prepareAgain(run, &states), ERR_OK);
    EXPECT_EQ(states, 18);
    EXPECT_EQ(internalNodes(run.circuit), nodes);
    EXPECT_EQ(here->dNodePrime, before.dNodePrime);
    EXPECT_EQ(here->gNodePrime, before.gNodePrime);
    EXPECT_EQ(here->sbNode, before.sbNode);
    const SparseElement* const* now = &here->HSM2GgElement;
    const SparseElement* const* was = &before.HSM2GgElement;
    for (int k = 0; k < HSM2_ELEMENT_COUNT; k++)
        EXPECT_EQ(now[k], was[k]) << k;

    run.circuit->matrix->ErrorState = ERR_NO_MEMORY;
    states = 0;
    EXPECT_EQ(prepareAgain(run, &states), ERR_NO_MEMORY);
    run.circuit->matrix->ErrorState = ERR_OK;
}

// The unprepare removes every internal node and clears its field; the
// fields that hold a terminal's node keep it.
TEST(Hsm2Setup, UnprepareRemovesTheInternalNodes)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("corsrd=-1 rd=1e-3 corg=1 rshg=10 corbnet=1"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    HSM2instance* here = HSM2instanceOf(run);
    ASSERT_EQ(internalNodes(run.circuit).size(), 5u);
    const int source = here->header.terminalNodes[2];
    ASSERT_EQ(HSM2unprepare(run.circuit->modelHeads[here->header.model->modelType], run.circuit), ERR_OK);
    EXPECT_TRUE(internalNodes(run.circuit).empty());
    EXPECT_EQ(here->dNodePrime, 0);
    EXPECT_EQ(here->gNodePrime, 0);
    EXPECT_EQ(here->bNodePrime, 0);
    EXPECT_EQ(here->dbNode, 0);
    EXPECT_EQ(here->sbNode, 0);
    EXPECT_EQ(here->sNodePrime, source) << "the source had no node of its own";
    // A new preparation makes them again.
    int states = 0;
    ASSERT_EQ(prepareAgain(run, &states), ERR_OK);
    EXPECT_EQ(internalNodes(run.circuit).size(), 5u);
}

// The instance defaults, and what it takes from the model when not given
// (corbnet and corg also when given other than 0 or 1, with a warning
// naming the model's value).
TEST(Hsm2Setup, InstanceDefaultsAndTheModelsValues)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("corbnet=1 rbdb=20 rbpb=30 mphdfm=0.5 corg=0", "corbnet=2 rbpb=40 corg=5"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const HSM2instance* here = HSM2instanceOf(run);
    EXPECT_EQ(here->HSM2_l, 5e-6);
    EXPECT_EQ(here->HSM2_w, 5e-6);
    EXPECT_EQ(here->HSM2_nrd, 1.0);
    EXPECT_EQ(here->HSM2_nf, 1.0);
    EXPECT_EQ(here->HSM2_ngcon, 1.0);
    EXPECT_EQ(here->HSM2_temp, 27.0);
    EXPECT_EQ(here->HSM2_m, 1.0);
    EXPECT_EQ(here->HSM2_corbnet, 1);
    EXPECT_EQ(here->HSM2_rbdb, 20.0);
    EXPECT_EQ(here->HSM2_rbpb, 40.0) << "given on the instance";
    EXPECT_EQ(here->HSM2_rbsb, 50.0);
    EXPECT_EQ(here->HSM2_corg, 0);
    EXPECT_EQ(here->HSM2_mphdfm, 0.5);
    EXPECT_NE(run.out.find("warning(HiSIM2): CORBNET has been set to its default value: 1.\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("warning(HiSIM2): CORG has been set to its default value: 0.\n"), std::string::npos)
        << run.out;
}

// The ids without a row: the nodes, state slots 0-3, 9, 11, 13, 14, 16 and
// the series conductances; "qd" asks state slot 12, not the evaluation's
// drain charge.
TEST(Hsm2Setup, AsksWithoutARow)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("corsrd=-1 rd=1e-3", "w=10u"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    HSM2instance* here = HSM2instanceOf(run);
    double* state0 = run.circuit->stateVectors[0];
    for (int slot = 0; slot < HSM2_STATE_COUNT; slot++)
        state0[here->header.stateBase + slot] = 0.5 + slot;
    here->out.HSM2_qd = -7.0;
    auto ask = [&](int id) {
        ParamValue value {};
        EXPECT_EQ(HSM2ask(run.circuit, &here->header, id, &value, nullptr), ERR_OK) << id;
        return value;
    };
    const int* t = here->header.terminalNodes;
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(ask(HSM2_DNODE + k).iValue, t[k]) << k;
    EXPECT_EQ(ask(HSM2_DNODEPRIME).iValue, here->dNodePrime);
    EXPECT_NE(here->dNodePrime, t[0]);
    EXPECT_EQ(ask(HSM2_SNODEPRIME).iValue, t[2]);
    // Columns: id, state slot.
    const int slots[][2] = { { 347, 0 }, { 348, 1 }, { 349, 2 }, { 350, 3 }, { 360, 9 }, { 362, 11 }, { 364, 13 },
        { 378, 14 }, { 379, 16 }, { 363, 12 }, { 359, 8 }, { 361, 10 } };
    for (const auto& s : slots)
        EXPECT_EQ(ask(s[0]).rValue, 0.5 + s[1]) << s[0];
    EXPECT_NEAR(ask(HSM2_DRAINCONDUCT).rValue, 0.01, 1e-15) << "rd 0.1 ohm cm over 1e-3 cm";
    EXPECT_EQ(ask(HSM2_SOURCECONDUCT).rValue, 0.0);
    ParamValue value {};
    EXPECT_EQ(HSM2ask(run.circuit, &here->header, 340, &value, nullptr), ERR_NO_PARAM) << "just below the nodes";
}

// No operation compares the owner: an instance another process owns is
// prepared and takes its temperature values all the same.
TEST(Hsm2Setup, EveryInstanceWhateverItsOwner)
{
    const HSM2evaluationInstalled evaluation;
    DeckRun run(HSM2deck("corsrd=-1 rd=1e-3"));
    HSM2instance* here = HSM2instanceOf(run);
    here->header.owner = processOwnerId + 1;
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(internalNodes(run.circuit), std::vector<std::string> { "m1#drain" });
    EXPECT_GT(here->work.beta, 0.0);
}

} // namespace
