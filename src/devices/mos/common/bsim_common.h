// What the two short-channel kinds (BSIM1, BSIM2) share: the heads of
// their model and instance records, the result of one evaluation of their
// equations, and the step that turns the intrinsic capacitances, the
// overlap and junction capacitances into the stamped charge conductances
// (B1chargeCapacitances). Both kinds keep the same 35 state slots, so the
// convergence test (B2convCheck, bsim_conv.h) and the truncation (B1trunc,
// dev_charge_trunc.h) serve both.
//
// Capacitance convention: cXyb = d qX / d V(y), the bulk the reference, so
// that cXsb = -(cXgb + cXdb + d qX / d vbs) with vds, vgs, vbs independent.
#pragma once

#include "circuit/circuit.h"
#include "circuit/param.h"
#include "devices/common/dev_mos.h"
#include "devices/mos/common/mos_constants.h"
#include "devices/mos/common/mos_record.h"

#include <type_traits>

struct BsimModelHead {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel; 0 until prepare
};

struct BsimInstanceHead {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    double l;
    double w;
    double m;
    double ad;
    double as;
    double nrd;
    double nrs;
    double pd;
    double ps;
    double sourceConductance; // 1 / (rsh nrs), 0 without the resistance
    double drainConductance;
    double icVbs;
    double icVds;
    double icVgs;
    double von;   // of the last evaluation, times the channel type
    double vdsat; // likewise
    int off;
    int mode; // +1 vds >= 0 at the last evaluation, -1 drain and source exchanged
    double drainVcrit;  // Vtm ln(Vtm / (sqrt 2 Isd)), the junction limiting's bound
    double sourceVcrit; // likewise with Iss
};

// The matrix elements (mos_record.h: MosElements in the order prepare
// obtains them, and the merged-stamp plan of the real load).
struct BsimElements {
    MosElements at;
    MosStampPlan stamps;
};

static_assert(std::is_trivial_v<BsimModelHead> && std::is_trivial_v<BsimInstanceHead>);


// The state slots of both kinds, from stateBase.
enum : int {
    BSIM_VBD = 0,
    BSIM_VBS = 1,
    BSIM_VGS = 2,
    BSIM_VDS = 3,
    BSIM_CD = 4, // mode Ids - cbd
    BSIM_CBS = 5,
    BSIM_CBD = 6,
    BSIM_GM = 7,
    BSIM_GDS = 8,
    BSIM_GMBS = 9,
    BSIM_GBD = 10,
    BSIM_GBS = 11,
    BSIM_QB = 12,
    BSIM_CQB = 13,
    BSIM_QG = 14,
    BSIM_CQG = 15,
    BSIM_QD = 16,
    BSIM_CQD = 17,
    BSIM_CGGB = 18,
    BSIM_CGDB = 19,
    BSIM_CGSB = 20,
    BSIM_CBGB = 21,
    BSIM_CBDB = 22,
    BSIM_CBSB = 23,
    BSIM_CAPBD = 24,
    BSIM_CAPBS = 26,
    BSIM_CDGB = 28,
    BSIM_CDDB = 29,
    BSIM_CDSB = 30,
    BSIM_QBS = 33,
    BSIM_QBD = 34,
    BSIM_STATE_COUNT = 35,
};

// One evaluation of a kind's equations at (vds >= 0, vbs, vgs) in the
// n-channel form: the drain current, its conductances, the intrinsic
// charges and their nine capacitances (0 when the mode needs no charges),
// the threshold and the saturation voltage.
struct BsimEval {
    double gm, gds, gmbs;
    double qg, qb, qd;
    double cggb, cgdb, cgsb;
    double cbgb, cbdb, cbsb;
    double cdgb, cddb, cdsb;
    double ids;
    double von;
    double vdsat;
};

// Whether the mode needs the charges: transient or AC, the small-signal
// initialisation, or the transient operating point with initial conditions.
inline bool BSIMneedsCharges(int mode)
{
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal)) ||
        ((mode & modeTransientOp) && (mode & useInitialConditions));
}

// The capacitances of one instance at one point, in the orientation the
// charges are taken in: the overlaps, the junctions, then the intrinsic
// gate, bulk and drain rows.
struct BsimCapacitances {
    double cgdo, cgso, cgbo;
    double capbd, capbs;
    double cggb, cgdb, cgsb;
    double cbgb, cbdb, cbsb;
    double cdgb, cddb, cdsb;
};

// The twelve integration-scaled conductances of the charges.
struct BsimChargeConductances {
    double gcggb, gcgdb, gcgsb;
    double gcbgb, gcbdb, gcbsb;
    double gcdgb, gcddb, gcdsb;
    double gcsgb, gcsdb, gcssb;
};

// The conductances, times the first integration coefficient, and the
// charges with the overlap charges added: qg += Cgdo vgd + Cgso vgs +
// Cgbo vgb, qb -= Cgbo vgb, qd -= Cgdo vgd, qs = -(qg + qb + qd).
BsimChargeConductances B1chargeCapacitances(const CircuitRecord* circuit, const BsimCapacitances& caps, double vgd,
    double vgs, double vgb, double* qg, double* qb, double* qd, double* qs);

// The given bits of the three initial voltages of a kind.
struct BsimIcBits {
    int vds;
    int vgs;
    int vbs;
};

// Each initial voltage not given becomes the difference of the solution at
// its terminal and the source terminal (the terminals, not the internal
// nodes, and not times the channel type).
void BSIMinitialCond(const double* x, BsimInstanceHead* here, const unsigned* given, const BsimIcBits& bits);

// Noise sources of one instance: the drain and source resistances, the
// channel, the flicker noise and the instance's total.
enum : int { BSIM_NOISE_SOURCE_COUNT = 5 };

// The instance id of the "ic" vector in both kinds.
enum : int { BSIM_IC = 13 };
