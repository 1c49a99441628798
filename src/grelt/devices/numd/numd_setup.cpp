// Setting the numerical diode up and its temperature pass; freeing its
// models.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/one_device_setup.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/input/card_list.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/structure_cards.h"
#include "grelt/oned/one_dim.h"
#include "grelt/support/material.h"

#include "circuit/util/memory.h"
#include "devices/common/dev_visit.h"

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

ErrorCode NUMDprepareModel(SparseMatrix* matrix, NumericalModel* model, CircuitRecord* circuit, int* stateCount)
{
    MeshLineRec* lines = nullptr;
    DomainBoxRec* domains = nullptr;
    int lineCount = 0;
    ErrorCode error = oneModelCards(model, NUMERICAL_NUMD, circuit->reltol, &lines, &lineCount, &domains);
    if (error == ERR_OK) {
        error = DEVvisitOwnedOf<NumericalModel, NUMDinstance>(model, [&](NumericalModel*, NUMDinstance* here) -> ErrorCode {
            here->posNode = here->header.terminalNodes[0];
            here->negNode = here->header.terminalNodes[1];
            const bool printGiven = DEVgiven(here->given, NUMD_PRINT_GIVEN);
            if (!printGiven)
                here->printInterval = 0;
            else if (here->printInterval < 1)
                here->printInterval = 1;
            here->header.stateBase = *stateCount;
            *stateCount += NUMD_STATE_COUNT;
            if (!here->device) {
                ErrorCode made = oneDeviceCreate(&here->device, here->header.instanceName, model, lines, lineCount,
                                                 domains);
                if (made != ERR_OK)
                    return made;
            }
            ONEstateOffsets(stateCount, here->device);
            *here->device->statistics = SolverStatistics {};
            return ERR_OK;
        });
    }
    if (error == ERR_OK) {
        for (auto* here = reinterpret_cast<NUMDinstance*>(model->header.instances); here && error == ERR_OK;
             here = reinterpret_cast<NUMDinstance*>(here->header.nextInstance)) {
            here->posNode = here->header.terminalNodes[0];
            here->negNode = here->header.terminalNodes[1];
            error = NUMDgetElements(matrix, here);
        }
    }
    cardListFree(lines);
    cardListFree(domains);
    return error;
}

OneDimNode* NUMDnode(const OneDimDevice* device, int number)
{
    if (number == device->nodeCount)
        return device->elements[number - 1]->rightNode;
    return device->elements[number]->leftNode;
}

} // namespace

ErrorCode NUMDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // The program's start-up finds the machine limits; a simulator built
    // without it (a test's or a bench's) would solve with B(x) = 0.
    if (machineLimits.expArgumentLimit == 0.0)
        computeMachineLimits();
    return DEVvisitModels<NumericalModel>(
        head, [&](NumericalModel* model) { return NUMDprepareModel(matrix, model, circuit, stateCount); });
}

ErrorCode NUMDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        OptionsCardRec* options = model->optionsCard;
        if (!((options->given >> OPTIONS_TNOM) & 1u))
            options->tnom = circuit->tnom;
        for (MaterialInfo* m = model->materials; m; m = m->link)
            m->tnom = options->tnom;
        oneModelTempSettings(model);
        return DEVvisitOwnedOf<NumericalModel, NUMDinstance>(model, [&](NumericalModel*, NUMDinstance* here) -> ErrorCode {
            if (!DEVgiven(here->given, NUMD_TEMP_GIVEN))
                here->temp = circuit->temp;
            if (!DEVgiven(here->given, NUMD_AREA_GIVEN) || here->area <= 0.0)
                here->area = 1.0;
            OneDimDevice* device = here->device;
            device->area = options->defa * here->area;
            oneDeviceTemperature(device, &here->globals, here->temp, options->tnom, model);
            if (model->outputCard->globals)
                printGlobals(stdout, &here->globals);
            // The polarity: +1 when the end the kind looks at is p-type.
            here->type = 1;
            if (options->deviceKind == 3)
                here->type = NUMDnode(device, 1)->dopNet < 0.0 ? 1 : -1;
            else if (options->deviceKind == 6)
                here->type = NUMDnode(device, device->nodeCount)->dopNet < 0.0 ? 1 : -1;
            return ERR_OK;
        });
    });
}

ErrorCode NUMDfreeAll(ModelHeader** head)
{
    ModelHeader* model = *head;
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            InstanceHeader* nextInstance = instance->nextInstance;
            ONEdestroy(reinterpret_cast<NUMDinstance*>(instance)->device);
            mem_release(instance);
            instance = nextInstance;
        }
        // Nothing else frees the sub-cards and what the setup built.
        numericalModelCardsFree(reinterpret_cast<NumericalModel*>(model));
        mem_release(model);
        model = nextModel;
    }
    *head = nullptr;
    return ERR_OK;
}
