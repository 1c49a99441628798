// The level-1 MOSFET's real load: the terminal voltages for the circuit's
// mode (initialisation, prediction, bypass, limiting), the bulk junction
// currents, the square-law drain current, the junction and Meyer charges
// and their integration, and the companion stamps.
//
// Drain current in the n-channel form, with vgst = vgs - von, vdsm the
// drain-source voltage of the conduction mode and Beta = kp' m w / Leff:
//   cut-off    vgst <= 0:      id = 0
//   saturation vgst <= vdsm:   id = Beta (1 + lambda vdsm) vgst^2 / 2
//   linear:                    id = Beta (1 + lambda vdsm) vdsm (vgst - vdsm / 2)
// with von = tVbi + gamma sarg, sarg = sqrt(tPhi - vbs) (vbs <= 0) and its
// tangent sqrt(tPhi) - vbs / (2 sqrt(tPhi)) above, clipped at 0; gmbs is
// gm times d sarg / d vbs of the form in use.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/mos/common/mos_load.h"

#include <algorithm>
#include <cmath>

namespace {

// The drain current's conductances, von and vdsat; gives the channel
// current cdrain.
[[gnu::always_inline]] inline double MOS1drainCurrent(
    const Mos1Model* model, Mos1Instance* here, const MosScaled& s, const MosVoltages& v)
{
    here->conductionMode = v.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const Mos1Body body = MOS1body(here->tPhi, model->gamma, normal ? v.vbs : v.vbd);
    const double von = model->channelType * here->tVbi + model->gamma * body.sarg;
    const double vgst = (normal ? v.vgs : v.vgd) - von;
    const double vdsm = here->conductionMode * v.vds;
    double cdrain = 0.0;
    if (vgst <= 0.0) {
        here->gm = 0.0;
        here->gds = 0.0;
        here->gmbs = 0.0;
    } else {
        const double lambda = model->lambda;
        const double betap = s.beta * (1.0 + lambda * vdsm);
        if (vgst <= vdsm) {
            cdrain = betap * vgst * vgst * 0.5;
            here->gm = betap * vgst;
            here->gds = lambda * s.beta * vgst * vgst * 0.5;
        } else {
            cdrain = betap * vdsm * (vgst - vdsm * 0.5);
            here->gm = betap * vdsm;
            here->gds = betap * (vgst - vdsm) + lambda * s.beta * vdsm * (vgst - vdsm * 0.5);
        }
        here->gmbs = here->gm * body.factor;
    }
    here->von = model->channelType * von;
    here->vdsat = model->channelType * std::max(vgst, 0.0);
    return cdrain;
}

// The level-1 load integrates the junction charges from the first
// transient point (without UIC) and doubles the stored Meyer halves at the
// small-signal initialisation.
struct Mos1LoadTraits {
    using Model = Mos1Model;
    using Instance = Mos1Instance;
    static constexpr int OFF = MOS1_OFF;
    static constexpr bool INTEGRATES_AT_INIT_TRANSIENT = true;
    static constexpr bool DOUBLES_AT_SMALL_SIGNAL = true;
    static double channel(const Mos1Model* model, Mos1Instance* here, const MosScaled& s, const MosVoltages& v)
    {
        return MOS1drainCurrent(model, here, s, v);
    }
};

} // namespace

ErrorCode MOS1load(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSload<Mos1LoadTraits>(head, circuit, MOS_LEVEL_LOAD_EXTENT);
}
