// The convergence test and the initial conditions of the level-3 and
// level-9 MOSFETs: the family's (mos_conv.h).
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_conv.h"

ErrorCode MOS3convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSconvCheck<Mos3Model, Mos3Instance>(head, circuit);
}

ErrorCode MOS3initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSinitialCond<Mos3Model, Mos3Instance>(head, circuit, MOS3_ICVBS_GIVEN, MOS3_ICVDS_GIVEN, MOS3_ICVGS_GIVEN);
}
