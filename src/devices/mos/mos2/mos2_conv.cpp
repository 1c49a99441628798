// The level-2 MOSFET's convergence test and initial conditions (the shared
// steps of mos_conv.h).
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_conv.h"

ErrorCode MOS2convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSconvCheck<Mos2Model, Mos2Instance>(head, circuit);
}

ErrorCode MOS2initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSinitialCond<Mos2Model, Mos2Instance>(head, circuit, MOS2_ICVBS_GIVEN, MOS2_ICVDS_GIVEN, MOS2_ICVGS_GIVEN);
}
