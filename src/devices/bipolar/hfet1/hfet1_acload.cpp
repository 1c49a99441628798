// The HFET1 kind's small-signal and pole-zero loads: the load's
// conductances at the stored operating point, the hot-electron
// derivatives included, with the output conductance raised by kappa around
// fgdsT (over the width delfT), and the gate and drain-source
// capacitances.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/bipolar/hfet1/hfet1_stamp.h"
#include "devices/common/dev_visit.h"

#include <complex>
#include <numbers>

namespace {

// Serves both small-signal loads at the complex frequency s. A load with initSmallSignal has to
// come first, because HFETAcharges then leaves capacitances in the charge slots read below.
void HFETAloadComplex(const Hfet1Model* model, Hfet1Instance* here, const CircuitRecord* circuit,
    std::complex<double> s)
{
    const double* state = circuit->stateVectors[0] + here->header.stateBase;
    double gds = state[HFETA_S_GDS];
    // A zero width would divide by zero in the weight, so it leaves gds undispersed. At f = fgdsT
    // the weight is 1/2, so kappa = 0.2 multiplies gds by 1 + 0.2 * 0.5 = 1.1.
    if (DEVgiven(model->given, HFETA_KAPPA_GIVEN) && here->delfT != 0.0) {
        const double f = circuit->omega * 0.5 / std::numbers::pi;
        gds *= 1.0 + model->kappa * HFETAdispersionWeight(f, here->fgdsT, here->delfT);
    }
    HFETAstampConductances(model, here,
        { state[HFETA_S_GM], gds, state[HFETA_S_GGS], state[HFETA_S_GGD], state[HFETA_S_GGSPP], state[HFETA_S_GGDPP],
            state[HFETA_S_DCGDVGS], state[HFETA_S_DCGDVDS] });
    const double m = here->m;
    const std::complex<double> ygs = s * state[HFETA_S_QGS] * m;
    const std::complex<double> ygd = s * state[HFETA_S_QGD] * m;
    const std::complex<double> yds = s * state[HFETA_S_QDS] * m;
    auto add = [](SparseElement* e, std::complex<double> y) {
        // The real part is zero for s = j omega and counts only in the pole-zero load, where s may
        // have one.
        e->Re += y.real();
        sparse_im(e) += y.imag();
    };
    const Hfet1Elements& e = here->e;
    // A capacitance adds y on two diagonals and -y on the two crossing elements, so each row sums
    // to zero: the gate row gives (ygs + ygd) - ygd - ygs. The gate capacitances end on the PrmPrm
    // nodes, the drain-source one on the Prime nodes.
    add(e.gatePrimeGatePrime, ygs + ygd);
    add(e.drainPrmPrmDrainPrmPrm, ygd);
    add(e.sourcePrmPrmSourcePrmPrm, ygs);
    add(e.gatePrimeDrainPrmPrm, -ygd);
    add(e.drainPrmPrmGatePrime, -ygd);
    add(e.gatePrimeSourcePrmPrm, -ygs);
    add(e.sourcePrmPrmGatePrime, -ygs);
    add(e.drainPrimeDrainPrime, yds);
    add(e.sourcePrimeSourcePrime, yds);
    add(e.drainPrimeSourcePrime, -yds);
    add(e.sourcePrimeDrainPrime, -yds);
}

} // namespace

ErrorCode HFETAloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const std::complex<double> s { 0.0, circuit->omega };
    return DEVvisitOwned<const Hfet1Model, Hfet1Instance>(head,
        [&](const Hfet1Model* model, Hfet1Instance* here) { HFETAloadComplex(model, here, circuit, s); });
}

ErrorCode HFETAloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    const std::complex<double> at { s->real, s->imag };
    return DEVvisitOwned<const Hfet1Model, Hfet1Instance>(head,
        [&](const Hfet1Model* model, Hfet1Instance* here) { HFETAloadComplex(model, here, circuit, at); });
}
