// What the B3SOI kinds' setups and temperature passes share, on the
// family's model and size records and any instance record with the
// family's field names. Given flags are asked of the kind's model table
// (Table), so a kind without the row does not compile.
//   B3SOIseriesNode, B3SOIownNode   the internal nodes of the prepares
//   B3SOIsettleSelectors            the capmod and noimod the evaluation uses
//   B3SOIoverlap                    the default overlap capacitance per width
//   B3SOIcopyAndBin                 the unbinned copies and the binning sums
//   B3SOIsubstrateValues            the substrate flat band, vsdfb, vsdth, csdmin
//   B3SOIbodyEffect                 k1 and k2 of the card (warned) or the doping
//   B3SOIdepletionValues            the doping's depletion values and the body effect
//   B3SOIsizeRecord                 an instance's size record, found or new
//   B3SOIsubstrateCurve             an instance's substrate capacitance curve
//   B3SOItemperatureMobility        ua, ub, uc, u0 and vsat at the temperature
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_bsim_doping.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/soi/common/b3soi_records.h"

#include "devices/soi/common/soi_binning.h"
#include "devices/soi/common/soi_constants.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>

// The internal node behind a series resistance. One equal to its terminal
// (none made before) counts as none, and one made before is kept.
ErrorCode B3SOIseriesNode(CircuitRecord* circuit, MosInstanceHead* head, int* internal, int terminal,
    double squares, double rsh, const char* suffix);

// A node the prepare makes for the instance, without a nodeset of its
// own, once (*made), then reused; *node becomes it.
ErrorCode B3SOIownNode(CircuitRecord* circuit, MosInstanceHead* head, int* made, const char* suffix, int* node);

// A capmod (unless the kind keeps it) or noimod the evaluation has no form
// for: it uses 2 and 1, and the model warns once.
void B3SOIsettleSelectors(B3SOImodel* model, bool settleCapmod);

// An overlap capacitance per width: from dlc when it was given and is
// positive, else from the junction depth; no clamp at 0.
template <const auto& Table> double B3SOIoverlap(const B3SOImodel* model, double perLength)
{
    if (DEVisGiven<Table, &B3SOImodel::dlc>(model) && model->dlc > 0.0)
        return model->dlc * model->cox - perLength;
    return 0.6 * model->xj * model->cox;
}

// The model values a size record copies unbinned, then the binning sums
// of the kind's binned values (Sums) at the record's leff and weff.
template <const auto& Sums> void B3SOIcopyAndBin(const B3SOImodel* m, B3SOIsizeParam* s)
{
    using M = B3SOImodel;
    using S = B3SOIsizeParam;
    static constexpr double S::*copies[] = { &S::at, &S::gamma1, &S::gamma2, &S::vbx, &S::vbm, &S::xt, &S::kt1,
        &S::kt1l, &S::kt2, &S::ua1, &S::ub1, &S::uc1, &S::ute, &S::prt, &S::cgsl, &S::cgdl, &S::ckappa, &S::cf,
        &S::clc, &S::cle };
    static constexpr double M::*from[] = { &M::at, &M::gamma1, &M::gamma2, &M::vbx, &M::vbm, &M::xt, &M::kt1,
        &M::kt1l, &M::kt2, &M::ua1, &M::ub1, &M::uc1, &M::ute, &M::prt, &M::cgsl, &M::cgdl, &M::ckappa, &M::cf,
        &M::clc, &M::cle };
    for (std::size_t k = 0; k < std::size(copies); k++)
        s->*copies[k] = m->*from[k];
    SOIbinSums(m, s, Sums);
}

// The substrate flat band of the record, and vsdfb, vsdth and the model's
// csdmin where the card does not give them, from the substrate doping at
// the intrinsic density ni; the record keeps the csdmin it was built with.
template <const auto& Table> void B3SOIsubstrateValues(B3SOImodel* m, B3SOIsizeParam* s, double ni)
{
    const double nsub = s->nsub;
    const double n = nsub > 0.0 ? s->nch / nsub : -nsub * s->nch / (ni * ni);
    s->substrateVfb = -m->type * m->vtm * std::log(n);
    if (!DEVisGiven<Table, &B3SOImodel::vsdfb>(m)) {
        if (nsub > 0.0)
            s->vsdfb = -m->type * (m->vtm * std::log(1.0e20 * nsub / (ni * ni)) - 0.3);
        else if (nsub < 0.0)
            s->vsdfb = -m->type * (m->vtm * std::log(-1.0e20 / nsub) + 0.3);
    }
    const double phiSD = 2.0 * m->vtm * std::log(std::fabs(nsub) / ni);
    const double gammaSD = 5.753e-12 * std::sqrt(std::fabs(nsub)) / m->cbox;
    if (!DEVisGiven<Table, &B3SOImodel::vsdth>(m)) {
        const bool accumulates = (nsub > 0.0 && m->type > 0) || (nsub < 0.0 && m->type < 0);
        s->vsdth = accumulates ? s->vsdfb + phiSD + gammaSD * std::sqrt(phiSD)
                               : s->vsdfb - phiSD - gammaSD * std::sqrt(phiSD);
    }
    if (!DEVisGiven<Table, &B3SOImodel::csdmin>(m)) {
        const double x = SOI_EPSSI / std::sqrt(2.0 * SOI_EPSSI * phiSD / (std::fabs(nsub) * SOI_CHARGE * 1.0e6));
        m->csdmin = x * m->cbox / (x + m->cbox);
    }
    s->csdmin = m->csdmin;
}

// k1 and k2 of the card, with their warnings on standard output, or from
// the doping profile.
template <const auto& Table> void B3SOIbodyEffect(const B3SOImodel* m, B3SOIsizeParam* s, const B3Depletion& d)
{
    using M = B3SOImodel;
    const bool k1 = DEVisGiven<Table, &M::k1>(m);
    const bool k2 = DEVisGiven<Table, &M::k2>(m);
    if (k1 || k2) {
        if (!k1) {
            std::printf("Warning: k1 should be specified with k2.\n");
            s->k1 = 0.53;
        }
        if (!k2) {
            std::printf("Warning: k2 should be specified with k1.\n");
            s->k2 = -0.0186;
        }
        if (DEVisGiven<Table, &M::xt>(m))
            std::printf("Warning: xt is ignored because k1 or k2 is given.\n");
        if (DEVisGiven<Table, &M::vbx>(m))
            std::printf("Warning: vbx is ignored because k1 or k2 is given.\n");
        if (DEVisGiven<Table, &M::vbm>(m))
            std::printf("Warning: vbm is ignored because k1 or k2 is given.\n");
        if (DEVisGiven<Table, &M::gamma1>(m))
            std::printf("Warning: gamma1 is ignored because k1 or k2 is given.\n");
        if (DEVisGiven<Table, &M::gamma2>(m))
            std::printf("Warning: gamma2 is ignored because k1 or k2 is given.\n");
        return;
    }
    B3BodyEffect body { s->vbx, s->vbm, s->gamma1, s->gamma2, 0.0, 0.0, 0.0 };
    const B3BodyGiven given { DEVisGiven<Table, &M::vbx>(m), DEVisGiven<Table, &M::gamma1>(m),
        DEVisGiven<Table, &M::gamma2>(m) };
    B3bodyFromDoping(&body, given, s->nch, s->nsub, s->xt, m->cox, d);
    s->vbx = body.vbx;
    s->vbm = body.vbm;
    s->gamma1 = body.gamma1;
    s->gamma2 = body.gamma2;
    s->k1 = body.k1;
    s->k2 = body.k2;
}

// The size record's depletion values at the doping (phi, its roots,
// the depletion width and capacitance, vbi, litl) and its body-effect
// coefficients.
template <const auto& Table>
void B3SOIdepletionValues(const B3SOImodel* m, B3SOIsizeParam* s, const B3Intrinsic& intrinsic)
{
    const B3Depletion d = B3depletion(s->nch, intrinsic);
    s->phi = d.phi;
    s->sqrtPhi = d.sqrtPhi;
    s->phiSqrtPhi = d.phis3;
    s->depWidth0 = d.Xdep0;
    s->sqrtDepWidth0 = d.sqrtXdep0;
    s->litl = std::sqrt(3.0 * m->xj * m->tox);
    s->vbi = d.vbi;
    s->depCap0 = d.cdep0;
    B3SOIbodyEffect<Table>(m, s, d);
}

// The model's size record of the instance's l, w, rth0 and cth0 (compared
// exactly), or a new one at the end of the list with that key (*created
// then true); the instance points to it.
template <class Instance> B3SOIsizeParam* B3SOIsizeRecord(B3SOImodel* m, Instance* here, bool* created)
{
    B3SOIsizeParam* s = DEVsizeRecordFindOrAppend(
        &m->sizeList,
        [here](const B3SOIsizeParam& r) {
            return r.length == here->l && r.width == here->w && r.rth0 == here->rth0 && r.cth0 == here->cth0;
        },
        created);
    here->sizeParams = s;
    if (*created) {
        s->length = here->l;
        s->width = here->w;
        s->rth0 = here->rth0;
        s->cth0 = here->cth0;
    }
    return s;
}

// The substrate capacitance curve of the instance's areas (its box and
// least capacitances set), between the box capacitance and the least one:
// dv the voltage span, the step of each side, where the curve starts.
// One side's curve from its low and high capacitances: the cubic blend's
// coefficients and the charge offset above the last voltage.
inline void B3SOIcurveSide(double asd, double dv, double first, double low, double high, double& coefA,
    double& coefB, double& q0)
{
    const double d = low - high;
    coefA = d / (dv * dv) / asd;
    coefB = d / (dv * dv) / (1.0 - asd);
    q0 = dv * d * (1.0 + asd) / 3.0 - first * high;
}

template <class Instance> void B3SOIsubstrateCurve(const B3SOImodel* m, const B3SOIsizeParam* s, Instance* here)
{
    // The low capacitance at the first of vsdfb and vsdth, the high one at
    // the last: the box capacitance first where the substrate accumulates.
    const bool accumulates = (s->nsub > 0.0 && m->type > 0) || (s->nsub < 0.0 && m->type < 0);
    const double first = accumulates ? s->vsdfb : s->vsdth;
    const double dv = (accumulates ? s->vsdth : s->vsdfb) - first;
    here->vsdMid = first + dv * m->asd;
    B3SOIcurveSide(m->asd, dv, first, accumulates ? here->sourceBoxCap : here->sourceMinCap,
        accumulates ? here->sourceMinCap : here->sourceBoxCap, here->csCoefA, here->csCoefB, here->sourceCapQ0);
    B3SOIcurveSide(m->asd, dv, first, accumulates ? here->drainBoxCap : here->drainMinCap,
        accumulates ? here->drainMinCap : here->drainBoxCap, here->cdCoefA, here->cdCoefB, here->drainCapQ0);
}

// The mobility coefficients, u0 (given in cm^2/V s above 1) and the
// saturation velocity at the device temperature: t.delta is T/Tnom - 1,
// t.ratio T/Tnom.
template <class Size, class Temps> void B3SOItemperatureMobility(Size* s, const Temps& t)
{
    s->ua += s->ua1 * t.delta;
    s->ub += s->ub1 * t.delta;
    s->uc += s->uc1 * t.delta;
    if (s->u0 > 1.0)
        s->u0 /= 1.0e4;
    s->u0temp = s->u0 * std::pow(t.ratio, s->ute);
    s->vsattemp = s->vsat - s->at * t.delta;
}
