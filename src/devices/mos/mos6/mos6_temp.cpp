// The level-6 MOSFET's temperature pass: the process parameters derived
// from tox, u0, kc and nsub where not given, and for every instance at its
// temperature T the saturation-current factor and mobility, the surface
// potential, built-in and threshold voltages, junction saturation
// currents and critical voltages, junction potential and capacitances with
// their charge coefficients beyond the forward-bias limit, and the series
// conductances.
//
// With egfet the energy gap, vt = kT/q and the potential factor pbfact of
// the device kit (dev_junction.h): phi and pb follow the kit's junction law
// pot(T) = (T / 300.15) (pot - pbfact(tnom)) / (tnom / 300.15) + pbfact(T),
// the zero-bias capacitances the kit's capacitance law with mj (bottom) or
// mjsw (sidewall); kc and u0 fall as (T / tnom)^1.5; the saturation
// currents scale by exp(egfet(tnom) / vt(tnom) - egfet(T) / vt(T)).
#include "devices/mos/mos6/mos6_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_temp.h"

#include <algorithm>
#include <cmath>

namespace {

// Step 2 of the model: the parameters derived from the oxide thickness
// and the substrate doping; 7 when the doping is not above ni.
ErrorCode MOS6processParameters(Mos6Model* model, double vtnom, double egfet1)
{
    const unsigned* given = model->given;
    if (!DEVgiven(given, MOS6_TOX_GIVEN) || model->tox == 0.0) {
        model->oxideCapFactor = 0.0;
        return ERR_OK;
    }
    model->oxideCapFactor = MOS_OXIDE_PERMITTIVITY / model->tox;
    if (!DEVgiven(given, MOS6_KC_GIVEN)) {
        if (!DEVgiven(given, MOS6_U0_GIVEN))
            model->u0 = MOS_DEFAULT_MOBILITY;
        model->kc = 0.5 * model->u0 * model->oxideCapFactor * 1e-4;
    }
    if (!DEVgiven(given, MOS6_NSUB_GIVEN))
        return ERR_OK;
    const double doping = model->nsub * 1e6;
    if (doping <= MOS_INTRINSIC_DENSITY) {
        model->nsub = 0.0;
        MOSreport(ERR_FATAL, "%s: Nsub < Ni", model->header.modelName);
        return ERR_NO_PARAM;
    }
    const int type = model->channelType;
    if (!DEVgiven(given, MOS6_PHI_GIVEN))
        model->phi = std::max(2.0 * vtnom * std::log(doping / MOS_INTRINSIC_DENSITY), 0.1);
    if (!DEVgiven(given, MOS6_TPG_GIVEN))
        model->tpg = 1;
    const double fermis = type * 0.5 * model->phi;
    double wkfm = 3.2;
    if (model->tpg != 0)
        wkfm = 3.25 + 0.5 * egfet1 - type * model->tpg * 0.5 * egfet1;
    const double wkfms = wkfm - (3.25 + 0.5 * egfet1 + fermis);
    if (!DEVgiven(given, MOS6_GAMMA_GIVEN)) {
        model->gamma = std::sqrt(MOS_TWO_SILICON_PERMITTIVITY_Q * doping) / model->oxideCapFactor;
        if (!DEVgiven(given, MOS6_GAMMA1_GIVEN))
            model->gamma1 = 0.0;
    }
    if (!DEVgiven(given, MOS6_VTO_GIVEN)) {
        if (!DEVgiven(given, MOS6_NSS_GIVEN))
            model->nss = 0.0;
        const double vfb = wkfms - model->nss * 1e4 * PHYS_CHARGE / model->oxideCapFactor;
        model->vto = vfb + type * (model->gamma * std::sqrt(model->phi) + model->phi);
    }
    return ERR_OK;
}

// Step 13: 1/r when r is given; else, with rsh given, 1/(rsh squares)
// after squares not given or 0 became 1; else 0.
double MOS6seriesConductance(const Mos6Model* model, Mos6Instance* here, int rGiven, double r, double* squares,
    int squaresGiven)
{
    if (DEVgiven(model->given, rGiven))
        return r != 0.0 ? 1.0 / r : 0.0;
    if (!DEVgiven(model->given, MOS6_RSH_GIVEN))
        return 0.0;
    if (!DEVgiven(here->given, squaresGiven) || *squares == 0.0)
        *squares = 1.0;
    return model->rsh != 0.0 ? 1.0 / (model->rsh * *squares) : 0.0;
}

// The sizes of one device the loads read.
Mos6Scaled MOS6scaled(const Mos6Model* model, const Mos6Instance* here)
{
    Mos6Scaled s;
    s.leff = here->l - 2.0 * model->ld;
    if (here->satCurDensTemp == 0.0 || here->ad == 0.0 || here->as == 0.0) {
        s.drainSatCur = here->satCurTemp;
        s.sourceSatCur = here->satCurTemp;
    } else {
        s.drainSatCur = here->satCurDensTemp * here->ad;
        s.sourceSatCur = here->satCurDensTemp * here->as;
    }
    s.cgso = model->cgso * here->w;
    s.cgdo = model->cgdo * here->w;
    s.cgbo = model->cgbo * s.leff;
    s.betac = here->kcTemp * here->w / s.leff;
    s.cox = model->oxideCapFactor * s.leff * here->w;
    return s;
}

void MOS6instanceTemperature(const Mos6Model* model, Mos6Instance* here, const CircuitRecord* circuit,
    double vtnom, double egfet1, double pbfact1)
{
    const unsigned* given = here->given;
    const unsigned* modelGiven = model->given;
    const double tnom = model->tnom;
    const int type = model->channelType;
    // Step 3.1: the instance temperature.
    if (!DEVgiven(given, MOS6_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!DEVgiven(given, MOS6_TEMP_GIVEN))
        here->temp = circuit->temp + here->dtemp;
    const double t = here->temp;
    const double vt = DEVthermalVoltage(t);
    const double ratio = t / tnom;
    const double fact1 = tnom / PHYS_REFERENCE_TEMP;
    const double fact2 = t / PHYS_REFERENCE_TEMP;
    const double egfet = DEVenergyGap(t);
    const double pbfact = DEVpotentialFactor(t);

    // Steps 3.2, 3.3: the circuit's default geometry.
    if (!DEVgiven(given, MOS6_AD_GIVEN))
        here->ad = circuit->defad;
    if (!DEVgiven(given, MOS6_L_GIVEN))
        here->l = circuit->defl;
    if (!DEVgiven(given, MOS6_AS_GIVEN))
        here->as = circuit->defas;
    if (!DEVgiven(given, MOS6_W_GIVEN))
        here->w = circuit->defw;
    if (here->l - 2.0 * model->ld <= 0.0)
        MOSreport(ERR_WARNING, "%s: effective channel length less than zero", model->header.modelName);

    // Steps 3.4 to 3.7: the channel at T.
    const double ratio4 = ratio * std::sqrt(ratio);
    here->kvTemp = model->kv;
    here->kcTemp = model->kc / ratio4;
    here->u0Temp = model->u0 / ratio4;
    const double phio = (model->phi - pbfact1) / fact1;
    here->tPhi = fact2 * phio + pbfact;
    here->vbiTemp = model->vto - type * model->gamma * std::sqrt(model->phi) + 0.5 * (egfet1 - egfet) +
        type * 0.5 * (here->tPhi - model->phi);
    here->tVto = here->vbiTemp + type * model->gamma * std::sqrt(here->tPhi);
    const double satFactor = std::exp(egfet1 / vtnom - egfet / vt);
    here->satCurTemp = model->is * satFactor;
    here->satCurDensTemp = model->js * satFactor;

    // Steps 3.8, 3.9: the junction potential and capacitances at T.
    double pbAtT = 0.0;
    DEVjunctionAtTemperature(model->pb, model->cbd, model->mj, t, tnom, &pbAtT, &here->cbdTemp);
    DEVjunctionAtTemperature(model->pb, model->cbs, model->mj, t, tnom, &pbAtT, &here->cbsTemp);
    DEVjunctionAtTemperature(model->pb, model->cj, model->mj, t, tnom, &pbAtT, &here->cjTemp);
    DEVjunctionAtTemperature(model->pb, model->cjsw, model->mjsw, t, tnom, &pbAtT, &here->cjswTemp);
    here->tPb = pbAtT;
    here->tDepCorner = model->fc * here->tPb;

    // Step 3.10: the critical voltages of the junction limiting.
    if (here->satCurDensTemp == 0.0 || here->ad == 0.0 || here->as == 0.0) {
        here->drainvcrit = DEVcriticalVoltage(vt, here->satCurTemp, 1.0);
        here->sourcevcrit = here->drainvcrit;
    } else {
        here->drainvcrit = DEVcriticalVoltage(vt, here->satCurDensTemp, here->ad);
        here->sourcevcrit = DEVcriticalVoltage(vt, here->satCurDensTemp, here->as);
    }

    // Steps 3.11, 3.12: bottom capacitance from cbd (cbs) when given, else
    // from cj per area; the sidewall from cjsw per perimeter.
    auto bottom = [&](int capGiven, double capAtT, double area) {
        if (DEVgiven(modelGiven, capGiven))
            return capAtT;
        return DEVgiven(modelGiven, MOS6_CJ_GIVEN) ? here->cjTemp * area : 0.0;
    };
    const bool sidewall = DEVgiven(modelGiven, MOS6_CJSW_GIVEN);
    const MosJunctionSide drain = MOSjunctionSide(model->fc, model->mj, model->mjsw, here->tPb,
        here->tDepCorner, bottom(MOS6_CBD_GIVEN, here->cbdTemp, here->ad), sidewall ? here->cjswTemp * here->pd : 0.0);
    here->cbd0 = drain.bottom;
    here->cbdsw0 = drain.sidewall;
    here->fwdCapD1 = drain.cap1;
    here->fwdCapD2 = drain.cap2;
    here->fwdChargeD0 = drain.charge0;
    const MosJunctionSide source = MOSjunctionSide(model->fc, model->mj, model->mjsw, here->tPb,
        here->tDepCorner, bottom(MOS6_CBS_GIVEN, here->cbsTemp, here->as), sidewall ? here->cjswTemp * here->ps : 0.0);
    here->cbs0 = source.bottom;
    here->cbssw0 = source.sidewall;
    here->fwdCapS1 = source.cap1;
    here->fwdCapS2 = source.cap2;
    here->fwdChargeS0 = source.charge0;

    // Step 3.13.
    here->drainconductance = MOS6seriesConductance(model, here, MOS6_RD_GIVEN, model->rd, &here->nrd, MOS6_NRD_GIVEN);
    here->sourceconductance =
        MOS6seriesConductance(model, here, MOS6_RS_GIVEN, model->rs, &here->nrs, MOS6_NRS_GIVEN);
    here->scaled = MOS6scaled(model, here);
    here->vt = vt;
}

} // namespace

ErrorCode MOS6temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Mos6Model>(head, [&](Mos6Model* model) -> ErrorCode {
        // Step 1: the nominal temperature's values.
        if (!DEVgiven(model->given, MOS6_TNOM_GIVEN))
            model->tnom = circuit->tnom;
        const double tnom = model->tnom;
        const double vtnom = DEVthermalVoltage(tnom);
        const double egfet1 = DEVenergyGap(tnom);
        const double pbfact1 = DEVpotentialFactor(tnom);
        if (ErrorCode error = MOS6processParameters(model, vtnom, egfet1))
            return error;
        return DEVvisitOwnedOf<Mos6Model, Mos6Instance>(model, [&](Mos6Model*, Mos6Instance* here) -> ErrorCode {
            // A negative length has the effective-length warning.
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVwidth(here->w), DEVmultiplier(here->m) }))
                return error;
            MOS6instanceTemperature(model, here, circuit, vtnom, egfet1, pbfact1);
            return ERR_OK;
        });
    });
}
