// The B3SOIPD prepare on built circuits (decks without analyses): the body
// connection and temperature node over the card's four to seven nodes,
// rbody, tnodeout and self-heating; the nodes made and the element groups
// each gives; the rbody warning; a second run deciding as the first; the
// series-resistance and debug nodes; the state slots.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

B3SOIPDinstance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<B3SOIPDinstance*>(run.instance(name));
}

// The name of the node with this equation number: "0" for ground.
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
    return "b3soipd\nvd d 0 0.1\nm1 d g s e " + nodes + " p1 w=10u l=1u " + instance
        + "\n.model p1 nmos level=57 " + model + "\n.end\n";
}

// Columns: model card, the card's nodes after the backgate, instance
// parameters; then bodyMode, the names of pNode, bNode and tempNode, and
// whether the self-heating and body-resistor elements are taken.
struct TopologyCase {
    const char* model;
    const char* nodes;
    const char* instance;
    int bodyMode;
    const char* p;
    const char* b;
    const char* t;
    bool thermal;
    bool resistor;
};

class B3soipdTopology : public ::testing::TestWithParam<TopologyCase> { };

TEST_P(B3soipdTopology, BodyAndTemperatureNodes)
{
    const TopologyCase& c = GetParam();
    DeckRun run(deckWith(c.model, c.nodes, c.instance));
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIPDinstance* here = soi(run, "m1");
    EXPECT_EQ(here->bodyMode, c.bodyMode);
    EXPECT_EQ(nodeName(run, here->pNode), c.p);
    EXPECT_EQ(nodeName(run, here->bNode), c.b);
    EXPECT_EQ(nodeName(run, here->tempNode), c.t);
    for (int k = B3SOIPD_T_T; k <= B3SOIPD_B_T; k++)
        EXPECT_EQ(here->elements[k] != nullptr, c.thermal) << k;
    EXPECT_EQ(here->elements[B3SOIPD_P_T] != nullptr, c.thermal && c.resistor);
    for (int k = B3SOIPD_B_P; k <= B3SOIPD_P_P; k++)
        EXPECT_EQ(here->elements[k] != nullptr, c.resistor) << k;
    for (int k = B3SOIPD_E_B; k < B3SOIPD_DEBUG_FIRST; k++)
        EXPECT_NE(here->elements[k], nullptr) << k;
    for (int k = B3SOIPD_DEBUG_FIRST; k < B3SOIPD_ELEMENT_COUNT; k++)
        EXPECT_EQ(here->elements[k], nullptr) << k;
    // The card's terminals stay as given.
    EXPECT_EQ(nodeName(run, here->head.header.terminalNodes[0]), "d");
    EXPECT_EQ(nodeName(run, here->head.header.terminalNodes[3]), "e");
}

const char* const heat = "shmod=1";

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdTopology,
    ::testing::Values(
        // Four nodes: a floating body of its own, no contact.
        TopologyCase { "", "", "", 0, "0", "m1#Body", "0", false, false },
        TopologyCase { "rbody=10", "", "", 0, "0", "m1#Body", "0", false, false },
        // Five: tied to the contact without body resistance, else behind it.
        TopologyCase { "", "p", "", 2, "p", "p", "0", false, false },
        TopologyCase { "rbody=10", "p", "", 1, "p", "m1#Body", "0", false, true },
        // Six and seven: the body node of the card behind the resistance.
        TopologyCase { "rbody=10", "p b", "", 1, "p", "b", "0", false, true },
        TopologyCase { "rbody=10", "p b t", "", 1, "p", "b", "0", false, true },
        // tnodeout: the card's last node is the temperature node.
        TopologyCase { heat, "t", "tnodeout rth0=100", 0, "0", "m1#Body", "t", true, false },
        TopologyCase { heat, "p t", "tnodeout rth0=100", 2, "p", "p", "t", true, false },
        TopologyCase { "shmod=1 rbody=10", "p t", "tnodeout rth0=100", 1, "p", "m1#Body", "t", true, true },
        TopologyCase { "shmod=1 rbody=10", "p b t", "tnodeout rth0=100", 1, "p", "b", "t", true, true },
        // Self-heating without a temperature node on the card: one of its own.
        TopologyCase { heat, "", "rth0=100", 0, "0", "m1#Body", "m1#Temp", true, false },
        TopologyCase { "shmod=1 rbody=10", "p b t", "rth0=100", 1, "p", "b", "t", true, true },
        // No self-heating (shmod 0, or rth0 0): no temperature node, even
        // when the card gives one.
        TopologyCase { "rbody=10", "p b t", "rth0=100", 1, "p", "b", "0", false, true },
        TopologyCase { heat, "t", "tnodeout", 0, "0", "m1#Body", "0", false, false }));

// Seven nodes with rbody = rbsh = 0: one warning, the model's rbody 1 for
// the instances after it.
TEST(B3soipdSetup, SevenNodesWithoutBodyResistance)
{
    DeckRun run("b3soipd\nvd d 0 0.1\nm1 d g s e p b t p1 w=10u l=1u\nm2 d g s e p b t p1 w=10u l=1u\n"
                ".model p1 nmos level=57\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::string warning = "\n      Warning: model parameter rbody=0!\n";
    const std::size_t first = run.out.find(warning);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(warning, first + 1), std::string::npos) << run.out;
    EXPECT_EQ(reinterpret_cast<const B3SOIPDmodel*>(soi(run, "m1")->head.header.model)->rbody, 1.0);
    EXPECT_EQ(soi(run, "m1")->bodyMode, 1);
    EXPECT_EQ(soi(run, "m2")->bodyMode, 1);
}

// A second run decides from the card's nodes again: the floating body
// stays floating (its "Body" node reused), the tied body tied, and the
// circuit has the same nodes (the internal drain, removed at the end of
// the first run, comes back after the nodes kept).
TEST(B3soipdSetup, SecondRunDecidesAsTheFirst)
{
    DeckRun run("b3soipd\nvd d 0 0.1\nm1 d g s e p1 w=10u l=1u\nm2 d g s e p p1 w=10u l=1u rth0=10\n"
                ".model p1 nmos level=57 shmod=1 rsh=10\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::vector<std::string> first = nodeList(run);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(nodeList(run), first);
    EXPECT_EQ(soi(run, "m1")->bodyMode, 0);
    EXPECT_EQ(soi(run, "m1")->pNode, 0);
    EXPECT_EQ(nodeName(run, soi(run, "m1")->bNode), "m1#Body");
    EXPECT_EQ(soi(run, "m2")->bodyMode, 2);
    EXPECT_EQ(nodeName(run, soi(run, "m2")->tempNode), "m2#Temp");
    EXPECT_EQ(nodeName(run, soi(run, "m2")->head.drainPrimeNode), "m2#drain");
}

// rsh with squares: the internal drain and source in that order; without
// rsh none, and the D,D' element is D,D. debug: the 19 nodes with their
// diagonals. Owned instances take 25 state slots each.
TEST(B3soipdSetup, SeriesAndDebugNodesAndStates)
{
    DeckRun run("b3soipd\nvd d 0 0.1\nm1 d g s e p1 w=10u l=1u debug=1\nm2 d g s e p2 w=10u l=1u nrs=0\n"
                ".model p1 nmos level=57\n.model p2 nmos level=57 rsh=10\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIPDinstance* m1 = soi(run, "m1");
    const B3SOIPDinstance* m2 = soi(run, "m2");
    EXPECT_EQ(m1->head.drainPrimeNode, m1->head.header.terminalNodes[0]);
    EXPECT_EQ(m1->elements[B3SOIPD_DP_D], m1->elements[B3SOIPD_D_D]);
    const char* const suffixes[] = { "Vbs", "Ids", "Ic", "Ibs", "Ibd", "Iii", "Ig", "Gigg", "Gigd", "Gigb",
        "Igidl", "Itun", "Ibp", "Cbb", "Cbd", "Cbg", "Qbf", "Qjs", "Qjd" };
    for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++) {
        EXPECT_EQ(nodeName(run, m1->debugNodes[k]), std::string("m1#") + suffixes[k]);
        EXPECT_NE(m1->elements[B3SOIPD_DEBUG_FIRST + k], nullptr) << k;
    }
    EXPECT_EQ(nodeName(run, m2->head.drainPrimeNode), "m2#drain");
    EXPECT_EQ(m2->head.sourcePrimeNode, m2->head.header.terminalNodes[2]);
    EXPECT_EQ(run.circuit->numStates, 2 * 25);
    EXPECT_EQ(std::abs(m1->head.header.stateBase - m2->head.header.stateBase), 25);
}

} // namespace
