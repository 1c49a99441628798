// What the loads of B3SOIFD and B3SOIDD share around a kind's evaluation:
// the oriented bias of one evaluation, the currents and charges it gives
// as derivative numbers (the kit's DevDualN) in the oriented variables
// Vgs, Vds, Vbs, Ves, Vps and, under self-heating, the temperature rise,
// and the description of a kind for the shared load, small-signal and
// pole-zero loads (b3soifd_loadkit.cpp, b3soifd_acload.cpp).
//
// The shared load turns the derivative numbers into a linearisation on
// the instance's own nodes (B3SOIFDlocalNode): every matrix entry is then
// the derivative of its row's current or charge in its column's voltage,
// and the small-signal and pole-zero loads stamp the same entries.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/soi/common/b3soifd_defs.h"

// The nodes of an instance's linearisation: gate, internal drain and
// source, body, backgate, body contact, temperature.
enum B3SOIFDlocalNode : int {
    B3SOIFD_L_G,
    B3SOIFD_L_DP,
    B3SOIFD_L_SP,
    B3SOIFD_L_B,
    B3SOIFD_L_E,
    B3SOIFD_L_P,
    B3SOIFD_L_T,
    B3SOIFD_LOCAL_NODES,
};

// The elements of the local nodes' entries (-1: none), by row and column.
extern const int B3SOIFDlocalElements[B3SOIFD_LOCAL_NODES][B3SOIFD_LOCAL_NODES];

// The variables of the derivative numbers: 5, or 6 with self-heating.
enum : int { B3SOIFD_VAR_G, B3SOIFD_VAR_D, B3SOIFD_VAR_B, B3SOIFD_VAR_E, B3SOIFD_VAR_P, B3SOIFD_VAR_T };

// One evaluation's bias in the mode's orientation (n-channel frame).
struct B3SOIFDbias {
    double vgs, vds, vbs, vbd, ves, vps, delTemp;
    double temp; // the circuit's
    bool selfHeat;
    bool charges; // form the charges (ChargeComputationNeeded)
    bool dcMode;
};

// What an evaluation gives, in the n-channel frame of the oriented
// terminals. The drain current is cdrain - drainJunction; the source's
// charge is minus the sum of the four.
template <int N> struct B3SOIFDresult {
    using D = DevDualN<N>;
    D cdrain; // channel and bipolar: Ids + Ic
    D ids; // the channel current (the power Ids Vds)
    D drainJunction; // Ibd - Iii - Idgidl
    D sourceJunction; // Ibs - Isgidl
    D cbody; // into the body but the body contact's: Ibs + Ibd - Iii - Idgidl - Isgidl
    D ibp; // body to body contact
    D qg, qb, qd, qe; // intrinsic and junction charges
};

// The film term Xa of the B3SOIFD bulk-charge correction takes the body
// and film voltages of the evaluation and gives its value and its
// derivatives in each of them (B3SOIFDfilmTerm, b3soifd_defs.h).
struct B3SOIFDfilmTermArgs {
    double vbs0t, vbs0, vbs0mos, vbs0eff, vbsmos, vbseff;
    double phi, delp;
};
struct B3SOIFDfilmTermValue {
    double xa;
    double dVbs0t, dVbs0, dVbs0mos, dVbs0eff, dVbsmos, dVbseff;
};

template <int N>
using B3SOIFDevaluateFn = void (*)(const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, B3SOIFDresult<N>*);

// A kind for the shared loads.
struct B3SOIFDloadKind {
    const B3SOIFDvariant* variant;
    const char* logN; // the debug log of an n-channel instance
    const char* logP;
    const char* logAc;
    B3SOIFDevaluateFn<5> evaluate;
    B3SOIFDevaluateFn<6> evaluateHeated;
    // Without self-heating and without a body contact the body-contact
    // voltage enters nothing: the same evaluation on four partials.
    B3SOIFDevaluateFn<4> evaluateNoContact;
    // The intrinsic charges an evaluation needs that this build cannot
    // form: reports once per instance and setup, and gives the code the
    // load returns (null: none).
    ErrorCode (*chargeGap)(const B3SOIFDmodel* m, B3SOIFDinstance* h);
};

ErrorCode B3SOIFDloadWith(ModelHeader* head, CircuitRecord* circuit, const B3SOIFDloadKind& kind);
ErrorCode B3SOIFDloadAcWith(ModelHeader* head, CircuitRecord* circuit, const B3SOIFDloadKind& kind);
ErrorCode B3SOIFDloadPzWith(ModelHeader* head, const ComplexValue* s, const B3SOIFDloadKind& kind);

// The derivative of a number in the body-contact voltage (0 without it).
template <int N> inline double B3SOIFDdP(const DevDualN<N>& x)
{
    if constexpr (N > B3SOIFD_VAR_P)
        return x.d[B3SOIFD_VAR_P];
    else
        return 0.0;
}

// The derivative of a number in the temperature rise (0 without it).
template <int N> inline double B3SOIFDdT(const DevDualN<N>& x)
{
    if constexpr (N > B3SOIFD_VAR_T)
        return x.d[B3SOIFD_VAR_T];
    else
        return 0.0;
}
