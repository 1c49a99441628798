// The capacitor's temperature pass: the effective capacitance, computed
// afresh from its base at every pass.
#include "devices/elementary/cap/cap_defs.h"

#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/elementary/common/elt_temp.h"

// The instance defaults of the table came with prepare; the width's is the
// model's defw.
ErrorCode CAPtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<CapacitorModel, CapacitorInstance>(
        head, [&](CapacitorModel* model, CapacitorInstance* here) -> ErrorCode {
            ELTinstanceTemperature(circuit, here->header.instanceName, DEVgiven(here->given, CAP_TEMP_GIVEN),
                DEVgiven(here->given, CAP_DTEMP_GIVEN), &here->temp, &here->dtemp);
            // CAP_WIDTH_GIVEN stays clear when defw is used, so a later pass picks up a changed
            // defw. The fill comes before the size check so that a negative defw is tested too.
            if (!DEVgiven(here->given, CAP_WIDTH_GIVEN))
                here->width = model->defw;
            if (ErrorCode error = DEVrefuseNegativeSizes(here->header.instanceName,
                    { DEVwidth(here->width), DEVlength(here->length), DEVmultiplier(here->m) }))
                return error;

            double base;
            // An instance capacitance wins over the model's, and geometry is used only when
            // neither was given.
            if (DEVgiven(here->given, CAP_CAP_GIVEN)) {
                base = here->capacitance;
            } else if (DEVgiven(model->given, CAP_MODEL_CAP_GIVEN)) {
                base = model->cap;
            } else {
                // Area and sidewall both use the reduced sizes: length 10, width 4, shortening 1
                // and narrow 1 give 9 by 3, so cj * 27 + 2 * cjsw * 12.
                double length = here->length - model->shortening;
                double width = here->width - model->narrow;
                base = model->cj * length * width + 2 * model->cjsw * (length + width);
            }
            double factor = ELTpolynomialFactor(model->tc1, model->tc2, here->temp + here->dtemp - model->tnom);
            here->effectiveCapacitance = factor * base * here->scale;
            // CAPprepare copied the capacitance into the load row, so a new value has to reach
            // that copy as well.
            CAPrefreshLoadRow(here);
            return ERR_OK;
        });
}
