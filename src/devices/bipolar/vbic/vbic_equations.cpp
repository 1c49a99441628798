// The VBIC transistor's physics as two pure functions of its parameter
// vector: the temperature mapping from tnom to the device temperature, and
// the model at one bias with the exact derivatives of every current and
// charge. Both use the k and q the model was fitted with (BIP_VBIC_K,
// BIP_VBIC_Q).
#include "devices/bipolar/vbic/vbic_defs.h"

#include "devices/bipolar/common/bip_constants.h"

#include <cmath>

namespace {

// Takes Celsius, unlike the kelvin temperatures inside VBICtempMapping. VBICmodelEquations passes
// it the VP_TNOM entry, which after the mapping holds the device temperature, so both functions
// work with the same kT/q.
double VBICthermalVoltage(double celsius)
{
    // The constants must stay the ones the mapping uses for vtv; otherwise the stored ebbe entry
    // no longer cancels the breakdown exponential at zero bias.
    return (celsius + PHYS_KELVIN_OFFSET) * BIP_VBIC_K / BIP_VBIC_Q;
}

// A mapped built-in potential p for the activation energy ea.
double VBICpotentialAt(double p, double ea, double rT, double vtv)
{
    // vtv / rT is the thermal voltage at tnom, so this step works at the reference temperature. p
    // must be positive, or the logarithm gets zero or a negative argument.
    const double psiio = 2.0 * (vtv / rT) * std::log(std::exp(0.5 * p * rT / vtv) - std::exp(-0.5 * p * rT / vtv));
    // psiin carries the potential to the device temperature and may fall to zero or below when the
    // device is hot.
    const double psiin = psiio * rT - 3.0 * vtv * std::log(rT) - ea * (rT - 1.0);
    // This term undoes the logarithm taken for psiio: at rT = 1 the three lines together return p
    // exactly. It also keeps the result above zero when psiin is negative, which the capacitance
    // ratios and the junction charges rely on.
    return psiin + 2.0 * vtv * std::log(0.5 * (1.0 + std::sqrt(1.0 + 4.0 * std::exp(-psiin / vtv))));
}

} // namespace

// Tini = tnom, Tdev = tamb + dtemp (kelvin), rT = Tdev / Tini: the
// resistances and ikf scale by rT^x, the saturation currents by
// (rT^x exp(-ea (1 - rT) / Vtv))^(1/n), nf, nr, avc2, vbbe and nbbe
// linearly in dT, the potentials by the intrinsic-density law and the
// capacitances by (p / p(T))^m. The ebbe entry becomes exp(-vbbe(T) /
// (nbbe(T) Vtv)), so the breakdown term vanishes at zero bias.
ErrorCode VBICtempMapping(const double* in, double tamb, double* out)
{
    // Entries without a temperature law, such as the grading coefficients, pass through by this
    // copy. in and out must be different arrays: later lines read unmapped values such as
    // in[VP_NF] and in[VP_PE] after their out entries may have been written.
    for (int i = 0; i < VP_COUNT; i++)
        out[i] = in[i];
    const double tini = in[VP_TNOM] + PHYS_KELVIN_OFFSET;
    const double tdev = tamb + PHYS_KELVIN_OFFSET + in[VP_DTEMP];
    const double vtv = BIP_VBIC_K * tdev / BIP_VBIC_Q;
    const double rT = tdev / tini;
    const double dT = tdev - tini;
    // The slot changes meaning here, from the reference temperature to the device temperature in
    // Celsius, with dtemp already added. The result is therefore input for VBICmodelEquations and
    // not for a second mapping, which would take the wrong reference and add dtemp again.
    out[VP_TNOM] = tamb + in[VP_DTEMP];

    // Resistances, knee current and vo.
    out[VP_IKF] = in[VP_IKF] * std::pow(rT, in[VP_XIKF]);
    // A zero resistance stays zero under the power law, so VBICinverse still turns it into a zero
    // conductance later.
    out[VP_RCX] = in[VP_RCX] * std::pow(rT, in[VP_XRCX]);
    out[VP_RCI] = in[VP_RCI] * std::pow(rT, in[VP_XRCI]);
    out[VP_RBX] = in[VP_RBX] * std::pow(rT, in[VP_XRBX]);
    out[VP_RBI] = in[VP_RBI] * std::pow(rT, in[VP_XRBI]);
    out[VP_RE] = in[VP_RE] * std::pow(rT, in[VP_XRE]);
    out[VP_RS] = in[VP_RS] * std::pow(rT, in[VP_XRS]);
    out[VP_RBP] = in[VP_RBP] * std::pow(rT, in[VP_XRBP]);
    out[VP_VO] = in[VP_VO] * std::pow(rT, in[VP_XVO]);

    // Saturation currents, with the unmapped emission coefficients.
    auto factor = [&](double x, double e, double n) {
        // The root 1/n covers the power and the exponential together: a bracket of 4 with n = 2
        // gives a factor of 2. At rT = 1 the bracket is 1, and the current keeps its value. n must
        // not be zero.
        return std::pow(std::pow(rT, x) * std::exp(-e * (1.0 - rT) / vtv), 1.0 / n);
    };
    out[VP_IS] = in[VP_IS] * factor(in[VP_XIS], in[VP_EA], in[VP_NF]);
    // isrr is a ratio: the equations use is times isrr as the reverse saturation current, so that
    // current follows the product of this factor and the one for is.
    out[VP_ISRR] = in[VP_ISRR] * factor(in[VP_XISR], in[VP_DEAR], in[VP_NR]);
    out[VP_ISP] = in[VP_ISP] * factor(in[VP_XIS], in[VP_EAP], in[VP_NFP]);
    out[VP_IBEI] = in[VP_IBEI] * factor(in[VP_XII], in[VP_EAIE], in[VP_NEI]);
    out[VP_IBEN] = in[VP_IBEN] * factor(in[VP_XIN], in[VP_EANE], in[VP_NEN]);
    out[VP_IBCI] = in[VP_IBCI] * factor(in[VP_XII], in[VP_EAIC], in[VP_NCI]);
    out[VP_IBCN] = in[VP_IBCN] * factor(in[VP_XIN], in[VP_EANC], in[VP_NCN]);
    // The parasitic base-emitter diode takes its energies and emission coefficients from the
    // base-collector junction. VBICmodelEquations evaluates it with the same nci and ncn, so the
    // two places must change together.
    out[VP_IBEIP] = in[VP_IBEIP] * factor(in[VP_XII], in[VP_EAIC], in[VP_NCI]);
    out[VP_IBENP] = in[VP_IBENP] * factor(in[VP_XIN], in[VP_EANC], in[VP_NCN]);
    out[VP_IBCIP] = in[VP_IBCIP] * factor(in[VP_XII], in[VP_EAIS], in[VP_NCIP]);
    out[VP_IBCNP] = in[VP_IBCNP] * factor(in[VP_XIN], in[VP_EANS], in[VP_NCNP]);
    // Same law as for is, but without the 1/n root.
    out[VP_GAMM] = in[VP_GAMM] * std::pow(rT, in[VP_XIS]) * std::exp(-in[VP_EA] * (1.0 - rT) / vtv);

    // Linear coefficients.
    out[VP_NF] = in[VP_NF] * (1.0 + in[VP_TNF] * dT);
    // nr shares tnf with nf. The other emission coefficients, such as nfp, nei and nci, keep their
    // input values.
    out[VP_NR] = in[VP_NR] * (1.0 + in[VP_TNF] * dT);
    out[VP_AVC2] = in[VP_AVC2] * (1.0 + in[VP_TAVC] * dT);
    // Nested form of 1 + tvbbe1 dT + tvbbe2 dT^2, so this entry has a quadratic part as well.
    out[VP_VBBE] = in[VP_VBBE] * (1.0 + dT * (in[VP_TVBBE1] + in[VP_TVBBE2] * dT));
    out[VP_NBBE] = in[VP_NBBE] * (1.0 + in[VP_TNBBE] * dT);

    // Potentials, then the capacitances from them.
    out[VP_PE] = VBICpotentialAt(in[VP_PE], in[VP_EAIE], rT, vtv);
    out[VP_PC] = VBICpotentialAt(in[VP_PC], in[VP_EAIC], rT, vtv);
    out[VP_PS] = VBICpotentialAt(in[VP_PS], in[VP_EAIS], rT, vtv);
    // Each ratio needs the unmapped potential on top and the mapped one below, so the potentials
    // must be written first. A potential that falls with temperature raises the capacitance.
    out[VP_CJE] = in[VP_CJE] * std::pow(in[VP_PE] / out[VP_PE], in[VP_ME]);
    out[VP_CJC] = in[VP_CJC] * std::pow(in[VP_PC] / out[VP_PC], in[VP_MC]);
    // cjep follows pc and mc, matching the reach-through call in VBICmodelEquations that gives
    // this junction the base-collector potential and grading.
    out[VP_CJEP] = in[VP_CJEP] * std::pow(in[VP_PC] / out[VP_PC], in[VP_MC]);
    out[VP_CJCP] = in[VP_CJCP] * std::pow(in[VP_PS] / out[VP_PS], in[VP_MS]);

    // Needs the mapped vbbe and nbbe, so it must come after the linear coefficients.
    out[VP_EBBE] = std::exp(-out[VP_VBBE] / (out[VP_NBBE] * vtv));
    return ERR_OK;
}

namespace {

// A charge and its derivative.
struct VbicQ {
    double q, dq;
};

// The smooth depletion charge of a junction of potential p, grading m and
// smoothing aj at v, fc from the vector.
VbicQ VBICdepletion(double v, double p, double m, double aj, double fc)
{
    // dvh is positive once v passes fc p. With p = 0.8 and fc = 0.9, dv0 is -0.72 and the change
    // comes at 0.72 V. m must differ from 1 because the charges divide by 1 - m.
    const double dv0 = -p * fc;
    const double dvh = v + dv0;
    if (aj <= 0.0) {
        // Past fc p the capacitance continues along its tangent and the charge as a parabola,
        // avoiding the singularity at v = p. At dvh = 0 the slope is (1 - fc)^-m, the value of the
        // other branch there, so charge and capacitance are both continuous.
        if (dvh > 0.0) {
            const double pwq = std::pow(1.0 - fc, -1.0 - m);
            const double qlo = p * (1.0 - pwq * (1.0 - fc) * (1.0 - fc)) / (1.0 - m);
            const double qhi = dvh * (1.0 - fc + 0.5 * m * dvh / p) * pwq;
            return { qlo + qhi, (1.0 - fc + m * dvh / p) * pwq };
        }
        // (1 - v/p)^(1 - m) = a (1 - v/p)^-m: one power for both.
        const double a = 1.0 - v / p;
        // The logarithm is defined because v is at most fc p here, which keeps a at or above 1 -
        // fc.
        const double power = std::exp(-m * std::log(a));
        return { p * (1.0 - a * power) / (1.0 - m), power };
    }
    // vl0 is the value vl takes at v = 0. Subtracting the charge it gives makes the total exactly
    // zero at zero bias.
    const double vl0 = -0.5 * (dv0 + std::sqrt(dv0 * dv0 + 4.0 * aj * aj));
    const double root = std::sqrt(dvh * dvh + 4.0 * aj * aj);
    // vl follows v far below fc p and levels off at fc p above it. At v = fc p it is fc p - aj and
    // its slope is one half, so aj sets the width of the bend.
    const double vl = 0.5 * (dvh - root) - dv0;
    const double dvl = 0.5 * (1.0 - dvh / root);
    const double a = 1.0 - vl / p;
    const double power = std::exp(-m * std::log(a));
    const double qlo = -p * a * power / (1.0 - m);
    const double qlo0 = -p * std::pow(1.0 - vl0 / p, 1.0 - m) / (1.0 - m);
    // The part of v that vl leaves out is charged at this constant capacitance, so the smoothed
    // form flattens in forward bias where the unsmoothed one keeps rising. For fc = 0.9 and m =
    // 0.5 it is about 3.16.
    const double corner = std::pow(1.0 - fc, -m);
    return { qlo + corner * (v - vl + vl0) - qlo0, power * dvl + corner * (1.0 - dvl) };
}

// The same with the reach-through at vrt, smoothed by art.
VbicQ VBICreachThrough(double v, double p, double m, double aj, double fc, double vrt, double art)
{
    const double dv0 = -p * fc;
    if (aj <= 0.0) {
        // Below -vrt the region is fully depleted: the charge becomes linear and the capacitance
        // stays at (1 + vrt/p)^-m. At v = -vrt both meet the ordinary depletion formula. This
        // branch does not use art.
        if (v + dv0 <= 0.0 && vrt > 0.0 && v < -vrt) {
            const double a = std::pow(1.0 + vrt / p, 1.0 - m);
            return { p * (1.0 - a * (1.0 - (1.0 - m) * (v + vrt) / (p + vrt))) / (1.0 - m), a * p / (p + vrt) };
        }
        return VBICdepletion(v, p, m, aj, fc);
    }
    // The smoothed form needs both parameters positive; otherwise the junction is treated as
    // having no reach-through.
    if (!(vrt > 0.0 && art > 0.0))
        return VBICdepletion(v, p, m, aj, fc);
    // The width of the bias range from -vrt to fc p. The scaled voltage vn is -1 at the lower end
    // and +1 at the upper end.
    const double span = vrt - dv0;
    // vnl(vn) and its slope.
    auto limited = [&](double vn, double* slope) {
        // With little smoothing, s1 + s2 is 2 between -1 and 1, so vnl equals vn; far outside, the
        // sum grows like 2 |vn| and vnl levels off at -1 or 1. aj rounds the upper corner and art
        // the lower.
        const double s1 = std::sqrt((vn - 1.0) * (vn - 1.0) + 4.0 * aj * aj);
        const double s2 = std::sqrt((vn + 1.0) * (vn + 1.0) + 4.0 * art * art);
        const double sum = s1 + s2;
        *slope = 2.0 / sum - 2.0 * vn / (sum * sum) * ((vn - 1.0) / s1 + (vn + 1.0) / s2);
        return 2.0 * vn / sum;
    };
    double unused = 0.0;
    // The same mapping evaluated at v = 0, kept to remove the zero-bias charge at the end.
    const double vnl0 = limited((vrt + dv0) / span, &unused);
    const double vl0 = 0.5 * (vnl0 * span - vrt - dv0);
    const double qlo0 = p * (1.0 - std::pow(1.0 - vl0 / p, 1.0 - m)) / (1.0 - m);
    double dvnl = 0.0;
    const double vnl = limited((2.0 * v + vrt + dv0) / span, &dvnl);
    // dvl/dv = 0.5 span dvnl/dvn dvn/dv = dvnl/dvn.
    const double vl = 0.5 * (vnl * span - vrt - dv0);
    const double dvl = dvnl;
    const double a = 1.0 - vl / p;
    const double power = std::exp(-m * std::log(a));
    const double qlo = p * (1.0 - a * power) / (1.0 - m);
    // sel runs from 0 at reach-through to 1 at the forward corner, blending the two limiting
    // capacitances crt and cmx.
    const double sel = 0.5 * (vnl + 1.0);
    const double dsel = dvnl / span;
    const double crt = std::pow(1.0 + vrt / p, -m);
    const double cmx = std::pow(1.0 + dv0 / p, -m);
    const double cfct = (1.0 - sel) * crt + sel * cmx;
    const double span0 = v - vl + vl0;
    // The middle term of the derivative comes from the blend itself: cfct changes with v through
    // sel, and leaving it out would make the capacitance disagree with the charge.
    return { qlo + cfct * span0 - qlo0, power * dvl + dsel * (cmx - crt) * span0 + cfct * (1.0 - dvl) };
}

// i (e^(v / nvt) - 1) and its derivative (0 without a saturation current).
VbicQ VBICdiode(double v, double i, double nvt)
{
    // Besides saving the exponential, this keeps zero times an overflowed exponential, which is a
    // NaN, out of the sums.
    if (i == 0.0)
        return { 0.0, 0.0 };
    const double e = std::exp(v / nvt);
    return { i * (e - 1.0), i * e / nvt };
}

// Maps zero and negative values to 0, so that an absent parameter removes its term instead of
// dividing by zero: ikf = 0 gives iikf = 0 and drops the forward part of q2, and a zero resistance
// yields zero conductance.
double VBICinverse(double x)
{
    return x > 0.0 ? 1.0 / x : 0.0;
}

} // namespace

// p must be the vector written by VBICtempMapping: VP_TNOM is read as the device temperature and
// VP_EBBE as a finished exponential. v holds the branch voltages, and each output named X_VY is
// the partial derivative of X by voltage Y. A changed current or charge needs its derivatives
// changed with it. The sections build on one another: qb feeds the transport currents, these feed
// the avalanche, and q1 and qb return in the charges.
ErrorCode VBICmodelEquations(const double* p, const double* v, double* out, double scale)
{
    const double vbei = v[VV_VBEI], vbex = v[VV_VBEX], vbci = v[VV_VBCI], vbep = v[VV_VBEP], vbcp = v[VV_VBCP];
    const double vbcx = v[VV_VBCX], vrci = v[VV_VRCI], vrbi = v[VV_VRBI], vrbp = v[VV_VRBP];

    // 1. Thermal voltage and reciprocals of the parameters that may be 0.
    const double vtv = VBICthermalVoltage(p[VP_TNOM]);
    const double ivef = VBICinverse(p[VP_VEF]), iver = VBICinverse(p[VP_VER]);
    const double iikf = VBICinverse(p[VP_IKF]), iikr = VBICinverse(p[VP_IKR]), iikp = VBICinverse(p[VP_IKP]);
    const double ivo = VBICinverse(p[VP_VO]), ihrcf = VBICinverse(p[VP_HRCF]);
    const double ivtf = VBICinverse(p[VP_VTF]), iitf = VBICinverse(p[VP_ITF]);
    // Without itf, mIf below stays 0; slTF = 1 then keeps the xtf term at full strength instead of
    // losing it.
    const double slTF = p[VP_ITF] > 0.0 ? 0.0 : 1.0;

    // 2 to 4. The depletion charges.
    const double fc = p[VP_FC];
    const VbicQ qdbe = VBICdepletion(vbei, p[VP_PE], p[VP_ME], p[VP_AJE], fc);
    // qdbe and qdbc enter q1 as well; the other three only their charges,
    // which are 0 without their capacitance.
    const bool extrinsic = p[VP_CJE] != 0.0 && p[VP_WBE] != 1.0;
    const VbicQ qdbex = extrinsic ? VBICdepletion(vbex, p[VP_PE], p[VP_ME], p[VP_AJE], fc) : VbicQ { 0.0, 0.0 };
    const VbicQ qdbc = VBICreachThrough(vbci, p[VP_PC], p[VP_MC], p[VP_AJC], fc, p[VP_VRT], p[VP_ART]);
    const VbicQ qdbep = p[VP_CJEP] != 0.0 ? VBICreachThrough(vbep, p[VP_PC], p[VP_MC], p[VP_AJC], fc, p[VP_VRT], p[VP_ART])
                                         : VbicQ { 0.0, 0.0 };
    const VbicQ qdbcp = p[VP_CJCP] > 0.0 ? VBICdepletion(vbcp, p[VP_PS], p[VP_MS], p[VP_AJS], fc) : VbicQ { 0.0, 0.0 };

    // 5. The intrinsic transport current and the base charge qb.
    const VbicQ ifi = VBICdiode(vbei, p[VP_IS], p[VP_NF] * vtv);
    const VbicQ iri = VBICdiode(vbci, p[VP_IS] * p[VP_ISRR], p[VP_NR] * vtv);
    const double q1z = 1.0 + qdbe.q * iver + qdbc.q * ivef;
    // A smooth floor that keeps q1 above 1e-4 even if the depletion charges drive q1z negative,
    // since q1 is later passed to a logarithm and used as a divisor. At q1z = 1 the result differs
    // from 1 by only about 2.5e-9.
    const double q1root = std::sqrt((q1z - 1e-4) * (q1z - 1e-4) + 1e-8);
    const double q1 = 0.5 * (q1root + q1z - 1e-4) + 1e-4;
    const double q1_q1z = 0.5 * ((q1z - 1e-4) / q1root + 1.0);
    const double q1_vbei = q1_q1z * qdbe.dq * iver;
    const double q1_vbci = q1_q1z * qdbc.dq * ivef;
    const double q2 = ifi.q * iikf + iri.q * iikr;
    const double q2_vbei = ifi.dq * iikf;
    const double q2_vbci = iri.dq * iikr;
    const double nkf = p[VP_NKF];
    double qb = 0.0, qb_q1 = 0.0, qb_q2 = 0.0;
    // qbm selects how q1 and q2 combine. Here q1^(1/nkf) sits inside the power, while the other
    // form multiplies by q1 outside it. With q1 = 1, q2 = 2 and nkf = 0.5 both give 0.5 (1 +
    // sqrt(9)) = 2.
    if (p[VP_QBM] < 0.5) {
        const double q1Power = std::exp(std::log(q1) / nkf);
        const double arg = q1Power + 4.0 * q2;
        const double argPower = std::pow(arg, nkf - 1.0);
        qb = 0.5 * (q1 + argPower * arg);
        qb_q1 = 0.5 * (1.0 + argPower * q1Power / q1);
        qb_q2 = 2.0 * nkf * argPower;
    } else {
        const double argPower = std::pow(1.0 + 4.0 * q2, nkf - 1.0);
        qb = 0.5 * q1 * (1.0 + argPower * (1.0 + 4.0 * q2));
        qb_q1 = 0.5 * (1.0 + argPower * (1.0 + 4.0 * q2));
        qb_q2 = 2.0 * q1 * nkf * argPower;
    }
    // Chain rule through q1 and q2. The voltage derivatives of qb are reused by the transport
    // currents, the base resistance and the diffusion charge.
    const double qb_vbei = qb_q1 * q1_vbei + qb_q2 * q2_vbei;
    const double qb_vbci = qb_q1 * q1_vbci + qb_q2 * q2_vbci;
    const double qb2 = qb * qb;
    const double itzf = ifi.q / qb;
    const double itzf_vbei = ifi.dq / qb - ifi.q * qb_vbei / qb2;
    // The forward current depends on vbci solely through qb, hence the single term and its sign.
    const double itzf_vbci = -ifi.q * qb_vbci / qb2;
    const double itzr = iri.q / qb;
    const double itzr_vbci = iri.dq / qb - iri.q * qb_vbci / qb2;
    const double itzr_vbei = -iri.q * qb_vbei / qb2;

    // 6. The parasitic transport current and its base charge qbp.
    double ifp = 0.0, ifp_vbep = 0.0, ifp_vbci = 0.0, qbp = 1.0, qbp_vbep = 0.0, qbp_vbci = 0.0;
    double iccp = 0.0, iccp_vbep = 0.0, iccp_vbci = 0.0, iccp_vbcp = 0.0;
    // Without isp the defaults stand: no parasitic transport current, and qbp = 1, so rbp acts as
    // a plain resistor.
    if (p[VP_ISP] > 0.0) {
        const double nvt = p[VP_NFP] * vtv;
        const double efp = std::exp(vbep / nvt);
        const double efc = std::exp(vbci / nvt);
        const double wsp = p[VP_WSP];
        // wsp divides the forward control between vbep and vbci, which is why ifp and everything
        // built on it also carry a vbci derivative.
        ifp = p[VP_ISP] * (wsp * efp + (1.0 - wsp) * efc - 1.0);
        ifp_vbep = p[VP_ISP] * wsp * efp / nvt;
        ifp_vbci = p[VP_ISP] * (1.0 - wsp) * efc / nvt;
        // qbp solves qbp^2 - qbp = ifp / ikp: a ratio of 2 gives root = 3 and qbp = 2.
        const double root = std::sqrt(1.0 + 4.0 * ifp * iikp);
        qbp = 0.5 * (1.0 + root);
        qbp_vbep = iikp * ifp_vbep / root;
        qbp_vbci = iikp * ifp_vbci / root;
        const VbicQ irp = VBICdiode(vbcp, p[VP_ISP], nvt);
        const double qbp2 = qbp * qbp;
        iccp = (ifp - irp.q) / qbp;
        iccp_vbep = ifp_vbep / qbp - (ifp - irp.q) * qbp_vbep / qbp2;
        iccp_vbci = ifp_vbci / qbp - (ifp - irp.q) * qbp_vbci / qbp2;
        iccp_vbcp = -irp.dq / qbp;
    }

    // 7. The base-emitter currents, with the breakdown current.
    auto ij = [&](double vj) {
        const VbicQ a = VBICdiode(vj, p[VP_IBEI], p[VP_NEI] * vtv);
        const VbicQ b = VBICdiode(vj, p[VP_IBEN], p[VP_NEN] * vtv);
        VbicQ sum { a.q + b.q, a.dq + b.dq };
        if (p[VP_VBBE] > 0.0) {
            const double nvt = p[VP_NBBE] * vtv;
            const double e = std::exp((-p[VP_VBBE] - vj) / nvt);
            // ebbe is the value of e at vj = 0, so the difference is zero there. In reverse bias e
            // grows and makes the current more negative, while its contribution to the conductance
            // stays positive.
            sum.q -= p[VP_IBBE] * (e - p[VP_EBBE]);
            sum.dq += p[VP_IBBE] * e / nvt;
        }
        return sum;
    };
    const double wbe = p[VP_WBE];
    VbicQ ibe { 0.0, 0.0 };
    VbicQ ibex { 0.0, 0.0 };
    // wbe divides the current between the inner and outer junctions. At the two ends one junction
    // gets nothing and its exponentials are skipped.
    if (wbe == 1.0) {
        ibe = ij(vbei);
    } else if (wbe == 0.0) {
        ibex = ij(vbex);
    } else {
        const VbicQ i = ij(vbei);
        const VbicQ x = ij(vbex);
        ibe = { wbe * i.q, wbe * i.dq };
        ibex = { (1.0 - wbe) * x.q, (1.0 - wbe) * x.dq };
    }

    // 8. The base-collector currents, with the weak avalanche.
    const VbicQ bci = VBICdiode(vbci, p[VP_IBCI], p[VP_NCI] * vtv);
    const VbicQ bcn = VBICdiode(vbci, p[VP_IBCN], p[VP_NCN] * vtv);
    const double ibcj = bci.q + bcn.q;
    const double ibcj_vbci = bci.dq + bcn.dq;
    VbicQ ibep { 0.0, 0.0 };
    if (p[VP_IBEIP] > 0.0 || p[VP_IBENP] > 0.0) {
        const VbicQ a = VBICdiode(vbep, p[VP_IBEIP], p[VP_NCI] * vtv);
        const VbicQ b = VBICdiode(vbep, p[VP_IBENP], p[VP_NCN] * vtv);
        ibep = { a.q + b.q, a.dq + b.dq };
    }
    double ibc = ibcj, ibc_vbci = ibcj_vbci, ibc_vbei = 0.0;
    if (p[VP_AVC1] > 0.0) {
        // vl is a smoothed max(pc - vbci, 0): it is 0.05 at vbci = pc and stays positive, as the
        // power with exponent mc - 1 requires.
        const double d = p[VP_PC] - vbci;
        const double root = std::sqrt(d * d + 0.01);
        const double vl = 0.5 * (root + d);
        const double vl_vbci = -0.5 * (d / root + 1.0);
        const double vlPower = std::pow(vl, p[VP_MC] - 1.0);
        const double e = std::exp(-p[VP_AVC2] * vlPower);
        const double avalf = p[VP_AVC1] * vl * e;
        const double avalf_vbci = p[VP_AVC1] * e * (1.0 - p[VP_AVC2] * (p[VP_MC] - 1.0) * vlPower) * vl_vbci;
        // The avalanche multiplies the net collector current, so it must follow the transport
        // currents and ibcj. Through them ibc gains a derivative by vbei, which a plain junction
        // current would not have.
        const double igc = itzf - itzr - ibcj;
        const double igc_vbei = itzf_vbei - itzr_vbei;
        const double igc_vbci = itzf_vbci - itzr_vbci - ibcj_vbci;
        ibc = ibcj - avalf * igc;
        ibc_vbci = ibcj_vbci - avalf_vbci * igc - avalf * igc_vbci;
        ibc_vbei = -avalf * igc_vbei;
    }

    // 9. The resistances; rbi and rbp conduct in proportion to qb and qbp.
    const double grcx = VBICinverse(p[VP_RCX]), grbx = VBICinverse(p[VP_RBX]);
    const double gre = VBICinverse(p[VP_RE]), grs = VBICinverse(p[VP_RS]);
    const double grbi = VBICinverse(p[VP_RBI]), grbp = VBICinverse(p[VP_RBP]);

    // 10. The intrinsic collector: the Kull law with velocity saturation.
    const double gamm = p[VP_GAMM];
    // With gamm = 0 the exponentials are skipped and both k values are 1, leaving rci as an ohmic
    // resistor before velocity saturation.
    const double ebci = gamm != 0.0 ? gamm * std::exp(vbci / vtv) : 0.0;
    const double ebcx = gamm != 0.0 ? gamm * std::exp(vbcx / vtv) : 0.0;
    const double kbci = std::sqrt(1.0 + ebci);
    const double kbcx = std::sqrt(1.0 + ebcx);
    const double kbci_vbci = ebci / (2.0 * vtv * kbci);
    const double kbcx_vbcx = ebcx / (2.0 * vtv * kbcx);
    double irci = 0.0, irci_vrci = 0.0, irci_vbci = 0.0, irci_vbcx = 0.0;
    const double rci = p[VP_RCI];
    if (rci > 0.0) {
        const double rKp1 = (kbci + 1.0) / (kbcx + 1.0);
        // At equal vbci and vbcx the k terms cancel and the logarithm is 0, so the current is
        // simply vrci / rci.
        const double iohm = (vrci + (gamm != 0.0 ? vtv * (kbci - kbcx - std::log(rKp1)) : 0.0)) / rci;
        const double iohm_vrci = 1.0 / rci;
        const double iohm_vbci = vtv * kbci_vbci * (1.0 - 1.0 / (kbci + 1.0)) / rci;
        const double iohm_vbcx = -vtv * kbcx_vbcx * (1.0 - 1.0 / (kbcx + 1.0)) / rci;
        // A smooth absolute value of vrci, which keeps den differentiable at zero voltage.
        const double root = std::sqrt(vrci * vrci + 0.01);
        const double den = 1.0 + 0.5 * ivo * ihrcf * root;
        const double den_vrci = 0.5 * ivo * ihrcf * vrci / root;
        const double derf = ivo * rci * iohm / den;
        const double derf_vrci = ivo * rci * (iohm_vrci * den - iohm * den_vrci) / (den * den);
        const double derf_vbci = ivo * rci * iohm_vbci / den;
        const double derf_vbcx = ivo * rci * iohm_vbcx / den;
        // Limits the current to about vo den / rci once derf is large. With vo = 0 derf is 0, s is
        // 1 and the ohmic current passes unchanged.
        const double s = std::sqrt(1.0 + derf * derf);
        const double s3 = s * s * s;
        irci = iohm / s;
        irci_vrci = iohm_vrci / s - iohm * derf * derf_vrci / s3;
        irci_vbci = iohm_vbci / s - iohm * derf * derf_vbci / s3;
        irci_vbcx = iohm_vbcx / s - iohm * derf * derf_vbcx / s3;
    }

    // 11. The parasitic base-collector diode.
    VbicQ ibcp { 0.0, 0.0 };
    if (p[VP_IBCIP] > 0.0 || p[VP_IBCNP] > 0.0) {
        const VbicQ a = VBICdiode(vbcp, p[VP_IBCIP], p[VP_NCIP] * vtv);
        const VbicQ b = VBICdiode(vbcp, p[VP_IBCNP], p[VP_NCNP] * vtv);
        ibcp = { a.q + b.q, a.dq + b.dq };
    }

    // 12. The charges: the forward transit time grows with vbci and the
    // current (xtf, vtf, itf) and with the base-width modulation (qtf).
    const double sgIf = ifi.q > 0.0 ? 1.0 : 0.0;
    const double rIf = ifi.q * sgIf * iitf;
    const double rIf_vbei = ifi.dq * sgIf * iitf;
    // Equals if / (if + itf): at if = itf it is 0.5, so the squared factor in tfx is 0.25.
    const double mIf = rIf / (rIf + 1.0);
    const double mIf_vbei = rIf_vbei / ((rIf + 1.0) * (rIf + 1.0));
    const double etf = ivtf != 0.0 ? std::exp(vbci * ivtf / 1.44) : 1.0;
    const double tfq = p[VP_TF] * (1.0 + p[VP_QTF] * q1);
    const double tfx = 1.0 + p[VP_XTF] * etf * (slTF + mIf * mIf) * sgIf;
    const double tff = tfq * tfx;
    const double tff_q1 = p[VP_TF] * p[VP_QTF] * tfx;
    const double tff_vbei = tff_q1 * q1_vbei + tfq * p[VP_XTF] * etf * 2.0 * mIf * mIf_vbei * sgIf;
    // 0.6944444 is 1 / 1.44, the inner derivative of the exponent in etf, so the two constants
    // must change together.
    const double tff_vbci = tff_q1 * q1_vbci + tfq * p[VP_XTF] * ivtf * 0.6944444 * etf * (slTF + mIf * mIf) * sgIf;
    const double cje = p[VP_CJE];

    double* o = out;
    o[VO_IBE] = ibe.q;
    o[VO_IBE_VBEI] = ibe.dq;
    o[VO_IBEX] = ibex.q;
    o[VO_IBEX_VBEX] = ibex.dq;
    o[VO_ITZF] = itzf;
    o[VO_ITZF_VBEI] = itzf_vbei;
    o[VO_ITZF_VBCI] = itzf_vbci;
    o[VO_ITZR] = itzr;
    o[VO_ITZR_VBCI] = itzr_vbci;
    o[VO_ITZR_VBEI] = itzr_vbei;
    o[VO_IBC] = ibc;
    o[VO_IBC_VBCI] = ibc_vbci;
    o[VO_IBC_VBEI] = ibc_vbei;
    o[VO_IBEP] = ibep.q;
    o[VO_IBEP_VBEP] = ibep.dq;
    o[VO_IRCX] = v[VV_VRCX] * grcx;
    o[VO_IRCX_VRCX] = grcx;
    o[VO_IRCI] = irci;
    o[VO_IRCI_VRCI] = irci_vrci;
    o[VO_IRCI_VBCI] = irci_vbci;
    o[VO_IRCI_VBCX] = irci_vbcx;
    o[VO_IRBX] = v[VV_VRBX] * grbx;
    o[VO_IRBX_VRBX] = grbx;
    // The conductance grows with qb, so the current also depends on both junction voltages; the
    // two cross derivatives after it are zero when vrbi is zero.
    o[VO_IRBI] = vrbi * qb * grbi;
    o[VO_IRBI_VRBI] = qb * grbi;
    o[VO_IRBI_VBEI] = vrbi * qb_vbei * grbi;
    o[VO_IRBI_VBCI] = vrbi * qb_vbci * grbi;
    o[VO_IRE] = v[VV_VRE] * gre;
    o[VO_IRE_VRE] = gre;
    o[VO_IRBP] = vrbp * qbp * grbp;
    o[VO_IRBP_VRBP] = qbp * grbp;
    o[VO_IRBP_VBEP] = vrbp * qbp_vbep * grbp;
    o[VO_IRBP_VBCI] = vrbp * qbp_vbci * grbp;
    // The depletion part takes the share wbe, while the diffusion part tff if / qb belongs wholly
    // to the inner junction.
    o[VO_QBE] = cje * qdbe.q * wbe + tff * ifi.q / qb;
    o[VO_QBE_VBEI] = cje * qdbe.dq * wbe + tff_vbei * ifi.q / qb + tff * ifi.dq / qb - tff * ifi.q * qb_vbei / qb2;
    o[VO_QBE_VBCI] = tff_vbci * ifi.q / qb - tff * ifi.q * qb_vbci / qb2;
    o[VO_QBEX] = cje * qdbex.q * (1.0 - wbe);
    o[VO_QBEX_VBEX] = cje * qdbex.dq * (1.0 - wbe);
    // qco kbci is not zero at zero bias: for gamm = 0 it is the constant qco, with a zero
    // derivative.
    o[VO_QBC] = p[VP_CJC] * qdbc.q + p[VP_TR] * iri.q + p[VP_QCO] * kbci;
    o[VO_QBC_VBCI] = p[VP_CJC] * qdbc.dq + p[VP_TR] * iri.dq + p[VP_QCO] * kbci_vbci;
    o[VO_QBCX] = p[VP_QCO] * kbcx;
    o[VO_QBCX_VBCX] = p[VP_QCO] * kbcx_vbcx;
    // The diffusion part uses ifp before division by qbp, and its dependence on vbci gives this
    // charge a second derivative entry.
    o[VO_QBEP] = p[VP_CJEP] * qdbep.q + p[VP_TR] * ifp;
    o[VO_QBEP_VBEP] = p[VP_CJEP] * qdbep.dq + p[VP_TR] * ifp_vbep;
    o[VO_QBEP_VBCI] = p[VP_TR] * ifp_vbci;
    o[VO_QBEO] = p[VP_CBEO] * v[VV_VBE];
    o[VO_QBEO_VBE] = p[VP_CBEO];
    o[VO_QBCO] = p[VP_CBCO] * v[VV_VBC];
    o[VO_QBCO_VBC] = p[VP_CBCO];
    o[VO_IBCP] = ibcp.q;
    o[VO_IBCP_VBCP] = ibcp.dq;
    o[VO_ICCP] = iccp;
    o[VO_ICCP_VBEP] = iccp_vbep;
    o[VO_ICCP_VBCI] = iccp_vbci;
    o[VO_ICCP_VBCP] = iccp_vbcp;
    o[VO_IRS] = v[VV_VRS] * grs;
    o[VO_IRS_VRS] = grs;
    o[VO_QBCP] = p[VP_CJCP] * qdbcp.q + p[VP_CCSO] * vbcp;
    o[VO_QBCP_VBCP] = p[VP_CJCP] * qdbcp.dq + p[VP_CCSO];

    // 13. Area times m.
    if (scale != 1.0) {
        // Currents, charges and derivatives all scale alike because the voltages do not scale. An
        // output added to this array must also be proportional to the area.
        for (int i = 0; i < VO_COUNT; i++)
            o[i] *= scale;
    }
    return ERR_OK;
}
