// The BSIM3v32 load: every owned instance evaluated (bsim3v32_eval.cpp) and
// its companion model added to the right-hand side and the matrix at once,
// one instance after the other on the calling thread. A failed charge
// integration ends the load with its code; the instances after it are
// neither evaluated nor stamped.
#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"

#include "devices/common/dev_visit.h"

namespace {

void BSIM3v32stamp(const BSIM3v32instance* h, const B3stamps& v, double* rhs)
{
    const int* t = h->head.header.terminalNodes;
    SparseElement* const* el = h->elements;
    rhs[t[MOS_GATE_TERMINAL]] -= v.rhsG;
    rhs[t[MOS_BULK_TERMINAL]] -= v.rhsB;
    rhs[h->head.drainPrimeNode] += v.rhsD;
    rhs[h->head.sourcePrimeNode] += v.rhsS;
    el[BSIM3V32_DD]->Re += v.DdStamp;
    el[BSIM3V32_GG]->Re += v.GgStamp;
    el[BSIM3V32_SS]->Re += v.SsStamp;
    el[BSIM3V32_BB]->Re += v.BbStamp;
    el[BSIM3V32_DPDP]->Re += v.DPdpStamp;
    el[BSIM3V32_SPSP]->Re += v.SPspStamp;
    el[BSIM3V32_DDP]->Re -= v.DdpStamp;
    el[BSIM3V32_GB]->Re -= v.GbStamp;
    el[BSIM3V32_GDP]->Re += v.GdpStamp;
    el[BSIM3V32_GSP]->Re += v.GspStamp;
    el[BSIM3V32_SSP]->Re -= v.SspStamp;
    el[BSIM3V32_BG]->Re += v.BgStamp;
    el[BSIM3V32_BDP]->Re += v.BdpStamp;
    el[BSIM3V32_BSP]->Re += v.BspStamp;
    el[BSIM3V32_DPD]->Re -= v.DPdStamp;
    el[BSIM3V32_DPG]->Re += v.DPgStamp;
    el[BSIM3V32_DPB]->Re -= v.DPbStamp;
    el[BSIM3V32_DPSP]->Re -= v.DPspStamp;
    el[BSIM3V32_SPG]->Re += v.SPgStamp;
    el[BSIM3V32_SPS]->Re -= v.SPsStamp;
    el[BSIM3V32_SPB]->Re -= v.SPbStamp;
    el[BSIM3V32_SPDP]->Re -= v.SPdpStamp;
    if (h->nqsMod) {
        rhs[h->chargeNode] += v.rhsQ;
        el[BSIM3V32_QQ]->Re += v.QqStamp;
        el[BSIM3V32_DPQ]->Re += v.DPqStamp;
        el[BSIM3V32_SPQ]->Re += v.SPqStamp;
        el[BSIM3V32_GQ]->Re -= v.GqStamp;
        el[BSIM3V32_QG]->Re += v.QgStamp;
        el[BSIM3V32_QDP]->Re += v.QdpStamp;
        el[BSIM3V32_QSP]->Re += v.QspStamp;
        el[BSIM3V32_QB]->Re += v.QbStamp;
    }
}

} // namespace

ErrorCode BSIM3v32load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<BSIM3v32model, BSIM3v32instance>(head, [circuit](BSIM3v32model*, BSIM3v32instance* here) -> ErrorCode {
        B3stamps stamps;
        bool stamped = false;
        if (ErrorCode error = BSIM3v32instanceLoad(here, circuit, &stamps, &stamped))
            return error;
        if (stamped)
            BSIM3v32stamp(here, stamps, circuit->rhs);
        return ERR_OK;
    });
}
