// The per-instance evaluation of the B4SOI load: the bias stage, the
// device temperature, the orientation, the model core, the channel, body
// and gate currents, the terminal stage, the charges (intrinsic,
// junction, backgate, overlap, assembled), then the last stage
// (integration and stamp values). It writes only its instance and state
// slots.
#include "devices/soi/b4soi/b4soi_eval.h"

#include "devices/soi/b4soi/b4soi_bias.h"
#include "devices/soi/b4soi/b4soi_channel.h"
#include "devices/soi/b4soi/b4soi_currents.h"
#include "devices/soi/b4soi/b4soi_finish.h"
#include "devices/soi/b4soi/b4soi_intrinsic.h"
#include "devices/soi/b4soi/b4soi_junction_charge.h"

namespace {

using D = B4SOIdual;
using I = B4SOIinstance;
using M = B4SOImodel;

// A diffusion term with only its slopes in its own junction voltage (the
// body variable) and the temperature.
D B4SOIjunctionSlopes(const D& x)
{
    D y(x.v);
    y.d[B4SOI_VAR_B] = x.d[B4SOI_VAR_B];
    y.d[B4SOI_VAR_T] = x.d[B4SOI_VAR_T];
    return y;
}

// The charges of a full evaluation, assembled for the integration.
B4SOIcharges B4SOIchargeStage(const M* m, I* h, const B4SOIvoltages& v, const B4SOIdeviceTemp& t,
    const B4SOIcore& core, const B4SOIcurrents& cur, const D& vds, const D& vgs, bool selfheat)
{
    B4SOIcharges q {};
    const B4SOIintrinsic in = B4SOIintrinsicCharges(m, h, t, core, { vds, vgs, true, selfheat });
    if (h->soimod != 2) {
        // The instance's own junctions: the body network's sides with
        // rbodymod; the diffusion terms turned back from the orientation.
        const bool forward = h->mode > 0;
        const D vjs = D::variable(h->rbodymod ? v.vsbs : v.vbs, B4SOI_VAR_B);
        const D vjd = D::variable(h->rbodymod ? v.vdbd : v.vbd, B4SOI_VAR_B);
        const D& diffS = forward ? cur.diffusionS : cur.diffusionD;
        const D& diffD = forward ? cur.diffusionD : cur.diffusionS;
        const B4SOIjunctionQ j
            = B4SOIjunctionCharges(m, h, t.T, vjs, vjd, B4SOIjunctionSlopes(diffS), B4SOIjunctionSlopes(diffD));
        q.qjs = j.qjs, q.qjd = j.qjd;
    } else {
        h->cjsb = h->cjdb = 0.0;
    }
    B4SOIbackgateCharges(m, h, v);
    q.qgate = in.qgate.v, q.qbody = in.qbody.v, q.qdrn = in.qdrn.v, q.qsub = in.qsub.v;
    double qgdo = 0.0, qgso = 0.0;
    B4SOIoverlapCharges(h, v, &qgdo, &qgso);
    B4SOIassembleCharges(h, v, qgdo, qgso, &q);
    return q;
}

} // namespace

ErrorCode B4SOIevalInstance(B4SOIinstance* h, CircuitRecord* c)
{
    const auto* m = reinterpret_cast<const M*>(h->head.header.model);
    B4SOIvoltages v {};
    B4SOIbiasFlags flags {};
    const B4SOIbiasPath path = B4SOIbias(m, h, c, &v, &flags);
    B4SOIcharges charges {};
    if (path == B4SOIbiasPath::Evaluate) {
        const bool selfheat = flags.selfheat != 0;
        const B4SOIdeviceTemp t = B4SOIdeviceTemperature(m, h, c->temp, v.delTemp, selfheat);
        h->deviceTemp = t.T.v;
        const B4SOIoriented o = B4SOIorient(h, v);
        B4SOIcoreInputs ci {};
        ci.Vgs = D::variable(o.Vgs, B4SOI_VAR_G);
        ci.Vds = D::variable(o.Vds, B4SOI_VAR_D);
        ci.Vbs = D::variable(o.Vbs, B4SOI_VAR_B);
        ci.Ves = D::variable(o.Ves, B4SOI_VAR_E);
        ci.Vps = D::variable(o.Vps, B4SOI_VAR_P);
        ci.selfheat = selfheat;
        const B4SOIcore core = B4SOImodelCore(m, h, t, ci);
        const B4SOIchannelInputs chi { ci.Vds, core.Vgsteff, core.Vgst2Vtm, core.Abulk, core.Vdsat, core.EsatL,
            core.Lambda, core.WVCoxRds, core.Rds, t.thetaRout, core.Vbseff, core.Weff, core.ueff, core.Fp,
            core.Leff };
        const B4SOIchannel ch = B4SOIchannelCurrent(m, h, chi);
        // The junction voltages: the body's, or the body network's sides.
        const D vbsJ = h->rbodymod ? D::variable(o.vbsJct, B4SOI_VAR_B) : core.Vbs;
        const D vbdJ = h->rbodymod ? D::variable(o.vbdJct, B4SOI_VAR_B) : core.Vbs - ci.Vds;
        const B4SOIcurrentInputs cin { vbsJ, vbdJ, ci.Vgs, ci.Vgs - ci.Vds, ci.Vgs - ci.Vps, ci.Vds, ch.Ids };
        const B4SOIcurrents cur = B4SOIbodyCurrents(m, h, t, core, cin);
        B4SOIterminalInputs ti {};
        ti.Vds = o.Vds, ti.Vgs = o.Vgs, ti.Vbs = core.Vbs.v, ti.Vbd = o.Vbd, ti.Ves = o.Ves, ti.Vps = o.Vps;
        ti.Vbp = core.Vbp.v, ti.delTemp = v.delTemp, ti.VbsJct = vbsJ.v, ti.VbdJct = vbdJ.v;
        ti.vgs = v.vgs, ti.vgd = v.vgs - v.vds, ti.vbs = v.vbs, ti.vbd = v.vbd, ti.vses = v.vses, ti.vdes = v.vdes;
        ti.vds = v.vds;
        ti.Rs0 = t.rs0.v, ti.Rswmin = t.rswmin.v, ti.Rd0 = t.rd0.v, ti.Rdwmin = t.rdwmin.v;
        ti.vfbsd = h->sizeParams->vfbsd;
        ti.Ids = ch.Ids, ti.Ic = cur.Ic, ti.Ibs = cur.Ibs, ti.Ibd = cur.Ibd, ti.Igidl = cur.Igidl;
        ti.Igisl = cur.Igisl, ti.Iii = cur.Iii, ti.Igb = cur.Igb, ti.beta = ch.beta, ti.idovvds = ch.idovvds;
        ti.Vgsteff = core.Vgsteff.v, ti.inversionFactor = ch.inversionFactor.v, ti.Leff = core.Leff;
        B4SOIterminalStage(m, h, ti);
        if (flags.chargeNeeded)
            charges = B4SOIchargeStage(m, h, v, t, core, cur, ci.Vds, ci.Vgs, selfheat);
        else
            h->qse = h->gcse = h->qde = h->gcde = 0.0;
    }
    return B4SOIfinish(m, h, c, v, flags, path, charges);
}
