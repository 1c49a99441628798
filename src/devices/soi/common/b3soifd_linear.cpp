// The linearisation of one evaluation on the instance's own nodes
// (b3soifd_linear.h): the kind's currents, the power and the charges as
// derivative numbers in the oriented variables, mapped to the columns of
// the gate, internal drain and source, body, backgate, body contact and
// temperature nodes; the overlap, backgate overlap and substrate curve
// charges added; then the states and the integration of the charges.
#include "devices/soi/common/b3soifd_linear.h"

#include "circuit/integrate.h"
#include "devices/soi/common/b3soi_substrate.h"

#include <cmath>

namespace {

using M = B3SOIFDmodel;
using I = B3SOIFDinstance;

// Adds a row's derivatives in the oriented variables to its entries on
// the local nodes: vScale on the voltage columns, tScale on the
// temperature column.
template <int N>
void addRow(double* row, const DevDualN<N>& f, const B3SOIFDorientation& o, double vScale, double tScale)
{
    // The voltages are taken against the oriented source, so its column gets minus the sum of the
    // others and the row's voltage entries add up to 0. With dg = 2e-3, dd = 1e-4 and db = 5e-4,
    // the source entry is -2.6e-3.
    const double dg = vScale * f.d[B3SOIFD_VAR_G];
    const double dd = vScale * f.d[B3SOIFD_VAR_D];
    const double db = vScale * f.d[B3SOIFD_VAR_B];
    const double de = vScale * f.d[B3SOIFD_VAR_E];
    const double dp = vScale * B3SOIFDdP(f);
    row[B3SOIFD_L_G] += dg;
    row[o.drain] += dd;
    row[B3SOIFD_L_B] += db;
    row[B3SOIFD_L_E] += de;
    row[B3SOIFD_L_P] += dp;
    row[o.source] -= dg + dd + db + de + dp;
    row[B3SOIFD_L_T] += tScale * B3SOIFDdT(f);
}

// The local voltages of the oriented bias, against the oriented source:
// the products of a row with them are its part of the equivalent current.
void localVoltages(const M* m, const B3SOIFDbias& b, const B3SOIFDorientation& o, double* u)
{
    // The oriented source keeps the value 0, being the reference. That loses nothing, since the
    // voltage entries of a row cancel under a common shift. The temperature rise has no polarity
    // and takes no type.
    const double type = m->type;
    for (int k = 0; k < B3SOIFD_LOCAL_NODES; k++)
        u[k] = 0.0;
    u[B3SOIFD_L_G] = type * b.vgs;
    u[o.drain] = type * b.vds;
    u[B3SOIFD_L_B] = type * b.vbs;
    u[B3SOIFD_L_E] = type * b.ves;
    u[B3SOIFD_L_P] = type * b.vps;
    u[B3SOIFD_L_T] = b.delTemp;
}

double dot(const double* a, const double* b)
{
    double sum = 0.0;
    for (int k = 0; k < B3SOIFD_LOCAL_NODES; k++)
        sum += a[k] * b[k];
    return sum;
}

// The charge of one side against the backgate on the substrate curve, at
// the n-channel frame's voltage v (the curve takes the physical one).
struct BoxSide {
    // Filled by position in B3SOIFDlinearise(), so the field order matters. sidewall is a linear
    // capacitance added on top of the curve.
    double boxCap, minCap, coefA, coefB, q0, sidewall;
};

template <int N> DevDualN<N> boxCharge(const M* m, const I* h, const BoxSide& c, const DevDualN<N>& vn)
{
    const B3SOIFDsizeParam* s = h->sizeParams;
    const double type = m->type;
    const double v = type * vn.v;
    double q = 0.0, cap = 0.0;
    // The curve works on the physical voltage v and returns charge and slope through q and cap,
    // and the sidewall adds to both. For type = -1 and vn = 0.5 the curve sees -0.5, and the
    // resulting charge changes sign again on return.
    B3SOIsubstrateCharge(m, s, h->vsdMid, c, v, q, cap);
    q += c.sidewall * v;
    cap += c.sidewall;
    // type q(type vn): its slope in vn is the curve's.
    return DEVdualChain(vn, type * q, cap);
}

// The overlap charge of one side at its gate voltage vg.
template <int N> DevDualN<N> overlap(const DevDualN<N>& vg, double width, double cgl, double total, double ckappa)
{
    using D = DevDualN<N>;
    // t2 is a smooth minimum of vg + 0.02 and 0 and stays negative, so t4's argument is above 1
    // for a positive ckappa. The slope of the charge runs from total + width * cgl at high vg down
    // to total at very negative vg.
    const D t0 = vg + 0.02;
    const D t1 = DEVdualSqrt(t0 * t0 + 0.08);
    const D t2 = 0.5 * (t0 - t1);
    const double t3 = width * cgl;
    const D t4 = DEVdualSqrt(1.0 - 4.0 * t2 / ckappa);
    return (total + t3) * vg - t3 * (t2 + 0.5 * ckappa * (t4 - 1.0));
}

} // namespace

// Calls fn once, then works only on its result: the named conductances first, next the static rows
// and equivalent currents, and last the charges. Without b.charges it returns early with cLocal
// cleared, while chargeValues and the named capacitances keep their previous contents.
template <int N>
void B3SOIFDlinearise(const M* m, I* h, const B3SOIFDbias& b, const B3SOIFDorientation& o, B3SOIFDevaluateFn<N> fn)
{
    using D = DevDualN<N>;
    B3SOIFDresult<N> r;
    fn(m, h, b, &r);
    const double type = m->type;
    const int T = B3SOIFD_VAR_T;
    (void)T;
    // The stored values of the oriented frame.
    const D cd = r.cdrain - r.drainJunction;
    const D cb = r.cbody + r.ibp;
    h->cdrain = r.cdrain.v;
    h->cd = cd.v;
    h->cb = cb.v;
    h->ibs = h->logValues[5];
    h->ibd = h->logValues[6];
    // These derivatives stay in the oriented n-channel frame. bypassed() extrapolates cd and cb
    // with them, so they must match the cd and cb stored just above.
    h->gm = r.cdrain.d[B3SOIFD_VAR_G];
    h->gds = r.cdrain.d[B3SOIFD_VAR_D];
    h->gmbs = r.cdrain.d[B3SOIFD_VAR_B];
    h->gme = r.cdrain.d[B3SOIFD_VAR_E];
    h->gmT = B3SOIFDdT(r.cdrain);
    h->gjdg = r.drainJunction.d[B3SOIFD_VAR_G];
    h->gjdd = r.drainJunction.d[B3SOIFD_VAR_D];
    h->gjdb = r.drainJunction.d[B3SOIFD_VAR_B];
    h->gjde = r.drainJunction.d[B3SOIFD_VAR_E];
    h->gjdT = B3SOIFDdT(r.drainJunction);
    h->gjsg = r.sourceJunction.d[B3SOIFD_VAR_G];
    h->gjsd = r.sourceJunction.d[B3SOIFD_VAR_D];
    h->gjsb = r.sourceJunction.d[B3SOIFD_VAR_B];
    h->gjse = r.sourceJunction.d[B3SOIFD_VAR_E];
    h->gjsT = B3SOIFDdT(r.sourceJunction);
    h->gbgs = cb.d[B3SOIFD_VAR_G];
    h->gbds = cb.d[B3SOIFD_VAR_D];
    h->gbbs = cb.d[B3SOIFD_VAR_B];
    h->gbes = cb.d[B3SOIFD_VAR_E];
    h->gbps = B3SOIFDdP(cb);
    h->gbT = B3SOIFDdT(cb);
    h->gppg = r.ibp.d[B3SOIFD_VAR_G];
    h->gppd = r.ibp.d[B3SOIFD_VAR_D];
    h->gppb = r.ibp.d[B3SOIFD_VAR_B];
    h->gppe = r.ibp.d[B3SOIFD_VAR_E];
    h->gppp = B3SOIFDdP(r.ibp);
    h->gpps = -(h->gppg + h->gppd + h->gppb + h->gppe + h->gppp);
    h->gppT = B3SOIFDdT(r.ibp);
    // The constant part of ibp once its linear terms at this bias are taken off.
    h->cbodcon = r.ibp.v
        - (h->gppg * b.vgs + h->gppb * b.vbs + h->gppd * b.vds + h->gppe * b.ves + h->gppp * b.vps
            + h->gppT * b.delTemp);
    const D vdsVar = D::variable(b.vds, B3SOIFD_VAR_D);
    // Multiplying by vds as a variable lets the product rule add ids itself to the drain
    // derivative. The thermal entries are negative because the power flows out of the device into
    // the temperature node.
    const D power = r.ids * vdsVar;
    h->gTtg = -power.d[B3SOIFD_VAR_G];
    h->gTtdp = -power.d[B3SOIFD_VAR_D];
    h->gTtb = -power.d[B3SOIFD_VAR_B];
    h->gTte = -power.d[B3SOIFD_VAR_E];
    h->gTtt = -B3SOIFDdT(power);
    // The static rows on the local nodes: currents into the device.
    double(*g)[B3SOIFD_LOCAL_NODES] = h->gLocal;
    // addRow() accumulates, so the rows must start from zero or the previous iteration's
    // conductances would remain in them.
    for (auto& row : h->gLocal)
        for (double& x : row)
            x = 0.0;
    double f[B3SOIFD_LOCAL_NODES] = {};
    // Uses r.cbody and not cb: ibp leaves through the body contact row, and with this choice the
    // four currents sum to zero.
    const D source = -(cd + r.cbody);
    // A physical current is type * I(type * V). Its voltage derivatives take type twice, which is
    // 1, while the temperature derivative takes it once.
    addRow(g[o.drain], cd, o, 1.0, type);
    addRow(g[B3SOIFD_L_B], cb, o, 1.0, type);
    addRow(g[B3SOIFD_L_P], -r.ibp, o, 1.0, type);
    addRow(g[o.source], source, o, 1.0, type);
    f[o.drain] = type * cd.v;
    f[B3SOIFD_L_B] = type * cb.v;
    f[B3SOIFD_L_P] = -type * r.ibp.v;
    f[o.source] = type * source.v;
    if (b.selfHeat) {
        // The power is the same in both frames, so here the voltage derivatives take type and the
        // temperature derivative takes 1.
        addRow(g[B3SOIFD_L_T], -power, o, type, 1.0);
        f[B3SOIFD_L_T] = -power.v;
    }
    double u[B3SOIFD_LOCAL_NODES];
    localVoltages(m, b, o, u);
    // The constant term of the linearised current: 1e-3 A at 0.5 V with a conductance of 3e-3
    // leaves 1e-3 - 1.5e-3 = -5e-4.
    for (int k = 0; k < B3SOIFD_LOCAL_NODES; k++)
        h->ceqLocal[k] = f[k] - dot(g[k], u);
    // Must come after ceqLocal is formed. The thermal resistance is linear and f holds no current
    // for it, so adding it earlier would subtract delTemp / rthScaled from the equivalent current.
    if (b.selfHeat)
        g[B3SOIFD_L_T][B3SOIFD_L_T] += 1.0 / h->sizeParams->rthScaled;
    // The charges.
    for (auto& row : h->cLocal)
        for (double& x : row)
            x = 0.0;
    if (!b.charges)
        return;
    const B3SOIFDsizeParam* s = h->sizeParams;
    const bool forward = h->mode > 0;
    D q[B3SOIFD_LOCAL_NODES];
    for (D& x : q)
        x = D(0.0);
    q[B3SOIFD_L_G] = r.qg;
    q[B3SOIFD_L_B] = r.qb;
    q[o.drain] = r.qd;
    q[B3SOIFD_L_E] = r.qe;
    // The oriented source takes minus the other charges, so the total is zero. The additions below
    // each move charge between nodes and keep that sum.
    q[o.source] = -(r.qg + r.qb + r.qd + r.qe);
    const D vgs = D::variable(b.vgs, B3SOIFD_VAR_G);
    const D ves = D::variable(b.ves, B3SOIFD_VAR_E);
    // The overlaps belong to the physical drain and source, while b is oriented. In reverse mode
    // b.vgs is measured from the physical drain: with b.vgs = 1.5 and b.vds = 1, the gate stands
    // 1.5 V above the drain and 0.5 V above the source.
    const D vgsO = forward ? vgs : vgs - vdsVar;
    const D vgdO = forward ? vgs - vdsVar : vgs;
    const D qgdo = overlap(vgdO, s->weffCV, s->cgdl, s->cgdoTotal, s->ckappa);
    const D qgso = overlap(vgsO, s->weffCV, s->cgsl, s->cgsoTotal, s->ckappa);
    h->cgdoEff = forward ? qgdo.d[B3SOIFD_VAR_G] + qgdo.d[B3SOIFD_VAR_D] : qgdo.d[B3SOIFD_VAR_G];
    h->cgsoEff = forward ? qgso.d[B3SOIFD_VAR_G] : qgso.d[B3SOIFD_VAR_G] + qgso.d[B3SOIFD_VAR_D];
    const D qgeo = s->cgeoTotal * (vgs - ves);
    q[B3SOIFD_L_G] += qgdo + qgso + qgeo;
    q[B3SOIFD_L_DP] -= qgdo;
    q[B3SOIFD_L_SP] -= qgso;
    q[B3SOIFD_L_E] -= qgeo;
    const BoxSide sourceSide { h->sourceBoxCap, h->sourceMinCap, h->csCoefA, h->csCoefB, h->sourceCapQ0,
        s->sourceSidewallCap };
    const BoxSide drainSide { h->drainBoxCap, h->drainMinCap, h->cdCoefA, h->cdCoefB, h->drainCapQ0,
        s->drainSidewallCap };
    // Backgate voltages of the oriented source and drain; each physical side picks its own by the
    // mode, so its box coefficients stay with it when the channel reverses.
    const D vOSe = -ves;
    const D vODe = vdsVar - ves;
    const D qse = boxCharge(m, h, sourceSide, forward ? vOSe : vODe);
    const D qde = boxCharge(m, h, drainSide, forward ? vODe : vOSe);
    h->gcse = std::fabs(forward ? -qse.d[B3SOIFD_VAR_E] : qse.d[B3SOIFD_VAR_D]);
    h->gcde = std::fabs(forward ? qde.d[B3SOIFD_VAR_D] : -qde.d[B3SOIFD_VAR_E]);
    q[B3SOIFD_L_SP] += qse;
    q[B3SOIFD_L_DP] += qde;
    q[B3SOIFD_L_E] -= qse + qde;
    // Relies on the body contact and temperature coming last among the local nodes. The contact
    // holds no charge, and the temperature row gets its capacitance directly below.
    for (int k = 0; k < B3SOIFD_L_P; k++)
        addRow(h->cLocal[k], q[k], o, 1.0, type);
    if (b.selfHeat)
        h->cLocal[B3SOIFD_L_T][B3SOIFD_L_T] = s->cthScaled;
    // The oriented rows the small-signal forms name.
    auto caps = [](const D& x, double* cg, double* cdd, double* cs, double* ce, double* ct) {
        *cg = x.d[B3SOIFD_VAR_G];
        *cdd = x.d[B3SOIFD_VAR_D];
        *ce = x.d[B3SOIFD_VAR_E];
        *cs = -(x.d[B3SOIFD_VAR_G] + x.d[B3SOIFD_VAR_D] + x.d[B3SOIFD_VAR_B] + x.d[B3SOIFD_VAR_E]);
        *ct = B3SOIFDdT(x);
    };
    // The body column is not written out: it is minus the sum of the other four, as cs is formed
    // with the body derivative included.
    caps(q[B3SOIFD_L_G], &h->cggb, &h->cgdb, &h->cgsb, &h->cgeb, &h->cgT);
    caps(q[o.drain], &h->cdgb, &h->cddb, &h->cdsb, &h->cdeb, &h->cdT);
    caps(q[B3SOIFD_L_B], &h->cbgb, &h->cbdb, &h->cbsb, &h->cbeb, &h->cbT);
    caps(q[B3SOIFD_L_E], &h->cegb, &h->cedb, &h->cesb, &h->ceeb, &h->ceT);
    // The states (n-channel frame).
    h->chargeValues[0] = q[B3SOIFD_L_B].v;
    h->chargeValues[1] = q[B3SOIFD_L_G].v;
    h->chargeValues[2] = q[B3SOIFD_L_DP].v;
    h->chargeValues[3] = q[B3SOIFD_L_E].v;
    h->chargeValues[4] = b.selfHeat ? s->cthScaled * b.delTemp : 0.0;
}

// The template body lives in this source file, so each N the load uses is instantiated here: 4
// without a contact node, 5 with the body resistor and 6 with self-heating.
template void B3SOIFDlinearise<4>(const M*, I*, const B3SOIFDbias&, const B3SOIFDorientation&, B3SOIFDevaluateFn<4>);
template void B3SOIFDlinearise<5>(const M*, I*, const B3SOIFDbias&, const B3SOIFDorientation&, B3SOIFDevaluateFn<5>);
template void B3SOIFDlinearise<6>(const M*, I*, const B3SOIFDbias&, const B3SOIFDorientation&, B3SOIFDevaluateFn<6>);

bool B3SOIFDintegrate(const M* m, I* h, CircuitRecord* c, bool byPass, bool selfHeat, const B3SOIFDbias& b,
    const B3SOIFDorientation& o, double* ceqq, ErrorCode* error)
{
    const int base = h->head.header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    double* s1 = c->stateVectors[1] + base;
    const int slots[] = { B3SOIFD_STATE_QB, B3SOIFD_STATE_QG, B3SOIFD_STATE_QD, B3SOIFD_STATE_QE, B3SOIFD_STATE_QTH };
    const int count = selfHeat ? 5 : 4;
    // After a bypass no new charges were evaluated, so the ones already in the state are kept.
    if (!byPass) {
        for (int k = 0; k < count; k++)
            s0[slots[k]] = h->chargeValues[k];
    }
    // The charges are stored before this return. *error is left untouched, which is how the caller
    // tells this case from a failure.
    if (c->mode & initSmallSignal)
        return false;
    // At the start of a transient the previous charges are made equal to the present ones, so the
    // first integration sees no jump. The matching copy of the currents has to wait until the
    // integration has produced them.
    if (c->mode & initTransient) {
        for (int k = 0; k < count; k++)
            s1[slots[k]] = s0[slots[k]];
    }
    for (int k = 0; k < count; k++) {
        double geq = 0.0, ceq = 0.0;
        // The integration leaves the charging current in the slot after the charge. geq and ceq
        // are not used, because the full capacitance rows are applied with ag0 instead.
        if ((*error = CKTintegrateCharge(c, base + slots[k], &geq, &ceq, 0.0)))
            return false;
    }
    if (c->mode & initTransient) {
        for (int k = 0; k < count; k++)
            s1[slots[k] + 1] = s0[slots[k] + 1];
    }
    // The stored drain and body currents take the charging currents (what
    // the bypass and convergence tests predict from).
    if (!byPass) {
        // Skipped on a bypass, where h->cb and h->cd still hold the sums from the last evaluation
        // and would take the charging currents twice.
        h->cb += s0[B3SOIFD_STATE_QB + 1];
        h->cd += s0[B3SOIFD_STATE_QD + 1];
    }
    const double ag0 = c->integCoeffs[0];
    const double type = m->type;
    double u[B3SOIFD_LOCAL_NODES];
    localVoltages(m, b, o, u);
    const int rows[] = { B3SOIFD_L_B, B3SOIFD_L_G, B3SOIFD_L_DP, B3SOIFD_L_E };
    double sum = 0.0;
    for (int k = 0; k < 4; k++) {
        const int row = rows[k];
        // The charging current less what the matrix entries ag0 * C already give at this bias;
        // type turns the stored n-channel current into the physical one.
        ceqq[row] = type * s0[slots[k] + 1] - ag0 * dot(h->cLocal[row], u);
        sum += ceqq[row];
    }
    // The internal source has no charge state of its own; it closes the sum so that the charging
    // currents add up to zero.
    ceqq[B3SOIFD_L_SP] = -sum;
    if (selfHeat)
        ceqq[B3SOIFD_L_T] = s0[B3SOIFD_STATE_QTH + 1] - ag0 * h->cLocal[B3SOIFD_L_T][B3SOIFD_L_T] * b.delTemp;
    return true;
}

// The elements of the local nodes' entries (-1: none).
const int B3SOIFDlocalElements[B3SOIFD_LOCAL_NODES][B3SOIFD_LOCAL_NODES] = {
    { B3SOIFD_G_G, B3SOIFD_G_DP, B3SOIFD_G_SP, B3SOIFD_G_B, B3SOIFD_G_E, -1, B3SOIFD_G_T },
    { B3SOIFD_DP_G, B3SOIFD_DP_DP, B3SOIFD_DP_SP, B3SOIFD_DP_B, B3SOIFD_DP_E, -1, B3SOIFD_DP_T },
    { B3SOIFD_SP_G, B3SOIFD_SP_DP, B3SOIFD_SP_SP, B3SOIFD_SP_B, B3SOIFD_SP_E, -1, B3SOIFD_SP_T },
    { B3SOIFD_B_G, B3SOIFD_B_DP, B3SOIFD_B_SP, B3SOIFD_B_B, B3SOIFD_B_E, B3SOIFD_B_P, B3SOIFD_B_T },
    { B3SOIFD_E_G, B3SOIFD_E_DP, B3SOIFD_E_SP, B3SOIFD_E_B, B3SOIFD_E_E, -1, B3SOIFD_E_T },
    { B3SOIFD_P_G, B3SOIFD_P_DP, B3SOIFD_P_SP, B3SOIFD_P_B, B3SOIFD_P_E, B3SOIFD_P_P, B3SOIFD_P_T },
    { B3SOIFD_T_G, B3SOIFD_T_DP, B3SOIFD_T_SP, B3SOIFD_T_B, B3SOIFD_T_E, -1, B3SOIFD_T_T },
};
