// The initial voltages of the short-channel kinds.
#include "devices/common/dev_param.h"
#include "devices/mos/common/bsim_common.h"

ErrorCode BSIMsetIc(const ParamValue* value, BsimInstanceHead* here, unsigned* given, const BsimIcBits& bits)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    if (n >= 3) {
        here->icVbs = v[2];
        DEVmarkGiven(given, bits.vbs);
    }
    if (n >= 2) {
        here->icVgs = v[1];
        DEVmarkGiven(given, bits.vgs);
    }
    here->icVds = v[0];
    DEVmarkGiven(given, bits.vds);
    return ERR_OK;
}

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
