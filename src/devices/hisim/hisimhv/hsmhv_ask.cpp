// Asking HiSIMHV's instance and model parameters through the rows of its
// tables (hsmhv_param.cpp); "nmos" and "pmos" answer the channel type.
// The ask-only instance rows are filled first from what the last load
// and evaluation left: the currents and conductances as the evaluation
// stored them, the charges "qb", "qg", "qd" from state 0, and the
// capacitances in the terminal frame (drain and source exchanged back
// after a reverse-mode point), from the intrinsic charge derivatives less
// the overlap entries, with the NQS additions when the instance has its
// qi node. "vdsat" is refused with a warning: this binary does not
// form the saturation voltage.
#include "devices/hisim/hisimhv/hsmhv_load.h"
#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include "circuit/frontend_interface.h"

namespace {

double HSMHVstate(const CircuitRecord* circuit, const HSMHVinstance* here, int slot)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    return state0 ? state0[here->header.stateBase + slot] : 0.0;
}

double HSMHVsum3(double a, double b, double c)
{
    return a + b + c;
}

void HSMHVfillOutputs(const CircuitRecord* circuit, HSMHVinstance* here)
{
    // Before the first setup the outputs are zeros, and so is their
    // completion.
    HSMHVevaluation none {};
    HSMHVevaluation& e = here->block ? here->block->eval : none;
    HSMHVcompleteOverlap(&e);
    HSMHVoutputs& o = here->out;
    o.ids = e.ids, o.isub = e.isub, o.igidl = e.igidl, o.igisl = e.igisl, o.igd = e.igd, o.igs = e.igs;
    o.igb = e.igb, o.gm = e.gm, o.gds = e.gds, o.gmbs = e.gmbs, o.gmt = e.gmt, o.von = e.von, o.vdsat = e.vdsat;
    o.qb = HSMHVstate(circuit, here, HSMHV_st_qb);
    o.qg = HSMHVstate(circuit, here, HSMHV_st_qg);
    o.qd = HSMHVstate(circuit, here, HSMHV_st_qd);
    const HSMHVterminalCaps t = HSMHVterminalCapacitances(here, circuit);
    o.cgg = t.cgg, o.cgd = t.cgd, o.cgs = t.cgs, o.cbg = t.cbg, o.cbs = t.cbs, o.cbd = t.cbd;
    o.cdg = t.cdg, o.cdd = t.cdd, o.cds = t.cds;
    const bool forward = HSMHVdeviceModeOf(here) >= 1;
    o.cgbo = e.cov[HSMHV_COV_G][HSMHV_COVV_B];
    o.cgso = e.cov[HSMHV_COV_G][forward ? HSMHV_COVV_S : HSMHV_COVV_D];
    o.cgdo = e.cov[HSMHV_COV_G][forward ? HSMHV_COVV_D : HSMHV_COVV_S];
    o.ibd = e.ibd, o.ibs = e.ibs, o.gbd = e.gbd, o.gbs = e.gbs, o.capbd = e.capbd, o.capbs = e.capbs;
}

} // namespace

void HSMHVcompleteOverlap(HSMHVevaluation* e)
{
    auto& c = e->cov;
    constexpr int G = HSMHV_COV_G, D = HSMHV_COV_D, S = HSMHV_COV_S, B = HSMHV_COV_B;
    constexpr int vS = HSMHV_COVV_S, vD = HSMHV_COVV_D, vB = HSMHV_COVV_B, vG = HSMHV_COVV_G;
    c[G][vS] = -HSMHVsum3(c[G][vD], c[G][vB], c[G][vG]);
    c[D][vS] = -HSMHVsum3(c[D][vD], c[D][vG], c[D][vB]);
    c[S][vD] = -HSMHVsum3(c[G][vD], c[D][vD], c[B][vD]);
    c[S][vG] = -HSMHVsum3(c[G][vG], c[D][vG], c[B][vG]);
    c[S][vB] = -HSMHVsum3(c[G][vB], c[D][vB], c[B][vB]);
    c[S][vS] = -HSMHVsum3(c[S][vD], c[S][vB], c[S][vG]);
}

HSMHVterminalCaps HSMHVterminalCapacitances(const HSMHVinstance* here, const CircuitRecord* circuit)
{
    const HSMHVevaluation& e = HSMHVevaluationOf(here);
    const auto& cov = e.cov;
    constexpr int G = HSMHV_COV_G, D = HSMHV_COV_D, S = HSMHV_COV_S, B = HSMHV_COV_B;
    constexpr int vS = HSMHV_COVV_S, vD = HSMHV_COVV_D, vB = HSMHV_COVV_B, vG = HSMHV_COVV_G;
    const double covBS = -HSMHVsum3(cov[B][vD], cov[B][vG], cov[B][vB]);
    const double sQg = HSMHVsum3(e.qGateDvds, e.qGateDvgs, e.qGateDvbs);
    const double sQb = HSMHVsum3(e.qBulkDvds, e.qBulkDvgs, e.qBulkDvbs);
    const double sQd = HSMHVsum3(e.qDrainDvds, e.qDrainDvgs, e.qDrainDvbs);
    const double sQs = HSMHVsum3(e.qSourceDvds, e.qSourceDvgs, e.qSourceDvbs);
    HSMHVterminalCaps t {};
    const bool forward = HSMHVdeviceModeOf(here) >= 1;
    t.cgg = e.qGateDvgs - cov[G][vG];
    t.cbg = e.qBulkDvgs - cov[B][vG];
    // The gate and body rows toward the drain and the source swap places in
    // the reverse mode, where the drain row reads the source charge.
    const double gateD = e.qGateDvds - cov[G][vD], gateS = -sQg - cov[G][vS];
    const double bodyD = e.qBulkDvds - cov[B][vD], bodyS = -sQb - covBS;
    t.cgd = forward ? gateD : gateS, t.cgs = forward ? gateS : gateD;
    t.cbd = forward ? bodyD : bodyS, t.cbs = forward ? bodyS : bodyD;
    t.cdg = forward ? e.qDrainDvgs - cov[D][vG] : e.qSourceDvgs - cov[S][vG];
    t.cdd = forward ? e.qDrainDvds - cov[D][vD] : -sQs - cov[S][vS];
    t.cds = forward ? -sQd - cov[D][vS] : e.qSourceDvds - cov[S][vD];
    if (here->block && here->block->elem_qi_qi) {
        const double qi = HSMHVstate(circuit, here, HSMHV_st_qi_nqs);
        const double r = e.nqsDrainRatio;
        const double iG = e.nqsInversionChargeDvgs, iD = e.nqsInversionChargeDvds, iB = e.nqsInversionChargeDvbs;
        const double bG = e.nqsBulkChargeDvgs, bD = e.nqsBulkChargeDvds, bB = e.nqsBulkChargeDvbs;
        const double rG = e.nqsDrainRatioDvgs, rD = e.nqsDrainRatioDvds, rB = e.nqsDrainRatioDvbs;
        const double sI = iG + iD + iB, sB = bG + bD + bB, sR = rG + rD + rB;
        t.cgg += -(iG + bG);
        t.cbg += bG;
        if (forward) {
            t.cgd += -(iD + bD);
            t.cgs += sI + sB;
            t.cbd += bD;
            t.cbs += -sB;
            t.cdg += r * iG + qi * rG;
            t.cdd += r * iD + qi * rD;
            t.cds += -r * sI - qi * sR;
        } else {
            t.cgd += sI + sB;
            t.cgs += -(iD + bD);
            t.cbd += -sB;
            t.cbs += bD;
            t.cdg += (1.0 - r) * iG - qi * rG;
            t.cdd += -(1.0 - r) * sI + qi * sR;
            t.cds += (1.0 - r) * iD - qi * rD;
        }
    }
    return t;
}

ErrorCode HSMHVask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<HSMHVinstance*>(instance);
    // The saturation voltage is not formed by this binary's evaluation
    // (it leaves NaN): asking for it is refused, not answered.
    if (id == HSMHV_ASK_VDSAT)
        return HSMHVrefuseKey(here, "VDSAT", "saturation-voltage", ERR_WARNING);
    HSMHVfillOutputs(circuit, here);
    return DEVnoKindRow(HSMHVaskByTable(circuit, here, id, value));
}

ErrorCode HSMHVmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const HSMHVmodel*>(header);
    if (id == HSMHV_MOD_NMOS || id == HSMHV_MOD_PMOS) {
        value->iValue = model->HSMHV_type;
        return ERR_OK;
    }
    return DEVnoKindRow(HSMHVaskByTable(circuit, model, id, value));
}
