/*
 * Prepares the model-wide data the one-dimensional devices rest on and refreshes it before their
 * solves. At prepare, oneModelCards makes the absent cards, then runs the card setups in an order
 * where later ones read the lists and materials of earlier ones, stopping at the first error. The
 * settings functions copy one model's cards into the shared numericalSettings, so they must run
 * again whenever the solves move to another model. The integration functions refill the model's
 * step history from the circuit before deriving coefficients from it.
 */
#include "grelt/devices/common/one_model_setup.h"

#include "grelt/devices/numerical_model.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/integration.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "grelt/support/globals.h"
#include "grelt/support/solver_support.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"
#include "grelt/oned/one_solve.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <cstring>

namespace {

// The integration record with its own step history behind it, so that no
// operation ever leaves it pointing at a local array.
constexpr int HISTORY_LENGTH = 7;

// `info` stands first, so the pointer kept in model->integration is also the address of the whole
// allocation, history included.
struct IntegrationBlock {
    IntegrationInfo info;
    double history[HISTORY_LENGTH];
};

// A card that exists is left as it is, so repeated prepares keep it; false means the allocation
// gave null.
template <typename Card>
bool ensureCard(Card*& card)
{
    if (!card)
        card = static_cast<Card*>(mem_alloc(sizeof(Card)));
    return card != nullptr;
}

} // namespace

ErrorCode oneModelCommonCards(NumericalModel* model, NumericalKind kind, double reltol)
{
    if (!model->integration) {
        auto* block = static_cast<IntegrationBlock*>(mem_alloc(sizeof(IntegrationBlock)));
        if (!block)
            return ERR_NO_MEMORY;
        block->info.delta = block->history;
        model->integration = &block->info;
    }
    // The first failed allocation ends the chain. Cards made before it stay with the model, and a
    // later call finds them there.
    if (!ensureCard(model->methodCard) || !ensureCard(model->modelsCard) || !ensureCard(model->optionsCard)
        || !ensureCard(model->outputCard))
        return ERR_NO_MEMORY;
    methodDefaults(model->methodCard, kind, reltol);
    optionsDefaults(model->optionsCard, kind);
    ErrorCode e = modelsCheck(model->modelsCard);
    if (e == ERR_OK) {
        // Copied only once the models card has passed its check, so a rejected card does not reach
        // the shared settings.
        oneModelTempSettings(model);
        e = outputCheck(model->outputCard);
    }
    return e;
}

ErrorCode oneModelCards(NumericalModel* model, NumericalKind kind, double reltol, MeshLineRec** lines, int* lineCount,
                        DomainBoxRec** domains)
{
    // From here each step runs only while e is ERR_OK. On a failure *lines and *domains keep
    // whatever was built so far, and the caller frees them in that case too.
    ErrorCode e = oneModelCommonCards(model, kind, reltol);
    // A second prepare builds the materials again from the cards.
    if (e == ERR_OK && !model->materials)
        e = materialSetup(model->materialCards, &model->materials);
    // Runs on each prepare, also when the materials already existed and materialSetup was skipped.
    if (e == ERR_OK)
        e = mobilitySetup(model->mobilityCards, model->materials);
    // The mesh lines must come before the domains, and both before the boundaries, because each
    // setup takes the earlier lists as input.
    if (e == ERR_OK)
        e = meshSetup(model->xMeshCards, 'x', lineCount, lines);
    if (e == ERR_OK)
        e = domainSetup(model->domainCards, domains, *lines, nullptr, model->materials);
    if (e == ERR_OK)
        e = boundarySetup(model->boundaryCards, *lines, nullptr, *domains);
    if (e == ERR_OK)
        e = contactCheck(model->contactCards);
    // Built once: the profiles and their tables are filled by the same call and kept in the model,
    // so a later prepare with profiles present skips both.
    if (e == ERR_OK && !model->profiles)
        e = dopingSetup(*lines, nullptr, model->dopingCards, &model->profiles, &model->dopingTables);
    return e;
}

void oneModelTempSettings(const NumericalModel* model)
{
    const ModelsCardRec* m = model->modelsCard;
    numericalSettings.bgn = m->bgn;
    numericalSettings.conctau = m->conctau;
    numericalSettings.tmpmob = m->tmpmob;
    numericalSettings.conmob = m->conmob;
}

void oneModelLoadSettings(const NumericalModel* model)
{
    // Includes the four temperature settings, so a load does not depend on which model's
    // temperature pass ran last.
    oneModelTempSettings(model);
    const ModelsCardRec* m = model->modelsCard;
    NumericalSettings& s = numericalSettings;
    s.fldmob = m->fldmob;
    s.srh = m->srh;
    s.auger = m->auger;
    s.avalanche = m->avalanche;
    s.mobilityDerivatives = model->methodCard->mobilityDerivatives;
    s.itlim = model->methodCard->itlim;
    s.acAnalysis = model->methodCard->acAnalysis;
    s.dcDebug1D = model->outputCard->dcDebug;
    s.tranDebug1D = model->outputCard->tranDebug;
    s.acDebug1D = model->outputCard->acDebug;
}

void oneInstanceIcFileFree(char** derived)
{
    mem_release(*derived);
    *derived = nullptr;
}

void oneInstanceIcFile(char** icFile, char** derived, bool given, const OptionsCardRec* options,
                       const char* instanceName)
{
    // *icFile may still point at the old derived name. It is either the instance's own given name,
    // left untouched, or is reset before anything can read the released string.
    oneInstanceIcFileFree(derived);
    if (given)
        return;
    *icFile = nullptr;
    if (!options->icFile)
        return;
    // Without `unique` the instances share the card's own string. *derived stays null, so freeing
    // an instance does not free that string.
    if (!options->unique) {
        *icFile = options->icFile;
        return;
    }
    // The 2 covers the dot and the terminator: "ic" with instance "q1" needs 2 + 2 + 2 = 6 bytes
    // for "ic.q1".
    const std::size_t size = std::strlen(options->icFile) + std::strlen(instanceName) + 2;
    *derived = static_cast<char*>(mem_alloc(size));
    std::snprintf(*derived, size, "%s.%s", options->icFile, instanceName);
    *icFile = *derived;
}

namespace {

void oneModelHistory(IntegrationInfo* info, const CircuitRecord* circuit)
{
    // The copy includes entry maxord, bounded by the record's own array: maxord 2 fills entries 0
    // to 2, while 7 or more stops at entry 6. TNorm comes from currentGlobals, the normalisation
    // in force at the time of the call.
    info->order = circuit->integOrder;
    for (int i = 0; i <= circuit->maxord && i < HISTORY_LENGTH; i++)
        info->delta[i] = circuit->pastSteps[i] / currentGlobals.TNorm;
}

} // namespace

void oneModelIntegration(NumericalModel* model, const CircuitRecord* circuit, bool predictor)
{
    IntegrationInfo* info = model->integration;
    info->method = circuit->integMethod;
    oneModelHistory(info, circuit);
    // Must follow oneModelHistory, since the coefficients are computed from the order and the
    // normalised steps it has just written.
    computeIntegCoeff(info->method, info->order, info->delta, info->intCoeff);
    if (predictor)
        computePredCoeff(info->order, info->delta, info->method, info->predCoeff);
}

void oneModelTruncation(NumericalModel* model, const CircuitRecord* circuit)
{
    // Unlike oneModelIntegration, this leaves info->method as it finds it.
    IntegrationInfo* info = model->integration;
    oneModelHistory(info, circuit);
    info->lteCoeff = computeLTECoeff(info);
}

void oneModelTemperature(NumericalModel* model, const CircuitRecord* circuit)
{
    OptionsCardRec* options = model->optionsCard;
    // The given bit stays clear after the copy, so each temperature pass takes the circuit's
    // current tnom again.
    if (!((options->given >> OPTIONS_TNOM) & 1u))
        options->tnom = circuit->tnom;
    for (MaterialInfo* m = model->materials; m; m = m->link)
        m->tnom = options->tnom;
    oneModelTempSettings(model);
}

ErrorCode (*oneStepBackRefactor)(SparseMatrix* matrix) = sparse_refactor;

ErrorCode oneStepBack(OneDimDevice* device, CircuitRecord* circuit, InstanceHeader* instance)
{
    device->unitSolveInUpdate = false;
    // The order matters: the solution is set from the nodes before the Jacobian is loaded, and the
    // matrix must be loaded before it is factored again.
    ONEnodesToSolution(device);
    ONEfullJacobianLoad(device);
    if (reportLUFailure(oneStepBackRefactor(device->matrix))) {
        circuit->troubleInstance = instance;
        return ERR_BAD_MATRIX;
    }
    return ERR_OK;
}
