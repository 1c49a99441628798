// The B4SOI temperature pass:
//   1. per model: pbswg and pbswgd raised to 0.1, the previous size sets
//      freed, the material constants, vcrit, factor1, the thermal
//      voltages, the band gaps and the intrinsic density;
//   2. per instance, whatever its owner: rbodyExt, then the set of its
//      exact (l, w, rth0, cth0, nf), built and checked when new
//      (b4soi_size.cpp);
//   3. the instance's own values (b4soi_instance_temp.cpp).
// A fatal finding ends the pass with 7 after its report.
#include "devices/soi/b4soi/b4soi_temp.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_check.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/soi_constants.h"

#include <cmath>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;
using S = B4SOIsizeParams;

// Stage 1.
void B4SOImodelTemp(M* m, double temp)
{
    if (m->pbswg < 0.1)
        m->pbswg = 0.1;
    if (m->pbswgd < 0.1)
        m->pbswgd = 0.1;
    DEVsizeRecordRelease(&m->sizeParamsList);
    m->tempRatio = temp / m->tnom;
    m->tempDelta = m->tempRatio - 1.0;
    if (m->mtrlmod != 0) {
        m->epsratio = 3.9;
        m->eottox = m->eot;
        m->epssub = m->epsrsub * 8.85418e-12;
        m->bodyEffect = std::sqrt(m->epssub * 3.20438e-13);
    } else {
        m->epsratio = m->epsrox;
        m->eottox = m->tox;
        m->epssub = 1.03594e-10;
        m->bodyEffect = 5.753e-12;
    }
    const double vt0 = 0.02586418638455146;
    m->vcrit = vt0 * std::log(vt0 / (std::sqrt(2.0) * 1.0e-14));
    m->factor1 = m->mtrlmod != 0 ? std::sqrt(m->epssub / (m->epsratio * 8.85418e-12) * m->eottox)
                                 : std::sqrt(3.000000289592089 * m->tox);
    m->vtm0 = SOI_KB_Q * m->tnom;
    m->vtm = SOI_KB_Q * temp;
    auto bandGap = [m](double x) {
        return m->mtrlmod != 0 ? m->bg0sub - m->tbgasub * x * x / (x + m->tbgbsub) : 1.16 - 7.02e-4 * x * x / (x + 1108.0);
    };
    m->eg0 = bandGap(m->tnom);
    m->eg = bandGap(temp);
    if (m->mtrlmod != 0) {
        m->ni = m->ni0sub * m->tempRatio * std::sqrt(m->tempRatio)
            * std::exp(m->eg0 / (2.0 * m->vtm0) - m->eg / (2.0 * m->vtm));
    } else {
        const double r = temp / 300.15;
        m->ni = 1.45e10 * r * std::sqrt(r) * std::exp(21.5565981 - m->eg / (2.0 * m->vtm));
    }
}

// Stage 2.
ErrorCode B4SOIinstancePass(M* m, I* here)
{
    here->rbodyExt = here->nrb * m->rbsh;
    bool created = false;
    S* s = DEVsizeRecordFindOrAppend(
        &m->sizeParamsList,
        [here](const S& r) {
            return r.l == here->l && r.w == here->w && r.rth0 == here->rth0 && r.cth0 == here->cth0
                && r.nf == here->nf;
        },
        &created);
    here->sizeParams = s;
    if (created) {
        s->l = here->l;
        s->w = here->w;
        s->rth0 = here->rth0;
        s->cth0 = here->cth0;
        s->nf = here->nf;
        if (ErrorCode error = B4SOIbuildSize(m, here))
            return error;
    }
    B4SOIinstanceTemp(m, here);
    return ERR_OK;
}

} // namespace

ErrorCode B4SOIfatal(const char* format, const I* here, const M* model)
{
    return B3fatal(format, here->head.header.instanceName, model->header.modelName);
}

ErrorCode B4SOItemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<M>(head, [circuit](M* model) -> ErrorCode {
        B4SOImodelTemp(model, circuit->temp);
        for (InstanceHeader* instance = model->header.instances; instance; instance = instance->nextInstance) {
            // The small-signal store waits for the next evaluation.
            reinterpret_cast<I*>(instance)->smallSignalFresh = 0;
            if (ErrorCode error = B4SOIinstancePass(model, reinterpret_cast<I*>(instance)))
                return error;
        }
        return ERR_OK;
    });
}
