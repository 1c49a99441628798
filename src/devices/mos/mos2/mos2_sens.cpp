// The level-2 MOSFET's sensitivity operations: the family's (mos_sens.h)
// on the level-2 record, with its 70-double work array, re-evaluating
// through MOS2load.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_sens.h"

namespace {

MosSensView MOS2sensView(Mos2Model* model, Mos2Instance* here)
{
    MosSensView v = MOSsensRecordView(model, here);
    v.sensL = DEVgiven(here->given, MOS2_SENS_L);
    v.sensW = DEVgiven(here->given, MOS2_SENS_W);
    v.mGiven = DEVgiven(here->given, MOS2_M_GIVEN);
    v.lGiven = DEVgiven(here->given, MOS2_L_GIVEN);
    v.wGiven = DEVgiven(here->given, MOS2_W_GIVEN);
    v.perturbedWord = here->given;
    v.perturbedBit = MOS2_SENS_PERTURBED;
    return v;
}

} // namespace

MOS_SENS_PASSES(MOS2, Mos2Model, Mos2Instance, MOS_SENS_LEVEL2, MOS2sensView, MOS2load)

ErrorCode MOS2printSens(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensPrint<Mos2Model, Mos2Instance>(head, circuit, MOS2sensView, "LEVEL 2 MOSFETS-----------------\n",
        "    MOS2senParmNo:l = %d ", "    MOS2senParmNo:l = 0 ");
}
