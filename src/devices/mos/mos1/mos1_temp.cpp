// The level-1 MOSFET's temperature pass: the process parameters derived
// from tox, u0, nsub, tpg and nss where not given, and for every instance
// at its temperature T the transconductance and mobility, surface
// potential, threshold, saturation currents and critical voltages,
// junction potential and capacitances with their forward-bias polynomial,
// and the series conductances.
//
// With egfet the energy gap, vt = kT/q and the potential factor pbfact of
// the device kit (dev_junction.h): phi and pb follow the kit's junction
// law, pot(T) = (T / 300.15) (pot - pbfact(T0)) / (T0 / 300.15) + pbfact(T),
// and the zero-bias capacitances the kit's capacitance law with mj (bottom)
// or mjsw (sidewall); the saturation currents scale by
// exp(egfet(T0) / vt(T0) - egfet(T) / vt(T)), the kind's own law.
#include "devices/mos/mos1/mos1_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

constexpr double MOS1_OXIDE_PERMITTIVITY = 3.45314379969e-11; // 3.9 * 8.854214871e-12 F/m
constexpr double MOS1_TWO_SILICON_PERMITTIVITY_Q = 3.3195592080504964e-29; // 2 * 11.7 * 8.854214871e-12 * q
constexpr double MOS1_INTRINSIC_DENSITY = 1.45e16; // per m^3
constexpr double MOS1_DEFAULT_MOBILITY = 600.0; // cm^2 / V s

void MOS1report(int severity, const char* format, const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { name };
    activeFrontEnd->reportError(severity, format, names);
}

// Steps 3 to 4 of the model: the parameters derived from the oxide
// thickness and the substrate doping; 7 when the doping is not above ni.
ErrorCode MOS1processParameters(Mos1Model* model, double vtnom, double egfet1)
{
    const unsigned* given = model->given;
    if (!DEVgiven(given, MOS1_TOX_GIVEN) || model->tox == 0.0) {
        model->oxideCap = 0.0;
        return ERR_OK;
    }
    model->oxideCap = MOS1_OXIDE_PERMITTIVITY / model->tox;
    if (!DEVgiven(given, MOS1_KP_GIVEN)) {
        if (!DEVgiven(given, MOS1_U0_GIVEN))
            model->u0 = MOS1_DEFAULT_MOBILITY;
        model->kp = model->u0 * model->oxideCap * 1e-4;
    }
    if (!DEVgiven(given, MOS1_NSUB_GIVEN))
        return ERR_OK;
    const double doping = model->nsub * 1e6;
    if (doping <= MOS1_INTRINSIC_DENSITY) {
        MOS1report(ERR_FATAL, "%s: Nsub < Ni", model->header.modelName);
        model->nsub = 0.0;
        return ERR_NO_PARAM;
    }
    const int type = model->channelType;
    if (!DEVgiven(given, MOS1_PHI_GIVEN)) {
        model->phi = 2.0 * vtnom * std::log(doping / MOS1_INTRINSIC_DENSITY);
        if (model->phi < 0.1)
            model->phi = 0.1;
    }
    const double fermis = type * 0.5 * model->phi;
    double wkfng = 3.2;
    if (!DEVgiven(given, MOS1_TPG_GIVEN))
        model->tpg = 1;
    if (model->tpg != 0)
        wkfng = 3.25 + 0.5 * egfet1 - type * model->tpg * 0.5 * egfet1;
    const double wkfngs = wkfng - (3.25 + 0.5 * egfet1 + fermis);
    if (!DEVgiven(given, MOS1_GAMMA_GIVEN))
        model->gamma = std::sqrt(MOS1_TWO_SILICON_PERMITTIVITY_Q * doping) / model->oxideCap;
    if (!DEVgiven(given, MOS1_VTO_GIVEN)) {
        if (!DEVgiven(given, MOS1_NSS_GIVEN))
            model->nss = 0.0;
        model->vto = wkfngs - model->nss * 1e4 * PHYS_CHARGE / model->oxideCap +
            type * (model->gamma * std::sqrt(model->phi) + model->phi);
    }
    return ERR_OK;
}

// The zero-bias capacitances of one side and the coefficients of its
// charge above the forward-bias corner.
struct Mos1JunctionSide {
    double bottom;
    double sidewall;
    double cap1;
    double cap2;
    double charge0;
};

Mos1JunctionSide MOS1junctionSide(const Mos1Model* model, const Mos1Instance* here, double czb, double czbsw)
{
    const double arg = 1.0 - model->fc;
    const double sarg = std::exp(-model->mj * std::log(arg));
    const double sargsw = std::exp(-model->mjsw * std::log(arg));
    const double pb = here->tPb;
    const double corner = here->tDepCorner;
    Mos1JunctionSide j;
    j.bottom = czb;
    j.sidewall = czbsw;
    j.cap1 = czb * (1.0 - model->fc * (1.0 + model->mj)) * sarg / arg +
        czbsw * (1.0 - model->fc * (1.0 + model->mjsw)) * sargsw / arg;
    j.cap2 = czb * model->mj * sarg / (arg * pb) + czbsw * model->mjsw * sargsw / (arg * pb);
    j.charge0 = czb * pb * (1.0 - arg * sarg) / (1.0 - model->mj) +
        czbsw * pb * (1.0 - arg * sargsw) / (1.0 - model->mjsw) - j.cap2 * corner * corner / 2.0 - corner * j.cap1;
    return j;
}

double MOS1seriesConductance(const Mos1Model* model, double m, int rGiven, double r, double squares)
{
    if (DEVgiven(model->given, rGiven))
        return r != 0.0 ? m / r : 0.0;
    if (DEVgiven(model->given, MOS1_RSH_GIVEN) && model->rsh != 0.0 && squares != 0.0)
        return m / (model->rsh * squares);
    return 0.0;
}

void MOS1instanceTemperature(const Mos1Model* model, Mos1Instance* here, const CircuitRecord* circuit)
{
    const unsigned* given = here->given;
    const unsigned* modelGiven = model->given;
    const double t0 = model->tnom;
    if (!DEVgiven(given, MOS1_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!DEVgiven(given, MOS1_TEMP_GIVEN))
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

    if (!DEVgiven(given, MOS1_AD_GIVEN))
        here->ad = circuit->defad;
    if (!DEVgiven(given, MOS1_M_GIVEN))
        here->m = circuit->defm;
    if (!DEVgiven(given, MOS1_L_GIVEN))
        here->l = circuit->defl;
    if (!DEVgiven(given, MOS1_AS_GIVEN))
        here->as = circuit->defas;
    if (!DEVgiven(given, MOS1_W_GIVEN))
        here->w = circuit->defw;
    if (here->l - 2.0 * model->ld <= 0.0)
        MOS1report(ERR_WARNING, "%s: effective channel length less than zero", model->header.modelName);

    const double ratio4 = ratio * std::sqrt(ratio);
    here->tKp = model->kp / ratio4;
    here->tU0 = model->u0 / ratio4;
    const double phio = (model->phi - pbfact1) / fact1;
    here->tPhi = fact2 * phio + pbfact;
    const int type = model->channelType;
    here->tVbi = model->vto - type * model->gamma * std::sqrt(model->phi) + 0.5 * (egfet1 - egfet) +
        type * 0.5 * (here->tPhi - model->phi);
    here->tVto = here->tVbi + type * model->gamma * std::sqrt(here->tPhi);
    const double satFactor = std::exp(egfet1 / vtnom - egfet / vt);
    here->tIs = model->is * satFactor;
    here->tJs = model->js * satFactor;

    double pbAtT = 0.0;
    DEVjunctionAtTemperature(model->pb, model->cbd, model->mj, t, t0, &pbAtT, &here->tCbd);
    DEVjunctionAtTemperature(model->pb, model->cbs, model->mj, t, t0, &pbAtT, &here->tCbs);
    DEVjunctionAtTemperature(model->pb, model->cj, model->mj, t, t0, &pbAtT, &here->tCj);
    DEVjunctionAtTemperature(model->pb, model->cjsw, model->mjsw, t, t0, &pbAtT, &here->tCjsw);
    here->tPb = pbAtT;
    here->tDepCorner = model->fc * here->tPb;

    const double m = here->m;
    if (here->tJs == 0.0 || here->ad == 0.0 || here->as == 0.0) {
        here->drainvcrit = DEVcriticalVoltage(vt, m * here->tIs, 1.0);
        here->sourcevcrit = here->drainvcrit;
    } else {
        here->drainvcrit = DEVcriticalVoltage(vt, m * here->tJs, here->ad);
        here->sourcevcrit = DEVcriticalVoltage(vt, m * here->tJs, here->as);
    }

    // Bottom capacitance from cbd (cbs) when given, else from cj per area.
    auto bottom = [&](int capGiven, double capAtT, double area) {
        if (DEVgiven(modelGiven, capGiven))
            return capAtT * m;
        return DEVgiven(modelGiven, MOS1_CJ_GIVEN) ? here->tCj * m * area : 0.0;
    };
    const bool sidewall = DEVgiven(modelGiven, MOS1_CJSW_GIVEN);
    const Mos1JunctionSide drain = MOS1junctionSide(
        model, here, bottom(MOS1_CBD_GIVEN, here->tCbd, here->ad), sidewall ? here->tCjsw * here->pd * m : 0.0);
    here->cbd0 = drain.bottom;
    here->cbdsw0 = drain.sidewall;
    here->fwdCapD1 = drain.cap1;
    here->fwdCapD2 = drain.cap2;
    here->fwdChargeD0 = drain.charge0;
    const Mos1JunctionSide source = MOS1junctionSide(
        model, here, bottom(MOS1_CBS_GIVEN, here->tCbs, here->as), sidewall ? here->tCjsw * here->ps * m : 0.0);
    here->cbs0 = source.bottom;
    here->cbssw0 = source.sidewall;
    here->fwdCapS1 = source.cap1;
    here->fwdCapS2 = source.cap2;
    here->fwdChargeS0 = source.charge0;

    here->drainconductance = MOS1seriesConductance(model, m, MOS1_RD_GIVEN, model->rd, here->nrd);
    here->sourceconductance = MOS1seriesConductance(model, m, MOS1_RS_GIVEN, model->rs, here->nrs);
    here->scaled = MOS1scaled(model, here);
    here->vt = vt;
}

} // namespace

ErrorCode MOS1temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Mos1Model>(head, [&](Mos1Model* model) -> ErrorCode {
        if (!DEVgiven(model->given, MOS1_TNOM_GIVEN))
            model->tnom = circuit->tnom;
        const double t0 = model->tnom;
        if (ErrorCode error = MOS1processParameters(model, DEVthermalVoltage(t0), DEVenergyGap(t0)))
            return error;
        return DEVvisitOwnedOf<Mos1Model, Mos1Instance>(
            model, [&](Mos1Model*, Mos1Instance* here) { MOS1instanceTemperature(model, here, circuit); });
    });
}
