// The JFET's small-signal and pole-zero loads and its noise: the group's
// bodies (bipolar/common/fet_small.h) at the operating point the
// small-signal initialisation load stored.
#include "devices/bipolar/jfet/jfet_defs.h"

ErrorCode JFETloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return FETloadAcOf<JfetModel, JfetInstance>(head, circuit);
}

ErrorCode JFETloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return FETloadPzOf<JfetModel, JfetInstance>(head, circuit, s);
}

ErrorCode JFETnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    return FETnoiseEvalOf<JfetModel, JfetInstance>(mode, operation, head, circuit, data, outputNoise);
}
