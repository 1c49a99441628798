// The truncation-error step of every BSIM3 kind: the charges qb, qg and qd
// at state slots 4, 6 and 8 of every owned instance, each of which may
// lower the proposed step. The kinds' records start with InstanceHeader
// and keep those slots; the NQS charges take no part.
#include "devices/bsim3/common/b3_family.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

ErrorCode BSIM3v0trunc(ModelHeader* head, CircuitRecord* circuit, double* proposedStep)
{
    DEVvisitOwned<ModelHeader, InstanceHeader>(head, [&](ModelHeader*, InstanceHeader* here) {
        for (int slot : { 4, 6, 8 })
            CKTchargeTruncation(here->stateBase + slot, circuit, proposedStep);
    });
    return ERR_OK;
}
