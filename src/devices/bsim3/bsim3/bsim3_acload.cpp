// The BSIM3 small-signal loads at the operating point of the last load:
// BSIM3loadAc the admittance G + j omega C at the circuit's omega (with
// acnqsMod the channel's response through the relaxation time taunet,
// 1 / (1 + (omega taunet)^2) on the real and omega taunet / (...) on the
// imaginary side), BSIM3loadPz G + s C at a complex s (the NQS form, with
// the charge node, whenever nqsMod or acnqsMod is set).
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "devices/common/dev_visit.h"

// The kind's elements are in the family's order.
static_assert(int { BSIM3_DD } == int { B3_DD } && int { BSIM3_QQ } == int { B3_QQ } && int { BSIM3_BQ } == int { B3_BQ }
    && int { BSIM3_ELEMENT_COUNT } == int { B3_ELEMENT_ORDER_COUNT });

namespace {

// The AC NQS response of acnqsMod: the channel's conductances and
// capacitances through the relaxation time taunet.
B3Response BSIM3channelResponse(const BSIM3instance* h, double omega, bool acnqs)
{
    if (!acnqs)
        return B3plainResponse(h);
    B3Response r {};
    const double t0 = h->taunet * omega;
    const double t1 = 1.0 / (1.0 + t0 * t0);
    const double t2 = t0 * t1;
    r.gm = h->gm * t1, r.gmbs = h->gmbs * t1, r.gds = h->gds * t1;
    r.gmi = -h->gm * t2, r.gmbsi = -h->gmbs * t2, r.gdsi = -h->gds * t2;
    const double csd = -(h->cgdb + h->cddb + h->cbdb);
    const double csg = -(h->cggb + h->cdgb + h->cbgb);
    const double css = -(h->cgsb + h->cdsb + h->cbsb);
    r.Cdgr = h->cdgb * t1, r.Cddr = h->cddb * t1, r.Cdsr = h->cdsb * t1;
    const double w = t2 * omega;
    r.Cdgi = h->cdgb * w, r.Cddi = h->cddb * w, r.Cdsi = h->cdsb * w;
    r.Cdbi = -(r.Cdgi + r.Cddi + r.Cdsi);
    r.Csgi = csg * w, r.Csdi = csd * w, r.Cssi = css * w;
    r.Csbi = -(r.Csgi + r.Csdi + r.Cssi);
    r.Cgdr = -(csd * t1 + r.Cddr + h->cbdb);
    r.Cggr = -(csg * t1 + r.Cdgr + h->cbgb);
    r.Cgsr = -(css * t1 + r.Cdsr + h->cbsb);
    r.Cgdi = -(r.Csdi + r.Cddi);
    r.Cggi = -(r.Csgi + r.Cdgi);
    r.Cgsi = -(r.Cssi + r.Cdsi);
    r.Cgbi = -(r.Cgdi + r.Cggi + r.Cgsi);
    return r;
}

// The shares of the NQS form (as the evaluation forms them) or of the
// fixed partition.
B3SmallSignal BSIM3smallSignalShares(
    const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit, bool nqs)
{
    if (!nqs)
        return B3smallSignalShares(h, nullptr, 0.0);
    const BSIM3shares sh = BSIM3channelShares(model, h, -(h->qbulk + h->qgate));
    const double qdef = circuit->stateVectors[0][h->head.header.stateBase + BSIM3_STATE_QDEF];
    return B3smallSignalShares(h, &sh, qdef * h->gtau);
}

// The intrinsic set with the overlap and junction capacitances, times
// x = (re, im).
void BSIM3capacitiveStampsOf(const BSIM3instance* h, const B3CapacitanceSet& a, double re, double im)
{
    B3capacitiveStamps(h, B3withOverlaps(h, h->sizeParams->cgbo, a), re, im);
}

void BSIM3acInstance(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    const bool nqsForm = h->nqsMod != 0 && h->acnqsMod != 1;
    const B3Response r = BSIM3channelResponse(h, omega, h->acnqsMod != 0);
    const B3SmallSignal c = BSIM3smallSignalShares(model, h, circuit, h->nqsMod != 0);
    const B3CapacitanceSet a = nqsForm ? B3CapacitanceSet {}
                                          : B3terminalCapacitances(h, r.Cdgr, r.Cddr, r.Cdsr, r.Cggr, r.Cgdr, r.Cgsr);
    BSIM3capacitiveStampsOf(h, a, 0.0, omega);
    // The channel's imaginary conductances of acnqsMod.
    const double m = h->m;
    const bool forward = h->mode >= 0;
    const double gmi = forward ? r.gmi : -r.gmi;
    const double gmbsi = forward ? r.gmbsi : -r.gmbsi;
    const double fwdSumi = forward ? gmi + gmbsi : 0.0;
    const double revSumi = forward ? 0.0 : -(gmi + gmbsi);
    SparseElement* const* el = h->elements;
    sparse_im(el[B3_DPDP]) += m * (r.gdsi + revSumi);
    sparse_im(el[B3_SPSP]) += m * (r.gdsi + fwdSumi);
    sparse_im(el[B3_DPG]) += m * gmi;
    sparse_im(el[B3_DPB]) -= m * gmbsi;
    sparse_im(el[B3_DPSP]) -= m * (r.gdsi + fwdSumi);
    sparse_im(el[B3_SPG]) -= m * gmi;
    sparse_im(el[B3_SPB]) += m * gmbsi;
    sparse_im(el[B3_SPDP]) -= m * (r.gdsi + revSumi);
    B3realStamps(h, c, r, r.gds);
    if (!h->nqsMod)
        return;
    if (h->acnqsMod) {
        el[B3_QQ]->Re += m;
        return;
    }
    B3chargeNodeCapacitive(h, 0.0, omega);
    B3chargeNodeReal(h, c);
}

void BSIM3pzInstance(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit, const ComplexValue* s)
{
    const bool nqsForm = h->nqsMod != 0 || h->acnqsMod != 0;
    const B3Response r = B3plainResponse(h);
    B3SmallSignal c = BSIM3smallSignalShares(model, h, circuit, nqsForm);
    const B3CapacitanceSet a =
        nqsForm ? B3CapacitanceSet {} : B3terminalCapacitances(h, h->cdgb, h->cddb, h->cdsb, h->cggb, h->cgdb, h->cgsb);
    BSIM3capacitiveStampsOf(h, a, s->real, s->imag);
    B3realStamps(h, c, r, h->gds);
    if (!nqsForm)
        return;
    B3chargeNodeCapacitive(h, s->real, s->imag);
    B3chargeNodeReal(h, c);
}

} // namespace

ErrorCode BSIM3loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<BSIM3model, BSIM3instance>(
        head, [circuit](BSIM3model* model, BSIM3instance* here) { BSIM3acInstance(model, here, circuit); });
}

ErrorCode BSIM3loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<BSIM3model, BSIM3instance>(
        head, [circuit, s](BSIM3model* model, BSIM3instance* here) { BSIM3pzInstance(model, here, circuit, s); });
}
