// The domain (and region) sub-cards and their boxes.
#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_box.h"
#include "grelt/input/card_list.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"

#include <iterator>
#include <type_traits>

static_assert(std::is_trivial_v<DomainCardRec> && std::is_trivial_v<DomainBoxRec>);

namespace {

enum : int {
    DOMAIN_ID_NUMBER = BOX_ID_FIRST_FREE,
    DOMAIN_ID_MATERIAL,
};
// The box rows share the given mask with the two rows below and get 4 as the base of their index
// bits; material and number sit above that at 8 and 9, and a new row needs a bit of its own.
constexpr int DOMAIN_INDEX_BIT = 4;
constexpr int DOMAIN_MATERIAL_BIT = 8;
constexpr int DOMAIN_NUMBER_BIT = 9;

using DomainRow = CardRow<DomainCardRec>;

// Columns: keyword, id, description, field, given bit (scale).
constexpr DomainRow domainRows[] = {
    CARD_BOX_ROWS(DomainRow, DomainCardRec, DOMAIN_INDEX_BIT),
    DomainRow::integerValue("number", DOMAIN_ID_NUMBER, "Domain ID number", &DomainCardRec::number, DOMAIN_NUMBER_BIT),
    DomainRow::integerValue("material", DOMAIN_ID_MATERIAL, "Material ID number", &DomainCardRec::material,
                            DOMAIN_MATERIAL_BIT),
};
static_assert(std::size(domainRows) == DOMAIN_PARAM_COUNT);

bool domainMaterialExists(const MaterialInfo* materials, int id)
{
    for (const MaterialInfo* m = materials; m; m = m->link) {
        if (m->id == id)
            return true;
    }
    return false;
}

} // namespace

constexpr std::array<ParamDescriptor, DOMAIN_PARAM_COUNT> domainParams = cardDescriptors(domainRows);
const int domainParamCount = DOMAIN_PARAM_COUNT;

ErrorCode domainSetParam(int id, ParamValue* value, void* card)
{
    return cardSetRowsOnly(domainRows, card, id, value);
}

// Ends at the first faulty card, but only after both of its parameters were looked at: a card 2
// without material and number gets two messages, and card 3 is not examined. Region cards are in
// the same list, so they count in the index and are reported as domain cards.
ErrorCode domainCheck(DomainCardRec* cards, const MaterialInfo* materials)
{
    ErrorCode result = ERR_OK;
    int index = 1;
    for (DomainCardRec* card = cards; card; card = card->link, index++) {
        cardBoxNotes(card, "domain", index, DOMAIN_INDEX_BIT);
        if (!cardIsGiven(card, DOMAIN_MATERIAL_BIT)) {
            cardReport(ERR_WARNING, "domain card %d is missing a material index", index);
            result = ERR_BAD_CARD;
        } else if (!domainMaterialExists(materials, card->material)) {
            cardReport(ERR_WARNING, "domain card %d specifies a non-existent material", index);
            result = ERR_BAD_CARD;
        }
        if (!cardIsGiven(card, DOMAIN_NUMBER_BIT)) {
            cardReport(ERR_WARNING, "domain card %d is missing an ID number", index);
            return ERR_BAD_CARD;
        }
        if (result != ERR_OK)
            return result;
    }
    return ERR_OK;
}

ErrorCode domainSetup(DomainCardRec* cards, DomainBoxRec** boxes, const MeshLineRec* xLines,
                      const MeshLineRec* yLines, const MaterialInfo* materials)
{
    *boxes = nullptr;
    ErrorCode result = domainCheck(cards, materials);
    if (result != ERR_OK)
        return result;
    int index = 1;
    for (DomainCardRec* card = cards; card; card = card->link, index++) {
        CardBox box {};
        if (!cardBoxResolve(card, "domain", index, DOMAIN_INDEX_BIT, xLines, yLines, &box))
            result = ERR_BAD_CARD;
        // The box is appended even when it did not resolve, and the loop goes on to the later
        // cards. The list can therefore hold records when ERR_BAD_CARD is returned; it is empty
        // only if domainCheck failed or there are no cards.
        DomainBoxRec* made = cardBoxAppend(boxes, box);
        // Duplicate numbers are not rejected: two cards with number 1 give two boxes with id 1,
        // each with its own material.
        made->id = card->number;
        made->material = card->material;
    }
    return result;
}
