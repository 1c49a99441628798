// The size records of the BSIM4v4 kind: one per distinct drawn (l, w, nf)
// of a model, found by exact comparison in the model's list or made there,
// and filled by the family's shared steps with the 4.4 releases' changes:
//
//   1. the effective sizes (the texts name BSIM4v4);
//   2. the binned values; lambda, vtl and xn only for 4.3 and 4.4,
//      vfbsdoff only for 4.4 (else 0);
//   3. the temperature laws: for 4.2 the additive forms whatever tempmod,
//      the series resistances whatever rdsmod; for 4.3 and 4.4 the 4.5
//      forms of tempmod 0 and 1; then mobility, the source-end velocity
//      factor (4.3 and 4.4), overlaps, depletion and tunnelling values
//      (the edge prefactor with the size's dlcig), k1, k2, vfb and vth0;
//   4. the short-channel factor with the kt1 form of every tempmod, the
//      flat band, threshold limit and k2ox of the size, and (4.3, 4.4) the
//      stress references, a negative wlod entering unchanged.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"

#include <cmath>

namespace {

using namespace b4_size_detail;
using K = BSIM4v4kind;
using M = BSIM4v4model;
using I = BSIM4v4instance;
using S = BSIM4v4sizeParams;

// Step 2's version rule: a binned value of a later release is 0.
void BSIM4v4releaseBinning(const M* m, S* s)
{
    if (m->versionCode < 430) {
        s->lambda = 0.0;
        s->vtl = 0.0;
        s->xn = 0.0;
    }
    if (m->versionCode < 440)
        s->vfbsdoff = 0.0;
}

// Step 3 for 4.2: the additive laws, the resistances per finger for any
// rdsmod.
void BSIM4v4additiveLaws(const M* m, const I* here, const B4PassTemps& t, S* s)
{
    const double tr = t.tempRatio;
    s->ua += s->ua1 * tr;
    s->ub += s->ub1 * tr;
    s->uc += s->uc1 * tr;
    s->vsattemp = s->vsat - s->at * tr;
    const double c = s->prt * tr;
    const double rdwT = B4notNegative(s->rdw + c, "Warning: Rdw at current temperature is negative; set to 0.\n");
    const double rdwminT =
        B4notNegative(m->rdwmin + c, "Warning: Rdwmin at current temperature is negative; set to 0.\n");
    const double rswT = B4notNegative(s->rsw + c, "Warning: Rsw at current temperature is negative; set to 0.\n");
    const double rswminT =
        B4notNegative(m->rswmin + c, "Warning: Rswmin at current temperature is negative; set to 0.\n");
    const double nf = here->nf;
    if (nf == 0.0)
        return; // the check rejects the instance; no infinity is stored
    const double powWeffWr = std::pow(s->weffCJ * 1.0e6, s->wr) * nf;
    s->rds0 = (s->rdsw + c) * nf / powWeffWr;
    s->rdswmin0 = (m->rdswmin + c) * nf / powWeffWr;
    s->rd0 = rdwT / powWeffWr;
    s->rdwmin0 = rdwminT / powWeffWr;
    s->rs0 = rswT / powWeffWr;
    s->rswmin0 = rswminT / powWeffWr;
}

// Step 3's changes after the shared mobility step and depletion values.
void BSIM4v4releaseValues(const M* m, const B4PassTemps& t, S* s)
{
    if (m->versionCode < 430) {
        s->lc = 0.0;
        s->tfactor = 0.0;
    }
    // The offset of the gate-tunnelling edge: before 4.4 with the length
    // and width terms of dlc.
    s->dlcig = m->dlcig;
    if (m->versionCode < 440) {
        const double lnew = s->length + m->xl;
        const double wnew = (s->nf != 0.0 ? s->width / s->nf : s->width) + m->xw;
        s->dlcig = B4offset(m->dlcig, m->llc, m->lwc, m->lwlc, std::pow(lnew, m->lln), std::pow(wnew, m->lwn));
    }
    const double a = m->polarity == 1 ? 4.97232e-7 : 3.42537e-7;
    s->aechvbEdge = a * s->weff * s->dlcig * s->toxRatioEdge;
    (void)t;
}

// Step 4: the flat band at zero bias with (kt1 + kt1l / leff)(T/Tnom - 1)
// for every tempmod, and the size's threshold values (the rules of the
// instance step, on the size's vth0, vfb, k1, k2, phi and vbm).
void BSIM4v4sizeThreshold(const M* m, const B4PassTemps& t, S* s)
{
    const double v0 = s->vbi - s->phi;
    const double lt1 = m->factor1 * s->sqrtXdep0;
    const double deltVth = s->dvt0 * B4shortChannelFactor(s->dvt1 * s->leff / lt1) * v0;
    const double t2 = s->dvt0w * B4shortChannelFactor(s->dvt1w * s->weff * s->leff / lt1) * v0;
    const double narrow = s->k3 * t.toxe * s->phi / (s->weff + s->w0);
    const double lpe = (std::sqrt(1.0 + s->lpe0 / s->leff) - 1.0) * s->k1ox * s->sqrtPhi;
    const double temp = (s->kt1 + s->kt1l / s->leff) * t.tempRatio;
    s->vfbzbFactor = narrow - deltVth - t2 + lpe + temp - s->phi - s->k1 * s->sqrtPhi;
    const int polarity = m->polarity;
    s->vfbzb = polarity * s->vth0 + s->vfbzbFactor;
    s->k2ox = s->k2 * t.toxe / m->toxm;
    s->vbsc = BSIM4v4bodyBiasLimit(s->k1, s->k2, s->phi, s->vbm);
    BSIM4v4flatBandTerms(polarity, s->vth0, s->vfb, s->phi, &s->vtfbphi1, &s->vtfbphi2);
}

// Step 4's stress references: those of the shared step, but a negative
// wlod enters as it is (the instance step resets it afterwards).
void BSIM4v4stressReferences(const M* m, const B4PassTemps& t, S* s)
{
    const double ldrn = s->length;
    const double lnew = ldrn + m->xl;
    const double wlod = (s->nf != 0.0 ? s->width / s->nf : s->width) + m->xw + m->wlod;
    b4_size_detail::B4stressReferences(m, t, s, ldrn, lnew, wlod);
}

} // namespace

double BSIM4v4bodyBiasLimit(double k1, double k2, double phi, double vbm)
{
    double vbsc = -30.0;
    if (k2 < 0.0) {
        const double t0 = 0.5 * k1 / k2;
        vbsc = 0.9 * (phi - t0 * t0);
        if (vbsc > -3.0)
            vbsc = -3.0;
        else if (vbsc < -30.0)
            vbsc = -30.0;
    }
    return vbm < vbsc ? vbm : vbsc;
}

void BSIM4v4flatBandTerms(int polarity, double vth0, double vfb, double phi, double* vtfbphi1, double* vtfbphi2)
{
    const double t3 = polarity * vth0 - vfb - phi;
    *vtfbphi1 = (polarity == 1 ? 2.0 : 2.5) * t3;
    *vtfbphi2 = 4.0 * t3;
    if (*vtfbphi1 < 0.0)
        *vtfbphi1 = 0.0;
    if (*vtfbphi2 < 0.0)
        *vtfbphi2 = 0.0;
}

ErrorCode BSIM4v4sizeRecord(M* m, I* here, const B4PassTemps& t, const CircuitRecord* circuit)
{
    S* s = B4newSizeRecord<K>(m, here);
    if (!s)
        return ERR_OK;
    if (ErrorCode error = B4effectiveSizes<K>(m, here, s))
        return error;
    B4binning<K>(m, s);
    BSIM4v4releaseBinning(m, s);
    s->abulkCvFactor = 1.0 + std::pow(s->clc / s->leffCV, s->cle);
    if (m->versionCode < 430)
        BSIM4v4additiveLaws(m, here, t, s);
    else
        B4temperatureLaws<K>(m, here, t, s);
    B4mobilityAndOverlap<K>(m, t, s);
    B4depletionValues<K>(m, t, s);
    BSIM4v4releaseValues(m, t, s);
    B4bodyEffect<K>(m, t, circuit, s);
    B4shortChannel<K>(m, t, s);
    BSIM4v4sizeThreshold(m, t, s);
    if (m->versionCode >= 430)
        BSIM4v4stressReferences(m, t, s);
    return ERR_OK;
}
