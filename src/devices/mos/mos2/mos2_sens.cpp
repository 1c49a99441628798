// The level-2 MOSFET's sensitivity operations: the family's (mos_sens.h)
// on the level-2 record, with its 70-double work array, re-evaluating
// through MOS2load.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_sens.h"

namespace {

MosSensView MOS2sensView(Mos2Model* model, Mos2Instance* here)
{
    MosSensView v {};
    v.head = &here->head;
    v.model = &model->header;
    v.type = model->channelType;
    v.ld = model->ld;
    v.fc = model->fc;
    v.mj = model->mj;
    v.mjsw = model->mjsw;
    v.tPb = here->tPb;
    v.tDepCorner = here->tDepCorner;
    v.sensL = DEVgiven(here->given, MOS2_SENS_L);
    v.sensW = DEVgiven(here->given, MOS2_SENS_W);
    v.mGiven = DEVgiven(here->given, MOS2_M_GIVEN);
    v.lGiven = DEVgiven(here->given, MOS2_L_GIVEN);
    v.wGiven = DEVgiven(here->given, MOS2_W_GIVEN);
    v.perturbedWord = here->given;
    v.perturbedBit = MOS2_SENS_PERTURBED;
    v.senParmNo = &here->senParmNo;
    v.conductionMode = &here->conductionMode;
    v.m = &here->m;
    v.l = &here->l;
    v.w = &here->w;
    v.ad = &here->ad;
    v.as = &here->as;
    v.pd = &here->pd;
    v.ps = &here->ps;
    v.sourceConductance = &here->sourceconductance;
    v.drainConductance = &here->drainconductance;
    v.von = &here->von;
    v.vdsat = &here->vdsat;
    v.cd = &here->id;
    v.ibs = &here->ibs;
    v.ibd = &here->ibd;
    v.gmbs = &here->gmbs;
    v.gm = &here->gm;
    v.gds = &here->gds;
    v.gbd = &here->gbd;
    v.gbs = &here->gbs;
    v.capBD = &here->capBD;
    v.capBS = &here->capBS;
    v.cbd0 = &here->cbd0;
    v.cbdsw0 = &here->cbdsw0;
    v.cbs0 = &here->cbs0;
    v.cbssw0 = &here->cbssw0;
    v.drainF2 = &here->fwdCapD1;
    v.drainF3 = &here->fwdCapD2;
    v.drainF4 = &here->fwdChargeD0;
    v.sourceF2 = &here->fwdCapS1;
    v.sourceF3 = &here->fwdCapS2;
    v.sourceF4 = &here->fwdChargeS0;
    v.sensCgs = &here->sensCgs;
    v.sensCgd = &here->sensCgd;
    v.sensCgb = &here->sensCgb;
    v.sensValues = &here->sensValues;
    return v;
}

} // namespace

ErrorCode MOS2sensPrepare(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensPrepare<Mos2Model, Mos2Instance>(head, circuit, MOS_SENS_LEVEL2, MOS2sensView);
}

ErrorCode MOS2loadSens(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensLoad<Mos2Model, Mos2Instance>(head, circuit, MOS_SENS_LEVEL2, MOS2sensView, MOS2load);
}

ErrorCode MOS2updateSens(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensUpdate<Mos2Model, Mos2Instance>(head, circuit, MOS_SENS_LEVEL2, MOS2sensView);
}

ErrorCode MOS2loadSensAc(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensLoadAc<Mos2Model, Mos2Instance>(head, circuit, MOS_SENS_LEVEL2, MOS2sensView, MOS2load);
}

ErrorCode MOS2printSens(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSsensPrint<Mos2Model, Mos2Instance>(head, circuit, MOS2sensView, "LEVEL 2 MOSFETS-----------------\n",
        "    MOS2senParmNo:l = %d ", "    MOS2senParmNo:l = 0 ");
}
