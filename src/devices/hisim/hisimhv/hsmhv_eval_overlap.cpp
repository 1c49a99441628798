// The constant overlap capacitances of a HiSIMHV evaluation (see the
// header).
#include "devices/hisim/hisimhv/hsmhv_eval_overlap.h"

#include "devices/hisim/hisimhv/hsmhv_tables.h"

namespace {

// One physical side: its switch, overlap length, card capacitance and
// whether that was given.
struct HSMHVoverlapSide {
    int on;
    double length;
    double cap;
    bool given;
};

double HSMHVzoneCapacitance(const HSMHVoverlapSide& side, double cox0, double width)
{
    // A given card value is taken before the switch is looked at, so it also adds to a modelled
    // zone, and a given 0 yields 0 rather than the Cox0 estimate.
    if (side.given)
        return side.cap * width;
    if (side.on == 0)
        return cox0 * side.length * width;
    return 0.0;
}

} // namespace

HSMHVoverlapConstant HSMHVconstantOverlap(const HSMHVmodel* model, const HSMHVinstance* here, int mode)
{
    const HSMHVoverlapSide drain { model->HSMHV_coovlp, here->loverld, here->bin.cgdo,
        DEVisGiven<HSMHVmodelTable, &HSMHVmodel::HSMHV_cgdo>(model) };
    const HSMHVoverlapSide source { model->HSMHV_coovlps, here->lovers, here->bin.cgso,
        DEVisGiven<HSMHVmodelTable, &HSMHVmodel::HSMHV_cgso>(model) };
    const double cox0 = here->tv.oxidePermittivity / model->HSMHV_tox;
    const double width = here->tv.effWidthCVNf;
    // Whole sides are exchanged, so that switch, length, capacitance and given flag of one
    // physical side stay together.
    const bool forward = mode == 1;
    return { HSMHVzoneCapacitance(forward ? source : drain, cox0, width),
        HSMHVzoneCapacitance(forward ? drain : source, cox0, width) };
}

void HSMHVextrinsicCharges(
    const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVbiases& b, int mode, HSMHVevaluation* e)
{
    // Cleared ahead of the early return, so a reused struct keeps no old charge. The Vbse and
    // temperature partials stay at these zeros with coadov 1 too.
    e->qFringeDrain = e->qFringeDrainDvdse = e->qFringeDrainDvgse = e->qFringeDrainDvbse = e->qFringeDrainDtemp = 0.0;
    e->qFringeSource = e->qFringeSourceDvdse = e->qFringeSourceDvgse = e->qFringeSourceDvbse = 0.0;
    e->qFringeSourceDtemp = 0.0;
    if (model->HSMHV_coadov != 1)
        return;
    const HSMHVoverlapConstant c = HSMHVconstantOverlap(model, here, mode);
    const double fringe = here->tv.polyFringeCap;
    const double drain = here->m * (c.drain + fringe);
    const double source = here->m * (c.source + fringe);
    // With drain = 2e-15, Vgse 3 and Vdse 1 the charge is −4e-15; its Vdse partial is +2e-15 and
    // its Vgse partial −2e-15.
    e->qFringeDrain = -drain * (b.vgse - b.vdse);
    e->qFringeDrainDvdse = drain;
    e->qFringeDrainDvgse = -drain;
    e->qFringeSource = -source * b.vgse;
    e->qFringeSourceDvgse = -source;
}
