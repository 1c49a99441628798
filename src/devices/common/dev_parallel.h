// The parallel instance loop of the kinds whose load evaluates one array of
// all its instances on several threads and then stamps them on one.
//
//   ErrorCode code = DEVparallelInstanceLoop(array, count, circuit, evaluate, report);
//
//   1. the loop forks on the OpenMP thread count that the kind's setup
//      applied; each thread takes one contiguous block of indices
//      (schedule(static)) and walks it in ascending order, calling
//      evaluate(array[i], circuit); an evaluation writes only its own
//      instance and its own state slots;
//   2. a failing evaluation does not stop the loop; the result is the code
//      of the failing instance with the lowest index, so it is the same at
//      every thread count (a success never overwrites a failure);
//   3. after the join, on the calling thread, report(circuit, code) leaves
//      the text of that failure: no worker writes the program-wide pending
//      error (a race, and an allocation inside the region).
// The caller stamps afterwards, whatever the result. With count < 1
// nothing runs and the result is 0.
//
// The kind's setup prepares the loop:
//   DEVparallelThreadCount(kindName)   the variable "num_threads" (2 when
//       unset) becomes the thread count of the later loops and is printed,
//       "OpenMP: 1 thread is requested in <kind>" or "OpenMP: N threads are
//       requested in <kind>"; a count below 1 is printed but leaves the
//       runtime's count as it was;
//   DEVbuildInstanceArray<Model, Instance>(head)   one array of every
//       instance of every model, whatever its owner, model by model in list
//       order, stored with its count in every model (instanceArray,
//       instanceCount); the array of the previous setup is released.
//
// The header is compiled into the kind's own library, which links OpenMP;
// without OpenMP the loop runs on the calling thread alone.
#pragma once

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_count.h"
#include "devices/common/dev_visit.h"
#include "frontend/vars/variables.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#ifdef _OPENMP
#include <omp.h>
#endif

template <typename Instance, typename Evaluate, typename Report>
ErrorCode DEVparallelInstanceLoop(
    Instance* const* array, int count, CircuitRecord* circuit, Evaluate&& evaluate, Report&& report)
{
    if (count < 1)
        return ERR_OK;
    int firstIndex = INT_MAX;
    ErrorCode firstCode = ERR_OK;
#pragma omp parallel default(shared)
    {
        // This thread's lowest failing index; its block ascends, so the
        // first failure it meets.
        int index = INT_MAX;
        ErrorCode code = ERR_OK;
        // No barrier after the loop: a thread done with its block goes on
        // to the merge, and the region's end is the one join.
#pragma omp for schedule(static) nowait
        for (int i = 0; i < count; i++) {
            const ErrorCode r = evaluate(array[i], circuit);
            if (r != ERR_OK && i < index) {
                index = i;
                code = r;
            }
        }
        if (code != ERR_OK) {
#pragma omp critical(dev_parallel_result)
            {
                if (index < firstIndex) {
                    firstIndex = index;
                    firstCode = code;
                }
            }
        }
    }
    if (firstCode != ERR_OK)
        report(circuit, firstCode);
    return firstCode;
}

inline int DEVparallelThreadCount(const char* kindName)
{
    int32_t threads = 2;
    if (!cp_getvar("num_threads", CP_INT, &threads))
        threads = 2;
#ifdef _OPENMP
    if (threads >= 1)
        omp_set_num_threads(threads);
#endif
    if (threads == 1)
        std::printf("OpenMP: %d thread is requested in %s\n", threads, kindName);
    else
        std::printf("OpenMP: %d threads are requested in %s\n", threads, kindName);
    return threads;
}

template <typename Model, typename Instance> void DEVbuildInstanceArray(ModelHeader* head)
{
    Instance** previous = nullptr;
    DEVvisitModels<Model>(head, [&previous](Model* model) {
        if (!previous)
            previous = static_cast<Instance**>(model->instanceArray);
    });
    mem_release(previous);
    int count = 0;
    DEVvisitAll<Model, Instance>(head, [&count](Model*, Instance*) { count++; });
    Instance** array = count > 0 ? mem_alloc_array<Instance*>(static_cast<std::size_t>(count)) : nullptr;
    int at = 0;
    DEVvisitAll<Model, Instance>(head, [&](Model*, Instance* here) { array[at++] = here; });
    DEVvisitModels<Model>(head, [&](Model* model) {
        model->instanceCount = count;
        model->instanceArray = array;
    });
}
