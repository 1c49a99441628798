// Domain, material, electrode, contact and boundary cards read through the
// deck, checked and set up on the mesh lines of x.mesh and y.mesh cards.
#include "grelt/input/structure_cards.h"

#include "grelt/input/card_list.h"
#include "grelt/input/mesh_card.h"
#include "grelt/support/material.h"

#include "numerical_deck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// x lines 1 to 5 at 0, 0.25, 0.5, 0.75 and 1 micron; y lines 1 to 3 at 0,
// 1 and 2 microns.
const char* const meshLines = "+ x.mesh location=0\n+ x.mesh width=1 number=4\n"
                              "+ y.mesh location=0\n+ y.mesh width=2 number=2\n";

// Shared state for the card tests. A test calls read, then runs the setup functions in order of
// need: materials before domains, domains before boundaries, electrodes before contacts. The lists
// these make hang on the members below so that TearDown can free them even when an ASSERT leaves
// the test early. Contacts and boundaries have no member, since their setup writes into the
// electrode records and into the cards themselves.
class StructureCardTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override
    {
        // The lists start as null, and a test fills only those it needs. A test that frees a list
        // itself must set the member back to null, or it would be freed a second time here.
        cardListFree(xLines);
        cardListFree(yLines);
        cardListFree(materials);
        cardListFree(domains);
        cardListFree(electrodes);
        // The deck goes before the card types are removed, the reverse of the order in which they
        // were made.
        deck.reset();
        numerical_cards_remove();
    }

    // Reads the cards after the mesh lines and makes the lines and materials.
    NumericalModel* read(const std::string& lines)
    {
        // The failure tests call read once per case, so the lines of the case before are freed
        // here; meshSetup would otherwise overwrite the only pointers to them. Materials and
        // domains are not freed here, which is why those loops do it themselves.
        cardListFree(xLines);
        cardListFree(yLines);
        // This replaces the deck of an earlier call, so a model pointer from that call must not be
        // used after it.
        deck = std::make_unique<NumericalDeck>(std::string(meshLines) + lines);
        NumericalModel* model = deck->model;
        int count = 0;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // do not compile in a function that returns a pointer.
        EXPECT_EQ(meshSetup(model->xMeshCards, 'x', &count, &xLines), ERR_OK);
        EXPECT_EQ(meshSetup(model->yMeshCards, 'y', &count, &yLines), ERR_OK);
        // Fetching the messages also clears them. The result is dropped so that a test compares
        // only what its own check and setup calls report.
        numerical_messages();
        return model;
    }

    std::unique_ptr<NumericalDeck> deck;
    MeshLineRec* xLines = nullptr;
    MeshLineRec* yLines = nullptr;
    MaterialInfo* materials = nullptr;
    DomainBoxRec* domains = nullptr;
    ElectrodeBoxRec* electrodes = nullptr;
};

// A permittivity above 0.1 is relative (11.7 x 8.854e-14 = 1.0359e-12
// F/cm), up to 0.1 it is F/cm; given values replace the kind's defaults.
TEST_F(StructureCardTest, MaterialsFromTheirKindsAndGivenValues)
{
    // The physics card goes into the same list as the material cards, so the setup yields three
    // linked records in deck order.
    NumericalModel* model = read("+ material number=1 permittivity=11.7 nc=3e19\n"
                                 "+ physics number=2 oxide epsilon=1e-12\n"
                                 "+ material number=3 gaas taun0=2e-9 augn=1e-30\n");
    ASSERT_EQ(materialSetup(model->materialCards, &materials), ERR_OK);
    const MaterialInfo* silicon = materials;
    ASSERT_NE(silicon, nullptr);
    EXPECT_EQ(silicon->id, 1);
    EXPECT_EQ(silicon->materialKind, MATERIAL_SILICON);  // no kind given
    EXPECT_EQ(silicon->materialType, MATERIAL_SEMICONDUCTOR);
    EXPECT_NEAR(silicon->eps, 1.0359e-12, 1e-16);
    // The line above checks the worked number to about four digits; this one pins the factor
    // 8.854e-14 to within rounding.
    EXPECT_DOUBLE_EQ(silicon->eps, 11.7 * 8.854e-14);
    EXPECT_DOUBLE_EQ(silicon->nc, 3e19);
    // The card gives no band gap or mobility, so this and the next value are silicon's defaults,
    // untouched by the given nc.
    EXPECT_DOUBLE_EQ(silicon->eg, 1.1245);
    EXPECT_DOUBLE_EQ(silicon->munMax[CARRIER_MAJORITY], 1340);
    const MaterialInfo* oxide = silicon->link;
    ASSERT_NE(oxide, nullptr);
    EXPECT_EQ(oxide->materialType, MATERIAL_INSULATOR);
    // 1e-12 is not above 0.1, so it is kept as it stands and not multiplied by 8.854e-14.
    EXPECT_DOUBLE_EQ(oxide->eps, 1e-12);
    EXPECT_DOUBLE_EQ(oxide->affin, 0.95);
    const MaterialInfo* gaas = oxide->link;
    ASSERT_NE(gaas, nullptr);
    EXPECT_DOUBLE_EQ(gaas->tn0, 2e-9);
    // Only taun0 was given. The hole lifetime keeps its default, so one given value does not
    // disturb its partner.
    EXPECT_DOUBLE_EQ(gaas->tp0, 1e-7);
    EXPECT_DOUBLE_EQ(gaas->cnAug, 1e-30);
    EXPECT_EQ(gaas->concModel, 5);
    EXPECT_EQ(gaas->link, nullptr);
    EXPECT_EQ(numerical_messages(), "");
}

TEST_F(StructureCardTest, MaterialCheckFailures)
{
    struct Case {
        const char* lines;
        const char* message;
    };
    // Messages name a card by its place in the list, counted from 1, and not by its id: in the
    // second case cards 1 and 3 clash over id 1.
    const Case cases[] = {
        { "+ material silicon\n+ material number=1\n", "Warning: material card 1 is missing an id number\n" },
        { "+ material number=1\n+ material number=2\n+ material number=1\n",
          "Warning: material cards 1 and 3 use same id 1\n" },
    };
    for (const Case& c : cases) {
        NumericalModel* model = read(c.lines);
        EXPECT_EQ(materialSetup(model->materialCards, &materials), ERR_BAD_CARD) << c.lines;
        EXPECT_EQ(numerical_messages(), c.message);
        cardListFree(materials);
        materials = nullptr;
    }
}

// Boxes by index (clipped to the lines), by position (the nearest line, a
// midpoint to the lower one) and by default (the whole axis).
TEST_F(StructureCardTest, DomainBoxes)
{
    NumericalModel* model = read("+ material number=1\n"
                                 "+ domain number=1 material=1 x.low=0.5 ix.low=3 ix.high=9\n"
                                 "+ region number=2 material=1 x.low=0.125 x.high=0.37 y.high=1.5\n");
    ASSERT_EQ(materialSetup(model->materialCards, &materials), ERR_OK);
    ASSERT_EQ(domainSetup(model->domainCards, &domains, xLines, yLines, materials), ERR_OK);
    EXPECT_EQ(numerical_messages(), "Note: domain card 1 uses both location and index - location ignored\n");
    ASSERT_NE(domains, nullptr);
    EXPECT_EQ(domains->ixLow, 3);
    EXPECT_EQ(domains->ixHigh, 5);
    EXPECT_EQ(domains->iyLow, 1);
    EXPECT_EQ(domains->iyHigh, 3);
    EXPECT_EQ(domains->id, 1);
    EXPECT_EQ(domains->material, 1);
    const DomainBoxRec* second = domains->link;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ixLow, 1);   // 0.125 lies midway between lines 1 and 2
    EXPECT_EQ(second->ixHigh, 2);  // 0.37 is nearer 0.25 than 0.5
    EXPECT_EQ(second->iyLow, 1);
    EXPECT_EQ(second->iyHigh, 2);  // 1.5 midway between lines 2 and 3
    EXPECT_EQ(second->id, 2);
}

// Without y lines (a one-dimensional device) every y index is -1.
TEST_F(StructureCardTest, OneDimensionalDomainsHaveNoYIndex)
{
    NumericalModel* model = read("+ material number=1\n+ domain number=1 material=1 y.low=1\n");
    ASSERT_EQ(materialSetup(model->materialCards, &materials), ERR_OK);
    // read has made three y lines, but null is passed in their place. The card's y.low=1 then has
    // no effect, while x still defaults to the whole axis, 1 to 5.
    ASSERT_EQ(domainSetup(model->domainCards, &domains, xLines, nullptr, materials), ERR_OK);
    EXPECT_EQ(domains->ixLow, 1);
    EXPECT_EQ(domains->ixHigh, 5);
    EXPECT_EQ(domains->iyLow, -1);
    EXPECT_EQ(domains->iyHigh, -1);
}

TEST_F(StructureCardTest, DomainCheckFailures)
{
    struct Case {
        const char* lines;
        const char* messages;
    };
    // A missing or unknown id or material ends the check at the first bad card: in the third case
    // card 2 names material 7, yet only card 1 is reported. Faults within one card are all listed,
    // as the fourth case shows with two messages.
    const Case cases[] = {
        { "+ domain number=1\n", "Warning: domain card 1 is missing a material index\n" },
        { "+ domain number=1 material=7\n", "Warning: domain card 1 specifies a non-existent material\n" },
        { "+ domain material=1\n+ domain material=7\n", "Warning: domain card 1 is missing an ID number\n" },
        { "+ domain material=7\n",
          "Warning: domain card 1 specifies a non-existent material\nWarning: domain card 1 is missing an ID number\n" },
        // Every card is still resolved after a box error.
        { "+ domain number=1 material=1 ix.low=4 ix.high=2\n+ domain number=2 material=1 iy.low=3 iy.high=1\n",
          "Warning: domain card 1 has low x index (4) > high x index (2)\n"
          "Warning: domain card 2 has low y index (3) > high y index (1)\n" },
    };
    for (const Case& c : cases) {
        NumericalModel* model = read(std::string("+ material number=1\n") + c.lines);
        ASSERT_EQ(materialSetup(model->materialCards, &materials), ERR_OK);
        EXPECT_EQ(domainSetup(model->domainCards, &domains, xLines, yLines, materials), ERR_BAD_CARD) << c.lines;
        EXPECT_EQ(numerical_messages(), c.messages);
        cardListFree(materials);
        cardListFree(domains);
        // Both members go back to null because the next pass may stop at an ASSERT before filling
        // them, and TearDown would then free the old lists again.
        materials = nullptr;
        domains = nullptr;
    }
}

// Electrodes get id -1 without a number and work function 4.1 unless a
// contact card gives one; contact kinds alone keep 4.1.
TEST_F(StructureCardTest, ElectrodesAndContacts)
{
    NumericalModel* model = read("+ electrode number=1 ix.high=1\n"
                                 "+ electrode number=2 x.low=1\n"
                                 "+ electrode iy.low=2\n"
                                 "+ contact number=1 aluminum\n"
                                 "+ contact number=2 workfunction=4.5\n");
    ASSERT_EQ(electrodeSetup(model->electrodeCards, &electrodes, xLines, yLines), ERR_OK);
    // This must follow electrodeSetup, since it finds the electrode by number and stores the work
    // function in that record.
    ASSERT_EQ(contactSetup(model->contactCards, electrodes), ERR_OK);
    const ElectrodeBoxRec* first = electrodes;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(first->ixLow, 1);
    EXPECT_EQ(first->ixHigh, 1);
    EXPECT_DOUBLE_EQ(first->workFunction, 4.1);
    const ElectrodeBoxRec* second = first->link;
    EXPECT_EQ(second->ixLow, 5);
    EXPECT_EQ(second->ixHigh, 5);
    EXPECT_DOUBLE_EQ(second->workFunction, 4.5);
    const ElectrodeBoxRec* third = second->link;
    // No contact card names this electrode, so its work function below is the default.
    EXPECT_EQ(third->id, -1);
    EXPECT_EQ(third->iyLow, 2);
    EXPECT_EQ(third->iyHigh, 3);
    EXPECT_DOUBLE_EQ(third->workFunction, 4.1);
    EXPECT_EQ(contactCheck(model->contactCards), ERR_OK);
    EXPECT_EQ(numerical_messages(), "");
}

TEST_F(StructureCardTest, ContactWithoutElectrode)
{
    // The first contact shows that a number alone is enough; the second has a kind but no number,
    // and is the one reported.
    NumericalModel* model = read("+ contact number=1\n+ contact aluminum\n");
    EXPECT_EQ(contactCheck(model->contactCards), ERR_BAD_CARD);
    EXPECT_EQ(numerical_messages(), "Warning: contact card 2 is missing an electrode index\n");
    // Setup fails on the same cards as the check, here with no electrode list at all.
    EXPECT_EQ(contactSetup(model->contactCards, nullptr), ERR_BAD_CARD);
}

// A boundary without a neighbour uses its own domain; missing values are
// 0; the box is resolved into the card's own index fields.
TEST_F(StructureCardTest, Boundaries)
{
    NumericalModel* model = read("+ material number=1\n+ domain number=1 material=1\n+ domain number=2 material=1\n"
                                 "+ boundary domain=1 x.low=0.75 sn=1e4\n+ interface domain=1 neighbor=2 qf=1e11\n");
    ASSERT_EQ(materialSetup(model->materialCards, &materials), ERR_OK);
    ASSERT_EQ(domainSetup(model->domainCards, &domains, xLines, yLines, materials), ERR_OK);
    ASSERT_EQ(boundarySetup(model->boundaryCards, xLines, yLines, domains), ERR_OK);
    // There is no separate boundary list to free: the results are read from the cards, which go
    // with the deck.
    const BoundaryCardRec* boundary = model->boundaryCards;
    EXPECT_EQ(boundary->neighbor, 1);
    EXPECT_DOUBLE_EQ(boundary->sn, 1e4);
    EXPECT_EQ(boundary->qf, 0.0);
    EXPECT_EQ(boundary->ixLow, 4);
    EXPECT_EQ(boundary->ixHigh, 5);
    EXPECT_EQ(boundary->iyLow, 1);
    EXPECT_EQ(boundary->iyHigh, 3);
    // The interface card sits in the same list as the boundary card and follows it in deck order.
    const BoundaryCardRec* interface = boundary->link;
    EXPECT_EQ(interface->neighbor, 2);
    EXPECT_DOUBLE_EQ(interface->qf, 1e11);
    EXPECT_EQ(interface->sp, 0.0);
}

TEST_F(StructureCardTest, BoundaryCheckFailures)
{
    struct Case {
        const char* lines;
        const char* messages;
    };
    // In the last case card 1 gives index and position for both its low and its high x end, so the
    // note comes twice. Notes do not fail the setup; the unknown domain 9 on card 2 does.
    const Case cases[] = {
        // A neighbour taken from the domain is not reported again.
        { "+ boundary x.low=0\n", "Warning: boundary card 1 is missing a domain index\n" },
        { "+ boundary domain=4\n", "Warning: boundary card 1 specifies a non-existent domain\n" },
        { "+ interface domain=1 neighbor=3\n", "Warning: interface card 1 specifies a non-existent domain\n" },
        { "+ boundary domain=1 ix.low=1 x.low=1 ix.high=1 x.high=0\n+ boundary domain=9\n",
          "Note: boundary card 1 uses both location and index - location ignored\n"
          "Note: boundary card 1 uses both location and index - location ignored\n"
          "Warning: boundary card 2 specifies a non-existent domain\n" },
    };
    for (const Case& c : cases) {
        // Only domain 1 exists in these decks, so 3, 4 and 9 are unknown numbers.
        NumericalModel* model = read(std::string("+ material number=1\n+ domain number=1 material=1\n") + c.lines);
        ASSERT_EQ(materialSetup(model->materialCards, &materials), ERR_OK);
        ASSERT_EQ(domainSetup(model->domainCards, &domains, xLines, yLines, materials), ERR_OK);
        EXPECT_EQ(boundarySetup(model->boundaryCards, xLines, yLines, domains), ERR_BAD_CARD) << c.lines;
        EXPECT_EQ(numerical_messages(), c.messages);
        cardListFree(materials);
        cardListFree(domains);
        materials = nullptr;
        domains = nullptr;
    }
}

} // namespace
