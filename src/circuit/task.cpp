/*
 * Creates a task with its option values, hangs job records on it, passes parameters to and from
 * those jobs, and frees the whole set. Jobs form a singly linked list owned by the task, and a
 * job's type number selects the descriptor that sizes it and handles its parameters. Names are
 * kept as the pointers passed in and are not released with the task.
 */
#include "circuit/task.h"

#include "circuit/circuit.h"
#include "circuit/options.h"
#include "circuit/util/memory.h"

#include <cstring>

namespace {

// Copies the option block (everything after the task's name).
void TASKcopyOptions(TaskRecord* task, const TaskRecord* from)
{
    // The copy runs from temp to the end of the record, so a field added before temp is not
    // carried over. The header, job list and name of the target stay untouched.
    constexpr size_t start = offsetof(TaskRecord, temp);
    std::memcpy(reinterpret_cast<char*>(task) + start, reinterpret_cast<const char*>(from) + start,
                sizeof(TaskRecord) - start);
}

} // namespace

ErrorCode newTask(CircuitRecord*, TaskRecord** out, char* name, TaskRecord* defaults)
{
    auto* task = mem_alloc_array<TaskRecord>(1);
    task->taskName = name;
    // Only a task named "special" inherits from defaults, and even then minbreak, delmin and the
    // TASK_OLDLIMIT bit are cleared. Any other name gets the standard values.
    if (defaults && name && std::strcmp(name, "special") == 0) {
        TASKcopyOptions(task, defaults);
        task->minbreak = 0;
        task->delmin = 0;
        task->optionBits &= ~TASK_OLDLIMIT;
    } else {
        OPTIONSsetTaskDefaults(task);
    }
    *out = task;
    return ERR_OK;
}

ErrorCode CKTaddAnalysis(CircuitRecord*, int type, char* name, JobHeader** job, TaskRecord* task)
{
    if (type == ANALYSIS_OPTIONS) {
        // This job lies inside the task and is not linked into jobs, so a lookup by name does not
        // find it and it must not be released on its own.
        task->header.type = ANALYSIS_OPTIONS;
        task->header.name = name;
        *job = &task->header;
        return ERR_OK;
    }
    const AnalysisDescriptor* analysis = CKTanalysisDescriptor(type);
    if (!analysis)
        return ERR_NO_ANALYSIS;
    size_t size = static_cast<size_t>(analysis->jobSize);
    if (size < sizeof(JobHeader))
        size = sizeof(JobHeader);
    auto* created = static_cast<JobHeader*>(mem_alloc(size));
    if (!created)
        return ERR_NO_MEMORY;
    created->type = type;
    created->name = name;
    // New jobs go to the front, so among jobs of equal name the lookup returns the one added last.
    created->next = task->jobs;
    task->jobs = created;
    *job = created;
    return ERR_OK;
}

ErrorCode setAnalysisParm(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value)
{
    const AnalysisDescriptor* analysis = job ? CKTanalysisDescriptor(job->type) : nullptr;
    if (!analysis || !analysis->storeParam)
        return ERR_NO_PARAM;
    return analysis->storeParam(circuit, job, id, value);
}

ErrorCode CKTanalysisParamGet(CircuitRecord* circuit, JobHeader* job, int id, ParamValue* value)
{
    const AnalysisDescriptor* analysis = job ? CKTanalysisDescriptor(job->type) : nullptr;
    if (!analysis || !analysis->queryParam)
        return ERR_NO_PARAM;
    return analysis->queryParam(circuit, job, id, value);
}

ErrorCode CKTlookupAnalysis(CircuitRecord*, int*, JobHeader** job, const char* name, TaskRecord* task)
{
    for (JobHeader* candidate = task->jobs; candidate; candidate = candidate->next) {
        if (candidate->name && name && std::strcmp(candidate->name, name) == 0) {
            *job = candidate;
            return ERR_OK;
        }
    }
    return ERR_NOT_FOUND;
}

ErrorCode deleteTask(CircuitRecord* circuit, TaskRecord* task)
{
    if (!task)
        return ERR_OK;
    JobHeader* job = task->jobs;
    while (job) {
        JobHeader* next = job->next;
        // The circuit keeps the job it ran last; a later temperature pass
        // (which asks the job's type) must not read a freed record.
        if (circuit && circuit->currentJob == job)
            circuit->currentJob = nullptr;
        mem_release(job);
        job = next;
    }
    mem_release(task);
    return ERR_OK;
}
