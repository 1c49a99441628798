// The BSIM4v4 kind (model versions 4.2.1, 4.3.0 and 4.4.0, one chosen per
// model card by its versionCode): the model, instance and size records,
// the parameter ids and given bits, and the kind's operations.
// The records name their fields as the 4.5 kind's do, so the family's
// shared steps read both alike; a field for a value the 4.4 releases do
// not have (ud, up, lp, tvoff, the scalable body resistances, the
// well-proximity set ...) has no keyword and stays 0, which is the form
// without that term. The load runs serially: no instance array.
//
// The model keeps one field per base parameter, named by its keyword (vtho
// is vth0), and the binned coefficients as three arrays in the order of the
// binned keyword list (vtho again left out). Given flags are one bit per
// distinct parameter; nothing clears them.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/bsim4/bsim4v4/bsim4v4_ids.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

enum : int { BSIM4v4_MODEL_GIVEN_WORDS = 22, BSIM4v4_INSTANCE_GIVEN_WORDS = 1 };


// The values of one drawn size (l, w, nf) of a model, made by the
// temperature pass and shared by the instances of that size.
struct BSIM4v4sizeParams {
    // The key, as the instances give it (w not divided by nf).
    double width, length, nf;
    // Offsets and effective dimensions.
    double dl, dw, dlc, dwc, dwj, leff, weff, leffCV, weffCV, weffCJ;
    // The binned values (those the 4.4 releases lack stay 0).
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, ndep, nsd, phin, ngate;
    double gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, dvtp0, dvtp1, lpe0, lpeb, dvt0;
    double dvt1, dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, ud, ud1, up, lp, u0;
    double eu, ute, voff, tvoff, minv, vfb, delta, rdsw, rsw, rdw, prwg, prwb, prt, eta0, etab, pclm, pdiblc1;
    double pdiblc2, pdiblcb, fprout, pdits, pditsd, pscbe1, pscbe2, pvag, wr, dwg, dwb, b0, b1, alpha0, alpha1;
    double beta0, agidl, bgidl, cgidl, egidl, aigc, bigc, cigc, aigsd, bigsd, cigsd, aigbacc, bigbacc, cigbacc;
    double aigbinv, bigbinv, cigbinv, nigc, nigbacc, nigbinv, ntox, eigbinv, pigcd, poxedge, xrcrg1, xrcrg2;
    double lambda, vtl, xn, vfbsdoff, tvfbsdoff, kvth0we, k2we, ku0we, cgsl, cgdl, ckappas, ckappad, cf, clc;
    double cle, vfbcv, noff, voffcv, acde, moin;
    // Derived values.
    double vbi, phi, sqrtPhi, phiSqrtPhi, xdep0, sqrtXdep0, litl, vfbsd, cdep0, ldeb, k1ox, theta0vb0;
    double thetaRout, vfbzbFactor, abulkCvFactor, cgsoTotal, cgdoTotal, cgboTotal, u0temp, vsattemp;
    double rds0, rdswmin0, rd0, rdwmin0, rs0, rswmin0, toxRatio, toxRatioEdge, aechvb, bechvb;
    double aechvbEdge, bechvbEdge, mstar, voffcbn, tfactor;
    double ku0Geom, kvth0Geom, ku0Temp, rhoRef, invOdRef, lc;
    // The 4.4 releases' own: the gate-tunnelling length offset, and the
    // threshold and flat-band values of the size (the instance copies them,
    // with the stress shift of 4.3 and 4.4).
    double dlcig, k2ox, vbsc, vtfbphi1, vtfbphi2, vfbzb;
    BSIM4v4sizeParams* next;
};

static_assert(std::is_trivial_v<BSIM4v4sizeParams>);
struct BSIM4v4instance;

struct BSIM4v4model {
    ModelHeader header;
    int polarity; // +1 n-channel, -1 p-channel (nmos, pmos)
    int capmod, diomod, rdsmod, trnqsmod, acnqsmod, mobmod, rbodymod, rgatemod, permod, geomod, fnoimod, tnoimod;
    int igcmod, igbmod, tempmod, paramchk, binunit;
    char* version; // versionText when given, else the default text
    char* versionText; // the model's own copy of the card's text, freed with the model
    int versionCode; // 421, 430, 440, or 420 for a text not recognised (the prepare's)
    // One field per real base parameter, in table order.
    double toxe, toxp, toxm, toxref, dtox, epsrox, cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2;
    double keta, nsub, ndep, nsd, phin, ngate, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0;
    double dvtp0, dvtp1, lpe0, lpeb, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1;
    double uc, uc1, ud, ud1, up, lp, u0, eu, ute, voff, minv, voffl, tnom, cgso, cgdo, cgbo, xpart, delta, rsh;
    double rdsw, rdswmin, rsw, rdw, rdwmin, rswmin, prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb;
    double fprout, pdits, pditsl, pditsd, pscbe1, pscbe2, pvag, jss, jsws, jswgs, pbs, njs, xtis, mjs, pbsws;
    double mjsws, pbswgs, mjswgs, cjs, cjsws, cjswgs, jsd, jswd, jswgd, pbd, njd, xtid, mjd, pbswd, mjswd, pbswgd;
    double mjswgd, cjd, cjswd, cjswgd, vfbcv, vfb, tpb, tcj, tpbsw, tcjsw, tpbswg, tcjswg, acde, moin, noff;
    double voffcv, dmcg, dmci, dmdg, dmcgt, xgw, xgl, rshg, ngcon, xrcrg1, xrcrg2, lambda, vtl, lc, xn, vfbsdoff;
    double tvfbsdoff, tvoff, lintnoi, lint, ll, llc, lln, lw, lwc, lwn, lwl, lwlc, lmin, lmax, wr, wint, dwg, dwb;
    double wl, wlc, wln, ww, wwc, wwn, wwl, wwlc, wmin, wmax, b0, b1, cgsl, cgdl, ckappas, ckappad, cf, clc, cle;
    double dwc, dlc, xw, xl, dlcig, dwj, alpha0, alpha1, beta0, agidl, bgidl, cgidl, egidl, aigc, bigc, cigc;
    double aigsd, bigsd, cigsd, aigbacc, bigbacc, cigbacc, aigbinv, bigbinv, cigbinv, nigc, nigbinv, nigbacc, ntox;
    double eigbinv, pigcd, poxedge, ijthdfwd, ijthsfwd, ijthdrev, ijthsrev, xjbvd, xjbvs, bvd, bvs, jtss, jtsd;
    double jtssws, jtsswd, jtsswgs, jtsswgd, njts, njtssw, njtsswg, xtss, xtsd, xtssws, xtsswd, xtsswgs, xtsswgd;
    double tnjts, tnjtssw, tnjtsswg, vtss, vtsd, vtssws, vtsswd, vtsswgs, vtsswgd, gbmin, rbdb, rbpb, rbsb, rbps;
    double rbpd, rbps0, rbpsl, rbpsw, rbpsnf, rbpd0, rbpdl, rbpdw, rbpdnf, rbpbx0, rbpbxl, rbpbxw, rbpbxnf, rbpby0;
    double rbpbyl, rbpbyw, rbpbynf, rbsbx0, rbsby0, rbdbx0, rbdby0, rbsdbxl, rbsdbxw, rbsdbxnf, rbsdbyl, rbsdbyw;
    double rbsdbynf, saref, sbref, wlod, ku0, kvsat, kvth0, tku0, llodku0, wlodku0, llodvth, wlodvth, lku0, wku0;
    double pku0, lkvth0, wkvth0, pkvth0, stk2, lodk2, steta0, lodeta0, web, wec, kvth0we, k2we, ku0we, scref;
    double wpemod, lkvth0we, lk2we, lku0we, wkvth0we, wk2we, wku0we, pkvth0we, pk2we, pku0we, noia, noib, noic;
    double tnoia, tnoib, rnoia, rnoib, ntnoi, em, ef, af, kf;
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[BSIM4v4_BINNED_COUNT];
    double widthCoef[BSIM4v4_BINNED_COUNT];
    double crossCoef[BSIM4v4_BINNED_COUNT];
    // The temperature pass: thermal voltages at tnom and T, the oxide
    // capacitances per area, the junction limiting voltage.
    double vtm0, vtm, coxe, coxp, vcrit, factor1;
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
    BSIM4v4sizeParams* sizeParamsList;
    unsigned given[BSIM4v4_MODEL_GIVEN_WORDS]; // the BSIM4v4_..._GIVEN bits
};

static_assert(std::is_trivial_v<BSIM4v4model>);
static_assert(BSIM4v4_BINNED_GIVEN_FIRST + 3 * BSIM4v4_BINNED_COUNT <= 32 * BSIM4v4_MODEL_GIVEN_WORDS);

struct BSIM4v4instance {
    InstanceHeader header; // terminals: drain, gate, source, bulk
    // Internal nodes (equation numbers; a node not made is its terminal's).
    int dNodePrime, gNodePrime, gNodeMid, sNodePrime, bNodePrime, dbNode, sbNode, qNode;
    double l, w, ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double sa, sb, sd, sca, scb, scc, sc, rbdb, rbsb, rbpb, rbps, rbpd, delvto, xgw, ngcon;
    double icVDS, icVGS, icVBS, nf, m;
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
    double nstar; // subthreshold factor
    BSIM4v4sizeParams* sizeParams;
    unsigned given[BSIM4v4_INSTANCE_GIVEN_WORDS]; // the BSIM4v4_INST_..._GIVEN bits
    SparseElement* elements[B4_ELEMENT_COUNT]; // by B4Element, taken by the setup
    // --- Written by the evaluation (the shared BSIM4 engine, bsim4v4_load.cpp),
    // read by the bypass, the convergence test, the small-signal loads and
    // the asks, under the BSIM4v6 names. Terminal-frame derivatives of the
    // leakage currents, mode-frame ones of the channel and substrate
    // currents. The load stamps at once: no stamp values are kept.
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
    // The noise slot's values by source, the total last (bsim4v4_noise.cpp).
    double noiseLnLastDensity[14], noiseOutIntegral[14], noiseInIntegral[14];
};

static_assert(std::is_trivial_v<BSIM4v4instance>);

// Instance parameter ids; 11 to 13 set the initial voltages one by one and
// the ids from 945 on without a row ask nodes, states and conductances.
enum : int {
    BSIM4v4_W = 1, BSIM4v4_L = 2, BSIM4v4_AS = 3, BSIM4v4_AD = 4, BSIM4v4_PS = 5, BSIM4v4_PD = 6,
    BSIM4v4_NRS = 7, BSIM4v4_NRD = 8, BSIM4v4_OFF = 9, BSIM4v4_IC = 10, BSIM4v4_IC_VDS = 11,
    BSIM4v4_IC_VGS = 12, BSIM4v4_IC_VBS = 13, BSIM4v4_TRNQSMOD = 14, BSIM4v4_RBODYMOD = 15,
    BSIM4v4_RGATEMOD = 16, BSIM4v4_GEOMOD = 17, BSIM4v4_RGEOMOD = 18, BSIM4v4_NF = 19, BSIM4v4_MIN = 20,
    BSIM4v4_ACNQSMOD = 22, BSIM4v4_RBDB = 23, BSIM4v4_RBSB = 24, BSIM4v4_RBPB = 25, BSIM4v4_RBPS = 26,
    BSIM4v4_RBPD = 27, BSIM4v4_SA = 28, BSIM4v4_SB = 29, BSIM4v4_SD = 30, BSIM4v4_M = 38,
    BSIM4v4_DNODE = 945, BSIM4v4_GNODEEXT = 946, BSIM4v4_SNODE = 947, BSIM4v4_BNODE = 948,
    BSIM4v4_DNODEPRIME = 949, BSIM4v4_GNODEPRIME = 950, BSIM4v4_GNODEMID = 952, BSIM4v4_SNODEPRIME = 953,
    BSIM4v4_BNODEPRIME = 954, BSIM4v4_DBNODE = 955, BSIM4v4_SBNODE = 956, BSIM4v4_VBD = 957,
    BSIM4v4_VBS = 958, BSIM4v4_VGS = 959, BSIM4v4_VDS = 960, BSIM4v4_CD = 961, BSIM4v4_CBS = 962,
    BSIM4v4_CBD = 963, BSIM4v4_GM = 964, BSIM4v4_GDS = 965, BSIM4v4_GMBS = 966, BSIM4v4_GBD = 967,
    BSIM4v4_GBS = 968, BSIM4v4_QB = 969, BSIM4v4_CQB = 970, BSIM4v4_QG = 971, BSIM4v4_CQG = 972,
    BSIM4v4_QD = 973, BSIM4v4_CQD = 974, BSIM4v4_CGGB = 975, BSIM4v4_CGDB = 976, BSIM4v4_CGSB = 977,
    BSIM4v4_CBGB = 978, BSIM4v4_CAPBD = 979, BSIM4v4_CAPBS = 981, BSIM4v4_CDGB = 983, BSIM4v4_CDDB = 984,
    BSIM4v4_CDSB = 985, BSIM4v4_VON = 986, BSIM4v4_VDSAT = 987, BSIM4v4_QBS = 988, BSIM4v4_QBD = 989,
    BSIM4v4_SOURCECONDUCT = 990, BSIM4v4_DRAINCONDUCT = 991, BSIM4v4_CBDB = 992, BSIM4v4_CBSB = 993,
    BSIM4v4_CSUB = 994, BSIM4v4_QINV = 995, BSIM4v4_IGIDL = 996, BSIM4v4_CSGB = 997, BSIM4v4_CSDB = 998,
    BSIM4v4_CSSB = 999, BSIM4v4_CGBB = 1000, BSIM4v4_CDBB = 1001, BSIM4v4_CSBB = 1002, BSIM4v4_CBBB = 1003,
    BSIM4v4_QS = 1004, BSIM4v4_IGISL = 1005, BSIM4v4_IGS = 1006, BSIM4v4_IGD = 1007, BSIM4v4_IGB = 1008,
    BSIM4v4_IGCS = 1009, BSIM4v4_IGCD = 1010,
};

// The instance's state slots read by the ask.
enum : int {
    BSIM4v4_STATE_VBD = 0, BSIM4v4_STATE_VBS = 1, BSIM4v4_STATE_VGS = 2, BSIM4v4_STATE_VDS = 3,
    BSIM4v4_STATE_CQB = 12, BSIM4v4_STATE_CQG = 14, BSIM4v4_STATE_CQD = 16, BSIM4v4_STATE_QBS = 19,
    BSIM4v4_STATE_QBD = 21, BSIM4v4_STATE_QDEF = 27,
};

// The instance given bits: every settable parameter but off, then the
// three initial voltages and the selectors (one word).
enum : int {
    BSIM4v4_INST_L_GIVEN, BSIM4v4_INST_W_GIVEN, BSIM4v4_INST_M_GIVEN, BSIM4v4_INST_NF_GIVEN,
    BSIM4v4_INST_MIN_GIVEN, BSIM4v4_INST_AD_GIVEN, BSIM4v4_INST_AS_GIVEN, BSIM4v4_INST_NRD_GIVEN,
    BSIM4v4_INST_NRS_GIVEN, BSIM4v4_INST_PD_GIVEN, BSIM4v4_INST_PS_GIVEN, BSIM4v4_INST_SA_GIVEN,
    BSIM4v4_INST_SB_GIVEN, BSIM4v4_INST_SD_GIVEN, BSIM4v4_INST_RBDB_GIVEN, BSIM4v4_INST_RBSB_GIVEN,
    BSIM4v4_INST_RBPB_GIVEN, BSIM4v4_INST_RBPD_GIVEN, BSIM4v4_INST_RBPS_GIVEN, BSIM4v4_INST_ICVDS_GIVEN,
    BSIM4v4_INST_ICVGS_GIVEN, BSIM4v4_INST_ICVBS_GIVEN, BSIM4v4_INST_TRNQSMOD_GIVEN,
    BSIM4v4_INST_ACNQSMOD_GIVEN, BSIM4v4_INST_RBODYMOD_GIVEN, BSIM4v4_INST_RGATEMOD_GIVEN,
    BSIM4v4_INST_GEOMOD_GIVEN, BSIM4v4_INST_RGEOMOD_GIVEN, BSIM4v4_INST_GIVEN_COUNT,
};
static_assert(BSIM4v4_INST_GIVEN_COUNT <= 32 * BSIM4v4_INSTANCE_GIVEN_WORDS);

enum : int { BSIM4v4_INSTANCE_PARAM_COUNT = 71, BSIM4v4_MODEL_PARAM_COUNT = 680 };

extern const DevParamTable<BSIM4v4instance> BSIM4v4instanceTable;
extern const DevParamTable<BSIM4v4model> BSIM4v4modelTable;
extern const DevTableView BSIM4v4instanceView;
extern const DevTableView BSIM4v4modelView;
extern const std::array<ParamDescriptor, BSIM4v4_INSTANCE_PARAM_COUNT> BSIM4v4instanceParams;
extern const std::array<ParamDescriptor, BSIM4v4_MODEL_PARAM_COUNT> BSIM4v4modelParams;
extern const int BSIM4v4instanceParamCount;
extern const int BSIM4v4modelParamCount;

ErrorCode BSIM4v4setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM4v4setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM4v4ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM4v4modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The first stage of the prepare: the model parameters not given take
// their defaults (the circuit's tnom among them, in kelvin); out-of-range
// selectors are repaired with a warning on standard output.
void BSIM4v4modelDefaults(BSIM4v4model* model, double circuitTnom);

// The internal version of a version text, compared whole: 421 ("4.2.1",
// "4.21"), 430 ("4.3.0", "4.30", "4.3"), 440 ("4.4.0", "4.40", "4.4"), else
// 420 (also for no text).
int BSIM4v4versionCode(const char* version);

extern DeviceDescriptor BSIM4v4descriptor;

// The prepare (and pole-zero prepare) slot: the model and instance
// defaults, 29 state slots per owned instance, the internal nodes and the
// 70 matrix elements.
ErrorCode BSIM4v4prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);

// The temperature slot: per model its temperature values, then per owned
// instance its size record, its own values and the parameter check
// ("bsim4v4.out"); 7 after a size error or a failed check.
ErrorCode BSIM4v4temp(ModelHeader* head, CircuitRecord* circuit);

// The initial voltages not given, from the solution across the terminals.
ErrorCode BSIM4v4initialCond(ModelHeader* head, CircuitRecord* circuit);

// The charges of every owned instance lower the proposed time step.
ErrorCode BSIM4v4trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);

