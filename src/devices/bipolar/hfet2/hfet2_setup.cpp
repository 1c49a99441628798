// Setting an HFET2 up: the model defaults (vto, eta, mu and vs by the
// channel type), the instance defaults, thirteen state slots, the internal
// source and drain nodes and the fifteen matrix elements of the FET group;
// and the temperature pass.
#include "devices/bipolar/hfet2/hfet2_defs.h"

#include "circuit/util/constants.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// HFET2prepare runs this on the models before it turns to the instances. The channel type must be
// settled first, because four of the defaults below depend on it.
void HFET2prepareModel(Hfet2Model* model)
{
    // A model whose card set neither type flag becomes n-channel. A type already at 1 or -1 stays,
    // so a second pass changes nothing.
    if (model->channelType != 1 && model->channelType != -1)
        model->channelType = 1;
    DEVapplyDefaults(HFET2modelTable, model);
    const bool n = model->channelType == 1;
    // Columns: field, given bit, n-channel and p-channel defaults.
    const struct {
        double Hfet2Model::*field;
        int given;
        double n, p;
    } byType[] = {
        { &Hfet2Model::vto, HFET2_VTO_GIVEN, 0.15, -0.15 },
        { &Hfet2Model::eta, HFET2_ETA_GIVEN, 1.28, 1.4 },
        { &Hfet2Model::mu, HFET2_MU_GIVEN, 0.4, 0.03 },
        { &Hfet2Model::vs, HFET2_VS_GIVEN, 1.5e5, 8e4 },
    };
    // A given value is kept. The given bit stays clear for a filled-in one, so a later pass fills
    // it in again.
    for (const auto& row : byType) {
        if (!DEVgiven(model->given, row.given))
            model->*row.field = n ? row.n : row.p;
    }
    // This zero holds only until HFET2modelTemperature, which tests the same bit and computes the
    // value from nmax, di, epsi and vto; vt2 below likewise becomes vto.
    if (!DEVgiven(model->given, HFET2_VT1_GIVEN))
        model->vt1 = 0.0;
    if (!DEVgiven(model->given, HFET2_VT2_GIVEN))
        model->vt2 = 0.0;
}

void HFET2modelTemperature(Hfet2Model* model)
{
    // Zero resistance is stored as zero conductance, which avoids the division; rd = 50 gives
    // 0.02.
    model->drainConductance = model->rd != 0.0 ? 1.0 / model->rd : 0.0;
    model->sourceConductance = model->rs != 0.0 ? 1.0 / model->rs : 0.0;
    // Both follow the stored vto, not signed by the type.
    if (!DEVgiven(model->given, HFET2_VT1_GIVEN))
        model->vt1 = PHYS_CHARGE * model->nmax * model->di / model->epsi + model->vto;
    if (!DEVgiven(model->given, HFET2_VT2_GIVEN))
        model->vt2 = model->vto;
    model->deltaSqr = model->delta * model->delta;
}

void HFET2instanceTemperature(const Hfet2Model* model, Hfet2Instance* here, const CircuitRecord* circuit)
{
    constexpr double q = PHYS_CHARGE;
    // dtemp must be settled before the next test adds it. With the circuit at 300.15 and dtemp =
    // 10 the instance runs at 310.15; a given temp wins and dtemp is then not added.
    if (!DEVgiven(here->given, HFET2_DTEMP_GIVEN))
        here->dtemp = 0.0;
    if (!DEVgiven(here->given, HFET2_TEMP_GIVEN))
        here->temp = circuit->temp + here->dtemp;
    const double vt = PHYS_K_OVER_Q * here->temp;
    const double dt = here->temp - circuit->tnom;
    here->tLambda = model->lambda + model->klambda * dt;
    here->tMu = model->mu - model->kmu * dt;
    here->tNmax = model->nmax - model->knmax * dt;
    // The type signs vto but not the kvto term. A p-channel default of -0.15 becomes +0.15, and
    // with kvto = 0.001 and dt = 10 the result is 0.14.
    here->tVto = model->channelType * model->vto - model->kvto * dt;
    here->jslw = model->js * here->l * here->w / 2.0;
    here->ggrlw = model->ggr * here->l * here->w / 2.0;
    here->nsubth = model->eta * model->epsi * vt / (2.0 * q * (model->di + model->deltad));
    // Without a given eta2 the second term is zero and d2 is not used as a divisor.
    here->nsubth2 =
        DEVgiven(model->given, HFET2_ETA2_GIVEN) ? model->eta2 * model->epsi * vt / (2.0 * q * model->d2) : 0.0;
    here->gchi0 = q * here->w * here->tMu / here->l;
    here->imax = q * here->tNmax * model->vs * here->w;
    // The current in this logarithm is a fixed 1e-11, not jslw, so vcrit varies with temperature
    // alone: about 0.55 V at vt = 0.02585.
    here->vcrit = vt * std::log(vt / (PHYS_SQRT2 * 1e-11));
}

} // namespace

ErrorCode HFET2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Hfet2Model>(head, HFET2prepareModel);
    return FETprepareInstances<Hfet2Model, Hfet2Instance>(
        matrix, head, circuit, stateCount, HFET2instanceTable, HFET2_STATE_COUNT);
}

ErrorCode HFET2temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Hfet2Model>(head, [&](Hfet2Model* model) {
        HFET2modelTemperature(model);
        return DEVvisitOwnedOf<Hfet2Model, Hfet2Instance>(model, [&](Hfet2Model*, Hfet2Instance* here) -> ErrorCode {
            // A refused size returns its error before any temperature value of this instance is
            // written.
            if (ErrorCode error
                = DEVrefuseNegativeSizes(here, { DEVwidth(here->w), DEVlength(here->l), DEVmultiplier(here->m) }))
                return error;
            HFET2instanceTemperature(model, here, circuit);
            return ERR_OK;
        });
    });
}
