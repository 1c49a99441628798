// BSIM1, the first-generation short-channel MOSFET: threshold with
// two-term body effect and drain-induced lowering (eta), a mobility
// interpolated quadratically in vds between its values at 0 and at vdd,
// gate-field and velocity-saturation degradation (ugs, uds), a
// subthreshold current joined to strong inversion by a parallel law, a
// charge-conserving channel-charge model with two partitions, overlap and
// bulk junction capacitances and drain and source series resistances.
// There is no temperature dependence: the thermal voltage is that of
// 300.15 K whatever the circuit temperature.
//
// Phases:
//   B1prepare   model and instance defaults, 35 state slots, the internal
//               nodes "<inst>#drain" and "<inst>#source" (rsh nrd, rsh nrs
//               non-zero), 22 matrix elements; BSIM3unprepare removes the
//               nodes again;
//   B1temp      Cox, the size-dependent parameters P0 + lP/Lu + wP/Wu of
//               every instance, the overlap capacitances and conductances;
//   B1load      the shared short-channel load (bsim_load.h) over
//               B1modelEquations;
//   B2convCheck, B1trunc, B1loadAc, B1loadPz, B1noiseEval, B1distortion
//               as their slots say.
#pragma once

#include "circuit/circuit.h"
#include "circuit/distortion.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/bsim_common.h"
#include "devices/mos/common/bsim_params.h"
#include "devices/mos/common/mos_constants.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <type_traits>

struct Bsim1Model : BsimModelHead {
    // Ids 101 to 161: each size-dependent parameter P with its length and
    // width terms lP and wP; dl, dw, muz and tox alone.
    double vfb, lvfb, wvfb, phi, lphi, wphi, k1, lk1, wk1, k2, lk2, wk2, eta, leta, weta, x2e, lx2e, wx2e, x3e, lx3e,
        wx3e, dl, dw, muz, x2mz, lx2mz, wx2mz, mus, lmus, wmus, x2ms, lx2ms, wx2ms, x3ms, lx3ms, wx3ms, u0, lu0, wu0,
        x2u0, lx2u0, wx2u0, u1, lu1, wu1, x2u1, lx2u1, wx2u1, x3u1, lx3u1, wx3u1, n0, ln0, wn0, nb, lnb, wnb, nd, lnd,
        wnd, tox;
    double cox; // F/cm^2, from tox in micrometres (B1temp)
    double temp;
    double vdd;
    double cgso;
    double cgdo;
    double cgbo;
    int xpart; // 0 or 1: the drain's share of the channel charge
    double rsh, js, pb, mj, mjsw, pbsw, cj, cjsw, wdf, dell, kf, af;
    unsigned given[3]; // ids 101 to 177 at bit id - 101, then kf, af, the type
};

enum : int { B1_KF_GIVEN = 77, B1_AF_GIVEN = 78, B1_TYPE_GIVEN = 79 };

// Noise sources of one instance, in the order of their suffixes "_rd",
// "_rs", "_id", "_1overf" and "" (the total).
enum : int { BSIM_NOISE_SOURCES = BSIM_NOISE_SOURCE_COUNT };

// The Taylor coefficients of the distortion setup: the gate, bulk and
// drain charges and the drain current in (vgs, vbs, vds) of the real
// orientation (the three first-order terms, then the kernels' order), and
// the two junctions.
struct Bsim1Distortion {
    double qgFirst[3];
    DistoCoefficients qg;
    double qbFirst[3];
    DistoCoefficients qb;
    double qdFirst[3];
    DistoCoefficients qd;
    double idFirst[3];
    DistoCoefficients id;
    double gbs, gbs2, gbs3;
    double gbd, gbd2, gbd3;
};

struct Bsim1Instance : BsimInstanceHead {
    // The size-dependent parameters of B1temp.
    double vfb, phi, k1, k2, eta, x2e, x3e;
    double betaZero, betaZeroB, betaVdd, betaVddB, betaVddD;
    double ugs, ugsB, uds, udsB, udsD;
    double n0, nB, nD;
    double gdOverlap, gsOverlap, gbOverlap; // Weff cgdo, Weff cgso, l cgbo
    double vt0;
    unsigned given[1]; // the bits below
    BsimElements el; // the matrix elements, in the order prepare obtains them
    Bsim1Distortion disto;
    double noiseLastLogDensity[BSIM_NOISE_SOURCES];
    double noiseOutputIntegral[BSIM_NOISE_SOURCES];
    double noiseInputIntegral[BSIM_NOISE_SOURCES];
};

static_assert(std::is_trivial_v<Bsim1Model> && std::is_trivial_v<Bsim1Instance>);

// Instance given bits.
enum : int {
    B1_L_GIVEN = 1,
    B1_W_GIVEN = 2,
    B1_M_GIVEN = 3,
    B1_AD_GIVEN = 4,
    B1_AS_GIVEN = 5,
    B1_NRD_GIVEN = 6,
    B1_NRS_GIVEN = 7,
    B1_PD_GIVEN = 8,
    B1_PS_GIVEN = 9,
    B1_ICVBS_GIVEN = 12,
    B1_ICVDS_GIVEN = 13,
    B1_ICVGS_GIVEN = 14,
};

// Instance parameter ids (BSIM2 uses the same).
enum : int {
    B1_W = 1,
    B1_L = 2,
    B1_AS = 3,
    B1_AD = 4,
    B1_PS = 5,
    B1_PD = 6,
    B1_NRS = 7,
    B1_NRD = 8,
    B1_OFF = 9,
    B1_IC_VBS = 10,
    B1_IC_VDS = 11,
    B1_IC_VGS = 12,
    B1_IC = BSIM_IC,
    B1_M = 14,
};

// Model parameter ids of the rows with a side effect.
enum : int { B1_MOD_XPART = 167, B1_MOD_NMOS = 178, B1_MOD_PMOS = 179 };

enum : int { B1_INSTANCE_PARAM_COUNT = 14, B1_MODEL_PARAM_COUNT = 81 };

// The tables, the set, model set and initial conditions from the tables'
// rows and the family's rules on the kind's given bits, and the entry
// points (bsim_params.h).
BSIM_KIND_DECLS(BSIM1, B1, Bsim1Instance, Bsim1Model);
ErrorCode B1distortionSetup(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B1distortion(int mode, ModelHeader* head, CircuitRecord* circuit);

// One evaluation at (vds >= 0, vbs, vgs) of the n-channel form; the
// charges only when the circuit's mode needs them.
BsimEval B1modelEquations(const Bsim1Instance* here, const Bsim1Model* model, const CircuitRecord* circuit,
    double vds, double vbs, double vgs);
