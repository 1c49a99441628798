// What the last stage of a HiSIM2 evaluation writes (see the header).
#include "devices/hisim/hisim2/hsm2_eval_save.h"

#include <cmath>

namespace {

// The threshold above which HSM2noiseValues treats `diff` and Vds as nonzero, before it divides by
// Vds.
const double HSM2_EPS = 2.220446e-15;

// Keeps the value and three partials only; the member order must match HSM2potentialSet, because
// the braces fill it by position.
HSM2potentialSet HSM2setOf(const HSM2dual& x)
{
    return { x.v, x.d[HSM2_DVBS], x.d[HSM2_DVDS], x.d[HSM2_DVGS] };
}

} // namespace

void HSM2drainOutputs(HSM2outputs& o, double m, const HSM2dual& ids, double vth, double vdsat)
{
    // The partials are by the internal biases, which HSM2loadInstance exchanges when Vds < 0, so
    // gds, gm and gmbs refer to that orientation and not to the outer terminals. Vth goes out as
    // `von`, which HSM2limit reads at the next load.
    o.HSM2_ids = m * ids.v;
    o.HSM2_gds = m * ids.d[HSM2_DVDS];
    o.HSM2_gm = m * ids.d[HSM2_DVGS];
    o.HSM2_gmbs = m * ids.d[HSM2_DVBS];
    o.HSM2_von = vth;
    o.HSM2_vdsat = vdsat;
}

void HSM2junctionOutputs(
    HSM2outputs& o, double* state0, double m, const HSM2junctionValues& source, const HSM2junctionValues& drain)
{
    o.HSM2_ibs = m * source.i;
    o.HSM2_gbs = m * source.g;
    o.HSM2_capbs = m * source.cap;
    o.HSM2_ibd = m * drain.i;
    o.HSM2_gbd = m * drain.g;
    o.HSM2_capbd = m * drain.cap;
    state0[HSM2_st_qbs] = m * source.q;
    state0[HSM2_st_qbd] = m * drain.q;
}

void HSM2nqsOutputs(HSM2outputs& o, double* state0, double m, bool smallSignal, bool stored, const HSM2nqsValues& v)
{
    // The two flags are independent: a call may write the outputs, the state slots, both or
    // neither. What a false flag skips keeps its former contents.
    if (smallSignal) {
        o.HSM2_nqs_tau = v.taui.v;
        o.HSM2_nqs_taub = v.taub.v;
        o.HSM2_nqs_xd = v.ratio.v;
        o.HSM2_nqs_xd_g = v.ratio.d[HSM2_DVGS];
        o.HSM2_nqs_xd_d = v.ratio.d[HSM2_DVDS];
        o.HSM2_nqs_xd_b = v.ratio.d[HSM2_DVBS];
        o.HSM2_nqs_qi = m * v.qi.v;
        o.HSM2_nqs_qi_g = m * v.qi.d[HSM2_DVGS];
        o.HSM2_nqs_qi_d = m * v.qi.d[HSM2_DVDS];
        o.HSM2_nqs_qi_b = m * v.qi.d[HSM2_DVBS];
        o.HSM2_nqs_qb_g = m * v.qb.d[HSM2_DVGS];
        o.HSM2_nqs_qb_d = m * v.qb.d[HSM2_DVDS];
        o.HSM2_nqs_qb_b = m * v.qb.d[HSM2_DVBS];
    }
    if (stored) {
        state0[HSM2_st_nqs + 1] = v.qiNqs.v;
        state0[HSM2_st_nqs + 2] = v.qbNqs.v;
    }
}

void HSM2noiseValues(HSM2instance* here, const HSM2noiseInputs& in)
{
    here->HSM2_noiflick = in.m * in.flicker;
    here->HSM2_noithrml = in.m * in.thermal;
    // Cleared before the early return, so that an instance without induced gate noise does not
    // keep the values of an earlier evaluation.
    here->HSM2_noiigate = 0.0;
    here->HSM2_noicross = 0.0;
    // `cgsb` arrives multiplied by m, while Cox, Leff and Weff_nf describe one device. With cgsb =
    // −4e-15 and m = 2 the test below sees 2e-15.
    const double cgsb = in.cgsb / in.m;
    if (!in.gateNoise || !(-cgsb > 1e-6 * in.cox * in.leff * in.weffNf))
        return;
    const double g = cgsb * cgsb * in.betaInv * 1.898893985185185e-20 / (in.cox * in.muSat * in.weffNf / in.lch);
    const double ratio = in.mu / in.muDrain;
    double f = ratio;
    // The full expression divides by Vds and by q + √b; when either test fails, f stays at the
    // plain mobility ratio.
    if (in.diff > HSM2_EPS && in.vds > HSM2_EPS) {
        const double m = in.mu / in.muSat;
        const double rootB = std::sqrt(in.b);
        f = m + (ratio - m) / in.vds * (2.0 / 3.0) * (in.b + in.a + in.q * rootB) / (in.q + rootB);
    }
    const double value = f * g * in.m * in.spectral;
    here->HSM2_noiigate = value > 0.0 ? value : 0.0;
    here->HSM2_noicross = in.cross;
}

void HSM2saveSolution(HSM2instance* here, const HSM2solution& s)
{
    // HSM2_called is still 0 during the first evaluation, since the load increments it afterwards,
    // so no unset solution is moved. The move must precede the assignments below, or both
    // generations would hold this call's values.
    if (here->HSM2_called >= 1) {
        here->HSM2_vbsc_prv2 = here->HSM2_vbsc_prv;
        here->HSM2_vdsc_prv2 = here->HSM2_vdsc_prv;
        here->HSM2_vgsc_prv2 = here->HSM2_vgsc_prv;
        here->HSM2_mode_prv2 = here->HSM2_mode_prv;
        here->HSM2_ps0_prv2 = here->HSM2_ps0;
        here->HSM2_pds_prv2 = here->HSM2_pds;
    }
    here->HSM2_vbsc_prv = s.vbsc;
    here->HSM2_vdsc_prv = s.vds;
    here->HSM2_vgsc_prv = s.vgs;
    here->HSM2_mode_prv = s.mode;
    here->HSM2_ps0 = HSM2setOf(s.ps0);
    here->HSM2_pds = HSM2setOf(s.pds);
    here->HSM2_ids_prv = s.ids;
    here->HSM2_ids_dvbs_prv = s.idsPass[HSM2_DVBS];
    here->HSM2_ids_dvds_prv = s.idsPass[HSM2_DVDS];
    here->HSM2_ids_dvgs_prv = s.idsPass[HSM2_DVGS];
    if (s.corecip)
        here->HSM2_pz_prv = HSM2setOf(s.pz);
}

HSM2previousPotential HSM2previousOf(const HSM2instance* here, bool drop, const double step[3])
{
    const HSM2potentialSet& a = drop ? here->HSM2_pds : here->HSM2_ps0;
    const HSM2potentialSet& b = drop ? here->HSM2_pds_prv2 : here->HSM2_ps0_prv2;
    // Partials and biases share the order Vbs, Vds, Vgs. HSM2extrapolate pairs them by index, so
    // the order must change everywhere at once.
    return { a.v, { a.dvbs, a.dvds, a.dvgs }, b.v, { b.dvbs, b.dvds, b.dvgs },
        { here->HSM2_vbsc_prv, here->HSM2_vdsc_prv, here->HSM2_vgsc_prv },
        { here->HSM2_vbsc_prv2, here->HSM2_vdsc_prv2, here->HSM2_vgsc_prv2 }, { step[0], step[1], step[2] } };
}
