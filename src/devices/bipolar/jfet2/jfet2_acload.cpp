// The level-2 JFET's small-signal and pole-zero loads and its noise, on
// the group's bodies (bipolar/common/fet_small.h) at the operating point
// the small-signal initialisation load stored. The AC load corrects gm and
// gds for the relaxation of the drain feedback and of the self-heating at
// omega; the pole-zero load takes their limit at omega = 0, which is the
// stored gm and gds (the relaxations have no rational form in s).
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include "devices/common/dev_noise.h"
#include "devices/common/dev_visit.h"

#include <complex>

namespace {

const double* JFET2states(const CircuitRecord* circuit, const Jfet2Instance* here)
{
    return circuit->stateVectors[0] + here->header.stateBase;
}

FetSmallSignal JFET2smallSignal(const CircuitRecord* circuit, const Jfet2Model* model, const Jfet2Instance* here)
{
    return FETsmallSignalOf(circuit, model, here);
}

} // namespace

void JFET2acDispersion(const Jfet2Model* model, double* gm, double* gds, const Jfet2Instance* here, double* xgm,
    double* xgds, double vgs, double vgd, double id, double omega)
{
    // 1. The self-heating.
    const double g = model->delta / here->area * id;
    const double m1 = 1.0 / (1.0 - g * (vgs - vgd));
    const double o = omega * model->taud;
    const double r = 1.0 + o * o;
    const double t = (m1 - 1.0) / r;
    const double dm = m1 - t;
    // 2-3. The low- and high-frequency feedback.
    const double uL = model->lfg1 * vgd;
    const double vL = 2.0 * model->lfg2 * vgd + model->lfgam - model->lfg1 * vgs;
    const double w = *gm / (uL + 1.0 - vL);
    const double a = omega * model->taug;
    const double b = w / (1.0 + a * a);
    const double c = model->hfgam - model->hfg1 * vgs + model->hfg2 * vgd;
    const double d = b * (c - vL);
    const double eta = model->hfeta - model->hfe1 * vgd + model->hfe2 * vgs;
    // 4-5. The transconductance.
    const double u = d + (uL + eta) * b;
    const double l = u + w * (1.0 - eta - c);
    const double tt = o * t;
    *gm = dm * l + a * u * tt;
    *xgm = l * tt - a * u * dm;
    // 6-7. The output conductance.
    const double w2 = w * (c - vL) - d + *gds;
    const double a2 = a * d;
    const double mm = o * m1 * id * g / r;
    *gds = w2 * dm - tt * a2 + o * mm;
    *xgds = mm + w2 * tt + dm * a2;
}

ErrorCode JFET2loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    return DEVvisitOwned<const Jfet2Model, Jfet2Instance>(head, [&](const Jfet2Model* model, Jfet2Instance* here) {
        const double* s = JFET2states(circuit, here);
        FetSmallSignal a = JFET2smallSignal(circuit, model, here);
        double xgm = 0.0;
        double xgds = 0.0;
        JFET2acDispersion(model, &a.gm, &a.gds, here, &xgm, &xgds, s[FET_STATE_VGS], s[FET_STATE_VGD],
            s[FET_STATE_ID], omega);
        const double xds = s[FET_STATE_QDS] * omega + xgds;
        FETloadAdmittances(here->fet, a, { a.gm, xgm }, { a.gds, xds }, { 0.0, a.capgs * omega },
            { 0.0, a.capgd * omega });
    });
}

ErrorCode JFET2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    const std::complex<double> at { s->real, s->imag };
    return DEVvisitOwned<const Jfet2Model, Jfet2Instance>(head, [&](const Jfet2Model* model, Jfet2Instance* here) {
        const FetSmallSignal a = JFET2smallSignal(circuit, model, here);
        const double capds = JFET2states(circuit, here)[FET_STATE_QDS];
        FETloadAdmittances(here->fet, a, a.gm, a.gds + at * capds, at * a.capgs, at * a.capgd);
    });
}

ErrorCode JFET2noiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    return FETnoiseEvalOf<Jfet2Model, Jfet2Instance>(mode, operation, head, circuit, data, outputNoise);
}
