// What a lossless line does between time points: it records the accepted
// point in its delay table, drops what t - td has passed, puts breakpoints
// where an incoming wave bends, and limits the next step when the present
// solution already shows a bend.
#include "devices/elementary/tra/tra_defs.h"

#include "circuit/breakpoints.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int TRA_TABLE_GROWTH = 5;

// The slope test: the derivative changed by more than abs + rel * the
// larger of the two. A zero step leaves a slope undefined: no bend.
bool TRANLINEbends(const TranlineInstance* here, double now, double before, double earlier, double h0, double h1)
{
    if (h0 <= 0 || h1 <= 0)
        return false;
    double d1 = (now - before) / h0;
    double d2 = (before - earlier) / h1;
    return std::fabs(d1 - d2) >= here->abs + here->rel * std::max(std::fabs(d1), std::fabs(d2));
}

void TRANLINEdropPassed(TranlineInstance* here, double time)
{
    double target = time - here->td;
    if (!(target > here->delays[2].time))
        return;
    int i = 2;
    while (i < here->delayLast && here->delays[i].time < target)
        i++;
    int drop = i - 2;
    if (drop <= 0)
        return;
    std::copy(here->delays + drop, here->delays + here->delayLast + 1, here->delays);
    here->delayLast -= drop;
}

} // namespace

ErrorCode TRANLINEstepAccepted(CircuitRecord* circuit, ModelHeader* head)
{
    double time = circuit->currentTime;
    return DEVvisitOwned<ModelHeader, TranlineInstance>(head, [&](ModelHeader*, TranlineInstance* here) -> ErrorCode {
        TRANLINEdropPassed(here, time);
        if (!(time - here->delays[here->delayLast].time > circuit->minbreak))
            return ERR_OK;
        if (here->delayLast >= here->delayCapacity) {
            here->delayCapacity += TRA_TABLE_GROWTH;
            here->delays = static_cast<TranlineDelayEntry*>(
                mem_realloc(here->delays, (here->delayCapacity + 1) * sizeof(TranlineDelayEntry)));
        }
        int k = ++here->delayLast;
        here->delays[k] = { time, TRANLINEportWave(here, circuit->rhsOld, 1),
                            TRANLINEportWave(here, circuit->rhsOld, 2) };
        const TranlineDelayEntry* d = here->delays;
        double h0 = circuit->pastSteps[0];
        double h1 = circuit->pastSteps[1];
        if (TRANLINEbends(here, d[k].value1, d[k - 1].value1, d[k - 2].value1, h0, h1) ||
            TRANLINEbends(here, d[k].value2, d[k - 1].value2, d[k - 2].value2, h0, h1)) {
            if (ErrorCode error = CKTaddBreakpoint(circuit, d[k - 1].time + here->td))
                return error;
        }
        return ERR_OK;
    });
}

ErrorCode TRANLINEtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    double time = circuit->currentTime;
    return DEVvisitOwned<ModelHeader, TranlineInstance>(head, [&](ModelHeader*, TranlineInstance* here) -> ErrorCode {
        int k = here->delayLast;
        if (k < 1)
            return ERR_OK;
        const TranlineDelayEntry* d = here->delays;
        double h1 = circuit->pastSteps[1];
        double h2 = circuit->pastSteps[2];
        double now1 = TRANLINEportWave(here, circuit->rhsOld, 1);
        double now2 = TRANLINEportWave(here, circuit->rhsOld, 2);
        if (TRANLINEbends(here, now1, d[k].value1, d[k - 1].value1, h1, h2) ||
            TRANLINEbends(here, now2, d[k].value2, d[k - 1].value2, h1, h2)) {
            // Never a step that ends before the present point.
            double limit = d[k].time + here->td - time;
            if (limit > 0)
                *timeStep = std::min(*timeStep, limit);
        }
        return ERR_OK;
    });
}
