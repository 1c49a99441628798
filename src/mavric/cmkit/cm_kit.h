// The glue that every code-model library of this tree is built with. It
// holds the slot for the simulator's core interface table (exported as
// CMgetCoreItfPtr), the device slots that forward to that table, a builder
// of descriptors from a library's rows, and short accessors for model
// functions. A library then defines its rows, its model functions and the
// four other exports:
//
//   cm_kit_kind kinds[] = { { { .name = "t_gain", ... } } };
//   CM_EXPORT int* CMdevNum() { static int n = 1; return &n; }
//   CM_EXPORT DeviceDescriptor** CMdevs() { return cm_kit_devices(kinds, 1); }
//   CM_EXPORT int* CMudnNum() { static int n = 0; return &n; }
//   CM_EXPORT node_type_desc** CMudns() { return nullptr; }
#pragma once

#include "mavric/cm_library.h"

#define CM_EXPORT extern "C" __attribute__((visibility("default")))

// The simulator's table, stored by the loader before any model runs.
extern const cm_core_interface* cm_core;

// A code model as its library describes it.
struct cm_kit_model {
    const char* name;
    const char* description;
    mif_model_function function;
    int connectionCount;
    const mif_conn_desc* connections;
    int paramCount;
    const mif_param_desc* params;
    int instVarCount = 0;
    const mif_inst_var_desc* instVars = nullptr;
    int modelSize = sizeof(mif_model);
};

// Room for one descriptor and the tables made from its rows.
enum : int { CM_KIT_MAX_ROWS = 16 };
struct cm_kit_kind {
    cm_kit_model model;
    DeviceDescriptor descriptor {};
    int connectionCount = 0;
    int paramCount = 0;
    int instVarCount = 0;
    int modelSize = 0;
    ParamDescriptor modelParams[CM_KIT_MAX_ROWS] {};
    ParamDescriptor instanceParams[CM_KIT_MAX_ROWS] {};
};

// Builds the descriptors of the kinds (once) and gives the array of their
// addresses.
DeviceDescriptor** cm_kit_devices(cm_kit_kind* kinds, int count);

// Accessors of the argument record: connection c, port p.
inline mif_port* cm_port(mif_call_args* args, int c, int p = 0)
{
    return args->connections[c]->ports[p];
}
inline double& cm_input(mif_call_args* args, int c, int p = 0)
{
    return cm_port(args, c, p)->input.rvalue;
}
inline double& cm_output(mif_call_args* args, int c, int p = 0)
{
    return cm_port(args, c, p)->output.rvalue;
}
// The partial and the AC gain of output (c, p) by input (k, q).
inline double& cm_partial(mif_call_args* args, int c, int p, int k, int q)
{
    return cm_port(args, c, p)->partials[k][q];
}
inline ComplexValue& cm_ac_gain(mif_call_args* args, int c, int p, int k, int q)
{
    return cm_port(args, c, p)->acGains[k][q];
}
inline int cm_port_count(const mif_call_args* args, int c)
{
    return args->connections[c]->size;
}
inline const mif_param_value* cm_param(const mif_call_args* args, int i)
{
    return args->params[i];
}
