// The BSIM3v32 AC load: the admittance G + j omega C of every owned
// instance at the operating point the last load stored (the small-signal
// initialisation), added to the complex matrix; nothing is evaluated and
// the right-hand side is not touched. With nqsMod the intrinsic
// capacitances sit on the charge node. The preamble (the partition and the
// bulk-current conductances by orientation) serves the pole-zero load too.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_smallsignal.h"
#include "devices/common/dev_visit.h"

// The kind's elements are in the family's order.
static_assert(int { BSIM3V32_DD } == int { B3_DD } && int { BSIM3V32_QQ } == int { B3_QQ } && int { BSIM3V32_BQ } == int { B3_BQ }
    && int { BSIM3V32_ELEMENT_COUNT } == int { B3_ELEMENT_ORDER_COUNT });

namespace {

// The partition and bulk-current terms: the NQS form's from the stored
// charges and capacitances, else the fixed 40/60 split by orientation.
B3SmallSignal BSIM3v32smallSignalShares(const BSIM3v32model* model, const BSIM3v32instance* h, const CircuitRecord* circuit)
{
    if (!h->nqsMod)
        return B3smallSignalShares(h, nullptr, 0.0);
    const B3Shares shares = B3channelShares(model, h, h->sizeDependParam, -(h->qgate + h->qbulk));
    const double qdef = circuit->stateVectors[0][h->head.header.stateBase + BSIM3V32_STATE_QDEF];
    return B3smallSignalShares(h, &shares, qdef * h->gtau);
}

} // namespace

void BSIM3v32smallSignalStamps(
    const BSIM3v32model* model, const BSIM3v32instance* h, const CircuitRecord* circuit, double re, double im)
{
    const B3SmallSignal c = BSIM3v32smallSignalShares(model, h, circuit);
    const B3CapacitanceSet a = h->nqsMod
        ? B3CapacitanceSet {}
        : B3terminalCapacitances(h, h->cdgb, h->cddb, h->cdsb, h->cggb, h->cgdb, h->cgsb);
    B3capacitiveStamps(h, B3withOverlaps(h, h->sizeDependParam->cgbo, a), re, im);
    B3realStamps(h, c, B3plainResponse(h), h->gds);
    if (!h->nqsMod)
        return;
    B3chargeNodeCapacitive(h, re, im);
    B3chargeNodeReal(h, c);
}

ErrorCode BSIM3v32loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    return DEVvisitOwned<BSIM3v32model, BSIM3v32instance>(head, [circuit, omega](BSIM3v32model* m, BSIM3v32instance* h) {
        BSIM3v32smallSignalStamps(m, h, circuit, 0.0, omega);
    });
}
