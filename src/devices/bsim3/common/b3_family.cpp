// The shared pieces of the BSIM3 temperature passes, and the freeAll slot
// of the 3.0 and 3.1 kinds.
#include "devices/bsim3/common/b3_family.h"

#include "devices/bsim3/common/b3_records.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

void B3bodyLimit(B3BodyEffect* body, double phi, B3VbscRule rule)
{
    body->vbsc = rule(body->k1, body->k2, phi, body->vbm);
}

ErrorCode B3freeSizeRecords(ModelHeader** head)
{
    DEVvisitModels<B3model>(*head, [](B3model* model) { DEVsizeRecordRelease(&model->sizeParamList); });
    return MUTfreeAll(head);
}
