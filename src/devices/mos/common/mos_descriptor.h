// The descriptor of a four-terminal MOSFET kind (levels 1, 2, 3, 6, 9 and
// BSIM1, BSIM2) from the slots that are its own:
//
//   MosParamLists<NI, NM>  a kind's instance and model parameter
//       descriptors and their counts
//   MOSdescriptor<Instance, Model>(lists, slots)   the kind's parameter
//       lists and slots, its records' sizes, and the terminals Drain, Gate, Source, Bulk; the prepare
//       doubles as the pole-zero prepare; no code-model, branch, step,
//       removal, sensitivity truncation, dump or statistics slots
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

#include <array>
#include <cstddef>

// The signature most slots share: a pass over a kind's models.
using MosPass = ErrorCode (*)(ModelHeader* head, CircuitRecord* circuit);

// The five sensitivity slots of a kind that computes sensitivities ({}:
// none of them).
struct MosSensSlots {
    MosPass sensPrepare, loadSens, updateSens, loadSensAc, printSens;
};

// A kind's own slots, in the order of the descriptor.
struct MosKindSlots {
    const char *name, *description;
    decltype(DeviceDescriptor::setParam) setParam;
    decltype(DeviceDescriptor::setModelParam) setModelParam;
    MosPass load;
    decltype(DeviceDescriptor::prepare) prepare; // also the pole-zero prepare
    MosPass unprepare, temp;
    decltype(DeviceDescriptor::trunc) trunc;
    MosPass loadAc;
    decltype(DeviceDescriptor::freeAll) freeAll;
    MosPass initialCond;
    decltype(DeviceDescriptor::ask) ask;
    decltype(DeviceDescriptor::modelAsk) modelAsk;
    decltype(DeviceDescriptor::loadPz) loadPz;
    MosPass convCheck;
    MosSensSlots sens;
    decltype(DeviceDescriptor::distortion) distortion;
    decltype(DeviceDescriptor::noiseEval) noiseEval;
};

// The descriptors of a kind's instance and model rows (DEVdescriptors)
// and their counts, which its descriptor points at.
template <std::size_t NI, std::size_t NM> struct MosParamLists {
    std::array<ParamDescriptor, NI> instance;
    std::array<ParamDescriptor, NM> model;
    int instanceCount = int(NI);
    int modelCount = int(NM);
};

// A record's size, for the size slots.
template <class T> inline constexpr int MOSsizeOf = sizeof(T);

inline constexpr int MOSterminalCount = 4;
inline constexpr const char* MOSterminalNames[] = { "Drain", "Gate", "Source", "Bulk" };

template <class Instance, class Model, std::size_t NI, std::size_t NM>
constexpr DeviceDescriptor MOSdescriptor(const MosParamLists<NI, NM>& lists, const MosKindSlots& k)
{
    return { k.name, k.description, &MOSterminalCount, &MOSterminalCount, MOSterminalNames, &lists.instanceCount,
        lists.instance.data(), &lists.modelCount, lists.model.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, DEV_VISIT_DEFAULT, k.setParam, k.setModelParam, k.load, k.prepare, k.unprepare, k.prepare,
        k.temp, k.trunc, nullptr, k.loadAc, nullptr, k.freeAll, nullptr, nullptr, k.initialCond, k.ask, k.modelAsk,
        k.loadPz, k.convCheck, k.sens.sensPrepare, k.sens.loadSens, k.sens.updateSens, k.sens.loadSensAc,
        k.sens.printSens, nullptr, k.distortion, k.noiseEval, nullptr, nullptr, &MOSsizeOf<Instance>,
        &MOSsizeOf<Model> };
}
