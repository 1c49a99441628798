// The two-dimensional numerical diode's small-signal operations: the
// admittance at the method card's frequency kept for the asks, the AC load
// at the circuit's frequency and the pole-zero load at a complex frequency.
// The stamps and the block the asks read are the diodes' shared ones
// (diode_small_signal.h).
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/diode_small_signal.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_small_signal.h"

ErrorCode NUMD2initSmallSignal(NumericalModel* model, NUMD2instance* here)
{
    const double omega = model->methodCard->omega;
    numericalSettings.acAnalysis = AC_METHOD_SOR_ONLY;
    TwoComplex y;
    NUMD2acAdmittance(here->device, omega, &y);
    NUMdiodeStoreSmallSignal(here, y, omega, NUMD2_SMALL_SIGNAL_VALID);
    return ERR_OK;
}

bool NUMD2smallSignalReady(const NUMD2instance* here)
{
    return here->device && here->device->solverState >= TWO_SOLVER_BIAS;
}

ErrorCode NUMD2loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindSmallSignalPass<NUMD2instance>(head, [&](NumericalModel* model, NUMD2instance* here) {
        TwoComplex y;
        // A failed block iteration switches the model to the direct method
        // for the rest of the sweep and later analyses.
        model->methodCard->acAnalysis = NUMD2acAdmittance(here->device, circuit->omega, &y);
        NUMdiodeStamp(here, y);
        NUMdiodeStoreSmallSignal(here, y, circuit->omega, NUMD2_SMALL_SIGNAL_VALID);
    }, twoModelLoadSettings);
}

ErrorCode NUMD2loadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return oneKindSmallSignalPass<NUMD2instance>(head, [&](NumericalModel*, NUMD2instance* here) {
        TwoComplex y;
        NUMD2poleZeroAdmittance(here->device, TwoComplex(s->real, s->imag), &y);
        NUMdiodeStamp(here, y);
    }, twoModelLoadSettings);
}
