// The level-1 MOSFET's convergence test and initial conditions (the shared
// steps of mos_conv.h).
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_conv.h"

ErrorCode MOS1convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSconvCheck<Mos1Model, Mos1Instance>(head, circuit);
}

ErrorCode MOS1initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSinitialCond<Mos1Model, Mos1Instance>(head, circuit, MOS1_ICVBS_GIVEN, MOS1_ICVDS_GIVEN, MOS1_ICVGS_GIVEN);
}
