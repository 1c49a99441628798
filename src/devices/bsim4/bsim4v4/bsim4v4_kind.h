// The BSIM4v4 kind as the shared BSIM4 code (src/devices/bsim4/common)
// sees it: its version of the family's tables (spelt the 4.5 way), its
// records and the operations of its own that the shared steps call. The
// 4.4 releases have no phig, no scalable body resistances, no drain-side
// trap-assisted exponents, no instance xgw, ngcon or scattering distances.
// The shared steps test B4isV4 and the model's versionCode where the
// releases differ from the 4.5 forms.
#pragma once

#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"
#include "devices/bsim4/common/b4_kind_base.h"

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

struct BSIM4v4kind : B4kindOf<BSIM4v4instanceLayout> {
    static constexpr bool v4 = true;
    static constexpr const char* name = "BSIM4v4";
    static constexpr const char* reportName = "bsim4v4";
    static inline char defaultVersion[] = "4.4.0";
    // The report's note of the equations (after the model's name).
    static constexpr const char* sharedEquationsText =
        "Equations: the 4.5 forms of the threshold voltage, Vgsteff, mobility, saturation, output conductance, "
        "substrate current, gate-current partition and capacitance models, with the 4.2.1, 4.3.0 and 4.4.0 "
        "differences.\n";
    static constexpr const DevRowOverride (&modelOverrides)[std::size(B4overrides45)] = B4overrides45;
    static int versionCode(const char* version) { return BSIM4v4versionCode(version); }
    // The 4.5 evaluation with the charge flag and the releases' switches,
    // each tested against the model's versionCode (the table in b4_eval.h).
    static constexpr B4evalPolicy eval = [] {
        B4evalPolicy p = B4eval45;
        p.chargeNeededFlag = p.bodyBias42 = p.outputFloor42 = p.grdswPerFinger43 = p.idovVdsFloor44 = true;
        p.igcSplitOnVds42 = p.overlapTunnelDrain44 = p.drainBreakdown44 = p.trapAssisted44 = true;
        p.capmod1Charge43 = p.overlapMidGate44 = p.bypassQdef42 = true;
        return p;
    }();
};

using BSIM4v4slots = B4slots<BSIM4v4kind>; // its tables and the family's slots (b4_slots.h)
