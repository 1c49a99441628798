// The JFET's temperature pass: the group's (bipolar/common/fet_temp.h),
// and the doping-tail factor of the model.
#include "devices/bipolar/jfet/jfet_defs.h"

#include "devices/bipolar/common/fet_temp.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

namespace {

void JFETmodelTemperature(JfetModel* model, const CircuitRecord* circuit)
{
    FETmodelTemperature<JFET_TNOM_GIVEN>(model, circuit);
    // Computed once per model from b, pb and vto, so its instances share one value whatever their
    // own temperature: b = 0.6, pb = 1 and vto = -2 give 0.4 / 3 = 0.133, and b = 1 gives zero.
    model->dopingTailFactor = (1.0 - model->b) / (model->pb - model->vto);
}

} // namespace

ErrorCode JFETtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<JfetModel>(head, [&](JfetModel* model) {
        JFETmodelTemperature(model, circuit);
        return DEVvisitOwnedOf<JfetModel, JfetInstance>(model, [&](JfetModel*, JfetInstance* here) -> ErrorCode {
            // A nonzero code returns here, before this instance's temperature values are computed.
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(here->m) }))
                return error;
            FETinstanceTemperature<JFET_TEMP_GIVEN, JFET_DTEMP_GIVEN>(model, here, circuit);
            return ERR_OK;
        });
    });
}
