// Packed rows of what a kind's hottest loops touch, one per owned instance.
//
// On a large circuit the loads of the simple kinds are bound by memory
// traffic: walking the instance list touches every record's header and
// waits on each next pointer before the next record can be fetched. A kind
// that keeps rows fills them when it is set up (matrix elements, equation
// numbers, state slots, and copies of the values a set or the temperature
// pass makes, which the kind refreshes there) and its loads run down one
// contiguous array instead, never reaching into the records: on a large
// circuit the records are spread over far more memory than the rows, and
// every byte a row holds is streamed at every load. Beside the rows, the
// array keeps each row's record (records[i], the instance of rows[i]) for
// the rare paths that need it and for finding the row of an instance.
//
// Each model keeps the rows of its own instances, in list order, in a
// DEVloadRowArray<Row> field named loadRows; the instance record keeps the
// index of its row in an int field named loadRow:
//   DEVbuildLoadRows<Model, Instance>(head, fill(Instance*, Row*))
//       after the setup that gave the instances their elements; the rows
//       of every owned instance, the model's earlier rows released;
//   DEVvisitLoadRows<Model>(head, f(Row&))      every row of every model;
//   DEVinstanceLoadRow<Model>(here)             the row of one instance, or
//                                               null when it has none;
//   DEVfreeAllWithLoadRows<Model>               a freeAll: the rows, then
//                                               MUTfreeAll;
//   DEVremoveModelLoadRows<Model>               a removeModel: the rows of
//                                               the model removed on its own.
// Row is a trivial record; the array is zero-filled before fill runs.
// DEVloadRowRecord<Instance>(array, i) is the record of row i.
#pragma once

#include "circuit/device.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

template <typename Row> struct DEVloadRowArray {
    Row* rows;
    InstanceHeader** records;
    int count;
};

template <typename Instance, typename Row> inline Instance* DEVloadRowRecord(const DEVloadRowArray<Row>& array, int i)
{
    return reinterpret_cast<Instance*>(array.records[i]);
}

template <typename Model> void DEVreleaseModelLoadRows(Model* model)
{
    mem_release(model->loadRows.rows);
    mem_release(model->loadRows.records);
    model->loadRows.rows = nullptr;
    model->loadRows.records = nullptr;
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
        auto** records = mem_alloc_array<InstanceHeader*>(static_cast<size_t>(count));
        int at = 0;
        DEVvisitOwnedOf<Model, Instance>(model, [&](Model*, Instance* here) {
            here->loadRow = at;
            records[at] = &here->header;
            fill(here, &rows[at++]);
        });
        model->loadRows.rows = rows;
        model->loadRows.records = records;
        model->loadRows.count = count;
    });
}

// The row of an instance; null when the instance has none (it is not
// owned, or the rows were made again without it).
template <typename Model, typename Instance> inline auto* DEVinstanceLoadRow(const Instance* here)
{
    auto* model = reinterpret_cast<Model*>(here->header.model);
    const int at = here->loadRow;
    using Row = std::remove_pointer_t<decltype(model->loadRows.rows)>;
    if (at < 0 || at >= model->loadRows.count || model->loadRows.records[at] != &here->header)
        return static_cast<Row*>(nullptr);
    return &model->loadRows.rows[at];
}

// f(Row&) may write the row; it returns nothing or an ErrorCode, and the
// first non-zero code stops the walk and is returned.
template <typename Model, typename Visit> inline ErrorCode DEVvisitLoadRows(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<Model*>(header);
        auto* rows = model->loadRows.rows;
        const int count = model->loadRows.count;
        for (int i = 0; i < count; i++) {
            using Row = std::remove_pointer_t<decltype(rows)>;
            if constexpr (std::is_void_v<std::invoke_result_t<Visit&, Row&>>) {
                visit(rows[i]);
            } else if (ErrorCode error = visit(rows[i])) {
                return error;
            }
        }
    }
    return ERR_OK;
}
