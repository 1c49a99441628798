// The body-junction current of a HiSIM2 evaluation (see the header).
#include "devices/hisim/hisim2/hsm2_eval_junction.h"

#include <cmath>

HSM2junctionCurrent HSM2junction(double v, const HSM2junctionSide& s, double gmin)
{
    double i = 0.0;
    double g = 0.0;
    if (v < s.vt) {
        const double x = v * s.k;
        const double e = x < -34.0 ? 0.0 : std::exp(x);
        i = s.is * (e - 1.0);
        g = s.is * s.k * e;
    } else {
        // At v = vt the first term vanishes and the second equals the exponential branch, so
        // current and conductance join without a step, provided expVt matches k and vt.
        i = s.is * s.expVt * s.k * (v - s.vt) + s.is * (s.expVt - 1.0);
        g = s.is * s.expVt * s.k;
    }
    const double reverse = std::exp(-v * s.cvb * s.k);
    const double reverseK = std::exp(-v * s.cvbk * s.k);
    i += s.cisb * s.isr * (reverse - 1.0) + s.cisbk * (reverseK - 1.0);
    g += -s.cisb * s.isr * s.cvb * s.k * reverse - s.cisbk * s.cvbk * s.k * reverseK;
    i += s.divx * s.isr * v;
    g += s.divx * s.isr;
    // gmin enters both members, so g remains the derivative of i.
    return { i + gmin * v, g + gmin };
}
