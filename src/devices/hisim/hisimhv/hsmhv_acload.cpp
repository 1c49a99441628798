// The HiSIMHV small-signal and pole-zero loads: each instance adds the
// conductances and capacitances its load stored in the small-signal
// initialisation, G + j omega C or G + s C, from the stream of nonzero
// entries beside the DC load's elements (hsmhv_stamp.cpp). They also stamp the (bP, d) conductance and, in the
// pole-zero form, the substrate column, which the DC load stamps: without
// them a drift-region substrate current or a substrate node would give the
// small-signal analyses a circuit other than the one whose operating point
// they use.
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "devices/common/dev_visit.h"

ErrorCode HSMHVloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    return DEVvisitModels<HSMHVmodel>(head, [omega](HSMHVmodel* model) {
        return HSMHVvisitAhead(model, [omega](HSMHVinstance* here) {
            HSMHVstampSmallSignal(here, 0.0, omega);
            return ERR_OK;
        });
    });
}

ErrorCode HSMHVpzLoad(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return DEVvisitModels<HSMHVmodel>(head, [s](HSMHVmodel* model) {
        return HSMHVvisitAhead(model, [s](HSMHVinstance* here) {
            HSMHVstampSmallSignal(here, s->real, s->imag);
            return ERR_OK;
        });
    });
}
