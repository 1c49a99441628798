// The B3SOI kinds' costs, timed inside the process: the temperature pass
// over N instances of one geometry (four-node card, w 10u, l 1u) for each
// kind (B3SOIPD, B3SOIFD, B3SOIDD), its size records and allocations
// (temp_pass_bench.h).
//
// B3SOIFD's pass runs with a film term of the bench's own (this build has
// none, and the pass stops without one).
//
// Usage: b3soi_bench [--instances N] [--runs R]
#include "temp_pass_bench.h"

#include "devices/soi/b3soifd/b3soifd_defs.h"
#include "devices/soi/common/b3soi_records.h"

#include <iterator>

namespace {

void bench_film_term(const B3SOIFDfilmTermArgs&, B3SOIFDfilmTermValue*) { }

int records(const CircuitRecord* circuit, const char* kind)
{
    const int type = CKTdeviceTypeIndex(kind);
    int count = 0;
    for (const ModelHeader* model = circuit->modelHeads[type]; model; model = model->nextModel) {
        for (const B3SOIsizeParam* s = reinterpret_cast<const B3SOImodel*>(model)->sizeList; s; s = s->next)
            count++;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    B3SOIFDfilmTerm = bench_film_term;
    const TempPassBench kinds[] = {
        { "B3SOIPD", ".model p1 nmos level=57 tox=1e-8 tsi=1e-7 tbox=3e-7", "d g 0 0", records },
        { "B3SOIFD", ".model p1 nmos level=55 tox=1e-8 tsi=1e-7 tbox=3e-7", "d g 0 0", records },
        { "B3SOIDD", ".model p1 nmos level=56 tox=1e-8 tsi=1e-7 tbox=3e-7", "d g 0 0", records },
    };
    return bench_temp_pass(argc, argv, kinds, static_cast<int>(std::size(kinds)));
}
