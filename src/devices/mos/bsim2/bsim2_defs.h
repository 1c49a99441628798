// BSIM2, the second-generation short-channel MOSFET: threshold with body
// and drain terms, an effective gate drive that joins the subthreshold
// exponential to strong inversion through a cubic spline (between vglow
// and vghigh), mobility with a tanh transition in vds between its low-field
// and saturation values, velocity saturation, a hot-electron output
// conductance, a charge model split 40/60 in saturation, overlap and bulk
// junction capacitances and drain and source series resistances. The
// thermal voltage is (temp + 273) 8.625e-5 V from the model's own temp,
// whatever the circuit temperature.
//
// Phases:
//   B2prepare   as BSIM1's (bsim_setup.h), with BSIM2's defaults;
//   B2temp      Cox, the doubled limits, Vtm, and one size-dependent
//               parameter set per drawn (w, l), kept in a list owned by the
//               model and made anew at every temperature pass;
//   B2load      the shared short-channel load (bsim_load.h) over
//               B2modelEquations;
//   B2convCheck, B1trunc, B2loadAc, B2loadPz, B2noiseEval as their slots say.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/bsim_common.h"
#include "devices/mos/common/bsim_params.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <type_traits>

// The size-dependent parameters of every instance of one drawn size.
struct Bsim2Sizes {
    double w, l; // the keys: the drawn width and length
    double vfb, phi, k1, k2, eta0, etaB;
    double beta0, beta0B, betas0, betasB, beta20, beta2B, beta2G, beta30, beta3B, beta3G, beta40, beta4B, beta4G;
    double ua0, uaB, ub0, ubB, u10, u1B, u1D;
    double n0, nB, nD, vof0, vofB, vofD, ai0, aiB, bi0, biB, vghigh, vglow;
    double gdOverlap, gsOverlap, gbOverlap; // Weff cgdo, Weff cgso, Leff cgbo
    double sqrtPhi, phis3;                  // sqrt(phi), phi sqrt(phi)
    double coxWL, oneThirdCoxWL, twoThirdCoxWL;
    double bsb; // betasB - beta0B - vdd (beta3B - vdd beta4B)
    double vt0;
    Bsim2Sizes* next;
};

struct Bsim2Model : BsimModelHead {
    // Ids 101 to 215: each size-dependent parameter P with its length and
    // width terms lP and wP; dl, dw, mu0 and tox alone.
    double vfb, lvfb, wvfb, phi, lphi, wphi, k1, lk1, wk1, k2, lk2, wk2, eta0, leta0, weta0, etab, letab, wetab, dl, dw,
        mu0, mu0b, lmu0b, wmu0b, mus0, lmus0, wmus0, musb, lmusb, wmusb, mu20, lmu20, wmu20, mu2b, lmu2b, wmu2b,
        mu2g, lmu2g, wmu2g, mu30, lmu30, wmu30, mu3b, lmu3b, wmu3b, mu3g, lmu3g, wmu3g, mu40, lmu40, wmu40, mu4b,
        lmu4b, wmu4b, mu4g, lmu4g, wmu4g, ua0, lua0, wua0, uab, luab, wuab, ub0, lub0, wub0, ubb, lubb, wubb, u10,
        lu10, wu10, u1b, lu1b, wu1b, u1d, lu1d, wu1d, n0, ln0, wn0, nb, lnb, wnb, nd, lnd, wnd, vof0, lvof0, wvof0,
        vofb, lvofb, wvofb, vofd, lvofd, wvofd, ai0, lai0, wai0, aib, laib, waib, bi0, lbi0, wbi0, bib, lbib, wbib,
        vghigh, lvghigh, wvghigh, vglow, lvglow, wvglow, tox;
    double cox; // F/cm^2, from tox in micrometres (B2temp)
    double temp; // degrees Celsius
    double vdd, vdd2;
    double vgg, vgg2;
    double vbb, vbb2;
    double cgso, cgdo, cgbo;
    double vtm; // (temp + 273) 8.625e-5
    double rsh, js, pb, mj, mjsw, pbsw, cj, cjsw, wdf, dell, kf, af;
    int xpart;
    Bsim2Sizes* sizes; // the list of parameter sets, owned by the model
    unsigned given[5]; // ids 101 to 233 at bit id - 101, then kf, af, the type
};

enum : int { B2_KF_GIVEN = 133, B2_AF_GIVEN = 134, B2_TYPE_GIVEN = 135 };

struct Bsim2Instance : BsimInstanceHead {
    Bsim2Sizes* sizes; // the set of the instance's drawn size (the model's)
    unsigned given[1]; // the bits below
    BsimElements el; // the matrix elements, in the order prepare obtains them
    double noiseLastLogDensity[BSIM_NOISE_SOURCE_COUNT];
    double noiseOutputIntegral[BSIM_NOISE_SOURCE_COUNT];
    double noiseInputIntegral[BSIM_NOISE_SOURCE_COUNT];
};

static_assert(std::is_trivial_v<Bsim2Model> && std::is_trivial_v<Bsim2Instance> && std::is_trivial_v<Bsim2Sizes>);

// Instance given bits.
enum : int {
    B2_L_GIVEN = 0,
    B2_W_GIVEN = 1,
    B2_M_GIVEN = 2,
    B2_AD_GIVEN = 3,
    B2_AS_GIVEN = 4,
    B2_NRD_GIVEN = 5,
    B2_NRS_GIVEN = 6,
    B2_PD_GIVEN = 7,
    B2_PS_GIVEN = 8,
    B2_ICVBS_GIVEN = 11,
    B2_ICVDS_GIVEN = 12,
    B2_ICVGS_GIVEN = 13,
};

// Model parameter ids of the rows with a side effect.
enum : int { B2_MOD_XPART = 223, B2_MOD_NMOS = 234, B2_MOD_PMOS = 235 };

enum : int { B2_INSTANCE_PARAM_COUNT = 14, B2_MODEL_PARAM_COUNT = 137 };

// The tables, the set, model set and initial conditions from the tables'
// rows and the family's rules on the kind's given bits, and the entry
// points (bsim_params.h).
BSIM_KIND_DECLS(BSIM2, B2, Bsim2Instance, Bsim2Model);
ErrorCode B2freeAll(ModelHeader** head);

// One evaluation at (vds >= 0, vbs, vgs) of the n-channel form; the
// charges only when the circuit's mode needs them.
BsimEval B2modelEquations(const Bsim2Instance* here, const Bsim2Model* model, const CircuitRecord* circuit,
    double vds, double vbs, double vgs);
