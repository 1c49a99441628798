// The charge conductances of the short-channel kinds.
#include "devices/mos/common/bsim_common.h"

// Scales capacitances into companion conductances and adds the overlap charges in place, so the
// caller passes in the intrinsic charges. The junctions enter through capbd and capbs alone; the
// load adds their charges itself.
BsimChargeConductances B1chargeCapacitances(const CircuitRecord* circuit, const BsimCapacitances& c, double vgd,
    double vgs, double vgb, double* qg, double* qb, double* qd, double* qs)
{
    const double c0 = circuit->integCoeffs[0];
    BsimChargeConductances g;
    g.gcggb = c0 * (c.cggb + c.cgdo + c.cgso + c.cgbo);
    g.gcgdb = c0 * (c.cgdb - c.cgdo);
    g.gcgsb = c0 * (c.cgsb - c.cgso);
    g.gcbgb = c0 * (c.cbgb - c.cgbo);
    g.gcbdb = c0 * (c.cbdb - c.capbd);
    g.gcbsb = c0 * (c.cbsb - c.capbs);
    g.gcdgb = c0 * (c.cdgb - c.cgdo);
    g.gcddb = c0 * (c.cddb + c.capbd + c.cgdo);
    g.gcdsb = c0 * c.cdsb;
    // The source row is minus the sum of the three rows above, so every column adds to zero; cgdo
    // and cgbo cancel, cgso remains.
    g.gcsgb = -c0 * (c.cggb + c.cbgb + c.cdgb + c.cgso);
    g.gcsdb = -c0 * (c.cgdb + c.cbdb + c.cddb);
    g.gcssb = c0 * (c.capbs + c.cgso - (c.cgsb + c.cbsb + c.cdsb));
    *qg += c.cgdo * vgd + c.cgso * vgs + c.cgbo * vgb;
    *qb -= c.cgbo * vgb;
    *qd -= c.cgdo * vgd;
    *qs = -(*qg + *qb + *qd);
    return g;
}
