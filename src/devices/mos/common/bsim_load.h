// The real load of the short-channel kinds (BSIM1, BSIM2), written once
// over the kind's records and its evaluation of the drain current and the
// channel charges (B1modelEquations, B2modelEquations). For one instance:
//   1. the junction saturation currents and the overlap capacitances;
//   2. the terminal voltages for the circuit's mode (initialisation,
//      prediction, the last solution);
//   3. the bypass test, 4. limiting;
//   5. the bulk junction currents, 6. the evaluation in the conduction
//      mode's orientation (drain and source exchanged for vds < 0);
//   7. the junction charges, 8. the non-convergence count, 9. the states;
//   10. the charges' companion model (B1chargeCapacitances, integration);
//   11. the stamps.
// The charges and capacitances are kept in the real orientation: for
// mode -1 the exchanged evaluation's drain row is the real source row, and
// the real drain row follows from charge conservation,
// cdYb = -(cgYb + cbYb + csYb).
//
// The model record names js, cj, cjsw, pb, pbsw, mj, mjsw, cgso, cgdo,
// cgbo, dl and starts with BsimModelHead; the instance starts with
// BsimInstanceHead and names its 22 elements dd ... spdp.
#pragma once

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "circuit/util/constants.h"
#include "devices/mos/common/bsim_common.h"
#include "devices/mos/common/mos_matrix.h"

#include <algorithm>
#include <cmath>

struct BsimVoltages {
    double vbs, vgs, vds, vbd, vgd, vgb;
};

// The junction currents and conductances of one point.
struct BsimJunctions {
    double cbs, gbs, cbd, gbd;
};

// Step 5: a bulk junction's current and conductance.
inline void BSIMjunction(double v, double satCur, double gmin, double* current, double* conductance)
{
    const double vtm = MOS_VT_REF;
    if (v > 0.0) {
        const double e = std::exp(v / vtm);
        *conductance = satCur * e / vtm + gmin;
        *current = satCur * (e - 1.0) + gmin * v;
    } else {
        *conductance = satCur / vtm + gmin;
        *current = *conductance * v;
    }
}

// Step 7: one junction's charge and capacitance (bottom and sidewall).
inline void BSIMjunctionCharge(double v, double bottom, double sidewall, double pb, double pbsw, double mj,
    double mjsw, double* charge, double* capacitance)
{
    if (v >= 0.0) {
        *charge = v * (bottom + sidewall) + v * v * (bottom * mj / (2.0 * pb) + sidewall * mjsw / (2.0 * pbsw));
        *capacitance = bottom + sidewall + v * (bottom * mj / pb + sidewall * mjsw / pbsw);
        return;
    }
    // A part without capacitance adds nothing: its powers are not taken.
    *charge = 0.0;
    *capacitance = 0.0;
    if (bottom != 0.0) {
        const double u = 1.0 - v / pb;
        const double s = std::exp(-mj * std::log(u));
        *charge += pb * bottom * (1.0 - u * s) / (1.0 - mj);
        *capacitance += bottom * s;
    }
    if (sidewall != 0.0) {
        const double usw = 1.0 - v / pbsw;
        const double ssw = std::exp(-mjsw * std::log(usw));
        *charge += pbsw * sidewall * (1.0 - usw * ssw) / (1.0 - mjsw);
        *capacitance += sidewall * ssw;
    }
}

// The drain row of the real orientation from the gate, bulk and source rows.
inline void BSIMconserveDrainRow(BsimEval* e, double csgb, double csdb, double cssb)
{
    e->cdgb = -(e->cggb + e->cbgb + csgb);
    e->cddb = -(e->cgdb + e->cbdb + csdb);
    e->cdsb = -(e->cgsb + e->cbsb + cssb);
}

// An exchanged evaluation (drain and source swapped) carried over to the
// real terminals: its drain is the real source, so its d and s columns
// exchange, its drain row becomes the source row and its drain charge the
// source's; the drain charge and row follow from conservation.
inline void BSIMrealOrientation(BsimEval* e)
{
    std::swap(e->cgdb, e->cgsb);
    std::swap(e->cbdb, e->cbsb);
    const double csgb = e->cdgb;
    const double csdb = e->cdsb;
    const double cssb = e->cddb;
    BSIMconserveDrainRow(e, csgb, csdb, cssb);
    e->qd = -(e->qg + e->qb + e->qd);
}

template <typename Model, typename Instance> struct BsimLoadStep {
    const Model* model;
    Instance* here;
    CircuitRecord* circuit;
    double* s0;
    const double* s1;
    const double* s2;
    double isd, iss;
    double cgso, cgdo, cgbo;
    int limited;
};

// Step 2, cases 1 to 4 (initialisations): the voltages without bypass or
// limiting; false when the mode is none of them.
template <typename Model, typename Instance>
bool BSIMinitialVoltages(const BsimLoadStep<Model, Instance>& st, double vt0, BsimVoltages* v)
{
    const int mode = st.circuit->mode;
    const int type = st.model->channelType;
    const Instance* here = st.here;
    if (mode & initSmallSignal) {
        v->vbs = st.s0[BSIM_VBS];
        v->vgs = st.s0[BSIM_VGS];
        v->vds = st.s0[BSIM_VDS];
    } else if (mode & initTransient) {
        v->vbs = st.s1[BSIM_VBS];
        v->vgs = st.s1[BSIM_VGS];
        v->vds = st.s1[BSIM_VDS];
    } else if ((mode & initJunction) && !here->off) {
        v->vds = type * here->icVds;
        v->vgs = type * here->icVgs;
        v->vbs = type * here->icVbs;
        if (v->vds == 0.0 && v->vgs == 0.0 && v->vbs == 0.0 &&
            ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            v->vbs = -1.0;
            v->vgs = type * vt0;
            v->vds = 0.0;
        }
    } else if ((mode & (initJunction | initFixed)) && here->off) {
        v->vbs = v->vgs = v->vds = 0.0;
    } else {
        return false;
    }
    return true;
}

// Step 2 case 5: predicted from the last two points, or the last solution.
template <typename Model, typename Instance> void BSIMpresentVoltages(BsimLoadStep<Model, Instance>& st, BsimVoltages* v)
{
    CircuitRecord* circuit = st.circuit;
    if (circuit->mode & initPredictor) {
        const double x = circuit->stepSize / circuit->pastSteps[1];
        double* s0 = st.s0;
        for (int slot : { BSIM_VBS, BSIM_VGS, BSIM_VDS })
            s0[slot] = st.s1[slot];
        v->vbs = (1.0 + x) * st.s1[BSIM_VBS] - x * st.s2[BSIM_VBS];
        v->vgs = (1.0 + x) * st.s1[BSIM_VGS] - x * st.s2[BSIM_VGS];
        v->vds = (1.0 + x) * st.s1[BSIM_VDS] - x * st.s2[BSIM_VDS];
        s0[BSIM_VBD] = s0[BSIM_VBS] - s0[BSIM_VDS];
        for (int slot = BSIM_CD; slot <= BSIM_GBS; slot++)
            s0[slot] = st.s1[slot];
        for (int slot = BSIM_CGGB; slot <= BSIM_CBSB; slot++)
            s0[slot] = st.s1[slot];
        for (int slot = BSIM_CDGB; slot <= BSIM_CDSB; slot++)
            s0[slot] = st.s1[slot];
        return;
    }
    const int type = st.model->channelType;
    const double* x = circuit->rhsOld;
    const int* t = st.here->head.header.terminalNodes;
    const double vsp = x[st.here->head.sourcePrimeNode];
    v->vbs = type * (x[t[MOS_BULK_TERMINAL]] - vsp);
    v->vgs = type * (x[t[MOS_GATE_TERMINAL]] - vsp);
    v->vds = type * (x[st.here->head.drainPrimeNode] - vsp);
}

// Step 3: whether the point is close enough to the stored one to reuse
// its currents and conductances.
template <typename Model, typename Instance> bool BSIMbypass(const BsimLoadStep<Model, Instance>& st, const BsimVoltages& v)
{
    const CircuitRecord* circuit = st.circuit;
    if ((circuit->mode & initPredictor) || !circuit->bypass)
        return false;
    const double* s0 = st.s0;
    const double vgdo = s0[BSIM_VGS] - s0[BSIM_VDS];
    const double delvbs = v.vbs - s0[BSIM_VBS];
    const double delvbd = v.vbd - s0[BSIM_VBD];
    const double delvgs = v.vgs - s0[BSIM_VGS];
    const double delvds = v.vds - s0[BSIM_VDS];
    const double delvgd = v.vgd - vgdo;
    const double cd = s0[BSIM_CD];
    const double cdhat = st.here->mode >= 0
        ? cd - s0[BSIM_GBD] * delvbd + s0[BSIM_GMBS] * delvbs + s0[BSIM_GM] * delvgs + s0[BSIM_GDS] * delvds
        : cd - (s0[BSIM_GBD] - s0[BSIM_GMBS]) * delvbd - s0[BSIM_GM] * delvgd + s0[BSIM_GDS] * delvds;
    const double cbulk = s0[BSIM_CBS] + s0[BSIM_CBD];
    const double cbhat = cbulk + s0[BSIM_GBD] * delvbd + s0[BSIM_GBS] * delvbs;
    const double reltol = circuit->reltol;
    const double vntol = circuit->vntol;
    auto close = [&](double delta, double now, double stored) {
        return std::fabs(delta) < reltol * std::max(std::fabs(now), std::fabs(stored)) + vntol;
    };
    return close(delvbs, v.vbs, s0[BSIM_VBS]) && close(delvbd, v.vbd, s0[BSIM_VBD]) &&
        close(delvgs, v.vgs, s0[BSIM_VGS]) && close(delvds, v.vds, s0[BSIM_VDS]) &&
        std::fabs(cdhat - cd) < reltol * std::max(std::fabs(cdhat), std::fabs(cd)) + circuit->abstol &&
        std::fabs(cbhat - cbulk) < reltol * (std::max(std::fabs(cbhat), std::fabs(cbulk)) + circuit->abstol);
}

// Step 4: the limited voltages.
template <typename Model, typename Instance> void BSIMlimit(BsimLoadStep<Model, Instance>& st, BsimVoltages* v)
{
    const double* s0 = st.s0;
    const double vtm = MOS_VT_REF;
    const double von = st.model->channelType * st.here->von;
    const double vgd = v->vgs - v->vds;
    const double vgdo = s0[BSIM_VGS] - s0[BSIM_VDS];
    if (s0[BSIM_VDS] >= 0.0) {
        v->vgs = limitGateVoltage(v->vgs, s0[BSIM_VGS], von);
        v->vds = limitDrainSourceVoltage(v->vgs - vgd, s0[BSIM_VDS]);
    } else {
        const double limitedVgd = limitGateVoltage(vgd, vgdo, von);
        v->vds = -limitDrainSourceVoltage(-(v->vgs - limitedVgd), -s0[BSIM_VDS]);
        v->vgs = limitedVgd + v->vds;
    }
    if (v->vds >= 0.0) {
        v->vbs = limitJunctionVoltage(v->vbs, s0[BSIM_VBS], vtm, st.here->sourceVcrit, &st.limited);
    } else {
        const double vbd = limitJunctionVoltage(v->vbs - v->vds, s0[BSIM_VBD], vtm, st.here->drainVcrit, &st.limited);
        v->vbs = vbd + v->vds;
    }
}

// The companion model's terms of one point: the evaluation's results and
// the charge conductances and currents.
struct BsimCompanion {
    double cdrain;
    double gm, gds, gmbs;
    BsimJunctions j;
    BsimChargeConductances gc;
    double ceqqg, ceqqb, ceqqd;
};

// Step 11: the right-hand side and the matrix, every value times m.
template <typename Model, typename Instance>
void BSIMstamp(const BsimLoadStep<Model, Instance>& st, const BsimVoltages& v, const BsimCompanion& c)
{
    const Instance* here = st.here;
    const int type = st.model->channelType;
    const double m = here->m;
    const double gmin = st.circuit->gmin;
    const double ceqbs = type * (c.j.cbs - (c.j.gbs - gmin) * v.vbs);
    const double ceqbd = type * (c.j.cbd - (c.j.gbd - gmin) * v.vbd);
    const double ceqqg = type * c.ceqqg;
    const double ceqqb = type * c.ceqqb;
    const double ceqqd = type * c.ceqqd;
    const bool normal = here->mode >= 0;
    const double xnrm = normal ? 1.0 : 0.0;
    const double xrev = normal ? 0.0 : 1.0;
    const double gm = c.gm, gds = c.gds, gmbs = c.gmbs, gbd = c.j.gbd, gbs = c.j.gbs;
    const double cdreq = normal ? type * (c.cdrain - gds * v.vds - gm * v.vgs - gmbs * v.vbs)
                                : -type * (c.cdrain + gds * v.vds - gm * v.vgd - gmbs * v.vbd);
    double* rhs = st.circuit->rhs;
    const int* t = here->head.header.terminalNodes;
    rhs[t[MOS_GATE_TERMINAL]] -= m * ceqqg;
    rhs[t[MOS_BULK_TERMINAL]] -= m * (ceqbs + ceqbd + ceqqb);
    rhs[here->head.drainPrimeNode] += m * (ceqbd - cdreq - ceqqd);
    rhs[here->head.sourcePrimeNode] += m * (cdreq + ceqbs + ceqqg + ceqqb + ceqqd);
    const BsimChargeConductances& g = c.gc;
    const double gd = here->drainConductance;
    const double gs = here->sourceConductance;
    const double xs = xnrm - xrev;
    double value[MOS_ELEMENT_COUNT];
    value[MOS_DD] = gd;
    value[MOS_GG] = g.gcggb;
    value[MOS_SS] = gs;
    value[MOS_BB] = gbd + gbs - g.gcbgb - g.gcbdb - g.gcbsb;
    value[MOS_DPDP] = gd + gds + gbd + xrev * (gm + gmbs) + g.gcddb;
    value[MOS_SPSP] = gs + gds + gbs + xnrm * (gm + gmbs) + g.gcssb;
    value[MOS_DDP] = -gd;
    value[MOS_GB] = -(g.gcggb + g.gcgdb + g.gcgsb);
    value[MOS_GDP] = g.gcgdb;
    value[MOS_GSP] = g.gcgsb;
    value[MOS_SSP] = -gs;
    value[MOS_BG] = g.gcbgb;
    value[MOS_BDP] = g.gcbdb - gbd;
    value[MOS_BSP] = g.gcbsb - gbs;
    value[MOS_DPD] = -gd;
    value[MOS_DPG] = xs * gm + g.gcdgb;
    value[MOS_DPB] = xs * gmbs - gbd - g.gcdgb - g.gcddb - g.gcdsb;
    value[MOS_DPSP] = g.gcdsb - gds - xnrm * (gm + gmbs);
    value[MOS_SPG] = g.gcsgb - xs * gm;
    value[MOS_SPS] = -gs;
    value[MOS_SPB] = -gbs - xs * gmbs - g.gcsgb - g.gcsdb - g.gcssb;
    value[MOS_SPDP] = g.gcsdb - gds - xrev * (gm + gmbs);
    for (double& v : value)
        v *= m;
    MOSstampPlanned(here->el.stamps, value);
}

// The capacitance block of the states (real orientation).
inline BsimCapacitances BSIMstoredCapacitances(const double* s0, double cgdo, double cgso, double cgbo)
{
    return { cgdo, cgso, cgbo, s0[BSIM_CAPBD], s0[BSIM_CAPBS], s0[BSIM_CGGB], s0[BSIM_CGDB], s0[BSIM_CGSB],
        s0[BSIM_CBGB], s0[BSIM_CBDB], s0[BSIM_CBSB], s0[BSIM_CDGB], s0[BSIM_CDDB], s0[BSIM_CDSB] };
}

// Step 10: the charge currents of the companion model from the charge
// conductances and the integrated charge currents of state 0.
inline void BSIMchargeCurrents(const double* s0, const BsimVoltages& v, BsimCompanion* c)
{
    const BsimChargeConductances& g = c->gc;
    c->ceqqg = s0[BSIM_CQG] - g.gcggb * v.vgb + g.gcgdb * v.vbd + g.gcgsb * v.vbs;
    c->ceqqb = s0[BSIM_CQB] - g.gcbgb * v.vgb + g.gcbdb * v.vbd + g.gcbsb * v.vbs;
    c->ceqqd = s0[BSIM_CQD] - g.gcdgb * v.vgb + g.gcddb * v.vbd + g.gcdsb * v.vbs;
}

// The load of one instance; `evaluate(vds, vbs, vgs)` gives the kind's
// BsimEval in the n-channel form with vds >= 0; vt0 is the instance's
// zero-bias threshold. 0, or the error of a charge integration.
template <typename Model, typename Instance, typename Evaluate>
ErrorCode BSIMloadInstance(const Model* model, Instance* here, CircuitRecord* circuit, double vt0, Evaluate&& evaluate)
{
    const int base = here->head.header.stateBase;
    const int mode = circuit->mode;
    BsimLoadStep<Model, Instance> st { model, here, circuit, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, std::max(model->js * here->ad, 1e-15),
        std::max(model->js * here->as, 1e-15), model->cgso * here->w, model->cgdo * here->w,
        model->cgbo * (here->l - model->dl * 1e-6), 1 };
    double* s0 = st.s0;
    BsimVoltages v {};
    bool bypassed = false;
    if (!BSIMinitialVoltages(st, vt0, &v)) {
        BSIMpresentVoltages(st, &v);
        v.vbd = v.vbs - v.vds;
        v.vgd = v.vgs - v.vds;
        bypassed = BSIMbypass(st, v);
        if (!bypassed)
            BSIMlimit(st, &v);
    }
    BsimCompanion c {};
    const bool charges = BSIMneedsCharges(mode);
    BsimCapacitances caps {};
    double qg = 0.0, qb = 0.0, qd = 0.0, qs = 0.0;
    double qbs = 0.0, qbd = 0.0;
    if (bypassed) {
        v.vbs = s0[BSIM_VBS];
        v.vbd = s0[BSIM_VBD];
        v.vgs = s0[BSIM_VGS];
        v.vds = s0[BSIM_VDS];
        v.vgd = v.vgs - v.vds;
        v.vgb = v.vgs - v.vbs;
        c.j = { s0[BSIM_CBS], s0[BSIM_GBS], s0[BSIM_CBD], s0[BSIM_GBD] };
        c.gm = s0[BSIM_GM];
        c.gds = s0[BSIM_GDS];
        c.gmbs = s0[BSIM_GMBS];
        c.cdrain = here->mode * (s0[BSIM_CD] + s0[BSIM_CBD]);
        if (charges)
            caps = BSIMstoredCapacitances(s0, st.cgdo, st.cgso, st.cgbo);
    } else {
        v.vbd = v.vbs - v.vds;
        v.vgd = v.vgs - v.vds;
        v.vgb = v.vgs - v.vbs;
        BSIMjunction(v.vbs, st.iss, circuit->gmin, &c.j.cbs, &c.j.gbs);
        BSIMjunction(v.vbd, st.isd, circuit->gmin, &c.j.cbd, &c.j.gbd);
        BsimEval e;
        if (v.vds >= 0.0) {
            here->mode = 1;
            e = evaluate(v.vds, v.vbs, v.vgs);
        } else {
            here->mode = -1;
            e = evaluate(-v.vds, v.vbd, v.vgd);
            if (charges)
                BSIMrealOrientation(&e);
        }
        const int type = model->channelType;
        here->von = type * e.von;
        here->vdsat = type * e.vdsat;
        c.gm = e.gm;
        c.gds = e.gds;
        c.gmbs = e.gmbs;
        c.cdrain = e.ids;
        qg = e.qg;
        qb = e.qb;
        qd = e.qd;
        double capbs = 0.0, capbd = 0.0;
        if (charges) {
            BSIMjunctionCharge(v.vbs, model->cj * here->as, model->cjsw * here->ps, model->pb, model->pbsw, model->mj,
                model->mjsw, &qbs, &capbs);
            BSIMjunctionCharge(v.vbd, model->cj * here->ad, model->cjsw * here->pd, model->pb, model->pbsw, model->mj,
                model->mjsw, &qbd, &capbd);
            s0[BSIM_QBS] = qbs;
            s0[BSIM_QBD] = qbd;
            s0[BSIM_CAPBS] = capbs;
            s0[BSIM_CAPBD] = capbd;
        }
        if (st.limited == 1 && !(here->off && (mode & initFixed))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->head.header;
        }
        s0[BSIM_VBS] = v.vbs;
        s0[BSIM_VBD] = v.vbd;
        s0[BSIM_VGS] = v.vgs;
        s0[BSIM_VDS] = v.vds;
        s0[BSIM_CD] = here->mode * c.cdrain - c.j.cbd;
        s0[BSIM_CBS] = c.j.cbs;
        s0[BSIM_CBD] = c.j.cbd;
        s0[BSIM_GM] = c.gm;
        s0[BSIM_GDS] = c.gds;
        s0[BSIM_GMBS] = c.gmbs;
        s0[BSIM_GBD] = c.j.gbd;
        s0[BSIM_GBS] = c.j.gbs;
        s0[BSIM_CGGB] = e.cggb;
        s0[BSIM_CGDB] = e.cgdb;
        s0[BSIM_CGSB] = e.cgsb;
        s0[BSIM_CBGB] = e.cbgb;
        s0[BSIM_CBDB] = e.cbdb;
        s0[BSIM_CBSB] = e.cbsb;
        s0[BSIM_CDGB] = e.cdgb;
        s0[BSIM_CDDB] = e.cddb;
        s0[BSIM_CDSB] = e.cdsb;
        if (charges)
            caps = BSIMstoredCapacitances(s0, st.cgdo, st.cgso, st.cgbo);
    }
    if (charges) {
        c.gc = B1chargeCapacitances(circuit, caps, v.vgd, v.vgs, v.vgb, &qg, &qb, &qd, &qs);
        if (!bypassed) {
            s0[BSIM_QG] = qg;
            s0[BSIM_QD] = qd - qbd;
            s0[BSIM_QB] = qb + qbd + qbs;
            if (!(mode & (modeTransient | modeSmallSignal))) {
                // The transient operating point with initial conditions:
                // the charges are stored, no companion model.
                c.gc = {};
                BSIMstamp(st, v, c);
                return ERR_OK;
            }
            if (mode & initSmallSignal)
                return ERR_OK;
            if (mode & initTransient) {
                double* s1 = circuit->stateVectors[1] + base;
                for (int slot : { BSIM_QB, BSIM_QG, BSIM_QD })
                    s1[slot] = s0[slot];
            }
            double geq = 0.0, ceq = 0.0;
            for (int slot : { BSIM_QB, BSIM_QG, BSIM_QD }) {
                if (ErrorCode error = CKTintegrateCharge(circuit, base + slot, &geq, &ceq, 0.0))
                    return error;
            }
        }
        BSIMchargeCurrents(s0, v, &c);
        if (mode & initTransient) {
            double* s1 = circuit->stateVectors[1] + base;
            for (int slot : { BSIM_CQB, BSIM_CQG, BSIM_CQD })
                s1[slot] = s0[slot];
        }
    }
    BSIMstamp(st, v, c);
    return ERR_OK;
}

// The instance after the next one has its record fetched, the next one its
// elements and states, while this one loads: the records and the elements
// they stamp lie anywhere in memory.
template <typename Instance> void BSIMprefetch(const Instance* here, const CircuitRecord* circuit)
{
    const InstanceHeader* next = here->head.header.nextInstance;
    if (!next)
        return;
    const auto* ahead = reinterpret_cast<const Instance*>(next);
    if (const InstanceHeader* further = next->nextInstance) {
        const char* record = reinterpret_cast<const char*>(further);
        for (size_t offset = 0; offset < sizeof(BsimInstanceHead) + 256; offset += 64)
            __builtin_prefetch(record + offset);
        __builtin_prefetch(&reinterpret_cast<const Instance*>(further)->el.stamps.targets[0]);
    }
    for (int k = 0; k < ahead->el.stamps.targetCount; k++)
        __builtin_prefetch(ahead->el.stamps.targets[k], 1);
    const double* s0 = circuit->stateVectors[0] + ahead->head.header.stateBase;
    __builtin_prefetch(s0, 1);
    __builtin_prefetch(s0 + 8, 1);
    __builtin_prefetch(s0 + 16, 1);
    __builtin_prefetch(s0 + 24, 1);
    __builtin_prefetch(s0 + 32, 1);
}
