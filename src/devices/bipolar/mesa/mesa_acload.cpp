// The MESA kind's small-signal and pole-zero loads: gm and gds rebuilt
// from the pieces the channel stored, with the output-conductance
// parameter moved from tLambda towards tLambdahf around the frequency fl
// (over the width delf), the diode and charge-branch conductances and the
// gate capacitances the small-signal set-up left in the state.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/bipolar/mesa/mesa_stamp.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

// gm and gds at the stored operating point with the parameter lambda,
// mirrored as the load mirrors an inverted device.
MesaConductances MESAsmallSignal(const MesaInstance* here, const double* s, double omega)
{
    double lambda = here->tLambda;
    if (here->delf != 0.0) {
        const double f = omega * 0.5 / std::numbers::pi;
        lambda += HFETAdispersionWeight(f, here->fl, here->delf) * (here->tLambdahf - here->tLambda);
    }
    const double vdsNode = s[MESA_S_VGS] - s[MESA_S_VGD];
    const double vds = std::fabs(vdsNode);
    const double* p = here->acPieces;
    const double gm = ((1.0 + lambda * vds) * p[6] * p[1] + p[2]) * p[3];
    const double gds = (1.0 + 2.0 * lambda * vds) * p[4] - p[5] + p[0];
    MesaConductances c { gm, gds, s[MESA_S_GGS], s[MESA_S_GGD], s[MESA_S_GGSPP], s[MESA_S_GGDPP] };
    if (vdsNode < 0.0) {
        c.gm = -gm;
        c.gds = gds + gm;
    }
    return c;
}

// The capacitances times s (s = j omega for AC).
void MESAloadComplex(MesaInstance* here, const CircuitRecord* circuit, std::complex<double> s)
{
    const double* state = circuit->stateVectors[0] + here->header.stateBase;
    MESAstampConductances(here, MESAsmallSignal(here, state, circuit->omega));
    const double m = here->m;
    const std::complex<double> ygs = s * state[MESA_S_QGS] * m;
    const std::complex<double> ygd = s * state[MESA_S_QGD] * m;
    auto add = [](SparseElement* e, std::complex<double> y) {
        e->Re += y.real();
        sparse_im(e) += y.imag();
    };
    const MesaElements& e = here->e;
    add(e.sourcePrmPrmSourcePrmPrm, ygs);
    add(e.drainPrmPrmDrainPrmPrm, ygd);
    add(e.gatePrimeGatePrime, ygs + ygd);
    add(e.drainPrmPrmGatePrime, -ygd);
    add(e.gatePrimeDrainPrmPrm, -ygd);
    add(e.sourcePrmPrmGatePrime, -ygs);
    add(e.gatePrimeSourcePrmPrm, -ygs);
}

} // namespace

ErrorCode MESAloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const std::complex<double> s { 0.0, circuit->omega };
    return DEVvisitOwned<const MesaModel, MesaInstance>(
        head, [&](const MesaModel*, MesaInstance* here) { MESAloadComplex(here, circuit, s); });
}

ErrorCode MESAloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    const std::complex<double> at { s->real, s->imag };
    return DEVvisitOwned<const MesaModel, MesaInstance>(
        head, [&](const MesaModel*, MesaInstance* here) { MESAloadComplex(here, circuit, at); });
}
