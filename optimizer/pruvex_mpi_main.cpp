// The programs pruvex-mpi and wpruvex-mpi: the parallel optimizer. They
// differ only in how the load balancer makes whole counts of the workers'
// shares (PRUVEX_TRUNCATE_SHARES: wpruvex-mpi truncates them).
#include "pruvex_mpi.h"

int main(int argc, char** argv)
{
    return PruvexMpiMain(argc, argv, PRUVEX_TRUNCATE_SHARES ? ShareRounding::Truncate : ShareRounding::HalfToEven);
}
