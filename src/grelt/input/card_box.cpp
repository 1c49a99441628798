/*
 * Turns the low and high edge of a box on one axis into mesh line numbers; cardBoxResolve calls it
 * once for x and once for y.
 */
#include "grelt/input/card_box.h"

bool cardBoxAxis(const MeshLineRec* lines, const bool given[4], const double position[2], const int lineIndex[2],
                 const char* kind, int index, char axis, int* low, int* high)
{
    if (!lines) {
        *low = *high = -1;
        return true;
    }
    int first = lines->number;
    int last = first;
    for (const MeshLineRec* line = lines; line; line = line->link)
        last = line->number;
    if (given[2])
        *low = std::max(lineIndex[0], first);
    else if (given[0])
        *low = nearestMeshIndex(lines, position[0]);
    else
        *low = first;
    if (given[3])
        *high = std::min(lineIndex[1], last);
    else if (given[1])
        *high = nearestMeshIndex(lines, position[1]);
    else
        *high = last;
    // Equal edges pass, so a box may be a single mesh line.
    if (*low > *high) {
        cardReport(ERR_WARNING, "%s card %d has low %c index (%d) > high %c index (%d)", kind, index, axis, *low, axis,
                   *high);
        return false;
    }
    return true;
}
