// The descriptor of an SOI kind: SOIdescriptor(slots, soiSlots) from the
// slots a BSIM3 kind gives of its own (B3kindSlots, b3_family.h) and the
// four an SOI kind gives besides: its terminals, unsetup and truncation.
// The slots no SOI kind fills (code-model, branch, step, removal,
// sensitivity, distortion, dump and statistics) are null; the pole-zero
// prepare is the prepare.
#pragma once

#include "circuit/device.h"
#include "devices/bsim3/common/b3_family.h"

struct SOIownSlots {
    const int* terminalCount;
    const char* const* terminalNames;
    decltype(DeviceDescriptor::unprepare) unprepare;
    decltype(DeviceDescriptor::trunc) trunc;
};

// The eight terminals of the BSIM-type SOI kinds: the fifth has no name.
inline constexpr int SOIbodyTerminalCount = 8;
inline constexpr const char* SOIbodyTerminalNames[] = { "Drain", "Gate", "Source", "Backgate", "", "Body", "Temp",
    "Charge" };

constexpr DeviceDescriptor SOIdescriptor(const B3kindSlots& k, const SOIownSlots& s)
{
    return { k.name, k.description, s.terminalCount, s.terminalCount, s.terminalNames, k.instanceParamCount,
        k.instanceParams, k.modelParamCount, k.modelParams, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, DEV_VISIT_DEFAULT, k.setParam, k.setModelParam, k.load, k.prepare, s.unprepare, k.prepare, k.temp,
        s.trunc, nullptr, k.loadAc, nullptr, k.freeAll, nullptr, nullptr, k.initialCond, k.ask, k.modelAsk, k.loadPz,
        k.convCheck, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, k.noiseEval, nullptr, nullptr,
        k.instanceSize, k.modelSize };
}
