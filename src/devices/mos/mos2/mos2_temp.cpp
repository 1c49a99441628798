// The level-2 MOSFET's temperature pass: the process parameters derived
// from tox (1e-7 m by default), u0, kp, nsub, tpg and nss where not given,
// and the depletion factor of the doping, and for every instance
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
#include "devices/mos/mos2/mos2_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

constexpr double MOS2_TWO_SILICON_PERMITTIVITY_Q = 3.3195592080504964e-29; // 2 * 11.7 * 8.854214871e-12 * q
constexpr double MOS2_INTRINSIC_DENSITY = 1.45e16; // per m^3
constexpr double MOS2_DEFAULT_MOBILITY = 600.0; // cm^2 / V s
constexpr double MOS2_DEFAULT_OXIDE = 1e-7;     // m
constexpr double MOS2_TWO_SILICON_PERMITTIVITY = 2.0718862798139998e-10; // 2 eps_si
constexpr double MOS2_SILICON_PERMITTIVITY_Q = 1.6597796040252482e-29;  // eps_si q

void MOS2report(int severity, const char* format, const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { name };
    activeFrontEnd->reportError(severity, format, names);
}

// Steps 3 to 4 of the model: the parameters derived from the oxide
// thickness and the substrate doping; 7 when the doping is not above ni.
ErrorCode MOS2processParameters(Mos2Model* model, double vtnom, double egfet1)
{
    const unsigned* given = model->given;
    if (!DEVgiven(given, MOS2_TOX_GIVEN))
        model->tox = MOS2_DEFAULT_OXIDE;
    model->oxideCap = MOS2_OXIDE_PERMITTIVITY / model->tox;
    if (!DEVgiven(given, MOS2_U0_GIVEN))
        model->u0 = MOS2_DEFAULT_MOBILITY;
    if (!DEVgiven(given, MOS2_KP_GIVEN))
        model->kp = model->u0 * 1e-4 * model->oxideCap;
    model->depletionFactor = 0.0;
    if (!DEVgiven(given, MOS2_NSUB_GIVEN))
        return ERR_OK;
    const double doping = model->nsub * 1e6;
    if (doping <= MOS2_INTRINSIC_DENSITY) {
        MOS2report(ERR_FATAL, "%s: Nsub < Ni", model->header.modelName);
        model->nsub = 0.0;
        return ERR_NO_PARAM;
    }
    const int type = model->channelType;
    if (!DEVgiven(given, MOS2_PHI_GIVEN)) {
        model->phi = 2.0 * vtnom * std::log(doping / MOS2_INTRINSIC_DENSITY);
        if (model->phi < 0.1)
            model->phi = 0.1;
    }
    const double fermis = type * 0.5 * model->phi;
    double wkfng = 3.2;
    if (!DEVgiven(given, MOS2_TPG_GIVEN))
        model->tpg = 1;
    if (model->tpg != 0)
        wkfng = 3.25 + 0.5 * egfet1 - type * model->tpg * 0.5 * egfet1;
    const double wkfngs = wkfng - (3.25 + 0.5 * egfet1 + fermis);
    if (!DEVgiven(given, MOS2_GAMMA_GIVEN))
        model->gamma = std::sqrt(MOS2_TWO_SILICON_PERMITTIVITY_Q * doping) / model->oxideCap;
    if (!DEVgiven(given, MOS2_VTO_GIVEN)) {
        if (!DEVgiven(given, MOS2_NSS_GIVEN))
            model->nss = 0.0;
        model->vto = wkfngs - model->nss * 1e4 * PHYS_CHARGE / model->oxideCap +
            type * (model->gamma * std::sqrt(model->phi) + model->phi);
    }
    model->depletionFactor = std::sqrt(MOS2_TWO_SILICON_PERMITTIVITY / (PHYS_CHARGE * doping));
    return ERR_OK;
}

// The zero-bias capacitances of one side and the coefficients of its
// charge above the forward-bias corner.
struct Mos2JunctionSide {
    double bottom;
    double sidewall;
    double cap1;
    double cap2;
    double charge0;
};

Mos2JunctionSide MOS2junctionSide(const Mos2Model* model, const Mos2Instance* here, double czb, double czbsw)
{
    const double arg = 1.0 - model->fc;
    const double sarg = std::exp(-model->mj * std::log(arg));
    const double sargsw = std::exp(-model->mjsw * std::log(arg));
    const double pb = here->tPb;
    const double corner = here->tDepCorner;
    Mos2JunctionSide j;
    j.bottom = czb;
    j.sidewall = czbsw;
    j.cap1 = czb * (1.0 - model->fc * (1.0 + model->mj)) * sarg / arg +
        czbsw * (1.0 - model->fc * (1.0 + model->mjsw)) * sargsw / arg;
    j.cap2 = czb * model->mj * sarg / (arg * pb) + czbsw * model->mjsw * sargsw / (arg * pb);
    j.charge0 = czb * pb * (1.0 - arg * sarg) / (1.0 - model->mj) +
        czbsw * pb * (1.0 - arg * sargsw) / (1.0 - model->mjsw) - j.cap2 * corner * corner / 2.0 - corner * j.cap1;
    return j;
}

double MOS2seriesConductance(const Mos2Model* model, double m, int rGiven, double r, double squares)
{
    if (DEVgiven(model->given, rGiven))
        return r != 0.0 ? m / r : 0.0;
    if (DEVgiven(model->given, MOS2_RSH_GIVEN) && model->rsh != 0.0 && squares != 0.0)
        return m / (model->rsh * squares);
    return 0.0;
}

void MOS2instanceTemperature(const Mos2Model* model, Mos2Instance* here, const CircuitRecord* circuit)
{
    const unsigned* given = here->given;
    const unsigned* modelGiven = model->given;
    const double t0 = model->tnom;
    if (!DEVgiven(given, MOS2_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!DEVgiven(given, MOS2_TEMP_GIVEN))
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

    if (!DEVgiven(given, MOS2_AD_GIVEN))
        here->ad = circuit->defad;
    if (!DEVgiven(given, MOS2_M_GIVEN))
        here->m = circuit->defm;
    if (!DEVgiven(given, MOS2_L_GIVEN))
        here->l = circuit->defl;
    if (!DEVgiven(given, MOS2_AS_GIVEN))
        here->as = circuit->defas;
    if (!DEVgiven(given, MOS2_W_GIVEN))
        here->w = circuit->defw;
    if (here->l - 2.0 * model->ld <= 0.0)
        MOS2report(ERR_WARNING, "%s: effective channel length less than zero", here->head.header.instanceName);
    here->conductionMode = 1;
    here->von = 0.0;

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
        return DEVgiven(modelGiven, MOS2_CJ_GIVEN) ? here->tCj * m * area : 0.0;
    };
    const bool sidewall = DEVgiven(modelGiven, MOS2_CJSW_GIVEN);
    const Mos2JunctionSide drain = MOS2junctionSide(
        model, here, bottom(MOS2_CBD_GIVEN, here->tCbd, here->ad), sidewall ? here->tCjsw * here->pd * m : 0.0);
    here->cbd0 = drain.bottom;
    here->cbdsw0 = drain.sidewall;
    here->fwdCapD1 = drain.cap1;
    here->fwdCapD2 = drain.cap2;
    here->fwdChargeD0 = drain.charge0;
    const Mos2JunctionSide source = MOS2junctionSide(
        model, here, bottom(MOS2_CBS_GIVEN, here->tCbs, here->as), sidewall ? here->tCjsw * here->ps * m : 0.0);
    here->cbs0 = source.bottom;
    here->cbssw0 = source.sidewall;
    here->fwdCapS1 = source.cap1;
    here->fwdCapS2 = source.cap2;
    here->fwdChargeS0 = source.charge0;

    here->drainconductance = MOS2seriesConductance(model, m, MOS2_RD_GIVEN, model->rd, here->nrd);
    here->sourceconductance = MOS2seriesConductance(model, m, MOS2_RS_GIVEN, model->rs, here->nrs);
    here->scaled = MOS2scaled(model, here);
    here->vt = vt;
}

} // namespace

ErrorCode MOS2temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Mos2Model>(head, [&](Mos2Model* model) -> ErrorCode {
        if (!DEVgiven(model->given, MOS2_TNOM_GIVEN))
            model->tnom = circuit->tnom;
        const double t0 = model->tnom;
        if (ErrorCode error = MOS2processParameters(model, DEVthermalVoltage(t0), DEVenergyGap(t0)))
            return error;
        // Reported through the ask only: the junctions use cj when given.
        if (!DEVgiven(model->given, MOS2_CJ_GIVEN))
            model->cj = std::sqrt(MOS2_SILICON_PERMITTIVITY_Q * model->nsub * 1e6 / (2.0 * model->pb));
        return DEVvisitOwnedOf<Mos2Model, Mos2Instance>(
            model, [&](Mos2Model*, Mos2Instance* here) { MOS2instanceTemperature(model, here, circuit); });
    });
}
