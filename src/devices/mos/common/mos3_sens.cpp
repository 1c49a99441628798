// The level-3 and level-9 MOSFETs' sensitivity operations: the family's
// (mos_sens.h) on the shared record, with its 72-double work array,
// re-evaluating through the kind's load (MOS3load and MOS9load share one).
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_sens.h"

namespace {

MosSensView MOS3sensView(Mos3Model* model, Mos3Instance* here)
{
    MosSensView v = MOSsensRecordView(model, here);
    v.sensL = (here->sensFlags & MOS3_SENS_L) != 0;
    v.sensW = (here->sensFlags & MOS3_SENS_W) != 0;
    v.mGiven = DEVgiven(here->given, MOS3_M_GIVEN);
    v.lGiven = DEVgiven(here->given, MOS3_L_GIVEN);
    v.wGiven = DEVgiven(here->given, MOS3_W_GIVEN);
    v.perturbedWord = &here->sensFlags;
    v.perturbedBit = MOS3_SENS_PERTURBED_BIT;
    return v;
}

} // namespace

MOS_SENS_PASSES(MOS3, Mos3Model, Mos3Instance, MOS_SENS_LEVEL3, MOS3sensView, MOS3load)

ErrorCode MOS3printSens(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensPrint<Mos3Model, Mos3Instance>(head, circuit, MOS3sensView, "LEVEL 3 MOSFETS-----------------\n",
        "    MOS3senParmNo:l = %d ", "    MOS3senParmNo:l = 0 ");
}

ErrorCode MOS9printSens(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensPrint<Mos3Model, Mos3Instance>(head, circuit, MOS3sensView,
        "LEVEL 9 MOSFETS -----------------\n", "    MOS9senParmNo:l = %d ", "    MOS9senParmNo:l = 0 ");
}
