// The B3SOIPD pole-zero load: the four-terminal linearisation of the gate,
// internal drain, internal source and body with the series resistances,
// each capacitance times s and each conductance real, all times m. The
// junctions' body conductances are those of the physical drain and source
// (the load keeps them in the mode's orientation). The backgate, body
// contact, temperature and debug nodes take no part in the linearisation;
// the nodes of the instance's own get only what keeps their rows from
// being empty: the body contact's resistor, the thermal node's 1 / Rth +
// s Cth (with the power's own temperature slope, as the small-signal
// load), a unit diagonal at each debug node.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "devices/common/dev_visit.h"

namespace {

using M = B3SOIPDmodel;
using I = B3SOIPDinstance;

void B3SOIPDpzInstance(const M* model, I* h, const ComplexValue& s)
{
    SparseElement* const* el = h->elements;
    const double mult = h->m;
    const bool forward = h->mode >= 0;
    const double cgdo = h->cgdoEff;
    const double cgso = h->cgsoEff;
    const double Gm = forward ? h->gm : -h->gm;
    const double Gmbs = forward ? h->gmbs : -h->gmbs;
    const double fwdSum = forward ? h->gm + h->gmbs : 0.0;
    const double revSum = forward ? 0.0 : h->gm + h->gmbs;
    const double xcggb = h->cggb + cgdo + cgso;
    const double xcbgb = h->cbgb;
    double xcgdb, xcgsb, xcbdb, xcbsb, xcdgb, xcddb, xcdsb, xcsgb, xcsdb, xcssb;
    if (forward) {
        xcgdb = h->cgdb - cgdo;
        xcgsb = h->cgsb - cgso;
        xcbdb = h->cbdb;
        xcbsb = h->cbsb;
        xcdgb = h->cdgb - cgdo;
        xcddb = h->cddb + cgdo;
        xcdsb = h->cdsb;
        xcsgb = -(h->cdgb + h->cggb + h->cbgb + cgso);
        xcsdb = -(h->cddb + h->cbdb + h->cgdb);
        xcssb = cgso - (h->cbsb + h->cgsb + h->cdsb);
    } else {
        xcgdb = h->cgsb - cgdo;
        xcgsb = h->cgdb - cgso;
        xcbdb = h->cbsb;
        xcbsb = h->cbdb;
        xcdgb = -(h->cdgb + h->cggb + h->cbgb) - cgdo;
        xcddb = cgdo - (h->cbsb + h->cgsb + h->cdsb);
        xcdsb = -(h->cbdb + h->cgdb + h->cddb);
        xcsgb = h->cdgb - cgso;
        xcsdb = h->cdsb;
        xcssb = cgso + h->cddb;
    }
    // m (C s + G).
    auto add = [el, mult, &s](int k, double c, double g) {
        el[k]->Re += mult * (c * s.real + g);
        sparse_im(el[k]) += mult * c * s.imag;
    };
    const double gdc = h->drainConductance;
    const double gsc = h->sourceConductance;
    const double gbd = forward ? h->gjdb : h->gjsb;
    const double gbs = forward ? h->gjsb : h->gjdb;
    add(B3SOIPD_G_G, xcggb, 0.0);
    add(B3SOIPD_G_DP, xcgdb, 0.0);
    add(B3SOIPD_G_SP, xcgsb, 0.0);
    add(B3SOIPD_G_B, -(xcggb + xcgdb + xcgsb), 0.0);
    add(B3SOIPD_B_G, xcbgb, 0.0);
    add(B3SOIPD_B_DP, xcbdb, -gbd);
    add(B3SOIPD_B_SP, xcbsb, -gbs);
    add(B3SOIPD_B_B, -(xcbgb + xcbdb + xcbsb), gbd + gbs);
    add(B3SOIPD_DP_G, xcdgb, Gm);
    add(B3SOIPD_DP_DP, xcddb, gdc + h->gds + gbd + revSum);
    add(B3SOIPD_DP_SP, xcdsb, -(h->gds + fwdSum));
    add(B3SOIPD_DP_B, -(xcdgb + xcddb + xcdsb), -(gbd - Gmbs));
    add(B3SOIPD_SP_G, xcsgb, -Gm);
    add(B3SOIPD_SP_DP, xcsdb, -(h->gds + revSum));
    add(B3SOIPD_SP_SP, xcssb, gsc + h->gds + gbs + fwdSum);
    add(B3SOIPD_SP_B, -(xcsgb + xcsdb + xcssb), -(gbs + Gmbs));
    add(B3SOIPD_D_D, 0.0, gdc);
    add(B3SOIPD_D_DP, 0.0, -gdc);
    add(B3SOIPD_DP_D, 0.0, -gdc);
    add(B3SOIPD_S_S, 0.0, gsc);
    add(B3SOIPD_S_SP, 0.0, -gsc);
    add(B3SOIPD_SP_S, 0.0, -gsc);
    if (h->bodyMode == B3SOIPD_BODY_RESISTOR) {
        add(B3SOIPD_B_P, 0.0, h->gbpps);
        add(B3SOIPD_P_B, 0.0, -h->gbpbs);
        add(B3SOIPD_P_P, 0.0, -h->gbpps);
    }
    if (model->shmod == 1 && h->rth0 != 0.0)
        add(B3SOIPD_T_T, h->sizeParams->cthScaled, h->gTtt + 1.0 / h->sizeParams->rthScaled);
    if (h->debug != 0) {
        for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++)
            add(B3SOIPD_DEBUG_FIRST + k, 0.0, 1.0);
    }
}

} // namespace

ErrorCode B3SOIPDloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    const ComplexValue at = *s;
    return DEVvisitOwned<M, I>(head, [&at](M* m, I* h) { B3SOIPDpzInstance(m, h, at); });
}
