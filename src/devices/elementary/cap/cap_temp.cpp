// The capacitor's temperature pass: the effective capacitance, computed
// afresh from its base at every pass.
#include "devices/elementary/cap/cap_defs.h"

#include "devices/elementary/res/res_defs.h"

ErrorCode CAPtemp(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<CapacitorModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<CapacitorInstance*>(instance);
            RESinstanceTemperature(circuit, instance->instanceName, here->given & CAP_TEMP_GIVEN,
                                   here->given & CAP_DTEMP_GIVEN, &here->temp, &here->dtemp);
            if (!(here->given & CAP_WIDTH_GIVEN))
                here->width = model->defw;
            if (!(here->given & CAP_SCALE_GIVEN))
                here->scale = 1;
            if (!(here->given & CAP_M_GIVEN))
                here->m = 1;

            double base;
            if (here->given & CAP_CAP_GIVEN) {
                base = here->capacitance;
            } else if (model->given & CAP_MODEL_CAP_GIVEN) {
                base = model->cap;
            } else {
                double length = here->length - model->shortening;
                double width = here->width - model->narrow;
                base = model->cj * length * width + 2 * model->cjsw * (length + width);
            }
            double factor = RESpolynomialFactor(model->tc1, model->tc2, here->temp + here->dtemp - model->tnom);
            here->effectiveCapacitance = factor * base * here->scale;
        }
    }
    return ERR_OK;
}
