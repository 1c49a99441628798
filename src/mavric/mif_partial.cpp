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
    default: std::printf("INTERNAL ERROR - MIFauto_partial.  Invalid port type\n"); return 1e-30;
    }
}

// Visits every live port of the output connections.
template <typename Visit>
void MIFforEachOutput(mif_call_args* args, Visit&& visit)
{
    for (int c = 0; c < args->connectionCount; c++) {
        mif_connection* output = args->connections[c];
        if (!output->isOutput || output->isNull)
            continue;
        for (int p = 0; p < output->size; p++) {
            if (MIFisLivePort(output->ports[p]))
                visit(output->ports[p]);
        }
    }
}

} // namespace

void MIFauto_partial(mif_model_function function, mif_call_args* args)
{
    args->init = 0;
    args->analysisInit = 0;
    mif_call_context.firstCall = 0;
    mif_call_context.analysisInit = 0;
    MIFforEachOutput(args, [](mif_port* out) { out->savedOutput = out->output.rvalue; });
    for (int k = 0; k < args->connectionCount; k++) {
        mif_connection* input = args->connections[k];
        if (!input->isInput || input->isNull)
            continue;
        for (int j = 0; j < input->size; j++) {
            mif_port* in = input->ports[j];
            if (!MIFisLivePort(in))
                continue;
            double step = MIFperturbation(in->kind);
            double kept = in->input.rvalue;
            in->input.rvalue = kept + step;
            function(args);
            MIFforEachOutput(args, [&](mif_port* out) {
                out->partials[k][j] = (out->output.rvalue - out->savedOutput) / step;
                out->output.rvalue = 0;
            });
            in->input.rvalue = kept;
        }
    }
    function(args);
}
