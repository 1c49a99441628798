// The MESA kind's temperature pass: the model's pinch-off voltages, and for
// every owned instance its mobility, threshold, barrier, output-conductance
// and ideality parameters at the source-side temperature ts, the gate
// diodes' saturation currents and critical voltages at ts and the drain
// side's td, the channel constants, and the series resistances scaled by
// 1 + rtc1 (T - tnom) + rtc2 (T - tnom)^2 (td for the drain side).
#include "devices/bipolar/mesa/mesa_defs.h"

#include "circuit/util/constants.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double q = PHYS_CHARGE;
constexpr double eps = BIP_GAAS_PERMITTIVITY;

void MESAmodelTemperature(MesaModel* model)
{
    // Waits until here because MESAsetModelParam or the defaults have settled lambda by now. The
    // copy is not marked as given, so each later pass takes lambda afresh.
    if (!DEVgiven(model->given, MESA_LAMBDAHF_GIVEN))
        model->lambdahf = model->lambda;
    if (model->level == 2.0) {
        model->vpo = q * model->nd * model->d * model->d / (2.0 * eps);
    } else {
        model->vpou = q * model->ndu * model->du * model->du / (2.0 * eps);
        // The layer of thickness th lies beyond du, so its share is the difference of two squares:
        // (du + th)^2 - du^2 = th (2 du + th). With du = 2 and th = 1 that is 9 - 4 = 5 = 1 * (4 +
        // 1).
        model->vpod = q * model->ndelta * model->th * (2.0 * model->du + model->th) / (2.0 * eps);
        model->vpo = model->vpou + model->vpod;
    }
    model->deltaSqr = model->delta * model->delta;
}

// Exactly 1 at t = tnom; rtc1 = 0.001 and rtc2 = 0 give 1.05 at 50 kelvin above it.
double MESAresistanceFactor(const MesaModel* model, double t, double tnom)
{
    const double dt = t - tnom;
    return 1.0 + model->rtc1 * dt + model->rtc2 * dt * dt;
}

// A zero resistance has no internal node of its own: MESAnode has put it onto its neighbour. Zero
// then stamps nothing, where an infinite conductance would spoil the matrix.
double MESAconductance(double r)
{
    return r != 0.0 ? 1.0 / r : 0.0;
}

// Richardson's law over half the gate area, and its limiting voltage.
double MESAdiodeCurrent(const MesaModel* model, const MesaInstance* here, double t)
{
    // tPhib is in joules, so it is divided by k T without the charge, and it must be set before
    // this call.
    return model->astar * t * t * std::exp(-here->tPhib / (PHYS_BOLTZMANN * t)) * here->l * here->w / 2.0;
}

// With vt = 0.02585 and is = 1e-14 this is about 0.73 V. A zero current gives DBL_MAX instead of a
// division by zero.
double MESAcriticalVoltage(double vt, double is)
{
    return is != 0.0 ? vt * std::log(vt / (PHYS_SQRT2 * is)) : DBL_MAX;
}

void MESAinstanceTemperature(const MesaModel* model, MesaInstance* here, double tnom)
{
    const double ts = here->ts;
    const double td = here->td;
    const double vts = PHYS_K_OVER_Q * ts;
    const double vtd = PHYS_K_OVER_Q * td;
    const int level = static_cast<int>(model->level);
    const double muT = model->mu * std::pow(ts / model->tmu, model->xtm0);
    // With both coefficients zero the second term below would be 1/0 and force the mobility to 0,
    // so muT stands alone. Otherwise the reciprocals add: two parts of 0.4 give 0.2.
    if (model->mu1 == 0.0 && model->mu2 == 0.0)
        here->tMu = muT;
    else
        here->tMu = 1.0 / (1.0 / muT + 1.0 / (model->mu1 * std::pow(model->tmu / ts, model->xtm1) +
                                                 model->mu2 * std::pow(model->tmu / ts, model->xtm2)));
    here->tTheta = model->theta;
    here->tPhib = model->phib - (ts - tnom) * model->tphib;
    here->tVto = model->vto - (ts - tnom) * model->tvto;
    here->imax = q * model->nmax * model->vs * here->w;
    // Level 2 leaves the mobility out of gchi0; the other levels have tMu multiplied in.
    here->gchi0 = level == 2 ? q * here->w / here->l : q * here->w * here->tMu / here->l;
    here->betaI = 2.0 * eps * model->vs * model->zeta * here->w / model->d;
    here->tEta = model->eta * (1.0 + ts / model->teta0) + model->teta1 / ts;
    here->tLambda = model->lambda * (1.0 - ts / model->tlambda);
    here->tLambdahf = model->lambdahf * (1.0 - ts / model->tlambda);
    // The order matters from here: nsubth and nsb0 need tEta, and isatb0 needs nsubth.
    const double c = level == 4 ? model->epsi / 2.0 : eps;
    const double dd = level == 3 ? model->du : model->d;
    here->nsubth = c * here->tEta * vts / (q * dd);
    here->nsb0 = eps * here->tEta * vts / (q * (model->du + model->th));
    here->isatb0 = q * here->nsubth * vts * here->w / here->l;
    here->cf = (level == 4 ? model->epsi : eps) * here->w / 2.0;
    here->isSource = MESAdiodeCurrent(model, here, ts);
    // The barrier is still the one at ts; only the explicit temperature terms follow td.
    here->isDrain = MESAdiodeCurrent(model, here, td);
    here->ggrwl = model->ggr * here->l * here->w * std::exp(model->xchi * (ts - tnom));
    here->vcritS = MESAcriticalVoltage(vts, here->isSource);
    here->vcritD = MESAcriticalVoltage(vtd, here->isDrain);
    here->fl = model->flo * std::exp(ts / model->tf);
    here->delf = model->delfo * std::exp(ts / model->tf);

    const double fs = MESAresistanceFactor(model, ts, tnom);
    const double fd = MESAresistanceFactor(model, td, tnom);
    here->tRdi = model->rdi * fd;
    here->tRsi = model->rsi * fs;
    here->tRg = model->rg * fs;
    here->tRs = model->rs * fs;
    here->tRd = model->rd * fd;
    here->tRi = model->ri * fs;
    here->tRf = model->rf * fd;
    // Taken from the scaled resistances, and without m, which MESAstampConductances applies.
    here->drainConductance = MESAconductance(here->tRd);
    here->sourceConductance = MESAconductance(here->tRs);
    here->gateConductance = MESAconductance(here->tRg);
    here->riConductance = MESAconductance(here->tRi);
    here->rfConductance = MESAconductance(here->tRf);
}

} // namespace

ErrorCode MESAtemp(ModelHeader* head, CircuitRecord* circuit)
{
    const double tnom = circuit->tnom;
    return DEVvisitModels<MesaModel>(head, [tnom](MesaModel* model) {
        // Must precede the instances, which read the lambdahf it may fill in.
        MESAmodelTemperature(model);
        return DEVvisitOwnedOf<MesaModel, MesaInstance>(model, [&](MesaModel*, MesaInstance* here) -> ErrorCode {
            // Checked first, so a refused instance keeps its earlier derived values.
            if (ErrorCode error
                = DEVrefuseNegativeSizes(here, { DEVwidth(here->w), DEVlength(here->l), DEVmultiplier(here->m) }))
                return error;
            MESAinstanceTemperature(model, here, tnom);
            return ERR_OK;
        });
    });
}
