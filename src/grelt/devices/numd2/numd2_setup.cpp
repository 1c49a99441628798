// Setting the two-dimensional numerical diode up and its temperature pass;
// freeing its models.
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/two_kind.h"

namespace {

ErrorCode NUMD2getElements(SparseMatrix* matrix, NUMD2instance* here)
{
    const KindElementEntry entries[] = {
        { &here->negPos, here->negNode, here->posNode },
        { &here->posNeg, here->posNode, here->negNode },
        { &here->posPos, here->posNode, here->posNode },
        { &here->negNeg, here->negNode, here->negNode },
    };
    return kindElements(matrix, entries);
}

void NUMD2nodes(NUMD2instance* here)
{
    here->posNode = here->header.terminalNodes[0];
    here->negNode = here->header.terminalNodes[1];
}

const TwoKindSetup<NUMD2instance> NUMD2setup = {
    .kind = NUMERICAL_NUMD2,
    .terminalCount = 2,
    .stateCount = NUMD2_STATE_COUNT,
    .printGivenBit = NUMD2_PRINT_GIVEN,
    .icFileGivenBit = NUMD2_IC_FILE_GIVEN,
    .nodes = NUMD2nodes,
    .elements = NUMD2getElements,
};

} // namespace

ErrorCode NUMD2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return twoKindPrepare(NUMD2setup, matrix, head, circuit, stateCount);
}

ErrorCode NUMD2temp(ModelHeader* head, CircuitRecord* circuit)
{
    // The polarity: +1 when the anode's contact is p-type.
    return twoKindTemp<NUMD2instance>(head, circuit, NUMD2_TEMP_GIVEN, NUMD2_AREA_GIVEN, NUMD2_WIDTH_GIVEN, -1);
}

ErrorCode NUMD2freeAll(ModelHeader** head)
{
    return oneKindFreeAll<NUMD2instance>(head);
}
