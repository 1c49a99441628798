// The level-2 JFET's real load: the group's load frame
// (bipolar/common/fet_load.h) with its drain current, split gate charges
// and drain-source capacitance.
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/bipolar/common/fet_load.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

namespace {

struct Jfet2Kind : FetJunctionKind<Jfet2Model, Jfet2Instance, JFET2_OFF> {
    static void currents(const Jfet2Model* model, const Jfet2Instance* here, CircuitRecord* circuit, double vgs,
        double vgd, FetPoint* p)
    {
        Jfet2Junctions j {};
        double cgs = 0.0;
        double cgd = 0.0;
        double cdrain = 0.0;
        // vgs - vgd is vds, and the channel equations need it nonnegative, so the sign picks which
        // end goes first; zero counts as forward.
        if (vgs - vgd >= 0.0) {
            cdrain = JFET2drainCurrent(here, model, circuit, vgs, vgd, &j, &p->gm, &p->gds);
            cgs = j.cgA;
            p->ggs = j.ggA;
            cgd = j.cgB;
            p->ggd = j.ggB;
        } else {
            // The channel's ends exchanged; gm and gds back in the node frame.
            double gm = 0.0;
            double gds = 0.0;
            cdrain = -JFET2drainCurrent(here, model, circuit, vgd, vgs, &j, &gm, &gds);
            // Junction A belongs to the first voltage passed, here vgd, so its current and
            // conductance go to the drain side.
            cgd = j.cgA;
            p->ggd = j.ggA;
            cgs = j.cgB;
            p->ggs = j.ggB;
            // With the current negated and vgd = vgs - vds, the derivative in vds at fixed vgs is
            // gds + gm, and the one in vgs at fixed vds is -gm: local gm = 2 and gds = 0.5 become
            // -2 and 2.5.
            p->gds = gds + gm;
            p->gm = -gm;
        }
        p->cg = cgs + cgd;
        p->cgd = cgd;
        // The gate-drain junction current enters at the gate and leaves at the drain, so it is
        // subtracted from the channel current.
        p->cd = cdrain - cgd;
    }

    static FetCharges charges(
        const Jfet2Model* model, const Jfet2Instance* here, CircuitRecord* circuit, double vgs, double vgd)
    {
        return JFET2charges(model, here, circuit, vgs, vgd);
    }

    static double drainSourceCapacitance(const Jfet2Model* model, const Jfet2Instance* here)
    {
        return model->cds * here->area;
    }
};

} // namespace

ErrorCode JFET2load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Jfet2Model, Jfet2Instance>(
        head, [circuit](const Jfet2Model* model, Jfet2Instance* here) {
            return FETloadInstance<Jfet2Kind>(model, here, circuit);
        });
}
