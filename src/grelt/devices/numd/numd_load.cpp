// The numerical diode's part of the load (numerical_load.h does the
// rest): vd to the last node's potential, and the terminal current and
// conductance; the limiter, starting value and stamps are the diodes'
// shared ones (diode_load.h).
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/diode_load.h"
#include "grelt/devices/common/numerical_load.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_projection.h"
#include "grelt/oned/one_small_signal.h"

namespace {

void NUMDsetBias(NUMDinstance* here, const double* v)
{
    OneDimNode* last = here->device->elements[here->device->nodeCount - 1]->rightNode;
    last->psi = last->psiEquil - v[0] / here->globals.VNorm;
}

void NUMDmove(OneDimDevice* device, const double*, const double* del, bool linear)
{
    if (linear)
        NUMDlinearUpdate(device, del[0]);
    else
        NUMDprojectVoltage(device, del[0]);
}

void NUMDterminalValues(OneDimDevice* device, const CircuitRecord*, bool transient, double a0, const double*,
                        double* values)
{
    NUMDterminalCurrent(device, transient, a0, &values[0]);
    NUMDincrementalConductance(device, transient, a0, &values[1]);
}

constexpr NumericalLoadKind<NUMDinstance, OneDimDevice, 1> NUMDloadKind = {
    &oneDeviceOps, "NUMD", NUMD_SMALL_SIGNAL_VALID, { 0 }, { { NUMD_STATE_CONDUCTANCE } }, 0,
    NUMdiodeJunctionStart<500>, NUMdiodeNodeVoltage<NUMDinstance>, NUMdiodeLimit<NUMDinstance>, NUMDsetBias,
    NUMDmove, NUMdiodeClearSmallSignal<NUMDinstance>, NUMDterminalValues, numericalInitSmallSignal<NUMDacKind>,
    NUMdiodeLoadStamp<NUMDinstance>,
};

} // namespace

ErrorCode NUMDload(ModelHeader* head, CircuitRecord* circuit)
{
    return numericalLoad(NUMDloadKind, head, circuit);
}
