// The second half of the HiSIMHV load, per instance:
//   1. the branch quantities in the external orientation: with deviceMode
//      -1 the drain and source values of the evaluation are exchanged and
//      their derivatives carried to the external biases (Dds = -(Xds + Xgs
//      + Xbs), Dgs = Xgs, Dbs = Xbs); the series resistors' conductances
//      (corsrd 1 or 3) with their bias dependence, the gate and body
//      resistors, the self-heating power capped smoothly at shemax Gth,
//      the NQS relaxation currents and charge parts;
//   2. the charges into state 0 and their integration (not after a bypass,
//      whose charge currents are those of state 0);
//   3. in the small-signal initialisation the two matrices, else the DC
//      form (hsmhv_stamp.cpp): each row's current less its derivatives
//      times the quantities on the right-hand side (times the type, except
//      rows t, qi and qb), its derivatives carried to the node columns in
//      the matrix.
#include "devices/hisim/hisimhv/hsmhv_load.h"
#include "devices/hisim/hisimhv/hsmhv_rows.h"

#include "circuit/circuit.h"
#include "circuit/integrate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Only what is read needs clearing: a term's value and its derivatives up
// to the last quantity it can depend on (or, for the currents the bypass
// and convergence predictions visit, up to the last quantity they visit).
// The cleared values are the same zeros the readers saw before. The gate
// and body resistors' currents need none: their value and their one
// derivative are written on every load (and the temperature derivative,
// which nothing reads of them, with the others when there is no
// temperature node).
constexpr unsigned Q_PREDICTED = Q_INT | Q_EXT | HSMHVbit(HSMHV_Q_VDBD) | HSMHVbit(HSMHV_Q_VSBS);
constexpr bool HSMHVpredicted(int k)
{
    return k <= HSMHV_I_IGB || k == HSMHV_I_IBD || k == HSMHV_I_IBS;
}
constexpr bool HSMHValwaysWritten(int k)
{
    return k == HSMHV_I_IGGP || k == HSMHV_I_IBPB || k == HSMHV_I_IBPDB || k == HSMHV_I_IBPSB;
}
// The value and the first n - 1 derivatives set to zero, one store each
// (the string store a memset of so few bytes compiles to is slower).
constexpr std::size_t HSMHVclearedCount(unsigned mask)
{
    return static_cast<std::size_t>(2 + std::bit_width(mask) - 1);
}
template <std::size_t... j> inline void HSMHVzeroTerm(HSMHVterm* t, std::index_sequence<j...>)
{
    t->v = 0.0;
    ((t->d[j] = 0.0), ...);
}
template <std::size_t n> inline void HSMHVclearTerm(HSMHVterm* t)
{
    static_assert(n >= 1 && n <= 1 + HSMHV_Q_COUNT);
    HSMHVzeroTerm(t, std::make_index_sequence<n - 1>());
}
template <int k> inline void HSMHVclearCurrent(HSMHVbranches* br)
{
    if constexpr (!HSMHValwaysWritten(k))
        HSMHVclearTerm<HSMHVclearedCount(HSMHVcurrentQuantities[k] | (HSMHVpredicted(k) ? Q_PREDICTED : 0u))>(
            &br->current[k]);
}
template <std::size_t... i> inline void HSMHVclearPredicted(HSMHVbranches* br, std::index_sequence<i...>)
{
    ((HSMHVpredicted(static_cast<int>(i)) ? HSMHVclearCurrent<static_cast<int>(i)>(br) : (void)0), ...);
}
template <std::size_t... i, std::size_t... c>
inline void HSMHVclearTerms(HSMHVbranches* br, bool charges, std::index_sequence<i...>, std::index_sequence<c...>)
{
    (HSMHVclearCurrent<static_cast<int>(i)>(br), ...);
    if (!charges)
        return;
    (HSMHVclearTerm<HSMHVclearedCount(HSMHVchargeQuantities[c])>(&br->charge[c]), ...);
    ((br->chargeCurrent[c] = 0.0), ...);
}

// A DC load reads of each current only what its form stamps (the value
// and the derivatives of HSMHVdcCurrentMask). Of those the branch
// quantities write on every load of the form the ones below (a current
// written at all is written with its value); the series resistors'
// currents only with a positive resistance. Only the rest is cleared: a
// load of the form reads the same values as after clearing them all.
constexpr unsigned HSMHVdcWritten(unsigned form, std::size_t k)
{
    const bool reverse = (form & HSMHV_DC_REVERSE) != 0;
    const bool temp = (form & HSMHV_DC_TEMP) != 0, nqs = (form & HSMHV_DC_NQS) != 0;
    switch (k) {
    case HSMHV_I_IDS: return Q_INT | Q_EXT;
    case HSMHV_I_ISUB: return reverse ? 0u : Q_INT | HSMHVbit(HSMHV_Q_VDSE);
    case HSMHV_I_ISUBS: return reverse ? Q_INT | HSMHVbit(HSMHV_Q_VDSE) : 0u;
    case HSMHV_I_IGIDL:
    case HSMHV_I_IGISL:
    case HSMHV_I_IGD:
    case HSMHV_I_IGS:
    case HSMHV_I_IGB: return Q_INT;
    case HSMHV_I_IGGP:
    case HSMHV_I_IBPB:
    case HSMHV_I_IBPDB:
    case HSMHV_I_IBPSB:
    case HSMHV_I_IBD:
    case HSMHV_I_IBS: return HSMHVcurrentQuantities[k];
    case HSMHV_I_ITH:
    case HSMHV_I_P: return temp ? HSMHVcurrentQuantities[k] : 0u;
    case HSMHV_I_IQI:
    case HSMHV_I_IQB: return nqs ? HSMHVcurrentQuantities[k] : 0u;
    default: return 0u;
    }
}
template <unsigned mask> inline void HSMHVzeroDerivatives(HSMHVterm* t)
{
    if constexpr (mask != 0u) {
        t->d[std::countr_zero(mask)] = 0.0;
        HSMHVzeroDerivatives<mask & (mask - 1u)>(t);
    }
}
template <unsigned form, std::size_t k> inline void HSMHVclearDcCurrent(HSMHVbranches* br)
{
    constexpr unsigned read = HSMHVdcCurrentMask(form, k), written = HSMHVdcWritten(form, k) & read;
    if constexpr (read != 0u && written == 0u)
        br->current[k].v = 0.0;
    HSMHVzeroDerivatives<read & ~written>(&br->current[k]);
}
template <unsigned form, std::size_t... k>
void HSMHVclearDcCurrents(HSMHVbranches* br, std::index_sequence<k...>)
{
    (HSMHVclearDcCurrent<form, k>(br), ...);
}
// With the charges: the branch quantities write every charge the form
// reads, with its value, but the thermal charge without the temperature
// node (whose value goes to the state all the same); the NQS parts add to
// the channel charges' derivatives by qi and qb, which are cleared first.
// The charge currents come from the state, but the NQS ones without NQS.
template <unsigned form> void HSMHVclearDc(HSMHVbranches* br, bool charges)
{
    HSMHVclearDcCurrents<form>(br, std::make_index_sequence<HSMHV_I_COUNT>());
    if (!charges)
        return;
    HSMHVterm* Q = br->charge;
    if constexpr (!(form & HSMHV_DC_TEMP))
        Q[HSMHV_C_QTH].v = 0.0;
    if constexpr ((form & HSMHV_DC_NQS) != 0) {
        Q[HSMHV_C_QD].d[HSMHV_Q_QI] = Q[HSMHV_C_QS].d[HSMHV_Q_QI] = 0.0;
        Q[HSMHV_C_QG].d[HSMHV_Q_QI] = Q[HSMHV_C_QG].d[HSMHV_Q_QB] = Q[HSMHV_C_QB].d[HSMHV_Q_QB] = 0.0;
    } else {
        br->chargeCurrent[HSMHV_C_QINQS] = br->chargeCurrent[HSMHV_C_QBNQS] = 0.0;
    }
}
using HSMHVdcClear = void (*)(HSMHVbranches*, bool);
template <std::size_t... f>
constexpr std::array<HSMHVdcClear, sizeof...(f)> HSMHVdcClearTable(std::index_sequence<f...>)
{
    return { &HSMHVclearDc<static_cast<unsigned>(f)>... };
}
constexpr std::array<HSMHVdcClear, HSMHV_DC_FORMS> HSMHVdcClears
    = HSMHVdcClearTable(std::make_index_sequence<HSMHV_DC_FORMS>());

// A stored group of derivatives by the internal biases and the
// temperature, carried to the external orientation.
struct HSMHVgroup {
    double ds, gs, bs, t;
};

// The group's value and derivatives by the three biases from `first`
// (HSMHV_Q_VDS: the internal ones, HSMHV_Q_VDSE: the external ones) and
// the temperature.
static_assert(HSMHV_Q_VGS == HSMHV_Q_VDS + 1 && HSMHV_Q_VBS == HSMHV_Q_VDS + 2 && HSMHV_Q_VGSE == HSMHV_Q_VDSE + 1
    && HSMHV_Q_VBSE == HSMHV_Q_VDSE + 2);
[[gnu::always_inline]] inline void HSMHVsetGroup(HSMHVterm* x, double v, HSMHVgroup g, int mode, int first)
{
    x->v = v;
    x->d[first] = mode > 0 ? g.ds : -(g.ds + g.gs + g.bs);
    x->d[first + 1] = g.gs;
    x->d[first + 2] = g.bs;
    x->d[HSMHV_Q_T] = g.t;
}

[[gnu::always_inline]] inline void HSMHVsetInternal(HSMHVterm* x, double v, HSMHVgroup g, int mode)
{
    HSMHVsetGroup(x, v, g, mode, HSMHV_Q_VDS);
}

[[gnu::always_inline]] inline void HSMHVsetExternal(HSMHVterm* x, double v, HSMHVgroup g, int mode)
{
    HSMHVsetGroup(x, v, g, mode, HSMHV_Q_VDSE);
}

// A series resistor's current GD vddp with GD = 1/R and its bias
// dependence; nothing unless corsrd is 1 or 3 and R > 0.
void HSMHVseries(HSMHVterm* x, bool on, double r, const double (&dr)[5], double drop, bool subNode)
{
    if (!on || !(r > 0.0))
        return;
    const double g = 1.0 / r;
    x->v = g * drop;
    const int q[5] = { HSMHV_Q_VDSE, HSMHV_Q_VGSE, HSMHV_Q_VBSE, HSMHV_Q_VSUBS, HSMHV_Q_T };
    for (int k = 0; k < 5; k++) {
        if (q[k] == HSMHV_Q_VSUBS && !subNode)
            continue;
        x->d[q[k]] = drop * (-dr[k] / (r * r));
    }
}

// The heating voltage and its derivatives by vds and vdse.
void HSMHVheatingVoltage(const HSMHVblock* here, double vds, double vdse, double* v, double* dVds, double* dVdse)
{
    const bool sameSide = vds * (vdse - vds) >= 0.0;
    if (sameSide && here->powrat != 1.0) {
        const double r = here->powerRatio;
        *v = vds + (vdse - vds) * r;
        *dVds = 1.0 - r;
        *dVdse = r;
    } else if (sameSide) {
        *v = vdse;
        *dVds = 0.0;
        *dVdse = 1.0;
    } else {
        *v = vds;
        *dVds = 1.0;
        *dVdse = 0.0;
    }
}

void HSMHVselfHeating(
    const HSMHVmodel* model, const HSMHVblock* here, const HSMHVloadBiases& b, bool charges, HSMHVbranches* br)
{
    const double rth = here->thermalResistance;
    const double gth = rth > 1e-4 ? 1.0 / rth : 1e4;
    const double dt = b.x[HSMHV_Q_T];
    HSMHVterm& ith = br->current[HSMHV_I_ITH];
    ith.v = gth * dt;
    ith.d[HSMHV_Q_T] = gth;
    if (charges) {
        const double cth = here->thermalCapacitance;
        HSMHVterm& qth = br->charge[HSMHV_C_QTH];
        qth.v = cth * dt;
        qth.d[HSMHV_Q_T] = cth;
    }
    double veff = 0.0, dVds = 0.0, dVdse = 0.0;
    HSMHVheatingVoltage(here, b.x[HSMHV_Q_VDS], b.x[HSMHV_Q_VDSE], &veff, &dVds, &dVdse);
    const HSMHVterm& ids = br->current[HSMHV_I_IDS];
    const double p0 = ids.v * veff;
    const double pmax = model->HSMHV_shemax * gth;
    const double delta = 0.1 * gth;
    const double y = pmax - p0 - delta;
    const double r = std::sqrt(y * y + 4.0 * delta * pmax);
    const double f = 0.5 * (1.0 + y / r);
    HSMHVterm& p = br->current[HSMHV_I_P];
    // pmax - (y + r)/2, written without the difference of two numbers of
    // the size of pmax (the power is usually far below the cap).
    p.v = 2.0 * pmax * p0 / (pmax + p0 + delta + r);
    for (int q : { HSMHV_Q_VDS, HSMHV_Q_VGS, HSMHV_Q_VBS, HSMHV_Q_T, HSMHV_Q_VDSE, HSMHV_Q_VGSE, HSMHV_Q_VBSE })
        p.d[q] = f * veff * ids.d[q];
    p.d[HSMHV_Q_VDS] += f * ids.v * dVds;
    p.d[HSMHV_Q_VDSE] += f * ids.v * dVdse;
}

// One NQS relaxation current (qNqs - target)/tau, tau floored at 1e-18
// (a floored tau has no derivatives). Only the value and the derivatives
// by the internal biases and the temperature of target and tau are read.
void HSMHVrelaxation(HSMHVterm* i, double qNqs, int qColumn, const HSMHVterm& target, const HSMHVterm& tau)
{
    const bool floored = tau.v < 1e-18;
    const double t = floored ? 1e-18 : tau.v;
    i->v = (qNqs - target.v) / t;
    for (int q : { HSMHV_Q_VDS, HSMHV_Q_VGS, HSMHV_Q_VBS, HSMHV_Q_T })
        i->d[q] = -((floored ? 0.0 : tau.d[q]) * i->v + target.d[q]) / t;
    i->d[qColumn] = 1.0 / t;
}

void HSMHVnonQuasiStatic(const HSMHVevaluation& e, int mode, const HSMHVloadBiases& b, bool charges, HSMHVbranches* br)
{
    // Of these only what HSMHVsetInternal writes is read.
    HSMHVterm tau, taub, qi, qbulk, qdrat;
    HSMHVsetInternal(&tau, e.nqsTau, { e.nqsTauDvds, e.nqsTauDvgs, e.nqsTauDvbs, e.nqsTauDtemp }, mode);
    HSMHVsetInternal(&taub, e.nqsTauB, { e.nqsTauBDvds, e.nqsTauBDvgs, e.nqsTauBDvbs, e.nqsTauBDtemp }, mode);
    HSMHVsetInternal(&qi, e.nqsInversionCharge,
        { e.nqsInversionChargeDvds, e.nqsInversionChargeDvgs, e.nqsInversionChargeDvbs, e.nqsInversionChargeDtemp },
        mode);
    HSMHVsetInternal(&qbulk, e.nqsBulkCharge,
        { e.nqsBulkChargeDvds, e.nqsBulkChargeDvgs, e.nqsBulkChargeDvbs, e.nqsBulkChargeDtemp }, mode);
    const double qiNqs = b.x[HSMHV_Q_QI];
    const double qbNqs = b.x[HSMHV_Q_QB];
    HSMHVrelaxation(&br->current[HSMHV_I_IQI], qiNqs, HSMHV_Q_QI, qi, tau);
    HSMHVrelaxation(&br->current[HSMHV_I_IQB], qbNqs, HSMHV_Q_QB, qbulk, taub);
    if (!charges)
        return;
    const HSMHVgroup r { e.nqsDrainRatioDvds, e.nqsDrainRatioDvgs, e.nqsDrainRatioDvbs, e.nqsDrainRatioDtemp };
    if (mode > 0) {
        HSMHVsetInternal(&qdrat, e.nqsDrainRatio, r, 1);
    } else {
        HSMHVsetInternal(&qdrat, 1.0 - e.nqsDrainRatio, { -r.ds, -r.gs, -r.bs, -r.t }, -1);
    }
    HSMHVterm& qd = br->charge[HSMHV_C_QD];
    HSMHVterm& qs = br->charge[HSMHV_C_QS];
    HSMHVterm& qg = br->charge[HSMHV_C_QG];
    HSMHVterm& qb = br->charge[HSMHV_C_QB];
    qd.v += qdrat.v * qiNqs;
    qs.v += (1.0 - qdrat.v) * qiNqs;
    for (int q : { HSMHV_Q_VDS, HSMHV_Q_VGS, HSMHV_Q_VBS, HSMHV_Q_T }) {
        qd.d[q] += qiNqs * qdrat.d[q];
        qs.d[q] -= qiNqs * qdrat.d[q];
    }
    qd.d[HSMHV_Q_QI] += qdrat.v;
    qs.d[HSMHV_Q_QI] += 1.0 - qdrat.v;
    qg.v -= qiNqs + qbNqs;
    qg.d[HSMHV_Q_QI] -= 1.0;
    qg.d[HSMHV_Q_QB] -= 1.0;
    qb.v += qbNqs;
    qb.d[HSMHV_Q_QB] += 1.0;
    HSMHVterm& qiq = br->charge[HSMHV_C_QINQS];
    qiq.v = qiNqs;
    qiq.d[HSMHV_Q_QI] = 1.0;
    HSMHVterm& qbq = br->charge[HSMHV_C_QBNQS];
    qbq.v = qbNqs;
    qbq.d[HSMHV_Q_QB] = 1.0;
}

// The drain-source exchange of a pair of values with their groups.
inline void HSMHVpair(HSMHVterm* drainSide, HSMHVterm* sourceSide, double vd, HSMHVgroup gd, double vs, HSMHVgroup gs,
    int mode, bool external)
{
    const int first = external ? HSMHV_Q_VDSE : HSMHV_Q_VDS;
    if (mode > 0) {
        HSMHVsetGroup(drainSide, vd, gd, 1, first);
        HSMHVsetGroup(sourceSide, vs, gs, 1, first);
    } else {
        HSMHVsetGroup(drainSide, vs, gs, -1, first);
        HSMHVsetGroup(sourceSide, vd, gd, -1, first);
    }
}

// State slot of each charge (the channel source charge has none).
constexpr int HSMHVchargeSlot[HSMHV_C_COUNT] = { HSMHV_st_qd, HSMHV_st_qg, -1, HSMHV_st_qb, HSMHV_st_qfd,
    HSMHV_st_qfs, HSMHV_st_qbd, HSMHV_st_qbs, HSMHV_st_qth, HSMHV_st_qi_nqs, HSMHV_st_qb_nqs };

// Step 2: the charges into state 0 and their integration; the charge
// currents from state 0.
ErrorCode HSMHVcharges(HSMHVblock* here, CircuitRecord* c, const HSMHVloadBiases& b, HSMHVbranches* br)
{
    const int base = here->header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    if (!b.bypassed) {
        s0[HSMHV_st_qb] = br->charge[HSMHV_C_QB].v;
        s0[HSMHV_st_qg] = br->charge[HSMHV_C_QG].v;
        s0[HSMHV_st_qd] = br->charge[HSMHV_C_QD].v;
        s0[HSMHV_st_qth] = br->charge[HSMHV_C_QTH].v;
        s0[HSMHV_st_qfd] = br->charge[HSMHV_C_QFD].v;
        s0[HSMHV_st_qfs] = br->charge[HSMHV_C_QFS].v;
        if (br->nqs) {
            s0[HSMHV_st_qi_nqs] = br->charge[HSMHV_C_QINQS].v;
            s0[HSMHV_st_qb_nqs] = br->charge[HSMHV_C_QBNQS].v;
        }
        if (c->mode & initSmallSignal)
            return ERR_OK;
        static constexpr int slots[] = { HSMHV_st_qb, HSMHV_st_qg, HSMHV_st_qd, HSMHV_st_qbs, HSMHV_st_qbd,
            HSMHV_st_qth, HSMHV_st_qfd, HSMHV_st_qfs, HSMHV_st_qi_nqs, HSMHV_st_qb_nqs };
        const int count = br->nqs ? 10 : 8;
        double* s1 = c->stateVectors[1] + base;
        const bool first = (c->mode & initTransient) != 0;
        for (int k = 0; k < count; k++) {
            if (first)
                s1[slots[k]] = s0[slots[k]];
        }
        for (int k = 0; k < count; k++) {
            double g = 0.0, i = 0.0;
            if (ErrorCode error = CKTintegrateCharge(c, base + slots[k], &g, &i, 0.0))
                return error;
            if (first)
                s1[slots[k] + 1] = s0[slots[k] + 1];
        }
    }
    for (int k = 0; k < HSMHV_C_COUNT; k++) {
        const int slot = HSMHVchargeSlot[k];
        if (slot >= 0 && (br->nqs || slot < HSMHV_st_qi_nqs))
            br->chargeCurrent[k] = s0[slot + 1];
    }
    br->chargeCurrent[HSMHV_C_QS] = -(s0[HSMHV_st_qb + 1] + s0[HSMHV_st_qg + 1] + s0[HSMHV_st_qd + 1]);
    return ERR_OK;
}

// The loops over a term's quantities below are unrolled at compile time
// from the constant bit sets: the same operations in the same order as a
// loop over the set bits, without the loop.

// The branch quantities into terms cleared before (the charges with
// `charges`); the temperature derivatives as the evaluation gives them.
void HSMHVfillBranches(const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* circuit,
    const HSMHVloadBiases& b, bool charges, HSMHVbranches* br)
{
    const HSMHVevaluation& e = here->eval;
    const int mode = here->deviceMode;
    br->subNode = here->header.terminalNodes[4] >= 1;
    br->tempNode = here->header.terminalNodes[5] >= 1;
    br->nqs = model->HSMHV_conqs != 0;
    HSMHVterm* I = br->current;
    HSMHVterm* Q = br->charge;
    // The channel.
    if (mode > 0) {
        HSMHVsetInternal(&I[HSMHV_I_IDS], e.ids, { e.gds, e.gm, e.gmbs, e.gmt }, 1);
        HSMHVsetExternal(&I[HSMHV_I_IDS], e.ids, { e.idsDvdse, e.idsDvgse, e.idsDvbse, e.gmt }, 1);
    } else {
        HSMHVsetInternal(&I[HSMHV_I_IDS], -e.ids, { -e.gds, -e.gm, -e.gmbs, -e.gmt }, -1);
        HSMHVsetExternal(&I[HSMHV_I_IDS], -e.ids, { -e.idsDvdse, -e.idsDvgse, -e.idsDvbse, -e.gmt }, -1);
    }
    // Impact ionisation on the drain side of the evaluation.
    const HSMHVgroup isub { e.isubDvds, e.isubDvgs, e.isubDvbs, e.isubDtemp };
    if (mode > 0) {
        HSMHVsetInternal(&I[HSMHV_I_ISUB], e.isub, isub, 1);
        I[HSMHV_I_ISUB].d[HSMHV_Q_VDSE] = e.isubDvdse;
    } else {
        HSMHVsetInternal(&I[HSMHV_I_ISUBS], e.isub, isub, -1);
        I[HSMHV_I_ISUBS].d[HSMHV_Q_VDSE] = -e.isubDvdse;
    }
    HSMHVpair(&I[HSMHV_I_IGIDL], &I[HSMHV_I_IGISL], e.igidl, { e.igidlDvds, e.igidlDvgs, e.igidlDvbs, e.igidlDtemp },
        e.igisl, { e.igislDvds, e.igislDvgs, e.igislDvbs, e.igislDtemp }, mode, false);
    // The gate currents: the values are already external, their
    // derivatives are the evaluation's.
    const HSMHVgroup igd { e.igdDvds, e.igdDvgs, e.igdDvbs, e.igdDtemp };
    const HSMHVgroup igs { e.igsDvds, e.igsDvgs, e.igsDvbs, e.igsDtemp };
    HSMHVsetInternal(&I[HSMHV_I_IGD], e.igd, mode > 0 ? igd : igs, mode);
    HSMHVsetInternal(&I[HSMHV_I_IGS], e.igs, mode > 0 ? igs : igd, mode);
    HSMHVsetInternal(&I[HSMHV_I_IGB], e.igb, { e.igbDvds, e.igbDvgs, e.igbDvbs, e.igbDtemp }, mode);
    // The junctions (orientation-free).
    I[HSMHV_I_IBD].v = e.ibd;
    I[HSMHV_I_IBD].d[HSMHV_Q_VDBD] = e.gbd;
    I[HSMHV_I_IBD].d[HSMHV_Q_T] = e.ibdDtemp;
    I[HSMHV_I_IBS].v = e.ibs;
    I[HSMHV_I_IBS].d[HSMHV_Q_VSBS] = e.gbs;
    I[HSMHV_I_IBS].d[HSMHV_Q_T] = e.ibsDtemp;
    // The resistors.
    const bool series = model->HSMHV_corsrd == 1 || model->HSMHV_corsrd == 3;
    const double drd[5] = { e.rdBiasDvdse, e.rdBiasDvgse, e.rdBiasDvbse, e.rdBiasDvsubs, e.rdBiasDtemp };
    const double drs[5] = { e.rsBiasDvdse, e.rsBiasDvgse, e.rsBiasDvbse, e.rsBiasDvsubs, e.rsBiasDtemp };
    HSMHVseries(&I[HSMHV_I_IDDP], series, e.rdBias, drd, b.x[HSMHV_Q_VDDP], br->subNode);
    if (series && e.rdBias > 0.0)
        I[HSMHV_I_IDDP].d[HSMHV_Q_VDDP] = 1.0 / e.rdBias;
    HSMHVseries(&I[HSMHV_I_ISSP], series, e.rsBias, drs, b.x[HSMHV_Q_VSSP], br->subNode);
    if (series && e.rsBias > 0.0)
        I[HSMHV_I_ISSP].d[HSMHV_Q_VSSP] = 1.0 / e.rsBias;
    const double gg = model->HSMHV_corg > 0 ? here->gateConductance : 0.0;
    I[HSMHV_I_IGGP].v = gg * b.x[HSMHV_Q_VGGP];
    I[HSMHV_I_IGGP].d[HSMHV_Q_VGGP] = gg;
    // The body conductances are read only with the network.
    const bool body = here->corbnet == 1;
    static constexpr struct {
        int index, q;
        double HSMHVblock::*r;
        double HSMHVblock::*g;
    } bodies[] = { { HSMHV_I_IBPB, HSMHV_Q_VBPB, &HSMHVblock::rbpb, &HSMHVblock::bodyConductanceB },
        { HSMHV_I_IBPDB, HSMHV_Q_VBPDB, &HSMHVblock::rbpd, &HSMHVblock::bodyConductanceD },
        { HSMHV_I_IBPSB, HSMHV_Q_VBPSB, &HSMHVblock::rbps, &HSMHVblock::bodyConductanceS } };
    for (const auto& r : bodies) {
        const double g = body && here->*r.r > 0.0 ? here->*r.g : 0.0;
        I[r.index].v = g * b.x[r.q];
        I[r.index].d[r.q] = g;
    }
    if (charges) {
        // The channel charges.
        HSMHVpair(&Q[HSMHV_C_QD], &Q[HSMHV_C_QS], e.qDrain, { e.qDrainDvds, e.qDrainDvgs, e.qDrainDvbs, e.qDrainDtemp },
            e.qSource, { e.qSourceDvds, e.qSourceDvgs, e.qSourceDvbs, e.qSourceDtemp }, mode, false);
        HSMHVsetInternal(&Q[HSMHV_C_QG], e.qGate, { e.qGateDvds, e.qGateDvgs, e.qGateDvbs, e.qGateDtemp }, mode);
        HSMHVsetInternal(&Q[HSMHV_C_QB], -(e.qDrain + e.qGate + e.qSource),
            { e.qBulkDvds, e.qBulkDvgs, e.qBulkDvbs, e.qBulkDtemp }, mode);
        HSMHVpair(&Q[HSMHV_C_QFD], &Q[HSMHV_C_QFS], e.qFringeDrain,
            { e.qFringeDrainDvdse, e.qFringeDrainDvgse, e.qFringeDrainDvbse, e.qFringeDrainDtemp }, e.qFringeSource,
            { e.qFringeSourceDvdse, e.qFringeSourceDvgse, e.qFringeSourceDvbse, e.qFringeSourceDtemp }, mode, true);
        // The junction charges are where the evaluation left them.
        const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
        Q[HSMHV_C_QBD].v = s0[HSMHV_st_qbd];
        Q[HSMHV_C_QBD].d[HSMHV_Q_VDBD] = e.capbd;
        Q[HSMHV_C_QBD].d[HSMHV_Q_T] = e.capbdDtemp;
        Q[HSMHV_C_QBS].v = s0[HSMHV_st_qbs];
        Q[HSMHV_C_QBS].d[HSMHV_Q_VSBS] = e.capbs;
        Q[HSMHV_C_QBS].d[HSMHV_Q_T] = e.capbsDtemp;
    }
    if (br->tempNode)
        HSMHVselfHeating(model, here, b, charges, br);
    if (br->nqs)
        HSMHVnonQuasiStatic(e, mode, b, charges, br);
}

} // namespace

void HSMHVbranchQuantities(const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* circuit,
    const HSMHVloadBiases& b, HSMHVbranches* br)
{
    // The charges only for a load that integrates them (and the trace,
    // which prints every entry).
    const bool trace = model->HSMHV_info >= 4;
    const bool charges = b.charges || trace;
    if (trace)
        std::memset(static_cast<void*>(br), 0, sizeof(*br));
    else
        HSMHVclearTerms(
            br, charges, std::make_index_sequence<HSMHV_I_COUNT>(), std::make_index_sequence<HSMHV_C_COUNT>());
    HSMHVfillBranches(model, here, circuit, b, charges, br);
    // No temperature node: nothing depends on the temperature rise.
    if (!br->tempNode) {
        for (HSMHVterm& t : br->current)
            t.d[HSMHV_Q_T] = 0.0;
        if (charges) {
            for (HSMHVterm& t : br->charge)
                t.d[HSMHV_Q_T] = 0.0;
        }
    }
}

void HSMHVpredictedCurrents(
    const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* circuit, HSMHVbranches* br)
{
    HSMHVclearPredicted(br, std::make_index_sequence<HSMHV_I_COUNT>());
    const HSMHVloadBiases stored {};
    HSMHVfillBranches(model, here, circuit, stored, false, br);
    if (!br->tempNode) {
        for (int k = 0; k < HSMHV_I_COUNT; k++) {
            if (HSMHVpredicted(k))
                br->current[k].d[HSMHV_Q_T] = 0.0;
        }
    }
}

namespace {

// Adds the derivatives of each row's currents, and of its charges times
// chargeFactor (none when it is 0), carried to the node columns. A zero
// derivative adds nothing: a sum that starts at +0 is never -0.
template <unsigned mask> inline void HSMHVcarryOf(double* row, const double* d, double sign)
{
    if constexpr (mask != 0u) {
        constexpr int q = std::countr_zero(mask);
        const double v = sign * d[q];
        row[HSMHVquantityPorts[q].a] += v;
        if constexpr (HSMHVquantityPorts[q].b >= 0)
            row[HSMHVquantityPorts[q].b] -= v;
        HSMHVcarryOf<mask & (mask - 1u)>(row, d, sign);
    }
}

template <std::size_t... k>
inline void HSMHVcarryCurrents(const HSMHVbranches& br, double (*g)[HSMHV_SS_COLUMNS], std::index_sequence<k...>)
{
    (HSMHVcarryOf<HSMHVcurrentQuantities[HSMHVrowCurrents[k].index]>(
         g[HSMHVrowCurrents[k].row], br.current[HSMHVrowCurrents[k].index].d, HSMHVrowCurrents[k].sign),
        ...);
}

template <std::size_t... k>
inline void HSMHVcarryCharges(
    const HSMHVbranches& br, double (*c)[HSMHV_SS_COLUMNS], double chargeFactor, std::index_sequence<k...>)
{
    (HSMHVcarryOf<HSMHVchargeQuantities[HSMHVrowCharges[k].index]>(c[HSMHVrowCharges[k].row],
         br.charge[HSMHVrowCharges[k].index].d, chargeFactor * HSMHVrowCharges[k].sign),
        ...);
}

void HSMHVcarryRows(const HSMHVbranches& br, double (*g)[HSMHV_SS_COLUMNS], double (*c)[HSMHV_SS_COLUMNS],
    double chargeFactor)
{
    HSMHVcarryCurrents(br, g, std::make_index_sequence<std::size(HSMHVrowCurrents)>());
    if (chargeFactor != 0.0)
        HSMHVcarryCharges(br, c, chargeFactor, std::make_index_sequence<std::size(HSMHVrowCharges)>());
}

} // namespace

void HSMHVmatrices(const HSMHVbranches& br, double (*g)[HSMHV_SS_COLUMNS], double (*c)[HSMHV_SS_COLUMNS])
{
    std::memset(g, 0, sizeof(double) * HSMHV_SS_ROWS * HSMHV_SS_COLUMNS);
    std::memset(c, 0, sizeof(double) * HSMHV_SS_ROWS * HSMHV_SS_COLUMNS);
    // The charges depend on no substrate voltage: the substrate column
    // holds conductances only.
    HSMHVcarryRows(br, g, c, 1.0);
}

namespace {

[[gnu::always_inline]] inline void HSMHVbuild(
    const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* c, const HSMHVloadBiases& b,
    HSMHVbranches* br)
{
    const unsigned form = HSMHVdcFormOf(model, here);
    if (model->HSMHV_info >= 4 || (b.charges && (c->mode & initSmallSignal))) {
        HSMHVbranchQuantities(model, here, c, b, br);
    } else {
        // The DC form reads no temperature derivative without the
        // temperature node, and of the terms only what HSMHVclearDc
        // leaves right.
        HSMHVdcClears[form](br, b.charges);
        HSMHVfillBranches(model, here, c, b, b.charges, br);
    }
    br->dcForm = form;
}

[[gnu::always_inline]] inline ErrorCode HSMHVfinish(
    const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* c, const HSMHVloadBiases& b, HSMHVbranches* br)
{
    if (model->HSMHV_info >= 4)
        HSMHVtraceReturned(model, here->record, c, *br);
    if (b.charges) {
        if (ErrorCode error = HSMHVcharges(here, c, b, br))
            return error;
    }
    if (b.charges && (c->mode & initSmallSignal)) {
        HSMHVinstance* record = here->record;
        HSMHVmatrices(*br, record->smallSignalConductance, record->smallSignalCapacitance);
        if (!br->nqs) {
            for (int r = R_QI; r <= R_QB; r++) {
                for (int k = 0; k < HSMHV_SS_COLUMNS; k++)
                    record->smallSignalConductance[r][k] = record->smallSignalCapacitance[r][k] = 0.0;
            }
        }
        record->smallSignalStored = 1;
        HSMHVstreamSmallSignal(model, record);
        return ERR_OK;
    }
    HSMHVloadDc(model, here, c, *br, b);
    return ERR_OK;
}

} // namespace

void HSMHVbuildBranches(
    const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* c, const HSMHVloadBiases& b,
    HSMHVbranches* br)
{
    HSMHVbuild(model, here, c, b, br);
}

ErrorCode HSMHVfinishBranches(
    const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* c, const HSMHVloadBiases& b, HSMHVbranches* br)
{
    return HSMHVfinish(model, here, c, b, br);
}

ErrorCode HSMHVloadBranches(const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* c, const HSMHVloadBiases& b)
{
    HSMHVbranches br;
    HSMHVbuild(model, here, c, b, &br);
    return HSMHVfinish(model, here, c, b, &br);
}

namespace {

// The bypass's predictions from the branches HSMHVbuildBranches made of
// the stored evaluation. Those hold of each current what its DC form
// reads; what the form leaves out is an exact zero in the full set of
// terms (a current the orientation or the nodes switch off, a quantity
// the current cannot depend on, the temperature without its node), and
// adding a zero to a sum changes at most the sign of a zero result, which
// the tests' absolute values cannot see. The sums take the terms in the
// order of the convergence test's (HSMHVpredictedTerms).
template <unsigned mask, std::size_t... j>
inline double HSMHVpredictedHat(const HSMHVterm& x, const double* dx, std::index_sequence<j...>)
{
    double h = x.v;
    (((mask & HSMHVbit(HSMHVpredictedOrder[j])) != 0u
             ? (void)(h += x.d[HSMHVpredictedOrder[j]] * dx[HSMHVpredictedOrder[j]])
             : (void)0),
        ...);
    return h;
}

template <unsigned form, std::size_t t>
inline void HSMHVpredictTerm(const HSMHVbranches& br, const double* dx, double* value, double* hat)
{
    constexpr HSMHVpredictedTerm p = HSMHVpredictedTerms[t];
    constexpr unsigned mask = HSMHVdcCurrentMask(form, static_cast<std::size_t>(p.index));
    if constexpr (mask != 0u) {
        const HSMHVterm& x = br.current[p.index];
        constexpr double sign = p.sign;
        value[p.test] += sign * x.v;
        hat[p.test] += sign * HSMHVpredictedHat<mask>(x, dx, std::make_index_sequence<std::size(HSMHVpredictedOrder)>());
    }
}

template <unsigned form, std::size_t... t>
void HSMHVpredictTerms(const HSMHVbranches& br, const double* dx, double* value, double* hat, std::index_sequence<t...>)
{
    (HSMHVpredictTerm<form, t>(br, dx, value, hat), ...);
}

template <unsigned form> void HSMHVpredictForm(const HSMHVbranches& br, const double* dx, double* value, double* hat)
{
    HSMHVpredictTerms<form>(br, dx, value, hat, std::make_index_sequence<std::size(HSMHVpredictedTerms)>());
}

using HSMHVpredictFunction = void (*)(const HSMHVbranches&, const double*, double*, double*);
template <std::size_t... f>
constexpr std::array<HSMHVpredictFunction, sizeof...(f)> HSMHVpredictTable(std::index_sequence<f...>)
{
    return { &HSMHVpredictForm<static_cast<unsigned>(f)>... };
}
constexpr std::array<HSMHVpredictFunction, HSMHV_DC_FORMS> HSMHVpredictForms
    = HSMHVpredictTable(std::make_index_sequence<HSMHV_DC_FORMS>());

} // namespace

void HSMHVbypassPredictions(const HSMHVbranches& br, const double* dx, double* value, double* hat)
{
    HSMHVpredictForms[br.dcForm](br, dx, value, hat);
}
