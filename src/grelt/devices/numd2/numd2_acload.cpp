// The two-dimensional numerical diode's small-signal operations: the
// admittance at the method card's frequency kept for the asks, the AC load
// at the circuit's frequency and the pole-zero load at a complex frequency.
//
// With y = d id / d vd the complex stamps are
//     (A, A) += y, (K, K) += y, (K, A) -= y, (A, K) -= y.
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_small_signal.h"

namespace {

void NUMD2stamp(NUMD2instance* here, TwoComplex y)
{
    here->posPos->Re += y.real();
    here->posPos->Im += y.imag();
    here->negNeg->Re += y.real();
    here->negNeg->Im += y.imag();
    here->negPos->Re -= y.real();
    here->negPos->Im -= y.imag();
    here->posNeg->Re -= y.real();
    here->posNeg->Im -= y.imag();
}

// The block the asks read; capacitance 0 at omega 0.
void NUMD2storeSmallSignal(NUMD2instance* here, TwoComplex y, double omega)
{
    here->admittanceReal = y.real();
    here->admittanceImag = y.imag();
    here->capacitance = omega != 0.0 ? y.imag() / omega : 0.0;
    here->given[0] |= 1u << NUMD2_SMALL_SIGNAL_VALID;
}

} // namespace

ErrorCode NUMD2initSmallSignal(NumericalModel* model, NUMD2instance* here)
{
    const double omega = model->methodCard->omega;
    numericalSettings.acAnalysis = AC_METHOD_SOR_ONLY;
    TwoComplex y;
    NUMD2acAdmittance(here->device, omega, &y);
    NUMD2storeSmallSignal(here, y, omega);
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
        NUMD2stamp(here, y);
        NUMD2storeSmallSignal(here, y, circuit->omega);
    }, twoModelLoadSettings);
}

ErrorCode NUMD2loadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return oneKindSmallSignalPass<NUMD2instance>(head, [&](NumericalModel*, NUMD2instance* here) {
        TwoComplex y;
        NUMD2poleZeroAdmittance(here->device, TwoComplex(s->real, s->imag), &y);
        NUMD2stamp(here, y);
    }, twoModelLoadSettings);
}
