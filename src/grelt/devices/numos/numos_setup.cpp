// Setting the two-dimensional numerical MOS transistor up and its
// temperature pass; freeing its models.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/two_kind.h"

namespace {

ErrorCode NUMOSgetElements(SparseMatrix* matrix, NUMOSinstance* here)
{
    // Rows and columns drain, source, gate, substrate.
    const int nodes[4] = { here->drainNode, here->sourceNode, here->gateNode, here->bulkNode };
    KindElementEntry entries[16];
    for (int k = 0; k < 16; ++k)
        entries[k] = { &here->elements[k], nodes[k / 4], nodes[k % 4] };
    return kindElements(matrix, entries);
}

void NUMOSnodes(NUMOSinstance* here)
{
    here->drainNode = here->header.terminalNodes[0];
    here->gateNode = here->header.terminalNodes[1];
    here->sourceNode = here->header.terminalNodes[2];
    here->bulkNode = here->header.terminalNodes[3];
}

const TwoKindSetup<NUMOSinstance> NUMOSsetup = {
    .kind = NUMERICAL_NUMOS,
    .terminalCount = 4,
    .stateCount = NUMOS_STATE_COUNT,
    .printGivenBit = NUMOS_PRINT_GIVEN,
    .icFileGivenBit = NUMOS_IC_FILE_GIVEN,
    .nodes = NUMOSnodes,
    .elements = NUMOSgetElements,
};

} // namespace

ErrorCode NUMOSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return twoKindPrepare(NUMOSsetup, matrix, head, circuit, stateCount);
}

ErrorCode NUMOStemp(ModelHeader* head, CircuitRecord* circuit)
{
    // The polarity: +1 when the drain's contact is n-type.
    return twoKindTemp<NUMOSinstance>(head, circuit, NUMOS_TEMP_GIVEN, NUMOS_AREA_GIVEN, NUMOS_WIDTH_GIVEN, 1);
}

ErrorCode NUMOSfreeAll(ModelHeader** head)
{
    return oneKindFreeAll<NUMOSinstance>(head);
}
