// What the two-dimensional numerical MOS transistor's prepare and
// temperature passes (two_kind.h) need: its terminal nodes and matrix
// elements.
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

} // namespace

// The polarity: +1 when the drain's contact is n-type.
const TwoKindSetup<NUMOSinstance> NUMOSsetup = {
    NUMERICAL_NUMOS, 4, NUMOS_STATE_COUNT, NUMOS_PRINT_GIVEN, NUMOS_IC_FILE_GIVEN, NUMOS_TEMP_GIVEN, NUMOS_AREA_GIVEN,
    NUMOS_WIDTH_GIVEN, 1, NUMOSnodes, NUMOSgetElements,
};
