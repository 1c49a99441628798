// The numerical diode's small-signal operations: the admittance at the
// method card's frequency kept for the asks, the AC load at the circuit's
// frequency and the pole-zero load at a complex frequency.
// The stamps and the block the asks read are the diodes' shared ones
// (diode_small_signal.h).
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/diode_small_signal.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_small_signal.h"

ErrorCode NUMDinitSmallSignal(NumericalModel* model, NUMDinstance* here)
{
    const double omega = model->methodCard->omega;
    numericalSettings.acAnalysis = AC_METHOD_SOR_ONLY;
    OneComplex y;
    NUMDacAdmittance(here->device, omega, &y);
    NUMdiodeStoreSmallSignal(here, y, omega, NUMD_SMALL_SIGNAL_VALID);
    return ERR_OK;
}

bool NUMDsmallSignalReady(const NUMDinstance* here)
{
    return here->device && here->device->solverState == ONE_SOLVER_FULL;
}

ErrorCode NUMDloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindSmallSignalPass<NUMDinstance>(head, [&](NumericalModel* model, NUMDinstance* here) {
        OneComplex y;
        // A failed block iteration switches the model to the direct method
        // for the rest of the sweep and later analyses.
        model->methodCard->acAnalysis = NUMDacAdmittance(here->device, circuit->omega, &y);
        NUMdiodeStamp(here, y);
        NUMdiodeStoreSmallSignal(here, y, circuit->omega, NUMD_SMALL_SIGNAL_VALID);
    });
}

ErrorCode NUMDloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return oneKindSmallSignalPass<NUMDinstance>(head, [&](NumericalModel*, NUMDinstance* here) {
        OneComplex y;
        NUMDpoleZeroAdmittance(here->device, OneComplex(s->real, s->imag), &y);
        NUMdiodeStamp(here, y);
    });
}
