// Packed rows of what a kind's hottest loops touch, one per owned instance.
//
// On a large circuit the loads of the simple kinds are bound by memory
// traffic: walking the instance list touches every record's header and
// waits on each next pointer before the next record can be fetched. A kind
// that keeps rows fills them when it is set up (matrix elements, equation
// numbers, state slots, and the record for what a set or the temperature
// pass may change) and its loads run down one contiguous array instead.
//
// Each model keeps the rows of its own instances, in list order, in a
// DEVloadRowArray<Row> field named loadRows:
//   DEVbuildLoadRows<Model, Instance>(head, fill(Instance*, Row*))
//       after the setup that gave the instances their elements; the rows
//       of every owned instance, the model's earlier rows released;
//   DEVvisitLoadRows<Model>(head, f(Row&))      every row of every model;
//   DEVfreeAllWithLoadRows<Model>               a freeAll: the rows, then
//                                               MUTfreeAll;
//   DEVremoveModelLoadRows<Model>               a removeModel: the rows of
//                                               the model removed on its own.
// Row is a trivial record; the array is zero-filled before fill runs.
#pragma once

#include "circuit/device.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

template <typename Row> struct DEVloadRowArray {
    Row* rows;
    int count;
};

template <typename Model> void DEVreleaseModelLoadRows(Model* model)
{
    mem_release(model->loadRows.rows);
    model->loadRows.rows = nullptr;
    model->loadRows.count = 0;
}

template <typename Model> void DEVreleaseLoadRows(ModelHeader* head)
{
    DEVvisitModels<Model>(head, [](Model* model) { DEVreleaseModelLoadRows(model); });
}

template <typename Model> ErrorCode DEVfreeAllWithLoadRows(ModelHeader** head)
{
    DEVreleaseLoadRows<Model>(*head);
    return MUTfreeAll(head);
}

template <typename Model> ErrorCode DEVremoveModelLoadRows(CircuitRecord*, ModelHeader* model)
{
    DEVreleaseModelLoadRows(reinterpret_cast<Model*>(model));
    return ERR_OK;
}

template <typename Model, typename Instance, typename Fill> void DEVbuildLoadRows(ModelHeader* head, Fill&& fill)
{
    DEVvisitModels<Model>(head, [&fill](Model* model) {
        DEVreleaseModelLoadRows(model);
        int count = 0;
        DEVvisitOwnedOf<Model, Instance>(model, [&count](Model*, Instance*) { count++; });
        if (!count)
            return;
        using Row = std::remove_pointer_t<decltype(model->loadRows.rows)>;
        Row* rows = mem_alloc_array<Row>(static_cast<size_t>(count));
        int at = 0;
        DEVvisitOwnedOf<Model, Instance>(model, [&](Model*, Instance* here) { fill(here, &rows[at++]); });
        model->loadRows.rows = rows;
        model->loadRows.count = count;
    });
}

enum : int { DEV_LOAD_ROW_AHEAD = 12 };

// f(Row&) returns nothing or an ErrorCode; the first non-zero code stops
// the walk and is returned.
template <typename Model, typename Visit> inline ErrorCode DEVvisitLoadRows(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<Model*>(header);
        auto* rows = model->loadRows.rows;
        const int count = model->loadRows.count;
        for (int i = 0; i < count; i++) {
            // The record's fields a load reads follow its header; asking for
            // them a few rows ahead overlaps the misses of large circuits.
            if (i + DEV_LOAD_ROW_AHEAD < count)
                __builtin_prefetch(
                    reinterpret_cast<const char*>(rows[i + DEV_LOAD_ROW_AHEAD].here) + sizeof(InstanceHeader));
            if (ErrorCode error = dev_visit_detail::DEVcall(visit, rows[i]))
                return error;
        }
    }
    return ERR_OK;
}
