// The B3SOIFD and B3SOIDD prepare on built circuits (decks without
// analyses): the body connection over four, five and seven nodes, rbody,
// rbsh and self-heating for both kinds, the nodes made and the element
// groups each gives; a second run deciding as the first; the film values
// with the vbsa text; the debug nodes; the state slots.
#include "devices/soi/common/b3soifd_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"
#include "devices/soi/b3soifd/film_term_hook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);
const auto* const filmTerm = ::testing::AddGlobalTestEnvironment(new FilmTermHook);

B3SOIFDinstance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<B3SOIFDinstance*>(run.instance(name));
}

const B3SOIFDmodel* modelOf(const B3SOIFDinstance* here)
{
    return reinterpret_cast<const B3SOIFDmodel*>(here->head.header.model);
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

std::string deckWith(int level, const std::string& model, const std::string& nodes, const std::string& instance)
{
    return "b3soi\nvd d 0 0.1\nm1 d g s e " + nodes + " f1 w=10u l=1u " + instance + "\n.model f1 nmos level="
        + std::to_string(level) + " " + model + "\n.end\n";
}

// Columns: level (55 B3SOIFD, 56 B3SOIDD), model card, the card's nodes
// after the backgate, instance parameters; then bodyMode, floatingBody,
// the names of bNode, pNode and tempNode, and whether the self-heating,
// body-contact and body-row (B3SOIDD) elements are taken.
struct TopologyCase {
    int level;
    const char* model;
    const char* nodes;
    const char* instance;
    int bodyMode;
    int floating;
    const char* b;
    const char* p;
    const char* t;
    bool thermal;
    bool contact;
};

class B3soifdTopology : public ::testing::TestWithParam<TopologyCase> { };

TEST_P(B3soifdTopology, BodyAndTemperatureNodes)
{
    const TopologyCase& c = GetParam();
    DeckRun run(deckWith(c.level, c.model, c.nodes, c.instance));
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const B3SOIFDinstance* here = soi(run, "m1");
    const bool dd = c.level == 56;
    EXPECT_EQ(here->bodyMode, c.bodyMode);
    EXPECT_EQ(here->floatingBody, c.floating);
    EXPECT_EQ(nodeName(run, here->bNode), c.b);
    EXPECT_EQ(nodeName(run, here->pNode), c.p);
    EXPECT_EQ(nodeName(run, here->tempNode), c.t);
    for (int k = B3SOIFD_T_T; k < B3SOIFD_P_T; k++)
        EXPECT_EQ(here->elements[k] != nullptr, c.thermal) << k;
    EXPECT_EQ(here->elements[B3SOIFD_P_T] != nullptr, c.thermal && c.contact);
    for (int k = B3SOIFD_B_P; k <= B3SOIFD_P_E; k++)
        EXPECT_EQ(here->elements[k] != nullptr, c.contact) << k;
    for (int k = B3SOIFD_E_G; k <= B3SOIFD_E_B; k++)
        EXPECT_NE(here->elements[k], nullptr) << k;
    for (int k = B3SOIFD_G_B; k <= B3SOIFD_B_B; k++)
        EXPECT_EQ(here->elements[k] != nullptr, dd) << k;
    for (int k = B3SOIFD_E_E; k < B3SOIFD_DEBUG_FIRST; k++)
        EXPECT_NE(here->elements[k], nullptr) << k;
    for (int k = B3SOIFD_DEBUG_FIRST; k < B3SOIFD_ELEMENT_COUNT; k++)
        EXPECT_EQ(here->elements[k], nullptr) << k;
    // The card's terminals stay as given.
    EXPECT_EQ(nodeName(run, here->head.header.terminalNodes[0]), "d");
    EXPECT_EQ(nodeName(run, here->head.header.terminalNodes[3]), "e");
}

const char* const heat = "shmod=1 rth0=0.01";

INSTANTIATE_TEST_SUITE_P(B3soifd, B3soifdTopology,
    ::testing::Values(
        // Four nodes: the fully depleted body is ground, the dynamic one a
        // floating node of its own.
        TopologyCase { 55, "", "", "", 0, 0, "0", "0", "0", false, false },
        TopologyCase { 56, "", "", "", 0, 1, "m1#Body", "0", "0", false, false },
        TopologyCase { 55, "rbody=10", "", "", 0, 0, "0", "0", "0", false, false },
        // Five with a body resistance: an internal body behind the fifth
        // node, the body contact.
        TopologyCase { 55, "rbody=10", "b", "", 1, 0, "m1#Body", "b", "0", false, true },
        TopologyCase { 56, "rbody=10", "b", "", 1, 0, "m1#Body", "b", "0", false, true },
        TopologyCase { 55, "rbsh=10", "b x p", "", 1, 0, "m1#Body", "b", "0", false, true },
        // Without one: tied to the fifth node; the contact is the seventh
        // node, or ground when the card has none.
        TopologyCase { 55, "", "b", "", 2, 0, "b", "0", "0", false, false },
        TopologyCase { 56, "", "b", "", 2, 0, "b", "0", "0", false, false },
        TopologyCase { 55, "", "b x p", "", 2, 0, "b", "p", "0", false, false },
        // Self-heating: shmod 1 and an rth0 not 0 make a "Temp" node; the
        // sixth card node is never it.
        TopologyCase { 55, heat, "", "", 0, 0, "0", "0", "m1#Temp", true, false },
        TopologyCase { 56, heat, "b x p", "", 2, 0, "b", "p", "m1#Temp", true, false },
        TopologyCase { 55, "shmod=1 rth0=0.01 rbody=10", "b", "", 1, 0, "m1#Body", "b", "m1#Temp", true, true },
        TopologyCase { 56, "shmod=1", "b x p", "rth0=0", 2, 0, "b", "p", "0", false, false },
        TopologyCase { 55, "shmod=0 rth0=0.01", "b x p", "", 2, 0, "b", "p", "0", false, false }));

// A second run decides from the card's nodes again: the B3SOIDD floating
// body stays floating (its "Body" node reused), the B3SOIFD grounded body
// stays ground, the tied body keeps ground as its contact, and the circuit
// has the same nodes.
TEST(B3soifdSetup, SecondRunDecidesAsTheFirst)
{
    DeckRun run("b3soi\nvd d 0 0.1\nm1 d g s e d1 w=10u l=1u\nm2 d g s e b d1 w=10u l=1u rth0=10\n"
                "m3 d g s e f1 w=10u l=1u\n.model d1 nmos level=56 shmod=1 rsh=10\n.model f1 nmos level=55\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::vector<std::string> first = nodeList(run);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    EXPECT_EQ(nodeList(run), first);
    EXPECT_EQ(soi(run, "m1")->floatingBody, 1);
    EXPECT_EQ(nodeName(run, soi(run, "m1")->bNode), "m1#Body");
    EXPECT_EQ(soi(run, "m2")->bodyMode, 2);
    EXPECT_EQ(soi(run, "m2")->pNode, 0);
    EXPECT_EQ(nodeName(run, soi(run, "m2")->tempNode), "m2#Temp");
    EXPECT_EQ(nodeName(run, soi(run, "m2")->head.drainPrimeNode), "m2#drain");
    EXPECT_EQ(soi(run, "m3")->bodyMode, 0);
    EXPECT_EQ(soi(run, "m3")->bNode, 0);
}

// tsi = 1e-8, vbsa = 1, nch = 1.7e17: X = 1 x 2.07188e-10 / (1.60219e-19 x
// 1.7e23) = 7.607e-15 > tsi^2 = 1e-16, so the text comes once per instance
// and the film keeps its unreduced values: csiEff = csi = 1.03594e-10 /
// 1e-8 = 1.03594e-2, qsiEff = qsi = 1.7e23 x 1.60219e-19 x 1e-8.
TEST(B3soifdSetup, FilmValuesWithATooLargeVbsa)
{
    DeckRun run("b3soi\nvd d 0 0.1\nm1 d g s e f1 w=10u l=1u\nm2 d g s e f1 w=10u l=1u\n"
                ".model f1 nmos level=55 tsi=1e-8 vbsa=1 nch=1.7e17\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const std::string text = "vbsa = 1.000 is too large for this tsi = 1.000e-08 and is automatically set to zero\n";
    const std::size_t first = run.err.find(text);
    ASSERT_NE(first, std::string::npos) << run.err;
    const std::size_t second = run.err.find(text, first + 1);
    ASSERT_NE(second, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(text, second + 1), std::string::npos) << run.err;
    const B3SOIFDmodel* m = modelOf(soi(run, "m1"));
    EXPECT_NEAR(m->csi, 1.03594e-2, 1.03594e-2 * 1e-12);
    EXPECT_EQ(m->csiEff, m->csi);
    EXPECT_NEAR(m->qsiEff, 1.7e23 * 1.60219e-19 * 1e-8, 1e-15);
    EXPECT_EQ(m->vbsa, 1.0);
}

// vbsa = 0: the film is whole. With tsi = 1e-7, tbox = 3e-7, tox = 1e-8:
// csi = 1.03594e-3, cbox = 1.1510443e-4, cboxt = 1 / (1/csi + 1/cbox) =
// 1.0359399e-4, qsi = 1.7e23 x 1.60219e-19 x 1e-7 = 2.723723e-3, and the
// DICE factor adice0 / (1 + csi cbox / (csi + cbox) / cox) with cox =
// 3.453133e-3: 1 / (1 + 1.0359399e-4 / 3.453133e-3) = 0.970873.
// A small vbsa thins the film: d = sqrt(tsi^2 - X), X = 0.01 x 2.07188e-10
// / (1.60219e-19 x 1.7e23) = 7.6067941e-17, csiEff = 1.03594e-10 / d.
TEST(B3soifdSetup, FilmValuesAndTheBoxInSeries)
{
    {
        DeckRun run("b3soi\nvd d 0 0.1\nm1 d g s e f1 w=10u l=1u\n.model f1 nmos level=56\n.end\n");
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const B3SOIFDmodel* m = modelOf(soi(run, "m1"));
        EXPECT_NEAR(m->cbox, 1.1510443e-4, 1.1510443e-4 * 1e-7);
        EXPECT_NEAR(m->csiEff, 1.03594e-3, 1.03594e-3 * 1e-12);
        EXPECT_NEAR(m->cboxt, 1.0359399e-4, 1.0359399e-4 * 1e-7);
        EXPECT_NEAR(m->qsi, 2.723723e-3, 2.723723e-3 * 1e-6);
        EXPECT_NEAR(m->adiceFactor, 0.970873, 1e-6);
        EXPECT_EQ(run.err.find("vbsa ="), std::string::npos) << run.err;
    }
    DeckRun thin("b3soi\nvd d 0 0.1\nm1 d g s e f1 w=10u l=1u\n.model f1 nmos level=55 vbsa=0.01\n.end\n");
    ASSERT_EQ(thin.run(), ERR_OK) << thin.err;
    const B3SOIFDmodel* m = modelOf(soi(thin, "m1"));
    const double d = std::sqrt(1e-14 - 7.6067941e-17);
    EXPECT_NEAR(m->csiEff, 1.03594e-10 / d, 1.03594e-10 / d * 1e-7);
    EXPECT_NEAR(m->qsiEff, 1.7e23 * 1.60219e-19 * d, 1.7e23 * 1.60219e-19 * d * 1e-7);
}

// debug 2 and -1 make the 43 nodes with their diagonals, debug 1 none. No
// rsh: the internal drain is the drain (D,D' is D,D). Owned instances take
// 25 state slots each.
TEST(B3soifdSetup, DebugNodesAndStates)
{
    DeckRun run("b3soi\nvd d 0 0.1\nm1 d g s e f1 w=10u l=1u debug=2\nm2 d g s e f1 w=10u l=1u debug=1\n"
                "m3 d g s e f1 w=10u l=1u debug=-1\n.model f1 nmos level=55\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const char* const suffixes[] = { "Vbs", "Ids", "Ic", "Ibs", "Ibd", "Iii", "Igidl", "Itun", "Ibp", "Abeff",
        "Vbs0eff", "Vbseff", "Xc", "Cbb", "Cbd", "Cbg", "Qbody", "Qbf", "Qjs", "Qjd", "Gm", "Gmbs", "Gds", "Gme",
        "Vbs0teff", "Vth", "Vgsteff", "Xcsat", "Qac0", "Qsub0", "Qsubs1", "Qsubs2", "Qsub", "Qdrn", "Qgate", "Vdscv",
        "Vcscv", "Cbe", "Dum1", "Dum2", "Dum3", "Dum4", "Dum5" };
    static_assert(std::size(suffixes) == B3SOIFD_DEBUG_NODES);
    for (const char* name : { "m1", "m3" }) {
        const B3SOIFDinstance* here = soi(run, name);
        for (int k = 0; k < B3SOIFD_DEBUG_NODES; k++) {
            EXPECT_EQ(nodeName(run, here->debugNodes[k]), std::string(name) + "#" + suffixes[k]);
            EXPECT_NE(here->elements[B3SOIFD_DEBUG_FIRST + k], nullptr) << k;
        }
    }
    const B3SOIFDinstance* m2 = soi(run, "m2");
    for (int k = 0; k < B3SOIFD_DEBUG_NODES; k++) {
        EXPECT_EQ(m2->debugNodes[k], 0) << k;
        EXPECT_EQ(m2->elements[B3SOIFD_DEBUG_FIRST + k], nullptr) << k;
    }
    EXPECT_EQ(m2->head.drainPrimeNode, m2->head.header.terminalNodes[0]);
    EXPECT_EQ(m2->elements[B3SOIFD_DP_D], m2->elements[B3SOIFD_D_D]);
    EXPECT_EQ(run.circuit->numStates, 3 * 25);
}

} // namespace
