// The oxide values of a HiSIM2 bias pass (see the header).
#include "devices/hisim/hisim2/hsm2_eval_oxide.h"

#include "devices/hisim/common/hsm_smooth_dual.h"

#include <algorithm>
#include <cmath>

HSM2oxide HSM2oxideValues(const HSM2oxideInputs& in)
{
    HSM2oxide r {};
    r.qme = in.qme;
    if (r.qme) {
        const double cox0 = in.epsox / in.tox;
        const double vthq = std::sqrt(in.pb20 * in.qnsubEsi2) / cox0 + in.vfbc + in.pb20;
        const HSM2dual t2 = HSMsz(in.vgs - in.vbsc - vthq + in.qme2, 1e-4);
        const double t4 = std::max(2.0 * std::fabs(vthq), in.vfbc - vthq + in.qme2);
        r.dtox = in.qme1 * HSMsu(1.0 / t2, 1.0 / t4, 1e-4) + in.qme3;
        // With tox = 2e-9 a dtox below 2e-21 is dropped, and so is a negative one. The partials go
        // with the value, and r.qme tells the caller while in.qme stays set.
        if (in.tox > r.dtox.v * 1e12) {
            r.dtox = HSM2dual(0.0);
            r.qme = false;
        }
    }
    r.cox = in.epsox / (in.tox + r.dtox);
    r.fac1 = in.cnst0 / r.cox;
    r.fac1Squared = r.fac1 * r.fac1;
    // The logarithm needs a positive argument, so in.vgsMin has to be negative.
    r.ps0Min = 2.0 * in.betaInv * DEVdualLog(-in.vgsMin / r.fac1);
    return r;
}
