// The BSIM4v6 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its records, its given bits, its binned values and the
// operations of its own that the shared steps call.
#pragma once

#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/common/b4_eval.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_size.h"

#include <iterator>

int BSIM4v6checkModel(BSIM4v6model* model, BSIM4v6instance* here, CircuitRecord* circuit);

struct BSIM4v6kind {
    using Model = BSIM4v6model;
    using Instance = BSIM4v6instance;
    using Size = BSIM4v6sizeParams;
    static constexpr bool v6 = true;
    static constexpr bool noise45 = false; // the 4.6 noise forms
    static constexpr bool v47 = false;
    static constexpr const char* name = "BSIM4v6";
    static constexpr const char* reportName = "bsim4v6";
    static constexpr const char* checkFailText =
        "Fatal error(s) detected during BSIM4.6.4 parameter checking for %s in model %s";
    static constexpr B4ModelBits modelBits {
        BSIM4v6_TOXE_GIVEN, BSIM4v6_TOXP_GIVEN, BSIM4v6_DTOX_GIVEN, BSIM4v6_CGDO_GIVEN, BSIM4v6_CGSO_GIVEN,
        BSIM4v6_CGBO_GIVEN, BSIM4v6_DLC_GIVEN, BSIM4v6_NDEP_GIVEN, BSIM4v6_GAMMA1_GIVEN, BSIM4v6_GAMMA2_GIVEN,
        BSIM4v6_K1_GIVEN, BSIM4v6_K2_GIVEN, BSIM4v6_NSUB_GIVEN, BSIM4v6_XT_GIVEN, BSIM4v6_VBX_GIVEN,
        BSIM4v6_VFB_GIVEN, BSIM4v6_VTH0_GIVEN, BSIM4v6_PHIG_GIVEN, BSIM4v6_VTL_GIVEN, BSIM4v6_LAMBDA_GIVEN,
        BSIM4v6_PIGCD_GIVEN, BSIM4v6_WLOD_GIVEN, BSIM4v6_RBPS0_GIVEN, BSIM4v6_RBPD0_GIVEN, BSIM4v6_RBSBX0_GIVEN,
        BSIM4v6_RBSBY0_GIVEN, BSIM4v6_RBDBX0_GIVEN, BSIM4v6_RBDBY0_GIVEN, BSIM4v6_NJTSD_GIVEN, BSIM4v6_NJTSSWD_GIVEN,
        BSIM4v6_NJTSSWGD_GIVEN
    };
    static constexpr B4InstanceBits instanceBits {
        BSIM4v6_INST_NRD_GIVEN, BSIM4v6_INST_NRS_GIVEN, BSIM4v6_INST_RBDB_GIVEN, BSIM4v6_INST_RBSB_GIVEN,
        BSIM4v6_INST_RBPB_GIVEN, BSIM4v6_INST_RBPS_GIVEN, BSIM4v6_INST_RBPD_GIVEN, BSIM4v6_INST_XGW_GIVEN,
        BSIM4v6_INST_NGCON_GIVEN, BSIM4v6_INST_RBODYMOD_GIVEN, BSIM4v6_INST_RGATEMOD_GIVEN,
        BSIM4v6_INST_GEOMOD_GIVEN, BSIM4v6_INST_TRNQSMOD_GIVEN, BSIM4v6_INST_ACNQSMOD_GIVEN, BSIM4v6_INST_SD_GIVEN,
        BSIM4v6_INST_ICVDS_GIVEN, BSIM4v6_INST_ICVGS_GIVEN, BSIM4v6_INST_ICVBS_GIVEN, BSIM4v6_INST_PS_GIVEN,
        BSIM4v6_INST_PD_GIVEN, BSIM4v6_INST_AS_GIVEN, BSIM4v6_INST_AD_GIVEN, BSIM4v6_INST_SCA_GIVEN,
        BSIM4v6_INST_SCB_GIVEN, BSIM4v6_INST_SCC_GIVEN, BSIM4v6_INST_SC_GIVEN
    };
#define F(kw, IDX) { &Model::kw, &Size::kw, BSIM4v6_BIN_##IDX }
    // The binned values of the size record but kvth0we, k2we and ku0we,
    // which keep their coefficients in fields of their own.
    static constexpr B4BinnedField<Model, Size> binnedFields[] = {
    F(cdsc, CDSC), F(cdscb, CDSCB), F(cdscd, CDSCD), F(cit, CIT), F(nfactor, NFACTOR), F(xj, XJ), F(vsat, VSAT),
    F(at, AT), F(a0, A0), F(ags, AGS), F(a1, A1), F(a2, A2), F(keta, KETA), F(nsub, NSUB), F(ndep, NDEP),
    F(nsd, NSD), F(phin, PHIN), F(ngate, NGATE), F(gamma1, GAMMA1), F(gamma2, GAMMA2), F(vbx, VBX), F(vbm, VBM),
    F(xt, XT), F(k1, K1), F(kt1, KT1), F(kt1l, KT1L), F(kt2, KT2), F(k2, K2), F(k3, K3), F(k3b, K3B), F(w0, W0),
    F(dvtp0, DVTP0), F(dvtp1, DVTP1), F(lpe0, LPE0), F(lpeb, LPEB), F(dvt0, DVT0), F(dvt1, DVT1), F(dvt2, DVT2),
    F(dvt0w, DVT0W), F(dvt1w, DVT1W), F(dvt2w, DVT2W), F(drout, DROUT), F(dsub, DSUB), F(vth0, VTH0), F(ua, UA),
    F(ua1, UA1), F(ub, UB), F(ub1, UB1), F(uc, UC), F(uc1, UC1), F(ud, UD), F(ud1, UD1), F(up, UP), F(lp, LP),
    F(u0, U0), F(eu, EU), F(ucs, UCS), F(ute, UTE), F(ucste, UCSTE), F(voff, VOFF), F(tvoff, TVOFF), F(minv, MINV),
    F(minvcv, MINVCV), F(vfb, VFB), F(delta, DELTA), F(rdsw, RDSW), F(rsw, RSW), F(rdw, RDW), F(prwg, PRWG),
    F(prwb, PRWB), F(prt, PRT), F(eta0, ETA0), F(etab, ETAB), F(pclm, PCLM), F(pdiblc1, PDIBLC1),
    F(pdiblc2, PDIBLC2), F(pdiblcb, PDIBLCB), F(fprout, FPROUT), F(pdits, PDITS), F(pditsd, PDITSD),
    F(pscbe1, PSCBE1), F(pscbe2, PSCBE2), F(pvag, PVAG), F(wr, WR), F(dwg, DWG), F(dwb, DWB), F(b0, B0), F(b1, B1),
    F(alpha0, ALPHA0), F(alpha1, ALPHA1), F(beta0, BETA0), F(agidl, AGIDL), F(bgidl, BGIDL), F(cgidl, CGIDL),
    F(egidl, EGIDL), F(agisl, AGISL), F(bgisl, BGISL), F(cgisl, CGISL), F(egisl, EGISL), F(aigc, AIGC),
    F(bigc, BIGC), F(cigc, CIGC), F(aigs, AIGS), F(bigs, BIGS), F(cigs, CIGS), F(aigd, AIGD), F(bigd, BIGD),
    F(cigd, CIGD), F(aigbacc, AIGBACC), F(bigbacc, BIGBACC), F(cigbacc, CIGBACC), F(aigbinv, AIGBINV),
    F(bigbinv, BIGBINV), F(cigbinv, CIGBINV), F(nigc, NIGC), F(nigbacc, NIGBACC), F(nigbinv, NIGBINV),
    F(ntox, NTOX), F(eigbinv, EIGBINV), F(pigcd, PIGCD), F(poxedge, POXEDGE), F(xrcrg1, XRCRG1), F(xrcrg2, XRCRG2),
    F(lambda, LAMBDA), F(vtl, VTL), F(xn, XN), F(vfbsdoff, VFBSDOFF), F(tvfbsdoff, TVFBSDOFF), F(cgsl, CGSL),
    F(cgdl, CGDL), F(ckappas, CKAPPAS), F(ckappad, CKAPPAD), F(cf, CF), F(clc, CLC), F(cle, CLE), F(vfbcv, VFBCV),
    F(noff, NOFF), F(voffcv, VOFFCV), F(acde, ACDE), F(moin, MOIN),
    };
#undef F
    // The 4.6 evaluation (the switch table in b4_eval.h).
    static constexpr B4evalPolicy eval { .materialSelector = true, .chargeNeededFlag = true,
        .atomicNonConverged = true, .grdswPerFinger = true, .mobility46 = true, .esatAfterOvershoot = true,
        .centroidAdosBdos = true, .vascbeNeedsPscbe1 = true, .emptyJunctionIsat = false,
        .drainTatCoefficients = true, .gislParameters = true, .overlapTunnelSides = true,
        .capmod0BulkChain = true, .cvchargemod = true };
    static const DevParamTable<Instance>& instanceTable() { return BSIM4v6instanceTable; }
    static void modelDefaults(Model* m, double circuitTnom) { BSIM4v6modelDefaults(m, circuitTnom); }
    static int checkModel(Model* m, Instance* here, CircuitRecord* circuit) { return BSIM4v6checkModel(m, here, circuit); }
};

static_assert(std::size(BSIM4v6kind::binnedFields) == 140);
