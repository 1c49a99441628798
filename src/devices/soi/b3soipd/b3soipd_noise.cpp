// The B3SOIPD noise: the B3SOI sources (b3soi_noise.h) with B3SOIPD's
// channel form of noimod 2 and 4 (the series resistance in it), its
// flicker routine and the source junction current's shot noise.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "devices/soi/common/b3soi_noise.h"

namespace {

struct B3SOIPDnoiseKind {
    // ueff |m qinv| / (leff^2 + ueff |m qinv| rds / m).
    double channel(const B3SOIPDmodel*, const B3SOIPDinstance* h) const
    {
        const double charge = std::fabs(h->m * h->qinv);
        const double leff = h->sizeParams->leff;
        return h->ueff * charge / (leff * leff + h->ueff * charge * h->rds / h->m);
    }
    double flicker(
        const B3SOIPDmodel* m, const B3SOIPDinstance* h, double, double vds, double frequency, double temp) const
    {
        return B3SOIPDflickerNoise(m, h, vds, frequency, temp);
    }
    double bodyCurrent(const B3SOIPDinstance* h) const
    {
        return h->dbgIbs;
    }
};

} // namespace

ErrorCode B3SOIPDnoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B3SOInoiseEval<B3SOIPDmodel, B3SOIPDinstance>(
        mode, operation, head, circuit, data, outputNoise, B3SOIPDnoiseKind {});
}
