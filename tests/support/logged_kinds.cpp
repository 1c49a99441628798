/*
 * Builds device kinds whose parameter sets become text lines in a log that a test can compare. The
 * set templates of the header find the kind from the model's type and call logged_kind_record,
 * which looks up the row, refuses or formats the value, and appends one line. Descriptors keep
 * pointers to the caller's tables and counts, so those must live as long as the descriptors are
 * used.
 */
#include "support/logged_kinds.h"

#include <cstdio>
#include <cstring>

namespace {

struct LoggedKindModel {
    ModelHeader header;
};

struct LoggedKindInstance {
    InstanceHeader header;
};

// Descriptors store the addresses of these sizes, so they need static storage.
const int modelSize = sizeof(LoggedKindModel);
const int instanceSize = sizeof(LoggedKindInstance);

// Shared by the kinds made here; a terminal count above 7 would run past this table.
const char* const terminalNames[] = { "T1", "T2", "T3", "T4", "T5", "T6", "T7" };

} // namespace

const ParamDescriptor* logged_kind_row(const DeviceDescriptor* kind, int id, bool model)
{
    int count = model ? *kind->modelParamCount : *kind->instanceParamCount;
    const ParamDescriptor* rows = model ? kind->modelParams : kind->instanceParams;
    for (int i = 0; i < count; i++) {
        if (rows[i].paramId == id)
            return &rows[i];
    }
    return nullptr;
}

std::string logged_kind_value(const ParamDescriptor* row, const ParamValue* value)
{
    char buffer[64];
    switch (row->dataType & PARM_VALUE_MASK) {
    case PARM_REAL: std::snprintf(buffer, sizeof buffer, "%g", value->rValue); return buffer;
    case PARM_FLAG:
    case PARM_INT: return std::to_string(value->iValue);
    case PARM_STRING: return value->sValue ? value->sValue : "(null)";
    case PARM_INSTANCE: return value->uValue ? value->uValue : "(null)";
    case PARM_REAL | PARM_VECTOR: {
        std::string list = "[";
        // Elements 1 and 2.5 give "[1,2.5]"; a count of zero gives "[]".
        for (int i = 0; i < value->v.numValue; i++) {
            std::snprintf(buffer, sizeof buffer, "%s%g", i ? "," : "", value->v.vec.rVec[i]);
            list += buffer;
        }
        return list + "]";
    }
    default: return "?";
    }
}

ErrorCode logged_kind_record(std::vector<std::string>* log, const char* owner, const DeviceDescriptor* kind, int id,
                             bool model, const ParamValue* value)
{
    const ParamDescriptor* row = logged_kind_row(kind, id, model);
    if (!row)
        return ERR_NO_PARAM;
    // Tested before the append, so a refused set leaves no line in the log.
    if (std::strcmp(row->keyword, "refuse") == 0)
        return ERR_BAD_VALUE;
    log->push_back(std::string(owner) + " " + row->keyword + "=" + logged_kind_value(row, value));
    return ERR_OK;
}

DeviceDescriptor logged_kind_base(const char* name, const int* terminals, const ParamDescriptor* params,
                                  const int* count, const ParamDescriptor* modelParams, const int* modelCount)
{
    // Value-initialised: what is not assigned below, the set operations included, stays null or
    // zero.
    DeviceDescriptor kind {};
    kind.deviceName = name;
    kind.deviceDescription = name;
    kind.terminalCount = terminals;
    kind.terminalNameCount = terminals;
    kind.terminalNames = terminalNames;
    kind.instanceParamCount = count;
    kind.instanceParams = params;
    kind.modelParamCount = modelCount;
    kind.modelParams = modelParams;
    kind.instanceSize = &instanceSize;
    kind.modelSize = &modelSize;
    return kind;
}

void logged_kinds_install(DeviceDescriptor* kinds, int count, int firstSlot, std::initializer_list<const char*> names)
{
    DeviceDescriptor* slots[DEV_REGISTRY_SLOTS] = {};
    for (int i = 0; i < count; i++) {
        bool wanted = names.size() == 0;
        for (const char* name : names)
            wanted = wanted || std::strcmp(name, kinds[i].deviceName) == 0;
        // A kind that is left out still keeps its slot empty, so slot numbers do not depend on the
        // names given: with firstSlot 3 and only the third kind named, slots 3 and 4 stay null and
        // slot 5 is filled. firstSlot + count must not exceed DEV_REGISTRY_SLOTS.
        if (wanted)
            slots[firstSlot + i] = &kinds[i];
    }
    DEVlistInstall(slots, DEV_REGISTRY_SLOTS);
}
