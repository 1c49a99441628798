// The temperature pass of the level-3 and level-9 MOSFETs: the process
// parameters derived from tox (1e-7 m by default), u0, kp, nsub, tpg, nss
// and delta where not given, and for every instance at its temperature T
// the transconductance and mobility, surface potential, threshold and
// built-in voltage, saturation currents and critical voltages, junction
// potential and capacitances with their forward-bias polynomial, and the
// series conductances. The kinds differ in one limit: Mos3 refuses an
// effective length or width at or below 0, Mos9 one below 1e-6 m.
//
// With egfet the energy gap, vt = kT/q and the potential factor pbfact of
// the device kit (dev_junction.h): phi and pb follow the kit's junction
// law, pot(T) = (T / 300.15) (pot - pbfact(T0)) / (T0 / 300.15) + pbfact(T),
// and the zero-bias capacitances the kit's capacitance law with mj (bottom)
// or mjsw (sidewall); the saturation currents scale by
// exp(egfet(T0) / vt(T0) - egfet(T) / vt(T)).
#include "devices/mos/common/mos3_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_temp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MOS3_LEVEL9_MIN_SIZE = 1e-6; // m

// The intrinsic carrier density at tnom, per m^3 (from 300 K, not 300.15).
double MOS3intrinsicDensity(double tnom, double egfet1)
{
    return MOS_INTRINSIC_DENSITY * std::pow(tnom / 300.0, 1.5)
        * std::exp(0.5 * egfet1 * (1.0 / 300.0 - 1.0 / tnom) / PHYS_K_OVER_Q);
}

// Steps 4 to 6 of the model: the parameters derived from the oxide
// thickness, the substrate doping and delta; 7 when the doping is not
// above ni.
ErrorCode MOS3processParameters(Mos3Model* model, double vtnom, double egfet1)
{
    const unsigned* given = model->given;
    model->oxideCapFactor = MOS_OXIDE_PERMITTIVITY / model->tox;
    if (!DEVgiven(given, MOS3_U0_GIVEN))
        model->u0 = MOS_DEFAULT_MOBILITY;
    if (!DEVgiven(given, MOS3_KP_GIVEN))
        model->kp = model->u0 * model->oxideCapFactor * 1e-4;
    if (DEVgiven(given, MOS3_NSUB_GIVEN)) {
        const double doping = model->nsub * 1e6;
        const double ni = MOS3intrinsicDensity(model->tnom, egfet1);
        if (doping <= ni) {
            model->nsub = 0.0;
            MOSreport(ERR_FATAL, "%s: Nsub < Ni ", model->header.modelName);
            return ERR_NO_PARAM;
        }
        const int type = model->channelType;
        if (!DEVgiven(given, MOS3_PHI_GIVEN))
            model->phi = std::max(0.1, 2.0 * vtnom * std::log(doping / ni));
        const double fermis = type * 0.5 * model->phi;
        if (!DEVgiven(given, MOS3_TPG_GIVEN))
            model->tpg = 1;
        double wkfng = 3.2;
        if (model->tpg != 0) {
            const double fermig = type * model->tpg * 0.5 * egfet1;
            wkfng = 3.25 + 0.5 * egfet1 - fermig;
        }
        const double wkfngs = wkfng - (3.25 + 0.5 * egfet1 + fermis);
        if (!DEVgiven(given, MOS3_GAMMA_GIVEN))
            model->gamma = std::sqrt(MOS_TWO_SILICON_PERMITTIVITY_Q * doping) / model->oxideCapFactor;
        if (!DEVgiven(given, MOS3_VTO_GIVEN)) {
            if (!DEVgiven(given, MOS3_NSS_GIVEN))
                model->nss = 0.0;
            model->vto = wkfngs - model->nss * 1e4 * PHYS_CHARGE / model->oxideCapFactor
                + type * (model->gamma * std::sqrt(model->phi) + model->phi);
        }
        model->alpha = MOS_TWO_SILICON_PERMITTIVITY / (PHYS_CHARGE * doping);
        model->xd = std::sqrt(model->alpha);
    }
    model->narrowFactor = model->delta * 0.5 * M_PI * MOS_SILICON_PERMITTIVITY / model->oxideCapFactor;
    return ERR_OK;
}

// Step 10: 11 (and the message) when the effective length or width is
// below the kind's limit.
ErrorCode MOS3checkGeometry(Mos3Kind kind, const Mos3Model* model, const Mos3Instance* here)
{
    const double leff = here->l - 2.0 * model->ld + model->xl;
    const double weff = here->w - 2.0 * model->wd + model->xw;
    const bool level9 = kind == Mos3Kind::Level9;
    const char* name = here->head.header.instanceName;
    if (level9 ? leff < MOS3_LEVEL9_MIN_SIZE : leff <= 0.0) {
        MOSreport(ERR_FATAL, "%s: effective channel length less than zero", name);
        return ERR_BAD_VALUE;
    }
    if (level9 ? weff < MOS3_LEVEL9_MIN_SIZE : weff <= 0.0) {
        MOSreport(ERR_FATAL, "%s: effective channel width less than zero", name);
        return ERR_BAD_VALUE;
    }
    return ERR_OK;
}

// Steps 7 to 19 for one instance.
ErrorCode MOS3instanceTemperature(
    Mos3Kind kind, const Mos3Model* model, Mos3Instance* here, const CircuitRecord* circuit)
{
    const unsigned* given = here->given;
    const unsigned* modelGiven = model->given;
    const double t0 = model->tnom;
    if (!DEVgiven(given, MOS3_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!DEVgiven(given, MOS3_TEMP_GIVEN))
        here->temp = circuit->temp + here->dtemp;
    const double t = here->temp;
    const double vt = DEVthermalVoltage(t);
    const double vtnom = DEVthermalVoltage(t0);
    const double ratio = t / t0;
    const double fact1 = t0 / PHYS_REFERENCE_TEMP;
    const double fact2 = t / PHYS_REFERENCE_TEMP;
    const double egfet1 = DEVenergyGap(t0);
    const double egfet = DEVenergyGap(t);
    const double pbfact1 = DEVpotentialFactor(t0);
    const double pbfact = DEVpotentialFactor(t);

    if (!DEVgiven(given, MOS3_M_GIVEN))
        here->m = circuit->defm;
    if (!DEVgiven(given, MOS3_L_GIVEN))
        here->l = circuit->defl;
    if (!DEVgiven(given, MOS3_AS_GIVEN))
        here->as = circuit->defas;
    if (!DEVgiven(given, MOS3_W_GIVEN))
        here->w = circuit->defw;
    const double m = here->m;
    here->drainconductance
        = MOSseriesConductance(model->given, MOS3_RD_GIVEN, model->rd, MOS3_RSH_GIVEN, model->rsh, m, here->nrd);
    here->sourceconductance
        = MOSseriesConductance(model->given, MOS3_RS_GIVEN, model->rs, MOS3_RSH_GIVEN, model->rsh, m, here->nrs);
    if (ErrorCode error = MOS3checkGeometry(kind, model, here))
        return error;

    const double ratio4 = ratio * std::sqrt(ratio);
    here->tTransconductance = model->kp / ratio4;
    here->tSurfMob = model->u0 / ratio4;
    const double phio = (model->phi - pbfact1) / fact1;
    here->tPhi = fact2 * phio + pbfact;
    const int type = model->channelType;
    here->tVbi = model->vto + model->delvto - type * model->gamma * std::sqrt(model->phi) + 0.5 * (egfet1 - egfet)
        + type * 0.5 * (here->tPhi - model->phi);
    here->tVto = here->tVbi + type * model->gamma * std::sqrt(here->tPhi);
    const double satFactor = std::exp(egfet1 / vtnom - egfet / vt);
    here->tSatCur = model->is * satFactor;
    here->tSatCurDens = model->js * satFactor;

    double pbAtT = 0.0;
    DEVjunctionAtTemperature(model->pb, model->cbd, model->mj, t, t0, &pbAtT, &here->tCbd);
    DEVjunctionAtTemperature(model->pb, model->cbs, model->mj, t, t0, &pbAtT, &here->tCbs);
    DEVjunctionAtTemperature(model->pb, model->cj, model->mj, t, t0, &pbAtT, &here->tCj);
    DEVjunctionAtTemperature(model->pb, model->cjsw, model->mjsw, t, t0, &pbAtT, &here->tCjsw);
    here->tPb = pbAtT;
    here->tDepCorner = model->fc * here->tPb;

    if (model->js != 0.0 && here->ad != 0.0 && here->as != 0.0) {
        here->drainvcrit = DEVcriticalVoltage(vt, m * here->tSatCurDens, here->ad);
        here->sourcevcrit = DEVcriticalVoltage(vt, m * here->tSatCurDens, here->as);
    } else {
        here->drainvcrit = DEVcriticalVoltage(vt, m * here->tSatCur, 1.0);
        here->sourcevcrit = here->drainvcrit;
    }

    // Bottom capacitance from cbd (cbs) when given, else from cj per area.
    auto bottom = [&](int capGiven, double capAtT, double area) {
        if (DEVgiven(modelGiven, capGiven))
            return capAtT * m;
        return DEVgiven(modelGiven, MOS3_CJ_GIVEN) ? here->tCj * area * m : 0.0;
    };
    const bool sidewall = DEVgiven(modelGiven, MOS3_CJSW_GIVEN);
    const MosJunctionSide drain = MOSjunctionSide(model->fc, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        bottom(MOS3_CBD_GIVEN, here->tCbd, here->ad), sidewall ? here->tCjsw * here->pd * m : 0.0);
    here->cbd0 = drain.bottom;
    here->cbdsw0 = drain.sidewall;
    here->fwdCapD1 = drain.cap1;
    here->fwdCapD2 = drain.cap2;
    here->fwdChargeD0 = drain.charge0;
    const MosJunctionSide source = MOSjunctionSide(model->fc, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        bottom(MOS3_CBS_GIVEN, here->tCbs, here->as), sidewall ? here->tCjsw * here->ps * m : 0.0);
    here->cbs0 = source.bottom;
    here->cbssw0 = source.sidewall;
    here->fwdCapS1 = source.cap1;
    here->fwdCapS2 = source.cap2;
    here->fwdChargeS0 = source.charge0;

    here->scaled = MOS3scaled(model, here);
    here->vt = vt;
    return ERR_OK;
}

} // namespace

ErrorCode MOS3tempAs(Mos3Kind kind, ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Mos3Model>(head, [&](Mos3Model* model) -> ErrorCode {
        if (!DEVgiven(model->given, MOS3_TNOM_GIVEN))
            model->tnom = circuit->tnom;
        const double t0 = model->tnom;
        if (ErrorCode error = MOS3processParameters(model, DEVthermalVoltage(t0), DEVenergyGap(t0)))
            return error;
        return DEVvisitOwnedOf<Mos3Model, Mos3Instance>(model, [&](Mos3Model*, Mos3Instance* here) {
            // Width and length meet the effective-size checks.
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
                return error;
            return MOS3instanceTemperature(kind, model, here, circuit);
        });
    });
}

ErrorCode MOS3temp(ModelHeader* head, CircuitRecord* circuit)
{
    return MOS3tempAs(Mos3Kind::Level3, head, circuit);
}
