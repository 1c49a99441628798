// The JFET's real load: the group's load frame (bipolar/common/fet_load.h)
// with the JFET's gate junctions, drain current and depletion charges.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "devices/bipolar/common/fet_load.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

namespace {

// The load frame takes this type as a template argument and calls its static functions. Both scale
// by area alone; the multiplier m is not applied here.
struct JfetKind : FetJunctionKind<JfetModel, JfetInstance, JFET_OFF> {
    static void currents(const JfetModel* model, const JfetInstance* here, CircuitRecord* circuit, double vgs,
        double vgd, FetPoint* p)
    {
        const double betaA = model->beta * here->area;
        // The lambda binds the model and the scaled beta, so the group's code needs to supply only
        // vgst and vds.
        FETjunctionChannel(vgs, vgd, DEVthermalVoltage(here->temp), here->satCurrentT * here->area, circuit->gmin,
            false, model->vto, [&](double vgst, double vds) { return JFETchannel(model, betaA, vgst, vds); }, p);
    }

    static FetCharges charges(const JfetModel* model, const JfetInstance* here, CircuitRecord*, double vgs, double vgd)
    {
        // Both junctions share one potential and one corner, so they differ only in their
        // zero-bias capacitance and their voltage.
        const double czgs = here->cgsT * here->area;
        const double czgd = here->cgdT * here->area;
        const double pb = here->gatePotentialT;
        const double corner = here->depletionCorner;
        const DevCharge gs = DEVdepletionAdd({}, vgs, czgs, pb, 0.5, corner, czgs * here->capFactor1,
            model->capFactor2, model->capFactor3);
        const DevCharge gd = DEVdepletionAdd({}, vgd, czgd, pb, 0.5, corner, czgd * here->capFactor1,
            model->capFactor2, model->capFactor3);
        return { gs.charge, gs.capacitance, gd.charge, gd.capacitance };
    }
};

} // namespace

JfetChannel JFETchannel(const JfetModel* model, double betaA, double vgst, double vds)
{
    // At or below threshold the current and both derivatives are zero.
    if (vgst <= 0.0)
        return {};
    const double b = model->b;
    const double bf = model->dopingTailFactor;
    const double lambda = model->lambda;
    const double betap = betaA * (1.0 + lambda * vds);
    // The two regions meet without a step: at vgst = vds both give cpart = vgst^2 (b + bf vgst),
    // and gm and gds agree as well. With b = 1, bf = 0, lambda = 0 and betaA = 1e-4, vgst = 2 and
    // vds = 1 give apart = 2, cpart = 3, id = 3e-4 and gm = gds = 2e-4.
    if (vgst >= vds) {
        const double apart = 2.0 * b + 3.0 * bf * (vgst - vds);
        const double cpart = vds * (vds * (bf * vds - b) + vgst * apart);
        return { betap * cpart, betap * vds * (apart + 3.0 * bf * vgst),
            betap * (vgst - vds) * apart + betaA * lambda * cpart };
    }
    // Here cpart does not depend on vds, so gds comes from the lambda factor alone and is zero
    // when lambda is zero.
    const double c = vgst * bf;
    const double cpart = vgst * vgst * (b + c);
    return { betap * cpart, betap * vgst * (2.0 * b + 3.0 * c), lambda * betaA * cpart };
}

ErrorCode JFETload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const JfetModel, JfetInstance>(head, [circuit](const JfetModel* model, JfetInstance* here) {
        return FETloadInstance<JfetKind>(model, here, circuit);
    });
}
