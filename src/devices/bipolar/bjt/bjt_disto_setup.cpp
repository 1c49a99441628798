// The BJT's distortion set-up: every nonlinearity of the instance expanded
// around the operating point into its Taylor coefficients to third order,
// with the derivative records of circuit/partials.h. The multiplier m is
// folded in here (currents and capacitances times m, resistances over m),
// and every second-order coefficient carries the model's type so that the
// coefficients of the type-normalised voltages apply to the node voltages.
//
// The groups: ic in (vbe, vbc, delayed vbe), ib in (vbe, vbc), the base
// resistance's current ibb in (vbe, vbc, vbb), qbe in (vbe, vbc), and the
// depletion charges qbc (vbc), qbx (vbx) and qsc (vsc). The substrate
// junction is expanded where the DC and AC loads put it, between the
// substrate and substCon, at the instance temperature.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "circuit/partials.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

PartialsRecord BJTconstant(double value)
{
    PartialsRecord r {};
    r.value = value;
    return r;
}

// The Taylor coefficients of a record in its three variables, the second
// order times `sign`.
BjtDistoTerms BJTterms(const PartialsRecord& r, double sign)
{
    BjtDistoTerms t {};
    t.first[0] = r.d1_p;
    t.first[1] = r.d1_q;
    t.first[2] = r.d1_r;
    // xx, yy, zz, xy, yz, xz
    const double second[6] = { r.d2_p2 / 2, r.d2_q2 / 2, r.d2_r2 / 2, r.d2_pq, r.d2_qr, r.d2_pr };
    // xxx, yyy, zzz, xxy, xxz, xyy, yyz, xzz, yzz, xyz
    const double third[10] = { r.d3_p3 / 6, r.d3_q3 / 6, r.d3_r3 / 6, r.d3_p2q / 2, r.d3_p2r / 2, r.d3_pq2 / 2,
        r.d3_q2r / 2, r.d3_pr2 / 2, r.d3_qr2 / 2, r.d3_pqr };
    for (int k = 0; k < 6; k++)
        t.c.second[k] = sign * second[k];
    for (int k = 0; k < 10; k++)
        t.c.third[k] = third[k];
    return t;
}

// A diode's current and its first three derivatives at v.
struct BjtDiodeSeries {
    double c, g, g2, g3;
};

// The ideal diode of saturation current sat (with gmin) and its leakage
// companion of saturation current leak, slope voltages n and nl.
void BJTdiodeSeries(double v, double sat, double n, double leak, double nl, double gmin, BjtDiodeSeries* ideal,
    BjtDiodeSeries* leakage)
{
    *ideal = {};
    *leakage = {};
    if (v > -5.0 * n) {
        const double e = std::exp(v / n);
        *ideal = { sat * (e - 1.0) + gmin * v, sat * e / n + gmin, sat * e / (n * n), sat * e / (n * n * n) };
        if (leak != 0.0) {
            const double en = std::exp(v / nl);
            const double g = leak * en / nl;
            *leakage = { leak * (en - 1.0), g, g / nl, g / (nl * nl) };
        }
    } else {
        const double g = gmin - sat / v;
        *ideal = { g * v, g, 0.0, 0.0 };
        const double gl = -leak / v;
        *leakage = { gl * v, gl, 0.0, 0.0 };
    }
}

// A record of value c in one variable with the derivatives g, g2, g3: in p
// (which 0), q (1) or r (2).
PartialsRecord BJTseries(double c, double g, double g2, double g3, int which)
{
    PartialsRecord r = BJTconstant(c);
    double* d1[] = { &r.d1_p, &r.d1_q, &r.d1_r };
    double* d2[] = { &r.d2_p2, &r.d2_q2, &r.d2_r2 };
    double* d3[] = { &r.d3_p3, &r.d3_q3, &r.d3_r3 };
    *d1[which] = g;
    *d2[which] = g2;
    *d3[which] = g3;
    return r;
}

struct BjtDistoInputs {
    double csat, rbpr, rbpi, oik, oikr, c2, c4, vte, vtc, xjrb, vt;
    double vbe, vbc, vbx, vsc, vbb;
};

// qb = q1 (1 + sqrt(1 + 4 q2)) / 2 as a record in (vbe, vbc).
PartialsRecord BJTbaseChargeRecord(const BjtInstance* here, const BjtDistoInputs& in, const BjtDiodeSeries& be,
    const BjtDiodeSeries& bc)
{
    PartialsRecord denominator = BJTconstant(1.0 - here->invEarlyForwardT * in.vbc - here->invEarlyReverseT * in.vbe);
    denominator.d1_p = -here->invEarlyReverseT;
    denominator.d1_q = -here->invEarlyForwardT;
    PartialsRecord q1 {};
    partialsReciprocal(&denominator, &q1);
    if (in.oik == 0.0 && in.oikr == 0.0)
        return q1;
    PartialsRecord q2 = BJTseries(in.oik * be.c + in.oikr * bc.c, in.oik * be.g, in.oik * be.g2, in.oik * be.g3, 0);
    q2.d1_q = in.oikr * bc.g;
    q2.d2_q2 = in.oikr * bc.g2;
    q2.d3_q3 = in.oikr * bc.g3;
    PartialsRecord sqarg = BJTconstant(1.0);
    if (std::max(0.0, 1.0 + 4.0 * q2.value) != 0.0) {
        PartialsRecord arg {};
        partialsScale(&q2, 4.0, &arg);
        arg.value += 1.0;
        partialsSqrt(&arg, &sqarg);
    }
    sqarg.value += 1.0;
    PartialsRecord qb {};
    partialsProduct(&q1, &sqarg, &qb);
    partialsScale(&qb, 0.5, &qb);
    return qb;
}

// The current of the base resistance in (vbe, vbc, vbb).
PartialsRecord BJTbaseResistanceCurrent(const BjtDistoInputs& in, double cb, const PartialsRecord& qb)
{
    if (in.rbpr == 0.0 && in.rbpi == 0.0)
        return BJTconstant(0.0);
    if (cb == 0.0) {
        PartialsRecord r = BJTconstant(0.0);
        r.d1_r = in.rbpr != 0.0 ? 1.0 / in.rbpr : 0.0;
        return r;
    }
    if (in.xjrb == 0.0 || in.rbpi == 0.0) {
        PartialsRecord rbb = BJTconstant(in.rbpr);
        if (in.rbpi != 0.0) {
            PartialsRecord inverse {};
            partialsReciprocal(&qb, &inverse);
            partialsScale(&inverse, in.rbpi, &rbb);
            rbb.value += in.rbpr;
        }
        PartialsRecord vbb = BJTconstant(in.vbb);
        vbb.d1_r = 1.0;
        PartialsRecord ibb {};
        partialsQuotient(&vbb, &rbb, &ibb);
        return ibb;
    }
    // rbb(i) with z from i / xjrb; vbb(i) = rbb(i) i, inverted as a series.
    const double x0 = std::max(cb / in.xjrb, 1e-9);
    PartialsRecord x = BJTconstant(x0);
    x.d1_p = 1.0 / in.xjrb;
    PartialsRecord numerator = BJTconstant(1.0 + 14.59025 * x0);
    numerator.d1_p = 14.59025 / in.xjrb;
    partialsSqrt(&numerator, &numerator);
    numerator.value -= 1.0;
    PartialsRecord rootX {};
    partialsSqrt(&x, &rootX);
    partialsScale(&rootX, 2.4317, &rootX);
    PartialsRecord z {};
    partialsQuotient(&numerator, &rootX, &z);
    PartialsRecord tz {};
    partialsTan(&z, &tz);
    PartialsRecord minusZ {};
    partialsScale(&z, -1.0, &minusZ);
    PartialsRecord top {};
    partialsSum(&tz, &minusZ, &top);
    PartialsRecord below {};
    partialsProduct(&tz, &tz, &below);
    partialsProduct(&below, &z, &below);
    PartialsRecord rbb {};
    partialsQuotient(&top, &below, &rbb);
    partialsScale(&rbb, 3.0 * in.rbpi, &rbb);
    rbb.value += in.rbpr;
    // vbb = rbb(i) i around i = cb: the current's record has the value cb,
    // so that vbb's derivatives take rbb's slope in with it.
    PartialsRecord current = BJTconstant(cb);
    current.d1_p = 1.0;
    PartialsRecord vbb {};
    partialsProduct(&rbb, &current, &vbb);
    double b1 = 0.0;
    double b2 = 0.0;
    double b3 = 0.0;
    if (!BJTinverseSeries(vbb.d1_p, vbb.d2_p2 / 2.0, vbb.d3_p3 / 6.0, &b1, &b2, &b3))
        std::printf("\nd_vbb.d1_p = 0 in base spread resistance calculations\n");
    return BJTseries(cb, b1, 2.0 * b2, 6.0 * b3, 2);
}

// The transit charge tff cbe / qb in (vbe, vbc), with the depletion
// coefficients of the base-emitter junction added to its vbe terms.
PartialsRecord BJTemitterCharge(const BjtModel* model, const BjtInstance* here, double m, const BjtDistoInputs& in,
    const BjtDiodeSeries& be, const PartialsRecord& qb)
{
    PartialsRecord q = BJTconstant(0.0);
    if (here->tfT != 0.0 && in.vbe > 0.0) {
        PartialsRecord cbe = BJTseries(be.c, be.g, be.g2, be.g3, 0);
        PartialsRecord tff = BJTconstant(here->tfT);
        if (model->xtf != 0.0) {
            const double ovtf = model->transitTimeVbcFactor;
            PartialsRecord e = BJTconstant(1.0);
            if (ovtf != 0.0) {
                PartialsRecord exponent = BJTconstant(in.vbc * ovtf);
                exponent.d1_q = ovtf;
                partialsExp(&exponent, &e);
            }
            const double xjtf = here->itfT * here->area * m;
            if (xjtf != 0.0) {
                PartialsRecord sum = cbe;
                sum.value += xjtf;
                PartialsRecord ratio {};
                partialsQuotient(&cbe, &sum, &ratio);
                partialsProduct(&ratio, &ratio, &ratio);
                partialsProduct(&e, &ratio, &e);
            }
            partialsScale(&e, here->tfT * model->xtf, &e);
            e.value += here->tfT;
            tff = e;
        }
        PartialsRecord share {};
        partialsQuotient(&tff, &qb, &share);
        partialsProduct(&share, &cbe, &q);
    }
    const double czbe = here->cjeT * here->area * m;
    const BjtDistoCharge d = BJTdepletionCoefficients(in.vbe, czbe, here->vjeT, here->mjeT, here->depletionCornerBE,
        model->beCornerPower, model->beCornerSlope);
    q.d1_p += d.c1;
    q.d2_p2 += 2.0 * d.c2;
    q.d3_p3 += 6.0 * d.c3;
    return q;
}

void BJTinstanceCoefficients(const BjtModel* model, BjtInstance* here, const CircuitRecord* circuit)
{
    const double m = here->m;
    const double area = here->area;
    const double type = model->type;
    const bool lateral = model->subs == -1;
    const double* v = circuit->rhsOld;
    const int* t = here->header.terminalNodes;
    BjtDistoInputs in {};
    in.vt = here->temp * PHYS_K_OVER_Q;
    in.csat = here->satCurrentT * area * m;
    in.rbpr = here->rbmT / (area * m);
    in.rbpi = here->rbT / (area * m) - in.rbpr;
    in.oik = here->invRollOffForwardT / (area * m);
    in.oikr = here->invRollOffReverseT / (area * m);
    in.c2 = here->leakBECurrentT * area * m;
    in.c4 = here->leakBCCurrentT * m * (lateral ? here->areac : here->areab);
    in.vte = here->neT * in.vt;
    in.vtc = here->ncT * in.vt;
    in.xjrb = here->irbT * area * m;
    in.vbe = type * (v[here->basePrimeNode] - v[here->emitPrimeNode]);
    in.vbc = type * (v[here->basePrimeNode] - v[here->colPrimeNode]);
    in.vbx = type * (v[t[1]] - v[here->colPrimeNode]);
    in.vsc = type * model->subs * (v[t[3]] - v[here->substConNode]);
    in.vbb = type * (v[t[1]] - v[here->basePrimeNode]);

    BjtDiodeSeries be, ben, bc, bcn;
    BJTdiodeSeries(in.vbe, in.csat, here->nfT * in.vt, in.c2, in.vte, circuit->gmin, &be, &ben);
    BJTdiodeSeries(in.vbc, in.csat, here->nrT * in.vt, in.c4, in.vtc, circuit->gmin, &bc, &bcn);
    const PartialsRecord qb = BJTbaseChargeRecord(here, in, be, bc);

    // ic = (cbe(r) - cbc(q)) / qb - cbc / br - cbcn.
    PartialsRecord transfer = BJTseries(be.c - bc.c, be.g, be.g2, be.g3, 2);
    transfer.d1_q = -bc.g;
    transfer.d2_q2 = -bc.g2;
    transfer.d3_q3 = -bc.g3;
    PartialsRecord ic {};
    partialsQuotient(&transfer, &qb, &ic);
    const double br = here->betaRT;
    ic.value -= bc.c / br + bcn.c;
    ic.d1_q -= bc.g / br + bcn.g;
    ic.d2_q2 -= bc.g2 / br + bcn.g2;
    ic.d3_q3 -= bc.g3 / br + bcn.g3;
    here->distoIc = BJTterms(ic, type);

    const double bf = here->betaFT;
    PartialsRecord ib = BJTseries(0.0, be.g / bf + ben.g, be.g2 / bf + ben.g2, be.g3 / bf + ben.g3, 0);
    ib.d1_q = bc.g / br + bcn.g;
    ib.d2_q2 = bc.g2 / br + bcn.g2;
    ib.d3_q3 = bc.g3 / br + bcn.g3;
    here->distoIb = BJTterms(ib, type);

    const double cb = be.c / bf + ben.c + bc.c / br + bcn.c;
    here->distoIbb = BJTterms(BJTbaseResistanceCurrent(in, cb, qb), type);
    here->distoQbe = BJTterms(BJTemitterCharge(model, here, m, in, be, qb), type);

    const double ctot = here->cjcT * m * (lateral ? here->areac : here->areab);
    const double czbc = ctot * model->xcjc;
    const double czsub = here->cjsT * m * (lateral ? here->areab : here->areac);
    auto signed2 = [](BjtDistoCharge c, double sign) { return BjtDistoCharge { c.c1, sign * c.c2, c.c3 }; };
    here->distoQbc = signed2(BJTdepletionCoefficients(in.vbc, czbc, here->vjcT, here->mjcT, here->depletionCornerBC,
                                 model->bcCornerPower, model->bcCornerSlope),
        type);
    here->distoQbx = signed2(BJTdepletionCoefficients(in.vbx, ctot - czbc, here->vjcT, here->mjcT,
                                 here->depletionCornerBC, model->bcCornerPower, model->bcCornerSlope),
        type);
    // The substrate junction's continuation starts at 0 V.
    here->distoQsc = signed2(BJTdepletionCoefficients(in.vsc, czsub, here->vjsT, here->mjsT, 0.0, 1.0, 1.0),
        type * model->subs);
}

} // namespace

bool BJTinverseSeries(double a1, double a2, double a3, double* b1, double* b2, double* b3)
{
    if (a1 == 0.0) {
        *b1 = *b2 = *b3 = 0.0;
        return false;
    }
    *b1 = 1.0 / a1;
    *b2 = -a2 * *b1 * *b1 * *b1;
    *b3 = (2.0 * a2 * a2 * *b1 - a3) * *b1 * *b1 * *b1 * *b1;
    return true;
}

BjtDistoCharge BJTdepletionCoefficients(double v, double cz, double pj, double mj, double fcp, double power, double slope)
{
    if (v < fcp) {
        const double a = 1.0 - v / pj;
        const double s = std::exp(-mj * std::log(a));
        return { cz * s, 0.5 * cz * mj * s / (a * pj), cz * mj * (mj + 1.0) * s / (6.0 * a * a * pj * pj) };
    }
    const double f = cz / power;
    return { f * (slope + mj * v / pj), 0.5 * mj * f / pj, 0.0 };
}

ErrorCode BJTdistortionSetup(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const BjtModel, BjtInstance>(
        head, [circuit](const BjtModel* model, BjtInstance* here) { BJTinstanceCoefficients(model, here, circuit); });
}
