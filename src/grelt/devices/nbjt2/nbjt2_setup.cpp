// What the two-dimensional numerical bipolar transistor's prepare and
// temperature passes (two_kind.h) need: its terminal nodes and matrix
// elements.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

#include "grelt/devices/common/two_kind.h"

namespace {

ErrorCode NBJT2getElements(SparseMatrix* matrix, NBJT2instance* here)
{
    const int c = here->colNode, b = here->baseNode, e = here->emitNode;
    const KindElementEntry entries[] = {
        { &here->colCol, c, c },   { &here->baseBase, b, b }, { &here->emitEmit, e, e },
        { &here->colBase, c, b },  { &here->colEmit, c, e },  { &here->baseCol, b, c },
        { &here->baseEmit, b, e }, { &here->emitCol, e, c },  { &here->emitBase, e, b },
    };
    return kindElements(matrix, entries);
}

void NBJT2nodes(NBJT2instance* here)
{
    here->colNode = here->header.terminalNodes[0];
    here->baseNode = here->header.terminalNodes[1];
    here->emitNode = here->header.terminalNodes[2];
}

} // namespace

// The polarity: +1 when the collector's contact is n-type.
const TwoKindSetup<NBJT2instance> NBJT2setup = {
    NUMERICAL_NBJT2, 3, NBJT_STATE_COUNT, NBJT2_PRINT_GIVEN, NBJT2_IC_FILE_GIVEN, NBJT2_TEMP_GIVEN, NBJT2_AREA_GIVEN,
    NBJT2_WIDTH_GIVEN, 1, NBJT2nodes, NBJT2getElements,
};
