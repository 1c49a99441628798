// The boundary (and interface) sub-cards: fixed charge and surface
// recombination on the boundary of a domain with its neighbour.
#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_box.h"
#include "grelt/input/card_list.h"
#include "grelt/input/structure_cards.h"

#include <iterator>
#include <type_traits>

// Cards are made as zero-filled memory from mem_alloc and freed without a destructor, so the
// record may not gain members that need construction.
static_assert(std::is_trivial_v<BoundaryCardRec>);

namespace {

// The shared edge rows hold ids 1 to 8, so these run from 9 to 14.
enum : int {
    BOUNDARY_ID_DOMAIN = BOX_ID_FIRST_FREE,
    BOUNDARY_ID_NEIGHBOR,
    BOUNDARY_ID_QF,
    BOUNDARY_ID_SN,
    BOUNDARY_ID_SP,
    BOUNDARY_ID_LAYER_WIDTH,
};
// The line indices ix.low, ix.high, iy.low and iy.high take given bits 8 to 11, and the positions
// bits 0 to 3; the card's other bits must stay clear of both ranges.
constexpr int BOUNDARY_INDEX_BIT = 8;

using BoundaryRow = CardRow<BoundaryCardRec>;
using Bnd = BoundaryCardRec;

// Columns: keyword, id, description, field, given bit (scale).
constexpr BoundaryRow boundaryRows[] = {
    CARD_BOX_ROWS(BoundaryRow, BoundaryCardRec, BOUNDARY_INDEX_BIT),
    BoundaryRow::integerValue("domain", BOUNDARY_ID_DOMAIN, "Primary domain", &Bnd::domain, BOUNDARY_DOMAIN),
    BoundaryRow::integerValue("neighbor", BOUNDARY_ID_NEIGHBOR, "Neighboring domain", &Bnd::neighbor, BOUNDARY_NEIGHBOR),
    BoundaryRow::realValue("nss", BOUNDARY_ID_QF, "Fixed charge", &Bnd::qf, BOUNDARY_QF),
    BoundaryRow::realValue("nss", BOUNDARY_ID_QF, "Fixed charge", &Bnd::qf, BOUNDARY_QF).alias("qss"),
    BoundaryRow::realValue("nss", BOUNDARY_ID_QF, "Fixed charge", &Bnd::qf, BOUNDARY_QF).alias("qf"),
    BoundaryRow::realValue("sn", BOUNDARY_ID_SN, "Electron recomb velocity", &Bnd::sn, BOUNDARY_SN),
    BoundaryRow::realValue("sn", BOUNDARY_ID_SN, "Electron recomb velocity", &Bnd::sn, BOUNDARY_SN).alias("srvn"),
    BoundaryRow::realValue("sn", BOUNDARY_ID_SN, "Electron recomb velocity", &Bnd::sn, BOUNDARY_SN).alias("vsrfn"),
    BoundaryRow::realValue("sp", BOUNDARY_ID_SP, "Hole recomb velocity", &Bnd::sp, BOUNDARY_SP),
    BoundaryRow::realValue("sp", BOUNDARY_ID_SP, "Hole recomb velocity", &Bnd::sp, BOUNDARY_SP).alias("srvp"),
    BoundaryRow::realValue("sp", BOUNDARY_ID_SP, "Hole recomb velocity", &Bnd::sp, BOUNDARY_SP).alias("vsrfp"),
    BoundaryRow::realValue("layer.width", BOUNDARY_ID_LAYER_WIDTH, "Width of surface charge layer", &Bnd::layerWidth,
                           BOUNDARY_LAYER_WIDTH),
};
// Aliases count as rows: 8 edge rows and 12 of the card's own make 20.
static_assert(std::size(boundaryRows) == BOUNDARY_PARAM_COUNT);

// An empty domain list gives false, so every domain number a card names is then rejected.
bool boundaryDomainExists(const DomainBoxRec* domains, int id)
{
    for (const DomainBoxRec* box = domains; box; box = box->link) {
        if (box->id == id)
            return true;
    }
    return false;
}

} // namespace

constexpr std::array<ParamDescriptor, BOUNDARY_PARAM_COUNT> boundaryParams = cardDescriptors(boundaryRows);
const int boundaryParamCount = BOUNDARY_PARAM_COUNT;

// An alias shares the id of its main row, so nss, qss and qf all write the same field and the last
// one given wins. An id outside the table gives ERR_NO_PARAM.
ErrorCode boundarySetParam(int id, ParamValue* value, void* card)
{
    return cardSetRowsOnly(boundaryRows, card, id, value);
}

// Checks the cards in list order and fills in their defaults. It stops after the first faulty
// card, so later cards are then neither checked nor defaulted; an empty list is ERR_OK.
ErrorCode boundaryCheck(BoundaryCardRec* cards, const DomainBoxRec* domains)
{
    int index = 1;
    for (BoundaryCardRec* card = cards; card; card = card->link, index++) {
        bool error = false;
        cardBoxNotes(card, "boundary", index, BOUNDARY_INDEX_BIT);
        if (!cardIsGiven(card, BOUNDARY_DOMAIN)) {
            cardReport(ERR_WARNING, "boundary card %d is missing a domain index", index);
            error = true;
        } else if (!boundaryDomainExists(domains, card->domain)) {
            cardReport(ERR_WARNING, "boundary card %d specifies a non-existent domain", index);
            error = true;
        }
        // Without a neighbour the card describes the domain's own boundary. The copied number
        // needs no lookup, since the domain was tested just above.
        if (!cardIsGiven(card, BOUNDARY_NEIGHBOR))
            card->neighbor = card->domain;
        else if (!boundaryDomainExists(domains, card->neighbor)) {
            cardReport(ERR_WARNING, "interface card %d specifies a non-existent domain", index);
            error = true;
        }
        // The order must match the consecutive given bits from BOUNDARY_QF on, because bit
        // BOUNDARY_QF + i decides whether values[i] is reset: i = 1 is sn, i = 3 the layer width.
        double BoundaryCardRec::*const values[] = { &Bnd::qf, &Bnd::sn, &Bnd::sp, &Bnd::layerWidth };
        for (int i = 0; i < 4; i++) {
            if (!cardIsGiven(card, BOUNDARY_QF + i))
                card->*values[i] = 0.0;
        }
        // Tested only here so that a card with both a bad domain and a bad neighbour gets both
        // warnings.
        if (error)
            return ERR_BAD_CARD;
    }
    return ERR_OK;
}

// No box is resolved unless the whole list passes the check, so a failed check leaves the edge
// indices as they were given.
ErrorCode boundarySetup(BoundaryCardRec* cards, const MeshLineRec* xLines, const MeshLineRec* yLines,
                        const DomainBoxRec* domains)
{
    ErrorCode result = boundaryCheck(cards, domains);
    if (result != ERR_OK)
        return result;
    int index = 1;
    for (BoundaryCardRec* card = cards; card; card = card->link, index++) {
        CardBox box {};
        // A bad box is remembered but does not end the loop, so each remaining card still gets its
        // own warning.
        if (!cardBoxResolve(card, "boundary", index, BOUNDARY_INDEX_BIT, xLines, yLines, &box))
            result = ERR_BAD_CARD;
        // The resolved numbers replace the indices from the card, even for a bad box. The given
        // bits stay unchanged, so they still tell what the user supplied.
        card->ixLow = box.ixLow;
        card->ixHigh = box.ixHigh;
        card->iyLow = box.iyLow;
        card->iyHigh = box.iyHigh;
    }
    return result;
}
