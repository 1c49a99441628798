// The walks of a kind's operations over its models and instances.
//
// A device operation receives the first model of its kind and walks every
// model through nextModel and every instance of a model through
// nextInstance. The loads, the small-signal loads, the temperature pass and
// the step operations evaluate only the instances this process owns
// (owner == processOwnerId); setups and unprepare operations treat every
// instance. These templates are that loop once: the callable receives the
// kind's own records and returns an ErrorCode, and the first non-zero code
// stops the walk and is returned (a callable that returns nothing never
// stops it). They inline to the hand-written loop.
//
//   DEVvisitModels<Model>(head, f(Model*))
//   DEVvisitOwned<Model, Instance>(head, f(Model*, Instance*))
//   DEVvisitAll<Model, Instance>(head, f(Model*, Instance*))
//   DEVvisitOwnedOf<Model, Instance>(model, f(Model*, Instance*))   one model only
//   DEVvisitAllOf<Model, Instance>(model, f(Model*, Instance*))     one model, every instance
#pragma once

#include "circuit/device.h"

#include <type_traits>

namespace dev_visit_detail {

template <typename Visit, typename... Args> inline ErrorCode DEVcall(Visit& visit, Args... args)
{
    if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Args...>>) {
        visit(args...);
        return ERR_OK;
    } else {
        return visit(args...);
    }
}

template <typename Model, typename Instance, bool ownedOnly, typename Visit>
inline ErrorCode DEVvisitInstancesOf(ModelHeader* header, Visit& visit)
{
    auto* model = reinterpret_cast<Model*>(header);
    for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
        if (ownedOnly && instance->owner != processOwnerId)
            continue;
        if (ErrorCode error = DEVcall(visit, model, reinterpret_cast<Instance*>(instance)))
            return error;
    }
    return ERR_OK;
}

template <typename Model, typename Instance, bool ownedOnly, typename Visit>
inline ErrorCode DEVvisitEach(ModelHeader* head, Visit& visit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        if (ErrorCode error = DEVvisitInstancesOf<Model, Instance, ownedOnly>(header, visit))
            return error;
    }
    return ERR_OK;
}

} // namespace dev_visit_detail

template <typename Model, typename Visit> inline ErrorCode DEVvisitModels(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        if (ErrorCode error = dev_visit_detail::DEVcall(visit, reinterpret_cast<Model*>(header)))
            return error;
    }
    return ERR_OK;
}

template <typename Model, typename Instance, typename Visit>
inline ErrorCode DEVvisitOwned(ModelHeader* head, Visit&& visit)
{
    return dev_visit_detail::DEVvisitEach<Model, Instance, true>(head, visit);
}

template <typename Model, typename Instance, typename Visit>
inline ErrorCode DEVvisitAll(ModelHeader* head, Visit&& visit)
{
    return dev_visit_detail::DEVvisitEach<Model, Instance, false>(head, visit);
}

template <typename Model, typename Instance, typename Visit>
inline ErrorCode DEVvisitOwnedOf(Model* model, Visit&& visit)
{
    auto* header = const_cast<ModelHeader*>(reinterpret_cast<const ModelHeader*>(model));
    return dev_visit_detail::DEVvisitInstancesOf<Model, Instance, true>(header, visit);
}

template <typename Model, typename Instance, typename Visit>
inline ErrorCode DEVvisitAllOf(Model* model, Visit&& visit)
{
    auto* header = const_cast<ModelHeader*>(reinterpret_cast<const ModelHeader*>(model));
    return dev_visit_detail::DEVvisitInstancesOf<Model, Instance, false>(header, visit);
}
