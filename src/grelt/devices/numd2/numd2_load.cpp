// The two-dimensional numerical diode's part of the load
// (numerical_load.h does the rest): -vd on the cathode contact, and the
// terminal current and conductance; the limiter, starting value and stamps
// are the diodes' shared ones (diode_load.h).
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/diode_load.h"
#include "grelt/devices/common/numerical_load.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_small_signal.h"
#include "grelt/twod/twod_solve.h"

#include "maths/sparse/sparse.h"

namespace {

void NUMD2setBias(NUMD2instance* here, const double* v)
{
    TWOsetContactVoltage(here->device->lastContact, -v[0]);
}

// The terminal current into the anode after the last Newton update, and
// the conductance from the response to a unit step at the cathode (left
// in the update vector for the linear update).
void NUMD2terminalValues(TwoDimDevice* device, const CircuitRecord*, bool transient, double c0, const double*,
                         double* values)
{
    const TwoDimContact* anode = device->contacts;
    const TwoDimContact* cathode = device->lastContact;
    const double currentScale = device->width * currentGlobals.JNorm * currentGlobals.LNorm;
    values[0] = TWOterminalCurrent(anode, device)
                + TWOterminalDerivative(device->update, anode, false, transient, c0) * currentScale;
    storeNewRhs(device, cathode);
    sparse_solve(device->matrix, device->rhs, device->update, nullptr, nullptr);
    const double conductanceScale = device->width * currentGlobals.GNorm * currentGlobals.LNorm;
    values[1] = -TWOterminalDerivative(device->update, anode, false, transient, c0) * conductanceScale;
}

void NUMD2move(TwoDimDevice* device, const double*, const double* del, bool linear)
{
    if (linear)
        NUMD2linearUpdate(device, del[0]);
    else
        NUMD2projectVoltage(device, del[0]);
}

constexpr NumericalLoadKind<NUMD2instance, TwoDimDevice, 1> NUMD2loadKind = {
    &twoDeviceOps, "NUMD2", NUMD2_SMALL_SIGNAL_VALID, { 0 }, { { NUMD2_STATE_CONDUCTANCE } },
    NUM_LOAD_TIMES_EQUILIBRIUM, NUMdiodeJunctionStart<600>, NUMdiodeNodeVoltage<NUMD2instance>,
    NUMdiodeLimit<NUMD2instance>, NUMD2setBias, NUMD2move, NUMdiodeClearSmallSignal<NUMD2instance>,
    NUMD2terminalValues, numericalInitSmallSignal<NUMD2acKind>, NUMdiodeLoadStamp<NUMD2instance>,
};

} // namespace

ErrorCode NUMD2load(ModelHeader* head, CircuitRecord* circuit)
{
    return numericalLoad(NUMD2loadKind, head, circuit);
}
