// The level-9 MOSFET's descriptor and the operations where it differs
// from the level-3 one: each runs the level-3 code for the level-9 kind.
#include "devices/mos/mos9/mos9_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_trunc.h"

ErrorCode MOS9temp(ModelHeader* head, CircuitRecord* circuit)
{
    return MOS3tempAs(Mos3Kind::Level9, head, circuit);
}

// The level-3 load in every step.
ErrorCode MOS9load(ModelHeader* head, CircuitRecord* circuit)
{
    return MOS3load(head, circuit);
}

ErrorCode MOS9ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    return MOS3askAs(Mos3Kind::Level9, circuit, instance, id, value, select);
}

ErrorCode MOS9noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return MOS3noiseEvalAs(Mos3Kind::Level9, mode, operation, head, circuit, data, outputNoise);
}

// Slots in the order of the descriptor (MosKindSlots, mos_descriptor.h);
// the records and the instance and model counts are the level-3 kind's.
constinit DeviceDescriptor MOS9descriptor = MOSdescriptor<Mos3Instance, Mos3Model>(MOS9params,
    { "Mos9", "Modified Level 3 MOSfet model", MOS3setParam, MOS9setModelParam, MOS9load, MOS9prepare, BSIM3unprepare,
        MOS9temp, MOS2trunc, MOS9loadAc, MOS3freeAll, MOS3initialCond, MOS9ask, MOS3modelAsk, MOS9loadPz, MOS3convCheck,
        { MOS3sensPrepare, MOS3loadSens, MOS3updateSens, MOS3loadSensAc, MOS9printSens }, MOS9distortion,
        MOS9noiseEval });
