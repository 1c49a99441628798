// What the two-dimensional numerical diode's prepare and
// temperature passes (two_kind.h) need: its terminal nodes and matrix
// elements.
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

} // namespace

// The polarity: +1 when the anode's contact is p-type.
const TwoKindSetup<NUMD2instance> NUMD2setup = {
    NUMERICAL_NUMD2, 2, NUMD2_STATE_COUNT, NUMD2_PRINT_GIVEN, NUMD2_IC_FILE_GIVEN, NUMD2_TEMP_GIVEN, NUMD2_AREA_GIVEN,
    NUMD2_WIDTH_GIVEN, -1, NUMD2nodes, NUMD2getElements,
};
