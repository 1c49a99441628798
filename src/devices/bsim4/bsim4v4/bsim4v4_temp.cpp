// The BSIM4v4 temperature pass. Per model, in list order: the family's
// model steps (with the 4.4 releases' limit resets); then per instance
// this process owns, in list order: its size record (bsim4v4_size.cpp),
// its own values and the family's parameter check as the card's release
// has it (a text of no release is checked as 4.2.1). The instance values:
//
//   1. the threshold and flat-band set (u0temp, vsattemp, vth0, vfb,
//      vfbzb, vtfbphi1, vtfbphi2, k2, vbsc, k2ox, eta0): the size's, with
//      the layout-stress shift for 4.3 and 4.4 (the model's wlod and kvsat
//      repaired in place); the overlap capacitances;
//   2. the family's body and gate resistances, junction perimeters, areas,
//      series conductances and junction limits; for 4.2 the drain's reverse
//      limit of diomod 2 takes the source's emission coefficient;
//   3. for 4.4 the trap-assisted tunnelling saturation currents.
//
// The first failure (an effective size not positive, a failed check) ends
// the pass with 7; later instances and models keep their previous values.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"

#include "devices/bsim4/common/b4_check.h"
#include "devices/bsim4/common/b4_instance_temp.h"
#include "devices/bsim4/common/b4_model_temp.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>

namespace {

using namespace b4_instance_temp_detail;
using K = BSIM4v4kind;
using M = BSIM4v4model;
using I = BSIM4v4instance;
using S = BSIM4v4sizeParams;

// Step 1 without stress: the size's values.
void BSIM4v4sizeValues(I* here, const S* s)
{
    here->u0temp = s->u0temp;
    here->vsattemp = s->vsattemp;
    here->vth0 = s->vth0;
    here->vfb = s->vfb;
    here->vfbzb = s->vfbzb;
    here->vtfbphi1 = s->vtfbphi1;
    here->vtfbphi2 = s->vtfbphi2;
    here->k2 = s->k2;
    here->vbsc = s->vbsc;
    here->k2ox = s->k2ox;
    here->eta0 = s->eta0;
}

// Step 1's repairs of the model: they stay for later instances and passes.
void BSIM4v4stressLimits(M* m)
{
    if (m->wlod < 0.0) {
        std::fprintf(stderr, "Warning: WLOD = %g is less than 0. Set to 0.0\n", m->wlod);
        m->wlod = 0.0;
    }
    if (m->kvsat < -1.0) {
        std::fprintf(stderr, "Warning: KVSAT = %g is too small; Reset to -1.0.\n", m->kvsat);
        m->kvsat = -1.0;
    }
    if (m->kvsat > 1.0) {
        std::fprintf(stderr, "Warning: KVSAT = %g is too big; Reset to 1.0.\n", m->kvsat);
        m->kvsat = 1.0;
    }
}

// Step 1 with stress (4.3 and 4.4).
void BSIM4v4layoutStress(M* m, I* here, const B4PassTemps& t, const S* s)
{
    BSIM4v4stressLimits(m);
    const double ldrn = here->l, nf = here->nf;
    double invSa = 0.0, invSb = 0.0;
    for (int i = 0; i < nf; i++) {
        invSa += 1.0 / nf / (here->sa + 0.5 * ldrn + i * (here->sd + ldrn));
        invSb += 1.0 / nf / (here->sb + 0.5 * ldrn + i * (here->sd + ldrn));
    }
    const double invOdEff = invSa + invSb;
    const double rho = m->ku0 / s->ku0Temp * invOdEff;
    here->u0temp = s->u0temp * (1.0 + rho) / (1.0 + s->rhoRef);
    here->vsattemp = s->vsattemp * (1.0 + m->kvsat * rho) / (1.0 + m->kvsat * s->rhoRef);
    const double odOffset = invOdEff - s->invOdRef;
    const double dvth0 = m->kvth0 / s->kvth0Geom * odOffset;
    const int polarity = m->polarity;
    here->vth0 = s->vth0 + dvth0;
    here->k2 = s->k2 + m->stk2 / std::pow(s->kvth0Geom, m->lodk2) * odOffset;
    here->eta0 = s->eta0 + m->steta0 / std::pow(s->kvth0Geom, m->lodeta0) * odOffset;
    const bool flatBandGiven = B4given<K, &M::vfb>(m) || B4given<K, &M::vth0>(m);
    here->vfb = flatBandGiven ? s->vfb + polarity * dvth0 : -1.0;
    here->vfbzb = s->vfbzb + polarity * dvth0;
    BSIM4v4flatBandTerms(polarity, here->vth0, here->vfb, s->phi, &here->vtfbphi1, &here->vtfbphi2);
    here->vbsc = BSIM4v4bodyBiasLimit(s->k1, here->k2, s->phi, s->vbm);
    here->k2ox = here->k2 * t.toxe / m->toxm;
}

// Step 2 for 4.2 with diomod 2: the drain's reverse limit voltage with the
// source's emission coefficient njs; its current and slope follow it with
// the drain's.
void BSIM4v4drainReverseLimit(const M* m, I* here, const S* s)
{
    const double nvtms = m->vtm * m->njs;
    const double nvtmd = m->vtm * m->njd;
    double isat = 1.0e-14;
    if (here->adeff > 0.0 || here->pdeff > 0.0)
        isat = here->adeff * m->dJctTempSatCurDensity + here->pdeff * m->dJctSidewallTempSatCurDensity
            + s->weffCJ * here->nf * m->dJctGateSidewallTempSatCurDensity;
    if (!(isat > 0.0))
        return;
    double t2 = m->ijthdrev / isat;
    if (t2 < 1.0)
        t2 = 10.0; // the shared step has said so
    here->vjdmRev = -m->bvd - nvtms * std::log((t2 - 1.0) / m->xjbvd);
    const double t1 = m->xjbvd * std::exp(-(m->bvd + here->vjdmRev) / nvtmd);
    here->ivjdmRev = isat * (1.0 + t1);
    here->dslpRev = -isat * t1 / nvtmd;
}

// Step 3 (4.4).
void BSIM4v4trapAssisted(M* m, I* h, const B4PassTemps& t, const S* s)
{
    const double tr = t.tempRatio;
    m->njtsTemp = m->njts * (1.0 + m->tnjts * tr);
    m->njtsswTemp = m->njtssw * (1.0 + m->tnjtssw * tr);
    m->njtsswgTemp = m->njtsswg * (1.0 + m->tnjtsswg * tr);
    const double t0 = tr * t.eg0 / m->vtm;
    const double wnf = s->weffCJ * h->nf;
    h->sjctTempRevSatCur = h->aseff * B4limitedExp(m->xtss * t0) * m->jtss;
    h->djctTempRevSatCur = h->adeff * B4limitedExp(m->xtsd * t0) * m->jtsd;
    h->sswTempRevSatCur = h->pseff * B4limitedExp(m->xtssws * t0) * m->jtssws;
    h->dswTempRevSatCur = h->pdeff * B4limitedExp(m->xtsswd * t0) * m->jtsswd;
    h->sswgTempRevSatCur = wnf * B4limitedExp(m->xtsswgs * t0) * m->jtsswgs;
    h->dswgTempRevSatCur = wnf * B4limitedExp(m->xtsswgd * t0) * m->jtsswgd;
}

void BSIM4v4instanceTemperature(M* m, I* here, const B4PassTemps& t)
{
    const S* s = here->sizeParams;
    const int code = m->versionCode;
    if (code >= 430 && B4stressOn(here))
        BSIM4v4layoutStress(m, here, t, s);
    else
        BSIM4v4sizeValues(here, s);
    here->cgsoEff = s->cgsoTotal;
    here->cgdoEff = s->cgdoTotal;
    B4bodyResistances<K>(m, here, s);
    // The gate electrode's contacts are the model's (a check may have
    // reset its ngcon for the instances after the first).
    here->xgw = m->xgw;
    here->ngcon = m->ngcon;
    B4gateElectrode<K>(m, here, s);
    B4junctionGeometry<K>(m, here, s);
    B4junctionLimits<K>(m, here, s);
    if (code < 430 && m->diomod == 2)
        BSIM4v4drainReverseLimit(m, here, s);
    if (code == 440)
        BSIM4v4trapAssisted(m, here, t, s);
}

// The report of a failed check names the release.
const char* BSIM4v4checkFailText(int code)
{
    if (code == 440)
        return "Fatal error(s) detected during BSIM4v4.4.0 parameter checking for %s in model %s";
    if (code == 430)
        return "Fatal error(s) detected during BSIM4v4.3.0 parameter checking for %s in model %s";
    return "Fatal error(s) detected during BSIM4v4.2.1 parameter checking for %s in model %s";
}

} // namespace

ErrorCode BSIM4v4temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<M>(head, [circuit](M* m) -> ErrorCode {
        // The records of the previous pass are freed: no instance keeps one.
        for (InstanceHeader* h = m->header.instances; h; h = h->nextInstance)
            reinterpret_cast<I*>(h)->sizeParams = nullptr;
        const B4PassTemps t = B4modelTemperature<K>(m, circuit);
        return DEVvisitOwnedOf<M, I>(m, [&](M*, I* here) -> ErrorCode {
            // Width and length meet the effective-size checks; this
            // version's check has no multiplier test.
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
                return error;
            if (ErrorCode error = BSIM4v4sizeRecord(m, here, t, circuit))
                return error;
            BSIM4v4instanceTemperature(m, here, t);
            if (B4checkModel<BSIM4v4kind>(m, here, circuit))
                return B4fatal(BSIM4v4checkFailText(m->versionCode), here->header.instanceName, m->header.modelName);
            return ERR_OK;
        });
    });
}
