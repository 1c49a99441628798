// The B3SOIDD load, small-signal, pole-zero and noise slots: the pair's
// shared loads (src/devices/soi/common/b3soifd_*) with B3SOIDD's evaluation, logs
// and variant; the noise the B3SOI sources with B3SOIDD's channel form
// ueff |m qinv| / leff^2, the pair's flicker routine and the source
// junction current's shot noise.
#include "devices/soi/b3soidd/b3soidd_eval.h"

#include "devices/soi/common/b3soi_noise.h"

namespace {

const B3SOIFDloadKind B3SOIDDloadKind = {
    .variant = &B3SOIDDkind,
    .logN = "b3soiddn.log",
    .logP = "b3soiddp.log",
    .logAc = "b3soiddac.log",
    .evaluate = B3SOIDDevaluate<5>,
    .evaluateHeated = B3SOIDDevaluate<6>,
    .evaluateNoContact = B3SOIDDevaluate<4>,
    .chargeGap = nullptr,
};

struct B3SOIDDnoiseKind {
    double channel(const B3SOIDDmodel*, const B3SOIDDinstance* h) const
    {
        const double leff = h->sizeParams->leff;
        return h->ueff * std::fabs(h->m * h->qinv) / (leff * leff);
    }
    double flicker(
        const B3SOIDDmodel* m, const B3SOIDDinstance* h, double vgs, double vds, double frequency, double temp) const
    {
        return B3SOIFDflickerNoise(m, h, vgs, vds, frequency, temp);
    }
    double bodyCurrent(const B3SOIDDinstance* h) const
    {
        return h->ibs;
    }
};

} // namespace

ErrorCode B3SOIDDload(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIFDloadWith(head, circuit, B3SOIDDloadKind);
}

ErrorCode B3SOIDDloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIFDloadAcWith(head, circuit, B3SOIDDloadKind);
}

ErrorCode B3SOIDDloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return B3SOIFDloadPzWith(head, s, B3SOIDDloadKind);
}

ErrorCode B3SOIDDnoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B3SOInoiseEval<B3SOIDDmodel, B3SOIDDinstance>(
        mode, operation, head, circuit, data, outputNoise, B3SOIDDnoiseKind {});
}
