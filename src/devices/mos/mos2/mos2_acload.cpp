// The level-2 MOSFET's small-signal and pole-zero loads: the conductances
// the small-signal initialisation load left in the instance, and the gate
// (Meyer plus overlap) and junction capacitances at that point, times
// j omega or s.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_matrix.h"

ErrorCode MOS2loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSloadSmallSignal<Mos2Model, Mos2Instance>(head, circuit, 0.0, circuit->omega);
}

ErrorCode MOS2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return MOSloadSmallSignal<Mos2Model, Mos2Instance>(head, circuit, s->real, s->imag);
}
