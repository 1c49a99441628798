// The descriptor of a kind of the bipolar family: the kind's own slots in
// one record, and the slots every kind of the family fills alike (the
// visit flags, the pole-zero prepare that is the prepare, the kit's
// MUTfreeAll) or leaves empty (code-model, branch, step, removal,
// sensitivity, dump and statistics slots).
#pragma once

#include "circuit/device.h"
#include "devices/common/dev_free.h"

// An operation on a kind's model list and the circuit.
using BipCircuitOp = decltype(DeviceDescriptor::load);

// The slots of a kind's descriptor that are its own, in the order a
// kind's initializer gives them (the prepare ahead of the load).
struct BipKindSlots {
    const char *name, *description;
    const int* terminalCount;
    const char* const* terminalNames;
    const int *instanceParamCount, *modelParamCount;
    const ParamDescriptor *instanceParams, *modelParams;
    decltype(DeviceDescriptor::setParam) setParam;
    decltype(DeviceDescriptor::setModelParam) setModelParam;
    decltype(DeviceDescriptor::prepare) prepare; // also the pole-zero prepare
    BipCircuitOp load, unprepare, temp;
    decltype(DeviceDescriptor::trunc) trunc;
    BipCircuitOp loadAc, initialCond;
    decltype(DeviceDescriptor::ask) ask;
    decltype(DeviceDescriptor::modelAsk) modelAsk;
    decltype(DeviceDescriptor::loadPz) loadPz;
    BipCircuitOp convCheck;
    decltype(DeviceDescriptor::distortion) distortion;
    decltype(DeviceDescriptor::noiseEval) noiseEval;
    const int *instanceSize, *modelSize;
};

// A record's size, for the descriptor's size slots.
template <class T> inline constexpr int BIPsizeOf = sizeof(T);

// The terminals of the three-terminal FETs and of the four-terminal
// bipolar transistors.
inline constexpr int BIPfetTerminalCount = 3;
inline constexpr const char* BIPfetTerminalNames[] = { "Drain", "Gate", "Source" };
inline constexpr int BIPbjtTerminalCount = 4;
inline constexpr const char* BIPbjtTerminalNames[] = { "collector", "base", "emitter", "substrate" };

constexpr DeviceDescriptor BIPdescriptor(const BipKindSlots& k)
{
    return { k.name, k.description, k.terminalCount, k.terminalCount, k.terminalNames, k.instanceParamCount,
        k.instanceParams, k.modelParamCount, k.modelParams, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, DEV_VISIT_DEFAULT, k.setParam, k.setModelParam, k.load, k.prepare, k.unprepare, k.prepare, k.temp,
        k.trunc, nullptr, k.loadAc, nullptr, MUTfreeAll, nullptr, nullptr, k.initialCond, k.ask, k.modelAsk, k.loadPz,
        k.convCheck, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, k.distortion, k.noiseEval, nullptr, nullptr,
        k.instanceSize, k.modelSize };
}
