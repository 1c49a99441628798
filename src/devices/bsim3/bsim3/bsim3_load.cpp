// The BSIM3 load: every BSIM3 instance of the circuit evaluated in one
// parallel loop over the instance array that setup made (the first model's;
// every model holds the same array), then the values the evaluations left
// in their instances added to the matrix and right-hand side in array
// order on one thread, whatever the loop's result. When the loop runs on
// one thread each instance is added right after its evaluation, while its
// values are still at hand: the same additions in the same order.
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "circuit/integrate.h"
#include "devices/common/dev_parallel.h"

namespace {

// The values one evaluation left in its instance, added to the matrix and
// the right-hand side.
void BSIM3instanceStamp(const BSIM3instance* h, double* rhs)
{
    const int* t = h->head.header.terminalNodes;
    SparseElement* const* el = h->elements;
    rhs[t[MOS_GATE_TERMINAL]] -= h->rhsG;
    rhs[t[MOS_BULK_TERMINAL]] -= h->rhsB;
    rhs[h->head.drainPrimeNode] += h->rhsD;
    rhs[h->head.sourcePrimeNode] += h->rhsS;
    el[BSIM3_DD]->Re += h->DdStamp;
    el[BSIM3_GG]->Re += h->GgStamp;
    el[BSIM3_SS]->Re += h->SsStamp;
    el[BSIM3_BB]->Re += h->BbStamp;
    el[BSIM3_DPDP]->Re += h->DPdpStamp;
    el[BSIM3_SPSP]->Re += h->SPspStamp;
    el[BSIM3_DDP]->Re -= h->DdpStamp;
    el[BSIM3_GB]->Re -= h->GbStamp;
    el[BSIM3_GDP]->Re += h->GdpStamp;
    el[BSIM3_GSP]->Re += h->GspStamp;
    el[BSIM3_SSP]->Re -= h->SspStamp;
    el[BSIM3_BG]->Re += h->BgStamp;
    el[BSIM3_BDP]->Re += h->BdpStamp;
    el[BSIM3_BSP]->Re += h->BspStamp;
    el[BSIM3_DPD]->Re -= h->DPdStamp;
    el[BSIM3_DPG]->Re += h->DPgStamp;
    el[BSIM3_DPB]->Re -= h->DPbStamp;
    el[BSIM3_DPSP]->Re -= h->DPspStamp;
    el[BSIM3_SPG]->Re += h->SPgStamp;
    el[BSIM3_SPS]->Re -= h->SPsStamp;
    el[BSIM3_SPB]->Re -= h->SPbStamp;
    el[BSIM3_SPDP]->Re -= h->SPdpStamp;
    if (h->nqsMod) {
        rhs[h->chargeNode] += h->rhsQ;
        el[BSIM3_QQ]->Re += h->QqStamp;
        el[BSIM3_DPQ]->Re += h->DPqStamp;
        el[BSIM3_SPQ]->Re += h->SPqStamp;
        el[BSIM3_GQ]->Re -= h->GqStamp;
        el[BSIM3_QG]->Re += h->QgStamp;
        el[BSIM3_QDP]->Re += h->QdpStamp;
        el[BSIM3_QSP]->Re += h->QspStamp;
        el[BSIM3_QB]->Re += h->QbStamp;
    }
}

} // namespace

ErrorCode BSIM3load(ModelHeader* head, CircuitRecord* circuit)
{
    auto* model = reinterpret_cast<BSIM3model*>(head);
    auto report = [](CircuitRecord* c, ErrorCode code) { CKTintegrateChargeReport(c, code); };
    // Each instance is stamped on this thread in array order after its
    // evaluation, while the other threads evaluate theirs.
    return DEVparallelStampedLoop(
        &model->parallelCost, model->instanceArray, model->instanceCount, circuit,
        [](BSIM3instance* here, CircuitRecord* c) { return BSIM3instanceLoad(here, c); },
        [](BSIM3instance* here, CircuitRecord* c) { BSIM3instanceStamp(here, c->rhs); }, report);
}
