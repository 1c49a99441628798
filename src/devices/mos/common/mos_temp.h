// The temperature pieces the MOSFET level kinds share: the substrate-doping
// process parameters, the junction coefficients of one side, the series
// conductances, the scaled sizes and the instance pass, over records that
// name their fields as the level kinds do.
//
// With egfet the energy gap, vt = kT/q and the potential factor pbfact of
// the device kit (dev_junction.h): phi and pb follow the kit's junction
// law, pot(T) = (T / 300.15) (pot - pbfact(T0)) / (T0 / 300.15) + pbfact(T),
// and the zero-bias capacitances the kit's capacitance law with mj (bottom)
// or mjsw (sidewall); the saturation currents scale by
// exp(egfet(T0) / vt(T0) - egfet(T) / vt(T)).
#pragma once

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_constants.h"
#include "devices/mos/common/mos_record.h"

#include <cmath>

// Reports `format` with the one name through the front end (nothing
// without one).
void MOSreport(int severity, const char* format, const char* name);

// The model given bits the substrate parameters read.
struct MosSubstrateBits {
    int phi, tpg, gamma, vto, nss;
};

// From the substrate doping nsub (cm^-3, given): phi, tpg, gamma and vto
// where not given (nss 0 where vto is derived and nss not given); 7 with
// "%s: Nsub < Ni" (fatal) and nsub set to 0 when the doping is not above
// ni. Reads the oxide capacitance per area the kind has set.
template <typename Model>
ErrorCode MOSsubstrateParameters(Model* model, double vtnom, double egfet1, const MosSubstrateBits& bits)
{
    const unsigned* given = model->given;
    const double doping = model->nsub * 1e6;
    if (doping <= MOS_INTRINSIC_DENSITY) {
        MOSreport(ERR_FATAL, "%s: Nsub < Ni", model->header.modelName);
        model->nsub = 0.0;
        return ERR_NO_PARAM;
    }
    const int type = model->channelType;
    if (!DEVgiven(given, bits.phi)) {
        model->phi = 2.0 * vtnom * std::log(doping / MOS_INTRINSIC_DENSITY);
        if (model->phi < 0.1)
            model->phi = 0.1;
    }
    const double fermis = type * 0.5 * model->phi;
    double wkfng = 3.2;
    if (!DEVgiven(given, bits.tpg))
        model->tpg = 1;
    if (model->tpg != 0)
        wkfng = 3.25 + 0.5 * egfet1 - type * model->tpg * 0.5 * egfet1;
    const double wkfngs = wkfng - (3.25 + 0.5 * egfet1 + fermis);
    if (!DEVgiven(given, bits.gamma))
        model->gamma = std::sqrt(MOS_TWO_SILICON_PERMITTIVITY_Q * doping) / model->oxideCap;
    if (!DEVgiven(given, bits.vto)) {
        if (!DEVgiven(given, bits.nss))
            model->nss = 0.0;
        model->vto = wkfngs - model->nss * 1e4 * PHYS_CHARGE / model->oxideCap
            + type * (model->gamma * std::sqrt(model->phi) + model->phi);
    }
    return ERR_OK;
}

// The zero-bias capacitances of one side and the coefficients of its
// charge above the forward-bias corner.
struct MosJunctionSide {
    double bottom;
    double sidewall;
    double cap1;
    double cap2;
    double charge0;
};

MosJunctionSide MOSjunctionSide(double fc, double mj, double mjsw, double pb, double corner, double czb, double czbsw);

// m / r when r is given (0 for r = 0), else m / (rsh squares) when rsh is
// given and both are non-zero, else 0.
double MOSseriesConductance(
    const unsigned* modelGiven, int rGiven, double r, int rshGiven, double rsh, double m, double squares);

template <typename Model, typename Instance> MosScaled MOSscaled(const Model* model, const Instance* here)
{
    MosScaled s;
    s.leff = here->l - 2.0 * model->ld;
    if (here->tJs == 0.0 || here->ad == 0.0 || here->as == 0.0) {
        s.drainSatCur = here->m * here->tIs;
        s.sourceSatCur = s.drainSatCur;
    } else {
        s.drainSatCur = here->tJs * here->m * here->ad;
        s.sourceSatCur = here->tJs * here->m * here->as;
    }
    s.cgso = model->cgso * here->m * here->w;
    s.cgdo = model->cgdo * here->m * here->w;
    s.cgbo = model->cgbo * here->m * s.leff;
    s.beta = here->tKp * here->m * here->w / s.leff;
    s.cox = model->oxideCap * s.leff * here->m * here->w;
    return s;
}

// The given bits the instance pass reads (instance, then model), and
// whether the effective-length warning names the instance (else the model).
struct MosTempBits {
    int dtemp, temp, ad, m, l, as, w;
    int cj, cjsw, cbd, cbs, rd, rs, rsh;
    bool nameInstance;
};

// At the instance temperature: the circuit defaults of m, l, w, ad, as
// where not given, the transconductance and mobility, surface potential,
// threshold, saturation currents and critical voltages, junction potential
// and capacitances with their forward-bias polynomial, the series
// conductances, the scaled sizes and vt.
template <typename Model, typename Instance>
void MOSinstanceTemperature(const Model* model, Instance* here, const CircuitRecord* circuit, const MosTempBits& bits)
{
    const unsigned* given = here->given;
    const unsigned* modelGiven = model->given;
    const double t0 = model->tnom;
    if (!DEVgiven(given, bits.dtemp))
        here->dtemp = 0.0;
    if (!DEVgiven(given, bits.temp))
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

    if (!DEVgiven(given, bits.ad))
        here->ad = circuit->defad;
    if (!DEVgiven(given, bits.m))
        here->m = circuit->defm;
    if (!DEVgiven(given, bits.l))
        here->l = circuit->defl;
    if (!DEVgiven(given, bits.as))
        here->as = circuit->defas;
    if (!DEVgiven(given, bits.w))
        here->w = circuit->defw;
    if (here->l - 2.0 * model->ld <= 0.0)
        MOSreport(ERR_WARNING, "%s: effective channel length less than zero",
            bits.nameInstance ? here->head.header.instanceName : model->header.modelName);

    const double ratio4 = ratio * std::sqrt(ratio);
    here->tKp = model->kp / ratio4;
    here->tU0 = model->u0 / ratio4;
    const double phio = (model->phi - pbfact1) / fact1;
    here->tPhi = fact2 * phio + pbfact;
    const int type = model->channelType;
    here->tVbi = model->vto - type * model->gamma * std::sqrt(model->phi) + 0.5 * (egfet1 - egfet)
        + type * 0.5 * (here->tPhi - model->phi);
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
        return DEVgiven(modelGiven, bits.cj) ? here->tCj * m * area : 0.0;
    };
    const bool sidewall = DEVgiven(modelGiven, bits.cjsw);
    const MosJunctionSide drain = MOSjunctionSide(model->fc, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        bottom(bits.cbd, here->tCbd, here->ad), sidewall ? here->tCjsw * here->pd * m : 0.0);
    here->cbd0 = drain.bottom;
    here->cbdsw0 = drain.sidewall;
    here->fwdCapD1 = drain.cap1;
    here->fwdCapD2 = drain.cap2;
    here->fwdChargeD0 = drain.charge0;
    const MosJunctionSide source = MOSjunctionSide(model->fc, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        bottom(bits.cbs, here->tCbs, here->as), sidewall ? here->tCjsw * here->ps * m : 0.0);
    here->cbs0 = source.bottom;
    here->cbssw0 = source.sidewall;
    here->fwdCapS1 = source.cap1;
    here->fwdCapS2 = source.cap2;
    here->fwdChargeS0 = source.charge0;

    here->drainconductance = MOSseriesConductance(model->given, bits.rd, model->rd, bits.rsh, model->rsh, m, here->nrd);
    here->sourceconductance
        = MOSseriesConductance(model->given, bits.rs, model->rs, bits.rsh, model->rsh, m, here->nrs);
    here->scaled = MOSscaled(model, here);
    here->vt = vt;
}
