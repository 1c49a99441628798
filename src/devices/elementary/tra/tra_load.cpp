// The real and small-signal loads of the lossless line.
//
// Common to every mode: the port resistors z0 between pos and int, and the
// branch currents br1, br2 entering at int and leaving at neg. The branch
// rows say what the port source is: in DC the far port's voltage plus
// z0 times its current (a through connection), in a transient the
// delayed wave, in AC the far port's wave times e^(-j omega td).
#include "devices/elementary/tra/tra_defs.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

void TRANLINEstampCommon(TranlineInstance* here)
{
    double g = here->conductance;
    here->pos1pos1->Re += g;
    here->int1int1->Re += g;
    here->pos2pos2->Re += g;
    here->int2int2->Re += g;
    here->pos1int1->Re -= g;
    here->int1pos1->Re -= g;
    here->pos2int2->Re -= g;
    here->int2pos2->Re -= g;
    here->int1br1->Re += 1;
    here->int2br2->Re += 1;
    here->br1int1->Re += 1;
    here->br2int2->Re += 1;
    here->neg1br1->Re -= 1;
    here->neg2br2->Re -= 1;
    here->br1neg1->Re -= 1;
    here->br2neg2->Re -= 1;
}

// The wave leaving port 2 (arriving at port 1) and the one leaving port 1,
// from a solution vector.
double TRANLINEwave1(const TranlineInstance* here, const double* x)
{
    return x[here->header.terminalNodes[2]] - x[here->header.terminalNodes[3]] + here->z0 * x[here->br2];
}
double TRANLINEwave2(const TranlineInstance* here, const double* x)
{
    return x[here->header.terminalNodes[0]] - x[here->header.terminalNodes[1]] + here->z0 * x[here->br1];
}

// The delayed waves at t - td by quadratic interpolation; false when two
// of the three entries share a time.
bool TRANLINEinterpolate(TranlineInstance* here, double time)
{
    double target = time - here->td;
    int i = 2;
    while (i < here->delayLast && here->delays[i].time <= target)
        i++;
    const TranlineDelayEntry& e0 = here->delays[i - 2];
    const TranlineDelayEntry& e1 = here->delays[i - 1];
    const TranlineDelayEntry& e2 = here->delays[i];
    double t0 = e0.time;
    double t1 = e1.time;
    double t2 = e2.time;
    if (t1 == t0 || t2 == t1)
        return false;
    double w0 = (target - t1) * (target - t2) / ((t0 - t1) * (t0 - t2));
    double w1 = (target - t0) * (target - t2) / ((t1 - t0) * (t1 - t2));
    double w2 = (target - t0) * (target - t1) / ((t2 - t0) * (t2 - t1));
    here->incoming1 = w0 * e0.value1 + w1 * e1.value1 + w2 * e2.value1;
    here->incoming2 = w0 * e0.value2 + w1 * e1.value2 + w2 * e2.value2;
    return true;
}

} // namespace

double TRANLINEportWave(const TranlineInstance* here, const double* x, int port)
{
    return port == 1 ? TRANLINEwave1(here, x) : TRANLINEwave2(here, x);
}

ErrorCode TRANLINEload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<ModelHeader, TranlineInstance>(head, [&](ModelHeader*, TranlineInstance* here) -> ErrorCode {
        TRANLINEstampCommon(here);
        if (circuit->mode & (modeDcOp | modeTransientOp | modeDcSweep)) {
            double series = (1 - circuit->gmin) * here->z0;
            here->br1pos2->Re -= 1;
            here->br1neg2->Re += 1;
            here->br1br2->Re -= series;
            here->br2pos1->Re -= 1;
            here->br2neg1->Re += 1;
            here->br2br1->Re -= series;
            return ERR_OK;
        }
        if (circuit->mode & initTransient) {
            if (circuit->mode & useInitialConditions) {
                here->incoming1 = here->v2 + here->z0 * here->i2;
                here->incoming2 = here->v1 + here->z0 * here->i1;
            } else {
                here->incoming1 = TRANLINEwave1(here, circuit->rhsOld);
                here->incoming2 = TRANLINEwave2(here, circuit->rhsOld);
            }
            const double times[3] = { -2 * here->td, -here->td, 0.0 };
            for (int k = 0; k < 3; k++)
                here->delays[k] = { times[k], here->incoming1, here->incoming2 };
            here->delayLast = 2;
        } else if (circuit->mode & initPredictor) {
            if (!TRANLINEinterpolate(here, circuit->currentTime))
                return ERR_OK;
        }
        circuit->rhs[here->br1] += here->incoming1;
        circuit->rhs[here->br2] += here->incoming2;
        return ERR_OK;
    });
}

ErrorCode TRANLINEloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<ModelHeader, TranlineInstance>(head, [&](ModelHeader*, TranlineInstance* here) -> ErrorCode {
        TRANLINEstampCommon(here);
        double phase = -circuit->omega * here->td;
        double re = std::cos(phase);
        double im = std::sin(phase);
        here->br1pos2->Re -= re;
        sparse_im(here->br1pos2) -= im;
        here->br1neg2->Re += re;
        sparse_im(here->br1neg2) += im;
        here->br1br2->Re -= re * here->z0;
        sparse_im(here->br1br2) -= im * here->z0;
        here->br2pos1->Re -= re;
        sparse_im(here->br2pos1) -= im;
        here->br2neg1->Re += re;
        sparse_im(here->br2neg1) += im;
        here->br2br1->Re -= re * here->z0;
        sparse_im(here->br2br1) -= im * here->z0;
        return ERR_OK;
    });
}
