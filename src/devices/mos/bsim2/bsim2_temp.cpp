// BSIM2's temperature pass: Cox = 3.453e-13 / (tox 1e-4) F/cm^2 (tox in
// micrometres), the doubled limits, Vtm = (temp + 273) 8.625e-5 V from the
// model's temp, and for every instance the parameter set of its drawn
// (w, l): found in the model's list, or made there from the families
// P = P0 + lP/Lu + wP/Wu (Lu, Wu the effective sizes in micrometres).
// The list of the previous pass is freed first: every instance is given a
// set of the new one.
#include "devices/mos/bsim2/bsim2_defs.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

void B2report(const char* format, const char* instance, const char* model)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { instance, model };
    activeFrontEnd->reportError(ERR_FATAL, format, names);
}

double B2inverse(double r)
{
    return r != 0.0 ? 1.0 / r : 0.0;
}

void B2freeSizes(Bsim2Model* model)
{
    for (Bsim2Sizes* set = model->sizes; set;) {
        Bsim2Sizes* next = set->next;
        mem_release(set);
        set = next;
    }
    model->sizes = nullptr;
}

// Step 4.1, 4.2: the set of the drawn size, appended when new; null
// pointer of `made` tells whether it must be filled.
Bsim2Sizes* B2findSizes(Bsim2Model* model, const Bsim2Instance* here, bool* made)
{
    Bsim2Sizes** tail = &model->sizes;
    for (Bsim2Sizes* set = model->sizes; set; set = set->next) {
        if (set->w == here->w && set->l == here->l) {
            *made = false;
            return set;
        }
        tail = &set->next;
    }
    auto* set = static_cast<Bsim2Sizes*>(mem_alloc(sizeof(Bsim2Sizes)));
    *tail = set;
    *made = true;
    return set;
}

// Steps 4.4 to 4.6.
void B2fillSizes(const Bsim2Model* mo, Bsim2Sizes* p, double w, double l, double leff, double weff)
{
    p->w = w;
    p->l = l;
    const double lu = 1e6 * leff;
    const double wu = 1e6 * weff;
    auto size = [lu, wu](double p0, double pl, double pw) { return p0 + pl / lu + pw / wu; };
    p->vfb = size(mo->vfb, mo->lvfb, mo->wvfb);
    p->phi = size(mo->phi, mo->lphi, mo->wphi);
    p->k1 = size(mo->k1, mo->lk1, mo->wk1);
    p->k2 = size(mo->k2, mo->lk2, mo->wk2);
    p->eta0 = size(mo->eta0, mo->leta0, mo->weta0);
    p->etaB = size(mo->etab, mo->letab, mo->wetab);
    p->beta0 = mo->mu0;
    p->beta0B = size(mo->mu0b, mo->lmu0b, mo->wmu0b);
    p->betas0 = size(mo->mus0, mo->lmus0, mo->wmus0);
    p->betasB = size(mo->musb, mo->lmusb, mo->wmusb);
    p->beta20 = size(mo->mu20, mo->lmu20, mo->wmu20);
    p->beta2B = size(mo->mu2b, mo->lmu2b, mo->wmu2b);
    p->beta2G = size(mo->mu2g, mo->lmu2g, mo->wmu2g);
    p->beta30 = size(mo->mu30, mo->lmu30, mo->wmu30);
    p->beta3B = size(mo->mu3b, mo->lmu3b, mo->wmu3b);
    p->beta3G = size(mo->mu3g, mo->lmu3g, mo->wmu3g);
    p->beta40 = size(mo->mu40, mo->lmu40, mo->wmu40);
    p->beta4B = size(mo->mu4b, mo->lmu4b, mo->wmu4b);
    p->beta4G = size(mo->mu4g, mo->lmu4g, mo->wmu4g);
    p->ua0 = size(mo->ua0, mo->lua0, mo->wua0);
    p->uaB = size(mo->uab, mo->luab, mo->wuab);
    p->ub0 = size(mo->ub0, mo->lub0, mo->wub0);
    p->ubB = size(mo->ubb, mo->lubb, mo->wubb);
    p->u10 = size(mo->u10, mo->lu10, mo->wu10);
    p->u1B = size(mo->u1b, mo->lu1b, mo->wu1b);
    p->u1D = size(mo->u1d, mo->lu1d, mo->wu1d);
    p->n0 = size(mo->n0, mo->ln0, mo->wn0);
    p->nB = size(mo->nb, mo->lnb, mo->wnb);
    p->nD = size(mo->nd, mo->lnd, mo->wnd);
    p->vof0 = size(mo->vof0, mo->lvof0, mo->wvof0);
    p->vofB = size(mo->vofb, mo->lvofb, mo->wvofb);
    p->vofD = size(mo->vofd, mo->lvofd, mo->wvofd);
    p->ai0 = size(mo->ai0, mo->lai0, mo->wai0);
    p->aiB = size(mo->aib, mo->laib, mo->waib);
    p->bi0 = size(mo->bi0, mo->lbi0, mo->wbi0);
    p->biB = size(mo->bib, mo->lbib, mo->wbib);
    p->vghigh = size(mo->vghigh, mo->lvghigh, mo->wvghigh);
    p->vglow = size(mo->vglow, mo->lvglow, mo->wvglow);
    // The saturation mobility stays above the low-field one; its bulk
    // term keeps it so down to vbb. With vbb = 0 that bound says nothing.
    p->betas0 = std::max(p->betas0, 1.01 * p->beta0);
    const double d = p->betas0 - p->beta0 - p->beta0B * mo->vbb;
    if (mo->vbb != 0.0 && d < -p->betasB * mo->vbb)
        p->betasB = -d / mo->vbb;
    const double beta = mo->cox * weff / leff;
    for (double* x : { &p->beta0, &p->beta0B, &p->betas0, &p->betasB, &p->beta30, &p->beta3B, &p->beta3G,
             &p->beta40, &p->beta4B, &p->beta4G })
        *x *= beta;
    p->n0 = std::max(p->n0, 0.0);
    p->coxWL = mo->cox * leff * weff * 1e4;
    p->oneThirdCoxWL = p->coxWL / 3.0;
    p->twoThirdCoxWL = 2.0 * p->oneThirdCoxWL;
    p->gsOverlap = weff * mo->cgso;
    p->gdOverlap = weff * mo->cgdo;
    p->gbOverlap = leff * mo->cgbo;
    p->sqrtPhi = std::sqrt(p->phi);
    p->phis3 = p->sqrtPhi * p->phi;
    p->bsb = p->betasB - p->beta0B - mo->vdd * (p->beta3B - mo->vdd * p->beta4B);
}

ErrorCode B2tempInstance(Bsim2Model* model, Bsim2Instance* here)
{
    // Width and length meet the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
        return error;
    bool made = false;
    Bsim2Sizes* p = B2findSizes(model, here, &made);
    here->sizes = p;
    if (made) {
        // In micrometres, where dl and dw are given (as BSIM1 tests them).
        if (1e6 * here->l - model->dl <= 0.0) {
            B2report("B2: mosfet %s, model %s: Effective channel length <=0", here->head.header.instanceName,
                model->header.modelName);
            return ERR_NO_PARAM;
        }
        if (1e6 * here->w - model->dw <= 0.0) {
            B2report("B2: mosfet %s, model %s: Effective channel width <=0", here->head.header.instanceName,
                model->header.modelName);
            return ERR_NO_PARAM;
        }
        B2fillSizes(model, p, here->w, here->l, here->l - model->dl * 1e-6, here->w - model->dw * 1e-6);
    }
    here->drainConductance = B2inverse(model->rsh * here->nrd);
    here->sourceConductance = B2inverse(model->rsh * here->nrs);
    p->vt0 = p->vfb + p->phi + p->sqrtPhi * p->k1 - p->k2 * p->phi;
    here->von = p->vt0;
    return ERR_OK;
}

} // namespace

ErrorCode B2temp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitModels<Bsim2Model>(head, [](Bsim2Model* model) -> ErrorCode {
        model->pb = std::max(model->pb, 0.1);
        model->pbsw = std::max(model->pbsw, 0.1);
        B2freeSizes(model);
        model->cox = 3.453e-13 / (model->tox * 1e-4);
        model->vdd2 = 2.0 * model->vdd;
        model->vgg2 = 2.0 * model->vgg;
        model->vbb2 = 2.0 * model->vbb;
        model->vtm = (model->temp + 273.0) * 8.625e-5;
        return DEVvisitOwnedOf<Bsim2Model, Bsim2Instance>(model, B2tempInstance);
    });
}

// The parameter sets first, then the models and instances.
ErrorCode B2freeAll(ModelHeader** head)
{
    DEVvisitModels<Bsim2Model>(*head, B2freeSizes);
    return MUTfreeAll(head);
}
