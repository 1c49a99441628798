// The BJT's distortion products: from the coefficients of the set-up
// (bjt_disto_setup.cpp) and the circuit's first- and second-order
// responses, the distortion currents of each product through the kernels
// of circuit/distortion.h, added to the right-hand side. Charges become
// currents through j omega at the product's frequency.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "circuit/analysis_jobs.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

DistoComplex BJTphasor(const double* re, const double* im, int a, int b)
{
    return { re[a] - re[b], im[a] - im[b] };
}

DistoComplex BJTconj(DistoComplex z)
{
    return { z.re, -z.im };
}

DistoComplex BJTtimes(DistoComplex a, DistoComplex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// The controlling-voltage responses of one solution: x = b' - e',
// y = b' - c', vbb = b - b', vbx = vbb + y, vsc = substrate - substCon;
// z is x delayed by the excess phase at the response's frequency w.
struct BjtResponse {
    DistoPhasors ic;  // (x, y, z)
    DistoPhasors ibb; // (x, y, vbb)
    DistoComplex y, vbx, vsc;
};

BjtResponse BJTresponse(const BjtInstance* here, const double* re, const double* im, double w, double td, bool conj)
{
    const int* t = here->header.terminalNodes;
    DistoComplex x = BJTphasor(re, im, here->basePrimeNode, here->emitPrimeNode);
    DistoComplex y = BJTphasor(re, im, here->basePrimeNode, here->colPrimeNode);
    DistoComplex vbb = BJTphasor(re, im, t[1], here->basePrimeNode);
    DistoComplex vsc = BJTphasor(re, im, t[3], here->substConNode);
    if (conj) {
        x = BJTconj(x);
        y = BJTconj(y);
        vbb = BJTconj(vbb);
        vsc = BJTconj(vsc);
    }
    const DistoComplex z = td != 0.0 ? BJTtimes(x, { std::cos(w * td), -std::sin(w * td) }) : x;
    BjtResponse r;
    r.ic = { x.re, x.im, y.re, y.im, z.re, z.im };
    r.ibb = { x.re, x.im, y.re, y.im, vbb.re, vbb.im };
    r.y = y;
    r.vbx = { vbb.re + y.re, vbb.im + y.im };
    r.vsc = vsc;
    return r;
}

// The responses a product uses: the first order at f1 and (conjugated for
// the difference products) at f2, the second order at 2f1 and f1 - f2.
struct BjtResponses {
    BjtResponse f1, f2, twoF1, diff;
};

// A three-variable group's current of the product.
DistoComplex BJTgroupCurrent(int mode, const DistoCoefficients& c, const DistoPhasors& f1, const DistoPhasors& f2,
    const DistoPhasors& twoF1, const DistoPhasors& diff)
{
    switch (mode) {
    case distoTwoF1: return { distoSecondHarmonicRe(&c, &f1), distoSecondHarmonicIm(&c, &f1) };
    case distoThreeF1: return { distoThirdHarmonicRe(&c, &f1, &twoF1), distoThirdHarmonicIm(&c, &f1, &twoF1) };
    case distoSumF1F2:
    case distoDiffF1F2: return { distoSumFreqRe(&c, &f1, &f2), distoSumFreqIm(&c, &f1, &f2) };
    default: {
        const DistoDiffFreqArgs args { c, f1, f2, twoF1, diff };
        return { distoDiffFreqRe(&args), distoDiffFreqIm(&args) };
    }
    }
}

// A one-variable charge of the product.
DistoComplex BJTchargeTerm(int mode, const BjtDistoCharge& q, DistoComplex v1, DistoComplex v2, DistoComplex v11,
    DistoComplex vm)
{
    switch (mode) {
    case distoTwoF1: {
        const DistoComplex s = BJTtimes(v1, v1);
        return { q.c2 * s.re, q.c2 * s.im };
    }
    case distoThreeF1:
        return { distoThirdHarmonic1Re(q.c2, q.c3, v1, v11), distoThirdHarmonic1Im(q.c2, q.c3, v1, v11) };
    case distoSumF1F2:
    case distoDiffF1F2: {
        const DistoComplex s = BJTtimes(v1, v2);
        return { q.c2 * s.re, q.c2 * s.im };
    }
    default:
        return { distoDiffFreq1Re(q.c2, q.c3, v1, v2, v11, vm), distoDiffFreq1Im(q.c2, q.c3, v1, v2, v11, vm) };
    }
}

// j omega q.
DistoComplex BJTcurrentOf(DistoComplex q, double omega)
{
    return { -omega * q.im, omega * q.re };
}

void BJTinject(CircuitRecord* circuit, int a, int b, DistoComplex i)
{
    circuit->rhs[a] -= i.re;
    circuit->rhs[b] += i.re;
    circuit->irhs[a] -= i.im;
    circuit->irhs[b] += i.im;
}

// x and y alone: the two-variable groups see z = 0.
DistoPhasors BJTwithoutZ(DistoPhasors p)
{
    p.zRe = 0.0;
    p.zIm = 0.0;
    return p;
}

void BJTproduct(int mode, const BjtModel* model, const BjtInstance* here, CircuitRecord* circuit, const DistoJob* job)
{
    const double td = model->excessPhaseFactor;
    const double w1 = job->omega1;
    const double w2 = job->omega2;
    const bool difference = mode == distoDiffF1F2 || mode == distoTwoF1MinusF2;
    BjtResponses r {};
    r.f1 = BJTresponse(here, job->f1Re, job->f1Im, w1, td, false);
    if (mode != distoTwoF1 && mode != distoThreeF1)
        r.f2 = BJTresponse(here, job->f2Re, job->f2Im, difference ? -w2 : w2, td, difference);
    if (mode == distoThreeF1 || mode == distoTwoF1MinusF2)
        r.twoF1 = BJTresponse(here, job->twoF1Re, job->twoF1Im, 2.0 * w1, td, false);
    if (mode == distoTwoF1MinusF2)
        r.diff = BJTresponse(here, job->diffRe, job->diffIm, w1 - w2, td, false);

    const int* t = here->header.terminalNodes;
    const int cp = here->colPrimeNode;
    const int bp = here->basePrimeNode;
    const int ep = here->emitPrimeNode;
    const double omega = circuit->omega;
    BJTinject(circuit, cp, ep, BJTgroupCurrent(mode, here->distoIc.c, r.f1.ic, r.f2.ic, r.twoF1.ic, r.diff.ic));
    BJTinject(circuit, bp, ep,
        BJTgroupCurrent(mode, here->distoIb.c, BJTwithoutZ(r.f1.ic), BJTwithoutZ(r.f2.ic), BJTwithoutZ(r.twoF1.ic),
            BJTwithoutZ(r.diff.ic)));
    if (model->rb != 0.0 || model->rbm != 0.0)
        BJTinject(circuit, t[1], bp,
            BJTgroupCurrent(mode, here->distoIbb.c, r.f1.ibb, r.f2.ibb, r.twoF1.ibb, r.diff.ibb));
    BJTinject(circuit, bp, ep,
        BJTcurrentOf(BJTgroupCurrent(mode, here->distoQbe.c, BJTwithoutZ(r.f1.ic), BJTwithoutZ(r.f2.ic),
                         BJTwithoutZ(r.twoF1.ic), BJTwithoutZ(r.diff.ic)),
            omega));
    BJTinject(circuit, bp, cp,
        BJTcurrentOf(BJTchargeTerm(mode, here->distoQbc, r.f1.y, r.f2.y, r.twoF1.y, r.diff.y), omega));
    BJTinject(circuit, t[1], cp,
        BJTcurrentOf(BJTchargeTerm(mode, here->distoQbx, r.f1.vbx, r.f2.vbx, r.twoF1.vbx, r.diff.vbx), omega));
    BJTinject(circuit, t[3], here->substConNode,
        BJTcurrentOf(BJTchargeTerm(mode, here->distoQsc, r.f1.vsc, r.f2.vsc, r.twoF1.vsc, r.diff.vsc), omega));
}

} // namespace

ErrorCode BJTdistortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    if (mode == distoSetup)
        return BJTdistortionSetup(head, circuit);
    if (mode < distoTwoF1 || mode > distoTwoF1MinusF2)
        return ERR_NO_PARAM;
    const JobHeader* header = circuit->currentJob;
    if (!header || header->type != ANALYSIS_DISTO)
        return ERR_IMPOSSIBLE;
    const auto* job = reinterpret_cast<const DistoJob*>(header);
    return DEVvisitOwned<const BjtModel, const BjtInstance>(
        head, [&](const BjtModel* model, const BjtInstance* here) { BJTproduct(mode, model, here, circuit, job); });
}
