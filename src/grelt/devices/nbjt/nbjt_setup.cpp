// Setting the numerical bipolar transistor up and its temperature pass
// with the base contact; freeing its models.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/one_device_setup.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/input/card_rows.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_solve.h"
#include "grelt/support/material.h"

#include "devices/common/dev_visit.h"

#include <cstdio>

namespace {

// Terminal order on the card is collector, base, emitter. NBJTgetElements reads these copies, so
// they have to be filled before it runs.
void NBJTnodes(NBJTinstance* here)
{
    here->colNode = here->header.terminalNodes[0];
    here->baseNode = here->header.terminalNodes[1];
    here->emitNode = here->header.terminalNodes[2];
}

// Fetches the full 3 by 3 block of collector, base and emitter rows and columns, keeping the
// element pointers so that loads can stamp without searching the matrix.
ErrorCode NBJTgetElements(SparseMatrix* matrix, NBJTinstance* here)
{
    const int c = here->colNode, b = here->baseNode, e = here->emitNode;
    struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &here->colCol, c, c },   { &here->baseBase, b, b }, { &here->emitEmit, e, e },
        { &here->colBase, c, b },  { &here->colEmit, c, e },  { &here->baseCol, b, c },
        { &here->baseEmit, b, e }, { &here->emitCol, e, c },  { &here->emitBase, e, b },
    };
    for (const auto& entry : entries) {
        // Stores and tests in one step; on failure the elements fetched so far stay set and the
        // rest are not requested.
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

// The base node from base.depth, else found by the temperature pass.
void NBJTcreated(NBJTinstance* here, const NumericalModel* model, const MeshLineRec* lines)
{
    const OptionsCardRec* options = model->optionsCard;
    // Any value below 1 makes NBJTbaseContact search for the contact itself; -1 is the mark for a
    // depth that was not given.
    here->device->baseNode = cardIsGiven(options, OPTIONS_BASE_DEPTH) ? nearestMeshIndex(lines, options->baseDepth) : -1;
}

const OneKindSetup<NBJTinstance> NBJTsetup = {
    .kind = NUMERICAL_NBJT,
    .stateCount = NBJT_STATE_COUNT,
    .printGivenBit = NBJT_PRINT_GIVEN,
    .icFileGivenBit = NBJT_IC_FILE_GIVEN,
    .nodes = NBJTnodes,
    .elements = NBJTgetElements,
    .created = NBJTcreated,
};

// The base contact: at the given node, or between the two junctions
// (and, without base.depth, moved to the largest majority density of an
// equilibrium solve); then the base conductance factor.
ErrorCode NBJTbaseContact(const NumericalModel* model, NBJTinstance* here)
{
    OneDimDevice* device = here->device;
    const OptionsCardRec* options = model->optionsCard;
    const bool depthGiven = cardIsGiven(options, OPTIONS_BASE_DEPTH);
    // The node is kept in the device, so one found by an earlier temperature pass counts as
    // located and the search is not repeated.
    const bool located = device->baseNode >= 1;
    int first = 0, second = 0;
    if (!located) {
        if (depthGiven)
            std::printf("Warning: base contact not on node -- adjusting contact\n");
        if (ErrorCode error = NBJTlocateJunctions(device, &first, &second))
            return error;
        // The integer midpoint is the starting guess: junctions at nodes 20 and 31 give node 25.
        device->baseNode = (first + second) / 2;
    }
    OneDimNode* base = oneDeviceNode(device, device->baseNode);
    // The base is doped opposite to the emitter: type +1, an n-type emitter, gives a p-type base.
    // here->type must therefore be set before this call.
    base->baseKind = here->type == -1 ? BASE_N_TYPE : BASE_P_TYPE;
    // A depth that was given but matched no node keeps the midpoint; the equilibrium solve is
    // spent just when the card leaves the choice open.
    if (!located && !depthGiven) {
        numericalSettings.dcDebug1D = 0;
        ONEequilSolve(device);
        adjustBaseContact(device, first, second);
        // adjustBaseContact may have changed baseNode, so the pointer is fetched again; the old
        // one could give the wrong position and element below.
        base = oneDeviceNode(device, device->baseNode);
    }
    // Positions are in centimetres: 2.5e-5 prints as 0.25 um.
    std::printf("BJT: base contact depth is %g um at node %d\n", base->position * 1.0e4, device->baseNode);
    // The given length is divided by LNorm to bring it to the device's normalised units. Area 0.1
    // over a normalised length of 2 gives a factor of 0.05.
    if (options->baseLength > 0.0) {
        device->baseConductanceFactor = options->baseArea / (options->baseLength / here->globals.LNorm);
    } else {
        const OneDimElement* right = base->rightElement;
        // The right element is used if it exists and owns the base node as its first node,
        // otherwise the left one; its width then stands in for the missing length.
        const OneDimElement* owner = right && right->ownsNode[0] ? right : base->leftElement;
        device->baseConductanceFactor = options->baseArea * owner->dxInverse;
    }
    return ERR_OK;
}

} // namespace

ErrorCode NBJTprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // Zero marks limits not computed yet, so later calls skip the work.
    if (machineLimits.expArgumentLimit == 0.0)
        computeMachineLimits();
    return DEVvisitModels<NumericalModel>(
        head, [&](NumericalModel* model) { return oneKindPrepareModel(NBJTsetup, matrix, model, circuit, stateCount); });
}

// Runs the model's temperature step first, then for each instance fills the defaults, passes the
// temperature to its device, reads the polarity and places the base contact.
ErrorCode NBJTtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        oneModelTemperature(model, circuit);
        const OptionsCardRec* options = model->optionsCard;
        return DEVvisitOwnedOf<NumericalModel, NBJTinstance>(model, [&](NumericalModel*, NBJTinstance* here) -> ErrorCode {
            const double start = oneElapsedSeconds();
            // The given bit stays clear, so such an instance follows the circuit temperature again
            // at the next pass.
            if (!DEVgiven(here->given, NBJT_TEMP_GIVEN))
                here->temp = circuit->temp;
            // A zero or negative area counts as not given. The factor multiplies the options
            // card's defa: 1e-8 with area 2 makes 2e-8.
            if (!DEVgiven(here->given, NBJT_AREA_GIVEN) || here->area <= 0.0)
                here->area = 1.0;
            OneDimDevice* device = here->device;
            device->area = options->defa * here->area;
            oneDeviceTemperature(device, &here->globals, here->temp, options->tnom, model);
            // The polarity: +1 for an n-type emitter.
            here->type = oneDeviceNode(device, 1)->dopNet >= 0.0 ? 1 : -1;
            // Uses here->type and globals.LNorm, so it has to follow the polarity and
            // oneDeviceTemperature, which receives those globals.
            ErrorCode error = NBJTbaseContact(model, here);
            // Added before the error is returned, so a failed setup is timed too.
            device->statistics->setupTime[STAT_SETUP] += oneElapsedSeconds() - start;
            return error;
        });
    });
}

ErrorCode NBJTfreeAll(ModelHeader** head)
{
    return oneKindFreeAll<NBJTinstance>(head);
}
