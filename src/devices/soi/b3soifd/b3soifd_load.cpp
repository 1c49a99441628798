// The B3SOIFD load. Until its evaluation is built it reports that it is
// not there, so no analysis of a circuit with a B3SOIFD device reports
// success (the operating point of every analysis stops here).
#include "devices/soi/b3soifd/b3soifd_defs.h"

#include <cstdio>

ErrorCode B3SOIFDload(ModelHeader*, CircuitRecord*)
{
    std::fprintf(stderr, "B3SOIFD: the load is not implemented\n");
    return ERR_UNSUPPORTED;
}
