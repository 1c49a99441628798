// The B4SOI load. Until its evaluation is built it reports that it is not
// there, so no analysis of a circuit with a B4SOI device reports success
// (the operating point of every analysis stops here).
#include "devices/soi/b4soi/b4soi_defs.h"

#include <cstdio>

ErrorCode B4SOIload(ModelHeader*, CircuitRecord*)
{
    std::fprintf(stderr, "B4SOI: the load is not implemented\n");
    return ERR_UNSUPPORTED;
}
