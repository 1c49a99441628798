// Setting the two-dimensional numerical bipolar transistor up and its
// temperature pass; freeing its models.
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

const TwoKindSetup<NBJT2instance> NBJT2setup = {
    .kind = NUMERICAL_NBJT2,
    .terminalCount = 3,
    .stateCount = NBJT_STATE_COUNT,
    .printGivenBit = NBJT2_PRINT_GIVEN,
    .icFileGivenBit = NBJT2_IC_FILE_GIVEN,
    .nodes = NBJT2nodes,
    .elements = NBJT2getElements,
};

} // namespace

ErrorCode NBJT2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return twoKindPrepare(NBJT2setup, matrix, head, circuit, stateCount);
}

ErrorCode NBJT2temp(ModelHeader* head, CircuitRecord* circuit)
{
    // The polarity: +1 when the collector's contact is n-type.
    return twoKindTemp<NBJT2instance>(head, circuit, NBJT2_TEMP_GIVEN, NBJT2_AREA_GIVEN, NBJT2_WIDTH_GIVEN, 1);
}

ErrorCode NBJT2freeAll(ModelHeader** head)
{
    return oneKindFreeAll<NBJT2instance>(head);
}
