// The level-1 MOSFET's distortion: the setup mode fills every instance's
// coefficient block at the operating point (the drain current from the
// square law's closed-form derivatives below, the junction and gate
// branches from the family's closed forms), and the product modes are the
// family's (mos_disto.h).
//
// Controlling variables x = vgs, y = vbs, z = vds (against S'). The body
// effect enters through von(u) = tVbi + gamma sarg(u), u = vbs (vbd when
// reversed), with b1, b2, b3 its first three derivatives in u:
//   u <= 0:  sarg = sqrt(tPhi - u), b1 = -gamma / (2 sarg),
//            b2 = b1 / (2 sarg^2), b3 = 1.5 b2 / sarg^2;
//   u > 0:   the tangent sqrt(tPhi) - u / (2 sqrt(tPhi)): b1 = -gamma / (2 sqrt(tPhi)),
//            b2 = b3 = 0 (b1 = 0 too where sarg is clipped at 0).
// The gate charges follow the capacitances the load integrates, twice the
// Meyer half-values: in -tPhi/2 < vgst <= 0, Cgs = (2/3) Cox (1 + 2 vgst / tPhi)
// and Cgb = -Cox vgst / tPhi, so qgs has c2 = Cox / (1.5 tPhi) and qgb
// c2 = -Cox / (2 tPhi).
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_disto.h"

#include <algorithm>
#include <cmath>

namespace {

struct Mos1BodyDerivatives {
    double sarg, b1, b2, b3;
};

Mos1BodyDerivatives MOS1bodyDerivatives(double tPhi, double gamma, double u)
{
    Mos1BodyDerivatives b {};
    if (u <= 0.0) {
        b.sarg = std::sqrt(tPhi - u);
        if (gamma != 0.0) {
            b.b1 = -gamma / (2.0 * b.sarg);
            b.b2 = b.b1 / (2.0 * b.sarg * b.sarg);
            b.b3 = 1.5 * b.b2 / (b.sarg * b.sarg);
        }
        return b;
    }
    const double s0 = std::sqrt(tPhi);
    b.sarg = s0 - u / (2.0 * s0);
    b.b1 = gamma != 0.0 ? -gamma / (2.0 * s0) : 0.0;
    if (b.sarg <= 0.0) {
        b.sarg = 0.0;
        b.b1 = 0.0;
    }
    return b;
}

// Step 7: the derivatives by region.
MosDrainDerivatives MOS1drainDerivatives(
    double beta, double betap, double lambda, double vgst, double vdsm, const Mos1BodyDerivatives& b)
{
    MosDrainDerivatives d {};
    if (vgst <= 0.0)
        return d;
    const double lb = lambda * beta;
    if (vgst <= vdsm) {
        d.d2[MOS_XX] = betap;
        d.d2[MOS_YY] = betap * (b.b1 * b.b1 - vgst * b.b2);
        d.d2[MOS_XY] = -betap * b.b1;
        d.d2[MOS_YZ] = -lb * vgst * b.b1;
        d.d2[MOS_XZ] = lb * vgst;
        d.d3[MOS_YYY] = 3.0 * betap * b.b1 * b.b2 - betap * vgst * b.b3;
        d.d3[MOS_XXZ] = lb;
        d.d3[MOS_YYZ] = lb * (b.b1 * b.b1 - vgst * b.b2);
        d.d3[MOS_XYY] = -betap * b.b2;
        d.d3[MOS_XYZ] = -lb * b.b1;
        return d;
    }
    d.d2[MOS_YY] = -vdsm * betap * b.b2;
    d.d2[MOS_ZZ] = 2.0 * lb * (vgst - vdsm) - betap;
    d.d2[MOS_YZ] = -(betap + lb * vdsm) * b.b1;
    d.d2[MOS_XZ] = betap + lb * vdsm;
    d.d3[MOS_YYY] = -vdsm * betap * b.b3;
    d.d3[MOS_ZZZ] = -3.0 * lb;
    d.d3[MOS_YYZ] = -(betap + lb * vdsm) * b.b2;
    d.d3[MOS_XZZ] = 2.0 * lb;
    d.d3[MOS_YZZ] = -2.0 * lb * b.b1;
    return d;
}

void MOS1instanceCoefficients(const Mos1Model* model, Mos1Instance* here, const CircuitRecord* circuit)
{
    const int type = model->channelType;
    const MosScaled& s = here->scaled;
    const auto [bias, vbd, vgd, normal] = MOSdistortionBias(model, here, circuit);
    const Mos1BodyDerivatives body = MOS1bodyDerivatives(here->tPhi, model->gamma, normal ? bias.vbs : vbd);
    const double von = type * here->tVbi + model->gamma * body.sarg;
    const double vgst = (normal ? bias.vgs : vgd) - von;
    const double vdsat = std::max(vgst, 0.0);
    const double vdsm = here->conductionMode * bias.vds;
    const double betap = s.beta * (1.0 + model->lambda * vdsm);
    const MosDrainDerivatives d = MOS1drainDerivatives(s.beta, betap, model->lambda, vgst, vdsm, body);
    here->disto.drain = MOSdrainCoefficients(d, normal, type);

    MOSgateChargeCoefficients(&here->disto, vgst, vdsat, vdsm, here->tPhi, s.cox, normal, type);
}

} // namespace

ErrorCode MOS1distortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    return MOSlevelDistortion<Mos1Model, Mos1Instance, MOS1instanceCoefficients>(mode, head, circuit);
}
