// The small-signal and pole-zero loads of the inductor and of the mutual
// inductance: the branch equation V+ - V- - s*L*I - s*M*I2 = 0.
#include "devices/elementary/ind/ind_defs.h"

#include "maths/sparse/sparse.h"

namespace {

template <typename Instance, typename Visit>
void INDforOwnedInstances(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner == processOwnerId)
                visit(reinterpret_cast<Instance*>(instance));
        }
    }
}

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
    INDforOwnedInstances<InductorInstance>(head, [&](InductorInstance* here) {
        INDstampIncidence(here);
        here->brBr->Im -= omega * here->effectiveInductance;
    });
    return ERR_OK;
}

ErrorCode INDloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    INDforOwnedInstances<InductorInstance>(head, [&](InductorInstance* here) {
        INDstampIncidence(here);
        here->brBr->Re -= here->effectiveInductance * s->real;
        here->brBr->Im -= here->effectiveInductance * s->imag;
    });
    return ERR_OK;
}

ErrorCode MUTloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    double omega = circuit->omega;
    INDforOwnedInstances<MutualInstance>(head, [&](MutualInstance* here) {
        if (!here->br1br2 || !here->br2br1)
            return;
        here->br1br2->Im -= omega * here->factor;
        here->br2br1->Im -= omega * here->factor;
    });
    return ERR_OK;
}

ErrorCode MUTloadPz(ModelHeader* head, CircuitRecord*, ComplexValue* s)
{
    INDforOwnedInstances<MutualInstance>(head, [&](MutualInstance* here) {
        if (!here->br1br2 || !here->br2br1)
            return;
        here->br1br2->Re -= here->factor * s->real;
        here->br1br2->Im -= here->factor * s->imag;
        here->br2br1->Re -= here->factor * s->real;
        here->br2br1->Im -= here->factor * s->imag;
    });
    return ERR_OK;
}
