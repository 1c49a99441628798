// The BSIM4v6 kind (model version 4.6): the model, instance and size
// records, the parameter ids and given bits, and the kind's operations.
//
// The model keeps one field per base parameter, named by its keyword (vtho
// is vth0), and the binned coefficients as three arrays in the order of the
// binned keyword list (vtho again left out). Given flags are one bit per
// distinct parameter; nothing clears them.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/bsim4/bsim4v6/bsim4v6_ids.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/bsim4/bsim4v6/bsim4v6_stamps.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

enum : int { BSIM4v6_MODEL_GIVEN_WORDS = 26, BSIM4v6_INSTANCE_GIVEN_WORDS = 2 };

struct BSIM4v6instance;

// The values of one drawn size (l, w, nf) of a model, made by the
// temperature pass and shared by the instances of that size.
struct BSIM4v6sizeParams {
    // The key, as the instances give it (w not divided by nf).
    double width, length, nf;
    // Offsets and effective dimensions.
    double dl, dw, dlc, dwc, dwj, leff, weff, leffCV, weffCV, weffCJ;
    // The binned values (BSIM4v6binnedFields), in the binned list's order.
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, ndep, nsd, phin;
    double ngate, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, dvtp0, dvtp1, lpe0;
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
    BSIM4v6sizeParams* next;
};

static_assert(std::is_trivial_v<BSIM4v6sizeParams>);

struct BSIM4v6model {
    ModelHeader header;
    int polarity; // +1 n-channel, -1 p-channel (nmos, pmos)
    int cvchargemod, capmod, diomod, rdsmod, trnqsmod, acnqsmod, mobmod, rbodymod, rgatemod, permod, geomod, fnoimod, tnoimod, mtrlmod, igcmod, igbmod, tempmod, paramchk, binunit;
    char* version; // versionText when given, else the default text
    char* versionText; // the model's own copy of the card's text, freed with the model
    // One field per real base parameter, in table order.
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
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[BSIM4v6_BINNED_COUNT];
    double widthCoef[BSIM4v6_BINNED_COUNT];
    double crossCoef[BSIM4v6_BINNED_COUNT];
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
    BSIM4v6sizeParams* sizeParamsList;
    int instanceCount; // every BSIM4v6 instance of the circuit, the same in every model
    BSIM4v6instance** instanceArray;
    unsigned given[BSIM4v6_MODEL_GIVEN_WORDS]; // the BSIM4v6_..._GIVEN bits
};

static_assert(std::is_trivial_v<BSIM4v6model>);

struct BSIM4v6instance {
    InstanceHeader header; // terminals: drain, gate, source, bulk
    // Internal nodes (equation numbers; a node not made is its terminal's).
    int dNodePrime, gNodePrime, gNodeMid, sNodePrime, bNodePrime, dbNode, sbNode, qNode;
    double l, w, ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double sa, sb, sd, sca, scb, scc, sc, rbdb, rbsb, rbpb, rbps, rbpd, delvto, xgw, ngcon;
    double icVDS, icVGS, icVBS, m, nf;
    int off;
    int modeSign; // +1 normal, -1 drain and source exchanged in the last evaluation
    int trnqsmod, acnqsmod, rbodymod, rgatemod, geomod, rgeomod, min;
    // The operating point of the last evaluation (asked by keyword).
    double vth, vdsat, gtau, gcrg, qinv;
    double id, ibs, ibd, isub, igidl, igisl, igs, igd, igb, igcs, igcd;
    double gm, gds, gmbs, gbd, gbs;
    double cgg, cgd, cgs, cbg, cbd, cbs, cdg, cdd, cds, csg, csd, css, cgb, cdb, csb, cbb, capbd, capbs;
    double qg, qb, qd, qs;
    // The temperature pass: stress- and well-corrected values, the
    // threshold and flat-band values, the overlap capacitances.
    double u0temp, vsattemp, vth0, eta0, k2;
    double vfb, vtfbphi1, vtfbphi2, vbsc, k2ox, vfbzb;
    double cgsoEff, cgdoEff;
    // Body resistance conductances and the gate electrode's.
    double grbdb, grbpb, grbps, grbsb, grbpd, grgeltd;
    // Effective junction perimeters and areas.
    double pseff, pdeff, aseff, adeff;
    // Junction linearisation points: source, then drain.
    double xExpBVS, vjsmFwd, ivjsmFwd, sslpFwd, vjsmRev, ivjsmRev, sslpRev;
    double xExpBVD, vjdmFwd, ivjdmFwd, dslpFwd, vjdmRev, ivjdmRev, dslpRev;
    // Trap-assisted tunnelling saturation currents at T.
    double sjctTempRevSatCur, djctTempRevSatCur, sswTempRevSatCur, dswTempRevSatCur;
    double sswgTempRevSatCur, dswgTempRevSatCur;
    double nstar; // subthreshold factor (mobmod 3 or mtrlmod 1)
    BSIM4v6sizeParams* sizeParams;
    unsigned given[BSIM4v6_INSTANCE_GIVEN_WORDS]; // the BSIM4v6_INST_..._GIVEN bits
    SparseElement* elements[B4_ELEMENT_COUNT]; // by B4Element, taken by the setup
    // --- Written by the evaluation (bsim4v6_eval*.cpp), read by the bypass,
    // the convergence test, the stamp and the asks. Terminal-frame
    // derivatives of the leakage currents, mode-frame ones of the channel
    // and substrate currents.
    double stamp[BSIM4v6_STAMP_COUNT]; // the stamp values of the last evaluation, times m (next to the elements)
    double gIsubB, gIsubG, gIsubD;
    double gIgidlD, gIgidlG, gIgidlS, gIgidlB, gIgislD, gIgislG, gIgislS, gIgislB;
    double gIgcsG, gIgcsD, gIgcsS, gIgcsB, gIgcdG, gIgcdD, gIgcdS, gIgcdB;
    double gIgsG, gIgsS, gIgdG, gIgdD, gIgbG, gIgbD, gIgbS, gIgbB;
    double gstot, gstotD, gstotG, gstotS, gstotB, gdtot, gdtotD, gdtotG, gdtotS, gdtotB;
    double gcrgD, gcrgG, gcrgS, gcrgB;
    double thetavth, vgsEff, vgdEff, dvgsEffDvg, dvgdEffDvg, vgsteff, grdsw, abulk, ueff, esatL, vdseff;
    double abovVgst2Vtm, idovVds;
    double qgdoEff, qgsoEff;
    double qchqs, cqgb, cqdb, cqsb, cqbb, taunet, gtg, gtd, gts, gtb;
    // The noise slot's values by source, the total last (bsim4v6_noise.cpp).
    double noiseLnLastDensity[14], noiseOutIntegral[14], noiseInIntegral[14];
};

static_assert(std::is_trivial_v<BSIM4v6instance>);

// Instance parameter ids; 11 to 13 set the initial voltages one by one and
// the ids from 945 on without a row ask nodes, states and conductances.
enum : int {
    BSIM4v6_W = 1, BSIM4v6_L = 2, BSIM4v6_AS = 3, BSIM4v6_AD = 4, BSIM4v6_PS = 5, BSIM4v6_PD = 6,
    BSIM4v6_NRS = 7, BSIM4v6_NRD = 8, BSIM4v6_OFF = 9, BSIM4v6_IC = 10, BSIM4v6_IC_VDS = 11,
    BSIM4v6_IC_VGS = 12, BSIM4v6_IC_VBS = 13, BSIM4v6_TRNQSMOD = 14, BSIM4v6_RBODYMOD = 15,
    BSIM4v6_RGATEMOD = 16, BSIM4v6_GEOMOD = 17, BSIM4v6_RGEOMOD = 18, BSIM4v6_NF = 19, BSIM4v6_MIN = 20,
    BSIM4v6_ACNQSMOD = 22, BSIM4v6_RBDB = 23, BSIM4v6_RBSB = 24, BSIM4v6_RBPB = 25, BSIM4v6_RBPS = 26,
    BSIM4v6_RBPD = 27, BSIM4v6_SA = 28, BSIM4v6_SB = 29, BSIM4v6_SD = 30, BSIM4v6_DELVTO = 31,
    BSIM4v6_XGW = 32, BSIM4v6_NGCON = 33, BSIM4v6_SCA = 34, BSIM4v6_SCB = 35, BSIM4v6_SCC = 36,
    BSIM4v6_SC = 37, BSIM4v6_M = 38,
    BSIM4v6_DNODE = 945, BSIM4v6_GNODEEXT = 946, BSIM4v6_SNODE = 947, BSIM4v6_BNODE = 948,
    BSIM4v6_DNODEPRIME = 949, BSIM4v6_GNODEPRIME = 950, BSIM4v6_GNODEMID = 952, BSIM4v6_SNODEPRIME = 953,
    BSIM4v6_BNODEPRIME = 954, BSIM4v6_DBNODE = 955, BSIM4v6_SBNODE = 956, BSIM4v6_VBD = 957,
    BSIM4v6_VBS = 958, BSIM4v6_VGS = 959, BSIM4v6_VDS = 960, BSIM4v6_CD = 961, BSIM4v6_CBS = 962,
    BSIM4v6_CBD = 963, BSIM4v6_GM = 964, BSIM4v6_GDS = 965, BSIM4v6_GMBS = 966, BSIM4v6_GBD = 967,
    BSIM4v6_GBS = 968, BSIM4v6_QB = 969, BSIM4v6_CQB = 970, BSIM4v6_QG = 971, BSIM4v6_CQG = 972,
    BSIM4v6_QD = 973, BSIM4v6_CQD = 974, BSIM4v6_CGGB = 975, BSIM4v6_CGDB = 976, BSIM4v6_CGSB = 977,
    BSIM4v6_CBGB = 978, BSIM4v6_CAPBD = 979, BSIM4v6_CAPBS = 981, BSIM4v6_CDGB = 983, BSIM4v6_CDDB = 984,
    BSIM4v6_CDSB = 985, BSIM4v6_VON = 986, BSIM4v6_VDSAT = 987, BSIM4v6_QBS = 988, BSIM4v6_QBD = 989,
    BSIM4v6_SOURCECONDUCT = 990, BSIM4v6_DRAINCONDUCT = 991, BSIM4v6_CBDB = 992, BSIM4v6_CBSB = 993,
    BSIM4v6_CSUB = 994, BSIM4v6_QINV = 995, BSIM4v6_IGIDL = 996, BSIM4v6_CSGB = 997, BSIM4v6_CSDB = 998,
    BSIM4v6_CSSB = 999, BSIM4v6_CGBB = 1000, BSIM4v6_CDBB = 1001, BSIM4v6_CSBB = 1002, BSIM4v6_CBBB = 1003,
    BSIM4v6_QS = 1004, BSIM4v6_IGISL = 1005, BSIM4v6_IGS = 1006, BSIM4v6_IGD = 1007, BSIM4v6_IGB = 1008,
    BSIM4v6_IGCS = 1009, BSIM4v6_IGCD = 1010, BSIM4v6_QDEF = 1011, BSIM4v6_GCRG = 1013, BSIM4v6_GTAU = 1014,
};

// The instance's state slots read by the ask.
enum : int {
    BSIM4v6_STATE_VBD = 0, BSIM4v6_STATE_VBS = 1, BSIM4v6_STATE_VGS = 2, BSIM4v6_STATE_VDS = 3,
    BSIM4v6_STATE_CQB = 12, BSIM4v6_STATE_CQG = 14, BSIM4v6_STATE_CQD = 16, BSIM4v6_STATE_QBS = 19,
    BSIM4v6_STATE_QBD = 21, BSIM4v6_STATE_QDEF = 27,
};

// The instance given bits: every settable parameter but off, then the
// three initial voltages.
enum : int {
    BSIM4v6_INST_L_GIVEN, BSIM4v6_INST_W_GIVEN, BSIM4v6_INST_M_GIVEN, BSIM4v6_INST_NF_GIVEN,
    BSIM4v6_INST_SA_GIVEN, BSIM4v6_INST_SB_GIVEN, BSIM4v6_INST_SD_GIVEN, BSIM4v6_INST_SCA_GIVEN,
    BSIM4v6_INST_SCB_GIVEN, BSIM4v6_INST_SCC_GIVEN, BSIM4v6_INST_SC_GIVEN, BSIM4v6_INST_MIN_GIVEN,
    BSIM4v6_INST_AD_GIVEN, BSIM4v6_INST_AS_GIVEN, BSIM4v6_INST_PD_GIVEN, BSIM4v6_INST_PS_GIVEN,
    BSIM4v6_INST_NRD_GIVEN, BSIM4v6_INST_NRS_GIVEN, BSIM4v6_INST_RBDB_GIVEN, BSIM4v6_INST_RBSB_GIVEN,
    BSIM4v6_INST_RBPB_GIVEN, BSIM4v6_INST_RBPS_GIVEN, BSIM4v6_INST_RBPD_GIVEN, BSIM4v6_INST_DELVTO_GIVEN,
    BSIM4v6_INST_XGW_GIVEN, BSIM4v6_INST_NGCON_GIVEN, BSIM4v6_INST_TRNQSMOD_GIVEN,
    BSIM4v6_INST_ACNQSMOD_GIVEN, BSIM4v6_INST_RBODYMOD_GIVEN, BSIM4v6_INST_RGATEMOD_GIVEN,
    BSIM4v6_INST_GEOMOD_GIVEN, BSIM4v6_INST_RGEOMOD_GIVEN, BSIM4v6_INST_ICVDS_GIVEN,
    BSIM4v6_INST_ICVGS_GIVEN, BSIM4v6_INST_ICVBS_GIVEN, BSIM4v6_INST_GIVEN_COUNT,
};
static_assert(BSIM4v6_INST_GIVEN_COUNT <= 32 * BSIM4v6_INSTANCE_GIVEN_WORDS);

enum : int { BSIM4v6_INSTANCE_PARAM_COUNT = 81, BSIM4v6_MODEL_PARAM_COUNT = 824 };

extern const DevParamTable<BSIM4v6instance> BSIM4v6instanceTable;
extern const DevParamTable<BSIM4v6model> BSIM4v6modelTable;
extern const DevTableView BSIM4v6instanceView;
extern const DevTableView BSIM4v6modelView;
extern const std::array<ParamDescriptor, BSIM4v6_INSTANCE_PARAM_COUNT> BSIM4v6instanceParams;
extern const std::array<ParamDescriptor, BSIM4v6_MODEL_PARAM_COUNT> BSIM4v6modelParams;
extern const int BSIM4v6instanceParamCount;
extern const int BSIM4v6modelParamCount;

ErrorCode BSIM4v6setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM4v6setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM4v6ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM4v6modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The first stage of the prepare: the model parameters not given take
// their defaults (the circuit's tnom among them, in kelvin); out-of-range
// selectors are repaired with a warning on standard output.
void BSIM4v6modelDefaults(BSIM4v6model* model, double circuitTnom);

// The prepare and pole-zero prepare: defaults, 29 state slots per owned
// instance, the internal nodes, the 70 elements, the thread count and the
// shared instance array.
ErrorCode BSIM4v6prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The temperature pass: model values, size records, instance values and
// the parameter check ("bsim4v6.out"); 7 after a fatal finding.
ErrorCode BSIM4v6temp(ModelHeader* head, CircuitRecord* circuit);

extern DeviceDescriptor BSIM4v6descriptor;
