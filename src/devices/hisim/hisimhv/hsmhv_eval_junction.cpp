// The body junctions of a HiSIMHV evaluation (see the header).
#include "devices/hisim/hisimhv/hsmhv_eval_junction.h"

#include "devices/hisim/common/hsm_junction.h"

#include <cmath>

// The drain flag picks saturation current, knee, area and perimeter together, so current and
// charge describe the same side. The charge is formed at the same v and knows no knee.
HSMHVjunction HSMHVjunctionSide(const HSMHVmodel* model, const HSMHVinstance* here, bool drain, double v)
{
    const HSMHVtempValues& t = here->tv;
    const double is = drain ? t.junctionCurrentD : t.junctionCurrentS;
    const double knee = drain ? t.junctionKneeD : t.junctionKneeS;
    const double kneeExp = drain ? t.junctionKneeExpD : t.junctionKneeExpS;
    const double k = t.junctionSlope;
    HSMHVjunction j {};
    if (v < knee) {
        const double x = k * v;
        const double e = x < -34.0 ? 0.0 : std::exp(x);
        j.i = is * (e - 1.0);
        j.g = is * k * e;
    } else {
        // kneeExp has to equal e^{k knee}: both branches then give Is (kneeExp − 1) and the same
        // slope at v = knee, so neither current nor conductance jumps there.
        j.g = is * k * kneeExp;
        j.i = is * (kneeExp - 1.0) + j.g * (v - knee);
    }
    const HsmJunctionGeometry geometry { drain ? here->ad : here->as, drain ? here->pd : here->ps, t.effWidthNf };
    const HsmJunctionDensities densities { model->HSMHV_cj, model->HSMHV_cjsw, model->HSMHV_cjswg, 0.0, 0.0, 0.0,
        model->HSMHV_pb, model->HSMHV_pbsw, model->HSMHV_pbswg, model->HSMHV_mj, model->HSMHV_mjsw,
        model->HSMHV_mjswg };
    const DevCharge charge = HSMjunctionCharge(v, HSMjunctionParts(geometry, densities, 0.0, 0.0));
    j.q = charge.charge;
    j.c = charge.capacitance;
    return j;
}
