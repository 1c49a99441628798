// The small-signal and pole-zero loads of the level-3 and level-9
// MOSFETs: the conductances the small-signal initialisation load left in
// the instance, and the gate (Meyer plus overlap) and junction
// capacitances at that point, times j omega or s (mos_matrix.h).
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_matrix.h"

ErrorCode MOS9loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSloadSmallSignal<Mos3Model, Mos3Instance>(head, circuit, 0.0, circuit->omega);
}

ErrorCode MOS9loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return MOSloadSmallSignal<Mos3Model, Mos3Instance>(head, circuit, s->real, s->imag);
}
