// The B4SOI kind (SOI MOSFET, model level 58): the model, size and
// instance records, the matrix elements and state slots, and the kind's
// operations.
//
// Names. The instance's nodes are named here once; the other names some
// texts give them map onto these fields:
//   dNode = drainNode, gNodeExt = gateNode, sNode = sourceNode,
//   eNode = backgateNode, pNode = bodyContactNode, bNode = bodyNode,
//   tempNode = tempNode, dNodePrime = head.drainPrimeNode,
//   sNodePrime = head.sourcePrimeNode, gNode = gateInternalNode,
//   gNodeMid = gateMidNode, dbNode = drainBodyNode, sbNode = sourceBodyNode;
//   channelMode = mode, rbodyext = rbodyExt, egT = eg,
//   instVth0 = vth0, instVfb = vfb, instK2 = k2, instEta0 = eta0,
//   instU0temp = u0temp, instVsattemp = vsattemp, kvsatClamped = kvsat,
//   invOd = stressInv, gbdb = bodyDrainConductance,
//   gbsb = bodySourceConductance, grgeltd = gateElectrodeConductance,
//   vfbzb = vfbZeroBias, vtfbphi2 = vtfbphi2, vgsteffvth = vgsteffvth.
//
// An instance card binds four to seven terminals: drain, gate, source,
// backgate, then the body contact, the body and the temperature node; the
// header keeps them as the card gave them (-1 for one not given). Every
// prepare decides from them the body, gate and thermal topology and the
// nodes the loads use, and reuses the internal nodes an earlier prepare
// made.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/noise.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_parallel_cost.h"
#include "maths/sparse/sparse.h"

#include <type_traits>

// The binned values: 168 with rows made from one base list, 11 with rows
// of their own (the pocket, DITS and C-V smoothing families).
enum : int { B4SOI_BINNED_COUNT = 168, B4SOI_MODEL_GIVEN_WORDS = 29, B4SOI_INSTANCE_GIVEN_WORDS = 2 };

struct B4SOIinstance;

// One size-dependent parameter set: the values of one (l, w, rth0, cth0,
// nf) of a model, shared by the instances with that key.
struct B4SOIsizeParams {
    double l, w, rth0, cth0, nf; // the key
    // The binned values, named by their keywords.
    double xj, alphagb1, betagb1, alphagb2, betagb2, aigbcp2, bigbcp2, cigbcp2, cgsl, cgdl, ckappa, ndif, ute, kt1;
    double kt1l, kt2, ua1, ub1, uc1, at, prt, ntrecf, ntrecr, xbjt, xdif, xrec, xtun, xdifd, xrecd, xtund, aigc;
    double bigc, cigc, aigsd, bigsd, cigsd, nigc, pigcd, poxedge, nch, nsub, ngate, nsd, vth0, vfb, k1, k1w1, k1w2;
    double k2, k3, k3b, kb1, w0, lpe0, lpeb, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, u0, eu, ua, ub, uc, ud, ud1;
    double ucste, ucs, vsat, a0, ags, b0, b1, keta, ketas, a1, a2, rdsw, rsw, rdw, prwb, prwg, wr, nfactor, dwg, dwb;
    double voff, eta0, etab, dsub, cit, cdsc, cdscb, cdscd, pclm, pdiblc1, pdiblc2, pdiblcb, drout, pvag, delta;
    double alpha0, fbjtii, abjtii, cbjtii, ebjtii, mbjtii, vbci, beta0, beta1, beta2, vdsatii0, lii, esatii, sii0;
    double sii1, sii2, siid, agidl, bgidl, cgidl, egidl, rgidl, kgidl, fgidl, agisl, bgisl, cgisl, egisl, rgisl;
    double kgisl, fgisl, ntun, ntund, ndiode, ndioded, nrecf0, nrecf0d, nrecr0, nrecr0d, isbjt, idbjt, isdif, iddif;
    double isrec, idrec, istun, idtun, vrec0, vrec0d, vtun0, vtun0d, nbjt, lbjt0, vabjt, aely, ahli, ahlid, vsdfb;
    double vsdth, delvt, acde, moin, noff, xrcrg1, xrcrg2, dvtp0, dvtp1, dvtp2, dvtp3, dvtp4, minv, fprout, pdits;
    double pditsd, minvcv, voffcv;
    // Offsets and effective dimensions.
    double dl, dlCV, dlIG, dw, dwCV, leff, weff, leffCV, weffCV, leffCVb, leffCVbg;
    double wdiod, wdios, wdiodCV, wdiosCV;
    // Copies of model values and the C-V length factor.
    double gamma1, gamma2, vbx, vbm, xt, cf, clc, cle, abulkCVfactor;
    double mstar, mstarcv;
    // Thermal, body and oxide values.
    double rdsWidthFactor, rthEff, cthEff, rbody, oxideRatio;
    // At the circuit temperature.
    double uaT, ubT, ucT, u0temp, vsattemp, rds0, rd0, rs0, rdmin, rsmin;
    double cgdoEff, cgsoEff, cgeoEff;
    double Ahlis, Ahlid, jbjts, jdifs, jrecs, jtuns, jbjtd, jdifd, jrecd, jtund;
    double vfbb, phi, sqrtPhi, phis3, Xdep0, sqrtXdep0, litl, vbi, cdep0, vfbgate;
    double Aechvb, Bechvb, AechvbEdgeS, AechvbEdgeD, BechvbEdge;
    double k1eff, k1ox, theta0vb0, thetaRout, dvtp2factor;
    // Stress: the length-of-diffusion factors and the reference sum.
    double ku0Factor, kvth0Factor, ku0TempFactor, stressRefSum, stressRefRatio;
    // The source and drain to backgate curve, the bipolar transport and
    // the values of the instance pass.
    double sdt1, arfabjt, lratio, lratiodif, vearly, qsi, vfbzb, ldeb;
    double vfbsd; // the flat band of the source/drain overlap
    // The least bottom capacitance per area: the model's when given, else
    // derived from this set's nsub.
    double csdmin;
    B4SOIsizeParams* next;
};

static_assert(std::is_trivial_v<B4SOIsizeParams>);

// One matrix entry of an instance's small-signal store: its element and
// its conductance and capacitance (per unit of omega), times m, with the
// entry's sign.
struct B4SOIsmallSignalEntry {
    SparseElement* element;
    double re, cap;
};

// One matrix entry of an instance's stamp: its element and the value the
// last evaluation left for it, times m, with the entry's sign.
struct B4SOIstampSlot {
    SparseElement* element;
    double value;
};

// One right-hand-side entry of an instance's stamp: its row and value.
struct B4SOIrhsSlot {
    int row;
    double value;
};

// How many right-hand-side and matrix slots an instance has, and whether
// it stamps its debug nodes.
struct B4SOIstampRun {
    unsigned char rhsCount, slotCount, debug;
};

// The stamps of every instance in the order of the instance array: the
// runs, the right-hand-side slots and the matrix slots one instance after
// another, so that the serial stamp reads three blocks front to back.
struct B4SOIstampStore {
    B4SOIstampRun* runs;
    B4SOIrhsSlot* rhs;
    B4SOIstampSlot* slots;
};

struct B4SOImodel {
    ModelHeader header;
    int type; // +1 n-channel, -1 p-channel (nmos, pmos)
    int mtrlmod, vgstcvmod, gidlmod, iiimod, capmod, mobmod, paramchk, binunit, shmod, fnoimod, tnoimod, igmod;
    int igcmod, soimod, rgatemod, rbodymod, rdsmod, fdmod;
    double eot, epsrox, epsrsub, ni0sub, bg0sub, tbgasub, tbgbsub, phig, easub, leffeot, weffeot, vddeot, tempeot;
    double ados, bdos, epsrgate, version, tox, toxp, toxm, dtoxcv, cdsc, cdscb, cdscd, cit, nfactor, vsat, at, a0;
    double ags, a1, a2, keta, nsub, nch, ngate, nsd, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b;
    double w0, lpe0, lpeb, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0, vfb, ua, ua1, ub, ub1, uc, uc1;
    double u0, eu, ute, ucs, ucste, ud, ud1, voff, tnom, cgso, cgdo, xpart, delta, rsh, rdsw, rsw, rdw, rswmin;
    double rdwmin, prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pvag, tbox, tsi, etsi, xj, rth0;
    double cth0, egidl, agidl, bgidl, cgidl, rgidl, kgidl, fgidl, egisl, agisl, bgisl, cgisl, rgisl, kgisl, fgisl;
    double ndiode, ndioded, xbjt, xdif, xrec, xtun, xdifd, xrecd, xtund, pbswg, pbswgd, mjswg, mjswgd, cjswg, cjswgd;
    double lint, ll, llc, lln, lw, lwc, lwn, lwl, lwlc, wr, wint, dwg, dwb, wl, wlc, wln, ww, wwc, wwn, wwl, wwlc;
    double b0, b1, cgsl, cgdl, ckappa, cf, clc, cle, dwc, dlc, alpha0, noia, noib, noic, tnoia, tnoib, rnoia, rnoib;
    double ntnoi, saref, sbref, wlod, ku0, kvsat, kvth0, tku0, llodku0, wlodku0, llodvth, wlodvth, lku0, wku0, pku0;
    double lkvth0, wkvth0, pkvth0, stk2, lodk2, steta0, lodeta0, gbmin, rbdb, rbsb, bf, w0flk, frbody, dvtp0, ldvtp0;
    double wdvtp0, pdvtp0, dvtp1, ldvtp1, wdvtp1, pdvtp1, dvtp2, ldvtp2, wdvtp2, pdvtp2, dvtp3, ldvtp3, wdvtp3;
    double pdvtp3, dvtp4, ldvtp4, wdvtp4, pdvtp4, minv, lminv, wminv, pminv, pdits, pditsl, pditsd, fprout, lfprout;
    double lpdits, lpditsd, wfprout, wpdits, wpditsd, pfprout, ppdits, ppditsd, em, ef, af, kf, noif, k1w1, k1w2;
    double ketas, dwbc, beta0, beta1, beta2, vdsatii0, tii, lii, sii0, sii1, sii2, siid, fbjtii, ebjtii, cbjtii;
    double vbci, abjtii, mbjtii, tvbci, esatii, ntun, ntund, nrecf0, nrecf0d, nrecr0, nrecr0d, isbjt, idbjt, isdif;
    double iddif, isrec, idrec, istun, idtun, ln, vrec0, vrec0d, vtun0, vtun0d, nbjt, lbjt0, ldif0, vabjt, aely;
    double ahli, ahlid, rbody, rbsh, cgeo, tt, ndif, vsdfb, vsdth, csdmin, asd, csdesw, ntrecf, ntrecr, dlcb, fbody;
    double tcjswg, tpbswg, tcjswgd, tpbswgd, acde, moin, noff, delvt, kb1, dlbg, toxqm, wth0, rhalo, ntox, toxref;
    double ebg, vevb, alphagb1, betagb1, vgb1, vecb, alphagb2, betagb2, vgb2, aigbcp2, bigbcp2, cigbcp2, voxh;
    double deltavox, aigc, bigc, cigc, aigsd, bigsd, cigsd, nigc, pigcd, poxedge, dlcig, vbs0pd, vbs0fd, vbsa;
    double nofffd, vofffd, k1b, k2b, dk2b, dvbd0, dvbd1, moinfd, xrcrg1, xrcrg2, rshg, ngcon, xgw, xgl, vsce, cdsbs;
    double minvcv, lminvcv, wminvcv, pminvcv, voffcv, lvoffcv, wvoffcv, pvoffcv, nlx, lnlx, wnlx, pnlx, ngidl;
    double lngidl, wngidl, pngidl;
    // The binning coefficients by group, in the base list's order.
    double lengthCoef[B4SOI_BINNED_COUNT];
    double widthCoef[B4SOI_BINNED_COUNT];
    double crossCoef[B4SOI_BINNED_COUNT];
    // Derived: oxide capacitances, the temperature values of the pass.
    double cox, cbox, csi;
    double eg0, eg, vtm, vtm0, vcrit, factor1, ni, epssub, epsratio, eottox, bodyEffect, tempRatio, tempDelta;
    B4SOIsizeParams* sizeParamsList;
    int instanceCount;
    B4SOIinstance** instanceArray;
    B4SOIsmallSignalEntry* smallSignalStore; // every instance's store, in array order
    B4SOIstampStore stampStore; // every instance's stamp slots
    DEVparallelCost parallelCost; // the parallel load's measurements
    unsigned given[B4SOI_MODEL_GIVEN_WORDS];
};

static_assert(std::is_trivial_v<B4SOImodel>);

// The card's terminals in the instance header.
enum : int { B4SOI_BACKGATE_TERMINAL = 3, B4SOI_CONTACT_TERMINAL = 4, B4SOI_BODY_TERMINAL = 5, B4SOI_TEMP_TERMINAL = 6 };

// bodyMod: how the body is connected.
enum : int { B4SOI_FLOATING_BODY = 0, B4SOI_BODY_RESISTOR = 1, B4SOI_BODY_TIED = 2 };

// The 19 debug nodes (debug not 0), each with its diagonal element.
enum B4SOIdebugNode : int {
    B4SOI_DBG_VBS, B4SOI_DBG_IDS, B4SOI_DBG_IC, B4SOI_DBG_IBS, B4SOI_DBG_IBD, B4SOI_DBG_III, B4SOI_DBG_IG,
    B4SOI_DBG_GIGG, B4SOI_DBG_GIGD, B4SOI_DBG_GIGB, B4SOI_DBG_IGIDL, B4SOI_DBG_ITUN, B4SOI_DBG_IBP,
    B4SOI_DBG_CBB, B4SOI_DBG_CBD, B4SOI_DBG_CBG, B4SOI_DBG_QBF, B4SOI_DBG_QJS, B4SOI_DBG_QJD,
    B4SOI_DEBUG_NODES,
};

extern const char* const B4SOIdebugSuffixes[B4SOI_DEBUG_NODES];

// The noise sources of an instance, in the order the noise evaluation
// takes them, and their name suffixes.
enum : int { B4SOI_NOISE_SOURCES = 13 };
// The stamp values of an evaluation (b4soi_stamp.h names them), the
// right-hand sides first.
enum : int { B4SOI_STAMP_VALUES = 117, B4SOI_RHS_VALUES = 15 };
extern const char* const B4SOInoiseNames[B4SOI_NOISE_SOURCES];

// The matrix elements, named by their (row, column) nodes: D, GE, S, E
// the drain, gate, source and backgate terminals, P the body contact, B
// the body, T the temperature node, DP and SP the internal drain and
// source, G the internal gate, GM the middle gate, DB and SB the body
// network's drain and source side. The prepare takes them in this order,
// each group under its condition; the others stay null.
enum B4SOIelement : int {
    // Self-heating; P_T with bodyMod 1, T_E with soimod not 0.
    B4SOI_T_T, B4SOI_T_DP, B4SOI_T_SP, B4SOI_T_G, B4SOI_T_B, B4SOI_G_T, B4SOI_DP_T, B4SOI_SP_T, B4SOI_E_T,
    B4SOI_B_T, B4SOI_P_T, B4SOI_T_E,
    // bodyMod 1.
    B4SOI_B_P, B4SOI_P_B, B4SOI_P_P, B4SOI_P_G, B4SOI_G_P,
    // rgatemod not 0; GE_B and GM_B with soimod not 2.
    B4SOI_GE_GE, B4SOI_GE_G, B4SOI_G_GE, B4SOI_GE_DP, B4SOI_GE_SP, B4SOI_GE_B, B4SOI_GM_DP, B4SOI_GM_G,
    B4SOI_GM_GM, B4SOI_GM_GE, B4SOI_GM_SP, B4SOI_GM_B, B4SOI_GM_E, B4SOI_DP_GM, B4SOI_G_GM, B4SOI_GE_GM,
    B4SOI_SP_GM, B4SOI_E_GM,
    // soimod not 2.
    B4SOI_E_B, B4SOI_G_B, B4SOI_DP_B, B4SOI_SP_B, B4SOI_B_E, B4SOI_B_G, B4SOI_B_DP, B4SOI_B_SP, B4SOI_B_B,
    // Always (E_B2 is E_B again: the same element).
    B4SOI_E_G, B4SOI_E_DP, B4SOI_E_SP, B4SOI_G_E, B4SOI_DP_E, B4SOI_SP_E, B4SOI_E_B2, B4SOI_E_E, B4SOI_G_G,
    B4SOI_G_DP, B4SOI_G_SP, B4SOI_DP_G, B4SOI_DP_DP, B4SOI_DP_SP, B4SOI_DP_D, B4SOI_SP_G, B4SOI_SP_DP,
    B4SOI_SP_SP, B4SOI_SP_S, B4SOI_D_D, B4SOI_D_DP, B4SOI_S_S, B4SOI_S_SP,
    // rbodymod 1.
    B4SOI_DP_DB, B4SOI_SP_SB, B4SOI_DB_DP, B4SOI_DB_DB, B4SOI_DB_B, B4SOI_SB_SP, B4SOI_SB_SB, B4SOI_SB_B,
    B4SOI_B_DB, B4SOI_B_SB,
    // The model's rdsmod not 0; D_B and S_B with soimod not 2.
    B4SOI_D_G, B4SOI_D_SP, B4SOI_S_DP, B4SOI_S_G, B4SOI_D_B, B4SOI_S_B,
    // The debug diagonals, in B4SOIdebugNode order.
    B4SOI_DEBUG_FIRST,
    B4SOI_ELEMENT_COUNT = B4SOI_DEBUG_FIRST + B4SOI_DEBUG_NODES,
};
static_assert(B4SOI_T_E == 11 && B4SOI_E_GM == 34 && B4SOI_S_SP == 66 && B4SOI_DEBUG_FIRST == 83);

// The state slots from an instance's stateBase, 38 in all; each charge is
// followed by the slot of its current.
enum : int {
    B4SOI_STATE_VBD = 0, B4SOI_STATE_VBS = 1, B4SOI_STATE_VGS = 2, B4SOI_STATE_VDS = 3, B4SOI_STATE_VES = 4,
    B4SOI_STATE_VPS = 5, B4SOI_STATE_VG = 6, B4SOI_STATE_VD = 7, B4SOI_STATE_VS = 8, B4SOI_STATE_VP = 9,
    B4SOI_STATE_VE = 10, B4SOI_STATE_DELTEMP = 11, B4SOI_STATE_VGES = 27, B4SOI_STATE_VGMS = 28,
    B4SOI_STATE_VGEXT = 29, B4SOI_STATE_VGM = 30, B4SOI_STATE_VDBS = 33, B4SOI_STATE_VDBD = 34,
    B4SOI_STATE_VSBS = 35, B4SOI_STATE_VSES = 36, B4SOI_STATE_VDES = 37,
    B4SOI_STATE_QB = 12, B4SOI_STATE_QG = 14, B4SOI_STATE_QD = 16, B4SOI_STATE_QE = 18, B4SOI_STATE_QJS = 20,
    B4SOI_STATE_QJD = 22, B4SOI_STATE_QTH = 25, B4SOI_STATE_QGMID = 31, B4SOI_STATE_COUNT = 38,
};

struct B4SOIinstance {
    MosInstanceHead head; // the card's terminals; the internal drain and source
    // The terminal nodes the loads use (0 ground): the body decision
    // rewrites the body contact, body and temperature node.
    int drainNode, gateNode, sourceNode, backgateNode, bodyContactNode, bodyNode, tempNode;
    int gateInternalNode, gateMidNode, drainBodyNode, sourceBodyNode;
    int debugNodes[B4SOI_DEBUG_NODES];
    // The internal nodes once made, reused by later prepares.
    int bodyNodeMade, tempNodeMade, gateNodeMade, midgateNodeMade, dbodyNodeMade, sbodyNodeMade;
    int floatingBody, bodyMod, selfHeat, mode;
    // Instance parameters.
    double l, w, m, ad, as, nrd, nrs, pd, ps, sa, sb, sd, rbsb, rbdb, delvto, rth0, cth0, nrb, frbody, nbc, nseg;
    double pdbcp, psbcp, agbcp, agbcp2, agbcpd, aebcp, vbsusr, nf;
    double icVDS, icVGS, icVBS, icVES, icVPS;
    int off, bjtoff, debug, tnodeout, soimod, rgatemod, rbodymod;
    // The instance temperature values.
    double rbodyExt, stressInv, kvsat, u0temp, vsattemp, vth0, k2, eta0, k2ox, vfb, vfbzb, phi;
    double csbox, csmin, cdbox, cdmin, csesw, cdesw, qseOffset, qdeOffset, st2, st3, dst2, dst3;
    double drainConductance, sourceConductance, cgso, cgdo, gateElectrodeConductance;
    double bodyDrainConductance, bodySourceConductance, vtfbphi2, vgsteffvth;
    // The evaluation's outputs the asks read.
    double ids, cd, gm, gds, gmbs, vth, vdsat, ibs, ibd, isub, igidl, igisl, igs, igd, igb, igcs, igcd;
    // The junction currents and their body conductances the convergence
    // test predicts from.
    double cjs, cjd, gjsb, gjdb;
    // The rest of the last linearisation the bypass test predicts from:
    // the drain current's backgate and temperature slopes, the drain
    // junction's, the body current and its slopes, the series resistances'.
    double gme, gmT, gjdd, gjdg, gjde, gjdT;
    double cb, gbbs, gbgs, gbds, gbes, gbps, gbT;
    double gstot, gstotd, gstotg, gstots, gstotb, gdtot, gdtotd, gdtotg, gdtots, gdtotb;
    // The rest of the current stage's linearisation the stamp values are
    // formed from: the source junction, the body (and its rbodymod
    // parts), the body contact, the self-heating power, the gate currents
    // (body, contact, source and drain tunnelling), the gate resistance.
    double gjsd, gjsg, gjsT, cbody, grbbs, grbdb, grbdd, cbodcon, gbpbs, gbpps;
    double cth, gtempg, gtempb, gtempd, gtempe, gtempT;
    double cgate, ig, gigg, gigd, gigb, gige, gigs, gigT, igp, gigpg, gigpp;
    double gIgsg, gIgss, gIgdg, gIgdd, gIgcsg, gIgcsd, gIgcsb, gIgcss, gIgcdg, gIgcdd, gIgcdb, gIgcds;
    double gcrg, gcrgd, gcrgg, gcrgs, gcrgb;
    // With rbodymod, the junction equivalents of the separate body nodes
    // (in the evaluation's orientation) and their body conductances (in
    // the terminals'), kept so that a bypassed evaluation stamps them too.
    double cjdrb, cjsrb, gjdrb, gjsrb;
    // The drain and body currents without the charge currents: a bypassed
    // evaluation forms cd and cb afresh from them.
    double cdStatic, cbStatic;
    double qinv; // the inversion charge of the current stage
    // The model core's values the noise reads: the device temperature,
    // the effective drain voltage and overdrive, Abulk / Vgst2Vtm, Ids /
    // Vdseff, the mobility, Abulk, the noise density factor, Rds.
    double deviceTemp, vdseff, vgsteff, abovVgst2Vtm, idovvds, ueff, Abulk, nstar, Rds;
    double thetavth; // dvt0 times the short-channel factor of the threshold
    // The noise sources' state (13 sources and the total).
    double noiseLastLogDensity[B4SOI_NOISE_SOURCES + 1];
    double noiseOutputIntegral[B4SOI_NOISE_SOURCES + 1];
    double noiseInputIntegral[B4SOI_NOISE_SOURCES + 1];
    double qg, qb, qd, qs, cgg, cgs, cgd, cbg, cbd, cbs, cdg, cdd, cds, capbd, capbs;
    // The rest of the charge stage's capacitances (the evaluation's
    // orientation), the overlap and the source/drain-to-backgate ones.
    double cgT, cbe, cbT, cde, cdT, cee, ceT, cjsb, cjdb;
    double cgdoEff, cgsoEff, qse, gcse, qde, gcde;
    // What the last evaluation leaves for the serial stamp: the stamp
    // values (B4SOIstampValue order, times m) and, with debug not 0, the
    // right-hand sides of the debug nodes (B4SOIdebugNode order).
    double stampValues[B4SOI_STAMP_VALUES];
    double debugValues[B4SOI_DEBUG_NODES];
    // The entries the instance's selectors use, right-hand sides first
    // (the prepare lists them once).
    unsigned char stampEntries[B4SOI_STAMP_VALUES];
    int stampRhsCount, stampEntryCount;
    // The instance's slots in its model's stamp store, which the frame of
    // the load fills after each evaluation: the right-hand sides (the first
    // stampRhsCount entries), and the matrix entries whose element is not
    // the ground's, with the stamp value of each.
    B4SOIrhsSlot* stampRhs;
    B4SOIstampSlot* stampSlots;
    int stampSlotCount;
    unsigned char stampSlotEntries[B4SOI_STAMP_VALUES - B4SOI_RHS_VALUES];
    // The small-signal store: the matrix entries the instance uses, in
    // stamp order, formed by the first small-signal or pole-zero load after
    // an evaluation (smallSignalFresh 0 until then), so that the loads of
    // the further frequencies read only this block.
    B4SOIsmallSignalEntry* smallSignal;
    int smallSignalCount, smallSignalFresh;
    B4SOIsizeParams* sizeParams;
    unsigned given[B4SOI_INSTANCE_GIVEN_WORDS];
    SparseElement* elements[B4SOI_ELEMENT_COUNT]; // by B4SOIelement, taken by the prepare
};

static_assert(std::is_trivial_v<B4SOIinstance>);

enum : int { B4SOI_INSTANCE_PARAM_COUNT = 74, B4SOI_MODEL_PARAM_COUNT = 903 };

extern const ParamDescriptor* const B4SOIinstanceParams;
extern const ParamDescriptor* const B4SOImodelParams;
extern const int B4SOIinstanceParamCount;
extern const int B4SOImodelParamCount;
extern const DevTableView B4SOIinstanceView;
extern const DevTableView B4SOImodelView;

ErrorCode B4SOIsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode B4SOIsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode B4SOIask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode B4SOImodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The prepare and pole-zero prepare: the model pass, 38 state slots per
// instance, the topology, internal nodes and elements; after all models
// the thread count and the one instance array.
ErrorCode B4SOIprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The model pass of the prepare: defaults, selector repairs, alias rules,
// cox and the defaults that follow it.
void B4SOImodelPass(B4SOImodel* model, const CircuitRecord* circuit);
// The temperature pass: model values, size sets (one check per new set),
// instance values; 7 after a fatal finding.
ErrorCode B4SOItemp(ModelHeader* head, CircuitRecord* circuit);
// The parameter check of a new size set ("b4soiv1check.log"): 1 when a
// finding is fatal.
int B4SOIcheckModel(B4SOImodel* model, B4SOIinstance* here);
ErrorCode B4SOIload(ModelHeader* head, CircuitRecord* circuit);
// The convergence test: the drain and junction currents predicted from
// the last linearisation at rhsOld against the stored ones; the first
// instance outside adds 1 to nonConverged.
ErrorCode B4SOIconvCheck(ModelHeader* head, CircuitRecord* circuit);
// The time-step control over the charges at slots 12, 14 and 16 of every
// instance.
ErrorCode B4SOItrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
// The small-signal and pole-zero loads: the last evaluation's
// linearisation, conductances to the real parts, capacitances times omega
// (or times s) to the complex parts.
ErrorCode B4SOIloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode B4SOIloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
// The noise: 13 sources per instance and their total, over every
// instance; the flicker density of the unified model (fnoimod 1).
ErrorCode B4SOInoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
double B4SOIflickerNoise(const B4SOIinstance* here, const B4SOImodel* model, double vds, double frequency,
    double temperature);
// The initial voltages not given, from the solution in rhs.
ErrorCode B4SOIinitialCond(ModelHeader* head, CircuitRecord* circuit);

extern DeviceDescriptor B4SOIdescriptor;
