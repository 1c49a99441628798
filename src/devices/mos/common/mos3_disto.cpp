// The distortion of the level-3 and level-9 MOSFETs: the setup mode fills
// every instance's coefficient block at the operating point (the drain
// current is the load's own law of mos3_current.h run with derivative
// records, always in the form the load takes under badmos3; the junction
// and gate branches use the family's closed forms), and the product modes
// are the family's (mos_disto.h).
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_disto.h"
#include "devices/mos/common/mos_partials.h"
#include "devices/mos/common/mos3_current.h"

namespace {

// The drain current record in the conduction mode's voltages p = vgs,
// q = vbs, r = vds. At vdsx = 0 the law gives no current but the channel
// conductance G: the record is then G r to third order (dI/dr = G,
// d2I/dr2 = dG/dr, d3I/dr3 = d2G/dr2), and the instance's gds is G.
MosPartials MOS3currentRecord(
    const Mos3CurrentInput& in, double p, double q, double r, Mos3Instance* here, Mos3Current<MosPartials>* out)
{
    *out = MOS3drainCurrent<MosPartials>(in, MOSseed(p, 0), MOSseed(q, 1), MOSseed(r, 2));
    if (!out->channelOnly)
        return out->cdrain;
    here->gds = MOS3value(out->gds);
    return MOSchannelRecord(out->gds.r);
}

void MOS3instanceCoefficients(const Mos3Model* model, Mos3Instance* here, const CircuitRecord* circuit)
{
    const int type = model->channelType;
    const Mos3Scaled& s = here->scaled;
    const double vt = here->vt;
    const auto [bias, vbd, vgd, normal] = MOSdistortionBias(model, here, circuit);
    const double lvgs = normal ? bias.vgs : vgd;
    const double lvbs = normal ? bias.vbs : vbd;
    const double lvds = here->conductionMode * bias.vds;
    const Mos3CurrentInput in { model, here->tPhi, here->tVbi, here->tSurfMob, &s, vt, here->m, true };
    Mos3Current<MosPartials> law;
    const MosPartials current = MOS3currentRecord(in, lvgs, lvbs, lvds, here, &law);
    here->disto.drain = MOSdrainCoefficients(MOSdrainDerivatives(current.r), normal, type);

    MOSgateChargeCoefficients(
        &here->disto, lvgs - MOS3value(law.von), MOS3value(law.vdsat), lvds, here->tPhi, s.cox, normal, type);
}

} // namespace

ErrorCode MOS9distortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    return MOSlevelDistortion<Mos3Model, Mos3Instance, MOS3instanceCoefficients>(mode, head, circuit);
}
