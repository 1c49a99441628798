// The HiSIMHV load: biases, bypass, limiting, orientation and the
// evaluation (see hsmhv_load.h); the branch quantities and the stamps are
// hsmhv_branch.cpp's.
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "circuit/circuit.h"
#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "devices/common/dev_visit.h"
#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/hisimhv/hsmhv_rows.h"
#include "devices/hisim/hisimhv/hsmhv_tables.h"

#include <algorithm>
#include <cmath>

namespace {

// The thirteen voltages of an instance and its two NQS charges.
struct HSMHVvoltages {
    double vbs, vgs, vds, vges, vdbd, vsbs, vsubs, deltemp, vdse, vgse, vbse, qi, qb;
};

struct HSMHVloadContext {
    const HSMHVmodel* model;
    CircuitRecord* circuit;
    bool charges;
};

bool HSMHVhasSub(const HSMHVblock* here)
{
    return here->header.terminalNodes[4] >= 1;
}

bool HSMHVhasTemp(const HSMHVblock* here)
{
    return here->header.terminalNodes[5] >= 1;
}

HSMHVvoltages HSMHVfromState(const HSMHVblock* here, const double* s, bool nqs)
{
    HSMHVvoltages v; // every field set below
    v.vbs = s[HSMHV_st_vbs];
    v.vgs = s[HSMHV_st_vgs];
    v.vds = s[HSMHV_st_vds];
    v.vges = s[HSMHV_st_vges];
    v.vdbd = s[HSMHV_st_vdbd];
    v.vsbs = s[HSMHV_st_vsbs];
    v.vsubs = HSMHVhasSub(here) ? s[HSMHV_st_vsubs] : 0.0;
    v.deltemp = HSMHVhasTemp(here) ? s[HSMHV_st_deltemp] : 0.0;
    v.vdse = s[HSMHV_st_vdse];
    v.vgse = s[HSMHV_st_vgse];
    v.vbse = s[HSMHV_st_vbse];
    v.qi = nqs ? s[HSMHV_st_qi_nqs] : 0.0;
    v.qb = nqs ? s[HSMHV_st_qb_nqs] : 0.0;
    return v;
}

// The predictor: each value extrapolated from the last two steps, the
// last step's values carried into state 0 (not the substrate's).
HSMHVvoltages HSMHVpredicted(const HSMHVblock* here, CircuitRecord* c, bool nqs)
{
    const int base = here->header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    const double* s1 = c->stateVectors[1] + base;
    const double* s2 = c->stateVectors[2] + base;
    const double x = c->stepSize / c->pastSteps[1];
    double p[HSMHV_STATE_COUNT_NQS] = {};
    for (int slot : { HSMHV_st_vbs, HSMHV_st_vgs, HSMHV_st_vds, HSMHV_st_vges, HSMHV_st_vdbd, HSMHV_st_vsbs,
             HSMHV_st_vsubs, HSMHV_st_deltemp, HSMHV_st_vdse, HSMHV_st_vgse, HSMHV_st_vbse, HSMHV_st_qi_nqs,
             HSMHV_st_qb_nqs }) {
        if ((slot == HSMHV_st_vsubs && !HSMHVhasSub(here)) || (slot == HSMHV_st_deltemp && !HSMHVhasTemp(here))
            || (slot >= HSMHV_st_qi_nqs && !nqs))
            continue;
        p[slot] = (1.0 + x) * s1[slot] - x * s2[slot];
        if (slot != HSMHV_st_vsubs)
            s0[slot] = s1[slot];
    }
    s0[HSMHV_st_vbd] = s0[HSMHV_st_vbs] - s0[HSMHV_st_vds];
    s0[HSMHV_st_vdbs] = s0[HSMHV_st_vds] + s0[HSMHV_st_vdbd];
    HSMHVvoltages v = HSMHVfromState(here, p, nqs);
    return v;
}

HSMHVvoltages HSMHVfromSolution(const HSMHVblock* here, const double* v, double type, bool nqs)
{
    const int* t = here->header.terminalNodes;
    const double vsp = v[here->sourcePrimeNode];
    const double vs = v[t[2]];
    HSMHVvoltages b; // every field set below
    b.vbs = type * (v[here->bodyPrimeNode] - vsp);
    b.vgs = type * (v[here->gatePrimeNode] - vsp);
    b.vds = type * (v[here->drainPrimeNode] - vsp);
    b.vges = type * (v[t[1]] - vsp);
    b.vdbd = type * (v[here->drainBodyNode] - v[t[0]]);
    b.vsbs = type * (v[here->sourceBodyNode] - vs);
    b.vsubs = HSMHVhasSub(here) ? type * (v[t[4]] - vs) : 0.0;
    b.deltemp = HSMHVhasTemp(here) ? v[t[5]] : 0.0;
    b.vbse = type * (v[here->bodyPrimeNode] - vs);
    b.vgse = type * (v[here->gatePrimeNode] - vs);
    b.vdse = type * (v[t[0]] - vs);
    b.qi = nqs ? v[here->qiNqsNode] : 0.0;
    b.qb = nqs ? v[here->qbNqsNode] : 0.0;
    return b;
}

bool HSMHVvoltageWithin(double now, double old, const CircuitRecord* c)
{
    return std::fabs(now - old) < c->reltol * std::max(std::fabs(now), std::fabs(old)) + c->vntol;
}

bool HSMHVcurrentWithin(double hat, double stored, const CircuitRecord* c)
{
    return std::fabs(hat - stored) < c->reltol * std::max(std::fabs(hat), std::fabs(stored)) + c->abstol;
}

// The changes of the biases the predictions read, from state 0.
void HSMHVbiasChanges(const HSMHVblock* here, const HSMHVvoltages& v, const double* s0, double* dx)
{
    dx[HSMHV_Q_VDS] = v.vds - s0[HSMHV_st_vds];
    dx[HSMHV_Q_VGS] = v.vgs - s0[HSMHV_st_vgs];
    dx[HSMHV_Q_VBS] = v.vbs - s0[HSMHV_st_vbs];
    dx[HSMHV_Q_T] = HSMHVhasTemp(here) ? v.deltemp - s0[HSMHV_st_deltemp] : 0.0;
    dx[HSMHV_Q_VDSE] = v.vdse - s0[HSMHV_st_vdse];
    dx[HSMHV_Q_VGSE] = v.vgse - s0[HSMHV_st_vgse];
    dx[HSMHV_Q_VBSE] = v.vbse - s0[HSMHV_st_vbse];
    dx[HSMHV_Q_VDBD] = v.vdbd - s0[HSMHV_st_vdbd];
    dx[HSMHV_Q_VSBS] = v.vsbs - s0[HSMHV_st_vsbs];
}

// The five currents of the stored evaluation (drain, gate, source, drain
// junction, source junction, in the external orientation of the stored
// deviceMode), each predicted at the biases v to first order, against
// their stored values; the first outside the tolerance ends the test.
// The impact-ionisation current's vdse term is left out (the load's
// bypass carries it: HSMHVbypassPredictions).
bool HSMHVpredictionsWithin(const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* c,
    const HSMHVvoltages& v, const double* s0)
{
    HSMHVbranches br;
    HSMHVpredictedCurrents(model, here, c, &br);
    double dx[HSMHV_Q_COUNT] = {};
    HSMHVbiasChanges(here, v, s0, dx);
    double value[5] = {}, hat[5] = {};
    for (const HSMHVpredictedTerm& t : HSMHVpredictedTerms) {
        const HSMHVterm& x = br.current[t.index];
        const double sign = t.sign;
        value[t.test] += sign * x.v;
        double h = x.v;
        for (int q : HSMHVpredictedOrder) {
            const bool substrateDrain
                = q == HSMHV_Q_VDSE && (t.index == HSMHV_I_ISUB || t.index == HSMHV_I_ISUBS);
            if (!substrateDrain)
                h += x.d[q] * dx[q];
        }
        hat[t.test] += sign * h;
    }
    for (int k = 0; k < 5; k++) {
        if (!HSMHVcurrentWithin(hat[k], value[k], c))
            return false;
    }
    return true;
}

// The bypass test on the biases in its order, the first failure ending
// it: the voltages, the substrate's, the NQS charges. The current
// predictions follow (HSMHVbypassCurrentsWithin).
bool HSMHVbypassBiasesPass(const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* c,
    const HSMHVvoltages& v, const double* s0)
{
    const double pairs[][2] = { { v.vds, s0[HSMHV_st_vds] }, { v.vgs, s0[HSMHV_st_vgs] }, { v.vbs, s0[HSMHV_st_vbs] },
        { v.vdse, s0[HSMHV_st_vdse] }, { v.vgse, s0[HSMHV_st_vgse] }, { v.vbse, s0[HSMHV_st_vbse] },
        { v.vdbd, s0[HSMHV_st_vdbd] }, { v.vsbs, s0[HSMHV_st_vsbs] } };
    for (const auto& p : pairs) {
        if (!HSMHVvoltageWithin(p[0], p[1], c))
            return false;
    }
    if (HSMHVhasSub(here) && !HSMHVvoltageWithin(v.vsubs, s0[HSMHV_st_vsubs], c))
        return false;
    if (model->HSMHV_conqs != 0) {
        const double dqi = v.qi - s0[HSMHV_st_qi_nqs];
        const double dqb = v.qb - s0[HSMHV_st_qb_nqs];
        const double floor = c->chgtol * c->abstol + 1e-20;
        if (!(std::fabs(dqi) < c->reltol * std::fabs(v.qi) + floor && std::fabs(dqb) < c->reltol * std::fabs(v.qb) + floor))
            return false;
    }
    return true;
}

// The bypass's current predictions at the biases v, from the branches
// of the stored evaluation the load stamps when they pass (one build of
// them serves both).
bool HSMHVbypassCurrentsWithin(const HSMHVblock* here, const CircuitRecord* c, const HSMHVvoltages& v,
    const double* s0, const HSMHVbranches& br)
{
    double dx[HSMHV_Q_COUNT]; // the predictions read the entries HSMHVbiasChanges sets
    HSMHVbiasChanges(here, v, s0, dx);
    double value[5] = {}, hat[5] = {};
    HSMHVbypassPredictions(br, dx, value, hat);
    for (int k = 0; k < 5; k++) {
        if (!HSMHVcurrentWithin(hat[k], value[k], c))
            return false;
    }
    return true;
}

// One limited gate voltage; *changed is set when it moved.
double HSMHVgate(double now, double old, double von, bool* changed)
{
    const double limited = limitGateVoltage(now, old, von);
    if (limited != now)
        *changed = true;
    return limited;
}

double HSMHVjunction(double now, double old, double vcrit, bool* changed)
{
    int limited = 0;
    const double v = limitJunctionVoltage(now, old, HSM_VT0, vcrit, &limited);
    if (v != now)
        *changed = true;
    return v;
}

// The limiting against state 0; true when no limit changed a value.
bool HSMHVlimit(const HSMHVmodel* model, const HSMHVblock* here, const double* s0, HSMHVvoltages* v)
{
    const double von = here->eval.von;
    bool changed = false;
    const bool gateNet = here->corg == 1;
    if (v->vds >= 0.0) {
        const double vgd = v->vgs - v->vds;
        const double vgs = HSMHVgate(v->vgs, s0[HSMHV_st_vgs], von, &changed);
        if (vgs != v->vgs) {
            v->vgs = vgs;
            v->vds = vgs - vgd;
        }
        const double vds = limitDrainSourceVoltage(v->vds, s0[HSMHV_st_vds]);
        changed = changed || vds != v->vds;
        v->vds = vds;
        if (gateNet)
            v->vges = HSMHVgate(v->vges, s0[HSMHV_st_vges], von, &changed);
    } else {
        const double vdsBefore = v->vds;
        const double vgd = HSMHVgate(v->vgs - v->vds, s0[HSMHV_st_vgs] - s0[HSMHV_st_vds], von, &changed);
        double vds = v->vgs - vgd;
        const double limited = -limitDrainSourceVoltage(-vds, -s0[HSMHV_st_vds]);
        changed = changed || limited != vds;
        v->vds = limited;
        v->vgs = vgd + v->vds;
        if (gateNet) {
            const double vged = HSMHVgate(
                v->vges - vdsBefore, s0[HSMHV_st_vges] - s0[HSMHV_st_vds], von, &changed);
            v->vges = vged + v->vds;
        }
    }
    const double vcrit = model->HSMHV_vcrit;
    const bool body = here->corbnet == 1;
    if (v->vds >= 0.0) {
        v->vbs = HSMHVjunction(v->vbs, s0[HSMHV_st_vbs], vcrit, &changed);
        if (body)
            v->vsbs = HSMHVjunction(v->vsbs, s0[HSMHV_st_vsbs], vcrit, &changed);
    } else {
        const double vbd = HSMHVjunction(v->vbs - v->vds, s0[HSMHV_st_vbd], vcrit, &changed);
        v->vbs = vbd + v->vds;
        if (body)
            v->vdbd = HSMHVjunction(v->vdbd, s0[HSMHV_st_vdbd], vcrit, &changed);
    }
    if (HSMHVhasTemp(here)) {
        const double old = s0[HSMHV_st_deltemp];
        if (v->deltemp > old + 1.0) {
            v->deltemp = old + 1.0 + std::log10(v->deltemp - old);
            changed = true;
        } else if (v->deltemp < old - 1.0) {
            v->deltemp = old - 1.0 - std::log10(old - v->deltemp);
            changed = true;
        }
    }
    return !changed;
}

void HSMHVquantities(const HSMHVblock* here, const double* rhsOld, double type, const HSMHVvoltages& v,
    HSMHVloadBiases* b)
{
    double* x = b->x;
    x[HSMHV_Q_VDS] = v.vds;
    x[HSMHV_Q_VGS] = v.vgs;
    x[HSMHV_Q_VBS] = v.vbs;
    x[HSMHV_Q_VDSE] = v.vdse;
    x[HSMHV_Q_VGSE] = v.vgse;
    x[HSMHV_Q_VBSE] = v.vbse;
    x[HSMHV_Q_VSUBS] = v.vsubs;
    x[HSMHV_Q_T] = v.deltemp;
    x[HSMHV_Q_VDBD] = v.vdbd;
    x[HSMHV_Q_VSBS] = v.vsbs;
    x[HSMHV_Q_QI] = v.qi;
    x[HSMHV_Q_QB] = v.qb;
    // The resistor drops, always from the solution.
    auto drop = [&](int a, int c) { return type * (rhsOld[HSMHVportNode(here, a)] - rhsOld[HSMHVportNode(here, c)]); };
    x[HSMHV_Q_VDDP] = drop(HSMHV_P_D, HSMHV_P_DP);
    x[HSMHV_Q_VSSP] = drop(HSMHV_P_S, HSMHV_P_SP);
    x[HSMHV_Q_VGGP] = drop(HSMHV_P_G, HSMHV_P_GP);
    x[HSMHV_Q_VBPB] = drop(HSMHV_P_BP, HSMHV_P_B);
    x[HSMHV_Q_VBPDB] = drop(HSMHV_P_BP, HSMHV_P_DB);
    x[HSMHV_Q_VBPSB] = drop(HSMHV_P_BP, HSMHV_P_SB);
}

void HSMHVwriteState(double* s0, const HSMHVvoltages& v, bool nqs)
{
    s0[HSMHV_st_vbd] = v.vbs - v.vds;
    s0[HSMHV_st_vbs] = v.vbs;
    s0[HSMHV_st_vgs] = v.vgs;
    s0[HSMHV_st_vds] = v.vds;
    s0[HSMHV_st_vdbs] = v.vds + v.vdbd;
    s0[HSMHV_st_vdbd] = v.vdbd;
    s0[HSMHV_st_vsbs] = v.vsbs;
    s0[HSMHV_st_vges] = v.vges;
    s0[HSMHV_st_vsubs] = v.vsubs;
    s0[HSMHV_st_deltemp] = v.deltemp;
    s0[HSMHV_st_vdse] = v.vdse;
    s0[HSMHV_st_vgse] = v.vgse;
    s0[HSMHV_st_vbse] = v.vbse;
    if (nqs) {
        s0[HSMHV_st_qi_nqs] = v.qi;
        s0[HSMHV_st_qb_nqs] = v.qb;
    }
}

// The bypass after its tests on the biases: the branch terms of the
// stored evaluation, built once for the current predictions and, when
// they pass, the stamps (*error: theirs). False when a prediction fails
// (b->x is then the stored biases', which the load sets again). Apart
// from the load so that its frame keeps the terms only on this path.
[[gnu::noinline]] bool HSMHVbypassLoad(const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* c,
    const HSMHVvoltages& v, const double* s0, HSMHVloadBiases* b, ErrorCode* error)
{
    b->bypassed = true;
    HSMHVquantities(here, c->rhsOld, model->HSMHV_type, HSMHVfromState(here, s0, model->HSMHV_conqs != 0), b);
    HSMHVbranches br;
    HSMHVbuildBranches(model, here, c, *b, &br);
    if (!HSMHVbypassCurrentsWithin(here, c, v, s0, br)) {
        b->bypassed = false;
        return false;
    }
    *error = HSMHVfinishBranches(model, here, c, *b, &br);
    return true;
}

ErrorCode HSMHVloadInstance(const HSMHVloadContext& x, HSMHVblock* here)
{
    CircuitRecord* c = x.circuit;
    const HSMHVmodel* model = x.model;
    const double type = model->HSMHV_type;
    const int mode = c->mode;
    const bool nqs = model->HSMHV_conqs != 0;
    const int nonConvergedBefore = c->nonConverged;
    double* s0 = c->stateVectors[0] + here->header.stateBase;
    // Each case sets every value (the zero-initialised stores of a record
    // this size compile to a string store that costs more than the load's
    // own stores).
    HSMHVvoltages v;
    bool solution = false, predicted = false;
    if (mode & initSmallSignal) {
        v = HSMHVfromState(here, s0, nqs);
    } else if (mode & initTransient) {
        v = HSMHVfromState(here, c->stateVectors[1] + here->header.stateBase, nqs);
    } else if ((mode & initJunction) && here->off == 0) {
        const HSMHVinstance* record = here->record;
        v = {};
        v.vds = type * record->icDrainSource;
        v.vgs = v.vges = type * record->icGateSource;
        v.vbs = v.vsbs = type * record->icBulkSource;
        if (v.vds == 0.0 && v.vgs == 0.0 && v.vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            v.vbs = v.vsbs = 0.0;
            v.vgs = v.vges = 0.1;
            v.vds = 0.1;
        }
        v.vdse = v.vds;
        v.vgse = v.vgs;
        v.vbse = v.vbs;
    } else if ((mode & (initJunction | initFixed)) && here->off != 0) {
        v = {};
    } else if (mode & initPredictor) {
        predicted = true;
        v = HSMHVpredicted(here, c, nqs);
    } else {
        solution = true;
        v = HSMHVfromSolution(here, c->rhsOld, type, nqs);
    }
    HSMHVloadBiases b; // HSMHVquantities sets every quantity
    b.bypassed = false;
    b.charges = x.charges;
    if (solution && c->bypass != 0 && model->HSMHV_coselfheat == 0 && HSMHVbypassBiasesPass(model, here, c, v, s0)) {
        ErrorCode error = ERR_OK;
        if (HSMHVbypassLoad(model, here, c, v, s0, &b, &error)) {
            if (c->nonConverged != nonConvergedBefore)
                c->troubleInstance = &here->record->header;
            return error;
        }
    }
    bool check = true;
    if (solution || predicted)
        check = !HSMHVlimit(model, here, s0, &v);
    // The orientation and the evaluation.
    HSMHVinstance* record = here->record;
    HSMHVbiases given;
    if (v.vds >= 0.0) {
        here->deviceMode = 1;
        given = { v.vdse, v.vgse, v.vbse, v.vds, v.vgs, v.vbs, v.vsbs, v.vdbd, v.vsubs, v.deltemp };
    } else {
        here->deviceMode = -1;
        given = { -v.vdse, v.vgse - v.vdse, v.vbse - v.vdse, -v.vds, v.vgs - v.vds, v.vbs - v.vds, v.vsbs, v.vdbd,
            v.vsubs, v.deltemp };
    }
    if (model->HSMHV_info >= 5)
        HSMHVtraceGiven(model, record, given);
    if (HSMHVevaluate(&given, record, here, const_cast<HSMHVmodel*>(model), c) == 1)
        return ERR_IMPOSSIBLE; // 1: the evaluation failed
    here->evaluationCount++;
    bool counted = false;
    if (check && !(here->off != 0 && (mode & initFixed))) {
        c->nonConverged++;
        counted = true;
    }
    HSMHVwriteState(s0, v, nqs);
    if (DEVisGiven<HSMHVmodelTable, &HSMHVmodel::HSMHV_show>(model) && (mode & (modeDcOp | modeTransientOp | modeDcSweep))
        && !(mode & (initJunction | initFixed)) && !counted) {
        HSMHVprintTables(record, model, v.vds, v.vgs, v.vbs, v.vgs - v.vbs);
        HSMHVshowHeadingDone();
    }
    HSMHVquantities(here, c->rhsOld, type, v, &b);
    const ErrorCode error = HSMHVloadBranches(model, here, c, b);
    if (c->nonConverged != nonConvergedBefore)
        c->troubleInstance = &record->header;
    return error;
}

} // namespace

ErrorCode HSMHVload(ModelHeader* head, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    const bool charges = (mode & (initSmallSignal | modeTransient | modeSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
    return DEVvisitModels<HSMHVmodel>(head, [&](HSMHVmodel* model) {
        const HSMHVloadContext x { model, circuit, charges };
        // The evaluation writes all its outputs; the bypass of a converging
        // solve mostly spares it.
        const bool evaluated = circuit->bypass == 0 || model->HSMHV_coselfheat != 0;
        return HSMHVvisitBlocks(
            model, circuit, [&](HSMHVblock* here) { return HSMHVloadInstance(x, here); }, charges, evaluated);
    });
}

// The convergence test: the changes of the solution against the biases
// the load stored, the five current predictions of each instance in
// turn; the first failure adds 1 to nonConverged and ends the test. A
// prediction that is not a number fails.
ErrorCode HSMHVconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    for (auto* model = reinterpret_cast<HSMHVmodel*>(head); model;
         model = reinterpret_cast<HSMHVmodel*>(model->header.nextModel)) {
        for (auto* record = reinterpret_cast<HSMHVinstance*>(model->header.instances); record;
             record = reinterpret_cast<HSMHVinstance*>(record->header.nextInstance)) {
            const HSMHVblock* here = record->block;
            if (here->off != 0 && (circuit->mode & initFixed))
                continue;
            const bool nqs = model->HSMHV_conqs != 0;
            const HSMHVvoltages v = HSMHVfromSolution(here, circuit->rhsOld, model->HSMHV_type, nqs);
            const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
            if (!HSMHVpredictionsWithin(model, here, circuit, v, s0)) {
                circuit->nonConverged++;
                return ERR_OK;
            }
        }
    }
    return ERR_OK;
}

// The time step bounded by the truncation error of the channel, junction
// and fringing charges (not the thermal or NQS charges).
ErrorCode HSMHVtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    DEVvisitAll<HSMHVmodel, HSMHVinstance>(head, [&](HSMHVmodel*, HSMHVinstance* here) {
        for (int slot : { HSMHV_st_qb, HSMHV_st_qg, HSMHV_st_qd, HSMHV_st_qbs, HSMHV_st_qbd, HSMHV_st_qfd,
                 HSMHV_st_qfs })
            CKTchargeTruncation(here->header.stateBase + slot, circuit, timeStep);
    });
    return ERR_OK;
}
