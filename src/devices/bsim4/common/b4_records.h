// The model and size records of the BSIM4 family, one for its four
// versions (4.4, 4.5, 4.6 and 4.7 kinds): the union of their fields, named
// by keyword (vtho is vth0), so that the family's rows
// (b4_model_rows.h) and its shared steps name each field once. A version
// reads only the fields of its rows; the others stay 0.
//
// Given flags are one bit per distinct parameter of the version's table
// (derived from its rows, asked by field); nothing clears them.
#pragma once

#include "circuit/device.h"
#include "devices/common/dev_parallel_cost.h"

#include <type_traits>

// The versions, one bit each, as the rows' version masks name them.
enum : unsigned {
    B4_V44 = 1,
    B4_V45 = 2,
    B4_V46 = 4,
    B4_V47 = 8,
    B4_SINCE45 = B4_V45 | B4_V46 | B4_V47,
    B4_SINCE46 = B4_V46 | B4_V47,
};

// The distinct binned values of the family's list, and the given words
// of the largest table (4.7's).
enum : int { B4_BINNED_COUNT = 156, B4_MODEL_GIVEN_WORDS = 28 };

// The values of one drawn size (l, w, nf) of a model, made by the
// temperature pass and shared by the instances of that size.
struct B4sizeParams {
    // The key, as the instances give it (w not divided by nf).
    double width, length, nf;
    // Offsets and effective dimensions.
    double dl, dw, dlc, dwc, dwj, leff, weff, leffCV, weffCV, weffCJ;
    // The binned values (B4modelRows::binned).
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, ndep, nsd, phin;
    double ngate, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, dvtp0, dvtp1, lpe0;
    double dvtp2, dvtp3, dvtp4, dvtp5, tnfactor, teta0, tvoffcv, rgidl, kgidl, fgidl, rgisl, kgisl, fgisl;
    double lpeb, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, ud;
    double ud1, up, lp, u0, eu, ucs, ute, ucste, voff, tvoff, minv, minvcv, vfb, delta, rdsw, rsw, rdw;
    double prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, fprout, pdits, pditsd, pscbe1;
    double pscbe2, pvag, wr, dwg, dwb, b0, b1, alpha0, alpha1, beta0, agidl, bgidl, cgidl, egidl, agisl;
    double bgisl, cgisl, egisl, aigc, bigc, cigc, aigs, bigs, cigs, aigd, bigd, cigd, aigbacc, bigbacc;
    double cigbacc, aigbinv, bigbinv, cigbinv, nigc, nigbacc, nigbinv, ntox, eigbinv, pigcd, poxedge;
    double xrcrg1, xrcrg2, lambda, vtl, xn, vfbsdoff, tvfbsdoff, kvth0we, k2we, ku0we, cgsl, cgdl;
    double ckappas, ckappad, cf, clc, cle, vfbcv, noff, voffcv, acde, moin;
    // Derived values.
    double vbi, phi, sqrtPhi, phiSqrtPhi, xdep0, sqrtXdep0, litl, vfbsd, cdep0, ldeb, k1ox, theta0vb0;
    double thetaRout, vfbzbFactor, abulkCvFactor, cgsoTotal, cgdoTotal, cgboTotal, u0temp, vsattemp;
    double rds0, rdswmin0, rd0, rdwmin0, rs0, rswmin0, toxRatio, toxRatioEdge, aechvb, bechvb;
    double aechvbEdgeS, aechvbEdgeD, bechvbEdge, mstar, mstarcv, voffcbn, voffcbncv, tfactor;
    double ku0Geom, kvth0Geom, ku0Temp, rhoRef, invOdRef, lc;
    double vgsteffVth; // written again by every instance of the size (mobmod 3)
    double dvtp2factor; // dvtp5 + dvtp2 leff^-dvtp3, written again by every instance (4.7)
    // 4.4 and 4.5: the binned source/drain tunnelling values (4.6 and 4.7
    // take them apart in their defaults) and the edge tunnelling factor.
    double aigsd, bigsd, cigsd, aechvbEdge;
    // 4.4: the gate-tunnelling length offset, and the threshold and
    // flat-band values of the size (the instance copies them, with the
    // stress shift of 4.3 and 4.4).
    double dlcig, k2ox, vbsc, vtfbphi1, vtfbphi2, vfbzb;
    B4sizeParams* next;
};

static_assert(std::is_trivial_v<B4sizeParams>);

struct B4model {
    ModelHeader header;
    int polarity; // +1 n-channel, -1 p-channel (nmos, pmos)
    int cvchargemod, capmod, diomod, rdsmod, trnqsmod, acnqsmod, mobmod, rbodymod, rgatemod, permod, geomod, fnoimod, tnoimod, mtrlmod, igcmod, igbmod, tempmod, paramchk, binunit;
    int mtrlcompatmod, gidlmod; // 4.7
    int versionCode; // 4.4: 421, 430, 440, or 420 for a text not recognised (the prepare's)
    char* version; // versionText when given, else the default text
    char* versionText; // the model's own copy of the card's text, freed with the model
    // One field per real base parameter, in the order of the 4.7 table.
    double eot, vddeot, tempeot, leffeot, weffeot, ados, bdos, toxe, toxp, toxm, toxref, dtox, epsrox, cdsc, cdscb;
    double cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, phig, epsrgate, easub, epsrsub, ni0sub, bg0sub;
    double tbgasub, tbgbsub, nsub, ndep, nsd, phin, ngate, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2;
    double k3, k3b, w0, dvtp0, dvtp1, lpe0, lpeb, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua;
    double ua1, ub, ub1, uc, uc1, ud, ud1, up, lp, u0, eu, ucs, ute, ucste, voff, minv, minvcv, voffl, voffcvl;
    double tnom, cgso, cgdo, cgbo, xpart, delta, rsh, rdsw, rdswmin, rsw, rdw, rdwmin, rswmin, prwg, prwb, prt;
    double eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, fprout, pdits, pditsl, pditsd, pscbe1, pscbe2, pvag, jss;
    double jsws, jswgs, pbs, njs, xtis, mjs, pbsws, mjsws, pbswgs, mjswgs, cjs, cjsws, cjswgs, jsd, jswd, jswgd;
    double pbd, njd, xtid, mjd, pbswd, mjswd, pbswgd, mjswgd, cjd, cjswd, cjswgd, vfbcv, vfb, tpb, tcj, tpbsw;
    double tcjsw, tpbswg, tcjswg, acde, moin, noff, voffcv, dmcg, dmci, dmdg, dmcgt, xgw, xgl, rshg, ngcon, xrcrg1;
    double xrcrg2, lambda, vtl, lc, xn, vfbsdoff, tvfbsdoff, tvoff, lintnoi, lint, ll, llc, lln, lw, lwc, lwn;
    double lwl, lwlc, lmin, lmax, wr, wint, dwg, dwb, wl, wlc, wln, ww, wwc, wwn, wwl, wwlc, wmin, wmax, b0, b1;
    double cgsl, cgdl, ckappas, ckappad, cf, clc, cle, dwc, dlc, xw, xl, dlcig, dlcigd, dwj, alpha0, alpha1, beta0;
    double agidl, bgidl, cgidl, egidl, agisl, bgisl, cgisl, egisl, aigc, bigc, cigc, aigsd, bigsd, cigsd, aigs;
    double bigs, cigs, aigd, bigd, cigd, aigbacc, bigbacc, cigbacc, aigbinv, bigbinv, cigbinv, nigc, nigbinv;
    double nigbacc, ntox, eigbinv, pigcd, poxedge, ijthdfwd, ijthsfwd, ijthdrev, ijthsrev, xjbvd, xjbvs, bvd;
    double bvs, jtss, jtsd, jtssws, jtsswd, jtsswgs, jtsswgd, jtweff, njts, njtssw, njtsswg, njtsd, njtsswd, njtsswgd;
    double xtss, xtsd, xtssws, xtsswd, xtsswgs, xtsswgd, tnjts, tnjtssw, tnjtsswg, tnjtsd, tnjtsswd, tnjtsswgd;
    double vtss, vtsd, vtssws, vtsswd, vtsswgs, vtsswgd, gbmin, rbdb, rbpb, rbsb, rbps, rbpd, rbps0, rbpsl, rbpsw;
    double rbpsnf, rbpd0, rbpdl, rbpdw, rbpdnf, rbpbx0, rbpbxl, rbpbxw, rbpbxnf, rbpby0, rbpbyl, rbpbyw, rbpbynf;
    double rbsbx0, rbsby0, rbdbx0, rbdby0, rbsdbxl, rbsdbxw, rbsdbxnf, rbsdbyl, rbsdbyw, rbsdbynf, saref, sbref;
    double wlod, ku0, kvsat, kvth0, tku0, llodku0, wlodku0, llodvth, wlodvth, lku0, wku0, pku0, lkvth0, wkvth0;
    double pkvth0, stk2, lodk2, steta0, lodeta0, web, wec, kvth0we, k2we, ku0we, scref, wpemod, lkvth0we, lk2we;
    double lku0we, wkvth0we, wk2we, wku0we, pkvth0we, pk2we, pku0we, noia, noib, noic, tnoia, tnoib, rnoia, rnoib;
    double ntnoi, em, ef, af, kf;
    // The 4.7 additions.
    double dvtp2, dvtp3, dvtp4, dvtp5, tnfactor, teta0, tvoffcv, rgidl, kgidl, fgidl, rgisl, kgisl, fgisl, tnoic, rnoic;
    // The binning coefficients by group, at the places of the family's
    // binned list (B4bin).
    double lengthCoef[B4_BINNED_COUNT];
    double widthCoef[B4_BINNED_COUNT];
    double crossCoef[B4_BINNED_COUNT];
    // The temperature pass: thermal voltages at tnom and T, the band gap at
    // tnom, the oxide capacitances per area, the junction limiting voltage.
    double vtm0, vtm, eg0, coxe, coxp, vcrit, factor1;
    // Junction saturation current densities at T (bottom, sidewall, gate edge).
    double sJctTempSatCurDensity, sJctSidewallTempSatCurDensity, sJctGateSidewallTempSatCurDensity;
    double dJctTempSatCurDensity, dJctSidewallTempSatCurDensity, dJctGateSidewallTempSatCurDensity;
    // Junction capacitances per area or length at T.
    double sUnitAreaTempJctCap, dUnitAreaTempJctCap;
    double sUnitLengthSidewallTempJctCap, dUnitLengthSidewallTempJctCap;
    double sUnitLengthGateSidewallTempJctCap, dUnitLengthGateSidewallTempJctCap;
    // Junction built-in potentials at T.
    double phiBS, phiBSWS, phiBSWGS, phiBD, phiBSWD, phiBSWGD;
    // Trap-assisted tunnelling emission coefficients at T.
    double njtsTemp, njtsswTemp, njtsswgTemp, njtsdTemp, njtsswdTemp, njtsswgdTemp;
    B4sizeParams* sizeParamsList;
    // The kinds that evaluate in parallel (4.6, 4.7): every instance of the
    // kind in the circuit, the same array in every model (DEVbuildInstanceArray).
    int instanceCount;
    void* instanceArray;
    DEVparallelCost parallelCost; // what the parallel load measured (the first model's is used)
    unsigned given[B4_MODEL_GIVEN_WORDS]; // the bits of the version's table (DEVisGiven)
};

static_assert(std::is_trivial_v<B4model>);
