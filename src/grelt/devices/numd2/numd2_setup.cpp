// Setting the two-dimensional numerical diode up and its temperature pass;
// freeing its models.
#include "grelt/devices/numd2/numd2_defs.h"

#include "grelt/devices/common/two_kind.h"
#include "grelt/devices/common/two_model_setup.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"

#include "devices/common/dev_visit.h"

namespace {

ErrorCode NUMD2getElements(SparseMatrix* matrix, NUMD2instance* here)
{
    const KindElementEntry entries[] = {
        { &here->negPos, here->negNode, here->posNode },
        { &here->posNeg, here->posNode, here->negNode },
        { &here->posPos, here->posNode, here->posNode },
        { &here->negNeg, here->negNode, here->negNode },
    };
    return kindElements(matrix, entries);
}

void NUMD2nodes(NUMD2instance* here)
{
    here->posNode = here->header.terminalNodes[0];
    here->negNode = here->header.terminalNodes[1];
}

const TwoKindSetup<NUMD2instance> NUMD2setup = {
    .kind = NUMERICAL_NUMD2,
    .terminalCount = 2,
    .stateCount = NUMD2_STATE_COUNT,
    .printGivenBit = NUMD2_PRINT_GIVEN,
    .icFileGivenBit = NUMD2_IC_FILE_GIVEN,
    .nodes = NUMD2nodes,
    .elements = NUMD2getElements,
};

} // namespace

ErrorCode NUMD2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    if (machineLimits.expArgumentLimit == 0.0)
        computeMachineLimits();
    return DEVvisitModels<NumericalModel>(
        head, [&](NumericalModel* model) { return twoKindPrepareModel(NUMD2setup, matrix, model, circuit, stateCount); });
}

ErrorCode NUMD2temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        oneModelTemperature(model, circuit);
        twoModelTempSettings(model);
        const OptionsCardRec* options = model->optionsCard;
        return DEVvisitOwnedOf<NumericalModel, NUMD2instance>(model, [&](NumericalModel*, NUMD2instance* here) -> ErrorCode {
            if (!DEVgiven(here->given, NUMD2_TEMP_GIVEN))
                here->temp = circuit->temp;
            if (!DEVgiven(here->given, NUMD2_AREA_GIVEN) || here->area <= 0.0)
                here->area = 1.0;
            if (!DEVgiven(here->given, NUMD2_WIDTH_GIVEN) || here->width <= 0.0)
                here->width = 1.0;
            TwoDimDevice* device = here->device;
            device->width = here->area * here->width * options->defw;
            twoDeviceTemperature(device, &here->globals, here->temp, options->tnom, model);
            // The polarity: +1 when the anode's contact is p-type.
            const double dopNet = twoFirstContactDoping(device);
            here->type = dopNet >= 0.0 ? -1 : 1;
            if (model->methodCard->oneCarrier)
                model->methodCard->oneCarrier = twoCarrierKind(dopNet);
            return ERR_OK;
        });
    });
}

ErrorCode NUMD2freeAll(ModelHeader** head)
{
    return oneKindFreeAll<NUMD2instance>(head);
}
