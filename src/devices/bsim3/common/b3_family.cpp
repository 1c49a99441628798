// The shared pieces of the BSIM3 temperature passes.
#include "devices/bsim3/common/b3_family.h"

void B3bodyLimit(B3BodyEffect* body, double phi, B3VbscRule rule)
{
    body->vbsc = rule(body->k1, body->k2, phi, body->vbm);
}
