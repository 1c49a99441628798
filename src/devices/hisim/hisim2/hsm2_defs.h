// The HiSIM2 kind (the HiSIM IGFET model 2.5.1): its model and instance
// records, state slots, ids and operations.
//
// Phases:
//   HSM2prepare    the model defaults and their rules (every run), the
//                  version and CORBNET checks; per instance its defaults,
//                  18 or 21 state slots, the internal nodes of the drain,
//                  source, gate and substrate networks and 45 matrix
//                  elements (hsm2_setup.cpp, hsm2_defaults.cpp);
//   HSM2temp       per model the range warnings and the working values in
//                  centimetres and kelvin; per instance the binned values,
//                  the effective size, the resistances and the doping,
//                  mobility, temperature and junction values
//                  (hsm2_temp*.cpp); then the refusal while no model
//                  evaluation is installed.
//
// The parameters as set stay in the records untouched: every temperature
// pass starts again from them and writes its working values into the
// working records (HSM2modelWork, HSM2instanceWork), so repeated passes
// give the same values.
//
// The evaluation of one bias point is HSM2evaluate, a pointer that is null
// in the program: the algebra of the threshold voltage, the channel charge
// and the drain current is not part of this kind, so the temperature pass
// refuses every instance. Tests install an evaluation of their own.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

enum : int {
    HSM2_BINNED_COUNT = 69,
    HSM2_MODEL_GIVEN_WORDS = 15, // 474 flags: nmos and pmos share one
    HSM2_INSTANCE_PARAM_COUNT = 62,
    HSM2_MODEL_PARAM_COUNT = 475,
    HSM2_ELEMENT_COUNT = 45,
};

// The binned values of one instance, in binning order: the model value
// plus its length, width and cross terms at the instance's size, then in
// the working units of the temperature pass (lover, sc3, scp3, wfc and
// wsti in cm; gidl1 times 10; cgso, cgdo and js0sw per cm; js0 per cm^2)
// with the changes of the doping and DFM steps.
struct HSM2binned {
    double vmax, bgtmp1, bgtmp2, eg0, lover, vfbover, nover, wl2, vfbc, nsubc, nsubp, scp1, scp2, scp3;
    double sc1, sc2, sc3, sc4, pgd1, ndep, ninv, muecb0, muecb1, mueph1, vtmp, wvth0, muesr1, muetmp;
    double sub1, sub2, svds, svbs, svgs, nsti, wsti, scsti1, scsti2, vthsti, muesti1, muesti2, muesti3;
    double nsubpsti1, nsubpsti2, nsubpsti3, cgso, cgdo, js0, js0sw, nj, cisbk, clm1, clm2, clm3, wfc;
    double gidl1, gidl2, gleak1, gleak2, gleak3, gleak6, glksd1, glksd2, glkb1, glkb2, nftrp, nfalp;
    double vdiffj, ibpc1, ibpc2;
};
static_assert(sizeof(HSM2binned) == HSM2_BINNED_COUNT * sizeof(double));

// Places in the binning order (of the model's coefficient arrays) that the
// kind's code names.
enum : int { HSM2_BIN_SCP2 = 12, HSM2_BIN_SC2 = 15 };

// The model values the temperature pass converts: lengths and the
// resistances rs, rd (ohm m) times 100, cgbo, cjsw, cjswg per cm, cj per
// cm^2, tnom in kelvin.
struct HSM2modelWork {
    double tox, xld, xwd, xqy, xl, xw, saref, sbref, ll, lld, wl, wld, lp, tpoly, parl2, qme1, qme3, lpext, wl1;
    double rs, rd, cgbo, cjsw, cjswg, cj, tnom;
};

struct HSM2model {
    ModelHeader header;
    int HSM2_type; // +1 n-channel, -1 p-channel
    // The integer switches.
    int HSM2_level, HSM2_info, HSM2_noise, HSM2_version, HSM2_show, HSM2_corsrd, HSM2_corg, HSM2_coiprv;
    int HSM2_copprv, HSM2_coadov, HSM2_coisub, HSM2_coiigs, HSM2_cogidl, HSM2_coovlp, HSM2_coflick;
    int HSM2_coisti, HSM2_conqs, HSM2_corbnet, HSM2_cothrml, HSM2_coign, HSM2_codfm, HSM2_corecip;
    int HSM2_coqy, HSM2_coqovsm;
    // Process, bias limits, geometry and resistances.
    double HSM2_vmax, HSM2_bgtmp1, HSM2_bgtmp2, HSM2_eg0, HSM2_tox, HSM2_xld, HSM2_lover, HSM2_ddltmax;
    double HSM2_ddltslp, HSM2_ddltict, HSM2_vfbover, HSM2_nover, HSM2_xwd, HSM2_xl, HSM2_xw, HSM2_saref;
    double HSM2_sbref, HSM2_ll, HSM2_lld, HSM2_lln, HSM2_wl, HSM2_wl1, HSM2_wl1p, HSM2_wl2, HSM2_wl2p;
    double HSM2_wld, HSM2_wln, HSM2_xqy, HSM2_xqy1, HSM2_xqy2, HSM2_qyrat, HSM2_rs, HSM2_rd, HSM2_rsh, HSM2_rshg;
    // Threshold, short channel, pocket and poly depletion.
    double HSM2_vfbc, HSM2_vbi, HSM2_nsubc, HSM2_parl2, HSM2_lp, HSM2_nsubp, HSM2_nsubpl, HSM2_nsubpfac;
    double HSM2_nsubpw, HSM2_nsubpwp, HSM2_scp1, HSM2_scp2, HSM2_scp3, HSM2_sc1, HSM2_sc2, HSM2_sc3, HSM2_sc4;
    double HSM2_pgd1, HSM2_pgd2, HSM2_pgd4;
    // Mobility.
    double HSM2_ndep, HSM2_ndepl, HSM2_ndeplp, HSM2_ndepw, HSM2_ndepwp, HSM2_ninv, HSM2_ninvd, HSM2_muecb0;
    double HSM2_muecb1, HSM2_mueph1, HSM2_mueph0, HSM2_muephw, HSM2_muepwp, HSM2_muepwd, HSM2_muephl;
    double HSM2_mueplp, HSM2_muepld, HSM2_muephs, HSM2_muepsp, HSM2_vtmp, HSM2_wvth0, HSM2_muesr1, HSM2_muesr0;
    double HSM2_muesrw, HSM2_mueswp, HSM2_muesrl, HSM2_mueslp, HSM2_bb;
    // Substrate current.
    double HSM2_sub1, HSM2_sub2, HSM2_svgs, HSM2_svbs, HSM2_svbsl, HSM2_svds, HSM2_slg, HSM2_sub1l, HSM2_sub2l;
    double HSM2_svgsl, HSM2_svgslp, HSM2_svgswp, HSM2_svgsw, HSM2_svbslp, HSM2_slgl, HSM2_slglp, HSM2_sub1lp;
    // Shallow-trench isolation and pocket extension.
    double HSM2_nsti, HSM2_wsti, HSM2_wstil, HSM2_wstilp, HSM2_wstiw, HSM2_wstiwp, HSM2_scsti1, HSM2_scsti2;
    double HSM2_vthsti, HSM2_vdsti, HSM2_muesti1, HSM2_muesti2, HSM2_muesti3, HSM2_nsubpsti1, HSM2_nsubpsti2;
    double HSM2_nsubpsti3, HSM2_lpext, HSM2_npext, HSM2_npextw, HSM2_npextwp, HSM2_scp22, HSM2_scp21, HSM2_bs1;
    double HSM2_bs2;
    // Overlap capacitance and gate poly.
    double HSM2_cgso, HSM2_cgdo, HSM2_cgbo, HSM2_tpoly;
    // Junction diode.
    double HSM2_js0, HSM2_js0sw, HSM2_nj, HSM2_njsw, HSM2_xti, HSM2_cj, HSM2_cjsw, HSM2_cjswg, HSM2_mj;
    double HSM2_mjsw, HSM2_mjswg, HSM2_xti2, HSM2_cisb, HSM2_cvb, HSM2_ctemp, HSM2_cisbk, HSM2_cvbk, HSM2_divx;
    double HSM2_pb, HSM2_pbsw, HSM2_pbswg, HSM2_tcjbd, HSM2_tcjbs, HSM2_tcjbdsw, HSM2_tcjbssw, HSM2_tcjbdswg;
    double HSM2_tcjbsswg;
    // Channel-length modulation and velocity overshoot (muetmp kept here).
    double HSM2_clm1, HSM2_clm2, HSM2_clm3, HSM2_clm5, HSM2_clm6, HSM2_muetmp, HSM2_vover, HSM2_voverp;
    double HSM2_vovers, HSM2_voversp;
    // Narrow channel and quantum effect.
    double HSM2_wfc, HSM2_nsubcw, HSM2_nsubcwp, HSM2_nsubcmax, HSM2_qme1, HSM2_qme2, HSM2_qme3;
    // Gate-induced drain leakage and gate leakage.
    double HSM2_gidl1, HSM2_gidl2, HSM2_gidl3, HSM2_gidl4, HSM2_gidl5, HSM2_gleak1, HSM2_gleak2, HSM2_gleak3;
    double HSM2_gleak4, HSM2_gleak5, HSM2_gleak6, HSM2_gleak7, HSM2_glksd1, HSM2_glksd2, HSM2_glksd3;
    double HSM2_glkb1, HSM2_glkb2, HSM2_glkb3, HSM2_egig, HSM2_igtemp2, HSM2_igtemp3;
    // Symmetry offsets and flicker noise.
    double HSM2_vzadd0, HSM2_pzadd0, HSM2_nftrp, HSM2_nfalp, HSM2_falph, HSM2_cit;
    // Further physical and control parameters.
    double HSM2_kappa, HSM2_vdiffj, HSM2_dly1, HSM2_dly2, HSM2_dly3, HSM2_tnom, HSM2_ovslp, HSM2_ovmag;
    double HSM2_gbmin, HSM2_rbpb, HSM2_rbpd, HSM2_rbps, HSM2_rbdb, HSM2_rbsb, HSM2_ibpc1, HSM2_ibpc2;
    double HSM2_mphdfm, HSM2_ptl, HSM2_ptp, HSM2_pt2, HSM2_ptlp, HSM2_gdl, HSM2_gdlp, HSM2_gdld, HSM2_pt4;
    double HSM2_pt4p, HSM2_muephl2, HSM2_mueplp2, HSM2_nsubcw2, HSM2_nsubcwp2, HSM2_muephw2, HSM2_muepwp2;
    double HSM2_vgsmin, HSM2_sc3vbs, HSM2_byptol, HSM2_muecb0lp, HSM2_muecb1lp;
    // Binning range and modulation.
    double HSM2_lmin, HSM2_lmax, HSM2_wmin, HSM2_wmax, HSM2_lbinn, HSM2_wbinn;
    // The length, width and cross-term coefficients of the binned values,
    // in binning order (the "l", "w" and "p" rows).
    double HSM2_lbin[HSM2_BINNED_COUNT];
    double HSM2_wbin[HSM2_BINNED_COUNT];
    double HSM2_pbin[HSM2_BINNED_COUNT];
    // Derived by the temperature pass and the load.
    double HSM2_vcrit;
    int HSM2_flg_qme;
    double HSM2_qme12;
    int HSM2_bypassOn;
    // Where the instances' stamps into ground go, one place per element of
    // the instance (the preparation points an element at the ground row or
    // column here instead of at the matrix's one trash element, which
    // nothing reads either: every instance's stamps into ground would add
    // into that one place in turn, a chain of dependent additions through
    // the whole load).
    SparseValues<HSM2_ELEMENT_COUNT> groundElements;
    HSM2modelWork work;
    unsigned given[HSM2_MODEL_GIVEN_WORDS];
};

// The evaluation's results that the asks read (multiplied by m where the
// evaluation scales them).
struct HSM2outputs {
    double HSM2_von, HSM2_vdsat;
    double HSM2_ids, HSM2_gds, HSM2_gm, HSM2_gmbs;
    double HSM2_isub, HSM2_igidl, HSM2_igisl, HSM2_igd, HSM2_igs, HSM2_igb;
    double HSM2_qg, HSM2_qd, HSM2_qs, HSM2_qb;
    double HSM2_cggb, HSM2_cgdb, HSM2_cgsb, HSM2_cbgb, HSM2_cbdb, HSM2_cbsb, HSM2_cdgb, HSM2_cddb, HSM2_cdsb;
    double HSM2_cgso, HSM2_cgdo, HSM2_cgbo;
    double HSM2_ibd, HSM2_ibs, HSM2_gbd, HSM2_gbs, HSM2_capbd, HSM2_capbs;
    // The derivatives of the substrate current by Vgs, Vds, Vbs.
    double HSM2_gbgs, HSM2_gbds, HSM2_gbbs;
    // Of igidl by Vgs, Vds, Vbs; of igisl by Vgd, Vsd, Vbd.
    double HSM2_gigidlgs, HSM2_gigidlds, HSM2_gigidlbs;
    double HSM2_gigislgd, HSM2_gigislsd, HSM2_gigislbd;
    // Of the gate currents by the gate, drain, bulk and source voltages.
    double HSM2_gigbg, HSM2_gigbd, HSM2_gigbb, HSM2_gigbs;
    double HSM2_gigsg, HSM2_gigsd, HSM2_gigsb, HSM2_gigss;
    double HSM2_gigdg, HSM2_gigdd, HSM2_gigdb, HSM2_gigds;
    // The overlap capacitances of the drain and source rows and the
    // lateral-field ones.
    double HSM2_cdso, HSM2_cddo, HSM2_cdgo, HSM2_csso, HSM2_csdo, HSM2_csgo;
    double HSM2_cqyd, HSM2_cqyg, HSM2_cqyb;
    // The non-quasi-static values: the time constants, the drain share xd
    // and the inversion charge qi with their derivatives by the gate,
    // drain and bulk voltages, and those of the bulk charge.
    double HSM2_nqs_tau, HSM2_nqs_taub;
    double HSM2_nqs_xd, HSM2_nqs_xd_g, HSM2_nqs_xd_d, HSM2_nqs_xd_b;
    double HSM2_nqs_qi, HSM2_nqs_qi_g, HSM2_nqs_qi_d, HSM2_nqs_qi_b;
    double HSM2_nqs_qb_g, HSM2_nqs_qb_d, HSM2_nqs_qb_b;
};

// A potential of an evaluation with its partials by Vbs, Vds, Vgs.
struct HSM2potentialSet {
    double v, dvbs, dvds, dvgs;
};

// The instance values of the temperature pass (lengths in cm, the binning
// sizes Lbin and Wbin in um, temperatures in kelvin).
struct HSM2instanceWork {
    // First, what the loads and the noise read besides the outputs: the
    // device temperature and the gate and substrate-network conductances.
    double temperature;
    double grg, grbpb, grbpd, grbps, grbdb, grbsb;
    // Working values of the instance parameters.
    double l, w, pd, ps, xgw, xgl, sa, sb, sd, ad, as, temp;
    // Gate geometry and the binning sizes.
    double Lgate, Wgate, Lbin, Wbin;
    HSM2binned binned;
    double lgatesm, wl2term, clmmod, epsox, scp22;
    int flg_pgd;
    double egtnom;
    double Rs, Rd;
    // Mobility and depletion coefficients, the STI width.
    double muecb0L, muecb1L, muepheff, muesreff, ndep_o_esi, ninv_o_esi, wstieff;
    // Channel doping.
    double Nsub, qnsub, qnsub_esi, qnsub_esi2, ptovr0, cnststi, nstiinv2, vovereff, Pb20, Pb2c, pgd1L;
    // Short-channel and other size terms.
    double ddlt, svgseff, svbseff, slgeff, sub1eff, sub2eff, cfrng, cqy, ptl0, pt40, gdl0;
    // At the device temperature.
    double Eg, eg12, egig12, egig32, beta, beta_inv, beta2, betatnom, nin, mphn0, mphn1, ptovr, Vmax;
    double cnst0, cnst0over, Pb2, Pb2over, ovcoef, xsub1, xsub2, cnst1;
    // Junction and STI values.
    double isbd, isbd2, isbs, isbs2, vbdt, vbst, exptemp, jdBetaNj, jdExpVbdt, jdExpVbst;
    double stifac, stifac2, nin_sti;
};

// The instance record opens with what the loads, the small-signal loads
// and the noise read at every call, together up to the first fields of
// `work`: the scalars, the noise memory (the noise), the outputs and the
// matrix elements (the loads), so that a walk over many instances asks for
// the lines it reads a little ahead (hsm2_visit.h); what only the
// preparation, the temperature pass and the evaluation read follows.
struct HSM2instance {
    InstanceHeader header; // terminals: drain, gate, source, bulk
    // The internal nodes; each holds its terminal's node when its network is off.
    int dNodePrime, gNodePrime, sNodePrime, bNodePrime, dbNode, sbNode;
    int HSM2_corbnet, HSM2_corg;
    int HSM2_off;
    int HSM2_mode;   // +1 normal, -1 drain and source exchanged
    int HSM2_called; // successful evaluations
    double HSM2_sourceConductance, HSM2_drainConductance, HSM2_internalGs, HSM2_internalGd;
    // Noise values of the last evaluation.
    double HSM2_noiflick, HSM2_noithrml, HSM2_noiigate, HSM2_noicross;
    double HSM2_icVBS, HSM2_icVDS, HSM2_icVGS;
    // The noise memory of the nine sources (the last is the total).
    double noiseLastLogDensity[9], noiseOutputIntegral[9], noiseInputIntegral[9];
    HSM2outputs out;
    // The matrix elements, named row then column (D, G, S, B the terminals;
    // DP, GP, SP, BP, DB, SB the internal nodes).
    SparseElement *HSM2GgElement, *HSM2GgpElement, *HSM2GdpElement, *HSM2GspElement, *HSM2GbpElement;
    SparseElement *HSM2GPgElement, *HSM2GPgpElement, *HSM2GPdpElement, *HSM2GPspElement, *HSM2GPbpElement;
    SparseElement *HSM2DPdElement, *HSM2DPdpElement, *HSM2DPgpElement, *HSM2DPspElement, *HSM2DPbpElement;
    SparseElement *HSM2DPdbElement, *HSM2DdElement, *HSM2DdpElement, *HSM2SPsElement, *HSM2SPspElement;
    SparseElement *HSM2SPgpElement, *HSM2SPdpElement, *HSM2SPbpElement, *HSM2SPsbElement, *HSM2SsElement;
    SparseElement *HSM2SspElement, *HSM2BPgpElement, *HSM2BPbpElement, *HSM2BPdpElement, *HSM2BPspElement;
    SparseElement *HSM2BPbElement, *HSM2BPdbElement, *HSM2BPsbElement, *HSM2DBdpElement, *HSM2DBdbElement;
    SparseElement *HSM2DBbpElement, *HSM2DBbElement, *HSM2SBspElement, *HSM2SBbpElement, *HSM2SBbElement;
    SparseElement *HSM2SBsbElement, *HSM2BsbElement, *HSM2BbpElement, *HSM2BdbElement, *HSM2BbElement;
    HSM2instanceWork work;
    // The instance parameters as set.
    double HSM2_l, HSM2_w, HSM2_ad, HSM2_as, HSM2_pd, HSM2_ps, HSM2_nrd, HSM2_nrs, HSM2_temp, HSM2_dtemp;
    // The effective size of the temperature pass (cm).
    double Weff, Weff_nf, Leff;
    double HSM2_rbpb, HSM2_rbpd, HSM2_rbps, HSM2_rbdb, HSM2_rbsb;
    double HSM2_ngcon, HSM2_xgw, HSM2_xgl, HSM2_nf, HSM2_sa, HSM2_sb, HSM2_sd, HSM2_nsubcdfm, HSM2_mphdfm, HSM2_m;
    // The solution of the last successful evaluation and of the one before,
    // the start of the next: the biases (Vbsc after the bulk limiting, Vds,
    // Vgs as passed) and mode; the surface potential and its drop along the
    // channel; the drain current (not times m) with its partials by the
    // internal biases of the last bias pass; the corecip potential Pz.
    double HSM2_vbsc_prv, HSM2_vdsc_prv, HSM2_vgsc_prv;
    double HSM2_vbsc_prv2, HSM2_vdsc_prv2, HSM2_vgsc_prv2;
    int HSM2_mode_prv, HSM2_mode_prv2;
    HSM2potentialSet HSM2_ps0, HSM2_pds, HSM2_ps0_prv2, HSM2_pds_prv2, HSM2_pz_prv;
    double HSM2_ids_prv, HSM2_ids_dvbs_prv, HSM2_ids_dvds_prv, HSM2_ids_dvgs_prv;
    unsigned given[1];
};

// The spans of the record the walks read: the scalars after the header,
// the noise memory, the outputs with the matrix elements and the working
// record's first fields.
constexpr std::size_t HSM2_SCALARS_END = offsetof(HSM2instance, noiseLastLogDensity);
constexpr std::size_t HSM2_NOISE_END = offsetof(HSM2instance, out);
constexpr std::size_t HSM2_LOAD_END = offsetof(HSM2instance, work) + offsetof(HSM2instanceWork, l);

static_assert(std::is_trivial_v<HSM2model> && std::is_trivial_v<HSM2instance>);
static_assert(std::is_standard_layout_v<HSM2model> && std::is_standard_layout_v<HSM2instance>);

// State slots from stateBase.
enum : int {
    HSM2_st_vbd = 0, HSM2_st_vbs, HSM2_st_vgs, HSM2_st_vds, HSM2_st_vdbs, HSM2_st_vdbd, HSM2_st_vsbs, HSM2_st_vges,
    HSM2_st_qb, HSM2_st_cqb, HSM2_st_qg, HSM2_st_cqg, HSM2_st_qd, HSM2_st_cqd, HSM2_st_qbs, HSM2_st_cqbs, HSM2_st_qbd,
    HSM2_st_cqbd,
    HSM2_st_nqs, // 18 to 20, with conqs only
    HSM2_STATE_COUNT = 18, HSM2_STATE_COUNT_NQS = 21
};
static_assert(HSM2_st_cqbd == 17 && HSM2_st_nqs == HSM2_STATE_COUNT);

// The ids the kind's own code handles (the tables hold the rest).
enum : int {
    HSM2_IC_VBS = 62,
    HSM2_IC_VDS = 63,
    HSM2_IC_VGS = 64,
    HSM2_IC = 65,
    HSM2_MOD_NMOS = 1,
    HSM2_MOD_PMOS = 2,
    // Asked without a table row.
    HSM2_DNODE = 341,
    HSM2_GNODE = 342,
    HSM2_SNODE = 343,
    HSM2_BNODE = 344,
    HSM2_DNODEPRIME = 345,
    HSM2_SNODEPRIME = 346,
    HSM2_VBD = 347,
    HSM2_VBS = 348,
    HSM2_VGS = 349,
    HSM2_VDS = 350,
    HSM2_CQB = 360,
    HSM2_CQG = 362,
    HSM2_CQD = 364,
    HSM2_QBS = 378,
    HSM2_QBD = 379,
    HSM2_SOURCECONDUCT = 380,
    HSM2_DRAINCONDUCT = 381,
};

// The model evaluation at one bias point (drain-source, gate-source and
// bulk-source voltages oriented by HSM2_mode, then the two junction
// voltages): 0, or 1 on failure. Null in the program.
using HSM2evaluateFunction = int (*)(double vds, double vgs, double vbs, double vbsJunction, double vbdJunction,
    HSM2instance* here, HSM2model* model, CircuitRecord* circuit);
extern HSM2evaluateFunction HSM2evaluate;

extern DeviceDescriptor HSM2descriptor;
// The tables (HSM2instanceTable, HSM2modelTable) are hsm2_tables.h; the
// kit's walks over them are made once, in hsm2_param.cpp, and the kind's
// operations call them there (a file that asks a given flag by field
// includes the tables for their compile-time bits only).
ErrorCode HSM2setByTable(HSM2instance* here, int id, const ParamValue* value);
ErrorCode HSM2setByTable(HSM2model* model, int id, const ParamValue* value);
ErrorCode HSM2askByTable(const CircuitRecord* circuit, const HSM2instance* here, int id, ParamValue* value);
ErrorCode HSM2askByTable(const CircuitRecord* circuit, const HSM2model* model, int id, ParamValue* value);
void HSM2defaultsByTable(HSM2instance* here);
void HSM2defaultsByTable(HSM2model* model);
extern const DevTableView HSM2instanceView;
extern const DevTableView HSM2modelView;
extern const std::array<ParamDescriptor, HSM2_INSTANCE_PARAM_COUNT> HSM2instanceParams;
extern const std::array<ParamDescriptor, HSM2_MODEL_PARAM_COUNT> HSM2modelParams;
extern const int HSM2instanceParamCount;
extern const int HSM2modelParamCount;
// The binned values: the model's base field, the instance's binned field
// and the place of the coefficients, in binning order.
extern const std::array<DevBinnedSum<HSM2model, HSM2binned>, HSM2_BINNED_COUNT> HSM2binnedSums;

ErrorCode HSM2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode HSM2setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode HSM2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode HSM2modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode HSM2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode HSM2unprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSM2temp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSM2initialCond(ModelHeader* head, CircuitRecord* circuit);
// The small-signal and pole-zero loads (hsm2_acload.cpp).
ErrorCode HSM2loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSM2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
// The noise (hsm2_noise.cpp).
ErrorCode HSM2noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);

// The model defaults and their rules, the version and CORBNET checks, as
// the preparation applies them to each model (hsm2_defaults.cpp).
void HSM2modelDefaults(HSM2model* model);

// The binning of one instance: the model's values at Lbin, Wbin (um).
void HSM2binning(const HSM2model* model, double Lbin, double Wbin, HSM2binned* binned);
