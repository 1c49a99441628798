// Device and model parameters by name, circuit statistics and the time
// span of the transient job, as the front end asks them of the simulator.
//
// Every name a circuit keeps is interned in its symbol tables, and the
// simulator finds instances and models by the identity of those texts: a
// query first replaces the user's name by the stored copy.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

struct CircuitRecord;
struct InstanceHeader;
struct ModelHeader;
struct var_record;
struct vec_record;

// The parameter query of "@device[param]": the name (replaced by the
// circuit's stored copy when there is one) names an instance or a model;
// a null param or "all" asks for every listed parameter. A new var_record
// list, or null after printing the failure.
var_record* if_param_hook(CircuitRecord* circuit, char** name, const char* param, int index);

// Sets an instance or model parameter (null param: the default parameter)
// from a vector; a non-zero model flag addresses the model (of the named
// instance when an instance is named). 0, or the failure's code.
int if_set_device_param(CircuitRecord* circuit, char** name, const char* param, const vec_record* value,
                        int modelFlag);

// Asks one row of an instance (when given) or of a model. The result lives
// in one static place that the next ask overwrites; null after printing
// "if_getparam: <text>".
ParamValue* if_getparam(const ParamDescriptor* row, InstanceHeader* instance, CircuitRecord* circuit, int index,
                        ModelHeader* model);

// A new var_record named after the row's description.
var_record* parmtovar(const ParamValue* value, const ParamDescriptor* row);

// One circuit statistic by keyword, or every one when name is null.
var_record* if_getstat(CircuitRecord* circuit, const char* name);

// tstart, tstop and tstep of the transient job of the current task: 1 when
// all three were read.
int if_transient_span(double* start, double* stop, double* step);

// The device type number, and the instance or else the model, of a name
// (compared by identity with the stored names); -1 when neither exists.
int if_find_device(CircuitRecord* circuit, char* name, InstanceHeader** instance, ModelHeader** model);

// The parameter row of a kind by keyword: instance rows (keyword ignoring
// case; no keyword: the principal row) unless modelFlag, model rows
// (exact keyword) otherwise; mode 0 askable rows, mode 1 settable rows.
const ParamDescriptor* if_find_param(int type, const char* keyword, int modelFlag, int mode);

// The instance and its askable row for a device and parameter name (the
// row's keyword equal to the parameter exactly), as output collection finds
// them once for a special item: 0, the lookup's code when there is no such
// instance, or 7 when it has no such askable parameter.
ErrorCode if_find_instance_param(CircuitRecord* circuit, const char* device, const char* param, int* type,
                                 InstanceHeader** instance, const ParamDescriptor** row);

// The askable row of the options table with that exact keyword (a circuit
// statistic), or null.
const ParamDescriptor* if_find_statistic(const char* keyword);
// Asks a statistic of the circuit's current task.
ErrorCode if_ask_statistic(CircuitRecord* circuit, const ParamDescriptor* row, ParamValue* value);

// The symbol tables of the loaded circuit that holds this simulator
// circuit (inp_current_symtab when none does).
struct inp_symtab* if_symtab_of(CircuitRecord* circuit);
