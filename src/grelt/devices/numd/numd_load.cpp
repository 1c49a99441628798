// The numerical diode's load: the terminal voltage by the circuit's mode
// (initialisation from zero bias, prediction, bypass, limiting), the
// device solve with step halving, and the companion stamps; and the time
// step the devices allow.
#include "grelt/devices/numd/numd_defs.h"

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

constexpr NumericalLoadKind<NUMDinstance, OneDimDevice, 1> NUMDloadKind = {
    .ops = &oneDeviceOps,
    .name = "NUMD",
    .smallSignalValidBit = NUMD_SMALL_SIGNAL_VALID,
    .terminalOrder = { 0 },
    .gradient = { { NUMD_STATE_CONDUCTANCE } },
    .timesLoad = false,
    .timesEquilibrium = false,
    .zeroBiasAfterEquilibrium = false,
    .junctionStart = [](int deviceKind, double* start) {
        start[0] = deviceKind == DEVICE_KIND_DIODE ? 0.5 : deviceKind == DEVICE_KIND_MOSCAP ? 0.8 : 0.0;
    },
    .nodeVoltages = NUMdiodeNodeVoltage<NUMDinstance>,
    .limit = NUMdiodeLimit<NUMDinstance>,
    .setBias = NUMDsetBias,
    .project = [](OneDimDevice* device, const double*, const double* del) { NUMDprojectVoltage(device, del[0]); },
    .linearUpdate = [](OneDimDevice* device, const double*, const double* del) { NUMDlinearUpdate(device, del[0]); },
    .clearSmallSignal = NUMdiodeClearSmallSignal<NUMDinstance>,
    .terminalValues = [](OneDimDevice* device, const CircuitRecord*, bool transient, double a0, const double*,
                         double* values) {
        NUMDterminalCurrent(device, transient, a0, &values[0]);
        NUMDincrementalConductance(device, transient, a0, &values[1]);
    },
    .initSmallSignal = NUMDinitSmallSignal,
    .stamp = NUMdiodeLoadStamp<NUMDinstance>,
};

} // namespace

ErrorCode NUMDload(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindLoad<NUMDinstance>(
        head, circuit,
        [](NumericalModel* model, NUMDinstance* here, CircuitRecord* c) {
            return numericalLoadInstance(NUMDloadKind, model, here, c);
        });
}

ErrorCode NUMDtrunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return oneKindTrunc<NUMDinstance>(head, circuit, step);
}
