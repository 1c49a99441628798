// The model and size records of the BSIM3 family, one for its four
// versions (the 3.0, 3.1, 3.2 and 3.3 kinds): the union of their fields,
// named by keyword (vtho is vth0), so that the family's rows
// (b3_model_rows.h) and its shared steps name each field once. A version
// reads only the fields of its rows and its own derived values; the others
// stay 0. The fields come in the order of the 3.3 kind, whose load the
// bench times; what the other versions add follows.
//
// Given flags are one bit per distinct parameter of the version's table
// (derived from its rows, asked by field: B3given); nothing clears them.
#pragma once

#include "circuit/device.h"
#include "devices/common/dev_parallel_cost.h"

#include <type_traits>

// The distinct binned values of the family's list, and the given words of
// the largest table (3.2's).
enum : int { B3_BINNED_COUNT = 83, B3_MODEL_GIVEN_WORDS = 13 };

// The values of one drawn size (w, l) of a model: the binned values by
// keyword and what the temperature pass derives from them.
struct B3sizeParams {
    double Width; // the drawn size of the instances that share the record
    double Length;
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate, gamma1;
    double gamma2, vbx;
    double vbi; // built-in potential
    double vbm;
    double vbsc; // lower limit of the body bias
    double xt;
    double phi; // surface potential
    double litl; // characteristic length
    double k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0;
    double ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, vfb, delta, rdsw;
    double rds0; // series resistance per width at temperature
    double prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pscbe1, pscbe2, pvag, wr, dwg, dwb;
    double b0, b1, alpha0, alpha1, beta0, elm, cgsl, cgdl, ckappa, cf, clc, cle, vfbcv, noff, voffcv, acde;
    double moin;
    double dw, dl, leff, weff, dwc, dlc, leffCV, weffCV, abulkCVfactor;
    double cgso, cgdo, cgbo, tconst, u0temp, vsattemp, sqrtPhi, phis3, Xdep0, sqrtXdep0, theta0vb0, thetaRout;
    double cdep0, vfbzb, ldeb, k1ox, k2ox;
    // The drain current's terms of the size and temperature alone, formed
    // once after the threshold values (B3drainTerms).
    double lateralShift; // k1ox (sqrt(1 + nlx / leff) - 1) sqrtPhi
    double kt1Length; // kt1 + kt1l / leff
    double tempRatio; // T / Tnom - 1
    double widthShift; // tox phi / (weff + w0)
    double b0Width; // b0 / (weff + b1)
    double driveRatio; // -cox / (vtm cdep0)
    double subthresholdScale; // vtm cdep0 / cox
    double scbeKnee; // pscbe1 litl / B3_EXP_THRESHOLD
    double scbeCeiling; // B3_MAX_EXP leff / pscbe2 (pscbe2 > 0)
    double substrateScale; // (alpha0 + alpha1 leff) / leff (substrateOn)
    double substrateKnee; // beta0 / B3_EXP_THRESHOLD
    int substrateOn; // alpha0 + alpha1 leff and beta0 both positive
    B3sizeParams* next;
};

// A value with its gate, drain and bulk derivatives as a plain record
// (a DevDual kept in a trivial instance record).
struct B3dualValue {
    double v, g, d, b;
};

// The terms of an instance's drain current that follow from its oriented
// body bias alone (with its size record and its temperature values),
// kept from its last evaluation: the next one at the same body bias, to
// the bit, takes them as they are (a bulk tied to its source sees the same
// bias in every iteration; 0 and -0 are the same bias unless Vbseff was
// raised to it). The same operations on the same operands give the same
// bits, so taking them changes no result. valid is cleared by
// every temperature pass (a new size record, new temperature values).
struct B3bodyTerms {
    double vbs; // the oriented body bias they were formed at
    int valid;
    // Vbseff was raised to vbs: its value then carries the sign of a zero
    // vbs, and only the same bits of vbs give the same terms.
    int raised;
    double thetavth; // dvt0 Theta0
    B3dualValue vbseff, phis, sqrtPhis, theta0;
    B3dualValue vthBody; // the threshold without its DIBL shift
    B3dualValue etaDibl; // eta theta0vb0, the DIBL shift per Vds
    B3dualValue depletionSwing; // nfactor EPSSI / Xdep
    B3dualValue cdscBody; // cdsc + cdscb Vbseff
    B3dualValue abulk0Bare, dAbulkDvg; // Abulk0 before its floor, and its gate slope
    B3dualValue abulk0; // Abulk0 after its floor and keta
    B3dualValue ketaFactor;
};

struct BSIM3instance;

struct B3model {
    ModelHeader header;
    int type; // 1 n-channel, -1 p-channel (nmos, pmos)
    int mobMod, capMod, noiMod, acnqsMod, binUnit, paramChk;
    char* version; // 3.2, 3.3: versionText when given, else the default's
    char* versionText; // the model's copy of the given text (the reader's goes with its next value)
    // One field per base parameter, named by its keyword (vtho is vth0).
    double tox, toxm, cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch;
    double ngate, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2;
    double dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, tnom, cgso;
    double cgdo, cgbo, xpart, elm, delta, rsh, rdsw, prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2;
    double pdiblcb, pscbe1, pscbe2, pvag, js, jsw, pb, nj, xti, mj, pbsw, mjsw, pbswg, mjswg, cj, vfbcv, vfb;
    double cjsw, cjswg, tpb, tcj, tpbsw, tcjsw, tpbswg, tcjswg, acde, moin, noff, voffcv, lintnoi, lint, ll;
    double llc, lln, lw, lwc, lwn, lwl, lwlc, lmin, lmax, wr, wint, dwg, dwb, wl, wlc, wln, ww, wwc, wwn;
    double wwl, wwlc, wmin, wmax, b0, b1, cgsl, cgdl, ckappa, cf, clc, cle, dwc, dlc, alpha0, alpha1, beta0;
    double ijth;
    // The binning coefficients by group, at the places of the family's
    // binned list (B3bin).
    double lengthCoef[B3_BINNED_COUNT];
    double widthCoef[B3_BINNED_COUNT];
    double crossCoef[B3_BINNED_COUNT];
    // Derived by setup and the temperature pass.
    double vtm, cox, vcrit, factor1, PhiB, PhiBSW, PhiBSWG;
    double jctTempSatCurDensity, jctSidewallTempSatCurDensity;
    double unitAreaTempJctCap, unitLengthSidewallTempJctCap, unitLengthGateSidewallTempJctCap;
    // The selectors the evaluation uses: capMod and noiMod, or their
    // defaults 3 and 1 when given out of range (the asked values stay).
    int capModUsed, noiModUsed;
    double noia, noib, noic, em, ef, af, kf;
    B3sizeParams* sizeParamList;
    // 3.3: every BSIM3 instance of the circuit, the same in every model.
    int instanceCount;
    BSIM3instance** instanceArray;
    DEVparallelCost parallelCost; // what the parallel load measured (the first model's is used)
    unsigned given[B3_MODEL_GIVEN_WORDS]; // the bits of the version's table (B3given)
    // 3.0 and 3.1: the model's non-quasi-static selector.
    int nqsMod;
    // 3.1: the version number as given.
    double versionNumber;
    // 3.2: the area calculation method and its parameters (hdif is 3.1's
    // junction extension too), the size corrections, and the revision of
    // the version text (324, 323, 322, 32, or 0 for any other).
    int acm, versionCode;
    double hdif, ldif, ld, rd, rs, rdc, rsc, xl, xw;
    // 3.2: the junction values at temperature, kept apart from cj, cjsw and
    // cjswg for every revision.
    double criticalVoltage, depletionFactor, pbAtTemp, pbswAtTemp, pbswgAtTemp;
    double jsAtTemp, jswAtTemp, cjAtTemp, cjswAtTemp, cjswgAtTemp;
};

static_assert(std::is_trivial_v<B3model> && std::is_trivial_v<B3sizeParams>);
