// The sensitivity operations the MOSFET level kinds share: the numbering
// of the parameters, the DC and transient sensitivity load, the charge
// update of an accepted transient point, the small-signal sensitivity load
// and the print, over a record view each kind fills from its own instance
// record, and through the kind's own load, which evaluates the perturbed
// instance only while sensStatus has 0x4 (mos_load.h, MOSloadPerturbed).
//
// Derivatives with respect to the drawn length and width of the instances
// flagged sens_l and sens_w, and with respect to the bias, are difference
// quotients of two evaluations; the operations subtract them, times the
// sensitivity of the controlling quantity, from the right-hand sides of
// the circuit's sensitivity record. Every operation leaves the instance's
// operating point and its 17 state slots as it found them (an error of
// the load ends it at once, with the instance still perturbed and 0x4
// still set). Without a sensitivity record each operation does nothing
// and returns 0.
//
// Parameter i of the record (1 .. sensParamCount) owns 10 state slots of
// every instance in a transient sensitivity, from 17 + 10 (i - 1): the
// sensitivities of qgs, qgd, qgb, qbs and qbd, each followed by its current.
#pragma once

#include "circuit/circuit.h"
#include "circuit/sensitivity.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_constants.h"
#include "devices/mos/common/mos_record.h"

#include <cstdio>

// Where a kind's per-instance work array keeps its values: `count` doubles;
// the small-signal table at table + 6 k + c (k: sensCgs, sensCgd, sensCgb,
// capBD, capBS, gds, gbs, gbd, gm, gmbs; c: reference, vbs, vbd and vgb
// perturbed, length, width); the length derivatives of qgs, qgd, qgb, qbs,
// qbd from `charges`, the width ones five further on.
struct MosSensLayout {
    int count;
    int table;
    int charges;
};
inline constexpr MosSensLayout MOS_SENS_LEVEL2 { 70, 0, 60 };
inline constexpr MosSensLayout MOS_SENS_LEVEL3 { 72, 2, 62 };

// One instance as the operations see it: its head and model, the model
// values they read, its flags, and pointers to the record's fields.
struct MosSensView {
    MosInstanceHead* head;
    ModelHeader* model; // the list the load is called with
    int type;
    double ld, fc, mj, mjsw;
    double tPb; // junction potential at temperature
    double tDepCorner; // fc tPb
    bool sensL, sensW;
    bool mGiven, lGiven, wGiven;
    unsigned* perturbedWord; // the word and bit of the perturbation flag
    int perturbedBit;
    int* senParmNo;
    int* conductionMode;
    double *m, *l, *w, *ad, *as, *pd, *ps;
    double *sourceConductance, *drainConductance;
    double *von, *vdsat, *cd, *ibs, *ibd, *gmbs, *gm, *gds, *gbd, *gbs;
    double *capBD, *capBS, *cbd0, *cbdsw0, *cbs0, *cbssw0;
    // The junction charge above the depletion corner, F4 + v (F2 + v F3 / 2).
    double *drainF2, *drainF3, *drainF4, *sourceF2, *sourceF3, *sourceF4;
    double *sensCgs, *sensCgd, *sensCgb;
    double** sensValues; // the work array, owned by the instance
};

// The view of the fields a kind's records keep under the names the view
// reads (the level-2 and level-3 records); the kind adds its flags (sens_l,
// sens_w, the given m, l and w, and where the perturbation flag lives).
template <typename Model, typename Instance> MosSensView MOSsensRecordView(Model* model, Instance* here)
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

// The load the operations re-evaluate through.
using MosSensLoad = ErrorCode (*)(ModelHeader* head, CircuitRecord* circuit);

// The steps of one instance (mos_sens.cpp).
void MOSsensNumber(MosSensView& v, SensitivityRecord* sens, const MosSensLayout& layout);
ErrorCode MOSsensLoadInstance(MosSensView& v, CircuitRecord* circuit, MosSensLoad load, const MosSensLayout& layout);
void MOSsensUpdateInstance(const MosSensView& v, CircuitRecord* circuit, const MosSensLayout& layout);
ErrorCode MOSsensLoadAcInstance(MosSensView& v, CircuitRecord* circuit, MosSensLoad load, const MosSensLayout& layout);
void MOSsensPrintInstance(
    const MosSensView& v, CircuitRecord* circuit, const char* lengthText, const char* noLengthText);

// The parameter numbering: an instance with sens_l and sens_w takes two
// columns from senParmNo (length first), with one of them one; every owned
// instance gets a zero-filled work array and its perturbation flag
// cleared.
template <typename Model, typename Instance, typename View>
ErrorCode MOSsensPrepare(ModelHeader* head, CircuitRecord* circuit, const MosSensLayout& layout, View view)
{
    SensitivityRecord* sens = circuit->sensitivityInfo;
    if (!sens)
        return ERR_OK;
    return DEVvisitOwned<Model, Instance>(head, [&](Model* model, Instance* here) {
        MosSensView v = view(model, here);
        MOSsensNumber(v, sens, layout);
    });
}

// A perturbation pass: sensStatus 0x4 while `step` runs for every owned
// instance; an error ends it at once, 0x4 still set.
using MosSensStep = ErrorCode (*)(MosSensView&, CircuitRecord*, MosSensLoad, const MosSensLayout&);

template <typename Model, typename Instance, typename View>
ErrorCode MOSsensPass(ModelHeader* head, CircuitRecord* circuit, const MosSensLayout& layout, View view,
    MosSensLoad load, MosSensStep step)
{
    SensitivityRecord* sens = circuit->sensitivityInfo;
    sens->sensStatus |= SENS_STATUS_PERTURBING;
    if (ErrorCode error = DEVvisitOwned<Model, Instance>(head, [&](Model* model, Instance* here) {
            MosSensView v = view(model, here);
            return step(v, circuit, load, layout);
        }))
        return error;
    sens->sensStatus &= ~SENS_STATUS_PERTURBING;
    return ERR_OK;
}

// The DC and transient sensitivity right-hand sides.
template <typename Model, typename Instance, typename View>
ErrorCode MOSsensLoad(
    ModelHeader* head, CircuitRecord* circuit, const MosSensLayout& layout, View view, MosSensLoad load)
{
    if (!circuit->sensitivityInfo)
        return ERR_OK;
    return MOSsensPass<Model, Instance>(head, circuit, layout, view, load, MOSsensLoadInstance);
}

// The charge sensitivities of an accepted transient point.
template <typename Model, typename Instance, typename View>
ErrorCode MOSsensUpdate(ModelHeader* head, CircuitRecord* circuit, const MosSensLayout& layout, View view)
{
    if (!circuit->sensitivityInfo)
        return ERR_OK;
    return DEVvisitOwned<Model, Instance>(
        head, [&](Model* model, Instance* here) { MOSsensUpdateInstance(view(model, here), circuit, layout); });
}

// The small-signal sensitivity right-hand sides; 1 without the kept
// operating point the bias perturbations start from.
template <typename Model, typename Instance, typename View>
ErrorCode MOSsensLoadAc(
    ModelHeader* head, CircuitRecord* circuit, const MosSensLayout& layout, View view, MosSensLoad load)
{
    if (!circuit->sensitivityInfo)
        return ERR_OK;
    if (!circuit->rhsOperatingPoint)
        return ERR_IMPOSSIBLE;
    return MOSsensPass<Model, Instance>(head, circuit, layout, view, load, MOSsensLoadAcInstance);
}

// The instances' sensitivity parameters on standard output: the banner,
// then each model's name and its owned instances.
template <typename Model, typename Instance, typename View>
ErrorCode MOSsensPrint(ModelHeader* head, CircuitRecord* circuit, View view, const char* banner, const char* lengthText,
    const char* noLengthText)
{
    std::fputs(banner, stdout);
    return DEVvisitModels<Model>(head, [&](Model* model) {
        std::printf("Model name:%s\n", model->header.modelName);
        return DEVvisitOwnedOf<Model, Instance>(model, [&](Model*, Instance* here) {
            MOSsensPrintInstance(view(model, here), circuit, lengthText, noLengthText);
        });
    });
}

// A kind's four passes over its records (P its prefix, M and I its model
// and instance records, L its work-array layout, V its view and Load the
// load that re-evaluates it), as MOS_KIND_SENS declares them.
#define MOS_SENS_PASSES(P, M, I, L, V, Load)                                                                      \
    ErrorCode P##sensPrepare(ModelHeader* h, CircuitRecord* c) { return MOSsensPrepare<M, I>(h, c, L, V); }       \
    ErrorCode P##loadSens(ModelHeader* h, CircuitRecord* c) { return MOSsensLoad<M, I>(h, c, L, V, Load); }       \
    ErrorCode P##updateSens(ModelHeader* h, CircuitRecord* c) { return MOSsensUpdate<M, I>(h, c, L, V); }         \
    ErrorCode P##loadSensAc(ModelHeader* h, CircuitRecord* c) { return MOSsensLoadAc<M, I>(h, c, L, V, Load); }
