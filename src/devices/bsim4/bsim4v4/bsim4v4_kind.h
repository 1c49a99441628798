// The BSIM4v4 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its records, its given bits, its binned values and the
// operations of its own that the shared steps call. The 4.4 releases have
// no phig, no scalable body resistances, no drain-side trap-assisted
// exponents, no instance xgw, ngcon or scattering distances: their bits
// are -1. The shared steps test B4isV4 and the model's versionCode where
// the releases differ from the 4.5 forms.
#pragma once

#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"
#include "devices/bsim4/common/b4_eval.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_size.h"

#include <iterator>

int BSIM4v4checkModel(BSIM4v4model* model, BSIM4v4instance* here, CircuitRecord* circuit);

struct B4PassTemps;

// The size record of an instance (bsim4v4_size.cpp): found by its exact
// (l, w, nf) or made and filled; 7 after the fatal text when an effective
// size is not positive.
ErrorCode BSIM4v4sizeRecord(BSIM4v4model* m, BSIM4v4instance* here, const B4PassTemps& t, const CircuitRecord* circuit);

// The body-bias limit vbsc of k1, k2, phi and vbm: 0.9 (phi - (k1 / 2 k2)^2)
// within -30 ... -3 for k2 < 0, else -30; at most vbm.
double BSIM4v4bodyBiasLimit(double k1, double k2, double phi, double vbm);

// vtfbphi1 = (2 n-channel, 2.5 p-channel)(type vth0 - vfb - phi) and
// vtfbphi2 = 4 (type vth0 - vfb - phi), each at least 0.
void BSIM4v4flatBandTerms(int polarity, double vth0, double vfb, double phi, double* vtfbphi1, double* vtfbphi2);

struct BSIM4v4kind {
    using Model = BSIM4v4model;
    using Instance = BSIM4v4instance;
    using Size = BSIM4v4sizeParams;
    static constexpr bool v6 = false;
    static constexpr bool v47 = false;
    static constexpr bool v4 = true;
    static constexpr bool noise45 = true; // the 4.5 noise forms
    static constexpr const char* name = "BSIM4v4";
    static constexpr const char* reportName = "bsim4v4";
    static constexpr B4ModelBits modelBits {
        BSIM4v4_TOXE_GIVEN, BSIM4v4_TOXP_GIVEN, BSIM4v4_DTOX_GIVEN, BSIM4v4_CGDO_GIVEN, BSIM4v4_CGSO_GIVEN,
        BSIM4v4_CGBO_GIVEN, BSIM4v4_DLC_GIVEN, BSIM4v4_NDEP_GIVEN, BSIM4v4_GAMMA1_GIVEN, BSIM4v4_GAMMA2_GIVEN,
        BSIM4v4_K1_GIVEN, BSIM4v4_K2_GIVEN, BSIM4v4_NSUB_GIVEN, BSIM4v4_XT_GIVEN, BSIM4v4_VBX_GIVEN,
        BSIM4v4_VFB_GIVEN, BSIM4v4_VTH0_GIVEN, -1, BSIM4v4_VTL_GIVEN, BSIM4v4_LAMBDA_GIVEN,
        BSIM4v4_PIGCD_GIVEN, BSIM4v4_WLOD_GIVEN, -1, -1, -1, -1, -1, -1, -1, -1, -1
    };
    static constexpr B4InstanceBits instanceBits {
        BSIM4v4_INST_NRD_GIVEN, BSIM4v4_INST_NRS_GIVEN, BSIM4v4_INST_RBDB_GIVEN, BSIM4v4_INST_RBSB_GIVEN,
        BSIM4v4_INST_RBPB_GIVEN, BSIM4v4_INST_RBPS_GIVEN, BSIM4v4_INST_RBPD_GIVEN, -1, -1,
        BSIM4v4_INST_RBODYMOD_GIVEN, BSIM4v4_INST_RGATEMOD_GIVEN, BSIM4v4_INST_GEOMOD_GIVEN,
        BSIM4v4_INST_TRNQSMOD_GIVEN, BSIM4v4_INST_ACNQSMOD_GIVEN, BSIM4v4_INST_SD_GIVEN,
        BSIM4v4_INST_ICVDS_GIVEN, BSIM4v4_INST_ICVGS_GIVEN, BSIM4v4_INST_ICVBS_GIVEN, BSIM4v4_INST_PS_GIVEN,
        BSIM4v4_INST_PD_GIVEN, BSIM4v4_INST_AS_GIVEN, BSIM4v4_INST_AD_GIVEN, -1, -1, -1, -1
    };
#define F(kw, IDX) { &Model::kw, &Size::kw, BSIM4v4_BIN_##IDX }
    // The binned values of the size record.
    static constexpr B4BinnedField<Model, Size> binnedFields[] = {
    F(cdsc, CDSC), F(cdscb, CDSCB), F(cdscd, CDSCD), F(cit, CIT), F(nfactor, NFACTOR), F(xj, XJ), F(vsat, VSAT),
    F(at, AT), F(a0, A0), F(ags, AGS), F(a1, A1), F(a2, A2), F(keta, KETA), F(nsub, NSUB), F(ndep, NDEP),
    F(nsd, NSD), F(phin, PHIN), F(ngate, NGATE), F(gamma1, GAMMA1), F(gamma2, GAMMA2), F(vbx, VBX), F(vbm, VBM),
    F(xt, XT), F(k1, K1), F(kt1, KT1), F(kt1l, KT1L), F(kt2, KT2), F(k2, K2), F(k3, K3), F(k3b, K3B), F(w0, W0),
    F(dvtp0, DVTP0), F(dvtp1, DVTP1), F(lpe0, LPE0), F(lpeb, LPEB), F(dvt0, DVT0), F(dvt1, DVT1), F(dvt2, DVT2),
    F(dvt0w, DVT0W), F(dvt1w, DVT1W), F(dvt2w, DVT2W), F(drout, DROUT), F(dsub, DSUB), F(vth0, VTH0), F(ua, UA),
    F(ua1, UA1), F(ub, UB), F(ub1, UB1), F(uc, UC), F(uc1, UC1), F(u0, U0), F(eu, EU), F(ute, UTE), F(voff, VOFF),
    F(minv, MINV), F(vfb, VFB), F(delta, DELTA), F(rdsw, RDSW), F(rsw, RSW), F(rdw, RDW), F(prwg, PRWG),
    F(prwb, PRWB), F(prt, PRT), F(eta0, ETA0), F(etab, ETAB), F(pclm, PCLM), F(pdiblc1, PDIBLC1),
    F(pdiblc2, PDIBLC2), F(pdiblcb, PDIBLCB), F(fprout, FPROUT), F(pdits, PDITS), F(pditsd, PDITSD),
    F(pscbe1, PSCBE1), F(pscbe2, PSCBE2), F(pvag, PVAG), F(wr, WR), F(dwg, DWG), F(dwb, DWB), F(b0, B0), F(b1, B1),
    F(alpha0, ALPHA0), F(alpha1, ALPHA1), F(beta0, BETA0), F(agidl, AGIDL), F(bgidl, BGIDL), F(cgidl, CGIDL),
    F(egidl, EGIDL), F(aigc, AIGC), F(bigc, BIGC), F(cigc, CIGC), F(aigsd, AIGSD), F(bigsd, BIGSD), F(cigsd, CIGSD),
    F(aigbacc, AIGBACC), F(bigbacc, BIGBACC), F(cigbacc, CIGBACC), F(aigbinv, AIGBINV), F(bigbinv, BIGBINV),
    F(cigbinv, CIGBINV), F(nigc, NIGC), F(nigbacc, NIGBACC), F(nigbinv, NIGBINV), F(ntox, NTOX),
    F(eigbinv, EIGBINV), F(pigcd, PIGCD), F(poxedge, POXEDGE), F(xrcrg1, XRCRG1), F(xrcrg2, XRCRG2),
    F(lambda, LAMBDA), F(vtl, VTL), F(xn, XN), F(vfbsdoff, VFBSDOFF), F(cgsl, CGSL), F(cgdl, CGDL),
    F(ckappas, CKAPPAS), F(ckappad, CKAPPAD), F(cf, CF), F(clc, CLC), F(cle, CLE), F(vfbcv, VFBCV), F(noff, NOFF),
    F(voffcv, VOFFCV), F(acde, ACDE), F(moin, MOIN),
    };
#undef F
    // The 4.5 evaluation with the charge flag and the releases' switches,
    // each tested against the model's versionCode (the table in b4_eval.h).
    static constexpr B4evalPolicy eval { .materialSelector = false, .chargeNeededFlag = true,
        .atomicNonConverged = false, .grdswPerFinger = false, .mobility46 = false, .esatAfterOvershoot = false,
        .centroidAdosBdos = false, .vascbeNeedsPscbe1 = false, .emptyJunctionIsat = true,
        .drainTatCoefficients = false, .gislParameters = false, .overlapTunnelSides = false,
        .capmod0BulkChain = false, .cvchargemod = false, .bodyBias42 = true, .outputFloor42 = true,
        .grdswPerFinger43 = true, .idovVdsFloor44 = true, .igcSplitOnVds42 = true, .overlapTunnelDrain44 = true,
        .drainBreakdown44 = true, .trapAssisted44 = true, .capmod1Charge43 = true, .overlapMidGate44 = true,
        .bypassQdef42 = true };
    static const DevParamTable<Instance>& instanceTable() { return BSIM4v4instanceTable; }
    static void modelDefaults(Model* m, double circuitTnom) { BSIM4v4modelDefaults(m, circuitTnom); }
    static int checkModel(Model* m, Instance* here, CircuitRecord* circuit) { return BSIM4v4checkModel(m, here, circuit); }
};

static_assert(std::size(BSIM4v4kind::binnedFields) == 124);
