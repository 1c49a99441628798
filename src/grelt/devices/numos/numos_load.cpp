// The two-dimensional numerical MOS transistor's part of the load
// (numerical_load.h does the rest): vdb, vsb and vgb on the drain, source
// and gate contacts, their limiters and starting values by device kind,
// the terminal values with gmin on the gate-current derivatives in DC, and
// the companion stamps.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/numerical_load.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/support/limiting.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_small_signal.h"

namespace {

// The voltages in slot order.
enum : int { VDB = 0, VSB = 1, VGB = 2 };

void NUMOSsetBias(NUMOSinstance* here, const double* v)
{
    TwoDimContact* drain = here->device->contacts;
    TwoDimContact* gate = drain->next;
    TWOsetContactVoltage(drain, v[VDB]);
    TWOsetContactVoltage(gate, v[VGB]);
    TWOsetContactVoltage(gate->next, v[VSB]);
}

// The limited voltages (type-scaled inside). vdb by the junction limiter
// on -type vdb; device kind 4: vds by the collector limiter, then vgs by
// the base limiter; other kinds: vsb by the junction limiter on -type vsb,
// vgb by the gate limiter.
void NUMOSlimit(const NUMOSinstance* here, int deviceKind, double* v, const double* old, int* limited)
{
    const double t = here->type;
    int flags[3] = {};
    const double vdb = -t * limitDiodeVoltage(-t * v[VDB], -t * old[VDB], &flags[0]);
    if (deviceKind == DEVICE_KIND_BIPOLAR) {
        const double vds = t * limitVceVoltage(t * (v[VDB] - v[VSB]), t * (old[VDB] - old[VSB]), &flags[1]);
        const double vgs = t * limitVbeVoltage(t * (v[VGB] - v[VSB]), t * (old[VGB] - old[VSB]), &flags[2]);
        v[VSB] = vdb - vds;
        v[VGB] = vgs + v[VSB];
    } else {
        v[VSB] = -t * limitDiodeVoltage(-t * v[VSB], -t * old[VSB], &flags[1]);
        v[VGB] = t * limitGateBulkVoltage(t * v[VGB], t * old[VGB], &flags[2]);
    }
    v[VDB] = vdb;
    *limited = flags[0] || flags[1] || flags[2];
}

// The voltages the junction initialisation starts from, by device kind.
void NUMOSjunctionStart(int deviceKind, double* start)
{
    start[VDB] = 0.5;
    start[VSB] = 0.0;
    start[VGB] = 1.0;
    if (deviceKind == DEVICE_KIND_BIPOLAR) {
        start[VDB] = 0.0;
        start[VSB] = -1.0;
        start[VGB] = -0.4;
    } else if (deviceKind == DEVICE_KIND_JFET) {
        start[VGB] = 0.0;
    }
}

// The terminal currents and conductances in slot order (id, is, ig, g6 ..
// g14), in DC with a shunt of gmin from the gate on each voltage's
// derivative.
void NUMOSterminalValues(TwoDimDevice* device, const CircuitRecord* circuit, bool transient, double a0,
                         const double*, double* values)
{
    TWOmosCurrents(device, transient, a0, &values[0], &values[1], &values[2]);
    TWOmosConductances(device, a0, values + 3, transient);
    if (!transient) {
        for (int k = 0; k < 3; ++k)
            values[3 + 6 + k] += circuit->gmin;
    }
}

void NUMOSstamp(NUMOSinstance* here, CircuitRecord* circuit, const double* s0)
{
    const double* g = s0 + NUMOS_STATE_DID_DVDB;
    const int rows[3] = { here->drainNode, here->sourceNode, here->gateNode };
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double ceq = s0[NUMOS_STATE_ID + i] - g[i * 3] * s0[VDB] - g[i * 3 + 1] * s0[VSB] - g[i * 3 + 2] * s0[VGB];
        circuit->rhs[rows[i]] -= ceq;
        sum += ceq;
    }
    circuit->rhs[here->bulkNode] += sum;
    const double zero[NUMOS_SS_COUNT] = {};
    NUMOSstampPattern(here, g, zero, [](SparseElement* e, double re, double) { e->Re += re; });
}

void NUMOSnodeVoltages(const NUMOSinstance* here, const double* rhs, double* v)
{
    const double bulk = rhs[here->bulkNode];
    v[VDB] = rhs[here->drainNode] - bulk;
    v[VSB] = rhs[here->sourceNode] - bulk;
    v[VGB] = rhs[here->gateNode] - bulk;
}

void NUMOSmove(TwoDimDevice* device, const double*, const double* del, bool linear)
{
    if (linear)
        NUMOSlinearUpdate(device, del[VDB], del[VSB], del[VGB]);
    else
        NUMOSprojectVoltages(device, del[VDB], del[VSB], del[VGB]);
}

// The first conductance slot, d id / d vdb.
constexpr int G = NUMOS_STATE_DID_DVDB;

constexpr NumericalLoadKind<NUMOSinstance, TwoDimDevice, 3> NUMOSloadKind = {
    &twoDeviceOps, "NUMOS", NUMOS_SMALL_SIGNAL_VALID, { VDB, VGB, VSB },
    { { G, G + 1, G + 2 }, { G + 3, G + 4, G + 5 }, { G + 6, G + 7, G + 8 } }, NUM_LOAD_TRANSISTOR,
    NUMOSjunctionStart, NUMOSnodeVoltages, NUMOSlimit, NUMOSsetBias, NUMOSmove,
    numericalClearBlock<NUMOSinstance>, NUMOSterminalValues, numericalInitSmallSignal<NUMOSacKind>, NUMOSstamp,
};

} // namespace

ErrorCode NUMOSload(ModelHeader* head, CircuitRecord* circuit)
{
    return numericalLoad(NUMOSloadKind, head, circuit);
}
