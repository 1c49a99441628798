// The JFET's small-signal and pole-zero loads and its noise: the group's
// bodies (bipolar/common/fet_small.h) at the operating point the
// small-signal initialisation load stored.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "devices/common/dev_noise.h"
#include "devices/common/dev_visit.h"

#include <complex>

namespace {

FetSmallSignal JFETsmallSignal(const CircuitRecord* circuit, const JfetModel* model, const JfetInstance* here)
{
    return FETsmallSignal(circuit->stateVectors[0] + here->header.stateBase, model->drainConductance * here->area,
        model->sourceConductance * here->area, here->m);
}

} // namespace

ErrorCode JFETloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const std::complex<double> s { 0.0, circuit->omega };
    return DEVvisitOwned<const JfetModel, JfetInstance>(head, [&](const JfetModel* model, JfetInstance* here) {
        FETloadComplex(here->fet, JFETsmallSignal(circuit, model, here), s);
    });
}

ErrorCode JFETloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    const std::complex<double> at { s->real, s->imag };
    return DEVvisitOwned<const JfetModel, JfetInstance>(head, [&](const JfetModel* model, JfetInstance* here) {
        FETloadComplex(here->fet, JFETsmallSignal(circuit, model, here), at);
    });
}

ErrorCode JFETnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    return DEVnoiseEval<const JfetModel, JfetInstance>(mode, operation, head, circuit, data, outputNoise,
        FETnoiseSuffixes, [&](const JfetModel* model, JfetInstance* here, double* density, double* logDensity) {
            const FetSmallSignal a = JFETsmallSignal(circuit, model, here);
            const double id = circuit->stateVectors[0][here->header.stateBase + FET_STATE_ID];
            FETnoiseDensities(
                circuit, here->header, here->fet, a, id, model->kf, model->af, data->freq, density, logDensity);
        });
}
