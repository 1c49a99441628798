// The level-6 MOSFET's convergence test and initial conditions: the MOS
// family's (mos_conv.h).
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/mos/common/mos_conv.h"

ErrorCode MOS6convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSconvCheck<Mos6Model, Mos6Instance>(head, circuit);
}

ErrorCode MOS6initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSinitialCond<Mos6Model, Mos6Instance>(head, circuit, MOS6_ICVBS_GIVEN, MOS6_ICVDS_GIVEN, MOS6_ICVGS_GIVEN);
}
