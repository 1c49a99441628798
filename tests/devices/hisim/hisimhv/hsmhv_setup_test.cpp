// The HiSIMHV setup on built circuits (decks without analyses, a stand-in
// evaluation installed): the model and instance defaults and their rules,
// the internal nodes, the terminals of 5- and 6-node cards, the state
// slots, a second setup on a set-up circuit, and the binning.
#include "hsmhv_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using I = HSMHVinstance;
using M = HSMHVmodel;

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

int nodeNumber(const CircuitRecord* circuit, const std::string& name)
{
    for (const NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (node->name && name == node->name)
            return node->equation;
    }
    return -1;
}

TEST(HsmhvDefaults, ByChannelTypeAndRules)
{
    const HSMHVevaluationInstalled evaluation;
    const struct {
        const char* model;
        int type;
        double mueph1, bb;
    } cases[] = { { "", 1, 25000, 2 }, { "pmos", -1, 9000, 1 }, { "mueph1=1e4 bb=3", 1, 1e4, 3 } };
    for (const auto& c : cases) {
        DeckRun run(HSMHVdeck(c.model));
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        const M* model = HSMHVmodelOf(HSMHVinstanceOf(run));
        EXPECT_EQ(model->HSMHV_type, c.type) << c.model;
        EXPECT_EQ(model->HSMHV_mueph1, c.mueph1) << c.model;
        EXPECT_EQ(model->HSMHV_bb, c.bb) << c.model;
        EXPECT_EQ(model->HSMHV_noise, 1);
        EXPECT_EQ(model->HSMHV_corsrd, 3);
        EXPECT_EQ(model->HSMHV_rd, 0.005);
    }
}

TEST(HsmhvDefaults, AliasesAndSymmetry)
{
    const HSMHVevaluationInstalled evaluation;
    {
        DeckRun run(HSMHVdeck("lover=2e-8 lovers=5e-8 rd26=0.5 ldrift=3e-6 noise=0 dlyov=1e-12 rth0r=1"));
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        const M* model = HSMHVmodelOf(HSMHVinstanceOf(run));
        EXPECT_EQ(model->HSMHV_lovers, 2e-8);
        EXPECT_EQ(model->HSMHV_qovsm, 0.5);
        EXPECT_EQ(model->HSMHV_ldrift2, 3e-6);
        EXPECT_EQ(model->HSMHV_noise, 1);
        EXPECT_EQ(model->HSMHV_dlyov, 0.0);
        EXPECT_EQ(model->HSMHV_rth0r, 0.0);
    }
    {
        DeckRun run(HSMHVdeck("cosym=1 cgdo=1e-10 rd=0.002"));
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        const M* model = HSMHVmodelOf(HSMHVinstanceOf(run));
        EXPECT_EQ(model->HSMHV_cgso, 1e-10);
        EXPECT_TRUE((DEVisGiven<HSMHVmodelTable, &M::HSMHV_cgso>(model)));
        EXPECT_EQ(model->HSMHV_rs, 0.002);
    }
    {
        DeckRun run(HSMHVdeck("cosym=1"));
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        const M* model = HSMHVmodelOf(HSMHVinstanceOf(run));
        EXPECT_FALSE((DEVisGiven<HSMHVmodelTable, &M::HSMHV_cgso>(model)));
    }
}

// Columns: model card, instance card, the internal nodes made.
struct NodeCase {
    const char* model;
    const char* instance;
    std::vector<std::string> nodes;
};

const NodeCase nodeCases[] = {
    // Defaults: Rd = 1 * 1 * (0.07 + 0.005) > 0, Rs = 0.
    { "", "", { "m1#drain" } },
    { "corsrd=1 rs=1e-3", "", { "m1#drain", "m1#source" } },
    { "corsrd=0 rs=1e-3", "", {} },
    { "corsrd=2 rs=1e-3", "", {} },
    { "corsrd=1 rd=0 rdvd=0", "", {} },
    { "corsrd=1 rd=0 rdvd=0 rsh=1e-4", "", { "m1#drain", "m1#source" } },
    { "corsrd=0 corg=1 rshg=10", "", { "m1#gate" } },
    { "corsrd=0 corg=1 rshg=0", "", {} },
    { "corsrd=0 corbnet=1", "", { "m1#dbody", "m1#body", "m1#sbody" } },
    { "corsrd=0", "corbnet=1", { "m1#dbody", "m1#body", "m1#sbody" } },
    { "corsrd=0 coselfheat=1", "", { "m1#temp" } },
    { "corsrd=0 conqs=1", "", { "m1#qi_nqs", "m1#qb_nqs" } },
};

class HsmhvNodes : public ::testing::TestWithParam<NodeCase> { };

TEST_P(HsmhvNodes, MadeByTheirNetworks)
{
    const NodeCase& c = GetParam();
    const HSMHVevaluationInstalled evaluation;
    DeckRun run(HSMHVdeck(c.model, c.instance));
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    EXPECT_EQ(internalNodes(run.circuit), c.nodes) << c.model << " / " << c.instance;
}

INSTANTIATE_TEST_SUITE_P(Cases, HsmhvNodes, ::testing::ValuesIn(nodeCases));

// corsrd 1 with rd 0 makes the drain node (rdvd keeps Rd positive) and
// leaves the model's rd at 1e-50 for good.
TEST(HsmhvSetup, ZeroDrainResistanceBecomesTiny)
{
    const HSMHVevaluationInstalled evaluation;
    DeckRun run(HSMHVdeck("corsrd=1 rd=0"));
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    EXPECT_EQ(internalNodes(run.circuit), std::vector<std::string> { "m1#drain" });
    EXPECT_EQ(HSMHVmodelOf(HSMHVinstanceOf(run))->HSMHV_rd, 1e-50);
}

// Columns: nodes of the card, model card; then the Substrate and Temp
// terminals as the setup leaves them (in node numbers of the card: -1
// none, else the card's fifth or sixth node), and whether the substrate
// elements were obtained.
TEST(HsmhvSetup, SubstrateAndTemperatureTerminals)
{
    const HSMHVevaluationInstalled evaluation;
    const struct {
        const char* nodes;
        const char* model;
        int substrate, temp; // 5: the card's fifth node, 6: its sixth, -1 none
        bool substrateElements;
    } cases[] = {
        { "d g 0 0", "corsrd=0", -1, -1, false },
        { "d g 0 0 s5", "corsrd=0 cosubnode=0 coselfheat=1", -1, 5, false },
        { "d g 0 0 s5", "corsrd=0 cosubnode=0 coselfheat=0", -1, -1, false },
        { "d g 0 0 s5", "corsrd=0 cosubnode=1", 5, -1, true },
        { "d g 0 0 s5 t6", "corsrd=0 coselfheat=0", 5, -1, true },
        { "d g 0 0 s5 t6", "corsrd=0 coselfheat=1", 5, 6, true },
    };
    for (const auto& c : cases) {
        DeckRun run(HSMHVdeck(c.model, "", "", c.nodes) + "");
        ASSERT_EQ(run.run(), ERR_OK) << c.nodes << run.out << run.err;
        const I* here = HSMHVinstanceOf(run);
        ASSERT_NE(here, nullptr) << c.nodes;
        const int fifth = nodeNumber(run.circuit, "s5");
        const int sixth = nodeNumber(run.circuit, "t6");
        const auto number = [&](int which) { return which == 5 ? fifth : which == 6 ? sixth : -1; };
        EXPECT_EQ(here->header.terminalNodes[4], number(c.substrate)) << c.nodes << " " << c.model;
        EXPECT_EQ(here->header.terminalNodes[5], number(c.temp)) << c.nodes << " " << c.model;
        EXPECT_EQ(here->block->elem_d_sub != nullptr, c.substrateElements) << c.nodes << " " << c.model;
        EXPECT_EQ(internalNodes(run.circuit).empty(), true) << c.nodes << " " << c.model;
    }
}

TEST(HsmhvSetup, StateSlots)
{
    const HSMHVevaluationInstalled evaluation;
    for (const auto& [model, slots] : { std::pair { "", 29 }, std::pair { "conqs=1", 34 } }) {
        const std::string deck = "hisimhv\nvd d 0 1\nm1 d d 0 0 hv\nm2 d d 0 0 hv\n.model hv nmos level=62 "
            + std::string(model) + "\n.end\n";
        DeckRun run(deck);
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        const int first = HSMHVinstanceOf(run, "m1")->header.stateBase;
        const int second = HSMHVinstanceOf(run, "m2")->header.stateBase;
        EXPECT_EQ(std::abs(second - first), slots) << model;
    }
}

// The pole-zero setup runs on a set-up circuit: the drain node the first
// setup made stays (mapping it back to the terminal would leave it in the
// circuit unstamped), and the elements are obtained again.
TEST(HsmhvSetup, SecondSetupKeepsItsNodes)
{
    const HSMHVevaluationInstalled evaluation;
    DeckRun run(HSMHVdeck("corsrd=1 corbnet=1 conqs=1"));
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    I* here = HSMHVinstanceOf(run);
    const int drainPrime = here->drainPrimeNode;
    const int body = here->bodyPrimeNode, qi = here->qiNqsNode;
    ASSERT_GT(drainPrime, here->header.terminalNodes[0]);
    here->block->elem_d_dp = nullptr;
    int states = 0;
    ModelHeader* head = run.circuit->modelHeads[here->header.model->modelType];
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const ErrorCode code = HSMHVprepare(run.circuit->matrix, head, run.circuit, &states);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, ERR_OK);
    EXPECT_EQ(here->drainPrimeNode, drainPrime);
    EXPECT_EQ(here->bodyPrimeNode, body);
    EXPECT_EQ(here->qiNqsNode, qi);
    EXPECT_EQ(
        here->block->elem_d_dp, sparse_element_at(run.circuit->matrix, here->header.terminalNodes[0], drainPrime));
    EXPECT_EQ(internalNodes(run.circuit).size(), 6u);
    // The unprepare removes the prime and body nodes, keeps the NQS ones.
    HSMHVunprepare(head, run.circuit);
    EXPECT_EQ(here->drainPrimeNode, 0);
    EXPECT_EQ(here->bodyPrimeNode, 0);
    EXPECT_EQ(here->qiNqsNode, qi);
}

// Lbin = (xl + l) 1e6 = 2: vmax 1e7 + lvmax / 2, then in cm/s / 100.
TEST(HsmhvSetup, Binning)
{
    const HSMHVevaluationInstalled evaluation;
    DeckRun run(HSMHVdeck("lvmax=2e6", "l=2u"));
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    EXPECT_DOUBLE_EQ(HSMHVinstanceOf(run)->bin.vmax, 1.1e5);
    // Negated in place: vfbover -0.5 becomes 0.5.
    EXPECT_DOUBLE_EQ(HSMHVinstanceOf(run)->bin.vfbover, 0.5);
}

// A model without instances still gets its checks and its scaled values.
TEST(HsmhvSetup, AModelWithoutInstances)
{
    auto model = std::make_unique<M>();
    auto circuit = std::make_unique<CircuitRecord>();
    ParamValue v {};
    for (const auto& [keyword, value] :
        { std::pair { "tox", 0.0 }, std::pair { "ll", 1e-6 }, std::pair { "lln", 1.0 } }) {
        v.rValue = value;
        int id = -1;
        for (int i = 0; i < *HSMHVdescriptor.modelParamCount; i++) {
            if (std::string(HSMHVdescriptor.modelParams[i].keyword) == keyword)
                id = HSMHVdescriptor.modelParams[i].paramId;
        }
        ASSERT_EQ(HSMHVsetModelParam(id, &v, &model->header), ERR_OK) << keyword;
    }
    int states = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const ErrorCode code = HSMHVprepare(nullptr, &model->header, circuit.get(), &states);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, ERR_OK);
    EXPECT_EQ(states, 0);
    EXPECT_NE(out.find("warning(HiSIMHV): TOX = 0.000000e+00\n warning(HiSIMHV): The model parameter TOX must be "
                       "positive.\n"),
        std::string::npos)
        << out;
    EXPECT_DOUBLE_EQ(model->HSMHV_tnom_kelvin, 300.15);
    EXPECT_DOUBLE_EQ(model->scaled.vmax, 1e5); // 1e7 cm/s
    EXPECT_DOUBLE_EQ(model->scaled.ll, 1e-8); // 1e-6 / 100^1
    EXPECT_DOUBLE_EQ(model->scaled.cth0, 1e-5); // 100 x 1e-7
    EXPECT_DOUBLE_EQ(model->scaled.gidl1, 0.2); // 2 / 10
    EXPECT_DOUBLE_EQ(model->scaled.nsubsub, 1e21); // 1e15 cm^-3
}

} // namespace
