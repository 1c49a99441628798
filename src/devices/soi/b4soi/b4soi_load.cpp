// The B4SOI load: every instance evaluated in the parallel frame, then
// stamped serially.
#include "devices/soi/b4soi/b4soi_eval.h"
#include "devices/soi/b4soi/b4soi_load.h"

ErrorCode B4SOIload(ModelHeader* head, CircuitRecord* circuit)
{
    return B4SOIloadWith(head, circuit, B4SOIevalInstance);
}
