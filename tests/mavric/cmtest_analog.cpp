// The analog test library of the code-model tests: t_gain (out = gain * in,
// with its partial and AC gain) and t_int (out = gain * the integral of in
// over time, 0 outside a transient). Built several times: as it stands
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
};

} // namespace

CM_EXPORT int* CMdevNum()
{
    static int count = 2;
    return &count;
}

CM_EXPORT DeviceDescriptor** CMdevs()
{
    return cm_kit_devices(kinds, 2);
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
