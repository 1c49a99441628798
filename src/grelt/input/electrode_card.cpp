// The electrode and contact sub-cards: where a two-dimensional device's
// contacts lie, and their work functions.
#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_box.h"
#include "grelt/input/card_list.h"
#include "grelt/input/structure_cards.h"

#include <iterator>
#include <type_traits>

// Reads electrode and contact cards into records and turns them into electrode boxes with a work
// function. The row tables drive both the keyword descriptors and the set operations, which store
// a value and mark its given bit. electrodeSetup then makes one box per electrode card with the
// default work function, and contactSetup overwrites it on the boxes whose id equals a contact
// card's number. The two share the box list, so electrodeSetup has to run first.
static_assert(std::is_trivial_v<ElectrodeCardRec> && std::is_trivial_v<ElectrodeBoxRec> &&
              std::is_trivial_v<ContactCardRec>);

namespace {

// Used twice: as the start value of each box, and for a contact card without workfunction,
// whatever its kind.
constexpr double DEFAULT_WORK_FUNCTION = 4.1;  // V

// Starts after the ids of the shared box rows, so number cannot collide with them in the one
// table.
enum : int { ELECTRODE_ID_NUMBER = BOX_ID_FIRST_FREE };
// The row table, cardBoxNotes and cardBoxResolve must be given the same bit.
constexpr int ELECTRODE_INDEX_BIT = 4;
constexpr int ELECTRODE_NUMBER_BIT = 8;

using ElectrodeRow = CardRow<ElectrodeCardRec>;

// Columns: keyword, id, description, field, given bit (scale).
constexpr ElectrodeRow electrodeRows[] = {
    CARD_BOX_ROWS(ElectrodeRow, ElectrodeCardRec, ELECTRODE_INDEX_BIT),
    ElectrodeRow::integerValue("number", ELECTRODE_ID_NUMBER, "Electrode ID number", &ElectrodeCardRec::number,
                               ELECTRODE_NUMBER_BIT),
};
static_assert(std::size(electrodeRows) == ELECTRODE_PARAM_COUNT);

enum : int {
    CONTACT_ID_NEUTRAL = 1,
    CONTACT_ID_ALUMINUM,
    CONTACT_ID_P_POLYSILICON,
    CONTACT_ID_N_POLYSILICON,
    CONTACT_ID_WORKFUNCTION,
    CONTACT_ID_NUMBER,
};

using ContactRow = CardRow<ContactCardRec>;

// Columns: keyword, id, description, field, kind or given bit. A kind flag
// sets the kind; negated, it clears a kind that it had set.
constexpr ContactRow contactRows[] = {
    ContactRow::role("neutral", CONTACT_ID_NEUTRAL, "Charge neutral", &ContactCardRec::kind, CONTACT_NEUTRAL,
                     CONTACT_GIVEN_KIND),
    ContactRow::role("aluminum", CONTACT_ID_ALUMINUM, "Aluminum contact", &ContactCardRec::kind, CONTACT_ALUMINUM,
                     CONTACT_GIVEN_KIND),
    ContactRow::role("p.polysilicon", CONTACT_ID_P_POLYSILICON, "P poly contact", &ContactCardRec::kind,
                     CONTACT_P_POLYSILICON, CONTACT_GIVEN_KIND),
    ContactRow::role("n.polysilicon", CONTACT_ID_N_POLYSILICON, "N poly contact", &ContactCardRec::kind,
                     CONTACT_N_POLYSILICON, CONTACT_GIVEN_KIND),
    ContactRow::kind("workfunction", CONTACT_ID_WORKFUNCTION, PARM_REAL, "Metal work function"),
    ContactRow::integerValue("number", CONTACT_ID_NUMBER, "Electrode ID number", &ContactCardRec::electrode,
                             CONTACT_GIVEN_ELECTRODE),
};
static_assert(std::size(contactRows) == CONTACT_PARAM_COUNT);

} // namespace

constexpr std::array<ParamDescriptor, ELECTRODE_PARAM_COUNT> electrodeParams = cardDescriptors(electrodeRows);
constexpr std::array<ParamDescriptor, CONTACT_PARAM_COUNT> contactParams = cardDescriptors(contactRows);
const int electrodeParamCount = ELECTRODE_PARAM_COUNT;
const int contactParamCount = CONTACT_PARAM_COUNT;

ErrorCode electrodeSetParam(int id, ParamValue* value, void* card)
{
    return cardSetRowsOnly(electrodeRows, card, id, value);
}

namespace {

// The rows of the kind's own switch.
ErrorCode contactOwnRow(ContactCardRec* here, int, const ParamValue* value)
{
    here->workFunction = value->rValue;  // workfunction, the one row of the switch
    // A later kind flag replaces this kind but leaves the value and its bit, so workfunction 4.5
    // followed by aluminum still puts 4.5 on the electrode.
    here->kind = CONTACT_WORKFUNCTION;
    cardGiven(here, CONTACT_GIVEN_WORKFUNCTION);
    cardGiven(here, CONTACT_GIVEN_KIND);
    return ERR_OK;
}

} // namespace

ErrorCode contactSetParam(int id, ParamValue* value, void* card)
{
    // contactOwnRow ignores the id, so a second row declared with kind() would need a switch
    // there.
    return cardSetWithOwn(contactRows, card, id, value, contactOwnRow);
}

ErrorCode electrodeCheck(ElectrodeCardRec* cards)
{
    int index = 1;
    for (ElectrodeCardRec* card = cards; card; card = card->link, index++) {
        cardBoxNotes(card, "electrode", index, ELECTRODE_INDEX_BIT);
        // -1 becomes the box id, which a contact card with a positive number does not match.
        if (!cardIsGiven(card, ELECTRODE_NUMBER_BIT))
            card->number = -1;
    }
    return ERR_OK;
}

ErrorCode electrodeSetup(ElectrodeCardRec* cards, ElectrodeBoxRec** boxes, const MeshLineRec* xLines,
                         const MeshLineRec* yLines)
{
    *boxes = nullptr;
    ErrorCode result = electrodeCheck(cards);
    int index = 1;
    for (ElectrodeCardRec* card = cards; card; card = card->link, index++) {
        CardBox box {};
        // A bad card is remembered but does not stop the loop: the later cards are still checked,
        // and this one gets a box too.
        if (!cardBoxResolve(card, "electrode", index, ELECTRODE_INDEX_BIT, xLines, yLines, &box))
            result = ERR_BAD_CARD;
        ElectrodeBoxRec* made = cardBoxAppend(boxes, box);
        made->id = card->number;
        made->workFunction = DEFAULT_WORK_FUNCTION;
    }
    return result;
}

ErrorCode contactCheck(ContactCardRec* cards)
{
    int index = 1;
    for (ContactCardRec* card = cards; card; card = card->link, index++) {
        if (!cardIsGiven(card, CONTACT_GIVEN_ELECTRODE)) {
            // Reported as a warning, yet the error return makes contactSetup stop before it
            // changes a box.
            cardReport(ERR_WARNING, "contact card %d is missing an electrode index", index);
            return ERR_BAD_CARD;
        }
    }
    return ERR_OK;
}

ErrorCode contactSetup(ContactCardRec* cards, ElectrodeBoxRec* electrodes)
{
    ErrorCode result = contactCheck(cards);
    if (result != ERR_OK)
        return result;
    for (ContactCardRec* card = cards; card; card = card->link) {
        double workFunction = cardIsGiven(card, CONTACT_GIVEN_WORKFUNCTION) ? card->workFunction
                                                                             : DEFAULT_WORK_FUNCTION;
        // No break after a match: two electrode cards with number 2 both take the value of contact
        // 2. With two contact cards for one number the later wins; a number without a box changes
        // nothing.
        for (ElectrodeBoxRec* box = electrodes; box; box = box->link) {
            if (box->id == card->electrode)
                box->workFunction = workFunction;
        }
    }
    return ERR_OK;
}
