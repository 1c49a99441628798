// A kind's descriptor from one record of the slots the kind fills; the
// slots no hand-written kind fills stay empty (code-model, instance
// removal, sensitivity, dump and statistics slots), and the terminal-name
// count is the terminal count.
#pragma once

#include "circuit/device.h"

// An operation on a kind's model list and the circuit.
using DevCircuitOp = decltype(DeviceDescriptor::load);

// The slots of a kind's descriptor that are its own, in the order a
// kind's initializer gives them: texts, counts and sizes, rows, then the
// operations (null where the kind has none).
struct DevKindSlots {
    const char *name, *description;
    const int *terminalCount, *instanceParamCount, *modelParamCount, *instanceSize, *modelSize;
    const char* const* terminalNames;
    const ParamDescriptor *instanceParams, *modelParams;
    decltype(DeviceDescriptor::setParam) setParam;
    decltype(DeviceDescriptor::setModelParam) setModelParam;
    decltype(DeviceDescriptor::prepare) prepare, pzPrepare;
    DevCircuitOp load, unprepare, temp, loadAc, initialCond, convCheck;
    decltype(DeviceDescriptor::trunc) trunc;
    decltype(DeviceDescriptor::branchLookup) branchLookup;
    decltype(DeviceDescriptor::stepAccepted) stepAccepted;
    decltype(DeviceDescriptor::freeAll) freeAll;
    decltype(DeviceDescriptor::removeModel) removeModel;
    int deviceFlags;
    decltype(DeviceDescriptor::ask) ask;
    decltype(DeviceDescriptor::modelAsk) modelAsk;
    decltype(DeviceDescriptor::loadPz) loadPz;
    decltype(DeviceDescriptor::distortion) distortion;
    decltype(DeviceDescriptor::noiseEval) noiseEval;
};

// A count the descriptor points at (terminals, parameters).
template <int N> inline constexpr int DEVcount = N;

// A record's size, for the descriptor's size slots.
template <class T> inline constexpr int DEVsizeOf = sizeof(T);

constexpr DeviceDescriptor DEVkindDescriptor(const DevKindSlots& k)
{
    return { k.name, k.description, k.terminalCount, k.terminalCount, k.terminalNames, k.instanceParamCount,
        k.instanceParams, k.modelParamCount, k.modelParams, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, k.deviceFlags, k.setParam, k.setModelParam, k.load, k.prepare, k.unprepare, k.pzPrepare, k.temp,
        k.trunc, k.branchLookup, k.loadAc, k.stepAccepted, k.freeAll, k.removeModel, nullptr, k.initialCond, k.ask,
        k.modelAsk, k.loadPz, k.convCheck, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, k.distortion,
        k.noiseEval, nullptr, nullptr, k.instanceSize, k.modelSize };
}
