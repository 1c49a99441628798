// The B3SOIFD load, small-signal, pole-zero and noise slots: the pair's
// shared loads with B3SOIFD's evaluation (b3soifd_evaluate.cpp), logs and
// variant (no body row). The intrinsic charges of capmod 2 and 3 are
// defined only in a text this build does not have: an evaluation that
// needs them (xpart >= 0) stops the load with ERR_UNSUPPORTED and the
// text below, reported once per instance and setup. The noise is the
// B3SOI sources with no body-current source (".fb" always 0).
#include "devices/soi/common/b3soifd_eval.h"

#include "circuit/frontend_interface.h"
#include "devices/soi/common/b3soi_noise.h"

#include <cstdio>

template <int N>
void B3SOIFDevaluate(const B3SOIFDmodel* m, B3SOIFDinstance* h, const B3SOIFDbias& b, B3SOIFDresult<N>* out);
extern template void B3SOIFDevaluate<4>(const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, B3SOIFDresult<4>*);
extern template void B3SOIFDevaluate<5>(const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, B3SOIFDresult<5>*);
extern template void B3SOIFDevaluate<6>(const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, B3SOIFDresult<6>*);

namespace {

ErrorCode B3SOIFDchargeGap(const B3SOIFDmodel* m, B3SOIFDinstance* h)
{
    if (m->capmod != 2 && m->capmod != 3)
        return ERR_OK;
    if (!h->chargeGapReported && activeFrontEnd && activeFrontEnd->reportError) {
        h->chargeGapReported = 1;
        char capmod[16];
        std::snprintf(capmod, sizeof capmod, "%d", m->capmod);
        const char* names[] = { h->head.header.instanceName, m->header.modelName, capmod };
        activeFrontEnd->reportError(ERR_FATAL,
            "B3SOIFD: mosfet %s, model %s: capmod %s intrinsic charges are defined only in the published BSIMSOI 2.1 "
            "FD charge model, which this build does not have; xpart < 0 gives no intrinsic charge",
            names);
    }
    return ERR_UNSUPPORTED;
}

const B3SOIFDloadKind B3SOIFDloads = {
    .variant = &B3SOIFDkind,
    .logN = "b3soifdn.log",
    .logP = "b3soifdp.log",
    .logAc = "b3soifdac.log",
    .evaluate = B3SOIFDevaluate<5>,
    .evaluateHeated = B3SOIFDevaluate<6>,
    .evaluateNoContact = B3SOIFDevaluate<4>,
    .chargeGap = B3SOIFDchargeGap,
};

struct B3SOIFDnoiseKind {
    double channel(const B3SOIFDmodel*, const B3SOIFDinstance* h) const
    {
        const double leff = h->sizeParams->leff;
        return h->ueff * std::fabs(h->m * h->qinv / (leff * leff));
    }
    double flicker(
        const B3SOIFDmodel* m, const B3SOIFDinstance* h, double vgs, double vds, double frequency, double temp) const
    {
        return B3SOIFDflickerNoise(m, h, vgs, vds, frequency, temp);
    }
    double bodyCurrent(const B3SOIFDinstance*) const
    {
        return 0.0;
    }
};

} // namespace

ErrorCode B3SOIFDload(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIFDloadWith(head, circuit, B3SOIFDloads);
}

ErrorCode B3SOIFDloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIFDloadAcWith(head, circuit, B3SOIFDloads);
}

ErrorCode B3SOIFDloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return B3SOIFDloadPzWith(head, s, B3SOIFDloads);
}

ErrorCode B3SOIFDnoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B3SOInoiseEval<B3SOIFDmodel, B3SOIFDinstance>(
        mode, operation, head, circuit, data, outputNoise, B3SOIFDnoiseKind {});
}
