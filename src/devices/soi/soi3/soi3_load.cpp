// The SOI3 load, for every instance this process owns:
//   1. the biases by the circuit's mode: the predictor, the Newton iterate
//      (then the bypass test and the limiting), the initial conditions or
//      zero; a bypassed instance adds the stamps of its last evaluation
//      again and is done;
//   2. the channel evaluation (soi3_eval.cpp), the dissipated power, the
//      body junctions and the parasitic bipolar transistor;
//   3. the junction, thermal, intrinsic, overlap and diffusion charges and
//      their integration when the analysis needs them;
//   4. the states and the stamps (soi3_stamp.cpp), kept for the bypass.
// A failed integration ends the load with its code.
#include "devices/soi/soi3/soi3_eval.h"
#include "devices/soi/soi3/soi3_load.h"
#include "devices/soi/soi3/soi3_tables.h"

#include "circuit/integrate.h"
#include "devices/common/dev_count.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

using I = SOI3instance;
using M = SOI3model;

// Volts per kelvin, so vt = t * KOVERQ: 300 K gives about 0.02585 V.
constexpr double KOVERQ = 8.617086918058125e-5;
// A double overflows in exp just above 709.78, so exponents are capped here and the result stays
// finite.
constexpr double EXP_LIMIT = 709.0;

// One body junction at v: its diode current (with gmin), conductance and
// temperature slope, and the bipolar collector current it drives.
struct SOI3junction {
    // The bjt terms come from the first diode alone; i, g and t sum both diodes, with gmin in i
    // and g.
    double i, g, t, bjt, bjtV, bjtT;
};

// Sums two diodes with separate emission factors. is1 and is2 arrive already scaled to the device
// temperature, so the temperature slopes must differentiate that scaling as well as the
// exponentials.
SOI3junction SOI3junctionAt(const M* model, double v, double is1, double is2, double alphaB, double tj, double vtj,
    double tdev, double gmin)
{
    const double ve1 = model->etad * vtj;
    const double ve2 = model->etad1 * vtj;
    // The cap is needed on the forward side alone: for large negative v the exponential goes to 0
    // and the current settles at -is1.
    const double e1 = std::exp(std::min(v / ve1, EXP_LIMIT));
    const double e2 = std::exp(std::min(v / ve2, EXP_LIMIT));
    const double i1 = (e1 - 1.0) * is1;
    const double g1 = e1 * is1 / ve1;
    // The first term is the slope of the saturation current: chid * dT / (t * tdev) has the
    // derivative chid / tdev^2. The second is the slope of v / ve1, whose denominator grows with
    // tj, and tj moves by dvt per kelvin of dT. Changing either temperature law in
    // SOI3staticCurrents means changing this line and the one for j.t.
    const double t1 = is1 * ((e1 - 1.0) * model->chid / (tdev * tdev) - e1 * v * model->dvt / (ve1 * tj));
    SOI3junction j;
    j.bjt = alphaB * i1;
    j.bjtV = alphaB * g1;
    j.bjtT = alphaB * t1;
    j.i = (e2 - 1.0) * is2 + gmin * v + i1;
    j.g = e2 * is2 / ve2 + gmin + g1;
    j.t = t1 + is2 * ((e2 - 1.0) * model->chid1 / (tdev * tdev) - v * e2 * model->dvt / (tj * ve2));
    return j;
}

// Leff^-x (or its square and first power without exp and log).
double SOI3lengthPower(double leff, double exponent)
{
    // The result is leff to the positive power: 2e-6 with exponent 2 gives 4e-12. The exact
    // comparisons just select the shortcuts; other exponents go through pow.
    if (exponent == 1.0)
        return leff;
    if (exponent == 2.0)
        return leff * leff;
    return std::pow(leff, exponent);
}

// Steps 10 to 12: the power, the junctions and the terminal drain current.
void SOI3staticCurrents(const M* model, I* here, const CircuitRecord* c, const SOI3bias& b, double vDS, double idc,
    double t)
{
    double r = 0.0;
    // A conductance of 0 stands for no series resistance, so it adds nothing to r instead of
    // dividing by zero.
    if (here->drainConductance != 0.0)
        r += 1.0 / here->drainConductance;
    if (here->sourceConductance != 0.0)
        r += 1.0 / here->sourceConductance;
    // Channel and series-resistance dissipation together. With r = 10, idc = 1 mA and vDS = 1 V
    // the power is 1.01 mW, and slope, its derivative in idc, is 1.02 V. The chain rule then turns
    // the channel conductances into power derivatives.
    here->power = (r * idc + vDS) * idc;
    const double slope = 2.0 * r * idc + vDS;
    here->pDvgfs = slope * here->gmf;
    here->pDvbs = slope * here->gmbs;
    here->pDT = slope * here->gt;
    // vDS appears in the power directly as well as through idc, hence the extra idc.
    here->pDvds = idc + here->gds * slope;
    here->pDvgbs = 0.0;
    const double dT = b.dT;
    const double tdev = t + dT;
    // The junction exponentials see only the fraction dvt of the temperature rise, while the
    // saturation currents below use the full tdev.
    const double tj = t + model->dvt * dT;
    const double vtj = tj * KOVERQ;
    const double leff = here->l - 2.0 * model->ld;
    double gain;
    if (model->betaexp == 1.0)
        gain = model->betabjt / leff;
    else if (model->betaexp == 2.0)
        gain = model->betabjt / (leff * leff);
    else
        gain = model->betabjt * std::pow(leff, -model->betaexp);
    // Turns the gain into the collector share of the first diode's current: a gain of 99 gives
    // 0.99, and for a gain of zero or more the share stays below 1.
    const double alphaB = gain / (1.0 + gain);
    // A nonzero tJs, scaled by the width, takes precedence over the absolute current tIs; the
    // second diode follows the same rule.
    const double is1 = here->tJs != 0.0 ? here->tJs * here->w : here->tIs;
    const double is2 = here->tJs1 != 0.0 ? here->tJs1 * here->w : here->tIs1;
    // dT / (t * tdev) equals 1/t - 1/tdev, so the factor is 1 without self-heating. At t = 300 and
    // dT = 30 the difference is 3.03e-4, and a chid of 10000 gives exp(3.03), about 20.7.
    const double ec = std::exp(std::min(model->chid * dT / (t * tdev), EXP_LIMIT));
    const double ec1 = std::exp(std::min(model->chid1 * dT / (t * tdev), EXP_LIMIT));
    const SOI3junction s = SOI3junctionAt(model, b.vbs, ec * is1, ec1 * is2, alphaB, tj, vtj, tdev, c->gmin);
    // The drain junction sees vbs - vds, the body-drain voltage, with the same saturation currents
    // as the source junction.
    const SOI3junction d = SOI3junctionAt(model, b.vbs - b.vds, ec * is1, ec1 * is2, alphaB, tj, vtj, tdev, c->gmin);
    here->ibs = s.i;
    here->gbs = s.g;
    here->ibsDT = s.t;
    here->ibjtS = s.bjt;
    here->ibjtSDvbs = s.bjtV;
    here->ibjtSDT = s.bjtT;
    here->ibd = d.i;
    here->gbd = d.g;
    here->ibdDT = d.t;
    here->ibjtD = d.bjt;
    here->ibjtDDvbd = d.bjtV;
    here->ibjtDDT = d.bjtT;
    // idc comes from the evaluation with drain and source swapped when vds is negative, so it
    // enters the drain current with a minus sign there. Impact ionisation counts only in normal
    // mode, since in reverse it flows through the source terminal.
    if (here->conductionMode > 0)
        here->id = idc - here->ibd + here->iiNormal + here->ibjtS;
    else
        here->id = here->ibjtS - here->ibd - idc;
}

// The equivalent currents of the stamps.
struct SOI3equivalents {
    // In each of these, the part linear in the bias has been taken out, because the matrix stamps
    // supply it.
    double gf, d, s, gb; // intrinsic and overlap charges
    double bjtS, bjtD; // diffusion charges
    double th[SOI3_MAX_STAGES]; // thermal capacitances
};

// The right-hand side, each term times m, kept in store (null: not kept).
void SOI3stampRhs(const M* model, I* here, CircuitRecord* c, const SOI3bias& b, double idc, const SOI3equivalents& q,
    SOI3stampStore* store)
{
    // Biases are type-signed, so multiplying by type returns the electrical currents to the
    // circuit's polarity. Power and thermal terms have no polarity and skip it.
    const double t = model->type;
    const double m = here->m;
    const double vbd = b.vbs - b.vds;
    const double vgfd = b.vgfs - b.vds;
    const double vgbd = b.vgbs - b.vds;
    const double dT = b.dT;
    // The junction currents hold their gmin leakage; the conductances too.
    const double ceqbs = t * (here->ibs - here->gbs * b.vbs - here->ibsDT * dT);
    const double ceqbd = t * (here->ibd - here->gbd * vbd - here->ibdDT * dT);
    const double cbjtS = t * (here->ibjtS - here->ibjtSDvbs * b.vbs - here->ibjtSDT * dT);
    const double cbjtD = t * (here->ibjtD - here->ibjtDDvbd * vbd - here->ibjtDDT * dT);
    double cdreq, ciiN = 0.0, ciiR = 0.0, peq;
    if (here->conductionMode > 0) {
        // Newton companion current: the value at the bias minus the conductances times their
        // voltages. With idc = 1 mA, gds = 0.2 mS, vds = 1 V and the other terms zero, 0.8 mA goes
        // to the right-hand side and the matrix supplies the rest.
        cdreq = t * (idc - here->gds * b.vds - here->gmf * b.vgfs - here->gmbs * b.vbs - here->gmb * b.vgbs - here->gt * dT);
        ciiN = t * (here->iiNormal - here->iiDvds * b.vds - here->iiDvgfs * b.vgfs - here->iiDvbs * b.vbs - here->iiDT * dT);
        peq = here->power - (here->pDvgfs * b.vgfs + here->pDvds * b.vds + here->pDvgbs * b.vgbs + here->pDvbs * b.vbs +
                                here->pDT * dT);
    } else {
        // In reverse the derivatives refer to the drain, so the controlling voltages are vgfd, vbd
        // and -vds. The last turns the gds term's sign to plus, and the leading minus reverses the
        // channel current.
        cdreq = -t * (idc + here->gds * b.vds - here->gmf * vgfd - here->gmbs * vbd - here->gmb * vgbd - here->gt * dT);
        ciiR = t * (here->iiReverse + here->iiDvds * b.vds - here->iiDvgfs * vgfd - here->iiDvbs * vbd - here->iiDT * dT);
        peq = here->power - (here->pDvgfs * vgfd - here->pDvds * b.vds + here->pDvgbs * vgbd + here->pDvbs * vbd +
                                here->pDT * dT);
    }
    double* rhs = c->rhs;
    const int* term = here->header.terminalNodes;
    // Over the two gates, body, drain prime and source prime the terms cancel exactly, which
    // conserves current. A term added to one row needs its opposite in another.
    SOI3addRhs(rhs, store, term[SOI3_FRONT_GATE_TERMINAL], -(m * t * q.gf));
    SOI3addRhs(rhs, store, term[SOI3_BACK_GATE_TERMINAL], -(m * t * q.gb));
    SOI3addRhs(rhs, store, here->bNode,
        m * (ciiN + ciiR - ceqbd - ceqbs + cbjtS + cbjtD + t * (q.gf + q.d + q.s + q.gb) - t * (q.bjtD + q.bjtS)));
    SOI3addRhs(rhs, store, here->dNodePrime, m * (t * q.bjtD + ceqbd - cdreq - ciiN - cbjtS - t * q.d));
    SOI3addRhs(rhs, store, here->sNodePrime, m * (t * q.bjtS + cdreq + ceqbs - ciiR - cbjtD - t * q.s));
    const int n = here->thermalStageCount;
    // Without thermal stages there is no temperature row to fill.
    if (n == 0)
        return;
    // The dissipated power is fed in as a current at tNode. The stages form a chain: with three,
    // tout[0] receives th[0] - th[1] and tout[1] receives th[1] - th[2].
    SOI3addRhs(rhs, store, here->tNode, m * (peq - q.th[0]));
    for (int i = 1; i < n; i++)
        SOI3addRhs(rhs, store, here->tout[i - 1], m * (q.th[i - 1] - q.th[i]));
}

// The intrinsic charges in the terminals' orientation, their
// capacitances into the 20 slots, and the overlap charges added.
void SOI3storeCharges(const M* model, const I* here, const SOI3channel& ch, const SOI3bias& b, double vt, double* s0,
    double charges[4])
{
    SOI3charges q;
    SOI3chargeModel(model, here, ch, vt, &q);
    // The source charge follows from neutrality of the intrinsic device, and its derivatives
    // follow with it through the duals.
    const SOI3dual qs = -(q.qgf + q.qb + q.qd);
    const bool normal = here->conductionMode > 0;
    // Rows front gate, drain, source (the back gate's is 0); columns in
    // the terminals' orientation.
    const SOI3dual* rows[3] = { &q.qgf, normal ? &q.qd : &qs, normal ? &qs : &q.qd };
    // Reverse mode swaps columns as well as rows: the evaluation's drain is then the terminal
    // source. Swapping one without the other would pair charges with the wrong voltages.
    const int dCol = normal ? SOI3_VAR_VDB : SOI3_VAR_VSB;
    const int sCol = normal ? SOI3_VAR_VSB : SOI3_VAR_VDB;
    // Slots run row by row, five columns each: the drain row's source column is 5 * 1 + 2 = 7.
    // These are intrinsic capacitances only; SOI3capacitanceStamps receives the overlaps
    // separately.
    double* caps = s0 + SOI3_STATE_CAPS;
    for (int row = 0; row < 3; row++) {
        caps[5 * row + 0] = rows[row]->d[SOI3_VAR_VGFB];
        caps[5 * row + 1] = rows[row]->d[dCol];
        caps[5 * row + 2] = rows[row]->d[sCol];
        caps[5 * row + 3] = rows[row]->d[SOI3_VAR_DT];
        caps[5 * row + 4] = 0.0;
    }
    for (int column = 0; column < 5; column++)
        caps[15 + column] = 0.0;
    SOI3overlaps o;
    SOI3overlapCapacitances(model, here, &o);
    const double vgfd = b.vgfs - b.vds;
    const double vgbd = b.vgbs - b.vds;
    const double vgfb = b.vgfs - b.vbs;
    const double vgbb = b.vgbs - b.vbs;
    // Each overlap charge goes on a gate with its opposite on the facing terminal. The source
    // shares are not written out: the closing sum in charges[2] picks them up, and the four
    // terminals plus the body stay neutral.
    double qgf = q.qgf.v + o.gfs * b.vgfs + o.gfd * vgfd + o.gfb * vgfb;
    double qgb = o.gbs * b.vgbs + o.gbd * vgbd + o.gbb * vgbb;
    double qd = rows[1]->v - o.gfd * vgfd - o.gbd * vgbd;
    const double qb = q.qb.v - o.gfb * vgfb - o.gbb * vgbb;
    // The order front gate, drain, source, back gate is what the caller relies on when storing the
    // states.
    charges[0] = qgf;
    charges[1] = qd;
    charges[2] = -(qgf + qb + qd + qgb);
    charges[3] = qgb;
}

ErrorCode SOI3integrate(CircuitRecord* c, int slot, double* g, double* ceq, double cap)
{
    return CKTintegrateCharge(c, slot, g, ceq, cap);
}

// The thermal charges of the stages present integrated (transient
// only); the others' drops are 0 and so are their charges.
ErrorCode SOI3thermalIntegration(CircuitRecord* c, const I* here, double* gcth, double* ceqth)
{
    const double cts[SOI3_MAX_STAGES] = { here->ct, here->ct1, here->ct2, here->ct3, here->ct4 };
    for (int k = 0; k < SOI3_MAX_STAGES; k++) {
        // Zeroed first, so that stages left out of the integration still give the stamps defined
        // values.
        gcth[k] = ceqth[k] = 0.0;
        if (!(c->mode & modeTransient) || k >= here->thermalStageCount)
            continue;
        // Charge slots are two apart because the integrated current of each sits in the slot after
        // it.
        if (ErrorCode error =
                SOI3integrate(c, here->header.stateBase + SOI3_STATE_QTH + 2 * k, &gcth[k], &ceqth[k], cts[k]))
            return error;
    }
    return ERR_OK;
}

ErrorCode SOI3loadInstance(const M* model, I* here, CircuitRecord* c)
{
    const int mode = c->mode;
    const int base = here->header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    const double type = model->type;
    const double t = here->temp;
    const double vt = t * KOVERQ;
    SOI3bias b {};
    // Starts as 1 so that a bias that never reaches SOI3limit, such as a start from initial
    // conditions, counts as not converged.
    int limited = 1;
    bool bypassed = false;
    if ((mode & (initFloating | initSmallSignal | initTransient | initPredictor)) || ((mode & initFixed) && !here->off)) {
        if (mode & (initTransient | initPredictor))
            SOI3predictBias(here, c, &b);
        else
            SOI3readBias(model, here, c->rhsOld, &b);
        bypassed = SOI3bypassed(here, c, b);
        if (!bypassed)
            SOI3limit(model, here, c, vt, &b, &limited);
    } else if ((mode & initJunction) && !here->off) {
        b.vds = type * here->icvds;
        b.vgfs = type * here->icvgfs;
        b.vgbs = type * here->icvgbs;
        b.vbs = type * here->icvbs;
        // With no initial bias given, the device starts at its threshold with both body junctions
        // at -1 V, as vds stays 0. The zeros are kept only under useInitialConditions outside the
        // transient and DC modes.
        if (b.vds == 0.0 && b.vgfs == 0.0 && b.vgbs == 0.0 && b.vbs == 0.0 &&
            ((mode & (modeTransient | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            b.vbs = -1.0;
            b.vgfs = type * here->tVto;
        }
    }
    if (bypassed) {
        // Every stored current, conductance and charge holds, and so do the
        // stamps they made.
        SOI3replayStamps(here, c->rhs);
        return ERR_OK;
    }
    const bool chargesWanted =
        (mode & (modeTransient | modeSmallSignal | initSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions));
    SOI3bipolarCaps bjt {};
    SOI3equivalents q {};
    SOI3capMatrix gc {};
    // Cleared before the evaluation overwrites the instance, so an early return leaves no stamps
    // marked valid. The counts restart with it for the new set.
    here->stamps.valid = 0;
    here->stamps.elementCount = here->stamps.rhsCount = 0;
    // Steps 5 to 12.
    const double vbd = b.vbs - b.vds;
    // vds = 0 counts as normal. The evaluation then sees a drain-source voltage of zero or more:
    // vds = -2 and vbs = -0.5 give vbd = 1.5, vdb = 0.5 and vsb = -1.5, a difference of 2.
    here->conductionMode = b.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const double vgfb = b.vgfs - b.vbs;
    const double vsb = normal ? -b.vbs : -vbd;
    const double vdb = normal ? -vbd : -b.vbs;
    SOI3channel ch;
    SOI3evaluate(model, here, vgfb, vdb, vsb, b.dT, t, vt, &ch);
    const double idc = ch.id.v;
    here->gmf = ch.id.d[SOI3_VAR_VGFB];
    here->gds = ch.id.d[SOI3_VAR_VDB];
    here->gt = ch.id.d[SOI3_VAR_DT];
    // Changes from body-referred to source-referred variables: raising vbs lowers vgfb, vdb and
    // vsb together, so its derivative is minus the sum of the three. In reverse the drain takes
    // the source's place.
    here->gmbs = -(here->gmf + here->gds + ch.id.d[SOI3_VAR_VSB]);
    here->gmb = 0.0;
    here->iiDvgfs = ch.iii.d[SOI3_VAR_VGFB];
    here->iiDvds = ch.iii.d[SOI3_VAR_VDB];
    here->iiDT = ch.iii.d[SOI3_VAR_DT];
    here->iiDvbs = -(here->iiDvgfs + here->iiDvds + ch.iii.d[SOI3_VAR_VSB]);
    here->iiDvgbs = 0.0;
    here->iiNormal = normal ? ch.iii.v : 0.0;
    here->iiReverse = normal ? 0.0 : ch.iii.v;
    here->limitVon = ch.limitVon;
    here->vdsat = ch.vdsat;
    here->mobilityFactor = ch.mobilityFactor;
    // Must follow the assignments above, since it reads gmf, gds, gmbs, gt and the ionisation
    // currents from the instance.
    SOI3staticCurrents(model, here, c, b, normal ? b.vds : -b.vds, idc, t);
    // The junction and thermal charges.
    if (mode & (modeTransient | modeTransientOp | initSmallSignal)) {
        SOI3junctionCharge(model, here, b.vbs, here->Cbs0, here->f2s, here->f3s, here->f4s, &s0[SOI3_STATE_QBS],
            &here->capbs);
        SOI3junctionCharge(model, here, vbd, here->Cbd0, here->f2d, here->f3d, here->f4d, &s0[SOI3_STATE_QBD],
            &here->capbd);
        const double cts[SOI3_MAX_STAGES] = { here->ct, here->ct1, here->ct2, here->ct3, here->ct4 };
        for (int k = 0; k < SOI3_MAX_STAGES; k++)
            s0[SOI3_STATE_QTH + 2 * k] = cts[k] * b.drops[k];
        if ((mode & modeTransient) || ((mode & initTransient) && !(mode & useInitialConditions))) {
            double g, ceq;
            if (ErrorCode error = SOI3integrate(c, base + SOI3_STATE_QBD, &g, &ceq, here->capbd))
                return error;
            // The capacitive current and conductance join the diode's own, so the junction stamps
            // carry both without separate terms. SOI3staticCurrents sets ibd and gbd afresh on
            // each evaluation, so nothing accumulates.
            here->gbd += g;
            here->ibd += s0[SOI3_STATE_QBD + 1];
            here->id -= s0[SOI3_STATE_QBD + 1];
            if (ErrorCode error = SOI3integrate(c, base + SOI3_STATE_QBS, &g, &ceq, here->capbs))
                return error;
            here->gbs += g;
            here->ibs += s0[SOI3_STATE_QBS + 1];
        }
    }
    // An off device held at its fixed bias is exempt; otherwise its initial limited = 1 would
    // block convergence.
    if (limited && !(here->off && (mode & (initFixed | initSmallSignal))))
        DEVcountNonConverged(c);
    double charges[4] = {};
    if (chargesWanted) {
        SOI3storeCharges(model, here, ch, b, vt, s0, charges);
        const double tf = model->tauf * SOI3lengthPower(ch.leff, model->tauexp);
        const double tr = model->taur * SOI3lengthPower(ch.leff, model->tauexp);
        // Diffusion charge is transit time times collector current, and its capacitances use the
        // same factor because the transit time does not depend on bias. It takes ibjtS, not ibs,
        // which may already include capacitive current.
        s0[SOI3_STATE_QBJT_S] = tf * here->ibjtS;
        s0[SOI3_STATE_CBJT_S] = tf * here->ibjtSDvbs;
        s0[SOI3_STATE_CBJT_S + 1] = tf * here->ibjtSDT;
        s0[SOI3_STATE_QBJT_D] = tr * here->ibjtD;
        s0[SOI3_STATE_CBJT_D] = tr * here->ibjtDDvbd;
        s0[SOI3_STATE_CBJT_D + 1] = tr * here->ibjtDDT;
    }
    // Stored after the bypass test and the limiter, which need the previous biases. The values
    // kept are the limited ones actually evaluated.
    s0[SOI3_STATE_VBD] = vbd;
    s0[SOI3_STATE_VBS] = b.vbs;
    s0[SOI3_STATE_VGFS] = b.vgfs;
    s0[SOI3_STATE_VGBS] = b.vgbs;
    s0[SOI3_STATE_VDS] = b.vds;
    s0[SOI3_STATE_DELTA_T] = b.dT;
    for (int k = 0; k < SOI3_MAX_STAGES; k++)
        s0[SOI3_STATE_DROPS + k] = b.drops[k];
    s0[SOI3_STATE_ID] = idc;
    if (chargesWanted) {
        s0[SOI3_STATE_QGF] = charges[0];
        s0[SOI3_STATE_QD] = charges[1];
        s0[SOI3_STATE_QS] = charges[2];
        s0[SOI3_STATE_QGB] = charges[3];
        if (mode & initSmallSignal)
            return ERR_OK; // the capacitances stay for the small-signal load
    }
    // The capacitive conductances and the charges' integration.
    const bool transientStep = chargesWanted && (mode & (modeTransient | modeSmallSignal));
    if (transientStep) {
        SOI3overlaps o;
        SOI3overlapCapacitances(model, here, &o);
        const double ag0 = c->integCoeffs[0];
        // Multiplying a capacitance by the leading integration coefficient gives the conductance
        // of its current for this step.
        SOI3capacitanceStamps(s0 + SOI3_STATE_CAPS, o, ag0, &gc);
        bjt = { ag0 * s0[SOI3_STATE_CBJT_S], ag0 * s0[SOI3_STATE_CBJT_D], ag0 * s0[SOI3_STATE_CBJT_S + 1],
            ag0 * s0[SOI3_STATE_CBJT_D + 1] };
        static constexpr int slots[6] = { SOI3_STATE_QGF, SOI3_STATE_QD, SOI3_STATE_QS, SOI3_STATE_QGB,
            SOI3_STATE_QBJT_S, SOI3_STATE_QBJT_D };
        // On the first step the history is set to the present charges, so the integration sees no
        // change of charge since the previous point.
        if (mode & initTransient) {
            double* s1 = c->stateVectors[1] + base;
            for (int slot : slots)
                s1[slot] = s0[slot];
        }
        for (int slot : slots) {
            double g, ceq;
            // The capacitance is passed as 0 because gc and bjt already hold the conductances.
            // Just the current left in the slot after the charge is used; g and ceq are dropped.
            if (ErrorCode error = SOI3integrate(c, base + slot, &g, &ceq, 0.0))
                return error;
        }
        const double vbd = b.vbs - b.vds;
        // Voltages against the body, in the column order of gc. The body column is left out
        // because its own voltage here is zero.
        const double v[5] = { b.vgfs - b.vbs, -vbd, -b.vbs, b.dT, b.vgbs - b.vbs };
        auto equivalent = [&](int row, int slot) {
            double sum = 0.0;
            for (int k = 0; k < 5; k++)
                sum += gc.gc[row][k] * v[k];
            return s0[slot + 1] - sum;
        };
        q.gf = equivalent(SOI3_ROW_GF, SOI3_STATE_QGF);
        q.d = equivalent(SOI3_ROW_DP, SOI3_STATE_QD);
        q.s = equivalent(SOI3_ROW_SP, SOI3_STATE_QS);
        q.gb = equivalent(SOI3_ROW_GB, SOI3_STATE_QGB);
        q.bjtS = s0[SOI3_STATE_QBJT_S + 1] - bjt.gcS * b.vbs - bjt.gcST * b.dT;
        q.bjtD = s0[SOI3_STATE_QBJT_D + 1] - bjt.gcD * vbd - bjt.gcDT * b.dT;
    }
    double gcth[SOI3_MAX_STAGES];
    if (ErrorCode error = SOI3thermalIntegration(c, here, gcth, q.th))
        return error;
    // The stamps are kept only when a later load may bypass.
    SOI3stampStore* store = c->bypass ? &here->stamps : nullptr;
    // Comes after the junction integration, whose additions to ibs, ibd and their conductances it
    // linearises.
    SOI3stampRhs(model, here, c, b, idc, q, store);
    SOI3stampMatrix(model, here, transientStep ? &gc : nullptr, bjt, gcth, store);
    // Set last, once both the right-hand side and the matrix stamps are complete.
    here->stamps.valid = store != nullptr;
    return ERR_OK;
}

} // namespace

void SOI3junctionCharge(const M* model, const I* here, double v, double c0, double f2, double f3, double f4,
    double* charge, double* cap)
{
    // A junction without capacitance skips the laws below and reports zero charge as well.
    if (c0 == 0.0) {
        *charge = *cap = 0.0;
        return;
    }
    if (v < here->tDepCap) {
        // At v = 0, a and s are 1, giving zero charge and the capacitance c0. At v = -3 tBulkPot
        // with mj = 0.5, a = 4 and s = 0.5: the capacitance is c0 / 2 and the charge -2 tBulkPot
        // c0. The knee must lie below tBulkPot, where a reaches 0.
        const double a = 1.0 - v / here->tBulkPot;
        const double s = model->mj == 0.5 ? 1.0 / std::sqrt(a) : std::pow(a, -model->mj);
        *charge = here->tBulkPot * c0 * (1.0 - a * s) / (1.0 - model->mj);
        *cap = c0 * s;
        return;
    }
    *charge = f4 + v * (f2 + v * f3 / 2.0);
    *cap = f2 + v * f3;
}

ErrorCode SOI3load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<M, I>(head, [circuit](M* model, I* here) { return SOI3loadInstance(model, here, circuit); });
}
