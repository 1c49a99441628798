// The analog test library of the code-model tests: t_gain (out = gain * in,
// with its partial and AC gain) and t_int (out = gain * the integral of in
// over time, 0 outside a transient); for the card and parameter tests
// t_ports (out = r * the sum of an array of inputs, with parameters of
// every kind and two instance variables) and t_strict (rows that cards
// must satisfy: a parameter without default, an array of at least two
// ports, a defaulted array without a connection to size it). Built several
// times: as it stands
// (cmtest_analog.cm), without the CMudns export (CMTEST_NO_UDNS), with a
// model size of 0 (CMTEST_ZERO_SIZE) and with no model function for t_int
// (CMTEST_NO_FUNCTION); the last three must be refused by the loader.
#include "mavric/cmkit/cm_kit.h"

namespace {

const int analogKinds[] = { pk_voltage, pk_diff_voltage, pk_current, pk_diff_current, pk_vsource_current };
const char* const analogTexts[] = { "v", "vd", "i", "id", "vnam" };

const mif_conn_desc connections[] = {
    { .name = "in", .description = "input", .direction = MIF_IN, .defaultPortKind = pk_voltage,
      .defaultKindText = "v", .allowedKindCount = 5, .allowedKinds = analogKinds, .allowedKindTexts = analogTexts },
    { .name = "out", .description = "output", .direction = MIF_OUT, .defaultPortKind = pk_voltage,
      .defaultKindText = "v", .allowedKindCount = 4, .allowedKinds = analogKinds, .allowedKindTexts = analogTexts },
};

const mif_param_desc params[] = {
    { .name = "gain", .description = "gain", .dataKind = MIF_REAL, .hasDefault = 1, .defaultValue = { .rvalue = 1.0 } },
};

// t_ports: "in" an array of up to three ports (null allowed, digital
// ports listed), "out" one port of any analog kind (null allowed).
const int portsInKinds[] = { pk_voltage, pk_diff_voltage, pk_current, pk_diff_current, pk_vsource_current, pk_digital };
const char* const portsInTexts[] = { "v", "vd", "i", "id", "vnam", "d" };
const int portsOutKinds[] = { pk_voltage, pk_diff_voltage, pk_current, pk_diff_current, pk_conductance,
                              pk_diff_conductance, pk_resistance, pk_diff_resistance };
const char* const portsOutTexts[] = { "v", "vd", "i", "id", "g", "gd", "h", "hd" };

const mif_conn_desc portsConnections[] = {
    { .name = "in", .description = "inputs", .direction = MIF_IN, .defaultPortKind = pk_voltage,
      .defaultKindText = "v", .allowedKindCount = 6, .allowedKinds = portsInKinds, .allowedKindTexts = portsInTexts,
      .isArray = 1, .hasUpperBound = 1, .upperBound = 3, .nullAllowed = 1 },
    { .name = "out", .description = "output", .direction = MIF_OUT, .defaultPortKind = pk_voltage,
      .defaultKindText = "v", .allowedKindCount = 8, .allowedKinds = portsOutKinds,
      .allowedKindTexts = portsOutTexts, .nullAllowed = 1 },
};

const mif_param_desc portsParams[] = {
    { .name = "b", .description = "a flag", .dataKind = MIF_BOOLEAN, .hasDefault = 1 },
    { .name = "i", .description = "an integer", .dataKind = MIF_INTEGER, .hasDefault = 1, .defaultValue = { .ivalue = 7 } },
    { .name = "r", .description = "the gain", .dataKind = MIF_REAL, .hasDefault = 1, .defaultValue = { .rvalue = 1.0 } },
    { .name = "c", .description = "a complex value", .dataKind = MIF_COMPLEX, .hasDefault = 1,
      .defaultValue = { .cvalue = { 1, -1 } } },
    { .name = "s", .description = "a text", .dataKind = MIF_STRING, .hasDefault = 1, .defaultValue = { .svalue = "none" } },
    { .name = "ra", .description = "one value per input", .dataKind = MIF_REAL, .hasDefault = 1,
      .defaultValue = { .rvalue = 2.0 }, .isArray = 1, .hasConnectionReference = 1, .connectionReference = 0 },
};

const mif_inst_var_desc portsVariables[] = {
    { .name = "count", .description = "ports of in", .dataKind = MIF_INTEGER },
    { .name = "seen", .description = "the inputs of the last call", .dataKind = MIF_REAL, .isArray = 1 },
};

// t_strict: an array of at least two inputs; "need" has no default and
// "arr" a default but no connection to size it.
const mif_conn_desc strictConnections[] = {
    { .name = "in", .description = "inputs", .direction = MIF_IN, .defaultPortKind = pk_voltage,
      .defaultKindText = "v", .allowedKindCount = 2, .allowedKinds = analogKinds, .allowedKindTexts = analogTexts,
      .isArray = 1, .hasLowerBound = 1, .lowerBound = 2 },
    connections[1],
};

const mif_param_desc strictParams[] = {
    { .name = "need", .description = "no default", .dataKind = MIF_REAL },
    { .name = "arr", .description = "defaulted array", .dataKind = MIF_REAL, .hasDefault = 1, .isArray = 1 },
};

double gain_of(mif_call_args* args)
{
    return cm_param(args, 0)->elements[0].rvalue;
}

void t_gain(mif_call_args* args)
{
    double gain = gain_of(args);
    if (args->analysisKind == MIF_AC) {
        cm_ac_gain(args, 1, 0, 0, 0) = { gain, 0 };
        return;
    }
    cm_output(args, 1) = gain * cm_input(args, 0);
    cm_partial(args, 1, 0, 0, 0) = gain;
}

void t_int(mif_call_args* args)
{
    if (args->init)
        cm_core->cm_analog_alloc(0, sizeof(double));
    if (args->analysisKind != MIF_TRAN)
        return;  // outputs, partials and gains are 0 already
    auto* integral = static_cast<double*>(cm_core->cm_analog_get_ptr(0, 0));
    double partial = 0;
    if (!integral || cm_core->cm_analog_integrate(cm_input(args, 0), integral, &partial))
        return;
    double gain = gain_of(args);
    cm_output(args, 1) = gain * *integral;
    cm_partial(args, 1, 0, 0, 0) = gain * partial;
}

void t_ports(mif_call_args* args)
{
    int inputs = args->connections[0]->isNull ? 0 : cm_port_count(args, 0);
    if (args->init) {
        args->instVars[0]->elements[0].ivalue = inputs;
        mif_inst_var* seen = args->instVars[1];
        cm_core->release(seen->elements);  // the last setup's
        seen->size = inputs;
        seen->elements = static_cast<mif_value*>(cm_core->allocCountSize(static_cast<size_t>(inputs), sizeof(mif_value)));
    }
    double r = cm_param(args, 2)->elements[0].rvalue;
    double sum = 0;
    for (int j = 0; j < inputs; j++) {
        if (cm_port(args, 0, j)->isNull)
            continue;
        sum += cm_input(args, 0, j);
        args->instVars[1]->elements[j].rvalue = cm_input(args, 0, j);
    }
    if (args->connections[1]->isNull)
        return;
    cm_output(args, 1) = r * sum;
    for (int j = 0; j < inputs; j++) {
        if (cm_port(args, 0, j)->isNull)
            continue;
        cm_partial(args, 1, 0, 0, j) = r;
        cm_ac_gain(args, 1, 0, 0, j) = { r, 0 };
    }
}

void t_strict(mif_call_args* args)
{
    if (args->analysisKind != MIF_AC)
        cm_output(args, 1) = cm_param(args, 0)->elements[0].rvalue * cm_input(args, 0, 0);
}

#ifdef CMTEST_ZERO_SIZE
constexpr int modelSize = 0;
#else
constexpr int modelSize = sizeof(mif_model);
#endif
#ifdef CMTEST_NO_FUNCTION
constexpr mif_model_function integrator = nullptr;
[[maybe_unused]] constexpr mif_model_function unusedIntegrator = t_int;
#else
constexpr mif_model_function integrator = t_int;
#endif

cm_kit_kind kinds[] = {
    { { .name = "t_gain", .description = "gain stage", .function = t_gain, .connectionCount = 2,
        .connections = connections, .paramCount = 1, .params = params, .modelSize = modelSize } },
    { { .name = "t_int", .description = "integrator", .function = integrator, .connectionCount = 2,
        .connections = connections, .paramCount = 1, .params = params, .modelSize = modelSize } },
    { { .name = "t_ports", .description = "sum of inputs", .function = t_ports, .connectionCount = 2,
        .connections = portsConnections, .paramCount = 6, .params = portsParams, .instVarCount = 2,
        .instVars = portsVariables, .modelSize = modelSize } },
    { { .name = "t_strict", .description = "strict rows", .function = t_strict, .connectionCount = 2,
        .connections = strictConnections, .paramCount = 2, .params = strictParams, .modelSize = modelSize } },
};

} // namespace

CM_EXPORT int* CMdevNum()
{
    static int count = 4;
    return &count;
}

CM_EXPORT DeviceDescriptor** CMdevs()
{
    return cm_kit_devices(kinds, 4);
}

CM_EXPORT int* CMudnNum()
{
    static int count = 0;
    return &count;
}

#ifndef CMTEST_NO_UDNS
CM_EXPORT node_type_desc** CMudns()
{
    return nullptr;
}
#endif
