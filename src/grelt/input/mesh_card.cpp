/*
 * Turns the mesh cards of one axis into a linked list of numbered line positions and answers
 * queries on that list. All cards are checked first, each interval starting where the one before
 * it ended; then each interval is divided, by a step count or by autoSpaceInterval, and written
 * out as lines. An interval leaves out its end line, which the next interval or the close of
 * meshSetup places. The check fills in card fields that the later stages read, so it has to come
 * first.
 */
#include "grelt/input/mesh_card.h"

#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_list.h"
#include "grelt/input/card_report.h"
#include "grelt/input/card_rows.h"
#include "grelt/input/mesh_spacing.h"

#include "circuit/frontend_interface.h"

#include <cmath>
#include <iterator>
#include <type_traits>

// meshAddLine takes lines straight from mem_alloc without running a constructor, which suits only
// a trivial type.
static_assert(std::is_trivial_v<MeshCardRec> && std::is_trivial_v<MeshLineRec>);

namespace {

constexpr double CM_PER_MICRON = 1e-4;

// Ids for setting values, in an order of their own: number is id 3 here but given bit 6, so these
// can't replace the MESH_ bit numbers.
enum : int {
    MESH_ID_LOCATION = 1,
    MESH_ID_WIDTH,
    MESH_ID_NUMBER,
    MESH_ID_RATIO,
    MESH_ID_H_START,
    MESH_ID_H_END,
    MESH_ID_H_MAX,
};

using MeshRow = CardRow<MeshCardRec>;

// Columns: keyword, id, description, field, given bit. Values stay in
// microns.
constexpr MeshRow meshRows[] = {
    MeshRow::realValue("location", MESH_ID_LOCATION, "Meshline location", &MeshCardRec::location, MESH_LOCATION),
    MeshRow::realValue("width", MESH_ID_WIDTH, "Distance to next line", &MeshCardRec::width, MESH_WIDTH),
    MeshRow::integerValue("number", MESH_ID_NUMBER, "Meshline number", &MeshCardRec::number, MESH_NUMBER),
    MeshRow::integerValue("number", MESH_ID_NUMBER, "Meshline number", &MeshCardRec::number, MESH_NUMBER).alias("node"),
    MeshRow::realValue("ratio", MESH_ID_RATIO, "Suggested spacing ratio", &MeshCardRec::ratio, MESH_RATIO),
    MeshRow::realValue("h.start", MESH_ID_H_START, "Spacing at start of interval", &MeshCardRec::hStart, MESH_H_START),
    MeshRow::realValue("h.start", MESH_ID_H_START, "Spacing at start of interval", &MeshCardRec::hStart, MESH_H_START)
        .alias("h1", "Spacing at start of interVal"),
    MeshRow::realValue("h.end", MESH_ID_H_END, "Spacing at end of interval", &MeshCardRec::hEnd, MESH_H_END),
    MeshRow::realValue("h.end", MESH_ID_H_END, "Spacing at end of interval", &MeshCardRec::hEnd, MESH_H_END).alias("h2"),
    MeshRow::realValue("h.max", MESH_ID_H_MAX, "Max spacing during interval", &MeshCardRec::hMax, MESH_H_MAX),
    MeshRow::realValue("h.max", MESH_ID_H_MAX, "Max spacing during interval", &MeshCardRec::hMax, MESH_H_MAX).alias("h3"),
};
static_assert(std::size(meshRows) == MESH_PARAM_COUNT);

// Checks one card whose interval begins at *previous; false after a
// message that fails the card (the card is then not completed).
bool meshCheckCard(MeshCardRec* card, char axis, int index, double* previous)
{
    // Collects faults so that one card can report several; only the h.max tests return at once.
    bool error = false;
    if (cardIsGiven(card, MESH_NUMBER) && cardIsGiven(card, MESH_RATIO)) {
        cardReport(ERR_INFO, "%c.mesh card %d uses both number and ratio - number ignored", axis, index);
        // Clearing the bit is what sends this card to automatic spacing in meshSetup.
        cardNotGiven(card, MESH_NUMBER);
    }
    bool location = cardIsGiven(card, MESH_LOCATION);
    bool width = cardIsGiven(card, MESH_WIDTH);
    double end = *previous;
    if (!location && !width) {
        cardReport(ERR_FATAL, "%c.mesh card %d has no distances", axis, index);
        error = true;
    } else if (location && width) {
        cardReport(ERR_INFO, "%c.mesh card %d uses both location and width - location ignored", axis, index);
        // With the location bit gone, a number on this card means a count of steps and no longer a
        // node number.
        cardNotGiven(card, MESH_LOCATION);
        end = *previous + card->width;
    } else if (width) {
        end = *previous + card->width;
    } else {
        end = card->location;
        // A first card with only a location sets the origin: location 2 gives start = end = 2 and
        // no lines. A first card with a width starts from 0.
        if (index == 1)
            *previous = card->location;
    }

    if (end - *previous < -1e-9) {
        cardReport(ERR_FATAL, "%c.mesh card %d uses negative width", axis, index);
        error = true;
    } else if (end - *previous <= 1e-9 && (index != 1 || end != *previous)) {
        // Moving the start up to the end makes the two exactly equal, which meshSetup tests for to
        // skip the card. A first card that only sets the origin needs no message.
        cardReport(ERR_INFO, "%c.mesh card %d has negligible width - ignored", axis, index);
        *previous = end;
    }

    if (!cardIsGiven(card, MESH_RATIO)) {
        card->ratio = 1.0;
    } else if (card->ratio < 1.0 || card->ratio > 10.0) {
        cardReport(ERR_INFO, "%c.mesh card %d has ratio out of range - reset to 1.0", axis, index);
        card->ratio = 1.0;
    }

    bool hStart = cardIsGiven(card, MESH_H_START);
    bool hEnd = cardIsGiven(card, MESH_H_END);
    bool hMax = cardIsGiven(card, MESH_H_MAX);
    if ((hStart && card->hStart <= 0.0) || (hEnd && card->hEnd <= 0.0) || (hMax && card->hMax <= 0.0)) {
        cardReport(ERR_FATAL, "%c.mesh card %d wants to use a non-positive spacing", axis, index);
        error = true;
    }
    if (hMax) {
        // Comparing the flags catches both and neither, since h.max limits growth from a single
        // known end.
        if (hStart == hEnd) {
            cardReport(ERR_FATAL, "%c.mesh card %d needs to use one of h.start or h.end with h.max", axis, index);
            return false;
        }
        if (hStart) {
            if (card->hMax < card->hStart) {
                cardReport(ERR_FATAL, "%c.mesh card %d wants h.start > h.max", axis, index);
                return false;
            }
            // The filled-in spacing gets no given bit, so autoSpaceInterval still sees one end
            // plus h.max.
            card->hEnd = card->hMax;
        } else {
            if (card->hMax < card->hEnd) {
                cardReport(ERR_FATAL, "%c.mesh card %d wants h.end > h.max", axis, index);
                return false;
            }
            card->hStart = card->hMax;
        }
    }
    if (error)
        return false;
    card->start = *previous;
    card->end = end;
    *previous = end;
    return true;
}

// The line number after a zero-width card (numbering only); false after
// the out-of-order message.
bool meshNumberOnly(const MeshCardRec* card, char axis, int index, int* lineNo)
{
    if (!cardIsGiven(card, MESH_NUMBER))
        return true;
    // With a location the number is the node itself, with a width it is added: from node 5, number
    // 8 leads to 8 or 13. Staying on the same node is allowed here.
    int next = *lineNo;
    if (cardIsGiven(card, MESH_LOCATION))
        next = card->number;
    else if (cardIsGiven(card, MESH_WIDTH))
        next = *lineNo + card->number;
    if (next < *lineNo) {
        cardReport(ERR_FATAL, "%c.mesh card %d has out-of-order node numbers ( %d > %d )", axis, index, *lineNo, next);
        return false;
    }
    *lineNo = next;
    return true;
}

// Appends a line at the position (microns).
MeshLineRec** meshAddLine(MeshLineRec** tail, int* count, double micron)
{
    auto* line = static_cast<MeshLineRec*>(mem_alloc(sizeof(MeshLineRec)));
    // Lines are numbered by how many exist, not by the cards' node numbers. If the first card sets
    // node 5 and the next interval ends at node 10, its lines and the end line are 1 to 6.
    line->number = ++*count;
    line->position = micron * CM_PER_MICRON;
    *tail = line;
    // Returning the address of the new link lets the next line be appended without walking the
    // list. The link isn't set here, so the end of the list depends on mem_alloc returning zeroed
    // memory.
    return &line->link;
}

// The lines of one interval, its end line excepted.
MeshLineRec** meshIntervalLines(const MeshCardRec* card, const IntervalSpacing& s, MeshLineRec** tail, int* count)
{
    int steps = s.startCount + s.uniformCount + s.endCount;
    double x = card->start;
    tail = meshAddLine(tail, count, x);
    int made = 0;
    auto step = [&](double h) {
        // The last step would land on the end line, with the rounding of all the additions in it,
        // so it makes no line. Four steps of 0.25 from 0 give 0, 0.25, 0.5 and 0.75.
        if (++made >= steps)
            return;
        x += h;
        tail = meshAddLine(tail, count, x);
    };
    double h = card->hStart;
    for (int i = 0; i < s.startCount; i++, h *= s.startRatio)
        step(h);
    for (int i = 0; i < s.uniformCount; i++)
        step(card->hMax);
    // The end side runs from its largest step down to hEnd: 0.1 with ratio 2 and 3 steps gives
    // 0.4, 0.2, 0.1.
    h = card->hEnd * std::pow(s.endRatio, s.endCount - 1);
    for (int i = 0; i < s.endCount; i++, h /= s.endRatio)
        step(h);
    return tail;
}

} // namespace

// The extern declaration in mesh_card.h gives this array external linkage; constexpr alone would
// make it local to this source.
constexpr std::array<ParamDescriptor, MESH_PARAM_COUNT> meshParams = cardDescriptors(meshRows);
const int meshParamCount = MESH_PARAM_COUNT;

ErrorCode meshSetParam(int id, ParamValue* value, void* card)
{
    return cardSetRowsOnly(meshRows, card, id, value);
}

ErrorCode meshCheck(MeshCardRec* cards, char axis)
{
    if (!cards) {
        cardReport(ERR_FATAL, "%c.mesh card list is empty", axis);
        return ERR_BAD_CARD;
    }
    double previous = 0.0;
    int index = 1;
    for (MeshCardRec* card = cards; card; card = card->link, index++) {
        if (!meshCheckCard(card, axis, index, &previous))
            return ERR_BAD_CARD;
    }
    return ERR_OK;
}

ErrorCode meshSetup(MeshCardRec* cards, char axis, int* lineCount, MeshLineRec** lines)
{
    *lineCount = 0;
    *lines = nullptr;
    ErrorCode code = meshCheck(cards, axis);
    if (code != ERR_OK)
        return code;
    MeshLineRec** tail = lines;
    int count = 0;
    int lineNo = 1;
    int index = 1;
    double lastEnd = 0.0;
    for (MeshCardRec* card = cards; card; card = card->link, index++) {
        lastEnd = card->end;
        if (card->start == card->end) {
            if (!meshNumberOnly(card, axis, index, &lineNo)) {
                code = ERR_BAD_CARD;
                break;
            }
            continue;
        }
        IntervalSpacing spacing { 0, 1.0, 0, 1.0, 0 };
        if (cardIsGiven(card, MESH_NUMBER)) {
            // Ending at node 11 from node 1 makes 10 steps; a width's number is already the count.
            // A result of 0 or less skips the division and is rejected by the order test below.
            int n = cardIsGiven(card, MESH_LOCATION) ? (index == 1 ? 0 : card->number - lineNo) : card->number;
            if (n > 0)
                card->hStart = (card->end - card->start) / n;
            // A number overrides spacings given on the same card. The steps come out equal because
            // startRatio stays 1.0.
            card->hEnd = 0.0;
            card->ratio = 1.0;
            spacing.startCount = n;
        } else {
            code = autoSpaceInterval(card, &spacing);
            if (code != ERR_OK) {
                cardReport(ERR_FATAL, "%c.mesh card %d can't be spaced automatically", axis, index);
                break;
            }
        }
        int next = lineNo + spacing.startCount + spacing.endCount + spacing.uniformCount;
        if (next <= lineNo) {
            cardReport(ERR_FATAL, "%c.mesh card %d results in out-of-order node numbers ( %d > %d )", axis, index,
                       lineNo, next);
            code = ERR_BAD_CARD;
            break;
        }
        lineNo = next;
        tail = meshIntervalLines(card, spacing, tail, &count);
    }
    // Places the final line exactly on the last card's end. If all cards had zero width, count is
    // 0 and the result is ERR_OK with no lines.
    if (code == ERR_OK && count > 0)
        meshAddLine(tail, &count, lastEnd);
    if (code != ERR_OK) {
        // Intervals before the failing one have already made lines, which are released here so the
        // caller has nothing to free.
        cardListFree(*lines);
        *lines = nullptr;
        return code;
    }
    *lineCount = count;
    return ERR_OK;
}

double* meshListToArray(int count, const MeshLineRec* lines)
{
    if (count < 1)
        count = cardListLength(lines);
    if (count < 1)
        return nullptr;
    // The cast comes before the + 1, so the addition can't overflow an int.
    auto* positions = static_cast<double*>(mem_alloc((static_cast<size_t>(count) + 1) * sizeof(double)));
    int i = 1;
    // For a list from meshSetup, i equals the line's number. A count below the list's length cuts
    // it short.
    for (const MeshLineRec* line = lines; line && i <= count; line = line->link)
        positions[i++] = line->position;
    return positions;
}

int nearestMeshIndex(const MeshLineRec* lines, double position)
{
    if (!lines)
        return -1;
    const MeshLineRec* below = nullptr;
    const MeshLineRec* line = lines;
    // Relies on increasing positions. Afterwards the position lies between below and line, or
    // beyond one end of the list, where the outermost line is the answer however far away it is.
    while (line && line->position <= position) {
        below = line;
        line = line->link;
    }
    if (!below)
        return lines->number;
    if (!line)
        return below->number;
    return position <= 0.5 * (below->position + line->position) ? below->number : line->number;
}
