// What a lossy line does between time points: it records the accepted
// point in its histories, adds breakpoints where a wave bends, drops the
// last-but-one point when every history runs straight through it
// (trytocompact), and limits the next step.
#include "devices/elementary/ltra/ltra_defs.h"

#include "circuit/breakpoints.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the port histories of the lossy lines in step with the circuit's list of accepted times,
// and uses them to place breakpoints and cap the step. LTRAstepAccepted stores the solution at
// index k, so entry j of a history belongs to timePoints[j]; LTRAtrunc later compares a newer
// solution with those entries. Both judge a wave by how much its slope changes between
// neighbouring segments. Compaction rewrites the time list shared by the circuit, so it happens
// only after every visited line has been tested.
constexpr int LTRA_FIRST_LENGTH = 10;

double* LTRAzeroed(int length)
{
    return mem_alloc_array<double>(static_cast<size_t>(length));
}

// Extends the four histories until index k fits, filling the new tail with zeros. With length 10,
// k = 10 and growth 0 the new length is 20. historyLength is written last because the fill loop
// starts from the old length.
void LTRAgrowHistories(LtraInstance* here, int k, int growth)
{
    if (here->historyLength > k)
        return;
    int length = here->historyLength;
    while (length <= k)
        length += growth > 0 ? growth : LTRA_FIRST_LENGTH;
    for (double** history : { &here->hv1, &here->hi1, &here->hv2, &here->hi2 }) {
        *history = static_cast<double*>(mem_realloc(*history, static_cast<size_t>(length) * sizeof(double)));
        for (int j = here->historyLength; j < length; j++)
            (*history)[j] = 0;
    }
    here->historyLength = length;
}

// The bend test of one port's waves at the points k, k-1, k-2.
bool LTRAbends(const LtraModel* model, const CircuitRecord* circuit, const double* hv, const double* hi, int k)
{
    const double* t = circuit->timePoints;
    auto wave = [&](int j) { return (model->z0 * hi[j] + hv[j]) * model->attenuation; };
    double w0 = wave(k);
    double w1 = wave(k - 1);
    double d1 = (w0 - w1) / (t[k] - t[k - 1]);
    // At k = 1 there is no earlier segment, so the older slope counts as 0 and w2 repeats w1.
    double d2 = 0;
    double w2 = w1;
    if (k > 1) {
        w2 = wave(k - 2);
        d2 = (w1 - w2) / (t[k - 1] - t[k - 2]);
    }
    // The slopes must differ by at least abs plus rel times the larger one. With rel = 1 and abs =
    // 1, slopes 5 and 1 pass as straight (4 < 6), while 5 and -5 bend (10 >= 6). The negated >=
    // makes a NaN slope count as no bend.
    if (!(std::fabs(d1 - d2) >= model->rel * std::max(std::fabs(d1), std::fabs(d2)) + model->abs))
        return false;
    double high = std::max({ w0, w1, w2 });
    double low = std::min({ w0, w1, w2 });
    // A bend also needs a real swing, so that small ripple sets no breakpoints. For waves 1, 1, 0
    // with reltol 0.001 and negligible abstol the threshold is about 0.033, and the swing of 1
    // passes.
    return high - low >= std::fabs(50 * (circuit->abstol + circuit->reltol / 3 * (w0 + w1 + w2)));
}

} // namespace

ErrorCode LTRAstepAccepted(CircuitRecord* circuit, ModelHeader* head)
{
    if (!circuit->timePoints)
        return ERR_OK;
    int k = circuit->timePointLast;
    const double* t = circuit->timePoints;
    // The straightness test needs the points k-2, k-1 and k.
    bool compact = (circuit->optionFlags & OPTION_TRYTOCOMPACT) && k > 1;
    // Shared by all models and instances: one bent history anywhere keeps the point, because the
    // lines use a common time list.
    bool straight = true;
    ErrorCode walked = DEVvisitModels<LtraModel>(head, [&](LtraModel* model) -> ErrorCode {
        // A new transient drops the arrays of an earlier run before the growth calls below size
        // them for k.
        if (circuit->mode & initTransient) {
            mem_release(model->c1);
            mem_release(model->c2);
            mem_release(model->c3);
            model->c1 = LTRAzeroed(LTRA_FIRST_LENGTH);
            model->c2 = LTRAzeroed(LTRA_FIRST_LENGTH);
            model->c3 = LTRAzeroed(LTRA_FIRST_LENGTH);
            model->coeffLength = LTRA_FIRST_LENGTH;
        }
        LTRAgrowCoefficients(model, k, circuit->timePointGrowth);
        return DEVvisitOwnedOf<LtraModel, LtraInstance>(model, [&](LtraModel*, LtraInstance* here) -> ErrorCode {
            if (circuit->mode & initTransient) {
                for (double** history : { &here->hv1, &here->hi1, &here->hv2, &here->hi2 }) {
                    mem_release(*history);
                    *history = LTRAzeroed(LTRA_FIRST_LENGTH);
                }
                here->historyLength = LTRA_FIRST_LENGTH;
            }
            LTRAgrowHistories(here, k, circuit->timePointGrowth);
            const double* x = circuit->rhsOld;
            const int* n = here->header.terminalNodes;
            here->hv1[k] = x[n[0]] - x[n[1]];
            here->hi1[k] = x[here->br1];
            here->hv2[k] = x[n[2]] - x[n[3]];
            here->hi2[k] = x[here->br2];
            if (compact && straight) {
                for (const double* h : { here->hv1, here->hi1, here->hv2, here->hi2 }) {
                    if (straight && !LTRAstraightTest(t[k - 2], h[k - 2], t[k - 1], h[k - 1], t[k], h[k],
                                                      model->compactrel, model->compactabs))
                        straight = false;
                }
            }
            if (k > 0 && (model->lineType == LTRA_TYPE_RLC || model->lineType == LTRA_TYPE_LC)) {
                if (LTRAbends(model, circuit, here->hv1, here->hi1, k) ||
                    LTRAbends(model, circuit, here->hv2, here->hi2, k)) {
                    // The bend is taken to lie at the middle point k-1 and reaches the far port
                    // one delay later: a bend at 2 ns with td = 1 ns gives a breakpoint at 3 ns.
                    if (ErrorCode error = CKTaddBreakpoint(circuit, t[k - 1] + model->td))
                        return error;
                }
            }
            return ERR_OK;
        });
    });
    if (walked)
        return walked;
    // Point k moves into slot k-1 in the histories and the time list alike, so times 1, 2, 3
    // become 1, 3. This must follow the walk above, which still reads the old t[k-1] for its
    // breakpoints.
    if (compact && straight) {
        DEVvisitAll<ModelHeader, LtraInstance>(head, [&](ModelHeader*, LtraInstance* here) {
            if (!here->hv1 || here->historyLength <= k)
                return;
            for (double* h : { here->hv1, here->hi1, here->hv2, here->hi2 })
                h[k - 1] = h[k];
        });
        circuit->timePoints[k - 1] = circuit->timePoints[k];
        circuit->timePointLast--;
    }
    return ERR_OK;
}

// Only ever lowers the proposed step, so the tightest line wins. RC and RG lines set no limit, and
// an unknown line type ends the walk with an error.
ErrorCode LTRAtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    int k = circuit->timePointLast;
    const double* t = circuit->timePoints;
    return DEVvisitModels<LtraModel>(head, [&](LtraModel* model) -> ErrorCode {
        switch (model->lineType) {
        case LTRA_TYPE_RLC:
        case LTRA_TYPE_LC: break;
        case LTRA_TYPE_RC:
        case LTRA_TYPE_RG: return ERR_OK;
        default: return ERR_NO_PARAM;
        }
        return DEVvisitOwnedOf<LtraModel, LtraInstance>(model, [&](LtraModel*, LtraInstance* here) {
            if (model->stepLimit == LTRA_STEP_LIMIT) {
                *timeStep = std::min(*timeStep, model->td);
            } else if (t && k >= 0 && here->hv1 && here->historyLength > k) {
                const double* x = circuit->rhsOld;
                const int* n = here->header.terminalNodes;
                // This wave is a current (y0 v + i), whereas LTRAbends uses a voltage (z0 i + v),
                // so model->abs bounds a slope in different units here.
                auto wave = [&](double v, double i) { return model->attenuation * (model->y0 * v + i); };
                struct Port {
                    double v;
                    double i;
                    const double* hv;
                    const double* hi;
                };
                const Port ports[2] = {
                    { x[n[2]] - x[n[3]], x[here->br2], here->hv2, here->hi2 },
                    { x[n[0]] - x[n[1]], x[here->br1], here->hv1, here->hi1 },
                };
                for (const Port& p : ports) {
                    // k is the last recorded point and x a solution at currentTime. A span that is
                    // not positive gives slope 0 instead of a division by zero.
                    double span = circuit->currentTime - t[k];
                    double now = span > 0 ? (wave(p.v, p.i) - wave(p.hv[k], p.hi[k])) / span : 0.0;
                    double old = k > 0 ? (wave(p.hv[k], p.hi[k]) - wave(p.hv[k - 1], p.hi[k - 1])) / (t[k] - t[k - 1])
                                       : 0.0;
                    if (std::fabs(now - old) >= model->abs + model->rel * std::max(std::fabs(now), std::fabs(old))) {
                        *timeStep = std::min(*timeStep, model->td);
                        // One bent port is enough, since the other would apply the same cap.
                        break;
                    }
                }
            }
            // This cap comes on top of the delay limit and applies even when no port bends.
            if (model->lineType == LTRA_TYPE_RLC && !model->truncdontcut)
                *timeStep = std::min(*timeStep, model->safeStep);
        });
    });
}
