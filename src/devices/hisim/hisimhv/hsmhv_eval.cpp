// HSMHVevaluateDevice: one HiSIMHV bias point. The entry test of the biases,
// the stages of hsmhv_eval.h in turn, the output record (every current,
// conductance and charge times m; the series resistances divided by it),
// the junctions, the floating-point checks and, after they pass, the
// values kept for the next call and the series resistances.
#include "devices/hisim/hisimhv/hsmhv_eval.h"

#include "devices/hisim/hisimhv/hsmhv_eval_junction.h"
#include "devices/hisim/hisimhv/hsmhv_eval_overlap.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using D = HSMHVdual;

// Ground (node 0) reads as 0 V, and so does every node while there is no circuit or no rhsOld
// vector, which lets the bias dump run at any time.
double HSMHVnodeVoltage(const CircuitRecord* circuit, int node)
{
    return circuit && circuit->rhsOld && node > 0 ? circuit->rhsOld[node] : 0.0;
}

// Serves both rejection paths of HSMHVevaluateDevice: biases refused at entry, and results refused
// by the checks. It only reads, so it leaves the device as it was.
void HSMHVbiasDump(const HSMHVbiases& b, const HSMHVinstance* here, const CircuitRecord* circuit)
{
    const int* t = here->header.terminalNodes;
    std::fprintf(stderr, "----- bias information (HiSIM)\n");
    std::fprintf(stderr, "name: %s\n", here->header.instanceName);
    std::fprintf(stderr, "states: %d\n", here->header.stateBase);
    std::fprintf(stderr, "Vdse= %.3e Vgse=%.3e Vbse=%.3e\n", b.vdse, b.vgse, b.vbse);
    std::fprintf(stderr, "Vdsi= %.3e Vgsi=%.3e Vbsi=%.3e\n", b.vds, b.vgs, b.vbs);
    std::fprintf(stderr, "vbs_jct= %12.5e vbd_jct= %12.5e\n", b.vbsJunction, b.vbdJunction);
    std::fprintf(stderr, "vd= %.3e vs= %.3e vdp= %.3e vgp= %.3e vbp= %.3e vsp= %.3e\n", HSMHVnodeVoltage(circuit, t[0]),
        HSMHVnodeVoltage(circuit, t[2]), HSMHVnodeVoltage(circuit, here->drainPrimeNode),
        HSMHVnodeVoltage(circuit, here->gatePrimeNode), HSMHVnodeVoltage(circuit, here->bodyPrimeNode),
        HSMHVnodeVoltage(circuit, here->sourcePrimeNode));
    std::fprintf(stderr, "----- bias information (end)\n");
}

// The junction current of one side with its partials by the bias and T:
// Is (e^{k v} − 1) below the knee (0 for the exponential below −34), the
// tangent above.
struct HSMHVjunctionCurrent {
    // i is the current, g its partial by the junction bias and dt its partial by temperature, all
    // for one device before the factor m.
    double i, g, dt;
};
// The bias comes in as a plain number, so the dual arithmetic carries only the partials of is, k
// and knee, and g is formed by hand. At v = knee both branches give Is (e^{k knee} − 1) with slope
// Is k e^{k knee}, so current and conductance join without a step for Newton, while the tangent
// keeps large forward biases from overflowing the exponential.
HSMHVjunctionCurrent HSMHVjunctionAt(const D& is, const D& k, const D& knee, double v)
{
    D i;
    double g;
    if (v < knee.v) {
        const D x = k * v;
        // With k = 40 and v = −1, x is −40, so e is a constant 0: the current is exactly −Is and g
        // is 0. The gmin term added by the caller then supplies the conductance.
        const D e = x.v < -34.0 ? D(0.0) : DEVdualExp(x);
        i = is * (e - 1.0);
        g = is.v * k.v * e.v;
    } else {
        const D ek = DEVdualExp(k * knee);
        const D slope = is * k * ek;
        i = is * (ek - 1.0) + slope * (v - knee);
        g = slope.v;
    }
    return { i.v, g, i.d[HSMHV_DT] };
}

// The value and four partials of q into a record's field group
// (value, Dvds, Dvgs, Dvbs, Dtemp).
void HSMHVput(const D& q, double scale, double* v, double* dvds, double* dvgs, double* dvbs, double* dt)
{
    *v = scale * q.v;
    *dvds = scale * q.d[HSMHV_DVDS];
    *dvgs = scale * q.d[HSMHV_DVGS];
    *dvbs = scale * q.d[HSMHV_DVBS];
    *dt = scale * q.d[HSMHV_DT];
}

// The positional order is value, Vbs, Vds, Vgs, T, unlike HSMHVput, which lists Vds first.
HSMHVpotentialSeed HSMHVseed(const D& x)
{
    return { x.v, x.d[HSMHV_DVBS], x.d[HSMHV_DVDS], x.d[HSMHV_DVGS], x.d[HSMHV_DT] };
}

bool HSMHVfinite(double x)
{
    return std::isfinite(x);
}

// The four floating-point checks; true when all pass.
bool HSMHVchecks(const HSMHVmodel* model, const HSMHVevaluation& e, const double* s0)
{
    // Each test adds its quantities up, since one NaN or infinity among them makes the sum
    // non-finite. No test returns early, so one call reports all the parts that fail.
    const bool info = model->HSMHV_info >= 1;
    const auto fail = [&](const char* part) {
        std::fprintf(stderr, "*** warning(HiSIM): FP-exception (%s)\n", part);
        if (info)
            std::printf("*** warning(HiSIM): FP-exception\n");
    };
    bool ok = true;
    const double cds = -(e.qDrainDvds + e.qDrainDvgs + e.qDrainDvbs);
    if (!HSMHVfinite(e.ids + e.gds + e.gm + e.gmbs + e.qDrain + cds)) {
        fail("PART-1");
        if (info)
            std::printf("Ids   = %e\nGmbs  = %e\nGds   = %e\nGm    = %e\nQd    = %e\nCds   = %e\n", e.ids, e.gmbs,
                e.gds, e.gm, e.qDrain, cds);
        ok = false;
    }
    if (!HSMHVfinite(e.isub + e.isubDvbs + e.isubDvds + e.isubDvgs)) {
        fail("PART-2");
        ok = false;
    }
    if (!HSMHVfinite(e.qGateDvgs + e.qGateDvds + e.qGateDvbs)) {
        fail("PART-3");
        ok = false;
    }
    // The junction charges come from the state vector, not from the record, so the caller has to
    // store them before it calls the checks.
    if (!HSMHVfinite(e.ibd + e.ibs + e.gbs + e.gbd + s0[HSMHV_st_qbs] + s0[HSMHV_st_qbd] + e.capbs + e.capbd)) {
        fail("PART-4");
        ok = false;
    }
    return ok;
}

void HSMHVnegativeConductance(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVbiases& b, const D& ids)
{
    // The current depends on the source node through all three biases, so the sum of the partials
    // is its sensitivity to that node with the sign reversed. That sum stands in for the drain
    // conductance when the mode is not 1.
    const double gds
        = here->block->deviceMode == 1 ? ids.d[HSMHV_DVDS] : ids.d[HSMHV_DVDS] + ids.d[HSMHV_DVGS] + ids.d[HSMHV_DVBS];
    // A NaN compares false and prints nothing here; HSMHVchecks catches it later. The warning
    // changes no value.
    if (!(ids.d[HSMHV_DVBS] < 0.0 || gds < 0.0 || ids.d[HSMHV_DVGS] < 0.0))
        return;
    std::printf("*** warning(HiSIM): Negative Conductance\n");
    std::printf(" type = %d  mode = %d\n", model->HSMHV_type, here->block->deviceMode);
    std::printf(" Vbs = %12.5e Vds = %12.5e Vgse= %12.5e\n", b.vbs, b.vds, b.vgs);
    std::printf(" Ids_dVbs   = %12.5e\n", ids.d[HSMHV_DVBS]);
    std::printf(" Ids_dVds   = %12.5e\n", gds);
    std::printf(" Ids_dVgs   = %12.5e\n", ids.d[HSMHV_DVGS]);
}

// A series resistance divided by m, floored at 1e-4 with zero partials.
void HSMHVputResistance(const HSMHVresistance& r, double m, double* v, double* dvdse, double* dvgse, double* dvbse,
    double* dvsubs, double* dt)
{
    *v = r.v / m, *dvdse = r.dvdse / m, *dvgse = r.dvgse / m, *dvbse = r.dvbse / m, *dvsubs = r.dvsubs / m;
    *dt = r.dt / m;
    // The partials go to zero with the floor because a constant does not move with bias. For
    // example, r.v = 2e-4 with m = 4 gives 5e-5, stored as 1e-4. A zero resistance ends at the
    // floor too.
    if (*v < 1e-4) {
        *v = 1e-4;
        *dvdse = *dvgse = *dvbse = *dvsubs = *dt = 0.0;
    }
}

} // namespace

// Returns ERR_IMPOSSIBLE either before any stage has run, for a non-finite bias, or after the
// record and junction charges are written, when a check fails. In the second case the previous
// solution, series resistances and conductances still hold their earlier values, as they are
// updated only past the checks.
ErrorCode HSMHVevaluateDevice(
    const HSMHVbiases* bp, HSMHVinstance* here, HSMHVblock* block, HSMHVmodel* model, CircuitRecord* circuit)
{
    const HSMHVbiases& b = *bp;
    const double sum = b.vdse + b.vgse + b.vbse + b.vds + b.vgs + b.vbs + b.vbsJunction + b.vbdJunction;
    if (!std::isfinite(sum)) {
        std::fprintf(stderr, "*** warning(HiSIM): Unacceptable Bias(es).\n");
        HSMHVbiasDump(b, here, circuit);
        return ERR_IMPOSSIBLE;
    }
    const double m = here->m;
    const HSMHVthermal th = HSMHVdeviceTemperature(model, here, circuit, b.deltemp);
    const int rmode = HSMHVresistanceMode(model, th);
    // Has to come before the previous solution is overwritten at the end, since the reuse level
    // and the bias differences are taken against it.
    const HSMHVreuse reuse = HSMHVreuseLevel(model, here, b.vbs, b.vds, b.vgs, th.temp.v);
    // Each bias starts with a unit partial in its own slot, and the stages carry the partials
    // along by the chain rule, so the conductances and capacitances below are read off, not
    // differenced.
    const D vbs = D::variable(b.vbs, HSMHV_DVBS), vds = D::variable(b.vds, HSMHV_DVDS);
    const D vgs = D::variable(b.vgs, HSMHV_DVGS);
    const HSMHVthresholdValues v = HSMHVthreshold(model, here, th, vbs, vds, vgs);
    const HSMHVpotentials p = HSMHVsurfacePotentials(model, here, th, v, vds, vgs, reuse, b);
    const HSMHVchannelValues c = HSMHVchannel(model, here, th, v, p, vds, b, rmode);
    // The record: what the checks may not change is kept aside.
    HSMHVevaluation& e = block->eval;
    // The whole record is cleared next, so the fields that must outlive a failed check are copied
    // back from here. A new field of that kind needs its own line below.
    const HSMHVevaluation kept = e;
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    std::memcpy(e.cov, kept.cov, sizeof e.cov);
    e.rdBias = kept.rdBias, e.rdBiasDvdse = kept.rdBiasDvdse, e.rdBiasDvgse = kept.rdBiasDvgse;
    e.rdBiasDvbse = kept.rdBiasDvbse, e.rdBiasDvsubs = kept.rdBiasDvsubs, e.rdBiasDtemp = kept.rdBiasDtemp;
    e.rsBias = kept.rsBias, e.rsBiasDvdse = kept.rsBiasDvdse, e.rsBiasDvgse = kept.rsBiasDvgse;
    e.rsBiasDvbse = kept.rsBiasDvbse, e.rsBiasDvsubs = kept.rsBiasDvsubs, e.rsBiasDtemp = kept.rsBiasDtemp;
    e.noiseFlicker = kept.noiseFlicker, e.noiseThermal = kept.noiseThermal;
    e.noiseInducedGate = kept.noiseInducedGate, e.noiseCorrelation = kept.noiseCorrelation;
    if (model->HSMHV_info >= 1)
        HSMHVnegativeConductance(model, here, b, c.ids);
    // 1. The drain current.
    e.ids = m * c.ids.v;
    e.gds = m * c.ids.d[HSMHV_DVDS];
    e.gm = m * c.ids.d[HSMHV_DVGS];
    e.gmbs = m * c.ids.d[HSMHV_DVBS];
    e.gmt = m * c.ids.d[HSMHV_DT];
    // 2. The intrinsic charges.
    const double area = m * here->tv.effWidthCVNf * here->tv.effLength;
    // The stages give inversion and bulk charge as magnitudes per area, and the signs are set here
    // so that the terminals sum to zero. With qi = 3, qb = 1 and qdrat = 0.4, the gate gets 4, the
    // drain −1.2, the bulk −1 and the source −1.8.
    const D qd = -(c.qdrat * c.qi);
    const D qg = c.qi + c.qb;
    const D qb = -c.qb;
    HSMHVput(qd, area, &e.qDrain, &e.qDrainDvds, &e.qDrainDvgs, &e.qDrainDvbs, &e.qDrainDtemp);
    HSMHVput(qg, area, &e.qGate, &e.qGateDvds, &e.qGateDvgs, &e.qGateDvbs, &e.qGateDtemp);
    // Only the partials of the bulk charge enter the record here; its value lands in this local.
    double qbv = 0.0;
    HSMHVput(qb, area, &qbv, &e.qBulkDvds, &e.qBulkDvgs, &e.qBulkDvbs, &e.qBulkDtemp);
    e.qSource = -area * (1.0 - c.qdrat.v) * c.qi.v;
    // 3. The gate-bulk overlap and the extrinsic charges.
    if (model->HSMHV_coadov == 1) {
        // A linear capacitor between gate and bulk, whose voltage is Vgs − Vbs. Gate and bulk
        // partials change by opposite amounts, so the source partials formed later are unaffected,
        // and each row written to cov sums to zero.
        const double cgb = m * here->bin.cgbo * here->tv.gateLength;
        e.qGate += cgb * (b.vgs - b.vbs);
        e.qGateDvgs += cgb;
        e.qGateDvbs -= cgb;
        e.qBulkDvgs -= cgb;
        e.qBulkDvbs += cgb;
        for (auto& row : e.cov)
            for (double& x : row)
                x = 0.0;
        e.cov[HSMHV_COV_G][HSMHV_COVV_G] = cgb;
        e.cov[HSMHV_COV_G][HSMHV_COVV_B] = -cgb;
        e.cov[HSMHV_COV_B][HSMHV_COVV_G] = -cgb;
        e.cov[HSMHV_COV_B][HSMHV_COVV_B] = cgb;
    }
    // Has to run before the source partials, which are the negated sum of whatever the gate, drain
    // and bulk partials hold at that point.
    HSMHVextrinsicCharges(model, here, b, block->deviceMode, &e);
    // 4. The source charge's partials close the sum.
    e.qSourceDvds = -(e.qGateDvds + e.qDrainDvds + e.qBulkDvds);
    e.qSourceDvgs = -(e.qGateDvgs + e.qDrainDvgs + e.qBulkDvgs);
    e.qSourceDvbs = -(e.qGateDvbs + e.qDrainDvbs + e.qBulkDvbs);
    e.qSourceDtemp = -(e.qGateDtemp + e.qDrainDtemp + e.qBulkDtemp);
    // 8. The threshold; the saturation voltage is not formed here.
    e.von = v.vth.v;
    // None of the sums in HSMHVchecks includes vdsat, so this NaN does not reject the bias point.
    e.vdsat = std::numeric_limits<double>::quiet_NaN();
    // 9, 10. The junctions.
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const HSMHVjunction jd = HSMHVjunctionSide(model, here, true, b.vbdJunction);
    const HSMHVjunction js = HSMHVjunctionSide(model, here, false, b.vbsJunction);
    const HSMHVjunctionCurrent id = HSMHVjunctionAt(th.isD, th.slope, th.kneeD, b.vbdJunction);
    const HSMHVjunctionCurrent is = HSMHVjunctionAt(th.isS, th.slope, th.kneeS, b.vbsJunction);
    e.ibd = m * id.i, e.gbd = m * id.g, e.ibdDtemp = m * id.dt;
    e.ibs = m * is.i, e.gbs = m * is.g, e.ibsDtemp = m * is.dt;
    e.capbd = m * jd.c, e.capbs = m * js.c;
    // Stored ahead of the checks because the last of them reads both charges.
    s0[HSMHV_st_qbs] = m * js.q;
    s0[HSMHV_st_qbd] = m * jd.q;
    // Adds a conductance of m times gmin across each junction, to current and slope alike so that
    // they stay consistent. With gmin = 1e-12, m = 2 and a bias of −5 V, the current changes by
    // −1e-11 A.
    const double g = m * circuit->gmin;
    e.ibs += g * b.vbsJunction, e.ibd += g * b.vbdJunction, e.gbs += g, e.gbd += g;
    // The printer's values.
    e.tableGds = e.gds, e.tableGm = e.gm, e.tableGmbs = e.gmbs;
    // The source capacitance is the negated sum because raising the source lowers Vds, Vgs and Vbs
    // together.
    e.tableCgg = e.qGateDvgs, e.tableCgd = e.qGateDvds, e.tableCgs = -(e.qGateDvds + e.qGateDvgs + e.qGateDvbs);
    e.tableCdg = e.qDrainDvgs, e.tableCbg = e.qBulkDvgs;
    if (!HSMHVchecks(model, e, s0)) {
        HSMHVbiasDump(b, here, circuit);
        return ERR_IMPOSSIBLE;
    }
    // After the checks: the noise values (no noise branch is formed here),
    // the previous solution, the external-bias partials and the resistances.
    e.noiseFlicker = e.noiseThermal = e.noiseInducedGate = e.noiseCorrelation = 0.0;
    HSMHVprevious& prev = here->previous;
    // The last solution moves to the older slot before the new one replaces it; in the other order
    // both slots would hold the same point. On a first evaluation there is nothing to move. The
    // older potentials lose their temperature partials.
    if (block->evaluationCount >= 1) {
        prev.vbsc2 = prev.vbsc, prev.vdsc2 = prev.vdsc, prev.vgsc2 = prev.vgsc, prev.mode2 = prev.mode;
        prev.ps02 = prev.ps0, prev.pds2 = prev.pds;
        prev.ps02.dt = prev.pds2.dt = 0.0;
    }
    prev.vbsc = b.vbs, prev.vdsc = b.vds, prev.vgsc = b.vgs, prev.mode = block->deviceMode;
    prev.temp = th.temp.v;
    prev.ps0 = HSMHVseed(p.ps0);
    prev.pds = HSMHVseed(p.pds);
    // The external biases reach the current only through the drift resistance, hence the product
    // of two sensitivities. With Ids = 1e-3 and Vds = 5, idsDrdrift is −2e-7, and a rdriftDvdse of
    // 10 gives −2e-6 times m. The products are zero outside resistance modes 2 and 3.
    e.idsDvdse = m * c.idsDrdrift * c.rdriftDvdse;
    e.idsDvgse = m * c.idsDrdrift * c.rdriftDvgse;
    e.idsDvbse = m * c.idsDrdrift * c.rdriftDvbse;
    // Starts at zero, so in modes 0 and 2 both recorded resistances come out at the 1e-4 floor.
    HSMHVseries r {};
    if (rmode == 1 || rmode == 3)
        r = HSMHVseriesResistances(model, here, th, b, block->deviceMode);
    HSMHVputResistance(
        r.rd, m, &e.rdBias, &e.rdBiasDvdse, &e.rdBiasDvgse, &e.rdBiasDvbse, &e.rdBiasDvsubs, &e.rdBiasDtemp);
    HSMHVputResistance(
        r.rs, m, &e.rsBias, &e.rsBiasDvdse, &e.rsBiasDvgse, &e.rsBiasDvbse, &e.rsBiasDvsubs, &e.rsBiasDtemp);
    const bool thermal = model->HSMHV_cothrml != 0;
    // Uses the resistance before the floor: 20 ohm with m = 4 is recorded as 5 ohm and gives 0.2
    // S. A zero resistance gives conductance 0, which avoids the division.
    here->drainConductance = thermal && r.rd.v > 0.0 ? m / r.rd.v : 0.0;
    here->sourceConductance = thermal && r.rs.v > 0.0 ? m / r.rs.v : 0.0;
    return ERR_OK;
}
