// The SOI3 load. Until its evaluation is built it reports that it is not
// there, so no analysis of a circuit with an SOI3 device reports success
// (the operating point of every analysis stops here).
#include "devices/soi/soi3/soi3_defs.h"

#include <cstdio>

ErrorCode SOI3load(ModelHeader*, CircuitRecord*)
{
    std::fprintf(stderr, "SOI3: the load is not implemented\n");
    return ERR_UNSUPPORTED;
}
