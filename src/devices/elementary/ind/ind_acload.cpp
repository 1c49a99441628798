// The small-signal and pole-zero loads of the inductor and of the mutual
// inductance: the branch equation V+ - V- - s*L*I - s*M*I2 = 0.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

namespace {

// Adds the frequency-independent part that both analyses share: the branch current in the two node
// rows, and V+ - V- in the branch row. Accumulating matters when both terminals sit on one node,
// where +1 and -1 fall on the same element and must cancel.
void INDstampIncidence(InductorInstance* here)
{
    here->posBr->Re += 1;
    here->negBr->Re -= 1;
    here->brPos->Re += 1;
    here->brNeg->Re -= 1;
}

} // namespace

ErrorCode INDloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    double omega = circuit->omega;
    return DEVvisitOwned<InductorModel, InductorInstance>(head, [&](InductorModel*, InductorInstance* here) {
        INDstampIncidence(here);
        // With s = j*omega, -s*L is purely imaginary: omega 1000 and 1 mH subtract 1. The
        // inductance is INDtemp's result, so that pass must come first.
        sparse_im(here->brBr) -= omega * here->effectiveInductance;
    });
}

ErrorCode INDloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return DEVvisitOwned<InductorModel, InductorInstance>(head, [&](InductorModel*, InductorInstance* here) {
        INDstampIncidence(here);
        // A complex s splits -s*L over both parts: s = -2 + 3j with L = 0.5 adds 1 to the real
        // part and subtracts 1.5 from the imaginary.
        here->brBr->Re -= here->effectiveInductance * s->real;
        sparse_im(here->brBr) -= here->effectiveInductance * s->imag;
    });
}

ErrorCode MUTloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    double omega = circuit->omega;
    return DEVvisitOwned<ModelHeader, MutualInstance>(head, [&](ModelHeader*, MutualInstance* here) {
        if (!here->br1br2 || !here->br2br1)
            return;
        // Both entries get the same term because the coupling is reciprocal: each branch voltage
        // depends on the other branch's current through one factor.
        sparse_im(here->br1br2) -= omega * here->factor;
        sparse_im(here->br2br1) -= omega * here->factor;
    });
}

ErrorCode MUTloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    return DEVvisitOwned<ModelHeader, MutualInstance>(head, [&](ModelHeader*, MutualInstance* here) {
        if (!here->br1br2 || !here->br2br1)
            return;
        here->br1br2->Re -= here->factor * s->real;
        sparse_im(here->br1br2) -= here->factor * s->imag;
        here->br2br1->Re -= here->factor * s->real;
        sparse_im(here->br2br1) -= here->factor * s->imag;
    });
}
