#include "grelt/devices/common/one_model_setup.h"

#include "grelt/devices/numerical_model.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/integration.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"

#include "circuit/util/memory.h"

namespace {

// The integration record with its own step history behind it, so that no
// operation ever leaves it pointing at a local array.
constexpr int HISTORY_LENGTH = 7;

struct IntegrationBlock {
    IntegrationInfo info;
    double history[HISTORY_LENGTH];
};

template <typename Card>
bool ensureCard(Card*& card)
{
    if (!card)
        card = static_cast<Card*>(mem_alloc(sizeof(Card)));
    return card != nullptr;
}

} // namespace

ErrorCode oneModelCards(NumericalModel* model, NumericalKind kind, double reltol, MeshLineRec** lines, int* lineCount,
                        DomainBoxRec** domains)
{
    if (!model->integration) {
        auto* block = static_cast<IntegrationBlock*>(mem_alloc(sizeof(IntegrationBlock)));
        if (!block)
            return ERR_NO_MEMORY;
        block->info.delta = block->history;
        model->integration = &block->info;
    }
    if (!ensureCard(model->methodCard) || !ensureCard(model->modelsCard) || !ensureCard(model->optionsCard)
        || !ensureCard(model->outputCard))
        return ERR_NO_MEMORY;
    methodDefaults(model->methodCard, kind, reltol);
    optionsDefaults(model->optionsCard, kind);
    ErrorCode e = modelsCheck(model->modelsCard);
    if (e == ERR_OK) {
        oneModelTempSettings(model);
        e = outputCheck(model->outputCard);
    }
    // A second prepare builds the materials again from the cards.
    if (e == ERR_OK && !model->materials)
        e = materialSetup(model->materialCards, &model->materials);
    if (e == ERR_OK)
        e = mobilitySetup(model->mobilityCards, model->materials);
    if (e == ERR_OK)
        e = meshSetup(model->xMeshCards, 'x', lineCount, lines);
    if (e == ERR_OK)
        e = domainSetup(model->domainCards, domains, *lines, nullptr, model->materials);
    if (e == ERR_OK)
        e = boundarySetup(model->boundaryCards, *lines, nullptr, *domains);
    if (e == ERR_OK)
        e = contactCheck(model->contactCards);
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
