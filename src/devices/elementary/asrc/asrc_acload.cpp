// The arbitrary source in the small-signal and pole-zero matrices: the
// partials at the operating point, stamped without a right-hand side.
#include "devices/elementary/asrc/asrc.h"

ErrorCode ASRCloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<AsrcInstance*>(instance);
            if (here->smallSignalKept) {
                ASRCstampPartials(here, here->smallSignalValues);
                continue;
            }
            // No small-signal initialisation has run (an analysis that
            // assembles its AC points without one): the partials at the
            // last solution, as the pole-zero load takes them.
            double f = 0.0;
            const double* x = nullptr;
            const double* d = nullptr;
            if (ErrorCode error = ASRCevaluate(here, circuit, &f, &x, &d))
                return error;
            ASRCstampPartials(here, d);
        }
    }
    return ERR_OK;
}

ErrorCode ASRCloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<AsrcInstance*>(instance);
            double f = 0.0;
            const double* x = nullptr;
            const double* d = nullptr;
            if (ErrorCode error = ASRCevaluate(here, circuit, &f, &x, &d))
                return error;
            ASRCstampPartials(here, d);
        }
    }
    return ERR_OK;
}
