// The level-2 MOSFET's real load: the terminal voltages for the circuit's
// mode (initialisation, prediction, bypass, limiting), the bulk junction
// currents, the drain current of mos2_current.h, the junction and Meyer
// charges and their integration, and the companion stamps.
#include "devices/mos/mos2/mos2_current.h"

#include "devices/mos/common/mos_load.h"

namespace {

// The drain current and its conductances (mos2_current.h);
// gives cdrain.
[[gnu::always_inline]] inline double MOS2channel(
    const Mos2Model* model, Mos2Instance* here, const MosScaled& s, const MosVoltages& v)
{
    here->conductionMode = v.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const Mos2CurrentInput in { model, here->tPhi, here->tVbi, here->tPb, s.leff, s.beta, s.cox, here->vt, here->m,
        here->w };
    const Mos2Current<double> c
        = MOS2drainCurrent<double>(in, normal ? v.vbs : v.vbd, normal ? v.vds : -v.vds, normal ? v.vgs : v.vgd);
    return MOSkeepChannel(model, here, c);
}

// The level-2 load integrates the junction charges in a transient only and
// takes the stored Meyer halves twice only at the transient's operating
// point.
struct Mos2LoadTraits {
    using Model = Mos2Model;
    using Instance = Mos2Instance;
    static constexpr int OFF = MOS2_OFF;
    static constexpr bool INTEGRATES_AT_INIT_TRANSIENT = false;
    static constexpr bool DOUBLES_AT_SMALL_SIGNAL = false;
    static double channel(const Mos2Model* model, Mos2Instance* here, const MosScaled& s, const MosVoltages& v)
    {
        return MOS2channel(model, here, s, v);
    }
    static bool perturbed(const Mos2Instance* here)
    {
        return DEVgiven(here->given, MOS2_SENS_PERTURBED);
    }
};

} // namespace

ErrorCode MOS2load(ModelHeader* head, CircuitRecord* circuit)
{
    return MOSload<Mos2LoadTraits>(head, circuit, MOS_LEVEL_LOAD_EXTENT);
}
