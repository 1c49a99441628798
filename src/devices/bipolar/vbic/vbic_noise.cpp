// The VBIC transistor's noise by the noise-slot protocol (circuit/noise.h):
// thermal noise of the seven resistances, shot noise of the transport,
// base and parasitic currents, flicker noise of the base-emitter and
// parasitic base-emitter currents, and their total. The state values carry
// area times m; the flicker law takes the current per unit of m.
#include "devices/bipolar/vbic/vbic_stamp.h"

#include "devices/common/dev_noise.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const VBICnoiseSuffixes[VBIC_NOISE_SOURCES] = { "_rc", "_rci", "_rb", "_rbi", "_re", "_rbp", "_rs",
    "_ic", "_ib", "_ibep", "_iccp", "_1overfbe", "_1overfbep", "" };

// Columns: kind, the two nodes, the state slot of the conductance or current.
constexpr struct {
    int kind;
    VbicNode node1, node2;
    int slot;
} VBICnoiseSources[11] = {
    { NOISE_THERMAL, VN_CX, VN_C, VBIC_IRCX_VRCX },
    { NOISE_THERMAL, VN_CX, VN_CI, VBIC_IRCI_VRCI },
    { NOISE_THERMAL, VN_BX, VN_B, VBIC_IRBX_VRBX },
    { NOISE_THERMAL, VN_BX, VN_BI, VBIC_IRBI_VRBI },
    { NOISE_THERMAL, VN_EI, VN_E, VBIC_IRE_VRE },
    { NOISE_THERMAL, VN_BP, VN_CX, VBIC_IRBP_VRBP },
    { NOISE_THERMAL, VN_SI, VN_S, VBIC_IRS_VRS },
    { NOISE_SHOT, VN_CI, VN_EI, VBIC_ITZF },
    { NOISE_SHOT, VN_BI, VN_EI, VBIC_IBE },
    { NOISE_SHOT, VN_BX, VN_BP, VBIC_IBEP },
    { NOISE_SHOT, VN_BX, VN_SI, VBIC_ICCP },
};

// kfn m (|i| / m)^afn / f^bfn times the squared gain between the nodes.
double VBICflicker(CircuitRecord* circuit, const VbicModel* model, double m, double i, double freq, int n1, int n2)
{
    const double* p = model->par;
    const double perUnit = std::max(std::fabs(i) / m, NOISE_LOG_FLOOR);
    return p[VP_KFN] * m * std::exp(p[VP_AFN] * std::log(perUnit)) / std::pow(freq, p[VP_BFN])
        * noiseTransferSquared(circuit, n1, n2);
}

void VBICnoiseDensities(CircuitRecord* circuit, const VbicModel* model, const VbicInstance* here,
    const NoiseData* data, double* density, double* logDensity)
{
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    int n[VN_COUNT];
    VBICnodes(here, n);
    for (int k = 0; k < 11; k++) {
        const auto& source = VBICnoiseSources[k];
        noiseSourceDensity(
            &density[k], &logDensity[k], circuit, source.kind, n[source.node1], n[source.node2], s0[source.slot]);
    }
    density[11] = VBICflicker(circuit, model, here->m, s0[VBIC_IBE], data->freq, n[VN_BI], n[VN_EI]);
    density[12] = VBICflicker(circuit, model, here->m, s0[VBIC_IBEP], data->freq, n[VN_BX], n[VN_BP]);
    logDensity[11] = noiseLogDensity(density[11]);
    logDensity[12] = noiseLogDensity(density[12]);
    double total = 0.0;
    for (int k = 0; k < VBIC_NOISE_TOTAL; k++)
        total += density[k];
    density[VBIC_NOISE_TOTAL] = total;
    logDensity[VBIC_NOISE_TOTAL] = std::log(total);
}

} // namespace

ErrorCode VBICnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise)
{
    return DEVnoiseEval<const VbicModel, VbicInstance>(mode, operation, head, circuit, data, outputNoise,
        VBICnoiseSuffixes, [&](const VbicModel* model, VbicInstance* here, double* density, double* logDensity) {
            VBICnoiseDensities(circuit, model, here, data, density, logDensity);
        });
}
