// Setting the numerical diode up and its temperature pass; freeing its
// models.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/one_device_setup.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/input/card_list.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/structure_cards.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_solve.h"
#include "grelt/support/material.h"

#include "circuit/util/memory.h"
#include "devices/common/dev_visit.h"

#include <cstring>

namespace {

ErrorCode NUMDgetElements(SparseMatrix* matrix, NUMDinstance* here)
{
    struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &here->negPos, here->negNode, here->posNode },
        { &here->posNeg, here->posNode, here->negNode },
        { &here->posPos, here->posNode, here->posNode },
        { &here->negNeg, here->negNode, here->negNode },
    };
    for (const auto& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

void NUMDnodes(NUMDinstance* here)
{
    here->posNode = here->header.terminalNodes[0];
    here->negNode = here->header.terminalNodes[1];
}

const OneKindSetup<NUMDinstance> NUMDsetup = {
    .kind = NUMERICAL_NUMD,
    .stateCount = NUMD_STATE_COUNT,
    .printGivenBit = NUMD_PRINT_GIVEN,
    .icFileGivenBit = NUMD_IC_FILE_GIVEN,
    .nodes = NUMDnodes,
    .elements = NUMDgetElements,
    .created = nullptr,
};

} // namespace

ErrorCode NUMDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // The program's start-up finds the machine limits; a simulator built
    // without it (a test's or a bench's) would solve with B(x) = 0.
    if (machineLimits.expArgumentLimit == 0.0)
        computeMachineLimits();
    return DEVvisitModels<NumericalModel>(
        head, [&](NumericalModel* model) { return oneKindPrepareModel(NUMDsetup, matrix, model, circuit, stateCount); });
}

ErrorCode NUMDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        oneModelTemperature(model, circuit);
        const OptionsCardRec* options = model->optionsCard;
        // The instance whose device keeps its equilibrium for the others.
        const NUMDinstance* keeper = nullptr;
        return DEVvisitOwnedOf<NumericalModel, NUMDinstance>(model, [&](NumericalModel*, NUMDinstance* here) -> ErrorCode {
            if (!DEVgiven(here->given, NUMD_TEMP_GIVEN))
                here->temp = circuit->temp;
            if (!DEVgiven(here->given, NUMD_AREA_GIVEN) || here->area <= 0.0)
                here->area = 1.0;
            OneDimDevice* device = here->device;
            device->area = options->defa * here->area;
            oneDeviceTemperature(device, &here->globals, here->temp, options->tnom, model);
            // A device takes the keeper's equilibrium when everything that
            // enters it is the same (the area only scales the currents).
            device->equilSource = nullptr;
            if (device->equilKept)
                keeper = here;
            else if (keeper && std::memcmp(&keeper->globals, &here->globals, sizeof here->globals) == 0
                     && ONEsameEquilibriumInputs(keeper->device, device))
                device->equilSource = keeper->device;
            if (model->outputCard->globals)
                printGlobals(stdout, &here->globals);
            // The polarity: +1 when the end the kind looks at is p-type.
            here->type = 1;
            if (options->deviceKind == 3)
                here->type = oneDeviceNode(device, 1)->dopNet < 0.0 ? 1 : -1;
            else if (options->deviceKind == 6)
                here->type = oneDeviceNode(device, device->nodeCount)->dopNet < 0.0 ? 1 : -1;
            return ERR_OK;
        });
    });
}

ErrorCode NUMDfreeAll(ModelHeader** head)
{
    return oneKindFreeAll<NUMDinstance>(head);
}
