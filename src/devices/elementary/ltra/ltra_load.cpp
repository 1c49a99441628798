// The loads of the lossy line: DC (a series resistance, or the exact RG
// solution), the transient load with its convolutions and delayed values,
// and the exact small-signal two-port.
#include "devices/elementary/ltra/ltra_defs.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

// Stamps the line's two branch equations and its node currents into the circuit matrix, choosing
// by mode between a DC, a transient and a small-signal form. In a transient, work shared by a
// model's instances comes first: on the first iteration of a time point the convolution
// coefficients and then the delay weights are computed from the accepted time points. Each
// instance then stamps its matrix entries and builds two right-hand sides from its history, which
// later iterations reuse from portRhs1 and portRhs2. The AC load needs no history and works
// straight from the line constants and omega.
template <typename Visit> void LTRAforOwned(ModelHeader* header, Visit&& visit)
{
    DEVvisitOwnedOf<LtraModel, LtraInstance>(
        reinterpret_cast<LtraModel*>(header), [&](LtraModel*, LtraInstance* here) { visit(here); });
}

// Puts the branch currents into the node equations: each leaves its port's positive node and
// returns at the negative one. Both currents thus count as flowing into the line, and the signs in
// the branch rows depend on that.
void LTRAstampIncidence(LtraInstance* here)
{
    here->pos1br1->Re += 1;
    here->neg1br1->Re -= 1;
    here->pos2br2->Re += 1;
    here->neg2br2->Re -= 1;
}

// Works out cosh(x) and the two sinh(x) terms of a line with r and g, where x = sqrt(r*g)*len.
// When g or r is nearly zero the quotient under the root is replaced by its limit. For r = 2, g =
// 0 and len = 3, x is 0, rgCosh is 1, rgSeries is 3 * 2 = 6 and rgShunt is 0, a plain series
// resistor.
void LTRAmakeRgConstants(LtraModel* model)
{
    double x = std::sqrt(model->r * model->g) * model->len;
    double ex = std::exp(x);
    double emx = std::exp(-x);
    model->rgCosh = (ex + emx) / 2;
    model->rgSeries = model->g > 1e-10 ? std::sqrt(model->r / model->g) * (ex - emx) / 2 : model->len * model->r;
    model->rgShunt = model->r > 1e-10 ? std::sqrt(model->g / model->r) * (ex - emx) / 2 : model->len * model->g;
}

// Row br1 states v1 - cosh*v2 + series*i2 = 0 and row br2 states i1 + cosh*i2 - shunt*v2 = 0, with
// series and shunt scaled by 1 + gmin. Nothing here depends on time or frequency, so the DC,
// transient and AC loads share it.
void LTRAstampRg(LtraModel* model, LtraInstance* here, double gmin)
{
    here->br1pos1->Re += 1;
    here->br1neg1->Re -= 1;
    here->br1pos2->Re -= model->rgCosh;
    here->br1neg2->Re += model->rgCosh;
    here->br1br2->Re += (1 + gmin) * model->rgSeries;
    here->br2br2->Re += model->rgCosh;
    here->br2pos2->Re -= (1 + gmin) * model->rgShunt;
    here->br2neg2->Re += (1 + gmin) * model->rgShunt;
    here->br2br1->Re += 1;
    LTRAstampIncidence(here);
}

ErrorCode LTRAloadDc(LtraModel* model, CircuitRecord* circuit, bool dcMode)
{
    if (model->lineType == LTRA_TYPE_RG) {
        // The transient load passes false and reuses the constants of an earlier call, since they
        // depend on r, g and len alone.
        if (dcMode)
            LTRAmakeRgConstants(model);
        LTRAforOwned(&model->header, [&](LtraInstance* here) {
            LTRAstampRg(model, here, circuit->gmin);
            here->portRhs1 = here->portRhs2 = 0;
        });
        return ERR_OK;
    }
    if (model->lineType != LTRA_TYPE_RLC && model->lineType != LTRA_TYPE_RC && model->lineType != LTRA_TYPE_LC)
        return ERR_NO_PARAM;
    // At DC the other types reduce to a resistor of r*len between the positive nodes: row br1 says
    // i1 + i2 = 0, row br2 says v(pos1) - v(pos2) - series*i1 = 0. With r = 0.5 and len = 10 that
    // is 5 ohms; with r = 0 the positive nodes are held equal.
    double series = model->r * model->len;
    LTRAforOwned(&model->header, [&](LtraInstance* here) {
        LTRAstampIncidence(here);
        here->br1br1->Re += 1;
        here->br1br2->Re += 1;
        here->br2pos1->Re += 1;
        here->br2pos2->Re -= 1;
        here->br2br1->Re -= series;
        here->portRhs1 = here->portRhs2 = 0;
    });
    return ERR_OK;
}

// The interpolation index and weights of t - td for the present step.
ErrorCode LTRAdelayWeights(LtraModel* model, CircuitRecord* circuit)
{
    const double* times = circuit->timePoints;
    int k = circuit->timePointLast;
    double target = circuit->currentTime - model->td;
    int i = -1;
    // Finds the newest time strictly before the target. A target equal to times[j] therefore
    // selects the interval that ends at j, and the weights then pick that sample exactly.
    for (int j = k; j >= 0; j--) {
        if (times[j] < target) {
            i = j;
            break;
        }
    }
    // A delay shorter than the present step puts the target past the last accepted point, so the
    // last interval is extrapolated. With times 0, 1, 2, t = 3 and td = 0.5 the target is 2.5, i
    // drops from 2 to 1, and the linear weights are -0.5 and 1.5. With a single point there is no
    // interval, and the error below follows.
    if (i == k)
        i = k - 1;
    if (i < 0)
        return ERR_IMPOSSIBLE;
    model->interpIndex = i;
    // Preset because the weight helpers leave their outputs untouched when time points coincide;
    // the linear result is then the sample at i.
    model->linW1 = 1, model->linW2 = 0;
    LTRAlinWeights(target, times[i], times[i + 1], &model->linW1, &model->linW2);
    model->quadOk = 0;
    // The quadratic also needs the sample at i - 1, so quadOk stays 0 in the first interval.
    if (i > 0 && (model->interpolation == LTRA_QUADRATIC || model->interpolation == LTRA_MIXED)) {
        model->quadW1 = 0, model->quadW2 = 1, model->quadW3 = 0;
        model->quadOk = LTRAquadWeights(target, times[i - 1], times[i], times[i + 1], &model->quadW1,
                                        &model->quadW2, &model->quadW3) == 0;
    }
    return ERR_OK;
}

// Reads one history at t - td with the weights LTRAdelayWeights left in the model, so that call
// must come first in a time point. Mixed mode drops a quadratic that leaves the range of its three
// samples: halfway through the last of two equal intervals, samples 1, 0, 0 give -0.125, below the
// minimum 0, and the linear value 0 is returned.
double LTRAdelayed(const LtraModel* model, const double* h)
{
    int i = model->interpIndex;
    double linear = model->linW1 * h[i] + model->linW2 * h[i + 1];
    if (model->interpolation == LTRA_LINEAR || i == 0 || !model->quadOk)
        return linear;
    double quadratic = model->quadW1 * h[i - 1] + model->quadW2 * h[i] + model->quadW3 * h[i + 1];
    if (model->interpolation == LTRA_MIXED) {
        double low = std::min({ h[i - 1], h[i], h[i + 1] });
        double high = std::max({ h[i - 1], h[i], h[i + 1] });
        if (quadratic < low || quadratic > high)
            return linear;
    }
    return quadratic;
}

// sum over j = last .. 1 of c[j] * (h[j] - base), zero coefficients skipped.
double LTRAconvolve(const double* c, const double* h, double base, int last)
{
    // Samples count as deviations from the initial value, so a line that has stayed at its
    // starting state adds nothing here; the callers cover the constant part with the h1Total,
    // h2Total and h3Total terms.
    double sum = 0;
    for (int j = last; j >= 1; j--) {
        if (c[j] != 0)
            sum += c[j] * (h[j] - base);
    }
    return sum;
}

// The right-hand side of one port of an RLC line; "near" is the port's
// own history, "far" the other port's.
double LTRArlcPortRhs(const LtraModel* m, int k, bool delayPassed, double vNear, const double* hvNear, double vFar,
                      double iFar, const double* hvFar, const double* hiFar, double dvFar, double diFar)
{
    // The full term is f1 * (v(t) - vNear) plus the sum over past samples. The v(t) part is
    // unknown and sits in the matrix as y0 * f1, so only -f1 * vNear remains on this side.
    double value = -m->y0 * (m->h1Total * vNear + LTRAconvolve(m->c1, hvNear, vNear, k) - m->f1 * vNear);
    double b2 = 0;
    double c2 = 0;
    // Until the delay has passed, and while delayIndex is not positive, the far port contributes
    // only its initial values. Afterwards f2 and f3 multiply interpolated past values that are
    // already known, so unlike f1 they need no matrix entry.
    if (delayPassed && m->delayIndex > 0) {
        b2 = m->f2 * (diFar - iFar) + LTRAconvolve(m->c2, hiFar, iFar, m->delayIndex);
        c2 = m->f3 * (dvFar - vFar) + LTRAconvolve(m->c3, hvFar, vFar, m->delayIndex);
    }
    value += b2 + m->h2Total * iFar + m->y0 * (c2 + m->h3Total * vFar);
    // The attenuated wave from the far end. Before it has travelled the line, the far port's
    // initial voltage and current stand for the delayed ones.
    value += delayPassed ? m->attenuation * (m->y0 * dvFar + diFar) : m->attenuation * (m->y0 * vFar + iFar);
    return value;
}

// An RC line has no delay, so the three sums run over the whole history up to k. Each factor f1,
// f2, f3 also multiplies a present unknown in the matrix, which is why its product with the
// initial value is subtracted here, as for f1 of the RLC type.
double LTRArcPortRhs(const LtraModel* m, int k, double vNear, const double* hvNear, double vFar, double iFar,
                     const double* hvFar, const double* hiFar)
{
    return -(m->h1Total * vNear + LTRAconvolve(m->c1, hvNear, vNear, k) - m->f1 * vNear) +
           (m->h2Total * iFar + LTRAconvolve(m->c2, hiFar, iFar, k) - m->f2 * iFar) +
           (m->h3Total * vFar + LTRAconvolve(m->c3, hvFar, vFar, k) - m->f3 * vFar);
}

ErrorCode LTRAloadTransient(LtraModel* model, CircuitRecord* circuit)
{
    int type = model->lineType;
    if (type == LTRA_TYPE_RG)
        return LTRAloadDc(model, circuit, false);
    if (type != LTRA_TYPE_RLC && type != LTRA_TYPE_RC && type != LTRA_TYPE_LC)
        return ERR_NO_PARAM;
    double t = circuit->currentTime;
    int k = circuit->timePointLast;
    // The equations are linear and the coefficients depend on time points alone, so one
    // computation per time point is enough.
    bool firstIteration = (circuit->mode & (initTransient | initPredictor)) != 0;
    bool delayPassed = (type != LTRA_TYPE_RC) && t > model->td;
    // Order matters here: the arrays must reach index k before the coefficients are written. LC
    // has no convolution and needs only the delay weights.
    if (firstIteration && circuit->timePoints && k >= 0) {
        if (type != LTRA_TYPE_LC)
            LTRAgrowCoefficients(model, k, circuit->timePointGrowth);
        if (type == LTRA_TYPE_RLC)
            LTRAcoeffsRLC(model, t, circuit->timePoints, k);
        else if (type == LTRA_TYPE_RC)
            LTRAcoeffsRC(model, t, circuit->timePoints, k);
        if (delayPassed) {
            if (ErrorCode error = LTRAdelayWeights(model, circuit))
                return error;
        }
    }
    const double* x = circuit->rhsOld;
    ErrorCode failure = ERR_OK;
    LTRAforOwned(&model->header, [&](LtraInstance* here) {
        const int* n = here->header.terminalNodes;
        // Takes the solved operating point as the initial state to which the history sums refer.
        // With useInitialConditions the values already in the instance are kept.
        if ((circuit->mode & initTransient) && !(circuit->mode & useInitialConditions)) {
            here->v1 = x[n[0]] - x[n[1]];
            here->i1 = x[here->br1];
            here->v2 = x[n[2]] - x[n[3]];
            here->i2 = x[here->br2];
        }
        // Row br1 reads f1*v1 - i1 - f2*i2 - f3*v2 = portRhs1, and row br2 is its mirror image.
        if (type == LTRA_TYPE_RC) {
            here->br1br1->Re -= 1;
            here->br2br2->Re -= 1;
            LTRAstampIncidence(here);
            here->br1pos1->Re += model->f1;
            here->br1neg1->Re -= model->f1;
            here->br2pos2->Re += model->f1;
            here->br2neg2->Re -= model->f1;
            here->br1br2->Re -= model->f2;
            here->br2br1->Re -= model->f2;
            here->br1pos2->Re -= model->f3;
            here->br2pos1->Re -= model->f3;
            here->br1neg2->Re += model->f3;
            here->br2neg1->Re += model->f3;
        } else {
            // Row br1 reads y*v1 - i1 = portRhs1. The far port has no matrix entry, because its
            // influence arrives through past values. For RLC, y changes with the step through f1.
            double y = model->y0 + (type == LTRA_TYPE_RLC ? model->y0 * model->f1 : 0.0);
            here->br1pos1->Re += y;
            here->br1neg1->Re -= y;
            here->br2pos2->Re += y;
            here->br2neg2->Re -= y;
            here->br1br1->Re -= 1;
            here->br2br2->Re -= 1;
            LTRAstampIncidence(here);
        }
        if (firstIteration) {
            // Returning leaves only this instance; the visitor goes on to the others, so the error
            // is remembered and reported at the end. With k = 0 a null history is acceptable, as
            // the sums run from k down to 1 and read nothing.
            if (!here->hv1 && k > 0) {
                failure = ERR_IMPOSSIBLE;
                return;
            }
            double dv1 = 0, di1 = 0, dv2 = 0, di2 = 0;
            if (delayPassed) {
                dv1 = LTRAdelayed(model, here->hv1);
                di1 = LTRAdelayed(model, here->hi1);
                dv2 = LTRAdelayed(model, here->hv2);
                di2 = LTRAdelayed(model, here->hi2);
            }
            if (type == LTRA_TYPE_LC) {
                here->portRhs1 = delayPassed ? model->attenuation * (model->y0 * dv2 + di2)
                                             : model->attenuation * (model->y0 * here->v2 + here->i2);
                here->portRhs2 = delayPassed ? model->attenuation * (model->y0 * dv1 + di1)
                                             : model->attenuation * (model->y0 * here->v1 + here->i1);
            } else if (type == LTRA_TYPE_RLC) {
                here->portRhs1 = LTRArlcPortRhs(model, k, delayPassed, here->v1, here->hv1, here->v2, here->i2,
                                                here->hv2, here->hi2, dv2, di2);
                here->portRhs2 = LTRArlcPortRhs(model, k, delayPassed, here->v2, here->hv2, here->v1, here->i1,
                                                here->hv1, here->hi1, dv1, di1);
            } else {
                here->portRhs1 =
                    LTRArcPortRhs(model, k, here->v1, here->hv1, here->v2, here->i2, here->hv2, here->hi2);
                here->portRhs2 =
                    LTRArcPortRhs(model, k, here->v2, here->hv2, here->v1, here->i1, here->hv1, here->hi1);
            }
        }
        // Outside the first-iteration block on purpose: later iterations of the same time point
        // add the stored values again.
        circuit->rhs[here->br1] += here->portRhs1;
        circuit->rhs[here->br2] += here->portRhs2;
    });
    return failure;
}

} // namespace

ErrorCode LTRAload(ModelHeader* head, CircuitRecord* circuit)
{
    // The operating point before a transient counts as DC, so the history forms start with the
    // transient proper.
    bool dcMode = (circuit->mode & (modeDcOp | modeTransientOp | modeDcSweep)) != 0;
    return DEVvisitModels<LtraModel>(head, [&](LtraModel* model) {
        return dcMode ? LTRAloadDc(model, circuit, true) : LTRAloadTransient(model, circuit);
    });
}

ErrorCode LTRAloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    double omega = circuit->omega;
    return DEVvisitModels<LtraModel>(head, [&](LtraModel* model) -> ErrorCode {
        ModelHeader* header = &model->header;
        std::complex<double> y;
        std::complex<double> lambda;
        switch (model->lineType) {
        case LTRA_TYPE_LC:
            y = model->y0;
            lambda = { 0, omega * std::sqrt(model->l * model->c) };
            break;
        case LTRA_TYPE_RLC: {
            // Polar form of y = sqrt(j*omega*c / (r + j*omega*l)) and lambda = sqrt((r +
            // j*omega*l) * j*omega*c). The two angles add up to 90 degrees: for r = omega*l, theta
            // is 22.5 degrees and lambda lies at 67.5.
            double theta = std::atan(model->r / (omega * model->l)) / 2;
            double z = std::sqrt(model->r * model->r + omega * omega * model->l * model->l);
            double m = std::sqrt(omega * model->c / z);
            y = std::polar(m, theta);
            lambda = std::polar(m * z, std::numbers::pi / 2 - theta);
            break;
        }
        case LTRA_TYPE_RC: {
            // The root of j is (1 + j)/sqrt(2), hence equal real and imaginary parts and the
            // factor 0.5 under the root.
            double a = std::sqrt(0.5 * omega * model->c / model->r);
            double b = std::sqrt(0.5 * omega * model->r * model->c);
            y = { a, a };
            lambda = { b, b };
            break;
        }
        case LTRA_TYPE_RG:
            // Computed here as well, so this path does not depend on a DC load having run.
            LTRAmakeRgConstants(model);
            LTRAforOwned(header, [&](LtraInstance* here) { LTRAstampRg(model, here, circuit->gmin); });
            return ERR_OK;
        default: return ERR_NO_PARAM;
        }
        // e is the attenuation and phase shift over the whole length. Row br1 becomes i1 = y*v1 -
        // e*(y*v2 + i2), the exact counterpart of the delayed wave in the transient load, with
        // nothing on the right-hand side.
        std::complex<double> e = std::exp(-lambda * model->len);
        std::complex<double> ye = y * e;
        LTRAforOwned(header, [&](LtraInstance* here) {
            auto add = [](SparseElement* element, std::complex<double> value) {
                element->Re += value.real();
                sparse_im(element) += value.imag();
            };
            add(here->br1pos1, y);
            add(here->br1neg1, -y);
            add(here->br1br1, -1.0);
            add(here->br1pos2, -ye);
            add(here->br1neg2, ye);
            add(here->br1br2, -e);
            add(here->br2pos2, y);
            add(here->br2neg2, -y);
            add(here->br2br2, -1.0);
            add(here->br2pos1, -ye);
            add(here->br2neg1, ye);
            add(here->br2br1, -e);
            LTRAstampIncidence(here);
        });
        return ERR_OK;
    });
}
