// Asking a lossless line's parameters.
#include "devices/elementary/tra/tra_defs.h"

#include "circuit/util/memory.h"

ErrorCode TRANLINEask(CircuitRecord*, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<TranlineInstance*>(instance);
    switch (id) {
    case TRA_Z0: value->rValue = here->z0; return ERR_OK;
    case TRA_TD: value->rValue = here->td; return ERR_OK;
    case TRA_NL: value->rValue = here->nl; return ERR_OK;
    case TRA_FREQ: value->rValue = here->f; return ERR_OK;
    case TRA_V1: value->rValue = here->v1; return ERR_OK;
    case TRA_I1: value->rValue = here->i1; return ERR_OK;
    case TRA_V2: value->rValue = here->v2; return ERR_OK;
    case TRA_I2: value->rValue = here->i2; return ERR_OK;
    case TRA_RELTOL: value->rValue = here->rel; return ERR_OK;
    case TRA_ABSTOL: value->rValue = here->abs; return ERR_OK;
    case TRA_POS_NODE1: value->iValue = instance->terminalNodes[0]; return ERR_OK;
    case TRA_NEG_NODE1: value->iValue = instance->terminalNodes[1]; return ERR_OK;
    case TRA_POS_NODE2: value->iValue = instance->terminalNodes[2]; return ERR_OK;
    case TRA_NEG_NODE2: value->iValue = instance->terminalNodes[3]; return ERR_OK;
    case TRA_DELAY: {
        // The first delayLast numbers of the table read as one flat
        // sequence time, value 1, value 2, time, ...
        int count = here->delays ? here->delayLast : 0;
        value->v.numValue = count;
        value->v.vec.rVec = nullptr;
        if (count > 0) {
            double* flat = mem_alloc_array<double>(static_cast<size_t>(count));
            for (int n = 0; n < count; n++) {
                const TranlineDelayEntry& entry = here->delays[n / 3];
                flat[n] = n % 3 == 0 ? entry.time : n % 3 == 1 ? entry.value1 : entry.value2;
            }
            value->v.vec.rVec = flat;
        }
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}
