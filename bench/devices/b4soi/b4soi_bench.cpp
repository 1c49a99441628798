// The B4SOI kind's costs, timed inside the process: the temperature pass
// over N instances of one geometry (body tied to its contact, w 10u, l
// 1u), its size sets and allocations (temp_pass_bench.h): one set, one
// parameter check, one block per pass (the set).
//
// Usage: b4soi_bench [--instances N] [--runs R]
#include "temp_pass_bench.h"

#include "devices/soi/b4soi/b4soi_defs.h"

namespace {

int sets(const CircuitRecord* circuit, const char* kind)
{
    const int type = CKTdeviceTypeIndex(kind);
    int count = 0;
    for (const ModelHeader* model = circuit->modelHeads[type]; model; model = model->nextModel) {
        for (const B4SOIsizeParams* s = reinterpret_cast<const B4SOImodel*>(model)->sizeParamsList; s; s = s->next)
            count++;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const TempPassBench kind { "B4SOI", ".model p1 nmos level=58", "d g 0 0 0", sets };
    return bench_temp_pass(argc, argv, &kind, 1);
}
