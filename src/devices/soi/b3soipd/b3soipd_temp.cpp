// The B3SOIPD temperature pass:
//   1. per model: pbswg clamped, the previous size records freed, the
//      thermal voltages, sqrt(3 tox), the band gap and ni at T;
//   2. per owned instance: rbodyExt; the record of its (l, w, rth0, cth0),
//      built and checked when new (b3soipd_size.cpp);
//   3. the instance's own values: box and least capacitances with their
//      curve, sidewalls, phi, the series conductances, the overlaps, and
//      ln clamped before a new record's bipolar factors.
// A fatal finding ends the pass with 7 after its report.
#include "devices/soi/b3soipd/b3soipd_tables.h"
#include "devices/soi/b3soipd/b3soipd_temp.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/b3soi_shared.h"
#include "devices/soi/common/soi_constants.h"

#include <cmath>

namespace {

using I = B3SOIPDinstance;
using M = B3SOIPDmodel;
using S = B3SOIPDsizeParam;

// Step 1.
B3SOIPDpassTemps B3SOIPDmodelValues(M* m, double temp)
{
    if (m->pbswg < 0.1)
        m->pbswg = 0.1;
    DEVsizeRecordRelease(&m->sizeList);
    B3SOIPDpassTemps t;
    t.temp = temp;
    t.tnom = m->tnom;
    t.ratio = temp / m->tnom;
    t.delta = t.ratio - 1.0;
    m->toxFactor = std::sqrt(3.000000289592089 * m->tox);
    m->vtm = SOI_KB_Q * temp;
    t.vtm0 = SOI_KB_Q * m->tnom;
    t.intrinsic = B3intrinsic(temp);
    return t;
}

// Step 3.
void B3SOIPDinstanceValues(M* m, I* here, bool newRecord, const B3SOIPDpassTemps& t)
{
    S* s = here->sizeParams;
    here->sourceBoxCap = m->cbox * here->as;
    here->sourceMinCap = here->as * s->csdmin;
    here->drainBoxCap = m->cbox * here->ad;
    here->drainMinCap = here->ad * s->csdmin;
    B3SOIsubstrateCurve(m, s, here);
    const double sidewall = m->csdesw * std::log(1.0 + m->tsi / m->tbox);
    here->sourceSidewallCap = here->ps - here->w > 0.0 ? sidewall * (here->ps - here->w) : 0.0;
    here->drainSidewallCap = here->pd - here->w > 0.0 ? sidewall * (here->pd - here->w) : 0.0;
    here->phi = s->phi;
    here->drainConductance = m->rsh * here->nrd > 0.0 ? 1.0 / (m->rsh * here->nrd) : 0.0;
    here->sourceConductance = m->rsh * here->nrs > 0.0 ? 1.0 / (m->rsh * here->nrs) : 0.0;
    here->cgsoEff = s->cgsoTotal;
    here->cgdoEff = s->cgdoTotal;
    if (m->ln < 1.0e-15)
        m->ln = 1.0e-15;
    if (newRecord)
        B3SOIPDfinishSize(m, s, t);
}

// Step 2.
ErrorCode B3SOIPDinstanceTemp(M* m, I* here, const B3SOIPDpassTemps& t)
{
    here->rbodyExt = m->rbsh * here->nrb;
    bool created = false;
    B3SOIsizeRecord(m, here, &created);
    if (created) {
        if (ErrorCode error = B3SOIPDbuildSize(m, here, t))
            return error;
    }
    B3SOIPDinstanceValues(m, here, created, t);
    return ERR_OK;
}

} // namespace

ErrorCode B3SOIPDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<M>(head, [circuit](M* model) -> ErrorCode {
        const B3SOIPDpassTemps t = B3SOIPDmodelValues(model, circuit->temp);
        return DEVvisitOwnedOf<M, I>(model, [&t](M* m, I* here) { return B3SOIPDinstanceTemp(m, here, t); });
    });
}
