// Reading the independent sources' small-signal inputs.
//
// Only the records' layouts are used from the source kinds' headers; the
// core calls no operation of theirs, so no link dependency arises.
#include "circuit/source_inputs.h"

#include "devices/elementary/isrc/isrc.h"
#include "devices/elementary/vsrc/vsrc.h"

SourceKinds CKTsourceKinds()
{
    return { CKTdeviceTypeIndex("Vsource"), CKTdeviceTypeIndex("Isource") };
}

bool CKTsourceInputs(const SourceKinds& kinds, const InstanceHeader* instance, SourceInputs* inputs)
{
    if (!instance || !instance->model)
        return false;
    const int type = instance->model->modelType;
    if (type >= 0 && type == kinds.voltage) {
        const auto* here = reinterpret_cast<const VsrcInstance*>(instance);
        *inputs = SourceInputs { 0, here->branch, instance->terminalNodes[0], instance->terminalNodes[1],
                                 here->acGiven, here->distoGiven, here->distoF1Given, here->distoF2Given,
                                 here->distoF1Mag, here->distoF1Phase, here->distoF2Mag, here->distoF2Phase };
        return true;
    }
    if (type >= 0 && type == kinds.current) {
        const auto* here = reinterpret_cast<const IsrcInstance*>(instance);
        *inputs = SourceInputs { 1, here->branch, instance->terminalNodes[0], instance->terminalNodes[1],
                                 here->acGiven, here->distoGiven, here->distoF1Given, here->distoF2Given,
                                 here->distoF1Mag, here->distoF1Phase, here->distoF2Mag, here->distoF2Phase };
        return true;
    }
    return false;
}
