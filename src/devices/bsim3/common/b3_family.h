// What the BSIM3 kinds share of their temperature passes: the doping
// physics of the device kit (dev_bsim_doping.h: B3intrinsic at Tnom,
// B3depletion, B3bodyFromDoping), and
//
//   B3bodyLimit(...)           vbsc by the version's own rule
//   BSIM3v0trunc               the trunc slot of every BSIM3 kind: the
//                              charges at state slots 4, 6 and 8
//   B3descriptor(slots)        a kind's descriptor from its own slots
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_bsim_doping.h"
#include "devices/common/dev_mos.h"

// The lower limit of the body bias from k1, k2, phi and vbm (the rule of a
// version).
using B3VbscRule = double (*)(double k1, double k2, double phi, double vbm);

// vbsc of the body effect by the version's rule.
void B3bodyLimit(B3BodyEffect* body, double phi, B3VbscRule rule);

// The truncation-error step of the BSIM3 kinds (b3_trunc.cpp): for every
// owned instance, CKTchargeTruncation on stateBase + 4, + 6 and + 8 (qb,
// qg, qd) in that order; 0 always.
ErrorCode BSIM3v0trunc(ModelHeader* head, CircuitRecord* circuit, double* proposedStep);

// The slots of a BSIM3 kind's descriptor that are the kind's own, in the
// order a kind's initializer gives them (the paired ones side by side).
struct B3kindSlots {
    const char *name, *description;
    const int *instanceParamCount, *modelParamCount;
    const ParamDescriptor *instanceParams, *modelParams;
    decltype(DeviceDescriptor::setParam) setParam;
    decltype(DeviceDescriptor::setModelParam) setModelParam;
    decltype(DeviceDescriptor::load) load;
    decltype(DeviceDescriptor::prepare) prepare; // also the pole-zero prepare
    decltype(DeviceDescriptor::temp) temp;
    decltype(DeviceDescriptor::loadAc) loadAc;
    decltype(DeviceDescriptor::freeAll) freeAll;
    decltype(DeviceDescriptor::initialCond) initialCond;
    decltype(DeviceDescriptor::ask) ask;
    decltype(DeviceDescriptor::modelAsk) modelAsk;
    decltype(DeviceDescriptor::loadPz) loadPz;
    decltype(DeviceDescriptor::convCheck) convCheck;
    decltype(DeviceDescriptor::noiseEval) noiseEval;
    const int *instanceSize, *modelSize;
};

// A record's size, for the descriptor's size slots.
template <class T> inline constexpr int B3sizeOf = sizeof(T);

inline constexpr int B3terminalCount = 5;
inline constexpr const char* B3terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };

// The descriptor of a BSIM3 kind: its own slots, and the family's five
// terminals, unsetup, truncation and no distortion terms; no code-model,
// branch, step, removal, sensitivity, dump or statistics slots.
constexpr DeviceDescriptor B3descriptor(const B3kindSlots& k)
{
    return { k.name, k.description, &B3terminalCount, &B3terminalCount, B3terminalNames, k.instanceParamCount,
        k.instanceParams, k.modelParamCount, k.modelParams, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, DEV_VISIT_DEFAULT, k.setParam, k.setModelParam, k.load, k.prepare, BSIM3unprepare, k.prepare, k.temp,
        BSIM3v0trunc, nullptr, k.loadAc, nullptr, k.freeAll, nullptr, nullptr, k.initialCond, k.ask, k.modelAsk,
        k.loadPz, k.convCheck, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, DEVnoDistortionTerms, k.noiseEval,
        nullptr, nullptr, k.instanceSize, k.modelSize };
}

// The freeAll slot of a kind whose models own only their size records:
// those of every model, then the instances and models.
ErrorCode B3freeSizeRecords(ModelHeader** head);
