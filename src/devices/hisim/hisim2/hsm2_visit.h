// The per-call walks of HiSIM2 (the load, the small-signal and pole-zero
// loads, the noise): every instance of a model, or of every model, in list
// order, as DEVvisitAllOf and DEVvisitAll do, asking for the spans of the
// instance record that the walk reads (hsm2_defs.h) two places ahead while
// this instance is treated.
//
// On a large circuit these walks wait on the memory: each instance's
// fields are a run of lines a record (about 3 KB, most of it the
// preparation's and the evaluation's) away from the next instance's, where
// no hardware prefetch follows, and the next record's address is known
// only once the current header is read. Two places ahead, the header of
// the next instance is already near when its link is read. Each walk asks
// only for its own spans: the rest would cost memory traffic for nothing.
//
//   HSM2visitInstancesOf<walk>(model, f(HSM2instance*))
//   HSM2visitInstances<walk>(head, f(HSM2model*, HSM2instance*))
// walk is HSM2_WALK_LOAD (the scalars, the outputs, the matrix elements and
// the working conductances) or HSM2_WALK_NOISE (the scalars, the noise
// memory, the gate currents and the temperature). f returns an ErrorCode;
// the first non-zero code ends the walk and is returned.
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"

#include <cstddef>

enum HSM2walk { HSM2_WALK_LOAD, HSM2_WALK_NOISE };

// Every line of bytes [From, To) of the record at p (one more at most).
template <std::size_t From, std::size_t To> inline void HSM2prefetchSpan(const char* p)
{
    static_assert(From < To);
    constexpr std::size_t line = 64;
    constexpr std::size_t lines = (To - From + line - 2) / line + 1;
#pragma GCC unroll 32
    for (std::size_t i = 0; i < lines; i++)
        __builtin_prefetch(p + From + line * i);
}

template <HSM2walk walk> inline void HSM2prefetchInstance(const InstanceHeader* instance)
{
    if (!instance)
        return;
    const char* p = reinterpret_cast<const char*>(instance);
    HSM2prefetchSpan<0, HSM2_SCALARS_END>(p);
    if constexpr (walk == HSM2_WALK_LOAD) {
        HSM2prefetchSpan<HSM2_NOISE_END, HSM2_LOAD_END>(p);
    } else {
        constexpr std::size_t gate = HSM2_NOISE_END + offsetof(HSM2outputs, HSM2_igd);
        HSM2prefetchSpan<HSM2_SCALARS_END, HSM2_NOISE_END>(p);
        HSM2prefetchSpan<gate, gate + 3 * sizeof(double)>(p);
        HSM2prefetchSpan<offsetof(HSM2instance, work), offsetof(HSM2instance, work) + sizeof(double)>(p);
    }
}

template <HSM2walk walk, typename Visit> inline ErrorCode HSM2visitInstancesOf(HSM2model* model, Visit&& visit)
{
    InstanceHeader* instance = model->header.instances;
    HSM2prefetchInstance<walk>(instance);
    if (instance)
        HSM2prefetchInstance<walk>(instance->nextInstance);
    for (; instance; instance = instance->nextInstance) {
        if (const InstanceHeader* next = instance->nextInstance)
            HSM2prefetchInstance<walk>(next->nextInstance);
        if (ErrorCode error = visit(reinterpret_cast<HSM2instance*>(instance)))
            return error;
    }
    return ERR_OK;
}

template <HSM2walk walk, typename Visit> inline ErrorCode HSM2visitInstances(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<HSM2model*>(header);
        if (ErrorCode error = HSM2visitInstancesOf<walk>(model, [&](HSM2instance* here) { return visit(model, here); }))
            return error;
    }
    return ERR_OK;
}
