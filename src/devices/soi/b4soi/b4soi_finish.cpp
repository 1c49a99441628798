// The last stage of the B4SOI evaluation (b4soi_finish.h).
#include "devices/soi/b4soi/b4soi_finish.h"

#include "circuit/integrate.h"
#include "devices/common/dev_count.h"

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;
using V = B4SOIvoltages;

// The charges integrated, in their order, and whether each is.
struct B4SOIchargeSlots {
    // Four charges are fixed and the selectors add at most four more (heat, mid-gate, two
    // junctions), so eight entries just fit; a further optional charge needs a larger array.
    int slots[8];
    int count;
};

B4SOIchargeSlots B4SOIintegratedCharges(const I* h, bool selfheat)
{
    B4SOIchargeSlots k { { B4SOI_STATE_QB, B4SOI_STATE_QG, B4SOI_STATE_QD, B4SOI_STATE_QE }, 4 };
    if (selfheat)
        k.slots[k.count++] = B4SOI_STATE_QTH;
    if (h->rgatemod == 3)
        k.slots[k.count++] = B4SOI_STATE_QGMID;
    if (h->rbodymod) {
        k.slots[k.count++] = B4SOI_STATE_QJS;
        k.slots[k.count++] = B4SOI_STATE_QJD;
    }
    return k;
}

// The bias voltages of the iteration into state0.
void B4SOIstoreBias(double* s0, const V& v)
{
    // B4SOIfinish calls this for a full evaluation only, so a bypass does not rewrite these slots
    // here.
    s0[B4SOI_STATE_VBD] = v.vbd;
    s0[B4SOI_STATE_VBS] = v.vbs;
    s0[B4SOI_STATE_VGS] = v.vgs;
    s0[B4SOI_STATE_VDS] = v.vds;
    s0[B4SOI_STATE_VES] = v.ves;
    s0[B4SOI_STATE_VPS] = v.vps;
    s0[B4SOI_STATE_VG] = v.vg;
    s0[B4SOI_STATE_VD] = v.vd;
    s0[B4SOI_STATE_VS] = v.vs;
    s0[B4SOI_STATE_VP] = v.vp;
    s0[B4SOI_STATE_VE] = v.ve;
    s0[B4SOI_STATE_DELTEMP] = v.delTemp;
    s0[B4SOI_STATE_VGES] = v.vges;
    s0[B4SOI_STATE_VGMS] = v.vgms;
    s0[B4SOI_STATE_VGEXT] = v.vgext;
    s0[B4SOI_STATE_VGM] = v.vgm;
    s0[B4SOI_STATE_VDBS] = v.vdbs;
    s0[B4SOI_STATE_VDBD] = v.vdbd;
    s0[B4SOI_STATE_VSBS] = v.vsbs;
    s0[B4SOI_STATE_VSES] = v.vses;
    s0[B4SOI_STATE_VDES] = v.vdes;
}

// The linearised charge currents from the charge currents in state0.
// The charge currents are the n-channel frame's (the stamp reverses them
// for a p-channel device), as are the voltages; the temperature is not
// mirrored, so the temperature columns are taken back to that frame.
B4SOIchargeCurrents B4SOIchargeEquivalents(
    const I* h, double type, const double* s0, const V& v, const B4SOIcapacitive& stamped)
{
    // The stamped temperature columns already carry the channel type. Multiplying a copy by the
    // type again cancels it, since (-1) * (-1) = 1, and leaves the caller's stamp values
    // untouched.
    B4SOIcapacitive g = stamped;
    for (double* t : { &g.gcgT, &g.gcbT, &g.gcdT, &g.gceT })
        *t *= type;
    const double vgb = v.vgs - v.vbs, veb = v.ves - v.vbs, vgmb = v.vgms - v.vbs;
    B4SOIchargeCurrents q {};
    // Each equivalent is the charge current less conductance times voltage, so the linear model
    // gives back that current at the present bias. Voltages are taken from the body; vbd and vbs
    // run the other way, hence their plus signs. With a current of 3e-3, gcggb = 2e-3, vgb = 0.5
    // and the rest 0, ceqqg is 2e-3.
    q.ceqqg = s0[B4SOI_STATE_QG + 1] - g.gcggb * vgb + g.gcgdb * v.vbd + g.gcgsb * v.vbs - g.gcgeb * veb
        - g.gcgT * v.delTemp;
    q.ceqqb = s0[B4SOI_STATE_QB + 1] - g.gcbgb * vgb + g.gcbdb * v.vbd + g.gcbsb * v.vbs - g.gcbeb * veb
        - g.gcbT * v.delTemp;
    // With rbodymod the gcjdbs share of the drain's slope is taken at vdbd instead of vbd; without
    // it gcjdbs is 0 and both terms vanish.
    q.ceqqd = s0[B4SOI_STATE_QD + 1] - g.gcdgb * vgb + (g.gcddb - g.gcjdbs) * v.vbd + g.gcdsb * v.vbs
        - g.gcdeb * veb - g.gcdT * v.delTemp + g.gcjdbs * v.vdbd - g.gcdgmb * vgmb;
    q.ceqqe = s0[B4SOI_STATE_QE + 1] - g.gcegb * vgb + g.gcedb * v.vbd + g.gcesb * v.vbs - g.gceeb * veb
        - g.gceT * v.delTemp - g.gcegmb * vgmb;
    q.ceqqth = s0[B4SOI_STATE_QTH + 1] - g.gcTt * v.delTemp;
    if (h->rgatemod == 3)
        q.ceqqgmid = s0[B4SOI_STATE_QGMID + 1] + g.gcgmdb * v.vbd + g.gcgmsb * v.vbs - g.gcgmgmb * vgmb;
    if (h->rbodymod) {
        q.ceqqjs = s0[B4SOI_STATE_QJS + 1] - g.gcjsbs * v.vsbs;
        q.ceqqjd = s0[B4SOI_STATE_QJD + 1] - g.gcjdbs * v.vdbd;
    }
    return q;
}

} // namespace

// The stored capacitances belong to the channel's orientation, so reverse mode exchanges the drain
// and source columns and rows. Only the gate, body, drain and backgate charges have stored slopes;
// the source row is minus their sum, because the charges add up to zero.
void B4SOIcapacitiveConductances(const M* m, const I* h, double ag0, bool selfheat, B4SOIcapacitive* gc)
{
    B4SOIcapacitive g {};
    const B4SOIsizeParams* s = h->sizeParams;
    const bool rg3 = h->rgatemod == 3;
    // With rgatemod 3 the overlaps hang on the mid-gate node, so they leave the inner gate's
    // entries here and come back in the gcgm terms. The drain, source and backgate diagonals keep
    // them in either case.
    const double cgdo = rg3 ? 0.0 : h->cgdoEff, cgso = rg3 ? 0.0 : h->cgsoEff, cgeo = rg3 ? 0.0 : s->cgeoEff;
    // The temperature slopes of the charges change sign with the channel
    // type (the voltage slopes do not): every stamped T column carries it.
    const double type = m->type;
    g.gcggb = (h->cgg + cgdo + cgso + cgeo) * ag0;
    g.gcgeb = -cgeo * ag0;
    g.gcegb = -cgeo * ag0;
    g.gcbgb = h->cbg * ag0;
    g.gcgT = type * h->cgT * ag0;
    g.gcbeb = h->cbe * ag0;
    g.gcbT = type * h->cbT * ag0;
    g.gcedb = -h->gcde * ag0;
    g.gcesb = -h->gcse * ag0;
    g.gceeb = (h->gcde + h->gcse + h->cee + s->cgeoEff) * ag0;
    g.gceT = type * h->ceT * ag0;
    g.gcTt = selfheat ? s->cthEff * ag0 : 0.0;
    if (h->mode > 0) {
        g.gcgdb = (h->cgd - cgdo) * ag0;
        g.gcgsb = (h->cgs - cgso) * ag0;
        g.gcdgb = (h->cdg - cgdo) * ag0;
        // An example of the derived row: cbg = -1, cgg = 5, cdg = -2 and no overlap give a source
        // entry of -2.
        g.gcsgb = -(h->cbg + h->cgg + h->cdg + cgso) * ag0;
        g.gcddb = (h->cdd + h->cgdoEff + h->gcde) * ag0;
        g.gcdsb = h->cds * ag0;
        g.gcdeb = (h->cde - h->gcde) * ag0;
        g.gcdT = type * h->cdT * ag0;
        g.gcsdb = -(h->cbd + h->cgd + h->cdd) * ag0;
        g.gcssb = (h->gcse + h->cgsoEff - (h->cbs + h->cgs + h->cds)) * ag0;
        g.gcseb = -(h->gcse + h->cbe + h->cde + h->cee) * ag0;
        g.gcsT = -type * (h->cbT + h->cgT + h->cdT + h->ceT) * ag0;
    } else {
        g.gcgdb = (h->cgs - cgdo) * ag0;
        g.gcgsb = (h->cgd - cgso) * ag0;
        // In reverse mode the terminal drain acts as the channel's source, so the derived row
        // lands on the drain and the stored drain slopes go to the source.
        g.gcdgb = -(h->cbg + h->cgg + h->cdg + cgdo) * ag0;
        g.gcsgb = (h->cdg - cgso) * ag0;
        g.gcddb = (h->gcde + h->cgdoEff - (h->cbs + h->cgs + h->cds)) * ag0;
        g.gcdsb = -(h->cbd + h->cgd + h->cdd) * ag0;
        g.gcdeb = -(h->gcde + h->cbe + h->cde + h->cee) * ag0;
        g.gcdT = -type * (h->cbT + h->cgT + h->cdT + h->ceT) * ag0;
        g.gcsdb = h->cds * ag0;
        g.gcssb = (h->cdd + h->cgsoEff + h->gcse) * ag0;
        g.gcseb = (h->cde - h->gcse) * ag0;
        g.gcsT = type * h->cdT * ag0;
    }
    // The body column closes the row to zero, since moving all voltages together changes no
    // charge.
    g.gcgbb = -(g.gcggb + g.gcgdb + g.gcgsb + g.gcgeb);
    if (rg3) {
        g.gcgmgmb = (h->cgdoEff + h->cgsoEff + s->cgeoEff) * ag0;
        g.gcgmdb = g.gcdgmb = -h->cgdoEff * ag0;
        g.gcgmsb = g.gcsgmb = -h->cgsoEff * ag0;
        g.gcgmeb = g.gcegmb = -s->cgeoEff * ag0;
    }
    if (h->rbodymod) {
        // The junction capacitances go with their own terminals.
        g.gcjdbs = (h->mode > 0 ? h->cjdb : h->cjsb) * ag0;
        g.gcjsbs = (h->mode > 0 ? h->cjsb : h->cjdb) * ag0;
    }
    // These sums read the mid-gate and junction entries, so they must stay after the rgatemod and
    // rbodymod blocks; formed earlier they would take those entries as 0 and the rows would no
    // longer balance.
    g.gcdbb = g.gcjdbs - (g.gcddb + g.gcdgb + g.gcdsb + g.gcdgmb + g.gcdeb);
    g.gcsbb = g.gcjsbs - (g.gcsdb + g.gcsgb + g.gcssb + g.gcsgmb + g.gcseb);
    g.gcbdb = (h->mode > 0 ? h->cbd : h->cbs) * ag0 + g.gcjdbs;
    g.gcbsb = (h->mode > 0 ? h->cbs : h->cbd) * ag0 + g.gcjsbs;
    *gc = g;
}

// The path decides how much is redone. Evaluate stores and integrates new charges, BypassCharges
// rebuilds the linearisation from the charge currents already in state0, and any other path stamps
// the static currents with zero capacitive terms.
ErrorCode B4SOIfinish(const M* m, I* h, CircuitRecord* c, const V& v, const B4SOIbiasFlags& flags,
    B4SOIbiasPath path, const B4SOIcharges& q)
{
    h->smallSignalFresh = 0; // the small-signal loads form their store afresh
    const int mode = c->mode;
    const bool selfheat = flags.selfheat != 0;
    const int base = h->head.header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    double* s1 = c->stateVectors[1] + base;
    const bool full = path == B4SOIbiasPath::Evaluate;
    if (full) {
        s0[B4SOI_STATE_QJS] = q.qjs;
        s0[B4SOI_STATE_QJD] = q.qjd;
        h->debugValues[B4SOI_DBG_QJS] = q.qjs;
        h->debugValues[B4SOI_DBG_QJD] = q.qjd;
        // An instance marked off is not counted while the initFixed mode holds.
        if ((h->off == 0 || !(mode & initFixed)) && flags.check == 1)
            DEVcountNonConverged(c);
        B4SOIstoreBias(s0, v);
        // The current stage has just formed the static drain and body
        // currents.
        h->cdStatic = h->cd;
        h->cbStatic = h->cb;
    }
    // A negative debug switches the charge part off on both paths; gc and cq then stay zero.
    const bool charges = (full ? flags.chargeNeeded != 0 : path == B4SOIbiasPath::BypassCharges) && h->debug >= 0;
    B4SOIcapacitive gc {};
    B4SOIchargeCurrents cq {};
    h->cd = h->cdStatic;
    h->cb = h->cbStatic;
    if (charges) {
        B4SOIcapacitiveConductances(m, h, c->integCoeffs[0], selfheat, &gc);
        const B4SOIchargeSlots k = B4SOIintegratedCharges(h, selfheat);
        if (full) {
            s0[B4SOI_STATE_QE] = q.qsub;
            s0[B4SOI_STATE_QG] = q.qgate;
            s0[B4SOI_STATE_QD] = q.qdrn;
            s0[B4SOI_STATE_QB] = q.qbody;
            if (selfheat)
                s0[B4SOI_STATE_QTH] = h->sizeParams->cthEff * v.delTemp;
            if (h->rgatemod == 3)
                s0[B4SOI_STATE_QGMID] = q.qgmid;
            // Leaving here keeps cd and cb at their static values and skips the stamp values.
            if (mode & initSmallSignal)
                return ERR_OK;
            // At the first transient point the previous charges are set equal to the present ones,
            // so the integration sees no jump from stale values. The matching currents are copied
            // further down, once they exist.
            if (mode & initTransient) {
                for (int i = 0; i < k.count; i++)
                    s1[k.slots[i]] = s0[k.slots[i]];
            }
            for (int i = 0; i < k.count; i++) {
                // geq and ceq are discarded, because the linearisation comes from gc and cq. A
                // failed integration returns before the stamp values are formed.
                double geq = 0.0, ceq = 0.0;
                if (const ErrorCode error = CKTintegrateChargeCode(c, base + k.slots[i], &geq, &ceq, 0.0))
                    return error;
            }
        }
        // The slot after each charge holds its current. Adding to the static part gives the same
        // sum however often it is repeated: 1e-3 static and 2e-5 of charge current make 1.02e-3
        // each time.
        h->cb = h->cbStatic + s0[B4SOI_STATE_QB + 1];
        h->cd = h->cdStatic + s0[B4SOI_STATE_QD + 1];
        cq = B4SOIchargeEquivalents(h, m->type, s0, v, gc);
        if (full && (mode & initTransient)) {
            for (int i = 0; i < k.count; i++)
                s1[k.slots[i] + 1] = s0[k.slots[i] + 1];
        }
    }
    if (!h->rbodymod)
        h->gjdrb = h->gjsrb = 0.0;
    B4SOIstampValues(m, h, c, v, gc, cq, selfheat);
    return ERR_OK;
}
