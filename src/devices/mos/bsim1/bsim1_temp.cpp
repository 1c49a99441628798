// BSIM1's temperature pass, which has no temperature in it: the oxide
// capacitance Cox = 3.453e-13 / (tox 1e-4) F/cm^2 (tox in micrometres),
// and per instance the size-dependent parameters P = P0 + lP/Lu + wP/Wu
// with Lu, Wu the effective length and width in micrometres, the overlap
// capacitances and the series conductances.
#include "devices/mos/bsim1/bsim1_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

void B1report(const char* format, const char* first, const char* second = nullptr)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { first, second };
    activeFrontEnd->reportError(ERR_FATAL, format, names);
}

double B1inverse(double r)
{
    return r != 0.0 ? 1.0 / r : 0.0;
}

// Steps 3.5 to 3.8: the families at the instance's size.
void B1sizeParameters(const Bsim1Model* mo, Bsim1Instance* here, double leff, double weff)
{
    const double lu = 1e6 * leff;
    const double wu = 1e6 * weff;
    auto size = [lu, wu](double p0, double pl, double pw) { return p0 + pl / lu + pw / wu; };
    here->vfb = size(mo->vfb, mo->lvfb, mo->wvfb);
    here->phi = std::max(size(mo->phi, mo->lphi, mo->wphi), 0.1);
    here->k1 = std::max(size(mo->k1, mo->lk1, mo->wk1), 0.0);
    here->k2 = std::max(size(mo->k2, mo->lk2, mo->wk2), 0.0);
    here->eta = size(mo->eta, mo->leta, mo->weta);
    here->x2e = size(mo->x2e, mo->lx2e, mo->wx2e);
    here->x3e = size(mo->x3e, mo->lx3e, mo->wx3e);
    here->ugs = size(mo->u0, mo->lu0, mo->wu0);
    here->ugsB = size(mo->x2u0, mo->lx2u0, mo->wx2u0);
    here->uds = size(mo->u1, mo->lu1, mo->wu1);
    here->udsB = size(mo->x2u1, mo->lx2u1, mo->wx2u1);
    here->udsD = size(mo->x3u1, mo->lx3u1, mo->wx3u1);
    here->n0 = size(mo->n0, mo->ln0, mo->wn0);
    here->nB = size(mo->nb, mo->lnb, mo->wnb);
    here->nD = size(mo->nd, mo->lnd, mo->wnd);
    const double beta = mo->cox * wu / lu;
    here->betaZero = mo->muz * beta;
    here->betaZeroB = size(mo->x2mz, mo->lx2mz, mo->wx2mz) * beta;
    here->betaVdd = size(mo->mus, mo->lmus, mo->wmus) * beta;
    here->betaVddB = size(mo->x2ms, mo->lx2ms, mo->wx2ms) * beta;
    here->betaVddD = std::max(size(mo->x3ms, mo->lx3ms, mo->wx3ms) * beta, 0.0);
    here->vt0 = here->vfb + here->phi + here->k1 * std::sqrt(here->phi) - here->k2 * here->phi;
    here->von = here->vt0;
}

// The effective sizes are tested in micrometres, where dl and dw are given:
// l = 5u with dl = 5 is exactly 0 there, while 5e-6 - 5 1e-6 rounds to a
// length of 1e-21 m.
ErrorCode B1tempInstance(const Bsim1Model* model, Bsim1Instance* here)
{
    // Width and length meet the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
        return error;
    const double leff = here->l - model->dl * 1e-6;
    if (1e6 * here->l - model->dl <= 0.0) {
        B1report("B1: mosfet %s, model %s: Effective channel length <=0", here->head.header.instanceName,
            model->header.modelName);
        return ERR_NO_PARAM;
    }
    const double weff = here->w - model->dw * 1e-6;
    if (1e6 * here->w - model->dw <= 0.0) {
        B1report("B1: mosfet %s, model %s: Effective channel width <=0", here->head.header.instanceName,
            model->header.modelName);
        return ERR_NO_PARAM;
    }
    here->gdOverlap = weff * model->cgdo;
    here->gsOverlap = weff * model->cgso;
    here->gbOverlap = here->l * model->cgbo;
    here->drainConductance = B1inverse(model->rsh * here->nrd);
    here->sourceConductance = B1inverse(model->rsh * here->nrs);
    B1sizeParameters(model, here, leff, weff);
    return ERR_OK;
}

} // namespace

// A model without a positive tox has no oxide capacitance: the pass stops
// with a fatal report rather than evaluate infinite betas.
ErrorCode B1temp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitModels<Bsim1Model>(head, [](Bsim1Model* model) -> ErrorCode {
        model->pb = std::max(model->pb, 0.1);
        model->pbsw = std::max(model->pbsw, 0.1);
        if (!(model->tox > 0.0)) {
            B1report("B1: model %s: Oxide thickness tox <=0", model->header.modelName);
            return ERR_NO_PARAM;
        }
        model->cox = 3.453e-13 / (model->tox * 1e-4);
        return DEVvisitOwnedOf<Bsim1Model, Bsim1Instance>(
            model, [](Bsim1Model* mo, Bsim1Instance* here) { return B1tempInstance(mo, here); });
    });
}
