// The body-junction current of a HiSIM2 evaluation, one side at a time
// (the source side at vbs_jct, the drain side at vbd_jct, never
// exchanged by the mode), with its conductance:
//   below the forward threshold vt: Is (e^{k v} − 1), the exponential 0
//   when k v < −34; from vt on the tangent there,
//   Is e^{k vt} k (v − vt) + Is (e^{k vt} − 1);
//   plus the reverse terms cisb Isr (e^{−k cvb v} − 1) and
//   cisbk (e^{−k cvbk v} − 1), the divx term divx Isr v and gmin v.
// k is 1/(emission x thermal voltage); Isr the scaled saturation current
// of the reverse and divx terms; cisbk the instance's binned term.
#pragma once

struct HSM2junctionSide {
    double is;       // saturation current (A)
    double k;        // 1/(n vt) (1/V)
    double vt;       // forward threshold (V)
    double expVt;    // e^{k vt}
    double isr;      // scaled saturation current of the reverse and divx terms (A)
    double cisb, cvb, cisbk, cvbk, divx;
};

struct HSM2junctionCurrent {
    double i; // A
    double g; // S
};

HSM2junctionCurrent HSM2junction(double v, const HSM2junctionSide& side, double gmin);
