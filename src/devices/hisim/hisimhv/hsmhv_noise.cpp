// The HiSIMHV noise: per instance, the densities of its five sources and
// their total, each the source's spectral density times the squared
// transfer from its node pair to the output (the adjoint solution in rhs
// and irhs), at the device temperature (the circuit's, dtemp when given,
// and the self-heating rise of the operating point):
//   .rd, .rs   thermal noise of the series resistances (corsrd 1 or 3)
//   .id        channel thermal noise of the evaluation's conductance
//   .1ovf      flicker noise, the evaluation's value over f^falph
//   .ign       induced gate noise
// A card that switches on a noise source this binary does not evaluate
// (coflick, cothrml, coign) is refused at every noise call, before any
// name or density is formed.
// The names and the integration follow the noise analysis's protocol
// (circuit/noise.h).
#include "circuit/frontend_interface.h"
#include "circuit/noise.h"
#include "devices/common/dev_noise.h"
#include "devices/common/dev_visit.h"
#include "devices/hisim/hisimhv/hsmhv_load.h"
#include "devices/hisim/hisimhv/hsmhv_tables.h"
#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const HSMHVnoiseSuffixes[HSMHV_NOISE_SOURCES] = { ".rd", ".rs", ".id", ".1ovf", ".ign", "" };

double HSMHVtransfer(const CircuitRecord* c, int a, int b)
{
    const double re = c->rhs[a] - c->rhs[b];
    const double im = c->irhs[a] - c->irhs[b];
    return re * re + im * im;
}

void HSMHVdensities(
    const HSMHVmodel* model, const HSMHVinstance* here, const CircuitRecord* c, double f, double* d, double* logs)
{
    const HSMHVevaluation& e = HSMHVevaluationOf(here);
    double temperature = c->temp;
    if (DEVisGiven<HSMHVinstanceTable, &HSMHVinstance::dtemp>(here))
        temperature += here->dtemp;
    temperature += c->stateVectors[0][here->header.stateBase + HSMHV_st_deltemp];
    const double fourKT = NOISE_FOUR_K * temperature;
    const int* t = here->header.terminalNodes;
    const double channel = HSMHVtransfer(c, here->drainPrimeNode, here->sourcePrimeNode);
    d[0] = d[1] = 0.0;
    if (model->HSMHV_corsrd == 1 || model->HSMHV_corsrd == 3) {
        d[0] = fourKT * here->drainConductance * HSMHVtransfer(c, here->drainPrimeNode, t[0]);
        d[1] = fourKT * here->sourceConductance * HSMHVtransfer(c, here->sourcePrimeNode, t[2]);
    }
    d[2] = fourKT * e.noiseThermal * channel;
    d[3] = e.noiseFlicker / std::pow(f, model->HSMHV_falph) * channel;
    d[4] = e.noiseInducedGate * e.noiseCorrelation * e.noiseCorrelation * f * f * channel;
    d[5] = d[0] + d[1] + d[2] + d[3] + d[4];
    for (int k = 0; k < HSMHV_NOISE_SOURCES; k++)
        logs[k] = std::log(std::max(d[k], NOISE_LOG_FLOOR));
}

// The first noise switch of the card that this binary cannot honour.
ErrorCode HSMHVrefuseNoise(const HSMHVmodel* model, const HSMHVinstance* here)
{
    const struct {
        int on;
        const char* key;
        const char* what;
    } rows[] = {
        { model->HSMHV_coflick, "COFLICK", "1/f noise" },
        { model->HSMHV_cothrml, "COTHRML", "channel thermal noise" },
        { model->HSMHV_coign, "COIGN", "induced gate noise" },
    };
    for (const auto& row : rows)
        if (row.on != 0)
            return HSMHVrefuseKey(here, row.key, row.what, ERR_FATAL);
    return ERR_OK;
}

} // namespace

ErrorCode HSMHVnoise(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVvisitAll<HSMHVmodel, HSMHVinstance>(head, [&](HSMHVmodel* model, HSMHVinstance* here) -> ErrorCode {
        if (ErrorCode refused = HSMHVrefuseNoise(model, here))
            return refused;
        const NoiseSourceState state { here->noiseLastLog, here->noiseOutputSum, here->noiseInputSum };
        if (operation == NOISE_OPEN)
            return DEVnoiseDottedNames(
                circuit, data, mode, here->header.instanceName, HSMHVnoiseSuffixes, HSMHV_NOISE_SOURCES);
        if (operation == NOISE_CALC && mode == NOISE_DENSITY) {
            double density[HSMHV_NOISE_SOURCES];
            double logDensity[HSMHV_NOISE_SOURCES];
            HSMHVdensities(model, here, circuit, data->freq, density, logDensity);
            *outputNoise += density[HSMHV_NOISE_SOURCES - 1];
            noiseUpdateSources(circuit, data, HSMHV_NOISE_SOURCES, true, density, logDensity, state);
        } else if (operation == NOISE_CALC && mode == NOISE_INTEGRATED) {
            noiseAppendIntegrals(circuit, data, HSMHV_NOISE_SOURCES, state);
        }
        return ERR_OK;
    });
}
