// The B3SOIPD load. Until its evaluation is built it reports that it is
// not there, so no analysis of a circuit with a B3SOIPD device reports
// success (the operating point of every analysis stops here).
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include <cstdio>

ErrorCode B3SOIPDload(ModelHeader*, CircuitRecord*)
{
    std::fprintf(stderr, "B3SOIPD: the load is not implemented\n");
    return ERR_UNSUPPORTED;
}
