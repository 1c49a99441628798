// The terminal stage of the B4SOI evaluation (b4soi_terminal.h).
#include "devices/soi/b4soi/b4soi_terminal.h"

#include <cmath>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

// A series resistance of one side: the conductance at the gate and body
// voltages against that side, and its gate and body slopes.
struct B4SOIseries {
    double g, dg, db;
};

B4SOIseries B4SOIseriesConductance(const B4SOIsizeParams* s, double conductance, double rmin, double r0, double vfbsd,
    double vg, double vb)
{
    const double t0 = vg - vfbsd;
    const double root0 = std::sqrt(t0 * t0 + 0.0001);
    const double vgsEff = 0.5 * (t0 + root0);
    const double dvgsEff = 0.5 * (1.0 + t0 / root0);
    const double t1 = 1.0 + s->prwg * vgsEff;
    const double t2 = 1.0 / t1 - s->prwb * vb;
    const double dt2g = -s->prwg / (t1 * t1) * dvgsEff;
    const double dt2b = -s->prwb;
    const double root2 = std::sqrt(t2 * t2 + 0.01);
    // t3 is about 2 * t2 for a large positive t2, which the 0.5 in rs undoes, and stays above zero
    // when t2 is negative; at t2 = 0 it is 0.1, so rs is rmin + 0.05 * r0.
    const double t3 = t2 + root2;
    const double dt3 = 1.0 + t2 / root2;
    const double rs = rmin + 0.5 * r0 * t3;
    const double den = 1.0 + conductance * rs;
    // Written with the conductance in the numerator, so a zero conductance gives g = 0 without a
    // division by zero. The slope against rs below is then -g * g.
    const double g = conductance / den;
    const double dgdr = -conductance * conductance / (den * den);
    return { g, dgdr * 0.5 * r0 * dt3 * dt2g, dgdr * 0.5 * r0 * dt3 * dt2b };
}

// Multiplies in place, so a field named twice in a list would be scaled twice.
void B4SOIscale(double nf, std::initializer_list<double*> values)
{
    for (double* x : values)
        *x *= nf;
}

} // namespace

// The gate tunnelling fields (gigg, igcs, igs and the rest) are read and scaled here but not
// computed, so they must be freshly written to the instance, per finger, before each call; a
// second call on the same values would multiply them by nf again. Steps 2 to 6 work before the
// finger scaling, which therefore has to come last.
void B4SOIterminalStage(const M* m, I* h, const B4SOIterminalInputs& in)
{
    const B4SOIsizeParams* s = h->sizeParams;
    const double nf = h->nf;
    const double type = m->type;
    enum { G = B4SOI_VAR_G, D = B4SOI_VAR_D, B = B4SOI_VAR_B, E = B4SOI_VAR_E, T = B4SOI_VAR_T };
    // 1. The body contact.
    double gppb = 0.0;
    if (h->soimod != 2 && h->bodyMod == B4SOI_BODY_RESISTOR) {
        // The 1000 branch avoids dividing by an external resistance near zero. With rbody = 0.0005
        // and rbodyExt = 50 the internal part is dropped and gppb is 0.02.
        if (s->rbody < 0.001)
            gppb = h->rbodyExt <= 0.001 ? 1000.0 : 1.0 / h->rbodyExt;
        else
            gppb = 1.0 / (h->rbodyExt + s->rbody);
    }
    const double ibp = gppb * in.Vbp;
    h->debugValues[B4SOI_DBG_IBP] = ibp;
    h->gbpbs = gppb;
    h->gbpps = -gppb;
    // What the linear terms leave of ibp: zero when Vbp equals Vbs - Vps, since the contact is a
    // plain resistor.
    h->cbodcon = ibp - (h->gbpps * in.Vps + h->gbpbs * in.Vbs);
    // 2. The terminal currents.
    const B4SOIdual& ids = in.Ids;
    const B4SOIdual& ic = in.Ic;
    h->ids = ids.v + ic.v;
    h->cd = ids.v + ic.v - in.Ibd.v + in.Iii.v + in.Igidl.v;
    // ibp already belongs to the whole device, while step 7 multiplies cb by nf; dividing here
    // makes it count once. The same holds for each gppb / nf below.
    h->cb = ibp / nf + in.Ibd.v + in.Ibs.v - in.Iii.v - in.Igidl.v - in.Igisl.v - in.Igb.v;
    h->gds = ids.d[D] + ic.d[D];
    h->gm = ids.d[G];
    h->gmbs = ids.d[B] + ic.d[B];
    h->gme = ids.d[E];
    // 3. The gate resistance.
    if (h->rgatemod >= 2) {
        const double t9 = s->xrcrg2 * m->vtm;
        const B4SOIdual x = t9 * in.beta + in.idovvds;
        // The fingers are applied here because the gcrg values are not in step 7's list.
        const double scale = nf != 1.0 ? nf : 1.0;
        h->gcrg = s->xrcrg1 * x.v * scale;
        h->gcrgd = s->xrcrg1 * x.d[D] * scale;
        h->gcrgg = s->xrcrg1 * x.d[G] * scale;
        h->gcrgb = s->xrcrg1 * x.d[B] * scale;
        if (h->rgatemod == 2) {
            const double total = h->gcrg + h->gateElectrodeConductance;
            // gcrg * ratio is the series value a * b / (a + b), and its slope against gcrg is
            // ratio squared. With gcrg = 1 and an electrode of 3, ratio is 0.75, gcrg becomes 0.75
            // and the slopes shrink by 0.5625.
            const double ratio = h->gateElectrodeConductance / total;
            h->gcrg *= ratio;
            h->gcrgd *= ratio * ratio;
            h->gcrgg *= ratio * ratio;
            h->gcrgb *= ratio * ratio;
        }
        h->gcrgs = -(h->gcrgg + h->gcrgd + h->gcrgb);
    }
    // 4. The series resistances.
    h->gstot = h->gstotd = h->gstotg = h->gstots = h->gstotb = 0.0;
    h->gdtot = h->gdtotd = h->gdtotg = h->gdtots = h->gdtotb = 0.0;
    if (m->rdsmod) {
        const B4SOIseries rs
            = B4SOIseriesConductance(s, h->sourceConductance, in.Rswmin, in.Rs0, in.vfbsd, in.vgs, in.vbs);
        h->gstot = rs.g;
        h->gstotg = in.vses * rs.dg;
        h->gstotb = in.vses * rs.db;
        // Raising gate and body together is the same as lowering the source, hence the negated
        // sum.
        h->gstots = -in.vses * (rs.dg + rs.db);
        const B4SOIseries rd
            = B4SOIseriesConductance(s, h->drainConductance, in.Rdwmin, in.Rd0, in.vfbsd, in.vgd, in.vbd);
        // The voltage across the drain resistance, both terms being taken against the source; it
        // plays the part vses has on the source side.
        const double f = in.vdes - in.vds;
        h->gdtot = rd.g;
        h->gdtotg = f * rd.dg;
        h->gdtotb = f * rd.db;
        h->gdtotd = -f * (rd.dg + rd.db);
    }
    // 5. The self-heating power.
    h->gmT = ids.d[T] + ic.d[T];
    h->gtempg = -type * in.Vds * ids.d[G];
    h->gtempb = -type * in.Vds * ids.d[B];
    h->gtempe = -type * in.Vds * ids.d[E];
    h->gtempT = -in.Vds * ids.d[T];
    // The power is Vds * Ids, so its drain slope needs the product rule's extra ids.v.
    h->gtempd = -type * (in.Vds * ids.d[D] + ids.v);
    h->cth = -in.Vds * ids.v
        - type * (in.Vbs * h->gtempb + in.Vgs * h->gtempg + in.Ves * h->gtempe + in.Vds * h->gtempd)
        - in.delTemp * h->gtempT;
    // 6. The linearised equivalents.
    const B4SOIdual &ibd = in.Ibd, &ibs = in.Ibs, &iii = in.Iii, &igidl = in.Igidl, &igisl = in.Igisl;
    h->gjdb = ibd.d[B] - iii.d[B] - igidl.d[B] - igisl.d[B];
    h->gjdd = ibd.d[D] - iii.d[D] - igidl.d[D];
    h->gjdg = -(igisl.d[G] + igidl.d[G] + iii.d[G]);
    h->gjde = -iii.d[E];
    h->gjdT = ibd.d[T] - iii.d[T];
    // The current at this bias less slope times voltage, so that adding the linear terms back at
    // the same bias returns ibd - iii - igidl.
    h->cjd = ibd.v - iii.v - igidl.v
        - (in.Vds * h->gjdd + in.Vbs * h->gjdb + in.Vgs * h->gjdg + in.Ves * h->gjde + in.delTemp * h->gjdT);
    h->gjsd = 0.0;
    h->gjsg = 0.0;
    h->gjsb = ibs.d[B];
    h->gjsT = ibs.d[T];
    h->cjs = ibs.v - igisl.v - (in.Vbs * h->gjsb + in.delTemp * h->gjsT);
    h->cjdrb = h->cjsrb = 0.0;
    h->grbdb = h->grbdd = h->grbbs = 0.0;
    if (h->rbodymod) {
        // The junction currents' body slopes are in the junctions' own
        // voltages (the body network's sides), so their part of the
        // equivalents is taken there, not at the body.
        h->cjd += (in.Vbs - in.VbdJct) * ibd.d[B];
        // Swaps the voltage in the term already subtracted: with Vbs = 0.3 and VbsJct = 0.1, -0.3
        // + 0.2 leaves -0.1 times the slope.
        h->cjs += (in.Vbs - in.VbsJct) * ibs.d[B];
        // These two are gjdb and gjdd without their junction part, with the sign turned.
        h->grbdb = igisl.d[B] + iii.d[B] + igidl.d[B];
        h->grbdd = iii.d[D] + igidl.d[D];
        h->cjdrb = ibd.v - (in.VbdJct * ibd.d[B] + in.Vds * ibd.d[D] + in.delTemp * ibd.d[T]);
        h->cjsrb = ibs.v - (in.VbsJct * ibs.d[B] + in.delTemp * ibs.d[T]);
        // The body conductances of the two junctions, turned to the
        // terminals.
        h->gjdrb = h->mode > 0 ? ibd.d[B] : ibs.d[B];
        h->gjsrb = h->mode > 0 ? ibs.d[B] : ibd.d[B];
    }
    h->gbbs = iii.d[B] - ibs.d[B] - ibd.d[B] - gppb / nf;
    h->gbgs = igisl.d[G] + igidl.d[G] + iii.d[G];
    h->gbds = igisl.d[D] + iii.d[D] + igidl.d[D] - ibd.d[D];
    h->gbes = iii.d[E];
    h->gbps = gppb / nf;
    h->gbT = iii.d[T] - ibs.d[T] - ibd.d[T];
    // Less ibs and ibd, this is -cb: the net current with the opposite sign.
    const double leak = igisl.v + iii.v + igidl.v - ibp / nf + in.Igb.v;
    // None of these terms holds a junction slope, so both branches below can share them. The gig
    // values must still be per finger here.
    const double gateTerms = in.Vbs * h->gigb + in.Vgs * (h->gbgs + h->gigg) + in.Vps * h->gbps
        + in.Ves * (h->gbes + h->gige);
    if (!h->rbodymod) {
        h->cbody = leak - ibs.v - ibd.v
            - (in.Vbs * h->gbbs + gateTerms + in.Vds * (h->gbds + h->gigd) + in.delTemp * (h->gbT + h->gigT));
    } else {
        // gbbs without the two junction slopes, because with rbodymod the junction currents are
        // kept out of cbody.
        h->grbbs = iii.d[B] - gppb / nf;
        h->cbody = leak
            - (in.Vbs * h->grbbs + gateTerms + in.Vds * (h->grbdd + h->gigd) + in.delTemp * (iii.d[T] + h->gigT));
    }
    h->cgate = in.Igb.v - (in.Ves * h->gige + in.Vbs * h->gigb + in.Vgs * h->gigg + in.Vds * h->gigd + in.delTemp * h->gigT);
    // Takes nf directly and so stays out of step 7's list.
    h->qinv = -m->cox * s->weff * nf * in.Leff * in.Vgsteff * in.inversionFactor;
    h->ibs = ibs.v;
    h->ibd = ibd.v;
    h->igidl = igidl.v;
    h->igisl = igisl.v;
    h->isub = iii.v;
    // 7. The fingers.
    if (nf != 1.0) {
        B4SOIscale(nf, { &h->ids, &h->cd, &h->cb, &h->gds, &h->gm, &h->gmbs, &h->gme, &h->cbody, &h->cgate, &h->igcs,
                           &h->gIgcsg, &h->gIgcsd, &h->gIgcsb, &h->igcd, &h->gIgcdg, &h->gIgcdd, &h->gIgcdb,
                           &h->igs, &h->gIgsg, &h->gIgss, &h->igd, &h->gIgdg, &h->gIgdd, &h->ig, &h->gigg,
                           &h->gigd, &h->gigb, &h->gige, &h->gigT, &h->cjs, &h->cjd, &h->ibs, &h->ibd, &h->cjdrb,
                           &h->cjsrb, &h->gbbs, &h->gbgs, &h->gbds, &h->gbes, &h->gbps, &h->gbT, &h->igidl,
                           &h->igisl, &h->gjdb, &h->gjdd, &h->gjdg, &h->gjde, &h->gjdT, &h->gjsb, &h->gjsd,
                           &h->gjsg, &h->gjsT, &h->cth, &h->gmT, &h->gtempb, &h->gtempg, &h->gtempe, &h->gtempT,
                           &h->gtempd, &h->isub });
        // gjdrb and gjsrb are written only under rbodymod; scaling them without it would multiply
        // an old value by nf at each evaluation.
        if (h->rbodymod)
            B4SOIscale(nf, { &h->gjdrb, &h->gjsrb, &h->grbbs, &h->grbdb, &h->grbdd });
    }
    // Closed after the scaling, from scaled values, so that the slopes of each current sum to zero
    // and an equal shift of all terminals changes nothing. gigT stays out, temperature being no
    // terminal voltage.
    h->gigs = -(h->gigd + h->gigg + h->gigb + h->gige);
    h->gIgcss = -(h->gIgcsd + h->gIgcsg + h->gIgcsb);
    h->gIgcds = -(h->gIgcdd + h->gIgcdg + h->gIgcdb);
}
