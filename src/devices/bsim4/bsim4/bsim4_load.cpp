// The BSIM4 load. The kind evaluates with the 4.6 engine and its 4.7
// switches, which this build does not have yet: the load stops the
// analysis with a message rather than leaving the transistors out.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include <cstdio>

ErrorCode BSIM4load(ModelHeader* head, CircuitRecord*)
{
    if (!head)
        return ERR_OK;
    std::printf("BSIM4: the load is not implemented\n");
    return ERR_UNSUPPORTED;
}
