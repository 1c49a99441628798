/*
 * Stores the initial-condition vector and the channel polarity through pointers the caller
 * supplies, marking each stored value as given.
 */
#include "devices/mos/common/mos_set.h"

#include "devices/common/dev_param.h"

ErrorCode MOSsetInitialConditions(const ParamValue* value, const MosInitialConditions& ic, unsigned* given)
{
    const int n = value->v.numValue;
    // Checked before any store, so a bad length changes nothing; a vector 5, 2 sets vds and vgs
    // and leaves vbs and its bit alone.
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    if (n >= 3) {
        *ic.vbs = v[2];
        DEVmarkGiven(given, ic.vbsGiven);
    }
    if (n >= 2) {
        *ic.vgs = v[1];
        DEVmarkGiven(given, ic.vgsGiven);
    }
    *ic.vds = v[0];
    DEVmarkGiven(given, ic.vdsGiven);
    return ERR_OK;
}

void MOSsetChannelType(bool nChannel, const ParamValue* value, int* channelType, unsigned* given, int typeGiven)
{
    if (!value->iValue)
        return;
    *channelType = nChannel ? 1 : -1;
    DEVmarkGiven(given, typeGiven);
}
