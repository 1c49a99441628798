// Device and model parameters by name, circuit statistics and the time
// span of the transient job.
#include "frontend/simif/if_params.h"

#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "input/symtab.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Finds an analysis by its exact, case-sensitive name. On success *type receives its index in the
// analysis table; when nothing matches, *type keeps the value it had.
const AnalysisDescriptor* if_analysis_named(const char* name, int* type = nullptr)
{
    for (int i = 0; i < CKTanalysisCount(); i++) {
        const AnalysisDescriptor* analysis = CKTanalysisDescriptor(i);
        if (analysis && analysis->analysisName && std::strcmp(analysis->analysisName, name) == 0) {
            if (type)
                *type = i;
            return analysis;
        }
    }
    return nullptr;
}

// The current circuit is tried first, then the list. Null means that no record holds this circuit,
// which also happens while a circuit is built but not yet stored in its record.
circ_record* if_circ_of(CircuitRecord* circuit)
{
    if (current_circ && current_circ->ci_circuit == circuit)
        return current_circ;
    for (circ_record* c = circ_list; c; c = c->ci_next_circ) {
        if (c->ci_circuit == circuit)
            return c;
    }
    return nullptr;
}

// Valid types run from 0 to deviceCount - 1, so the -1 that if_find_device gives for an unknown
// name yields null here.
DeviceDescriptor* if_kind(int type)
{
    if (!activeSimulator || type < 0 || type >= activeSimulator->deviceCount)
        return nullptr;
    return activeSimulator->deviceList[type];
}

// Replaces *name by the circuit's stored copy when there is one.
void if_intern(CircuitRecord* circuit, char** name)
{
    // With no table the name stays as it is. After a hit *name points into the table, so a caller
    // that passed a copy of its own must keep the first pointer to release it.
    if (inp_symtab* table = if_symtab_of(circuit))
        inp_name_find(name, table);
}

} // namespace

// Falls back on the table in current use when no loaded record holds the circuit.
inp_symtab* if_symtab_of(CircuitRecord* circuit)
{
    if (circ_record* c = if_circ_of(circuit))
        return c->ci_symbols;
    return inp_current_symtab;
}

// Looks for an instance first and a model second, so a name borne by both means the instance. On
// success exactly one of *instance and *model is set, and callers tell the two cases apart by
// testing the instance. The result is the device type, or -1 with both null.
int if_find_device(CircuitRecord* circuit, char* name, InstanceHeader** instance, ModelHeader** model)
{
    *instance = nullptr;
    *model = nullptr;
    if (!circuit || !activeSimulator)
        return -1;
    int type = -1;
    if (activeSimulator->instanceLookup(circuit, &type, instance, name, nullptr, nullptr) == ERR_OK && *instance)
        return type;
    *instance = nullptr;
    // Reset so that nothing the failed instance lookup may have written reaches the model lookup.
    type = -1;
    if (activeSimulator->modelLookup(circuit, &type, model, name) == ERR_OK && *model)
        return type;
    *model = nullptr;
    return -1;
}

// Searches the parameter rows of a device type. Mode 0 wants a row that can be read, other modes
// one that can be set. The instance rows are used unless modelFlag is set or the type has none;
// then the model rows are searched.
const ParamDescriptor* if_find_param(int type, const char* keyword, int modelFlag, int mode)
{
    DeviceDescriptor* kind = if_kind(type);
    if (!kind)
        return nullptr;
    int wanted = mode == 0 ? PARM_OUT : PARM_IN;
    const ParamDescriptor* rows = nullptr;
    int count = 0;
    bool instanceRows = !modelFlag && kind->instanceParams && kind->instanceParamCount && *kind->instanceParamCount > 0;
    if (instanceRows) {
        rows = kind->instanceParams;
        count = *kind->instanceParamCount;
    } else {
        rows = kind->modelParams;
        count = kind->modelParamCount ? *kind->modelParamCount : 0;
    }
    for (int i = 0; i < count; i++) {
        const ParamDescriptor& row = rows[i];
        if (!(row.dataType & wanted))
            continue;
        bool match;
        // Without a keyword the principal parameter is meant, which only instance rows can supply,
        // so a model has no default. Instance keywords match in either case, while model keywords
        // must match exactly.
        if (!keyword)
            match = instanceRows && (row.dataType & PARM_PRINCIPAL);
        else if (instanceRows)
            match = row.keyword && strcasecmp(row.keyword, keyword) == 0;
        else
            match = row.keyword && std::strcmp(row.keyword, keyword) == 0;
        if (!match)
            continue;
        // An alias stands for the row just before it: if row 4 is an alias of row 3, asking for
        // the keyword of row 4 returns row 3. The read or set flag was tested on the alias row,
        // not on the one returned.
        if ((row.dataType & PARM_ALIAS) && i > 0)
            return &rows[i - 1];
        return &row;
    }
    return nullptr;
}

// Asks the instance when there is one, otherwise the model. The index picks an element of a vector
// parameter and reaches only the instance call.
ParamValue* if_getparam(const ParamDescriptor* row, InstanceHeader* instance, CircuitRecord* circuit, int index,
                        ModelHeader* model)
{
    // The result points to this one static value, so it holds only until the next call; parmtovar
    // has to turn it into a variable before then.
    static ParamValue value;
    value = ParamValue {};
    ParamValue select {};
    select.iValue = index;
    ErrorCode code;
    if (instance)
        code = activeSimulator->instanceParamAsk(circuit, instance, row->paramId, &value, &select);
    else
        code = activeSimulator->modelParamAsk(circuit, model, row->paramId, &value);
    if (code != ERR_OK) {
        report_error_code(code, "if_getparam");
        return nullptr;
    }
    return &value;
}

// Makes a new variable that the caller owns. Its name is the row's description, or the keyword
// when there is none. Neither next nor the list head is set here, so a list's end relies on
// mem_alloc giving zeroed memory.
var_record* parmtovar(const ParamValue* value, const ParamDescriptor* row)
{
    auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    v->name = txt_clone(row->paramDescription ? row->paramDescription : row->keyword ? row->keyword : "");
    // Leaves the value type and the vector bit, dropping flags such as PARM_OUT that would keep
    // the cases below from matching.
    int base = row->dataType & PARM_VALUE_MASK;
    switch (base) {
    case PARM_FLAG:
        v->kind = CP_BOOL;
        v->value.integer = value->iValue != 0;
        return v;
    case PARM_INT:
        v->kind = CP_INT;
        v->value.integer = value->iValue;
        return v;
    case PARM_REAL:
        v->kind = CP_DOUBLE;
        v->value.real = value->rValue;
        return v;
    // Only the real part survives: 3+4i becomes 3.
    case PARM_COMPLEX:
        v->kind = CP_DOUBLE;
        v->value.real = value->cValue.real;
        return v;
    case PARM_STRING:
        // A copy: the variable is released with its text, the device keeps
        // its own.
        v->kind = CP_TEXT;
        v->value.text = txt_clone(value->sValue ? value->sValue : "");
        return v;
    case PARM_REAL | PARM_VECTOR: {
        v->kind = CP_LIST;
        // The tail always points to the link to fill next, so the elements keep the vector's
        // order. The elements get no names, and a count of 0 leaves the list empty.
        var_record** tail = &v->value.list;
        for (int i = 0; i < value->v.numValue; i++) {
            auto* element = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
            element->kind = CP_DOUBLE;
            element->value.real = value->v.vec.rVec[i];
            *tail = element;
            tail = &element->next;
        }
        return v;
    }
    // Vectors of other types than real end up here as well. The half-made variable is released,
    // and callers must be ready for null.
    default:
        std::fprintf(cp_cur_err, "parmtovar: Internal Error: bad PARM type %d.\n", row->dataType);
        mem_release(v->name);
        mem_release(v);
        return nullptr;
    }
}

// Gives one parameter as a variable, or, for a null param or "all", a list of all that can be
// shown. The caller's *name may be replaced by the stored copy. Null follows a message when the
// device or the parameter is unknown.
var_record* if_param_hook(CircuitRecord* circuit, char** name, const char* param, int index)
{
    if_intern(circuit, name);
    InstanceHeader* instance = nullptr;
    ModelHeader* model = nullptr;
    int type = if_find_device(circuit, *name, &instance, &model);
    if (type < 0) {
        std::fprintf(cp_cur_err, "Error: no such device or model name %s\n", *name);
        return nullptr;
    }
    if (param && std::strcmp(param, "all") != 0) {
        const ParamDescriptor* row = if_find_param(type, param, instance ? 0 : 1, 0);
        if (!row) {
            std::fprintf(cp_cur_err, "Error: no such parameter %s.\n", param);
            return nullptr;
        }
        ParamValue* value = if_getparam(row, instance, circuit, index, model);
        return value ? parmtovar(value, row) : nullptr;
    }
    DeviceDescriptor* kind = if_kind(type);
    const ParamDescriptor* rows = instance ? kind->instanceParams : kind->modelParams;
    const int* counter = instance ? kind->instanceParamCount : kind->modelParamCount;
    int count = counter ? *counter : 0;
    var_record* head = nullptr;
    var_record** tail = &head;
    for (int i = 0; i < count; i++) {
        const ParamDescriptor& row = rows[i];
        // Aliases are left out because they would show the same value twice, and rows with no
        // description because that text becomes the variable's name.
        if (!(row.dataType & PARM_OUT) || !row.paramDescription || (row.dataType & PARM_ALIAS))
            continue;
        if (!instance && (row.dataType & PARM_EXTRA))
            continue;
        ParamValue value {};
        ParamValue select {};
        select.iValue = index;
        ErrorCode code = instance ? activeSimulator->instanceParamAsk(circuit, instance, row.paramId, &value, &select)
                                  : activeSimulator->modelParamAsk(circuit, model, row.paramId, &value);
        // One parameter that cannot be read costs only its own entry; the rest of the list is
        // still built. if_getstat, in contrast, gives up its whole list.
        if (code != ERR_OK) {
            std::fprintf(cp_cur_err, "Internal Error: no parameter '%s' on device '%s'\n", row.keyword, *name);
            continue;
        }
        if (var_record* v = parmtovar(&value, &row)) {
            *tail = v;
            tail = &v->next;
        }
    }
    return head;
}

namespace {

// Turns a vector into the value type the row asks for and sets it on the instance, or on the model
// when instance is null. A vector parameter takes all elements, any other only the first.
ErrorCode if_store_value(const vec_record* vector, CircuitRecord* circuit, InstanceHeader* instance,
                         ModelHeader* model, const ParamDescriptor* row)
{
    ParamValue value {};
    int base = PARMvalueKind(row->dataType);
    int* integers = nullptr;
    double* reals = nullptr;
    if (row->dataType & PARM_VECTOR) {
        int n = vector->vr_length;
        int element = base & ~PARM_VECTOR;
        value.v.numValue = n;
        if (element == PARM_INT || element == PARM_FLAG) {
            // At least one element is allocated, so an empty vector still has a valid array, with
            // numValue 0. Values are rounded to the nearest integer with halves going up: 2.5
            // gives 3 and -2.5 gives -2.
            integers = mem_alloc_array<int>(static_cast<size_t>(n > 0 ? n : 1));
            for (int i = 0; i < n; i++)
                integers[i] = static_cast<int>(std::floor(vec_real_at(vector, i) + 0.5));
            value.v.vec.iVec = integers;
        } else if (element == PARM_REAL) {
            reals = mem_alloc_array<double>(static_cast<size_t>(n > 0 ? n : 1));
            for (int i = 0; i < n; i++)
                reals[i] = vec_real_at(vector, i);
            value.v.vec.rVec = reals;
        } else {
            std::fprintf(cp_cur_err, "Can't assign value to \"%s\" (unsupported vector type)\n", row->keyword);
            return ERR_UNSUPPORTED;
        }
    } else {
        // A single value needs a real vector with at least one element, since vr_real[0] is read
        // directly below.
        if (!(vector->vr_flags & VF_REAL) || vector->vr_length < 1) {
            std::fputs("Unable to determine the value\n", cp_cur_err);
            return ERR_UNSUPPORTED;
        }
        if (base == PARM_FLAG || base == PARM_INT) {
            value.iValue = static_cast<int>(std::floor(vector->vr_real[0] + 0.5));
        } else if (base == PARM_REAL) {
            value.rValue = vector->vr_real[0];
        } else {
            std::fprintf(cp_cur_err, "Can't assign value to \"%s\" (unsupported type)\n", row->keyword);
            return ERR_UNSUPPORTED;
        }
    }
    ErrorCode code = instance ? activeSimulator->instanceParamSet(circuit, instance, row->paramId, &value, nullptr)
                              : activeSimulator->modelParamSet(circuit, model, row->paramId, &value);
    // The arrays live only for the time of the set call. For a single value both pointers are
    // still null.
    mem_release(integers);
    mem_release(reals);
    return code;
}

} // namespace

// Sets a parameter of the named instance or model; a null param means the principal one. Returns
// ERR_OK or an error code, with a message for an unknown name or parameter.
int if_set_device_param(CircuitRecord* circuit, char** name, const char* param, const vec_record* value,
                        int modelFlag)
{
    if_intern(circuit, name);
    InstanceHeader* instance = nullptr;
    ModelHeader* model = nullptr;
    int type = if_find_device(circuit, *name, &instance, &model);
    if (type < 0) {
        std::fprintf(cp_cur_err, "Error: no such device or model name %s\n", *name);
        return ERR_NO_DEVICE;
    }
    bool addressModel = modelFlag || !instance;
    const ParamDescriptor* row = if_find_param(type, param, addressModel ? 1 : 0, 1);
    if (!row) {
        if (!param)
            std::fputs("Error: no default parameter.\n", cp_cur_err);
        else
            std::fprintf(cp_cur_err, "Error: no such parameter %s.\n", param);
        return ERR_NO_PARAM;
    }
    // With modelFlag the name of an instance stands for its model, so the change reaches every
    // instance that shares the model. Clearing the instance is what sends if_store_value to the
    // model call.
    if (modelFlag && instance) {
        model = instance->model;
        instance = nullptr;
    }
    ErrorCode code = if_store_value(value, circuit, instance, model, row);
    // Once the circuit's time is past 0, a changed model parameter is followed by a temperature
    // pass over the whole circuit. Instance parameters do not trigger it. A failure of that pass
    // ends the program.
    if (code == ERR_OK && !instance && circuit->currentTime > 0) {
        if (CKTtemperatureAll(circuit) != ERR_OK) {
            std::fputs("Error during changing a device model parameter!\n", stderr);
            fatal_exit(1);
        }
    }
    return code;
}

// Circuit statistics are the readable parameters of the "options" analysis. The keyword must match
// exactly; null finds nothing.
const ParamDescriptor* if_find_statistic(const char* keyword)
{
    const AnalysisDescriptor* options = if_analysis_named("options");
    if (!options || !keyword)
        return nullptr;
    for (int i = 0; i < options->analysisParamCount; i++) {
        const ParamDescriptor& row = options->analysisParams[i];
        if (row.keyword && std::strcmp(row.keyword, keyword) == 0 && (row.dataType & PARM_OUT))
            return &row;
    }
    return nullptr;
}

// The job asked is the header of the record's current task. With no record or no task a null job
// is passed on.
ErrorCode if_ask_statistic(CircuitRecord* circuit, const ParamDescriptor* row, ParamValue* value)
{
    circ_record* record = if_circ_of(circuit);
    TaskRecord* task = record ? record->ci_current_task : nullptr;
    return activeSimulator->analysisParamAsk(circuit, task ? &task->header : nullptr, row->paramId, value);
}

// Without a name, lists all readable statistics; with one, returns just the first row of that
// keyword. An unknown name gives null with no message. The caller owns the list.
var_record* if_getstat(CircuitRecord* circuit, const char* name)
{
    const AnalysisDescriptor* options = if_analysis_named("options");
    if (!options) {
        std::fputs("Warning:  statistics unsupported\n", cp_cur_err);
        return nullptr;
    }
    var_record* head = nullptr;
    var_record** tail = &head;
    for (int i = 0; i < options->analysisParamCount; i++) {
        const ParamDescriptor& row = options->analysisParams[i];
        if (name ? !(row.keyword && std::strcmp(row.keyword, name) == 0) : !(row.dataType & PARM_OUT))
            continue;
        ParamValue value {};
        // A failing statistic discards what was gathered so far, so the caller gets the complete
        // list or nothing.
        if (if_ask_statistic(circuit, &row, &value) != ERR_OK) {
            std::fprintf(cp_cur_err, "if_getstat: Internal Error: can't get %s\n", row.keyword);
            cp_free_vars(head);
            return nullptr;
        }
        var_record* v = parmtovar(&value, &row);
        if (v) {
            *tail = v;
            tail = &v->next;
        }
        if (name)
            break;
    }
    return head;
}

// Returns 1 with all three times set, or 0 with the outputs untouched, whether the circuit, the
// task, the transient job or one of the values is lacking.
int if_transient_span(double* start, double* stop, double* step)
{
    if (!current_circ || !current_circ->ci_current_task || !current_circ->ci_circuit)
        return 0;
    int type = -1;
    if (!if_analysis_named("TRAN", &type))
        return 0;
    char* name = txt_clone("Transient Analysis");
    // Keeps the copy for the release below, as if_intern may turn name into a pointer to the
    // table's own text, which must not be freed here.
    char* given = name;
    if_intern(current_circ->ci_circuit, &name);
    JobHeader* job = nullptr;
    ErrorCode code = activeSimulator->analysisLookup(current_circ->ci_circuit, &type, &job, name,
                                                     current_circ->ci_current_task);
    mem_release(given);
    if (code != ERR_OK || !job)
        return 0;
    const AnalysisDescriptor* tran = CKTanalysisDescriptor(type);
    // The values are collected here first and stored in the outputs only after the third has been
    // read, so a failure on the way leaves no mixed result.
    double values[3];
    const char* keys[3] = { "tstart", "tstop", "tstep" };
    for (int k = 0; k < 3; k++) {
        const ParamDescriptor* row = nullptr;
        for (int i = 0; i < tran->analysisParamCount; i++) {
            if (tran->analysisParams[i].keyword && std::strcmp(tran->analysisParams[i].keyword, keys[k]) == 0) {
                row = &tran->analysisParams[i];
                break;
            }
        }
        ParamValue value {};
        if (!row || activeSimulator->analysisParamAsk(current_circ->ci_circuit, job, row->paramId, &value) != ERR_OK)
            return 0;
        values[k] = value.rValue;
    }
    *start = values[0];
    *stop = values[1];
    *step = values[2];
    return 1;
}

// Finds a readable instance parameter without printing anything; the error code tells the caller
// what failed. Unlike if_find_device it does not try models. With ERR_NO_PARAM, *type and
// *instance still name the device that was found.
ErrorCode if_find_instance_param(CircuitRecord* circuit, const char* device, const char* param, int* type,
                                 InstanceHeader** instance, const ParamDescriptor** row)
{
    *type = -1;
    *instance = nullptr;
    *row = nullptr;
    if (!circuit || !activeSimulator)
        return ERR_NO_DEVICE;
    char* name = txt_clone(device ? device : "");
    char* given = name;
    if_intern(circuit, &name);
    ErrorCode code = activeSimulator->instanceLookup(circuit, type, instance, name, nullptr, nullptr);
    mem_release(given);
    // A lookup that reports success but gives no instance counts as an unknown device.
    if (code != ERR_OK || !*instance)
        return code != ERR_OK ? code : ERR_NO_DEVICE;
    DeviceDescriptor* kind = if_kind(*type);
    int count = kind && kind->instanceParamCount ? *kind->instanceParamCount : 0;
    // The keyword has to match in case, and an alias row is returned as it is, where if_find_param
    // would ignore case and step back to the row before.
    for (int i = 0; i < count; i++) {
        const ParamDescriptor& candidate = kind->instanceParams[i];
        if (candidate.keyword && param && std::strcmp(candidate.keyword, param) == 0 &&
            (candidate.dataType & PARM_OUT)) {
            *row = &candidate;
            return ERR_OK;
        }
    }
    return ERR_NO_PARAM;
}
