// What the device kinds of the card-parser tests share: descriptors with
// header-only records and terminals "T1" .. "T7", whose parameter sets are
// logged as "<name> <keyword>=<value>" (a row with the keyword "refuse" is
// refused with code 11, to show a refused value), and their installation
// in the device list.
#pragma once

#include "circuit/device.h"

#include <initializer_list>
#include <string>
#include <vector>

// The row of the id in a kind's model or instance table, or null.
const ParamDescriptor* logged_kind_row(const DeviceDescriptor* kind, int id, bool model);

// A value as the log shows it: reals by %g, flags and integers as numbers,
// texts and instance names as written ("(null)" for none), real vectors as
// "[a,b,...]"; "?" for any other type.
std::string logged_kind_value(const ParamDescriptor* row, const ParamValue* value);

// Logs the set of row `id` of the kind's model or instance table for the
// named owner; ERR_NO_PARAM for an unknown id, ERR_BAD_VALUE for "refuse".
ErrorCode logged_kind_record(std::vector<std::string>* log, const char* owner, const DeviceDescriptor* kind, int id,
                             bool model, const ParamValue* value);

template <std::vector<std::string>* Log>
ErrorCode logged_kind_set(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return logged_kind_record(Log, instance->instanceName, DEVdescriptor(instance->model->modelType), id, false,
                              value);
}

template <std::vector<std::string>* Log>
ErrorCode logged_kind_set_model(int id, ParamValue* value, ModelHeader* model)
{
    return logged_kind_record(Log, model->modelName, DEVdescriptor(model->modelType), id, true, value);
}

// The descriptor without the set operations.
DeviceDescriptor logged_kind_base(const char* name, const int* terminals, const ParamDescriptor* params,
                                  const int* count, const ParamDescriptor* modelParams, const int* modelCount);

// A kind whose sets go to the log.
template <std::vector<std::string>* Log>
DeviceDescriptor logged_kind_make(const char* name, const int* terminals, const ParamDescriptor* params,
                                  const int* count, const ParamDescriptor* modelParams, const int* modelCount)
{
    DeviceDescriptor kind = logged_kind_base(name, terminals, params, count, modelParams, modelCount);
    kind.setParam = logged_kind_set<Log>;
    kind.setModelParam = logged_kind_set_model<Log>;
    return kind;
}

// Installs the device list: the kinds of the array in consecutive slots from
// `firstSlot`, each only when named (all of them when no name is given).
void logged_kinds_install(DeviceDescriptor* kinds, int count, int firstSlot, std::initializer_list<const char*> names);
