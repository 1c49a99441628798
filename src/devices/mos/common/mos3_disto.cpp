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
    MosPartials current;
    const PartialsRecord& g = out->gds.r;
    current.r.d1_r = g.value;
    current.r.d2_r2 = g.d1_r;
    current.r.d3_r3 = g.d2_r2;
    return current;
}

void MOS3instanceCoefficients(const Mos3Model* model, Mos3Instance* here, const CircuitRecord* circuit)
{
    const int type = model->channelType;
    const Mos3Scaled& s = here->scaled;
    const double vt = here->vt;
    const MosBias bias = MOSbias(type, here->head, circuit->rhsOld);
    const double vbd = bias.vbs - bias.vds;
    const double vgd = bias.vgs - bias.vds;
    MosDistortion& c = here->disto;

    MOSjunctionCurrentCoefficients(bias.vbs, s.sourceSatCur, vt, type, &c.ibsCoef2, &c.ibsCoef3);
    MOSjunctionCurrentCoefficients(vbd, s.drainSatCur, vt, type, &c.ibdCoef2, &c.ibdCoef3);

    here->conductionMode = bias.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const double lvgs = normal ? bias.vgs : vgd;
    const double lvbs = normal ? bias.vbs : vbd;
    const double lvds = here->conductionMode * bias.vds;
    const Mos3CurrentInput in { model, here->tPhi, here->tVbi, here->tSurfMob, &s, vt, here->m, true };
    Mos3Current<MosPartials> law;
    const MosPartials current = MOS3currentRecord(in, lvgs, lvbs, lvds, here, &law);
    c.drain = MOSdrainCoefficients(MOSdrainDerivatives(current.r), normal, type);

    const MosJunctionCharge source { here->cbs0, here->cbssw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapS2 };
    const MosJunctionCharge drain { here->cbd0, here->cbdsw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapD2 };
    MOSjunctionChargeCoefficients(source, bias.vbs, type, &c.qbsCoef2, &c.qbsCoef3);
    MOSjunctionChargeCoefficients(drain, vbd, type, &c.qbdCoef2, &c.qbdCoef3);
    MOSgateChargeCoefficients(
        &c, lvgs - MOS3value(law.von), MOS3value(law.vdsat), lvds, here->tPhi, s.cox, normal, type);
}

} // namespace

ErrorCode MOS9distortionSetup(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos3Model, Mos3Instance>(head,
        [circuit](const Mos3Model* model, Mos3Instance* here) { MOS3instanceCoefficients(model, here, circuit); });
}

ErrorCode MOS9distortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    return MOSdistortion<Mos3Model, Mos3Instance>(mode, head, circuit, MOS9distortionSetup);
}
