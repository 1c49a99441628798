// The switches' noise: one thermal source per instance, the conductance of
// its present state between the switched nodes, by the noise-slot protocol
// (circuit/noise.h). The conductance follows the same rule as the loads: a
// switch open inside the hysteresis band (state 2) is open here as well.
#include "devices/elementary/common/switch_defs.h"

#include "circuit/noise.h"
#include "devices/common/dev_visit.h"

ErrorCode SWnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                      double* outputNoise)
{
    static const char* const suffixes[] = { "" };
    const double* states0 = circuit->stateVectors[0];
    return DEVvisitOwned<SwitchModel, SwitchInstance>(head, [&](SwitchModel* model, SwitchInstance* here) -> ErrorCode {
        NoiseSourceState state { &here->noiseLastLogDensity, &here->noiseOutputIntegral, &here->noiseInputIntegral };
        InstanceHeader* instance = &here->header;
        if (operation == NOISE_OPEN) {
            if (ErrorCode error = noiseAddSourceNames(circuit, data, mode, instance->instanceName, suffixes, 1))
                return error;
        } else if (operation == NOISE_CALC && mode == NOISE_DENSITY) {
            const int switchState = static_cast<int>(states0[instance->stateBase + SW_STATE_SWITCH]);
            double density = 0.0;
            double logDensity = 0.0;
            noiseSourceDensity(&density, &logDensity, circuit, NOISE_THERMAL, instance->terminalNodes[0],
                               instance->terminalNodes[1], CSWstateConductance(model, switchState));
            *outputNoise += density;
            noiseUpdateSources(circuit, data, 1, false, &density, &logDensity, state);
        } else if (operation == NOISE_CALC && mode == NOISE_INTEGRATED) {
            noiseAppendIntegrals(circuit, data, 1, state);
        }
        return ERR_OK;
    });
}
