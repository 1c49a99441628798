// The BJT's small-signal and pole-zero loads: the conductances and
// capacitances that the small-signal initialisation load stored, with the
// series conductances. The AC load rotates the transconductance by the
// excess phase; the pole-zero load has none. The substrate diode's
// conductance is not part of the admittance (only its capacitance is), and
// d(qbe)/d(vbc) enters as a susceptance only.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

struct BjtAdmittance {
    double gcpr, gepr, gpi, gmu, gm, go, gx, xgm;
    // Capacitances, stamped as c s.
    double cpi, cmu, cbx, csub, cmcb;
};

BjtAdmittance BJTadmittance(const BjtInstance* here, const double* s0)
{
    return { here->collectorConductT * here->area, here->emitterConductT * here->area, s0[BJT_GPI], s0[BJT_GMU],
        s0[BJT_GM], s0[BJT_GO], s0[BJT_GX], 0.0, s0[BJT_CQBE], s0[BJT_CQBC], s0[BJT_CQBX], s0[BJT_CQSUB],
        s0[BJT_CEXBC] };
}

// Adds (g + c s) m to an element: g to the real part, c (sr + j si).
void BJTadd(SparseElement* e, double m, double g, double c, double sr, double si)
{
    e->Re += m * (g + c * sr);
    sparse_im(e) += m * c * si;
}

// The admittance at s = sr + j si; xgm is the imaginary transconductance
// of the excess phase (a conductance in the imaginary part).
void BJTstampAdmittance(BjtInstance* here, const BjtAdmittance& y, double sr, double si)
{
    const double m = here->m;
    BJTadd(here->colCol, m, y.gcpr, 0.0, sr, si);
    BJTadd(here->baseBase, m, y.gx, y.cbx, sr, si);
    BJTadd(here->emitEmit, m, y.gepr, 0.0, sr, si);
    BJTadd(here->colPrimeColPrime, m, y.gmu + y.go + y.gcpr, y.cmu + y.cbx, sr, si);
    BJTadd(here->substConSubstCon, m, 0.0, y.csub, sr, si);
    BJTadd(here->basePrimeBasePrime, m, y.gx + y.gpi + y.gmu, y.cpi + y.cmu + y.cmcb, sr, si);
    BJTadd(here->emitPrimeEmitPrime, m, y.gpi + y.gepr + y.gm + y.go, y.cpi, sr, si);
    sparse_im(here->emitPrimeEmitPrime) += m * y.xgm;
    BJTadd(here->colColPrime, m, -y.gcpr, 0.0, sr, si);
    BJTadd(here->baseBasePrime, m, -y.gx, 0.0, sr, si);
    BJTadd(here->emitEmitPrime, m, -y.gepr, 0.0, sr, si);
    BJTadd(here->colPrimeCol, m, -y.gcpr, 0.0, sr, si);
    BJTadd(here->colPrimeBasePrime, m, -y.gmu + y.gm, -y.cmu, sr, si);
    sparse_im(here->colPrimeBasePrime) += m * y.xgm;
    BJTadd(here->colPrimeEmitPrime, m, -y.gm - y.go, 0.0, sr, si);
    sparse_im(here->colPrimeEmitPrime) -= m * y.xgm;
    BJTadd(here->basePrimeBase, m, -y.gx, 0.0, sr, si);
    BJTadd(here->basePrimeColPrime, m, -y.gmu, -y.cmu - y.cmcb, sr, si);
    BJTadd(here->basePrimeEmitPrime, m, -y.gpi, -y.cpi, sr, si);
    BJTadd(here->emitPrimeEmit, m, -y.gepr, 0.0, sr, si);
    BJTadd(here->emitPrimeColPrime, m, -y.go, y.cmcb, sr, si);
    BJTadd(here->emitPrimeBasePrime, m, -y.gpi - y.gm, -y.cpi - y.cmcb, sr, si);
    sparse_im(here->emitPrimeBasePrime) -= m * y.xgm;
    BJTadd(here->substSubst, m, 0.0, y.csub, sr, si);
    BJTadd(here->substConSubst, m, 0.0, -y.csub, sr, si);
    BJTadd(here->substSubstCon, m, 0.0, -y.csub, sr, si);
    BJTadd(here->baseColPrime, m, 0.0, -y.cbx, sr, si);
    BJTadd(here->colPrimeBase, m, 0.0, -y.cbx, sr, si);
}

} // namespace

ErrorCode BJTloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    return DEVvisitOwned<const BjtModel, BjtInstance>(head, [&](const BjtModel* model, BjtInstance* here) {
        BjtAdmittance y = BJTadmittance(here, circuit->stateVectors[0] + here->header.stateBase);
        const double td = model->excessPhaseFactor;
        if (td != 0.0) {
            // The excess phase rotates gm + go by omega td.
            const double arg = td * omega;
            const double gmo = y.gm + y.go;
            y.xgm = -gmo * std::sin(arg);
            y.gm = gmo * std::cos(arg) - y.go;
        }
        BJTstampAdmittance(here, y, 0.0, omega);
    });
}

ErrorCode BJTloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const BjtModel, BjtInstance>(head, [&](const BjtModel*, BjtInstance* here) {
        BJTstampAdmittance(here, BJTadmittance(here, circuit->stateVectors[0] + here->header.stateBase), s->real,
            s->imag);
    });
}
