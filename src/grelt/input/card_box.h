// The box of a domain, electrode or boundary card in mesh-line numbers.
//
// Such a card has the edges xLow, xHigh, yLow, yHigh as positions (cm,
// given bits 0-3) and ixLow, ixHigh, iyLow, iyHigh as line indices (given
// bits from `indexBit` on). Per axis, with F and L the first and last line
// numbers: a low edge is max(index, F) when an index is given, else the
// line nearest its position when one is given, else F; a high edge
// likewise with min(index, L) and L. A missing axis (the y lines of a
// one-dimensional device) resolves to -1.
#pragma once

#include "grelt/input/card_list.h"
#include "grelt/input/card_report.h"
#include "grelt/input/card_rows.h"
#include "grelt/input/mesh_card.h"

#include "circuit/frontend_interface.h"

#include <algorithm>

struct CardBox {
    int ixLow, ixHigh, iyLow, iyHigh;
};

// The check's notes: an edge given by position and by index keeps the
// index (the position's given bit is cleared).
template <typename Card>
void cardBoxNotes(Card* card, const char* kind, int index, int indexBit)
{
    for (int edge = 0; edge < 4; edge++) {
        if (cardIsGiven(card, edge) && cardIsGiven(card, indexBit + edge)) {
            cardReport(ERR_INFO, "%s card %d uses both location and index - location ignored", kind, index);
            cardNotGiven(card, edge);
        }
    }
}

// One axis of the box; false (after the warning) when low > high.
bool cardBoxAxis(const MeshLineRec* lines, const bool given[4], const double position[2], const int lineIndex[2],
                 const char* kind, int index, char axis, int* low, int* high);

template <typename Card>
bool cardBoxResolve(const Card* card, const char* kind, int index, int indexBit, const MeshLineRec* xLines,
                    const MeshLineRec* yLines, CardBox* box)
{
    const bool xGiven[4] = { cardIsGiven(card, 0), cardIsGiven(card, 1), cardIsGiven(card, indexBit),
                             cardIsGiven(card, indexBit + 1) };
    const bool yGiven[4] = { cardIsGiven(card, 2), cardIsGiven(card, 3), cardIsGiven(card, indexBit + 2),
                             cardIsGiven(card, indexBit + 3) };
    const double xPositions[2] = { card->xLow, card->xHigh };
    const double yPositions[2] = { card->yLow, card->yHigh };
    const int xIndices[2] = { card->ixLow, card->ixHigh };
    const int yIndices[2] = { card->iyLow, card->iyHigh };
    bool xGood = cardBoxAxis(xLines, xGiven, xPositions, xIndices, kind, index, 'x', &box->ixLow, &box->ixHigh);
    bool yGood = cardBoxAxis(yLines, yGiven, yPositions, yIndices, kind, index, 'y', &box->iyLow, &box->iyHigh);
    return xGood && yGood;
}

// A new box record (DomainBoxRec, ElectrodeBoxRec) with the box's indices,
// appended to the list.
template <typename Box>
Box* cardBoxAppend(Box** boxes, const CardBox& box)
{
    Box* made = cardAppendNew(boxes);
    made->ixLow = box.ixLow;
    made->iyLow = box.iyLow;
    made->ixHigh = box.ixHigh;
    made->iyHigh = box.iyHigh;
    return made;
}

// The ids of the eight edge rows, shared by the three box cards.
enum : int {
    BOX_ID_X_LOW = 1,
    BOX_ID_X_HIGH,
    BOX_ID_Y_LOW,
    BOX_ID_Y_HIGH,
    BOX_ID_IX_LOW,
    BOX_ID_IX_HIGH,
    BOX_ID_IY_LOW,
    BOX_ID_IY_HIGH,
    BOX_ID_FIRST_FREE,
};

// The eight edge rows of a box card: positions in microns kept in cm
// (bits 0-3), line indices (bits from indexBit).
#define CARD_BOX_ROWS(Row, Card, indexBit)                                                                          \
    Row::realValue("x.low", BOX_ID_X_LOW, "Location of left edge", &Card::xLow, 0, 1e-4),                          \
        Row::realValue("x.high", BOX_ID_X_HIGH, "Location of right edge", &Card::xHigh, 1, 1e-4),                  \
        Row::realValue("y.low", BOX_ID_Y_LOW, "Location of top edge", &Card::yLow, 2, 1e-4),                       \
        Row::realValue("y.high", BOX_ID_Y_HIGH, "Location of bottom edge", &Card::yHigh, 3, 1e-4),                 \
        Row::integerValue("ix.low", BOX_ID_IX_LOW, "Index of left edge", &Card::ixLow, (indexBit)),                \
        Row::integerValue("ix.high", BOX_ID_IX_HIGH, "Index of right edge", &Card::ixHigh, (indexBit) + 1),        \
        Row::integerValue("iy.low", BOX_ID_IY_LOW, "Index of top edge", &Card::iyLow, (indexBit) + 2),             \
        Row::integerValue("iy.high", BOX_ID_IY_HIGH, "Index of bottom edge", &Card::iyHigh, (indexBit) + 3)
