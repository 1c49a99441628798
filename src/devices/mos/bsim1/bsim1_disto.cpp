// BSIM1's distortion: the setup expands the drain current and the gate,
// bulk and drain charges (channel, overlap and junction charges) in the
// real vgs, vbs, vds to third order (bsim1_equations.h over derivative
// records), and the two junction currents in vbs and vbd; each product
// mode then injects the currents of its mixing product at the nodes.
//
// With drain and source exchanged (mode -1) the records of the real
// voltages go in as vgd = x - z, vbd = y - z and -z, so the expansion is
// of the real terminals' quantities at once: the current into the real
// drain is -Ids, the real drain charge -(qg + qb + qs).
#include "devices/mos/bsim1/bsim1_defs.h"

#include "circuit/analysis_jobs.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/bsim1/bsim1_equations.h"
#include "devices/mos/common/mos_disto.h"

#include <cmath>

namespace {

using P = MosPartials;

// A junction's depletion charge (the load's law) as a derivative record.
P B1junctionCharge(P v, double bottom, double sidewall, double pb, double pbsw, double mj, double mjsw)
{
    if (MOS2value(v) >= 0.0)
        return v * (bottom + sidewall) + v * v * (bottom * mj / (2.0 * pb) + sidewall * mjsw / (2.0 * pbsw));
    const P u = 1.0 - v / pb;
    const P usw = 1.0 - v / pbsw;
    return pb * bottom * (1.0 - pow(u, 1.0 - mj)) / (1.0 - mj) +
        pbsw * sidewall * (1.0 - pow(usw, 1.0 - mjsw)) / (1.0 - mjsw);
}

void B1store(const P& record, int type, double* first, DistoCoefficients* block)
{
    first[0] = record.r.d1_p;
    first[1] = record.r.d1_q;
    first[2] = record.r.d1_r;
    *block = MOSdrainCoefficients(MOSdrainDerivatives(record.r), true, type);
}

void B1junction(double v, double satCur, double gmin, int type, double* g, double* g2, double* g3)
{
    const double vtm = MOS_VT_REF;
    *g = (v > 0.0 ? satCur * std::exp(v / vtm) / vtm : satCur / vtm) + gmin;
    MOSjunctionCurrentCoefficients(v, satCur, vtm, type, g2, g3);
}

void B1setupInstance(const Bsim1Model* model, Bsim1Instance* here, const CircuitRecord* circuit)
{
    const int type = model->channelType;
    const double* x = circuit->rhsOld;
    const int* t = here->head.header.terminalNodes;
    const double vsp = x[here->head.sourcePrimeNode];
    const double vbs = type * (x[t[MOS_BULK_TERMINAL]] - vsp);
    const double vgs = type * (x[t[MOS_GATE_TERMINAL]] - vsp);
    const double vds = type * (x[here->head.drainPrimeNode] - vsp);
    const bool normal = vds >= 0.0;
    here->mode = normal ? 1 : -1;
    const double m = here->m;
    const P xv = MOSseed(vgs, 0);
    const P yv = MOSseed(vbs, 1);
    const P zv = MOSseed(vds, 2);
    // Step 1: the evaluation's own orientation.
    const P vgsIn = normal ? xv : xv - zv;
    const P vbsIn = normal ? yv : yv - zv;
    const P vdsIn = normal ? zv : -zv;
    // Steps 2 and 4: m devices in parallel.
    const P ids = m * B1drainCurrentOf(here, model, vdsIn, vbsIn, vgsIn, true);
    const double coxWL = m * model->cox * (here->l - model->dl * 1e-6) * (here->w - model->dw * 1e-6) * 1e4;
    const P vpb = MOS2value(vbsIn) < 0.0 ? here->phi - vbsIn : P(here->phi);
    const P s = sqrt(vpb);
    const P a = B1bodyFactor(here->k1, vpb, s);
    const B1Charges<P> q = B1channelCharges(here, model, coxWL, vdsIn, vbsIn, vgsIn, s, a);
    const P qdReal = normal ? q.qd : -(q.qg + q.qb + q.qd);
    const double cgso = model->cgso * here->w * m;
    const double cgdo = model->cgdo * here->w * m;
    const double cgbo = model->cgbo * (here->l - model->dl * 1e-6) * m;
    const P vgd = xv - zv;
    const P vbd = yv - zv;
    const P qbs = B1junctionCharge(yv, model->cj * here->as * m, model->cjsw * here->ps * m, model->pb, model->pbsw,
        model->mj, model->mjsw);
    const P qbd = B1junctionCharge(vbd, model->cj * here->ad * m, model->cjsw * here->pd * m, model->pb,
        model->pbsw, model->mj, model->mjsw);
    const P qg = q.qg + cgdo * vgd + cgso * xv + cgbo * (xv - yv);
    const P qb = q.qb - cgbo * (xv - yv) + qbs + qbd;
    const P qd = qdReal - cgdo * vgd - qbd;
    Bsim1Distortion& c = here->disto;
    B1store(qg, type, c.qgFirst, &c.qg);
    B1store(qb, type, c.qbFirst, &c.qb);
    B1store(qd, type, c.qdFirst, &c.qd);
    B1store(normal ? ids : -ids, type, c.idFirst, &c.id);
    // Step 3: the junction currents in the real vbs and vbd.
    const double isd = std::max(model->js * here->ad * m, 1e-15);
    const double iss = std::max(model->js * here->as * m, 1e-15);
    B1junction(vbs, iss, circuit->gmin, type, &c.gbs, &c.gbs2, &c.gbs3);
    B1junction(vbs - vds, isd, circuit->gmin, type, &c.gbd, &c.gbd2, &c.gbd3);
}

// The controlling phasors of one response: V(g), V(b), V(d') against V(s').
DistoPhasors B1phasors(const Bsim1Instance* here, const double* re, const double* im, bool conjugate)
{
    const int* t = here->head.header.terminalNodes;
    const int sp = here->head.sourcePrimeNode;
    const double sign = conjugate ? -1.0 : 1.0;
    auto d = [&](const double* v, int node) { return v[node] - v[sp]; };
    const int g = t[MOS_GATE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = here->head.drainPrimeNode;
    return { d(re, g), sign * d(im, g), d(re, b), sign * d(im, b), d(re, dp), sign * d(im, dp) };
}

// A junction current in y - z (a = 0 for y alone) as a block of the three
// variables, so that the three-variable products serve it.
DistoCoefficients B1junctionBlock(double c2, double c3, bool drainSide)
{
    DistoCoefficients b {};
    b.second[MOS_YY] = c2;
    b.third[MOS_YYY] = c3;
    if (drainSide) {
        b.second[MOS_ZZ] = c2;
        b.second[MOS_YZ] = -2.0 * c2;
        b.third[MOS_ZZZ] = -c3;
        b.third[MOS_YYZ] = -3.0 * c3;
        b.third[MOS_YZZ] = 3.0 * c3;
    }
    return b;
}

struct B1Product {
    double re, im;
};

B1Product B1product(int mode, const DistoCoefficients& c, const DistoPhasors& f1, const DistoPhasors& second,
    const DistoPhasors& twoF1, const DistoPhasors& diff)
{
    switch (mode) {
    case distoTwoF1: return { distoSecondHarmonicRe(&c, &f1), distoSecondHarmonicIm(&c, &f1) };
    case distoThreeF1: return { distoThirdHarmonicRe(&c, &f1, &second), distoThirdHarmonicIm(&c, &f1, &second) };
    case distoSumF1F2:
    case distoDiffF1F2: return { distoSumFreqRe(&c, &f1, &second), distoSumFreqIm(&c, &f1, &second) };
    default: {
        const DistoDiffFreqArgs args { c, f1, second, twoF1, diff };
        return { distoDiffFreqRe(&args), distoDiffFreqIm(&args) };
    }
    }
}

void B1productInstance(int mode, const Bsim1Instance* here, const DistoJob* job, CircuitRecord* circuit)
{
    const DistoPhasors f1 = B1phasors(here, job->f1Re, job->f1Im, false);
    DistoPhasors second {}, twoF1 {}, diff {};
    if (mode == distoThreeF1)
        second = B1phasors(here, job->twoF1Re, job->twoF1Im, false);
    else if (mode != distoTwoF1)
        second = B1phasors(here, job->f2Re, job->f2Im, mode != distoSumF1F2);
    if (mode == distoTwoF1MinusF2) {
        twoF1 = B1phasors(here, job->twoF1Re, job->twoF1Im, false);
        diff = B1phasors(here, job->diffRe, job->diffIm, false);
    }
    const Bsim1Distortion& c = here->disto;
    auto product = [&](const DistoCoefficients& block) { return B1product(mode, block, f1, second, twoF1, diff); };
    const double omega = circuit->omega;
    auto charge = [&](const DistoCoefficients& block) {
        const B1Product q = product(block);
        return B1Product { -omega * q.im, omega * q.re };
    };
    const B1Product id = product(c.id);
    const B1Product ibs = product(B1junctionBlock(c.gbs2, c.gbs3, false));
    const B1Product ibd = product(B1junctionBlock(c.gbd2, c.gbd3, true));
    const B1Product qg = charge(c.qg);
    const B1Product qb = charge(c.qb);
    const B1Product qd = charge(c.qd);
    const int* t = here->head.header.terminalNodes;
    // Columns: the node, its injected current (re, im).
    const struct {
        int node;
        double re;
        double im;
    } injections[] = {
        { here->head.drainPrimeNode, -id.re - qd.re + ibd.re, -id.im - qd.im + ibd.im },
        { here->head.sourcePrimeNode, id.re + ibs.re + qg.re + qb.re + qd.re, id.im + ibs.im + qg.im + qb.im + qd.im },
        { t[MOS_BULK_TERMINAL], -ibd.re - ibs.re - qb.re, -ibd.im - ibs.im - qb.im },
        { t[MOS_GATE_TERMINAL], -qg.re, -qg.im },
    };
    for (const auto& injection : injections) {
        circuit->rhs[injection.node] += injection.re;
        circuit->irhs[injection.node] += injection.im;
    }
}

} // namespace

ErrorCode B1distortionSetup(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Bsim1Model, Bsim1Instance>(
        head, [circuit](const Bsim1Model* model, Bsim1Instance* here) { B1setupInstance(model, here, circuit); });
}

ErrorCode B1distortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    if (mode == distoSetup)
        return B1distortionSetup(head, circuit);
    const DistoJob* job = nullptr;
    if (ErrorCode error = MOSdistortionJob(mode, circuit, &job))
        return error;
    return DEVvisitOwned<const Bsim1Model, const Bsim1Instance>(
        head, [&](const Bsim1Model*, const Bsim1Instance* here) { B1productInstance(mode, here, job, circuit); });
}
