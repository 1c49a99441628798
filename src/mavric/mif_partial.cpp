// Numerical partials of a code model: each analog input is moved in turn
// and every analog output's change divided by the move.
#include "mavric/mif_device.h"

#include "circuit/codemodel.h"

#include <cstdio>

namespace {

double MIFperturbation(int kind)
{
    switch (kind) {
    case pk_voltage:
    case pk_diff_voltage:
    case pk_conductance:
    case pk_diff_conductance: return 1e-6;
    case pk_current:
    case pk_diff_current:
    case pk_vsource_current:
    case pk_resistance:
    case pk_diff_resistance: return 1e-12;
    // The fallback is not zero, so the division by the step stays defined.
    default: std::printf("INTERNAL ERROR - MIFauto_partial.  Invalid port type\n"); return 1e-30;
    }
}

} // namespace

// The caller must already have evaluated the model at the present inputs, since those outputs are
// the baseline. An output going from 2 to 2.000003 under a step of 1e-6 gives a partial of 3.
void MIFauto_partial(mif_model_function function, mif_call_args* args)
{
    args->init = 0;
    args->analysisInit = 0;
    mif_call_context.firstCall = 0;
    mif_call_context.analysisInit = 0;
    mif_connection* const* connections = args->connections;
    const int count = args->connectionCount;
    auto forEachOutput = [&](auto&& visit) {
        MIFforEachPort(connections, count, MIF_OUTPUT_PORTS, [&](int, int, mif_port* out) {
            if (MIFisLivePort(out))
                visit(out);
        });
    };
    forEachOutput([](mif_port* out) { out->savedOutput = out->output.rvalue; });
    MIFforEachPort(connections, count, MIF_INPUT_PORTS, [&](int k, int j, mif_port* in) {
        if (!MIFisLivePort(in))
            return;
        double step = MIFperturbation(in->kind);
        double kept = in->input.rvalue;
        in->input.rvalue = kept + step;
        function(args);
        forEachOutput([&](mif_port* out) {
            out->partials[k][j] = (out->output.rvalue - out->savedOutput) / step;
            // The next call starts from cleared outputs, as the first one did.
            out->output.rvalue = 0;
        });
        // The saved value is put back, as subtracting the step could leave a rounding error.
        in->input.rvalue = kept;
    });
    // The loop leaves outputs at 0, so this call restores them at the unmoved inputs before they
    // are stamped.
    function(args);
}
