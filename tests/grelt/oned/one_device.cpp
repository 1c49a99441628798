/*
 * Turns a string of model card lines into a solvable 1D diode or bipolar device and moves its
 * contact potentials between solves. The constructor runs the card setups, mesh and device
 * creation, state allocation, temperature step and, if asked, the first solves, stopping at the
 * first error with the code in setupResult. Solver settings and normalisation are process-wide, so
 * with several devices alive makeCurrent must precede work on another one.
 */
#include "one_device.h"

#include "grelt/devices/common/one_device_setup.h"

#include "grelt/input/card_list.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/doping_profile.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"

#include "circuit/util/memory.h"

#include <cmath>

namespace {

constexpr double ROOM = 300.15;

// Takes the pointer by reference, so a new card is stored in the model; a card already there is
// kept.
template <typename Card>
void ensureCard(Card*& card)
{
    if (!card)
        card = static_cast<Card*>(mem_alloc(sizeof(Card)));
}

// Each setup runs only while the earlier ones succeeded, and the first error is returned. The
// order matters: mobility and domains read the materials, and domains, boundaries and doping read
// the mesh lines.
ErrorCode buildCards(NumericalModel* model, NumericalKind kind, MeshLineRec** lines, int* count, DomainBoxRec** domains)
{
    ensureCard(model->methodCard);
    ensureCard(model->modelsCard);
    ensureCard(model->optionsCard);
    ensureCard(model->outputCard);
    methodDefaults(model->methodCard, kind, 1e-3);
    optionsDefaults(model->optionsCard, kind);
    ErrorCode e = modelsCheck(model->modelsCard);
    if (e == ERR_OK)
        e = outputCheck(model->outputCard);
    if (e == ERR_OK)
        e = materialSetup(model->materialCards, &model->materials);
    if (e == ERR_OK)
        e = mobilitySetup(model->mobilityCards, model->materials);
    if (e == ERR_OK)
        e = meshSetup(model->xMeshCards, 'x', count, lines);
    if (e == ERR_OK)
        e = domainSetup(model->domainCards, domains, *lines, nullptr, model->materials);
    if (e == ERR_OK)
        e = boundarySetup(model->boundaryCards, *lines, nullptr, *domains);
    if (e == ERR_OK)
        e = contactCheck(model->contactCards);
    if (e == ERR_OK)
        e = dopingSetup(*lines, nullptr, model->dopingCards, &model->profiles, &model->dopingTables);
    return e;
}

} // namespace

OneDevice::OneDevice(const std::string& lines, bool bipolar, bool solve, double temperature)
{
    computeMachineLimits();  // the program's start-up does it
    deck_ = std::make_unique<NumericalDeck>(lines);
    model = deck_->model;
    if (!model) {
        setupResult = ERR_BAD_CARD;
        return;
    }
    int count = 0;
    setupResult = buildCards(model, bipolar ? NUMERICAL_NBJT : NUMERICAL_NUMD, &lines_, &count, &domains_);
    if (setupResult != ERR_OK)
        return;
    makeCurrent();
    setupResult = oneDeviceCreate(&device, "d1", model, lines_, count, domains_);
    if (setupResult != ERR_OK)
        return;
    const OptionsCardRec* options = model->optionsCard;
    bool baseDepthGiven = (options->given >> 8) & 1u;
    // -1 falls below the first node number, 1, and so selects the junction search further down.
    if (bipolar)
        device->baseNode = baseDepthGiven ? nearestMeshIndex(lines_, options->baseDepth) : -1;
    ONEstateOffsets(&stateCount, device);
    // The device keeps raw pointers into these vectors, so neither they nor stateVectors_ may be
    // resized afterwards.
    states_.assign(8, std::vector<double>(static_cast<size_t>(stateCount) + 8, 0.0));
    for (auto& s : states_)
        stateVectors_.push_back(s.data());
    device->devStates = stateVectors_.data();
    device->area = options->defa;

    // The temperature step.
    oneDeviceTemperature(device, &globals, temperature, ROOM, model);
    if (bipolar) {
        int type = node(1)->dopNet >= 0.0 ? 1 : -1;
        int first = 0;
        int second = 0;
        if (device->baseNode < 1) {
            setupResult = NBJTlocateJunctions(device, &first, &second);
            if (setupResult != ERR_OK)
                return;
            // Integer midpoint of the two junctions: nodes 20 and 41 give 30.
            device->baseNode = (first + second) / 2;
        }
        // The base takes the polarity opposite to node 1: net doping of zero or more there gives a
        // p-type base.
        node(device->baseNode)->baseKind = type == -1 ? BASE_N_TYPE : BASE_P_TYPE;
        OneDimNode* base = node(device->baseNode);
        OneDimElement* beside = base->rightElement->ownsNode[0] ? base->rightElement : base->leftElement;
        device->baseConductanceFactor = options->baseLength > 0.0
                                            ? options->baseArea / (options->baseLength / globals.LNorm)
                                            : options->baseArea * beside->dxInverse;
    }
    if (solve) {
        ONEequilSolve(device);
        ONEbiasSolve(device, model->methodCard->itlim, false, nullptr);
    }
}

OneDevice::~OneDevice()
{
    // Runs before the members are destroyed, so the deck's model and the state vectors still exist
    // here.
    ONEdestroy(device);
    cardListFree(lines_);
    cardListFree(domains_);
}

void OneDevice::makeCurrent() const
{
    numericalSettingsReset();
    const ModelsCardRec* m = model->modelsCard;
    NumericalSettings& s = numericalSettings;
    s.bgn = m->bgn;
    s.tmpmob = m->tmpmob;
    s.conmob = m->conmob;
    s.conctau = m->conctau;
    s.fldmob = m->fldmob;
    s.srh = m->srh;
    s.auger = m->auger;
    s.avalanche = m->avalanche;
    s.itlim = model->methodCard->itlim;
    s.dcDebug1D = model->outputCard->dcDebug;
    s.tranDebug1D = model->outputCard->tranDebug;
    // The globals start zeroed, so the constructor's own call, made before the temperature step,
    // skips this.
    if (globals.Temp > 0.0)
        restoreGlobals(&globals);
}

OneDimNode* OneDevice::node(int number) const
{
    // No element starts at the last node, so it is reached from the right end of the one before:
    // with 61 nodes, node 61 is the right node of element 60.
    if (number == device->nodeCount)
        return device->elements[number - 1]->rightNode;
    return device->elements[number]->leftNode;
}

// Measured from equilibrium, so repeated calls do not add up. Only the boundary value changes; a
// solve must follow.
void OneDevice::bias(double volts)
{
    OneDimNode* last = node(device->nodeCount);
    last->psi = last->psiEquil - volts / globals.VNorm;
}

void OneDevice::biasBipolar(double vbe, double vce)
{
    OneDimNode* collector = node(device->nodeCount);
    // The sign is opposite to the diode's: a positive vce raises the last node's potential.
    collector->psi = collector->psiEquil + vce / globals.VNorm;
    OneDimNode* base = node(device->baseNode);
    base->baseContactPotential = vbe / globals.VNorm + base->leftElement->material->refPsi;
}

bool OneDevice::ramp(double from, double to, double step)
{
    // The 1e-9 absorbs rounding: 0.55 to 0.56 by 0.01 divides to just over 1 and would otherwise
    // take two steps. Equal ends give no steps, hence true without a solve.
    int count = static_cast<int>(std::ceil(std::fabs(to - from) / step - 1e-9));
    for (int k = 1; k <= count; k++) {
        // Computed from the start each time, so rounding does not build up over the steps.
        bias(from + (to - from) * k / count);
        solve();
        if (!device->converged)
            return false;
    }
    return true;
}

// Reports nothing itself; callers read device->converged.
void OneDevice::solve(int limit)
{
    ONEbiasSolve(device, limit, false, nullptr);
}
