// The level-1 MOSFET's small-signal and pole-zero loads: the conductances
// the small-signal initialisation load left in the instance, and the gate
// (Meyer plus overlap) and junction capacitances at that point, times
// j omega or s.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_matrix.h"

ErrorCode MOS1loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSloadSmallSignal<Mos1Model, Mos1Instance>(head, circuit, 0.0, circuit->omega);
}

ErrorCode MOS1loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return MOSloadSmallSignal<Mos1Model, Mos1Instance>(head, circuit, s->real, s->imag);
}
