// The BSIM4 kind (model version 4.7): the model, instance and size
// records, the parameter ids and given bits, and the kind's operations.
// The records name their fields as the 4.6 kind does (the family's shared
// steps read them by name); the 4.7 additions are fields of their own.
//
// The model keeps one field per base parameter, named by its keyword (vtho
// is vth0), and the binned coefficients as three arrays in the order of the
// binned keyword list (vtho again left out). Given flags are one bit per
// distinct parameter; nothing clears them.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/bsim4/bsim4/bsim4_ids.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/bsim4/bsim4v6/bsim4v6_stamps.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

enum : int { BSIM4_MODEL_GIVEN_WORDS = 28, BSIM4_INSTANCE_GIVEN_WORDS = 2 };

struct BSIM4instance;

// The values of one drawn size (l, w, nf) of a model, made by the
// temperature pass and shared by the instances of that size.
struct BSIM4sizeParams {
    // The key, as the instances give it (w not divided by nf).
    double width, length, nf;
    // Offsets and effective dimensions.
    double dl, dw, dlc, dwc, dwj, leff, weff, leffCV, weffCV, weffCJ;
    // The binned values (BSIM4binnedFields), in the binned list's order.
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
    double dvtp2factor; // dvtp5 + dvtp2 leff^-dvtp3, written again by every instance
    BSIM4sizeParams* next;
};

static_assert(std::is_trivial_v<BSIM4sizeParams>);

struct BSIM4model {
    ModelHeader header;
    int polarity; // +1 n-channel, -1 p-channel (nmos, pmos)
    int cvchargemod, capmod, diomod, rdsmod, trnqsmod, acnqsmod, mobmod, rbodymod, rgatemod, permod, geomod, fnoimod, tnoimod, mtrlmod, igcmod, igbmod, tempmod, paramchk, binunit;
    int mtrlcompatmod, gidlmod;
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
    // The 4.7 additions.
    double dvtp2, dvtp3, dvtp4, dvtp5, tnfactor, teta0, tvoffcv, rgidl, kgidl, fgidl, rgisl, kgisl, fgisl, tnoic, rnoic;
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[BSIM4_BINNED_COUNT];
    double widthCoef[BSIM4_BINNED_COUNT];
    double crossCoef[BSIM4_BINNED_COUNT];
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
    BSIM4sizeParams* sizeParamsList;
    int instanceCount; // every BSIM4 instance of the circuit, the same in every model
    BSIM4instance** instanceArray;
    unsigned given[BSIM4_MODEL_GIVEN_WORDS]; // the BSIM4_..._GIVEN bits
};

static_assert(std::is_trivial_v<BSIM4model>);

struct BSIM4instance {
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
    BSIM4sizeParams* sizeParams;
    unsigned given[BSIM4_INSTANCE_GIVEN_WORDS]; // the BSIM4_INST_..._GIVEN bits
    SparseElement* elements[B4_ELEMENT_COUNT]; // by B4Element, taken by the setup
    // --- Written by the evaluation (the 4.6 engine), read by the bypass,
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
    // tnoimod 2's channel conductance and the charge-centroid oxide
    // capacitance, kept by the evaluation for the noise.
    double noiseChannelConductance, centroidCox;
    // The noise sources' state (the thirteen, ".corl" and the total).
    double noiseLnLastDensity[15], noiseOutIntegral[15], noiseInIntegral[15];
};

static_assert(std::is_trivial_v<BSIM4instance>);

// Instance parameter ids; 11 to 13 set the initial voltages one by one and
// the ids from 945 on without a row ask nodes, states and conductances.
enum : int {
    BSIM4_W = 1, BSIM4_L = 2, BSIM4_AS = 3, BSIM4_AD = 4, BSIM4_PS = 5, BSIM4_PD = 6,
    BSIM4_NRS = 7, BSIM4_NRD = 8, BSIM4_OFF = 9, BSIM4_IC = 10, BSIM4_IC_VDS = 11,
    BSIM4_IC_VGS = 12, BSIM4_IC_VBS = 13, BSIM4_TRNQSMOD = 14, BSIM4_RBODYMOD = 15,
    BSIM4_RGATEMOD = 16, BSIM4_GEOMOD = 17, BSIM4_RGEOMOD = 18, BSIM4_NF = 19, BSIM4_MIN = 20,
    BSIM4_ACNQSMOD = 22, BSIM4_RBDB = 23, BSIM4_RBSB = 24, BSIM4_RBPB = 25, BSIM4_RBPS = 26,
    BSIM4_RBPD = 27, BSIM4_SA = 28, BSIM4_SB = 29, BSIM4_SD = 30, BSIM4_DELVTO = 31,
    BSIM4_XGW = 32, BSIM4_NGCON = 33, BSIM4_SCA = 34, BSIM4_SCB = 35, BSIM4_SCC = 36,
    BSIM4_SC = 37, BSIM4_M = 38,
    BSIM4_DNODE = 945, BSIM4_GNODEEXT = 946, BSIM4_SNODE = 947, BSIM4_BNODE = 948,
    BSIM4_DNODEPRIME = 949, BSIM4_GNODEPRIME = 950, BSIM4_GNODEMID = 952, BSIM4_SNODEPRIME = 953,
    BSIM4_BNODEPRIME = 954, BSIM4_DBNODE = 955, BSIM4_SBNODE = 956, BSIM4_VBD = 957,
    BSIM4_VBS = 958, BSIM4_VGS = 959, BSIM4_VDS = 960, BSIM4_CD = 961, BSIM4_CBS = 962,
    BSIM4_CBD = 963, BSIM4_GM = 964, BSIM4_GDS = 965, BSIM4_GMBS = 966, BSIM4_GBD = 967,
    BSIM4_GBS = 968, BSIM4_QB = 969, BSIM4_CQB = 970, BSIM4_QG = 971, BSIM4_CQG = 972,
    BSIM4_QD = 973, BSIM4_CQD = 974, BSIM4_CGGB = 975, BSIM4_CGDB = 976, BSIM4_CGSB = 977,
    BSIM4_CBGB = 978, BSIM4_CAPBD = 979, BSIM4_CAPBS = 981, BSIM4_CDGB = 983, BSIM4_CDDB = 984,
    BSIM4_CDSB = 985, BSIM4_VON = 986, BSIM4_VDSAT = 987, BSIM4_QBS = 988, BSIM4_QBD = 989,
    BSIM4_SOURCECONDUCT = 990, BSIM4_DRAINCONDUCT = 991, BSIM4_CBDB = 992, BSIM4_CBSB = 993,
    BSIM4_CSUB = 994, BSIM4_QINV = 995, BSIM4_IGIDL = 996, BSIM4_CSGB = 997, BSIM4_CSDB = 998,
    BSIM4_CSSB = 999, BSIM4_CGBB = 1000, BSIM4_CDBB = 1001, BSIM4_CSBB = 1002, BSIM4_CBBB = 1003,
    BSIM4_QS = 1004, BSIM4_IGISL = 1005, BSIM4_IGS = 1006, BSIM4_IGD = 1007, BSIM4_IGB = 1008,
    BSIM4_IGCS = 1009, BSIM4_IGCD = 1010, BSIM4_QDEF = 1011, BSIM4_GCRG = 1013, BSIM4_GTAU = 1014,
};

// The instance's state slots read by the ask.
enum : int {
    BSIM4_STATE_VBD = 0, BSIM4_STATE_VBS = 1, BSIM4_STATE_VGS = 2, BSIM4_STATE_VDS = 3,
    BSIM4_STATE_CQB = 12, BSIM4_STATE_CQG = 14, BSIM4_STATE_CQD = 16, BSIM4_STATE_QBS = 19,
    BSIM4_STATE_QBD = 21, BSIM4_STATE_QDEF = 27,
};

// The instance given bits: every settable parameter but off, then the
// three initial voltages.
enum : int {
    BSIM4_INST_L_GIVEN, BSIM4_INST_W_GIVEN, BSIM4_INST_M_GIVEN, BSIM4_INST_NF_GIVEN,
    BSIM4_INST_SA_GIVEN, BSIM4_INST_SB_GIVEN, BSIM4_INST_SD_GIVEN, BSIM4_INST_SCA_GIVEN,
    BSIM4_INST_SCB_GIVEN, BSIM4_INST_SCC_GIVEN, BSIM4_INST_SC_GIVEN, BSIM4_INST_MIN_GIVEN,
    BSIM4_INST_AD_GIVEN, BSIM4_INST_AS_GIVEN, BSIM4_INST_PD_GIVEN, BSIM4_INST_PS_GIVEN,
    BSIM4_INST_NRD_GIVEN, BSIM4_INST_NRS_GIVEN, BSIM4_INST_RBDB_GIVEN, BSIM4_INST_RBSB_GIVEN,
    BSIM4_INST_RBPB_GIVEN, BSIM4_INST_RBPS_GIVEN, BSIM4_INST_RBPD_GIVEN, BSIM4_INST_DELVTO_GIVEN,
    BSIM4_INST_XGW_GIVEN, BSIM4_INST_NGCON_GIVEN, BSIM4_INST_TRNQSMOD_GIVEN,
    BSIM4_INST_ACNQSMOD_GIVEN, BSIM4_INST_RBODYMOD_GIVEN, BSIM4_INST_RGATEMOD_GIVEN,
    BSIM4_INST_GEOMOD_GIVEN, BSIM4_INST_RGEOMOD_GIVEN, BSIM4_INST_ICVDS_GIVEN,
    BSIM4_INST_ICVGS_GIVEN, BSIM4_INST_ICVBS_GIVEN, BSIM4_INST_GIVEN_COUNT,
};
static_assert(BSIM4_INST_GIVEN_COUNT <= 32 * BSIM4_INSTANCE_GIVEN_WORDS);

enum : int { BSIM4_INSTANCE_PARAM_COUNT = 81, BSIM4_MODEL_PARAM_COUNT = 880 };

extern const DevParamTable<BSIM4instance> BSIM4instanceTable;
extern const DevParamTable<BSIM4model> BSIM4modelTable;
extern const DevTableView BSIM4instanceView;
extern const DevTableView BSIM4modelView;
extern const std::array<ParamDescriptor, BSIM4_INSTANCE_PARAM_COUNT> BSIM4instanceParams;
extern const std::array<ParamDescriptor, BSIM4_MODEL_PARAM_COUNT> BSIM4modelParams;
extern const int BSIM4instanceParamCount;
extern const int BSIM4modelParamCount;

ErrorCode BSIM4setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM4setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM4ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM4modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The first stage of the prepare: the model parameters not given take
// their defaults (the circuit's tnom among them, in kelvin); out-of-range
// selectors are repaired with a warning on standard output.
void BSIM4modelDefaults(BSIM4model* model, double circuitTnom);

// The prepare and pole-zero prepare: defaults, 29 state slots per owned
// instance, the internal nodes, the 70 elements, the thread count and the
// shared instance array.
ErrorCode BSIM4prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The temperature pass: model values, size records, instance values and
// the parameter check ("bsim4.out"); 7 after a fatal finding.
ErrorCode BSIM4temp(ModelHeader* head, CircuitRecord* circuit);

// The load (bsim4_load.cpp); the convergence test, the initial
// conditions, and the truncation and unprepare the kind shares with the
// 4.6 and 4.5 kinds (the family's routines on this kind's records,
// bsim4_conv.cpp).
ErrorCode BSIM4load(ModelHeader* head, CircuitRecord* circuit);
// One evaluation of an instance (bsim4_eval.cpp): its stamp values into
// its stamp array; 0 or the code of a failed charge integration.
ErrorCode BSIM4evaluateInstance(BSIM4instance* here, CircuitRecord* circuit);
ErrorCode BSIM4convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4initialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
// The AC and pole-zero loads (bsim4_acload.cpp).
ErrorCode BSIM4loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode BSIM4noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The unified flicker density Ssi at the drain-source voltage magnitude
// vds, frequency freq and temperature temp (kelvin).
double BSIM4flickerDensity(const BSIM4instance* here, const BSIM4model* model, double vds, double freq, double temp);
ErrorCode BSIM4unprepare(ModelHeader* head, CircuitRecord* circuit);

extern DeviceDescriptor BSIM4descriptor;
