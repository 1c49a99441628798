// The two-dimensional numerical MOS transistor's small-signal operations:
// the admittances at the method card's frequency kept for the asks, the AC
// load at the circuit's frequency and the pole-zero load at a complex
// frequency. The stamps are the real load's pattern with each conductance
// replaced by its admittance.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/admittance_entry.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_small_signal.h"

namespace {

void NUMOSstampAc(NUMOSinstance* here, const TwoComplex* set)
{
    double re[NUMOS_SS_COUNT], im[NUMOS_SS_COUNT];
    for (int k = 0; k < NUMOS_SS_COUNT; ++k) {
        re[k] = set[k].real();
        im[k] = set[k].imag();
    }
    NUMOSstampPattern(here, re, im, [](SparseElement* e, double r, double i) {
        e->Re += r;
        e->Im += i;
    });
}

// The block the asks read, in the terminal order drain, gate, source,
// from the set's order drain, source, gate; capacitances 0 at omega 0.
void NUMOSstoreSmallSignal(NUMOSinstance* here, const TwoComplex* set, double omega)
{
    for (int k = 0; k < NUMOS_SS_COUNT; k++)
        NUMstoreAdmittance(here->smallSignal[k], set[NUMOSsetIndex[k / 3] * 3 + NUMOSsetIndex[k % 3]], omega);
    here->given[0] |= 1u << NUMOS_SMALL_SIGNAL_VALID;
}

} // namespace

ErrorCode NUMOSinitSmallSignal(NumericalModel* model, NUMOSinstance* here)
{
    const double omega = model->methodCard->omega;
    numericalSettings.acAnalysis = AC_METHOD_SOR_ONLY;
    TwoComplex set[NUMOS_SS_COUNT];
    NUMOSacAdmittance(here->device, omega, set);
    NUMOSstoreSmallSignal(here, set, omega);
    return ERR_OK;
}

bool NUMOSsmallSignalReady(const NUMOSinstance* here)
{
    return here->device && here->device->solverState >= TWO_SOLVER_BIAS;
}

ErrorCode NUMOSloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindSmallSignalPass<NUMOSinstance>(head, [&](NumericalModel* model, NUMOSinstance* here) {
        TwoComplex set[NUMOS_SS_COUNT];
        // A failed block iteration switches the model to the direct method
        // for the rest of the sweep and later analyses.
        model->methodCard->acAnalysis = NUMOSacAdmittance(here->device, circuit->omega, set);
        NUMOSstampAc(here, set);
        NUMOSstoreSmallSignal(here, set, circuit->omega);
    }, twoModelLoadSettings);
}

ErrorCode NUMOSloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return oneKindSmallSignalPass<NUMOSinstance>(head, [&](NumericalModel*, NUMOSinstance* here) {
        TwoComplex set[NUMOS_SS_COUNT];
        NUMOSpoleZeroAdmittance(here->device, TwoComplex(s->real, s->imag), set);
        NUMOSstampAc(here, set);
    }, twoModelLoadSettings);
}
