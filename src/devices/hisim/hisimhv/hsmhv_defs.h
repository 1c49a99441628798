// The HiSIMHV kind (the HiSIM_HV high-voltage MOSFET model 1.21): its model
// and instance records, ids and operations.
//
// Phases:
//   HSMHVprepare   per model its defaults and their rules (every run, the
//                  version lines, the aliases, the symmetric-device rules,
//                  the xqy reset); per instance its defaults, the binned
//                  values and their scaling; then the model's scaled
//                  values (hsmhv_setup.cpp);
//   HSMHVtemp      per instance the NF and NGCON check, then the refusal
//                  of a card asking for a branch no evaluation here forms,
//                  or while no model evaluation is installed
//                  (hsmhv_temp.cpp).
//
// The evaluation of one bias point is HSMHVevaluate, a pointer that holds
// HSMHVevaluateDevice (hsmhv_eval.cpp) in the program.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum : int {
    HSMHV_BINNED_COUNT = 92,
    HSMHV_MODEL_GIVEN_WORDS = 19, // 598 flags: nmos and pmos share one
    HSMHV_INSTANCE_PARAM_COUNT = 72,
    HSMHV_MODEL_PARAM_COUNT = 599,
    HSMHV_OUTPUT_COUNT = 34,
    HSMHV_ELEMENT_COUNT = 86,
    HSMHV_STATE_COUNT = 29,
    HSMHV_STATE_COUNT_NQS = 34,
};

// The binned values of one instance, in binning order: the model value plus
// its length, width and cross terms at the instance's size, then scaled in
// place to the evaluation's units.
struct HSMHVbinned {
    double vmax, bgtmp1, bgtmp2, eg0, vfbover, nover, novers, wl2, vfbc, nsubc, nsubp, scp1;
    double scp2, scp3, sc1, sc2, sc3, pgd1, pgd3, ndep, ninv, muecb0, muecb1, mueph1;
    double vtmp, wvth0, muesr1, muetmp, sub1, sub2, svds, svbs, svgs, fn1, fn2, fn3;
    double fvbs, nsti, wsti, scsti1, scsti2, vthsti, muesti1, muesti2, muesti3, nsubpsti1, nsubpsti2, nsubpsti3;
    double cgso, cgdo, js0, js0sw, nj, cisbk, clm1, clm2, clm3, wfc, gidl1, gidl2;
    double gleak1, gleak2, gleak3, gleak6, glksd1, glksd2, glkb1, glkb2, nftrp, nfalp, pthrou, vdiffj;
    double ibpc1, ibpc2, cgbo, cvdsover, falph, npext, powrat, rd, rd22, rd23, rd24, rdict1;
    double rdov13, rdslp1, rdvb, rdvd, rdvg11, rs, rth0, vover;
};
static_assert(sizeof(HSMHVbinned) == HSMHV_BINNED_COUNT * sizeof(double));

struct HSMHVblock;

struct HSMHVmodel {
    ModelHeader header;
    int HSMHV_type; // +1 n-channel, -1 p-channel
    int HSMHV_level, HSMHV_info, HSMHV_noise, HSMHV_show, HSMHV_corsrd, HSMHV_corg, HSMHV_coiprv, HSMHV_copprv;
    int HSMHV_coadov, HSMHV_coisub, HSMHV_coiigs, HSMHV_cogidl, HSMHV_coovlp, HSMHV_coovlps, HSMHV_coflick,
        HSMHV_coisti;
    int HSMHV_conqs, HSMHV_corbnet, HSMHV_cothrml, HSMHV_coign, HSMHV_codfm, HSMHV_coqovsm, HSMHV_coselfheat,
        HSMHV_cosubnode;
    int HSMHV_cosym, HSMHV_cotemp, HSMHV_coldrift;
    char* HSMHV_version; // kept as given, not copied
    double HSMHV_vbsmin, HSMHV_vmax, HSMHV_vmaxt1, HSMHV_vmaxt2, HSMHV_bgtmp1, HSMHV_bgtmp2, HSMHV_eg0, HSMHV_tox;
    double HSMHV_xld, HSMHV_xldld, HSMHV_xwdld, HSMHV_lover, HSMHV_lovers, HSMHV_rdov11, HSMHV_rdov12, HSMHV_rdov13;
    double HSMHV_rdslp1, HSMHV_rdict1, HSMHV_rdslp2, HSMHV_rdict2, HSMHV_loverld, HSMHV_ldrift1, HSMHV_ldrift2,
        HSMHV_ldrift1s;
    double HSMHV_ldrift2s, HSMHV_subld1, HSMHV_subld2, HSMHV_ddltmax, HSMHV_ddltslp, HSMHV_ddltict, HSMHV_vfbover,
        HSMHV_nover;
    double HSMHV_novers, HSMHV_xwd, HSMHV_xwdc, HSMHV_xl, HSMHV_xw, HSMHV_saref, HSMHV_sbref, HSMHV_ll;
    double HSMHV_lld, HSMHV_lln, HSMHV_wl, HSMHV_wl1, HSMHV_wl1p, HSMHV_wl2, HSMHV_wl2p, HSMHV_wld;
    double HSMHV_wln, HSMHV_xqy, HSMHV_xqy1, HSMHV_xqy2, HSMHV_rs, HSMHV_rd, HSMHV_rsh, HSMHV_rshg;
    double HSMHV_vfbc, HSMHV_vbi, HSMHV_nsubc, HSMHV_parl2, HSMHV_lp, HSMHV_nsubp, HSMHV_nsubp0, HSMHV_nsubwp;
    double HSMHV_scp1, HSMHV_scp2, HSMHV_scp3, HSMHV_sc1, HSMHV_sc2, HSMHV_sc3, HSMHV_sc4, HSMHV_pgd1;
    double HSMHV_pgd2, HSMHV_pgd3, HSMHV_pgd4, HSMHV_ndep, HSMHV_ndepl, HSMHV_ndeplp, HSMHV_ninv, HSMHV_ninvd;
    double HSMHV_ninvdw, HSMHV_ninvdwp, HSMHV_ninvdt1, HSMHV_ninvdt2, HSMHV_muecb0, HSMHV_muecb1, HSMHV_mueph0,
        HSMHV_mueph1;
    double HSMHV_muephw, HSMHV_muepwp, HSMHV_muephl, HSMHV_mueplp, HSMHV_muephs, HSMHV_muepsp, HSMHV_vtmp, HSMHV_wvth0;
    double HSMHV_muesr0, HSMHV_muesr1, HSMHV_muesrl, HSMHV_muesrw, HSMHV_mueswp, HSMHV_mueslp, HSMHV_muetmp, HSMHV_bb;
    double HSMHV_sub1, HSMHV_sub2, HSMHV_svgs, HSMHV_svbs, HSMHV_svbsl, HSMHV_svds, HSMHV_slg, HSMHV_sub1l;
    double HSMHV_sub2l, HSMHV_fn1, HSMHV_fn2, HSMHV_fn3, HSMHV_fvbs, HSMHV_svgsl, HSMHV_svgslp, HSMHV_svgswp;
    double HSMHV_svgsw, HSMHV_svbslp, HSMHV_slgl, HSMHV_slglp, HSMHV_sub1lp, HSMHV_nsti, HSMHV_wsti, HSMHV_wstil;
    double HSMHV_wstilp, HSMHV_wstiw, HSMHV_wstiwp, HSMHV_scsti1, HSMHV_scsti2, HSMHV_vthsti, HSMHV_vdsti,
        HSMHV_muesti1;
    double HSMHV_muesti2, HSMHV_muesti3, HSMHV_nsubpsti1, HSMHV_nsubpsti2, HSMHV_nsubpsti3, HSMHV_lpext, HSMHV_npext,
        HSMHV_scp22;
    double HSMHV_scp21, HSMHV_bs1, HSMHV_bs2, HSMHV_cgso, HSMHV_cgdo, HSMHV_cgbo, HSMHV_tpoly, HSMHV_js0;
    double HSMHV_js0sw, HSMHV_nj, HSMHV_njsw, HSMHV_xti, HSMHV_cj, HSMHV_cjsw, HSMHV_cjswg, HSMHV_mj;
    double HSMHV_mjsw, HSMHV_mjswg, HSMHV_pb, HSMHV_pbsw, HSMHV_pbswg, HSMHV_xti2, HSMHV_cisb, HSMHV_cvb;
    double HSMHV_ctemp, HSMHV_cisbk, HSMHV_cvbk, HSMHV_divx, HSMHV_clm1, HSMHV_clm2, HSMHV_clm3, HSMHV_clm5;
    double HSMHV_clm6, HSMHV_vover, HSMHV_voverp, HSMHV_vovers, HSMHV_voversp, HSMHV_wfc, HSMHV_nsubcw, HSMHV_nsubcwp;
    double HSMHV_qme1, HSMHV_qme2, HSMHV_qme3, HSMHV_gidl1, HSMHV_gidl2, HSMHV_gidl3, HSMHV_gidl4, HSMHV_gidl5;
    double HSMHV_glpart1, HSMHV_gleak1, HSMHV_gleak2, HSMHV_gleak3, HSMHV_gleak4, HSMHV_gleak5, HSMHV_gleak6,
        HSMHV_gleak7;
    double HSMHV_glksd1, HSMHV_glksd2, HSMHV_glksd3, HSMHV_glkb1, HSMHV_glkb2, HSMHV_glkb3, HSMHV_egig, HSMHV_igtemp2;
    double HSMHV_igtemp3, HSMHV_vzadd0, HSMHV_pzadd0, HSMHV_nftrp, HSMHV_nfalp, HSMHV_cit, HSMHV_falph, HSMHV_kappa;
    double HSMHV_pthrou, HSMHV_vdiffj, HSMHV_dly1, HSMHV_dly2, HSMHV_dly3, HSMHV_dlyov, HSMHV_tnom, HSMHV_ovslp;
    double HSMHV_ovmag, HSMHV_gbmin, HSMHV_rbpb, HSMHV_rbpd, HSMHV_rbps, HSMHV_rbdb, HSMHV_rbsb, HSMHV_ibpc1;
    double HSMHV_ibpc2, HSMHV_mphdfm, HSMHV_rdvg11, HSMHV_rdvg12, HSMHV_rth0, HSMHV_cth0, HSMHV_powrat, HSMHV_rthtemp1;
    double HSMHV_rthtemp2, HSMHV_prattemp1, HSMHV_prattemp2, HSMHV_tcjbd, HSMHV_tcjbs, HSMHV_tcjbdsw, HSMHV_tcjbssw,
        HSMHV_tcjbdswg;
    double HSMHV_tcjbsswg, HSMHV_qdftvd, HSMHV_rdvd, HSMHV_rdvb, HSMHV_rd20, HSMHV_rd21, HSMHV_rd22, HSMHV_rd22d;
    double HSMHV_rd23, HSMHV_rd24, HSMHV_rd25, HSMHV_rd26, HSMHV_rdvdl, HSMHV_rdvdlp, HSMHV_rdvds, HSMHV_rdvdsp;
    double HSMHV_rd23l, HSMHV_rd23lp, HSMHV_rd23s, HSMHV_rd23sp, HSMHV_rds, HSMHV_rdsp, HSMHV_qovsm, HSMHV_ldrift;
    double HSMHV_rdtemp1, HSMHV_rdtemp2, HSMHV_rth0r, HSMHV_rdvdtemp1, HSMHV_rdvdtemp2, HSMHV_rth0w, HSMHV_rth0wp,
        HSMHV_rth0nf;
    double HSMHV_cvdsover, HSMHV_rdvsub, HSMHV_rdvdsub, HSMHV_ddrift, HSMHV_vbisub, HSMHV_nsubsub, HSMHV_shemax,
        HSMHV_lmin;
    double HSMHV_lmax, HSMHV_wmin, HSMHV_wmax, HSMHV_lbinn, HSMHV_wbinn;
    // The length, width and cross-term coefficients of the binned values,
    // in binning order.
    double HSMHV_lbin[HSMHV_BINNED_COUNT];
    double HSMHV_wbin[HSMHV_BINNED_COUNT];
    double HSMHV_pbin[HSMHV_BINNED_COUNT];
    // Computed at setup: the model values in the evaluation's units, and
    // the nominal temperature in kelvin.
    struct {
        double vmax, ll, wl, svgsl, svgsw, svbsl, slgl, sub1l, slg, sub2l, subld2, rdtemp1, rdtemp2, rdvdtemp1;
        double rdvdtemp2, nsubsub, nsubpsti1, muesti1, wfc, glksd1, glksd2, glksd3, gleak2, gleak4, gleak5, gleak7;
        double glkb2, fn2, gidl1, gidl2, nfalp, nftrp, cit, ovslp, dly3, cth0;
    } scaled;
    double HSMHV_tnom_kelvin;
    // Written by the temperature pass.
    double HSMHV_vcrit, HSMHV_qme12;
    int HSMHV_qmeActive;
    unsigned given[HSMHV_MODEL_GIVEN_WORDS];
    // The blocks of the instances in list order (HSMHVblock), made by the
    // setup and freed with the model's instances.
    HSMHVblock* blocks;
    int blockCount;
};

// The values the evaluation leaves for the ask-only rows, in table order.
struct HSMHVoutputs {
    double ids, isub, igidl, igisl, igd, igs, igb, gm, gds, gmbs, gmt, von, vdsat, qb, qg, qd, cgg, cgd, cgs;
    double cbg, cbs, cbd, cdg, cdd, cds, cgdo, cgso, cgbo, ibd, ibs, gbd, gbs, capbd, capbs;
};
static_assert(sizeof(HSMHVoutputs) == HSMHV_OUTPUT_COUNT * sizeof(double));

// The values the temperature pass derives for one instance (SI units). The
// first group is computed for every instance, the second only without
// self-heating (else the evaluation computes it at its own temperature).
struct HSMHVtempValues {
    // What a load reads, on one line: the gate and body conductances, the
    // thermal resistance and capacitance (first group), the power ratio
    // (second group).
    double gateConductance, bodyConductanceB, bodyConductanceD, bodyConductanceS, thermalResistance,
        thermalCapacitance, powerRatio;
    double gateLength, gateWidthMicron, bandGapTnom, oxidePermittivity, instScp22;
    int pgd1Active;
    double clmLengthFactor, muephFactor, muesrFactor, ndepEff, ninvEff, ninvdWidth, effLength, wl1Length, wl2Eff;
    double wstiEff, effWidth, effWidthLD, effWidthCV, effWidthNf, effWidthCVNf, nsubEff, qNsub, qNsubEps;
    double twoQNsubEps, pocketPotential, stiCharge, invNstiSquared, overshootFactor, nsubPotential, nsubcPotential;
    double pgdEff, drainSheetResistance, sourceSheetResistance, rdsFactor, rdvdFactor, rd23Eff;
    double ddltFactor, svgsEff, svbsEff, slgEff, sub1Eff;
    double sub2Eff, polyFringeCap, xqyEff, thermalResistanceScale;
    double lod; // the length of diffusion; 0: no stress correction
    // At the device temperature.
    double bandGap, sqrtBandGap, tunnelBarrierRoot, tunnelBarrier15, beta, invBeta, betaSquared, betaTnom;
    double intrinsicDensity, phononMobilityTemp, phononMobilityTemp0, pocketPotentialThermal, saturationVelocity;
    double ninvdTemp, twoFermiPotential, bodyCoefficient, bodyCoefficientP, debyeCharge;
    double niOverNsubSquared, overlapChargeD, overlapTermD, overlapChargeS, overlapTermS, drainResistance;
    double sourceResistance, driftResistanceD, driftResistanceS, junctionCurrentD, junctionCurrentD2;
    double junctionCurrentS, junctionCurrentS2, junctionKneeD, junctionKneeS, junctionCapTemp, junctionSlope;
    double junctionKneeExpD, junctionKneeExpS, stiChargeThermal, stiChargeThermalSquared, stiNiRatio;
};

// The ten biases the load hands to the evaluation, in the evaluation's
// orientation (drain and source exchanged in reverse mode, except the
// junction, substrate and temperature values).
struct HSMHVbiases {
    double vdse, vgse, vbse, vds, vgs, vbs, vbsJunction, vbdJunction, vsubs, deltemp;
};

// What one evaluation leaves for the load and the small-signal, query and
// noise operations, in the evaluation's orientation. A derivative field is
// named by its value and its bias: Dvds, Dvgs, Dvbs (internal), Dvdse,
// Dvgse, Dvbse (external), Dvsubs (substrate), Dtemp (temperature rise).
struct HSMHVevaluation {
    double rdBias, rdBiasDvdse, rdBiasDvgse, rdBiasDvbse, rdBiasDvsubs, rdBiasDtemp;
    double rsBias, rsBiasDvdse, rsBiasDvgse, rsBiasDvbse, rsBiasDvsubs, rsBiasDtemp;
    double ids, idsDvdse, idsDvgse, idsDvbse, gds, gm, gmbs, gmt;
    double isub, isubDvds, isubDvgs, isubDvbs, isubDtemp, isubDvdse;
    double igidl, igidlDvds, igidlDvgs, igidlDvbs, igidlDtemp;
    double igisl, igislDvds, igislDvgs, igislDvbs, igislDtemp;
    double igb, igbDvds, igbDvgs, igbDvbs, igbDtemp;
    double igd, igdDvds, igdDvgs, igdDvbs, igdDtemp; // value external, derivatives not
    double igs, igsDvds, igsDvgs, igsDvbs, igsDtemp;
    double ibd, gbd, ibdDtemp; // orientation-free
    double ibs, gbs, ibsDtemp;
    double von, vdsat;
    // A load reads the fields above; the charges below only when it
    // integrates them, the NQS values only with NQS.
    double qDrain, qDrainDvds, qDrainDvgs, qDrainDvbs, qDrainDtemp;
    double qGate, qGateDvds, qGateDvgs, qGateDvbs, qGateDtemp;
    double qSource, qSourceDvds, qSourceDvgs, qSourceDvbs, qSourceDtemp;
    double qBulkDvds, qBulkDvgs, qBulkDvbs, qBulkDtemp;
    double qFringeDrain, qFringeDrainDvdse, qFringeDrainDvgse, qFringeDrainDvbse, qFringeDrainDtemp;
    double qFringeSource, qFringeSourceDvdse, qFringeSourceDvgse, qFringeSourceDvbse, qFringeSourceDtemp;
    double capbd, capbdDtemp, capbs, capbsDtemp;
    double nqsTau, nqsTauDvgs, nqsTauDvds, nqsTauDvbs, nqsTauDtemp;
    double nqsDrainRatio, nqsDrainRatioDvgs, nqsDrainRatioDvds, nqsDrainRatioDvbs, nqsDrainRatioDtemp;
    double nqsInversionCharge, nqsInversionChargeDvgs, nqsInversionChargeDvds, nqsInversionChargeDvbs,
        nqsInversionChargeDtemp;
    double nqsTauB, nqsTauBDvgs, nqsTauBDvds, nqsTauBDvbs, nqsTauBDtemp;
    double nqsBulkCharge, nqsBulkChargeDvgs, nqsBulkChargeDvds, nqsBulkChargeDvbs, nqsBulkChargeDtemp;
    double noiseFlicker, noiseThermal, noiseInducedGate, noiseCorrelation;
    // The overlap capacitances: rows the charges of gate, drain, source,
    // bulk (HSMHV_COV_G...), columns the voltages of source, drain, bulk,
    // gate (HSMHV_COVV_S...). The evaluation writes nine entries; the
    // query completes the others by the zero sums.
    double cov[4][4];
    // The evaluation's own conductances and capacitances that the table
    // printer shows.
    double tableGds, tableGm, tableGmbs, tableCgg, tableCgs, tableCgd, tableCdg, tableCbg;
};

// The previous solution the evaluation keeps for the next call's starts:
// the internal biases and mode of the last two successful calls, the
// temperature, and Ps0, Pds with their partials by Vbs, Vds, Vgs, T (the
// older copy without the temperature partial).
struct HSMHVpotentialSeed {
    double v, dvbs, dvds, dvgs, dt;
};
struct HSMHVprevious {
    double vbsc, vdsc, vgsc;
    int mode;
    double vbsc2, vdsc2, vgsc2;
    int mode2;
    double temp;
    HSMHVpotentialSeed ps0, pds, ps02, pds2;
};

enum : int { HSMHV_COV_G = 0, HSMHV_COV_D = 1, HSMHV_COV_S = 2, HSMHV_COV_B = 3 };
enum : int { HSMHV_COVV_S = 0, HSMHV_COVV_D = 1, HSMHV_COVV_B = 2, HSMHV_COVV_G = 3 };

// The rows and columns of the small-signal matrices: the rows d ... qb,
// the columns the same with the substrate after sb.
enum : int { HSMHV_SS_ROWS = 13, HSMHV_SS_COLUMNS = 14 };
enum HSMHVport : int {
    HSMHV_P_D, HSMHV_P_DP, HSMHV_P_G, HSMHV_P_GP, HSMHV_P_S, HSMHV_P_SP, HSMHV_P_BP, HSMHV_P_B, HSMHV_P_DB,
    HSMHV_P_SB, HSMHV_P_SUB, HSMHV_P_T, HSMHV_P_QI, HSMHV_P_QB
};
// Row index of a port (the substrate has no row).
constexpr int HSMHVrowOf(int port)
{
    return port < HSMHV_P_SUB ? port : port - 1;
}

// The state slots of an instance, from its stateBase.
enum : int {
    HSMHV_st_vbd = 0, HSMHV_st_vbs, HSMHV_st_vgs, HSMHV_st_vds, HSMHV_st_vdbs, HSMHV_st_vdbd, HSMHV_st_vsbs,
    HSMHV_st_vges, HSMHV_st_vsubs, HSMHV_st_deltemp, HSMHV_st_vdse, HSMHV_st_vgse, HSMHV_st_vbse,
    HSMHV_st_qb = 13, HSMHV_st_qg = 15, HSMHV_st_qd = 17, HSMHV_st_qbs = 19, HSMHV_st_qbd = 21, HSMHV_st_qth = 23,
    HSMHV_st_qfd = 25, HSMHV_st_qfs = 27, HSMHV_st_qi_nqs = 30, HSMHV_st_qb_nqs = 32
};

enum : int { HSMHV_NOISE_SOURCES = 6 };

// The most element lines an instance lists for the load's requests.
enum : int { HSMHV_ELEMENT_LINES = 20 };

// One entry of the small-signal stream of an instance.
struct HSMHVsmallSignalEntry {
    SparseElement* element;
    double g, c;
};

struct HSMHVinstance;

// What a load reads and writes of one instance besides the inputs of the
// evaluation, in a block of the model's array (one allocation, made by
// the setup in list order), so that a load of many instances walks dense
// memory: copies of the header, the nodes and the flags (the setup and
// the temperature pass write them), the stamp places, the elements and
// the evaluation's outputs. The record keeps what is cold.
//
// The fields go in the order a load reads them, with what a load never
// reads last: the elements of the optional nodes, the header and the
// flags, the element lines, the electrical nodes' elements, the outputs,
// the charges, the NQS values, then the evaluation's noise, overlap and
// table values. A load with every optional node reads one run from the
// head of the block; one without them one run from its record field (the
// optional nodes' elements end the block before it, in the array).
struct alignas(64) HSMHVblock {
    // The elements of the substrate, the temperature and the NQS nodes.
    SparseElement *elem_d_sub, *elem_dp_sub, *elem_s_sub, *elem_sp_sub;
    SparseElement *elem_d_t, *elem_dp_t, *elem_gp_t, *elem_s_t, *elem_sp_t, *elem_bp_t;
    SparseElement *elem_db_t, *elem_sb_t, *elem_t_d, *elem_t_dp, *elem_t_gp, *elem_t_s;
    SparseElement *elem_t_sp, *elem_t_bp, *elem_t_t;
    SparseElement *elem_dp_qi, *elem_gp_qi, *elem_gp_qb, *elem_sp_qi, *elem_bp_qb, *elem_qi_dp;
    SparseElement *elem_qi_gp, *elem_qi_sp, *elem_qi_bp, *elem_qi_t, *elem_qi_qi, *elem_qb_dp;
    SparseElement *elem_qb_gp, *elem_qb_sp, *elem_qb_bp, *elem_qb_t, *elem_qb_qb;
    HSMHVinstance* record;
    // Of the record's header what a load reads, as the setup left it.
    struct {
        int stateBase;
        int terminalNodes[INSTANCE_TERMINALS];
    } header;
    // Internal nodes: made by the setup or the number of the terminal they
    // stand for (as in the record).
    int drainPrimeNode, gatePrimeNode, sourcePrimeNode, bodyPrimeNode, drainBodyNode, sourceBodyNode;
    int qiNqsNode, qbNqsNode;
    int deviceMode;      // +1 normal, -1 drain and source exchanged
    int evaluationCount; // evaluations so far
    int off;
    int coselfheat, corbnet, corg;
    // Bit k set: place k's element is the ground's (written by the setup).
    std::uint64_t groundPlaces[2];
    double rbpb, rbpd, rbps, rbdb, rbsb;
    // The temperature values a load reads (HSMHVtempValues' first group,
    // the evaluation with self-heating writes the thermal resistance and
    // the power ratio again) and the binned power ratio.
    double gateConductance, bodyConductanceB, bodyConductanceD, bodyConductanceS, thermalResistance,
        thermalCapacitance, powerRatio, powrat;
    // The number of element fields below a load reads: the electrical
    // nodes' alone without a substrate, temperature or NQS node (written
    // by the setup).
    int elementsRead;
    // The distinct cache lines of the elements a load stamps (not the
    // ground's), for the walk's requests: an instance's elements mostly
    // share a few lines. Each is its distance in lines from the line of
    // the matrix's ground element. -1: more lines than the list holds, or
    // one too far for the list, the requests then go element by element
    // (written by the setup).
    int elementLineCount;
    std::int32_t elementLines[HSMHV_ELEMENT_LINES];
    // The matrix elements the instance stamps, elem_<row>_<column>: those
    // of the electrical nodes alone (what a load without the optional
    // nodes reads); those of the other nodes lead the block.
    SparseElement *elem_d_d, *elem_d_dp, *elem_d_gp, *elem_d_s, *elem_d_bp, *elem_d_db;
    SparseElement *elem_dp_d, *elem_dp_dp, *elem_dp_gp, *elem_dp_s, *elem_dp_sp, *elem_dp_bp;
    SparseElement *elem_g_g, *elem_g_gp, *elem_gp_d, *elem_gp_dp, *elem_gp_g, *elem_gp_gp;
    SparseElement *elem_gp_s, *elem_gp_sp, *elem_gp_bp, *elem_s_d, *elem_s_gp, *elem_s_s;
    SparseElement *elem_s_sp, *elem_s_bp, *elem_s_sb, *elem_sp_d, *elem_sp_dp, *elem_sp_gp;
    SparseElement *elem_sp_s, *elem_sp_sp, *elem_sp_bp, *elem_bp_d, *elem_bp_dp, *elem_bp_gp;
    SparseElement *elem_bp_s, *elem_bp_sp, *elem_bp_bp, *elem_bp_b, *elem_bp_db, *elem_bp_sb;
    SparseElement *elem_b_bp, *elem_b_b, *elem_db_d, *elem_db_bp, *elem_db_db, *elem_sb_s;
    SparseElement *elem_sb_bp, *elem_sb_sb;
    // The evaluation's outputs (a load reads its first fields).
    HSMHVevaluation eval;
};

struct HSMHVinstance {
    InstanceHeader header; // terminals: drain, gate, source, bulk, substrate, temp
    // The instance's block in the model's array (null before the first
    // setup).
    HSMHVblock* block;
    // Internal nodes: made by the setup or the number of the terminal they
    // stand for. For drainPrimeNode a number below 1 means no node yet, for
    // the others 0 does.
    int drainPrimeNode, gatePrimeNode, sourcePrimeNode, bodyPrimeNode, drainBodyNode, sourceBodyNode;
    int qiNqsNode, qbNqsNode;
    // The instances one to four places later in the model's list at the
    // setup: the small-signal walks ask for their memory ahead without
    // following the list (only requests use them, so a list changed since
    // costs nothing but the use of a request).
    HSMHVinstance* later[4];
    int off;
    int coselfheat, corbnet, corg;
    double rbpb, rbpd, rbps, rbdb, rbsb;
    double drainConductance, sourceConductance;
    int cosubnode;
    double l, w, ad, as, pd, ps, nrd, nrs, dtemp;
    double ngcon, xgw, xgl, nf, sa, sb, sd, nsubcdfm, m, subld1, subld2, lover, lovers, loverld, ldrift1, ldrift2,
        ldrift1s, ldrift2s;
    HSMHVbinned bin;
    double nsubcdfm_scaled, subld2_scaled;
    // bin.mueph1, bin.nsubp and bin.nsubc as the setup left them: every
    // temperature pass starts from these, so passes never compound.
    double setupMueph1, setupNsubp, setupNsubc;
    HSMHVtempValues tv;
    HSMHVoutputs out; // the ask-only rows, filled by the query
    HSMHVprevious previous; // written by the evaluation after a successful call
    // The conductances and capacitances of the last small-signal
    // initialisation, without the channel type's factors.
    double smallSignalConductance[HSMHV_SS_ROWS][HSMHV_SS_COLUMNS];
    double smallSignalCapacitance[HSMHV_SS_ROWS][HSMHV_SS_COLUMNS];
    // The same entries as the small-signal loads consume them, in the
    // matrices' order: the element, the conductance and the capacitance,
    // the type factor applied; the places the instance lacks, those on the
    // ground and those with both parts 0 left out. Written with the
    // matrices and again by the setup (which may hand out other elements)
    // once the matrices have been written (smallSignalStored).
    int smallSignalStored;
    int smallSignalCount;
    HSMHVsmallSignalEntry smallSignalEntries[HSMHV_ELEMENT_COUNT];
    double noiseLastLog[HSMHV_NOISE_SOURCES], noiseOutputSum[HSMHV_NOISE_SOURCES],
        noiseInputSum[HSMHV_NOISE_SOURCES];
    double icBulkSource, icDrainSource, icGateSource;
    unsigned given[2];
};

// Ids the kind's code names.
enum : int {
    HSMHV_OFF = 61,
    HSMHV_IC = 65,
    HSMHV_MOD_NMOS = 1,
    HSMHV_MOD_PMOS = 2,
    HSMHV_ASK_VDSAT = 113,
};

// The model evaluation (HSMHVevaluateDevice in the program). 0, or 1 when it failed.
// The outputs go to `block`, the instance's block, which also holds its
// orientation and count of evaluations.
using HSMHVevaluateFunction = ErrorCode (*)(
    const HSMHVbiases* biases, HSMHVinstance* here, HSMHVblock* block, HSMHVmodel* model, CircuitRecord* circuit);
extern HSMHVevaluateFunction HSMHVevaluate;
// The refusal of the branches a card asks for that the installed
// evaluation does not form (the card check calls it first): by default
// this binary's table of them; a stand-in evaluation that forms every
// branch sets it to null. 0, or 7 after reporting the first.
using HSMHVbranchCheckFunction = ErrorCode (*)(const HSMHVmodel* model, const HSMHVinstance* here);
extern HSMHVbranchCheckFunction HSMHVcheckBranches;
ErrorCode HSMHVrefuseBranches(const HSMHVmodel* model, const HSMHVinstance* here);

// The descriptor's rows (hsmhv_param.cpp).
extern const std::array<ParamDescriptor, HSMHV_INSTANCE_PARAM_COUNT> HSMHVinstanceParams;
extern const std::array<ParamDescriptor, HSMHV_MODEL_PARAM_COUNT> HSMHVmodelParams;
extern const int HSMHVinstanceParamCount;
// The harness's views of the tables.
extern const DevTableView HSMHVinstanceView;
extern const DevTableView HSMHVmodelView;
extern const int HSMHVmodelParamCount;
extern DeviceDescriptor HSMHVdescriptor;

// The table walks (hsmhv_param.cpp).
ErrorCode HSMHVsetByTable(HSMHVinstance* here, int id, const ParamValue* value);
ErrorCode HSMHVsetByTable(HSMHVmodel* model, int id, const ParamValue* value);
ErrorCode HSMHVaskByTable(const CircuitRecord* circuit, const HSMHVinstance* here, int id, ParamValue* value);
ErrorCode HSMHVaskByTable(const CircuitRecord* circuit, const HSMHVmodel* model, int id, ParamValue* value);
void HSMHVdefaultsByTable(HSMHVinstance* here);
void HSMHVdefaultsByTable(HSMHVmodel* model);
void HSMHVbin(const HSMHVmodel* model, HSMHVinstance* here, double lbin, double wbin);

// The slot operations.
ErrorCode HSMHVsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode HSMHVsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode HSMHVask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode HSMHVmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode HSMHVprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode HSMHVunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSMHVinitialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSMHVtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSMHVcheckCard(const HSMHVmodel* model, const HSMHVinstance* here);

// The blocks (hsmhv_setup.cpp): the copies of the header, the nodes, the
// flags and the temperature values a load reads into the instance's block
// (by the setup, a set and every temperature pass); the evaluation's
// outputs of an instance (zeros before its first setup); the release of
// the blocks with the records.
void HSMHVcopyToBlock(HSMHVinstance* here);
const HSMHVevaluation& HSMHVevaluationOf(const HSMHVinstance* here);
// The orientation of an instance's last load (0 before its first setup).
inline int HSMHVdeviceModeOf(const HSMHVinstance* here)
{
    return here->block ? here->block->deviceMode : 0;
}
ErrorCode HSMHVfreeAll(ModelHeader** head);
ErrorCode HSMHVremoveModel(CircuitRecord* circuit, ModelHeader* model);
