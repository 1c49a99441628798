// The records of the B3SOI family (B3SOIPD, B3SOIFD, B3SOIDD): one model
// record and one size record for every kind of the family,
// the union of their fields, so that the family writes each parameter once
// (b3soi_model_rows.h) and each kind's code reads only its own fields.
//
// The model keeps one field per base parameter, named by its keyword (vtho
// is vth0), the selectors as ints, and the binned coefficients as three
// arrays in the order of the family's binned list. Given flags are bits of
// `given`, numbered from the kind's table (DEVderiveGiven) and asked by
// field; nothing clears them.
//
// A size record holds the values of one geometry key (w, l, rth0, cth0) of
// a model, built by the temperature pass and shared by the instances with
// that key; each pass frees the records of the one before.
#pragma once

#include "circuit/device.h"

#include <type_traits>

// The kinds of the family, one bit each, as the rows' version masks name
// them.
enum : unsigned { B3SOI_PD = 1, B3SOI_FD = 2, B3SOI_DD = 4 };

// The binned values of the family list (b3soi_model_rows.h), and the
// words of given bits the kinds' model tables use.
enum : int { B3SOI_BINNED_COUNT = 104, B3SOI_MODEL_GIVEN_WORDS = 15 };

struct B3SOIsizeParam {
    // The key: the instance's w and l, rth0 and cth0.
    double width, length, rth0, cth0;
    // The binned values, in the order of the binned list.
    double nch, nsub, ngate, vth0, k1, k1w1, k1w2, k2, k3, k3b, kb1, w0, nlx, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w;
    double u0, ua, ub, uc, vsat, a0, ags, b0, b1, keta, ketas, a1, a2, rdsw, prwb, prwg, wr, nfactor, dwg, dwb, voff;
    double eta0, etab, dsub, cit, cdsc, cdscb, cdscd, pclm, pdiblc1, pdiblc2, pdiblcb, drout, pvag, delta, alpha0;
    double fbjtii, beta0, beta1, beta2, vdsatii0, lii, esatii, sii0, sii1, sii2, siid, agidl, bgidl, ngidl, ntun;
    double ndiode, nrecf0, nrecr0, isbjt, isdif, isrec, istun, vrec0, vtun0, nbjt, lbjt0, vabjt, aely, ahli, vsdfb;
    double vsdth, delvt, acde, moin;
    double vbsa, delp, kb3, dvbd0, dvbd1, abp, mxc, adice0, aii, bii, cii, dii, alpha1, edl, kbjt1;
    // Model values copied unbinned; several are changed in place (vbx,
    // vbm, gamma1, gamma2).
    double at, gamma1, gamma2, vbx, vbm, xt, kt1, kt1l, kt2, ua1, ub1, uc1, ute, prt, cgsl, cgdl, ckappa, cf, clc, cle;
    // Offsets and effective dimensions, the diode widths (drain and source
    // side, for the currents and for the charges), the CLM factor of the
    // charges.
    double dlIV, dwIV, dlCV, dwCV, leff, weff, leffCV, weffCV, leffCVbody, leffCVbackgate;
    double drainDiodeWidth, sourceDiodeWidth, drainDiodeWidthCV, sourceDiodeWidthCV, clcFactor;
    // At the nominal and the circuit temperature.
    double uaNom, ubNom, ucNom, u0temp, vsattemp, rds0, rdsWidthScale, isbjtT, isdifT, isrecT, istunT, ahliT;
    // Thermal network and body resistance of the geometry.
    double rthScaled, cthScaled, rbodyScaled;
    // Threshold-voltage values.
    double phi, sqrtPhi, phiSqrtPhi, depWidth0, sqrtDepWidth0, litl, vbi, depCap0, vbsClamp, k1Eff, vfb;
    double sceTheta0, routTheta, vfbZeroBias, substrateVfb, oxideRatio, debyeLength;
    // Overlap capacitances of the geometry.
    double cgsoTotal, cgdoTotal, cgeoTotal;
    // Parasitic bipolar factors.
    double bjtLeffFactor, bjtLenPowN, difLenFactor, vEarly;
    // The least substrate capacitance per area this record was built with.
    double csdmin;
    // B3SOIFD and B3SOIDD: the sidewall capacitances of the last instance
    // that used the record.
    double sourceSidewallCap, drainSidewallCap;
    B3SOIsizeParam* next;
};

static_assert(std::is_trivial_v<B3SOIsizeParam>);

struct B3SOImodel {
    ModelHeader header;
    int type; // +1 n-channel, -1 p-channel (nmos, pmos)
    int mobmod, capmod, noimod, shmod, binunit, paramchk, igmod;
    // The capacitance and noise models the evaluation uses (a value out of
    // range is replaced, the asked one stays), and whether its warning was
    // printed.
    int capmodUsed, noimodUsed, capmodWarned, noimodWarned;
    // One field per real base parameter.
    double version, tox, dtoxcv, cdsc, cdscb, cdscd, cit, nfactor, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate;
    double gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2, dvt0w, dvt1w;
    double dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, delta, rdsw, prwg, prwb, prt, eta0;
    double etab, pclm, pdiblc1, pdiblc2, pdiblcb, pvag, wr, dwg, dwb, b0, b1, alpha0, tbox, tsi, xj, kb1, rth0, cth0;
    double ngidl, agidl, bgidl, ndiode, istun, xbjt, xdif, xrec, xtun, wth0, rhalo, ntox, toxref, ebg, vevb;
    double alphagb1, betagb1, vgb1, vecb, alphagb2, betagb2, vgb2, toxqm, voxh, deltavox, k1w1, k1w2, ketas, dwbc;
    double beta0, beta1, beta2, vdsatii0, tii, lii, sii0, sii1, sii2, siid, fbjtii, esatii, ntun, nrecf0, nrecr0;
    double isbjt, isdif, isrec, ln, vrec0, vtun0, nbjt, lbjt0, ldif0, vabjt, aely, ahli, rbody, rbsh, tt, ndif;
    double vsdfb, vsdth, csdmin, asd, ntrecf, ntrecr, dlcb, fbody, tcjswg, tpbswg, acde, moin, delvt, dlbg, cgsl;
    double cgdl, ckappa, cf, clc, cle, dwc, dlc, tnom, cgso, cgdo, cgeo, xpart, rsh, mjswg, pbswg, cjswg, csdesw;
    double lint, ll, llc, lln, lw, lwc, lwn, lwl, lwlc, wint, wl, wlc, wln, ww, wwc, wwn, wwl, wwlc;
    // The parameters of B3SOIFD and B3SOIDD only.
    double kb3, dvbd0, dvbd1, vbsa, delp, adice0, abp, mxc, aii, bii, cii, dii, edl, kbjt1, alpha1;
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[B3SOI_BINNED_COUNT];
    double widthCoef[B3SOI_BINNED_COUNT];
    double crossCoef[B3SOI_BINNED_COUNT];
    // Derived: buried and gate oxide capacitance per area, thermal voltage
    // at the circuit temperature, sqrt(3 tox) of the short-channel terms.
    double cbox, vtm, cox, toxFactor;
    // B3SOIFD and B3SOIDD: the film's capacitance and charge per area (the
    // effective ones after vbsa), the film and box in series, the DICE
    // factor, and the band gap at Tnom.
    double csi, csiEff, cboxt, adiceFactor, qsi, qsiEff, eg0;
    // Flicker noise.
    double noia, noib, noic, em, ef, af, kf, noif;
    B3SOIsizeParam* sizeList;
    unsigned given[B3SOI_MODEL_GIVEN_WORDS];
};

static_assert(std::is_trivial_v<B3SOImodel>);
