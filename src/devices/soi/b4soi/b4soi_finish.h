// The last stage of a B4SOI evaluation, after the currents and charges:
//
//   1. (a full evaluation) the junction charges and the bias voltages into
//      state0, the non-convergence count of a limited instance;
//   2. with charges: the capacitive conductances at ag0 in the terminals'
//      orientation, the charges into state0, their integration (skipped
//      by a bypass, whose charge currents are those in state0; none in the
//      small-signal set-up, which stops there), the linearised charge
//      currents;
//   3. the drain and body currents formed afresh from their static parts
//      and the charge currents, so that repeated bypasses leave them;
//   4. the stamp values, times m (b4soi_stamp.h).
#pragma once

#include "devices/soi/b4soi/b4soi_bias.h"
#include "devices/soi/b4soi/b4soi_stamp.h"

// The charges of the step (after the overlap, backgate and junction
// parts: the terminal drain's, the body's without the junctions when
// rbodymod keeps them apart).
struct B4SOIcharges {
    double qgate, qbody, qdrn, qsub, qjs, qjd, qgmid;
};

// The capacitive conductances (first index the row, then the column; b
// body, g gate, d drain, s source, e backgate, gm mid-gate, T temperature)
// times ag0, in the terminals' orientation.
struct B4SOIcapacitive {
    double gcggb, gcgdb, gcgsb, gcgeb, gcgbb, gcgT;
    double gcdgb, gcddb, gcdsb, gcdeb, gcdT, gcdbb;
    double gcsgb, gcsdb, gcssb, gcseb, gcsT, gcsbb;
    double gcbgb, gcbdb, gcbsb, gcbeb, gcbT;
    double gcegb, gcedb, gcesb, gceeb, gceT;
    double gcTt;
    double gcgmgmb, gcgmdb, gcdgmb, gcgmsb, gcsgmb, gcgmeb, gcegmb;
    double gcjdbs, gcjsbs;
};

// The linearised charge currents (0 without charges).
struct B4SOIchargeCurrents {
    double ceqqg, ceqqb, ceqqd, ceqqe, ceqqth, ceqqgmid, ceqqjs, ceqqjd;
};

// The conductances of the instance's linearisation in the terminals'
// orientation, as the matrix takes them (the gate resistance's at the
// stored gate voltages; 0 for what the selectors switch off).
struct B4SOIconductances {
    double Gm, Gmbs, Gme, GmT, FwdSum, RevSum, gds;
    double gigg, gigb, gige, gigs, gigd, gigT, gigpg, gigpp;
    double gbbg, gbbp, gbbe, gbbT, gbbb, gbbdp, gbbsp;
    double gddpg, gddpdp, gddpsp, gddpb, gddpe, gddpT;
    double gsspg, gsspdp, gsspsp, gsspb, gsspe, gsspT;
    double gpb, gpp, gTtg, gTtb, gTtt, gTte, gTtdp, gTtsp, rthInv;
    double gIstotg, gIstotd, gIstots, gIstotb, gIdtotg, gIdtotd, gIdtots, gIdtotb;
    double gIgtotg, gIgtotd, gIgtots, gIgtotb;
    double gcrgdE, gcrgsE, gcrgbE, gcrggE, gcrgE, grgeltd;
    double gstot, gstotd, gstotg, gstots, gstotb, gdtot, gdtotd, gdtotg, gdtots, gdtotb;
    double gstotsE, gdtotdE, gdpr, gspr;
    double gbdb, gbsb, gjdrb, gjsrb;
};

B4SOIconductances B4SOIformConductances(
    const B4SOImodel* model, const B4SOIinstance* here, double vgs, double vges, double vgms);
// The matrix entries of the stamp values (the right-hand-side ones left)
// from conductances and capacitive conductances, times mult; gminx the
// gmin-derived conductance between gate and drain and between body and
// source.
void B4SOImatrixValues(
    const B4SOIconductances& G, const B4SOIcapacitive& gc, double gminx, double mult, double* values);
// The capacitive conductances of the capacitances stored in the instance.
void B4SOIcapacitiveConductances(
    const B4SOImodel* model, const B4SOIinstance* here, double ag0, bool selfheat, B4SOIcapacitive* gc);
// The stamp values from the instance's linearisation and the charge terms.
void B4SOIstampValues(const B4SOImodel* model, B4SOIinstance* here, const CircuitRecord* circuit,
    const B4SOIvoltages& v, const B4SOIcapacitive& gc, const B4SOIchargeCurrents& cq, bool selfheat);
// Steps 1 to 4; `charges` is read by a full evaluation that computed
// them. The code of a failed integration (no text), else 0.
ErrorCode B4SOIfinish(const B4SOImodel* model, B4SOIinstance* here, CircuitRecord* circuit, const B4SOIvoltages& v,
    const B4SOIbiasFlags& flags, B4SOIbiasPath path, const B4SOIcharges& charges);
