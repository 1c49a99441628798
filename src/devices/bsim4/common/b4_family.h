// The definitions of the BSIM4 family's slots (b4_slots.h) and the
// descriptor of a kind, for the file that makes the kind's descriptor:
//
//   template struct B4slots<BSIM4v6kind>;
//   constinit DeviceDescriptor BSIM4v6descriptor = B4descriptor<BSIM4v6kind>({ ...its own slots... });
//
// Each slot is the shared template called straight from the descriptor's
// pointer: no step is added between the circuit and the family's code.
#pragma once

#include "circuit/util/memory.h"
#include "devices/bsim4/common/b4_acload.h"
#include "devices/bsim4/common/b4_conv.h"
#include "devices/bsim4/common/b4_defaults.h"
#include "devices/bsim4/common/b4_ic.h"
#include "devices/bsim4/common/b4_noise.h"
#include "devices/bsim4/common/b4_params.h"
#include "devices/bsim4/common/b4_pzload.h"
#include "devices/bsim4/common/b4_slots.h"
#include "devices/bsim4/common/b4_trunc.h"
#include "devices/bsim4/common/b4_unprepare.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

template <class K> ErrorCode B4slots<K>::setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return B4setInstanceParam<K>(id, value, instance);
}

template <class K> ErrorCode B4slots<K>::setModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return B4setModelParam<K>(id, value, model);
}

template <class K>
ErrorCode B4slots<K>::ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return B4instanceAsk<K>(circuit, instance, id, value);
}

template <class K> ErrorCode B4slots<K>::modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return B4modelAsk<K>(circuit, model, id, value);
}

template <class K> void B4slots<K>::modelDefaults(Model* model, double circuitTnom)
{
    B4modelDefaults<K>(model, circuitTnom);
}

template <class K> ErrorCode B4slots<K>::convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    return B4convCheck<Model, Instance>(head, circuit);
}

template <class K> ErrorCode B4slots<K>::initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B4initialCond<Model, Instance, K::instanceTable>(head, circuit);
}

template <class K> ErrorCode B4slots<K>::trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return B4trunc<Model, Instance>(head, circuit, timeStep);
}

template <class K> ErrorCode B4slots<K>::unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return B4unprepare<Model, Instance>(head, circuit);
}

template <class K> ErrorCode B4slots<K>::loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return B4loadAc<K>(head, circuit);
}

template <class K> ErrorCode B4slots<K>::loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return B4loadPz<K>(head, circuit, s);
}

template <class K>
ErrorCode B4slots<K>::noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return B4noiseEval<K>(mode, operation, head, circuit, data, outputNoise);
}

template <class K>
double B4slots<K>::flickerDensity(const Instance* here, const Model* model, double vds, double freq, double temp)
{
    return B4flickerNoise<K>(here, model, vds, freq, temp);
}

template <class K> template <bool SharedArray> ErrorCode B4slots<K>::freeAll(ModelHeader** head)
{
    void* array = nullptr;
    DEVvisitModels<Model>(*head, [&](Model* model) {
        DEVsizeRecordRelease(&model->sizeParamsList);
        mem_release(model->versionText);
        model->versionText = nullptr;
        if constexpr (SharedArray) {
            if (!array)
                array = model->instanceArray;
            model->instanceArray = nullptr;
            model->instanceCount = 0;
        }
    });
    if constexpr (SharedArray)
        mem_release(array);
    return MUTfreeAll(head);
}

// The slots a kind writes itself, in the order B4descriptor takes them.
struct B4ownSlots {
    decltype(DeviceDescriptor::load) load, temp, initialCond; // each (head, circuit)
    decltype(DeviceDescriptor::prepare) prepare; // also the pole-zero prepare
    decltype(DeviceDescriptor::freeAll) freeAll;
};

inline constexpr int B4terminalCount = 5;
inline constexpr const char* B4terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };

// The descriptor of the kind K: named K::name, its own slots and the
// family's, five terminals, no distortion terms; no code-model, branch,
// step, removal, sensitivity, dump or statistics slots.
template <class K> constexpr DeviceDescriptor B4descriptor(const B4ownSlots& own)
{
    using S = B4slots<K>;
    return { K::name, "Velstrand Short Channel IGFET Model-4", &B4terminalCount, &B4terminalCount, B4terminalNames,
        &S::instanceParamCount, S::instanceParams.data(), &S::modelParamCount, S::modelParams.data(), nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, DEV_VISIT_DEFAULT, S::setParam, S::setModelParam, own.load,
        own.prepare, S::unprepare, own.prepare, own.temp, S::trunc, nullptr, S::loadAc, nullptr, own.freeAll, nullptr,
        nullptr, own.initialCond, S::ask, S::modelAsk, S::loadPz, S::convCheck, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, DEVnoDistortionTerms, S::noiseEval, nullptr, nullptr, &S::instanceSize, &S::modelSize };
}
