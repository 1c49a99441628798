// The split of one gate charge q(vgs, vgd) between the gate-source and the
// gate-drain charge slots, shared by the kinds whose gate charge depends on
// both gate voltages at once (JFET2, MES): from the previous point (vgs1,
// vgd1) the step of q is shared out by averaging the two orders of moving
// one voltage after the other,
//   qgs = qgs1 + (q(vgs, vgd) - q(vgs1, vgd) + q(vgs, vgd1) - q(vgs1, vgd1)) / 2,
//   qgd = qgd1 + (q(vgs, vgd) - q(vgs, vgd1) + q(vgs1, vgd) - q(vgs1, vgd1)) / 2,
// so that qgs + qgd follows q. The kind's charge function is a parameter,
// called at the four points in the order (vgs, vgd), (vgs1, vgd), (vgs,
// vgd1), (vgs1, vgd1).
#pragma once

#include <array>

// The charges a kind's load integrates, with their capacitances.
struct FetCharges {
    double qgs;
    double capgs;
    double qgd;
    double capgd;
};

// The charge and its derivatives in the first (gate-source) and the second
// (gate-drain) voltage.
struct FetGateCharge {
    double q;
    double dqs;
    double dqd;
};

// The four evaluations, in the order above.
template <typename Charge>
std::array<FetGateCharge, 4> FETgateChargePoints(Charge charge, double vgs, double vgd, double vgs1, double vgd1)
{
    std::array<FetGateCharge, 4> at {};
    at[0] = charge(vgs, vgd);
    at[1] = charge(vgs1, vgd);
    at[2] = charge(vgs, vgd1);
    at[3] = charge(vgs1, vgd1);
    return at;
}

// The split charges from the previous point's qgs1 and qgd1.
inline void FETsplitGateCharge(const std::array<FetGateCharge, 4>& at, double qgs1, double qgd1, double* qgs, double* qgd)
{
    *qgs = qgs1 + 0.5 * (at[0].q - at[1].q + at[2].q - at[3].q);
    *qgd = qgd1 + 0.5 * (at[0].q - at[2].q + at[1].q - at[3].q);
}
