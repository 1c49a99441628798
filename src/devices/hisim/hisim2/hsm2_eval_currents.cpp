// The leakage stages of a HiSIM2 evaluation (see the header).
#include "devices/hisim/hisim2/hsm2_eval_currents.h"

#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/common/hsm_smooth_dual.h"

namespace {

const double HSM2_EPS = 2.220446e-15;
// Added to smoothed values before they are used as divisors or under a root, so that an exact zero
// does not divide.
const double HSM2_FLOOR = 1e-50;
// e^-34 is about 1.7e-15; below this exponent the currents that test it return zero with zero
// partials.
const double HSM2_EXP_CUT = -34.0;

// The GIDL law of one side for the field argument e and the bias v of its
// bias factor.
HSM2dual HSM2gidlSide(const HSM2dual& e, const HSM2dual& v, const HSM2gidlParams& p)
{
    // Without a positive bias the side carries no current, and a NaN bias ends here too.
    if (!(v.v > 0.0))
        return HSM2dual(0.0);
    const HSM2dual field = HSMsz(e / p.tox, 0.01);
    const HSM2dual x = -p.egig32 * p.gidl2 / (field + HSM2_FLOOR);
    if (x.v < HSM2_EXP_CUT)
        return HSM2dual(0.0);
    const HSM2dual v3 = v * v * v;
    // The last factor turns the current on smoothly with the bias: at v = 1 it is 1/1.5, about
    // 0.67, and it tends to 1 for large v.
    return p.gidl1 / p.egig12 * HSM_Q * p.weffNf * field * field * DEVdualExp(x) * v3 / (0.5 + v3);
}

} // namespace

HSM2gateNoisePrep HSM2gateNoisePrerequisites(
    bool normalEnd, const HSM2dual& qn0, const HSM2dual& cox, double betaInv, const HSM2dual& idd)
{
    // Zero initialisation makes the early return deliver flag 0 along with zero values.
    HSM2gateNoisePrep r {};
    if (!normalEnd)
        return r;
    r.q = qn0 / cox;
    const HSM2dual q2 = r.q * r.q;
    r.a = HSMsz(q2, 1e-3);
    r.b = HSMsz(q2 - 2.0 * betaInv * idd / cox, 1e-3);
    r.diff = r.a - r.b;
    // With Idd = 0, A and B are equal and their difference is 0, so the flag is 0 even when charge
    // is present.
    r.valid = (qn0.v < HSM2_EPS || r.diff.v < HSM2_EPS) ? 0 : 1;
    return r;
}

HSM2dual HSM2substrateCurrent(bool on, const HSM2substrateInputs& in)
{
    if (!on)
        return HSM2dual(0.0);
    // The surface potential where the channel pinches off at the drain:
    // the depletion solution of Vgp against the bulk bias.
    const HSM2dual cox2 = in.cox * in.cox;
    const HSM2dual t = 1.0 + 2.0 * cox2 / in.qnsubEsi * (in.svgseff * in.vgp - in.betaInv - in.svbseff * in.vbsz);
    // The floor matters for the partials as well, since the derivative of √a divides by √a.
    const HSM2dual a = HSMsz(t, 1e-3) + HSM2_FLOOR;
    const HSM2dual psislsat
        = in.lgate / (in.lgate + in.slgeff) * (in.svgseff * in.vgp + in.qnsubEsi / cox2 * (1.0 - DEVdualSqrt(a)));
    const HSM2dual delta = HSMsz(in.ps0 + in.pzadd + in.svds * in.vdsz - psislsat, 1e-3) + HSM2_FLOOR;
    // For a positive sub2eff the exponential drives the current to 0 as delta shrinks; the floor
    // in delta keeps the quotient defined.
    return in.sub1eff * delta * in.ids * DEVdualExp(-in.sub2eff / delta);
}

HSM2dual HSM2tunnelCurrent(const HSM2dual& v, const HSM2tunnelParams& p)
{
    const HSM2dual field = v / p.tox;
    const HSM2dual y = p.glksd1 / 1e6 * p.weffNf * field * field * DEVdualExp(p.tox * (p.glksd3 - p.glksd2 * v));
    // The squared field makes y zero at v = 0, so the change of sign there causes no jump in the
    // current.
    return v.v >= 0.0 ? -y : y;
}

HSM2dual HSM2gateBulkCurrent(const HSM2dual& vbsc, const HSM2dual& vgs, const HSM2gateBulkParams& p)
{
    const HSM2dual pot = HSMsz((p.vfbc + vbsc - vgs + p.glkb3) / p.tox, 0.01) + HSM2_FLOOR;
    const HSM2dual x = -p.glkb2 / pot;
    // The cut is strict: an exponent of exactly -34 is still evaluated.
    if (x.v < HSM2_EXP_CUT)
        return HSM2dual(0.0);
    return p.leff * p.glkb1 * p.weffNf * pot * pot * DEVdualExp(x);
}

HSM2dual HSM2channelGateCurrent(bool noCharge, const HSM2channelGateInputs& in)
{
    if (noCharge)
        return HSM2dual(0.0);
    const HSM2dual eg
        = (in.leff * in.gleak4 * in.shift + (in.vgsz - in.vfbc) - (in.ps0 + in.pzadd + in.vdsz - HSM2_EPS) * in.gleak3)
        / in.tox;
    // With almost no channel charge the lateral field is replaced by a constant zero, so its
    // partials vanish too and the enhancement factor becomes 1.
    const HSM2dual lateral = in.qn0.v / in.cox.v <= 1e-12 ? HSM2dual(0.0) : in.lateralField;
    const HSM2dual field = HSMsz(eg * (1.0 + lateral / in.gleak5), 0.01);
    const HSM2dual u = (HSMsz(in.vgsz, 1e-3) - in.vzadd0) / 0.1;
    // With smoothed Vgsz 0.1 V above vzadd0, u is 1 and half of the field remains; at u = 0 none
    // does.
    const HSM2dual gate = field * (1.0 - 1.0 / (1.0 + u * u));
    const HSM2dual x = -in.egig32 * in.gleak2 / (gate + HSM2_FLOOR);
    if (x.v < HSM2_EXP_CUT)
        return HSM2dual(0.0);
    const double area = in.leff * in.weffNf;
    // The small Cox term keeps the root's argument above zero when Qi is 0, where its derivative
    // would otherwise divide by zero. The last two factors each halve the current, at area =
    // gleak7 and at Vdsz = gleak6.
    return gate * gate * DEVdualSqrt((in.qi + in.cox * 1e-12) / in.cnst0) * DEVdualExp(x) * area * in.gleak1 / in.egig12
        * HSM_Q * (in.gleak7 / (area + in.gleak7)) * (in.gleak6 / (in.vdsz + in.gleak6));
}

HSM2gidlCurrents HSM2gidl(
    const HSM2dual& vds, const HSM2dual& vgs, const HSM2dual& vbsc, const HSM2dual& shift, const HSM2gidlParams& p)
{
    // The second call is the first seen from the other end: Vds becomes -Vds, Vgs becomes Vgs -
    // Vds and Vbsc becomes Vbsc - Vds, which leaves -Vbsc as the bias. Hence GISL is zero unless
    // Vbsc is negative.
    return { HSM2gidlSide((vds + p.gidl4) * p.gidl3 - vgs + shift * p.gidl5, vds - vbsc, p),
        HSM2gidlSide((p.gidl4 - vds) * p.gidl3 - (vgs - vds) + shift * p.gidl5, -vbsc, p) };
}
