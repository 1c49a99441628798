/*
 * Takes the polysilicon depletion drop off a gate voltage and gives the slope of the result; both
 * entry points share one routine and differ only in the permittivity passed, where a zero switches
 * the drop off before T1 could become a zero divisor.
 */
#include "devices/bsim4/common/b4_depletion.h"

#include "devices/bsim4/common/b4_constants.h"

#include <cmath>

namespace {

// The depletion itself, T1 = q 1e6 epsgate ngate / coxe^2 given.
int B4depletion(double* dvgEffDvg, double* vgEff, double phi, double ngate, double coxe, double vg, double qEps,
                bool permittivityGiven) {
    if (ngate > 1e18 && ngate < 1e25 && vg > phi && permittivityGiven) {
        double T1 = qEps * ngate / (coxe * coxe);
        double T8 = vg - phi;
        double T4 = std::sqrt(1.0 + 2.0 * T8 / T1);
        double T2 = 2.0 * T8 / (T4 + 1.0);
        double T3 = 0.5 * T2 * T2 / T1;
        double T7 = 1.12 - T3 - 0.05;
        // At T3 = 0 the drop vanishes: T7 = 1.07, T6 = sqrt(1.1449 + 0.224) = 1.17 and T5 = 1.12 -
        // 1.12 = 0, so vgEff has no jump at vg = phi.
        double T6 = std::sqrt(T7 * T7 + 0.224);
        double T5 = 1.12 - 0.5 * (T7 + T6);
        *vgEff = vg - T5;
        *dvgEffDvg = 1.0 - (0.5 - 0.5 / T4) * (1.0 + T7 / T6);
    } else {
        *vgEff = vg;
        *dvgEffDvg = 1.0;
    }
    return 0;
}

} // namespace

int BSIM4gateDepletion(double* dvgEffDvg, double* vgEff, double phi, double ngate, double epsgate, double coxe,
                       double vg) {
    return B4depletion(dvgEffDvg, vgEff, phi, ngate, coxe, vg, B4_Q_1E6 * epsgate, epsgate != 0.0);
}

int BSIM4v4gateDepletion(double* dvgEffDvg, double* vgEff, double phi, double ngate, double coxe, double vg) {
    return B4depletion(dvgEffDvg, vgEff, phi, ngate, coxe, vg, B4_Q_1E6_EPSSI, true);
}
