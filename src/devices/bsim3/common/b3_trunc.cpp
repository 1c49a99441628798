// The truncation-error step of every BSIM3 kind: the charges qb, qg and qd
// at state slots 4, 6 and 8 of every owned instance, each of which may
// lower the proposed step. The kinds' records start with InstanceHeader
// and keep those slots; the NQS charges take no part. One truncation plan
// serves the whole call and the charges go in batches: the same step as
// CKTchargeTruncation on each charge in turn.
#include "devices/bsim3/common/b3_family.h"

#include "devices/common/dev_charge_trunc.h"

ErrorCode BSIM3v0trunc(ModelHeader* head, CircuitRecord* circuit, double* proposedStep)
{
    static constexpr int slots[3] = { 4, 6, 8 };
    return DEVtruncateCharges(head, circuit, proposedStep, slots, 3);
}
