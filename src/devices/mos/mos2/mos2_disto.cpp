// The level-2 MOSFET's distortion: the setup mode fills every instance's
// coefficient block at the operating point (the drain current is the
// load's own law of mos2_current.h run with derivative records, so the
// two cannot drift; the junction and gate branches use the family's
// closed forms), and the product modes are the family's (mos_disto.h).
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/mos/common/mos_disto.h"
#include "devices/mos/common/mos_partials.h"
#include "devices/mos/mos2/mos2_current.h"

namespace {

// Steps 4 and 5: the drain current record in the conduction mode's
// voltages p = vgs, q = vbs, r = vds. At vds = 0 the law gives no current
// but the channel conductance G: the record is then G r to third order
// (dI/dr = G, d2I/dr2 = dG/dr, d3I/dr3 = d2G/dr2).
MosPartials MOS2currentRecord(
    const Mos2CurrentInput& in, double lvbs, double lvds, double lvgs, Mos2Current<MosPartials>* out)
{
    *out = MOS2drainCurrent<MosPartials>(in, MOSseed(lvbs, 1), MOSseed(lvds, 2), MOSseed(lvgs, 0));
    if (lvds > 1e-10)
        return out->cdrain;
    return MOSchannelRecord(out->gds.r);
}

void MOS2instanceCoefficients(const Mos2Model* model, Mos2Instance* here, const CircuitRecord* circuit)
{
    const int type = model->channelType;
    const MosScaled& s = here->scaled;
    const double vt = here->vt;
    const auto [bias, vbd, vgd, normal] = MOSdistortionBias(model, here, circuit);
    const double lvgs = normal ? bias.vgs : vgd;
    const double lvds = here->conductionMode * bias.vds;
    const Mos2CurrentInput in { model, here->tPhi, here->tVbi, here->tPb, s.leff, s.beta, s.cox, vt, here->m, here->w };
    Mos2Current<MosPartials> law;
    const MosPartials current = MOS2currentRecord(in, normal ? bias.vbs : vbd, lvds, lvgs, &law);
    here->disto.drain = MOSdrainCoefficients(MOSdrainDerivatives(current.r), normal, type);

    MOSgateChargeCoefficients(
        &here->disto, lvgs - MOS2value(law.von), MOS2value(law.vdsat), lvds, here->tPhi, s.cox, normal, type);
}

} // namespace

ErrorCode MOS2distortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    return MOSlevelDistortion<Mos2Model, Mos2Instance, MOS2instanceCoefficients>(mode, head, circuit);
}
