// Asking a lossless line's parameters: the rows of its table
// (tra_param.cpp) and the delay table.
#include "devices/elementary/tra/tra_defs.h"

#include "circuit/util/memory.h"

ErrorCode TRANLINEask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const TranlineInstance*>(instance);
    ErrorCode done = DEVaskParam(TRANLINEtable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // "delays": the first delayLast numbers of the table read as one flat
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
