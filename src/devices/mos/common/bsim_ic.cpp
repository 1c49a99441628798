// The initial voltages of the short-channel kinds.
#include "devices/common/dev_param.h"
#include "devices/mos/common/bsim_common.h"

// Completes an instance's initial voltages from a solution vector, leaving given ones untouched.
// The channel type is left out because the load multiplies by it when it starts from these values.
void BSIMinitialCond(const double* x, BsimInstanceHead* here, const unsigned* given, const BsimIcBits& bits)
{
    const int* t = here->head.header.terminalNodes;
    const double vs = x[t[MOS_SOURCE_TERMINAL]];
    if (!DEVgiven(given, bits.vbs))
        here->icVbs = x[t[MOS_BULK_TERMINAL]] - vs;
    if (!DEVgiven(given, bits.vds))
        here->icVds = x[t[MOS_DRAIN_TERMINAL]] - vs;
    if (!DEVgiven(given, bits.vgs))
        here->icVgs = x[t[MOS_GATE_TERMINAL]] - vs;
}
