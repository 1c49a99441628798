// The descriptor of either kind of the B3SOIFD pair: the pair's shared
// tables and operations, and the slots a kind gives of its own.
#pragma once

#include "devices/common/dev_charge_trunc.h"
#include "devices/soi/common/b3soifd_defs.h"
#include "devices/soi/common/soi_descriptor.h"

// A kind's descriptor from its name, description and own operations.
inline DeviceDescriptor B3SOIFDpairDescriptor(const char* name, const char* description,
    decltype(DeviceDescriptor::load) load, decltype(DeviceDescriptor::prepare) prepare,
    decltype(DeviceDescriptor::temp) temp, decltype(DeviceDescriptor::loadAc) loadAc,
    decltype(DeviceDescriptor::ask) ask, decltype(DeviceDescriptor::loadPz) loadPz,
    decltype(DeviceDescriptor::noiseEval) noiseEval)
{
    return SOIdescriptor({ name, description, &B3SOIFDinstanceParamCount, &B3SOIFDmodelParamCount,
                             B3SOIFDinstanceParams, B3SOIFDmodelParams, B3SOIFDsetParam, B3SOIFDsetModelParam, load,
                             prepare, temp, loadAc, B3SOIFDfreeAll, B3SOIFDinitialCond, ask, B3SOIFDmodelAsk, loadPz,
                             B3SOIFDconvCheck, noiseEval, &B3sizeOf<B3SOIFDinstance>, &B3sizeOf<B3SOIFDmodel> },
        { &SOIbodyTerminalCount, SOIbodyTerminalNames, BSIM3unprepare, B1trunc });
}
