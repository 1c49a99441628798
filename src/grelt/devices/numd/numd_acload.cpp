// The numerical diode's small-signal operations: the admittance at the
// method card's frequency kept for the asks, the AC load at the circuit's
// frequency and the pole-zero load at a complex frequency.
//
// With y = d id / d vd the complex stamps are
//     (D+, D+) += y, (D-, D-) += y, (D-, D+) -= y, (D+, D-) -= y.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/one_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_small_signal.h"

namespace {

void NUMDstamp(NUMDinstance* here, OneComplex y)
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
void NUMDstoreSmallSignal(NUMDinstance* here, OneComplex y, double omega)
{
    here->admittanceReal = y.real();
    here->admittanceImag = y.imag();
    here->capacitance = omega != 0.0 ? y.imag() / omega : 0.0;
    here->given[0] |= 1u << NUMD_SMALL_SIGNAL_VALID;
}

} // namespace

ErrorCode NUMDinitSmallSignal(NumericalModel* model, NUMDinstance* here)
{
    const double omega = model->methodCard->omega;
    numericalSettings.acAnalysis = AC_METHOD_SOR_ONLY;
    OneComplex y;
    NUMDacAdmittance(here->device, omega, &y);
    NUMDstoreSmallSignal(here, y, omega);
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
        NUMDstamp(here, y);
        NUMDstoreSmallSignal(here, y, circuit->omega);
    });
}

ErrorCode NUMDloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return oneKindSmallSignalPass<NUMDinstance>(head, [&](NumericalModel*, NUMDinstance* here) {
        OneComplex y;
        NUMDpoleZeroAdmittance(here->device, OneComplex(s->real, s->imag), &y);
        NUMDstamp(here, y);
    });
}
