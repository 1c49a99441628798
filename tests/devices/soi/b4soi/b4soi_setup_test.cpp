// The B4SOI prepare on built circuits (decks without analyses): the model
// pass (defaults, the values that follow cox, the channel type, the
// selector repairs and the alias rules), the topology over the card's four
// to seven nodes with rbody, tnodeout, self-heating, the gate resistance,
// the body network and debug; the element groups each gives; the instance
// array; and a later prepare deciding as the first and reusing its nodes.
#include "devices/soi/b4soi/b4soi_tables.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

I* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<I*>(run.instance(name));
}

M* modelOf(const I* here)
{
    return reinterpret_cast<M*>(here->head.header.model);
}

std::string nodeName(const DeckRun& run, int equation)
{
    if (equation == 0)
        return "0";
    const NodeRecord* node = CKTnodeOfNumber(run.circuit, equation);
    return node && node->name ? node->name : "?";
}

std::vector<std::string> nodeList(const DeckRun& run)
{
    std::vector<std::string> names;
    for (const NodeRecord* node = run.circuit->nodeList; node; node = node->next)
        names.push_back(node->name ? node->name : "?");
    std::sort(names.begin(), names.end());
    return names;
}

std::string deckWith(const std::string& model, const std::string& nodes, const std::string& instance)
{
    return "b4soi\nvd d 0 0.1\nm1 d g s e " + nodes + " n1 w=10u l=1u " + instance
        + "\n.model n1 nmos level=58 " + model + "\n.end\n";
}

// The prepare again, as the pole-zero analysis calls it on a prepared
// circuit.
ErrorCode prepareAgain(DeckRun& run)
{
    int states = 0;
    ModelHeader* head = run.circuit->modelHeads[CKTdeviceTypeIndex("B4SOI")];
    testing::internal::CaptureStdout();
    const ErrorCode error = B4SOIprepare(run.circuit->matrix, head, run.circuit, &states);
    run.out = testing::internal::GetCapturedStdout();
    return error;
}

// With nothing given, hand-worked from the defaults:
//   cox = 3.453133e-11 / 1e-8; cgso = cgdo = 0.6 xj cox with xj = tsi =
//   1e-7; cf = 2.1983327441e-11 ln(1 + 4e-7 / 1e-8) = 8.16367e-11.
TEST(B4soiModelPass, DefaultsThatFollowOtherValues)
{
    DeckRun run(deckWith("", "p", ""));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const M* m = modelOf(soi(run, "m1"));
    EXPECT_EQ(m->type, 1);
    EXPECT_NEAR(m->cox, 3.453133e-3, 1e-15);
    EXPECT_NEAR(m->cgdo, 2.0718798e-10, 1e-19);
    EXPECT_NEAR(m->cgso, 2.0718798e-10, 1e-19);
    EXPECT_NEAR(m->cf, 8.16367e-11, 1e-16);
    EXPECT_DOUBLE_EQ(m->xj, 1e-7);
    EXPECT_DOUBLE_EQ(m->toxm, 1e-8);
    EXPECT_DOUBLE_EQ(m->toxqm, 1e-8);
    EXPECT_DOUBLE_EQ(m->dsub, 0.56);
    EXPECT_DOUBLE_EQ(m->vth0, 0.7);
    EXPECT_DOUBLE_EQ(m->u0, 0.067);
    EXPECT_DOUBLE_EQ(m->aigc, 0.43);
    EXPECT_DOUBLE_EQ(m->uc, -4.65e-11);
    EXPECT_DOUBLE_EQ(m->lpe0, 1.74e-7);
    EXPECT_DOUBLE_EQ(m->egidl, 1.2);
    EXPECT_DOUBLE_EQ(m->egisl, 1.2);
    EXPECT_DOUBLE_EQ(m->tnom, 300.15);
    EXPECT_DOUBLE_EQ(m->cth0, 1e-5);
    // Defaults set no given flag.
    EXPECT_FALSE((DEVisGiven<B4SOImodelTable, &M::cgdo>(m)));
    EXPECT_FALSE((DEVisGiven<B4SOImodelTable, &M::vth0>(m)));
}

// Columns: model card; then the field and its value worked by hand.
struct PassCase {
    const char* model;
    double M::*field;
    double expected;
};

class B4soiModelValue : public ::testing::TestWithParam<PassCase> { };

TEST_P(B4soiModelValue, AfterThePass)
{
    const PassCase& c = GetParam();
    DeckRun run(deckWith(c.model, "p", ""));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_NEAR(modelOf(soi(run, "m1"))->*c.field, c.expected, std::fabs(c.expected) * 1e-7) << c.model;
}

INSTANTIATE_TEST_SUITE_P(B4soi, B4soiModelValue,
    ::testing::Values(
        // cox from eot with mtrlmod, whatever tox is: 3.4531302e-11 / 2e-9.
        PassCase { "mtrlmod=1 eot=2e-9 tox=5e-9", &M::cox, 1.7265651e-2 },
        // dlc given: cgso = dlc cox - cgsl = 2e-8 x 3.453133e-3 - 1e-11.
        PassCase { "dlc=2e-8 cgsl=1e-11", &M::cgso, 5.906266e-11 },
        PassCase { "dlc=2e-8 cgsl=1e-11", &M::cgdo, 6.906266e-11 },
        // dlc given as 0: from the junction depth.
        PassCase { "dlc=0", &M::cgso, 2.0718798e-10 },
        // xj = tsi before the overlaps: 0.6 x 2e-7 x cox.
        PassCase { "tsi=2e-7", &M::cgdo, 4.1437596e-10 },
        // The p-channel defaults.
        PassCase { "pmos=1", &M::vth0, -0.7 }, PassCase { "pmos=1", &M::u0, 0.025 },
        PassCase { "pmos=1", &M::eu, 1.0 }, PassCase { "pmos=1", &M::noia, 6.188e40 },
        PassCase { "pmos=1", &M::vddeot, -1.5 }, PassCase { "pmos=1", &M::cigsd, 0.03 },
        // nmos=0 leaves the type unset: n-channel.
        PassCase { "nmos=0", &M::vth0, 0.7 },
        PassCase { "mobmod=3", &M::uc, -0.0465 }, PassCase { "mobmod=3", &M::uc1, -0.056 },
        // The alias rules and the copies after them.
        PassCase { "nlx=2e-7", &M::lpe0, 2e-7 }, PassCase { "lpe0=1e-7 nlx=2e-7", &M::lpe0, 1e-7 },
        PassCase { "ngidl=0.9", &M::egisl, 0.9 }, PassCase { "egidl=0.8", &M::egisl, 0.8 },
        PassCase { "xbjt=2", &M::xdifd, 2.0 }, PassCase { "isrec=3e-5", &M::idrec, 3e-5 },
        PassCase { "lint=1e-8", &M::dlcig, 1e-8 }, PassCase { "wint=1e-8", &M::dwc, 1e-8 },
        PassCase { "tox=2e-9", &M::toxp, 2e-9 }, PassCase { "tnom=50", &M::tnom, 323.15 }));

// The binned alias rules and copies, on the coefficient arrays.
TEST(B4soiModelPass, BinnedAliasesAndCopies)
{
    DeckRun run(deckWith("lnlx=1e-3 wngidl=0.2 legidl=0.3 lagidl=0.4 lxtun=5 pisdif=6", "p", ""));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const M* m = modelOf(soi(run, "m1"));
    using Rows = B4SOImodelRows;
    auto at = [](double M::*field) { return DEVbinnedIndexOf(Rows::binned, field); };
    EXPECT_DOUBLE_EQ(m->lengthCoef[at(&M::lpe0)], 1e-3);
    EXPECT_DOUBLE_EQ(m->widthCoef[at(&M::egidl)], 0.2);
    EXPECT_DOUBLE_EQ(m->lengthCoef[at(&M::egidl)], 0.3);
    EXPECT_DOUBLE_EQ(m->lengthCoef[at(&M::egisl)], 0.3);
    EXPECT_DOUBLE_EQ(m->widthCoef[at(&M::egisl)], 0.2);
    EXPECT_DOUBLE_EQ(m->lengthCoef[at(&M::agisl)], 0.0);
    EXPECT_DOUBLE_EQ(m->lengthCoef[at(&M::xtund)], 5.0);
    EXPECT_DOUBLE_EQ(m->crossCoef[at(&M::iddif)], 6.0);
    EXPECT_DOUBLE_EQ(m->lengthCoef[at(&M::xdif)], 0.0);
}

// The selector repairs and the alias warnings: on standard output, in
// their order; a repaired selector is valid at the next prepare.
TEST(B4soiModelPass, WarningsOfTheRepairs)
{
    DeckRun run(deckWith("soimod=5 rgatemod=7 fnoimod=2 tnoimod=3 rdsmod=2 rbodymod=4 lpe0=1e-7 nlx=2e-7 "
                         "pegidl=1 pngidl=2",
        "p", ""));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const char* const texts[] = {
        "Warning: soiMod has been set to its default value: 0.\n",
        "Warning: rgateMod has been set to its default value: 0.\n",
        "Waring: fnoiMod has been set to default value:1.\n",
        "Waring: tnoiMod has been set to default value:0.\n",
        "Warning: rdsMod has been set to its default value: 0.\n",
        "Warning: rbodyMod has been set to its default value: 0.\n",
        "Warning: both lpe0 and nlx are given. Lpe0 value is taken \n",
        "Warning: both pegidl and pngidl are given. Pegidl value is taken \n",
    };
    std::size_t from = 0;
    for (const char* text : texts) {
        const std::size_t at = run.out.find(text, from);
        ASSERT_NE(at, std::string::npos) << text << run.out;
        from = at + 1;
    }
    const M* m = modelOf(soi(run, "m1"));
    EXPECT_EQ(m->soimod, 0);
    EXPECT_EQ(m->fnoimod, 1);
    EXPECT_EQ(m->rbodymod, 0);
    ASSERT_EQ(prepareAgain(run), ERR_OK);
    EXPECT_EQ(run.out.find("soiMod has been set"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Warning: both lpe0 and nlx are given."), std::string::npos) << run.out;
}

// Columns: model card, the card's nodes after the backgate, instance
// parameters; then bodyMod, floatingBody, the names of the body contact,
// body, temperature, internal gate, middle gate, drain-side and
// source-side body nodes.
struct TopologyCase {
    const char* model;
    const char* nodes;
    const char* instance;
    int bodyMod;
    int floating;
    const char* p;
    const char* b;
    const char* t;
    const char* g;
    const char* gm;
    const char* db;
    const char* sb;
};

class B4soiTopology : public ::testing::TestWithParam<TopologyCase> { };

TEST_P(B4soiTopology, NodesAndElements)
{
    const TopologyCase& c = GetParam();
    DeckRun run(deckWith(c.model, c.nodes, c.instance));
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const I* here = soi(run, "m1");
    const M* m = modelOf(here);
    const std::string card = std::string(c.model) + " | " + c.nodes + " | " + c.instance;
    EXPECT_EQ(here->bodyMod, c.bodyMod) << card;
    EXPECT_EQ(here->floatingBody, c.floating) << card;
    EXPECT_EQ(nodeName(run, here->bodyContactNode), c.p) << card;
    EXPECT_EQ(nodeName(run, here->bodyNode), c.b) << card;
    EXPECT_EQ(nodeName(run, here->tempNode), c.t) << card;
    EXPECT_EQ(nodeName(run, here->gateInternalNode), c.g) << card;
    EXPECT_EQ(nodeName(run, here->gateMidNode), c.gm) << card;
    EXPECT_EQ(nodeName(run, here->drainBodyNode), c.db) << card;
    EXPECT_EQ(nodeName(run, here->sourceBodyNode), c.sb) << card;
    // The element groups follow the decisions.
    const bool heat = here->selfHeat != 0;
    const bool resistor = here->bodyMod == B4SOI_BODY_RESISTOR;
    const bool notFd = here->soimod != 2;
    const bool gate = here->rgatemod != 0;
    for (int k = B4SOI_T_T; k <= B4SOI_B_T; k++)
        EXPECT_EQ(here->elements[k] != nullptr, heat) << card << " " << k;
    EXPECT_EQ(here->elements[B4SOI_P_T] != nullptr, heat && resistor) << card;
    EXPECT_EQ(here->elements[B4SOI_T_E] != nullptr, heat && here->soimod != 0) << card;
    for (int k = B4SOI_B_P; k <= B4SOI_G_P; k++)
        EXPECT_EQ(here->elements[k] != nullptr, resistor) << card << " " << k;
    EXPECT_EQ(here->elements[B4SOI_GE_GE] != nullptr, gate) << card;
    EXPECT_EQ(here->elements[B4SOI_GM_B] != nullptr, gate && notFd) << card;
    EXPECT_EQ(here->elements[B4SOI_B_B] != nullptr, notFd) << card;
    for (int k = B4SOI_E_G; k <= B4SOI_S_SP; k++)
        EXPECT_NE(here->elements[k], nullptr) << card << " " << k;
    EXPECT_EQ(here->elements[B4SOI_E_B2], notFd ? here->elements[B4SOI_E_B] : here->elements[B4SOI_E_B2]) << card;
    for (int k = B4SOI_DP_DB; k <= B4SOI_B_SB; k++)
        EXPECT_EQ(here->elements[k] != nullptr, here->rbodymod == 1) << card << " " << k;
    EXPECT_EQ(here->elements[B4SOI_D_G] != nullptr, m->rdsmod != 0) << card;
    EXPECT_EQ(here->elements[B4SOI_D_B] != nullptr, m->rdsmod != 0 && notFd) << card;
    for (int k = 0; k < B4SOI_DEBUG_NODES; k++)
        EXPECT_EQ(here->elements[B4SOI_DEBUG_FIRST + k] != nullptr, here->debug != 0) << card << " " << k;
    // The card's terminals stay as given.
    EXPECT_EQ(nodeName(run, here->head.header.terminalNodes[3]), "e") << card;
}

const char* const heat = "shmod=1";

INSTANTIATE_TEST_SUITE_P(B4soi, B4soiTopology,
    ::testing::Values(
        // Four nodes: a floating body of its own.
        TopologyCase { "", "", "", 0, 1, "0", "m1#Body", "0", "g", "g", "m1#Body", "m1#Body" },
        TopologyCase { "rbody=10", "", "", 0, 1, "0", "m1#Body", "0", "g", "g", "m1#Body", "m1#Body" },
        // Five: tied to the contact without body resistance, else behind it.
        TopologyCase { "", "p", "", 2, 0, "p", "p", "0", "g", "g", "p", "p" },
        TopologyCase { "rbody=10", "p", "", 1, 0, "p", "m1#Body", "0", "g", "g", "m1#Body", "m1#Body" },
        // Six and seven: the card's body behind the resistance.
        TopologyCase { "rbody=10", "p b", "", 1, 0, "p", "b", "0", "g", "g", "b", "b" },
        TopologyCase { "rbody=10", "p b t", "", 1, 0, "p", "b", "0", "g", "g", "b", "b" },
        // tnodeout: the card's last node is the temperature node.
        TopologyCase { heat, "t", "tnodeout rth0=0.01", 0, 1, "0", "m1#Body", "t", "g", "g", "m1#Body", "m1#Body" },
        TopologyCase { heat, "p t", "tnodeout rth0=0.01", 2, 0, "p", "p", "t", "g", "g", "p", "p" },
        TopologyCase { "shmod=1 rbody=10", "p t", "tnodeout rth0=0.01", 1, 0, "p", "m1#Body", "t", "g", "g",
            "m1#Body", "m1#Body" },
        TopologyCase { "shmod=1 rbody=10", "p b t", "tnodeout rth0=0.01", 1, 0, "p", "b", "t", "g", "g", "b", "b" },
        // Self-heating without a temperature node on the card: its own.
        TopologyCase { "shmod=1 rth0=0.01", "p", "", 2, 0, "p", "p", "m1#Temp", "g", "g", "p", "p" },
        TopologyCase { "shmod=1 soimod=1", "p", "rth0=0.01", 2, 0, "p", "p", "m1#Temp", "g", "g", "p", "p" },
        // No self-heating: no temperature node even when the card gives one.
        TopologyCase { "rbody=10", "p b t", "rth0=0.01", 1, 0, "p", "b", "0", "g", "g", "b", "b" },
        // The gate resistance: an internal gate, and a middle one for 3.
        TopologyCase { "rgatemod=1", "p", "", 2, 0, "p", "p", "0", "m1#gate", "g", "p", "p" },
        TopologyCase { "", "p", "rgatemod=2", 2, 0, "p", "p", "0", "m1#gate", "g", "p", "p" },
        TopologyCase { "rgatemod=3", "p", "", 2, 0, "p", "p", "0", "m1#gate", "m1#midgate", "p", "p" },
        // The body network.
        TopologyCase { "rbodymod=1 rbody=10", "p", "", 1, 0, "p", "m1#Body", "0", "g", "g", "m1#dbody", "m1#sbody" },
        TopologyCase { "rdsmod=1", "p", "rbodymod=1", 2, 0, "p", "p", "0", "g", "g", "m1#dbody", "m1#sbody" },
        // Ideal fully depleted: no body at all, rbodymod forced to 0.
        TopologyCase { "soimod=2 rbodymod=1 rgatemod=1 rdsmod=1", "p", "", 0, 0, "0", "0", "0", "m1#gate", "g", "0",
            "0" },
        // soimod 3 resolved by Vbs0t = 0.8 - 0.5 qsi / csi + vbsa, with
        // qsi = q nch (1 + lpe0 / l) 1e6 tsi and csi = 1.03594e-10 / tsi:
        // nch 1e16 gives 0.709 > vbs0fd = 0.5, so 2; the default 1.7e17
        // gives -0.743 < vbs0pd = 0, so 0.
        TopologyCase { "soimod=3 nch=1e16 shmod=1", "p", "rth0=0.01", 0, 0, "0", "0", "m1#Temp", "g", "g", "0",
            "0" },
        TopologyCase { "soimod=3", "p", "", 2, 0, "p", "p", "0", "g", "g", "p", "p" },
        TopologyCase { "", "p", "debug=1", 2, 0, "p", "p", "0", "g", "g", "p", "p" }));

// Six nodes without body resistance: one warning, the model's rbody 1.
TEST(B4soiSetup, SixNodesWithoutBodyResistance)
{
    DeckRun run("b4soi\nvd d 0 0.1\nm1 d g s e p b n1 w=10u l=1u\nm2 d g s e p b n1 w=10u l=1u\n"
                ".model n1 nmos level=58\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::string warning = "\n      Warning: model parameter rbody=0!\n";
    const std::size_t first = run.out.find(warning);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(warning, first + 1), std::string::npos) << run.out;
    EXPECT_EQ(modelOf(soi(run, "m1"))->rbody, 1.0);
    EXPECT_EQ(soi(run, "m2")->bodyMod, 1);
}

// The instance selectors: out of range takes the model's, with the text.
TEST(B4soiSetup, InstanceSelectorsFallBack)
{
    DeckRun run(deckWith("soimod=1 rgatemod=2 rbodymod=1 rbody=1", "p", "soimod=5 rgatemod=9 rbodymod=3"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_NE(run.out.find("Warning: soiMod has been set to its global value 1.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Warning: rgateMod has been set to its global value 2.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Warning: rbodyMod has been set to its global value 1.  \n"), std::string::npos)
        << run.out;
    const I* here = soi(run, "m1");
    EXPECT_EQ(here->soimod, 1);
    EXPECT_EQ(here->rgatemod, 2);
    EXPECT_EQ(here->rbodymod, 1);
}

// Two models of two and three instances share one array of five, model
// by model in list order and each model's instances in list order; the
// thread count is printed.
TEST(B4soiSetup, OneInstanceArray)
{
    DeckRun run("b4soi\nvd d 0 0.1\nma d g 0 e n1\nmb d g 0 e n1\nmc d g 0 e n2\nmd d g 0 e n2\nme d g 0 e n2\n"
                ".model n1 nmos level=58\n.model n2 nmos level=58\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const M* n1 = modelOf(soi(run, "ma"));
    const M* n2 = modelOf(soi(run, "mc"));
    ASSERT_NE(n1, n2);
    EXPECT_EQ(n1->instanceCount, 5);
    EXPECT_EQ(n2->instanceCount, 5);
    ASSERT_EQ(n1->instanceArray, n2->instanceArray);
    std::vector<InstanceHeader*> expected;
    for (ModelHeader* model = run.circuit->modelHeads[CKTdeviceTypeIndex("B4SOI")]; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance)
            expected.push_back(instance);
    }
    ASSERT_EQ(expected.size(), 5u);
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(&n1->instanceArray[k]->head.header, expected[k]) << k;
    EXPECT_NE(run.out.find("OpenMP: 2 threads are requested in B4SOI\n"), std::string::npos) << run.out;
    EXPECT_EQ(std::abs(soi(run, "ma")->head.header.stateBase - soi(run, "mb")->head.header.stateBase), 38);
    EXPECT_EQ(run.circuit->numStates, 5 * 38);
}

// run, run, then the pole-zero prepare: the same nodes every time, the
// floating body floating (no 1-ohm tie, the model's rbody untouched), and
// the gate, middle-gate and debug nodes reused.
TEST(B4soiSetup, LaterPreparesDecideAsTheFirst)
{
    DeckRun run("b4soi\nvd d 0 0.1\nm1 d g s e n1 w=10u l=1u debug=1\nm2 d g s e p n1 w=10u l=1u rth0=0.01\n"
                ".model n1 nmos level=58 shmod=1 rsh=10 rgatemod=3 rbodymod=1\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::vector<std::string> first = nodeList(run);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(nodeList(run), first);
    ASSERT_EQ(prepareAgain(run), ERR_OK);
    EXPECT_EQ(nodeList(run), first);
    EXPECT_EQ(run.out.find("rbody=0"), std::string::npos) << run.out;
    const I* m1 = soi(run, "m1");
    EXPECT_EQ(m1->bodyMod, 0);
    EXPECT_EQ(m1->floatingBody, 1);
    EXPECT_EQ(nodeName(run, m1->bodyNode), "m1#Body");
    EXPECT_EQ(modelOf(m1)->rbody, 0.0);
    EXPECT_EQ(nodeName(run, m1->gateMidNode), "m1#midgate");
    EXPECT_EQ(nodeName(run, m1->debugNodes[B4SOI_DBG_QJD]), "m1#Qjd");
    EXPECT_EQ(soi(run, "m2")->bodyMod, 2);
    EXPECT_EQ(nodeName(run, soi(run, "m2")->tempNode), "m2#Temp");
    EXPECT_EQ(nodeName(run, soi(run, "m2")->head.drainPrimeNode), "m2#drain");
    // One of each node: none made twice.
    EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end());
}

} // namespace
