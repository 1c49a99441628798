// The junction depletion and backgate charge curves of the B4SOI charge
// stage (b4soi_junction_charge.h).
#include "devices/soi/b4soi/b4soi_junction_charge.h"

#include "devices/soi/b4soi/b4soi_finish.h"
#include "devices/soi/common/soi_overlap.h"

#include <cmath>

// The voltage is held at the corner for the power law, and the rest is added linearly. mj must not
// be 1, as the result is divided by 1 - mj.
B4SOIdual B4SOIjunctionDepletionDual(const B4SOIdual& vj, const B4SOIdual& pb, const B4SOIdual& cj0, double mj)
{
    using D = B4SOIdual;
    const D corner = 0.9 * pb;
    const bool beyond = vj.v > corner.v;
    const D vc = beyond ? corner : vj;
    const D t = 1.0 - vc / pb;
    // p is t^(-mj), so t p is t^(1 - mj) and cj0 p the capacitance. For positive pb the corner
    // keeps t at 0.1 or more, which the log and the root need. With mj 0.5 at the corner, p is
    // 3.162 and the charge 1.368 cj0 pb.
    const D p = mj == 0.5 ? 1.0 / DEVdualSqrt(t) : DEVdualExp(-mj * DEVdualLog(t));
    D q = cj0 * pb * (1.0 - t * p) / (1.0 - mj);
    if (beyond)
        q = q + (vj - corner) * (cj0 * p);
    return q;
}

// vj is seeded in the body slot and pb and cj0 are constants, so that slot of the result is the
// capacitance.
void B4SOIjunctionDepletion(double vj, double pb, double cj0, double mj, double* charge, double* capacitance)
{
    const B4SOIdual q
        = B4SOIjunctionDepletionDual(B4SOIdual::variable(vj, B4SOI_VAR_B), B4SOIdual(pb), B4SOIdual(cj0), mj);
    *charge = q.v;
    *capacitance = q.d[B4SOI_VAR_B];
}

B4SOIjunctionQ B4SOIjunctionCharges(const B4SOImodel* m, B4SOIinstance* h, const B4SOIdual& T, const B4SOIdual& vjs,
    const B4SOIdual& vjd, const B4SOIdual& diffusionS, const B4SOIdual& diffusionD)
{
    using D = B4SOIdual;
    const B4SOIsizeParams* s = h->sizeParams;
    B4SOIjunctionQ out {};
    const D dT = T - m->tnom;
    // The sidewall capacitance is referred to a film of 1e-7: tsi 5e-8 with nf 2 gives a factor of
    // 1.
    const double width = m->tsi * h->nf / 1e-7;
    const D qs = B4SOIjunctionDepletionDual(vjs, m->pbswg - m->tpbswg * dT,
                     m->cjswg * s->wdiosCV * width * (1.0 + m->tcjswg * dT), m->mjswg)
        + m->tt * h->nf * diffusionS;
    const D qd = B4SOIjunctionDepletionDual(vjd, m->pbswgd - m->tpbswgd * dT,
                     m->cjswgd * s->wdiodCV * width * (1.0 + m->tcjswgd * dT), m->mjswgd)
        + m->tt * h->nf * diffusionD;
    out.qjs = qs.v, out.qjd = qd.v;
    const double cjs = qs.d[B4SOI_VAR_B], cjd = qd.d[B4SOI_VAR_B];
    const double cjsT = qs.d[B4SOI_VAR_T], cjdT = qd.d[B4SOI_VAR_T];
    // These updates add to the stored slopes, so the intrinsic charges, which assign them, must
    // come first and this must run once per evaluation.
    h->cbT += cjsT + cjdT;
    // With mode not positive the device's source junction sits at the evaluation's drain, so the
    // two swap. The charge is positive in the body and negative at the drain, hence cdd rises
    // while cbd and cdT fall.
    const bool forward = h->mode > 0;
    h->cdd += forward ? cjd : cjs;
    h->cdT -= forward ? cjdT : cjsT;
    h->cbd -= forward ? cjd : cjs;
    h->cbs -= forward ? cjs : cjd;
    h->cjsb = forward ? cjs : cjd;
    h->cjdb = forward ? cjd : cjs;
    return out;
}

void B4SOIbackgateCharge(double v, const B4SOIbackgateCurve& k, double* charge, double* capacitance)
{
    // Set A runs from the box capacitance (below vsdfb) to the least one
    // (above vsdth); set B from the least one (below vsdth) to the box one.
    const double low = k.setA ? k.vsdfb : k.vsdth;
    const double high = k.setA ? k.vsdth : k.vsdfb;
    const double first = k.setA ? k.box : k.least;
    const double last = k.setA ? k.least : k.box;
    // The charge is 0 at low, with slope `first` from both sides.
    if (v < low) {
        *charge = (v - low) * first;
        *capacitance = first;
    } else if (v < k.sdt1) {
        // The capacitance is the exact derivative of the charge: with first 4, st2 3 and t 1 the
        // charge is 3 and the slope 1. Continuity at sdt1 rests on the st2, st3 and offset passed
        // in.
        const double t = v - low;
        *charge = t * (first - k.st2 * t * t / 3.0);
        *capacitance = first - k.st2 * t * t;
    } else if (v < high) {
        const double t = v - high;
        *charge = v * last + k.offset + k.st3 * t * t * t / 3.0;
        *capacitance = last + k.st3 * t * t;
    } else {
        *charge = v * last + k.offset;
        *capacitance = last;
    }
}

void B4SOIbackgateCharges(const B4SOImodel* m, B4SOIinstance* h, const B4SOIvoltages& v)
{
    const double type = m->type;
    const double vse = -type * v.ves;
    const double vde = type * (v.vds - v.ves);
    if (m->csdmin == 0.0) {
        h->qse = vse * h->csbox;
        h->gcse = h->csbox;
        h->qde = vde * h->cdbox;
        h->gcde = h->cdbox;
    } else {
        const B4SOIsizeParams* s = h->sizeParams;
        // nsub of 0 falls to set B for either channel type.
        const bool setA = (s->nsub > 0.0 && type > 0) || (s->nsub < 0.0 && type < 0);
        const B4SOIbackgateCurve source { h->csbox, h->csmin, h->qseOffset, h->st2, h->st3, s->vsdfb, s->sdt1,
            s->vsdth, setA };
        const B4SOIbackgateCurve drain { h->cdbox, h->cdmin, h->qdeOffset, h->dst2, h->dst3, s->vsdfb, s->sdt1,
            s->vsdth, setA };
        B4SOIbackgateCharge(vse, source, &h->qse, &h->gcse);
        B4SOIbackgateCharge(vde, drain, &h->qde, &h->gcde);
    }
    // The order matters: qse still holds the curve's value in type-normalized voltage, so the
    // sidewall joins before the sign is applied. The capacitance takes no sign, because type, 1 or
    // -1, enters both voltage and charge and squares to 1.
    h->qse = type * (h->qse + vse * h->csesw);
    h->gcse += h->csesw;
    h->qde = type * (h->qde + vde * h->cdesw);
    h->gcde += h->cdesw;
}

void B4SOIoverlapCharges(B4SOIinstance* h, const B4SOIvoltages& v, double* qgdo, double* qgso)
{
    const B4SOIsizeParams* s = h->sizeParams;
    const bool mid = h->rgatemod == 3;
    const double vgd = mid ? v.vgms - v.vds : v.vgs - v.vds;
    const double vgs = mid ? v.vgms : v.vgs;
    SOIoverlapCharge(vgd, s->wdiodCV, s->cgdl, h->cgdo, s->ckappa, &h->cgdoEff, qgdo);
    SOIoverlapCharge(vgs, s->wdiosCV, s->cgsl, h->cgso, s->ckappa, &h->cgsoEff, qgso);
    // Charge and capacitance are scaled together so that each stays the slope of the other's
    // curve.
    if (h->nf != 1.0) {
        h->cgdoEff *= h->nf;
        h->cgsoEff *= h->nf;
        *qgdo *= h->nf;
        *qgso *= h->nf;
    }
}

// Expects qjd, qjs and the intrinsic charges already in q, and the backgate charges in the
// instance.
void B4SOIassembleCharges(const B4SOIinstance* h, const B4SOIvoltages& v, double qgdo, double qgso, B4SOIcharges* q)
{
    const double cgeo = h->sizeParams->cgeoEff;
    const bool mid = h->rgatemod == 3;
    const double qge = cgeo * (mid ? v.vgms - v.ves : v.vgs - v.ves);
    if (mid)
        q->qgmid = qgdo + qgso + qge;
    else
        q->qgate += qgdo + qgso + qge;
    q->qsub -= qge + h->qse + h->qde;
    if (h->mode > 0) {
        q->qdrn += h->qde - qgdo - q->qjd;
    } else {
        // The terminal drain holds what the other charges leave, the
        // mid-gate's overlaps among them.
        const double qsrcT = q->qdrn - qgso + h->qse;
        // In reverse mode qdrn arrives as the terminal source's charge, and the drain follows from
        // neutrality. qsub must be final by now, but the body must not yet hold the junction
        // charges: body and source together lack just qjd, which is subtracted here. Adding them
        // to the body earlier would count them twice.
        q->qdrn = -(q->qgate + (mid ? q->qgmid : 0.0) + q->qbody + q->qsub + qsrcT) - q->qjd;
    }
    if (!h->rbodymod)
        q->qbody += q->qjd + q->qjs;
}
