// The MESFET's small-signal and pole-zero loads and its noise: the group's
// bodies (bipolar/common/fet_small.h) at the operating point the
// small-signal initialisation load stored.
#include "devices/bipolar/mes/mes_defs.h"

ErrorCode MESloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return FETloadAcOf<MesModel, MesInstance>(head, circuit);
}

ErrorCode MESloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return FETloadPzOf<MesModel, MesInstance>(head, circuit, s);
}

ErrorCode MESnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    return FETnoiseEvalOf<MesModel, MesInstance>(mode, operation, head, circuit, data, outputNoise);
}
