// Characterisation of a coupled-line instance: modal decomposition of the
// per-length matrices at eight sample points, polynomial fits of every
// modal quantity, and three-pole Pade fits of the characteristic
// admittance and of every mode's current and voltage propagation.
//
// The derivation works in a variable x = sigma / s (x = 0 is infinite
// frequency, sigma a velocity scale from the smallest mode value), with
// W = sigma C + x G and Z = sigma L + x R:
//   W = E1 diag(lambda) E1^T,  Q = W^(1/2),  u = sqrt(min lambda)
//   Q Z Q = E2 diag(mu) E2^T   (mu: the mode values)
//   T = E2^T Q / u,  M = diag(1/sqrt mu) T Z,  A = M^-1,  Yc = A T
// Mode k travels with the delay tau_k = length sqrt(mu_k(0)) / sigma and
// the series P_k(x) of the rest of its propagation; the current- and
// voltage-propagation entries of row m, column c and mode k are
// A[m][k] P_k M[k][c] and A[m][k] P_k T[k][c].
//
// Two additions keep the fits smooth where the decomposition alone would
// not: the eigenvectors of each sample are ordered and signed like those
// of the sample before, and modes that are degenerate at x = 0 (lines
// alike and uncoupled in L and C) take the basis that the next sample
// distinguishes, so no modal quantity jumps between samples.
//
// CPLcharacterise goes in eight steps, each a function below: 1. a new
// accepted state linked to its end nodes; 2. the model's matrices; 3. the
// decomposition at the eight samples; 4. the polynomial fits; 5. the mode
// delays and propagation series; 6. the admittance term sets; 7. the
// propagation term sets; 8. the tentative state.
#include "devices/elementary/cpl/cpl_defs.h"
#include "devices/elementary/cpl/cpl_math.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int N8 = CPL_MAX_LINES;
constexpr int SAMPLES = 8;
constexpr int SERIES = CPL_SERIES_LENGTH;
// An entry whose constant is this small against the largest constant of
// its matrix is a rounding residue of an exact zero: it gets no term set.
constexpr double CPL_ZERO_CONSTANT = 1e-10;

struct CplSample {
    double q[N8 * N8];  // W^(1/2)
    double u;
    double z[N8 * N8];
    double f[N8 * N8];  // Q Z Q
    double mu[N8];
    double e2[N8 * N8];
    double t[N8 * N8];
    double m[N8 * N8];
    double a[N8 * N8];
    double yc[N8 * N8];
};

// A failure of the characterisation: its text on the standard error
// stream and as the pending message; the setup ends with code 11.
ErrorCode CPLfail(const char* text, const char* more = nullptr)
{
    std::fputs(text, stderr);
    if (more)
        std::fputs(more, stderr);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    while (!message.empty() && message.front() == ' ')
        message.erase(0, 1);
    set_pending_error(message.c_str(), nullptr);
    return ERR_BAD_VALUE;
}

const char* const CPL_NOT_DEFINITE = "(Error) The capacitance matrix of the multiconductor system is not positive "
                                     "definite.\n";
const char* const CPL_MODE_NOT_POSITIVE = "A mode frequency is not positive.  Abort!\n";
const char* const CPL_PIVOT_MISC = " can not choose a pivot (misc)\n";
const char* const CPL_PIVOT_MULT = " can not choose a pivot (mult)\n";

void CPLmultiply(int n, const double* a, const double* b, double* out)
{
    double result[N8 * N8];
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            double sum = 0;
            for (int k = 0; k < n; k++)
                sum += a[i * n + k] * b[k * n + j];
            result[i * n + j] = sum;
        }
    }
    std::copy(result, result + n * n, out);
}

// W, Z at a sample; Q, u, F and its eigen decomposition. Fails when W is
// not positive definite.
ErrorCode CPLfactor(int n, const double* w, CplSample* s)
{
    double lambda[N8], e1[N8 * N8];
    CPLjacobi(n, w, lambda, e1);
    double smallest = *std::min_element(lambda, lambda + n);
    if (!(smallest > 0))
        return CPLfail(CPL_NOT_DEFINITE);
    s->u = std::sqrt(smallest);
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            double sum = 0;
            for (int k = 0; k < n; k++)
                sum += e1[i * n + k] * std::sqrt(lambda[k]) * e1[j * n + k];
            s->q[i * n + j] = sum;
        }
    }
    CPLmultiply(n, s->q, s->z, s->f);
    CPLmultiply(n, s->f, s->q, s->f);
    // Symmetrise the rounding away before the decomposition.
    for (int i = 0; i < n; i++) {
        for (int j = i + 1; j < n; j++)
            s->f[i * n + j] = s->f[j * n + i] = (s->f[i * n + j] + s->f[j * n + i]) / 2;
    }
    CPLjacobi(n, s->f, s->mu, s->e2);
    return ERR_OK;
}

// T, M, A and Yc of a factored sample.
ErrorCode CPLmodal(int n, CplSample* s)
{
    for (int i = 0; i < n; i++) {
        if (!(s->mu[i] > 0))
            return CPLfail(CPL_MODE_NOT_POSITIVE);
    }
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            double sum = 0;
            for (int k = 0; k < n; k++)
                sum += s->e2[k * n + i] * s->q[k * n + j];
            s->t[i * n + j] = sum / s->u;
        }
    }
    CPLmultiply(n, s->t, s->z, s->m);
    for (int i = 0; i < n; i++) {
        double factor = 1 / std::sqrt(s->mu[i]);
        for (int j = 0; j < n; j++)
            s->m[i * n + j] *= factor;
    }
    if (!CPLinvert(n, s->m, s->a, 1e-88))
        return CPLfail(CPL_PIVOT_MISC);
    CPLmultiply(n, s->a, s->t, s->yc);
    return ERR_OK;
}

// Orders and signs the eigenvectors of `s` like those of `previous`.
void CPLalign(int n, const CplSample& previous, CplSample* s)
{
    int taken[N8] = {};
    double e2[N8 * N8], mu[N8];
    for (int i = 0; i < n; i++) {
        int best = -1;
        double bestDot = 0;
        for (int j = 0; j < n; j++) {
            if (taken[j])
                continue;
            double dot = 0;
            for (int k = 0; k < n; k++)
                dot += previous.e2[k * n + i] * s->e2[k * n + j];
            if (best < 0 || std::fabs(dot) > std::fabs(bestDot)) {
                best = j;
                bestDot = dot;
            }
        }
        taken[best] = 1;
        double sign = bestDot < 0 ? -1 : 1;
        for (int k = 0; k < n; k++)
            e2[k * n + i] = sign * s->e2[k * n + best];
        mu[i] = s->mu[best];
    }
    std::copy(e2, e2 + n * n, s->e2);
    std::copy(mu, mu + n, s->mu);
}

// Within every group of equal mode values of `s`, turns the eigenvectors
// into those that diagonalise the next sample's Q Z Q.
void CPLresolveDegenerate(int n, CplSample* s, const CplSample& next)
{
    double largest = 0;
    for (int i = 0; i < n; i++)
        largest = std::max(largest, std::fabs(s->mu[i]));
    int grouped[N8] = {};
    for (int i = 0; i < n; i++) {
        if (grouped[i])
            continue;
        int members[N8], count = 0;
        for (int j = i; j < n; j++) {
            if (!grouped[j] && std::fabs(s->mu[j] - s->mu[i]) <= 1e-9 * largest) {
                grouped[j] = 1;
                members[count++] = j;
            }
        }
        if (count < 2)
            continue;
        // B = E_S^T F_next E_S, then E_S <- E_S V_B.
        double b[N8 * N8], values[N8], vectors[N8 * N8];
        for (int p = 0; p < count; p++) {
            for (int q = 0; q < count; q++) {
                double sum = 0;
                for (int k = 0; k < n; k++) {
                    for (int l = 0; l < n; l++)
                        sum += s->e2[k * n + members[p]] * next.f[k * n + l] * s->e2[l * n + members[q]];
                }
                b[p * count + q] = sum;
            }
        }
        CPLjacobi(count, b, values, vectors);
        double turned[N8 * N8];
        for (int k = 0; k < n; k++) {
            for (int q = 0; q < count; q++) {
                double sum = 0;
                for (int p = 0; p < count; p++)
                    sum += s->e2[k * n + members[p]] * vectors[p * count + q];
                turned[k * count + q] = sum;
            }
        }
        for (int k = 0; k < n; k++) {
            for (int q = 0; q < count; q++)
                s->e2[k * n + members[q]] = turned[k * count + q];
        }
    }
}

// The matrix of a model vector: the upper triangle row by row, mirrored.
void CPLmatrixOf(int n, const CplVector& vector, double* out)
{
    int next = 0;
    for (int i = 0; i < n; i++) {
        for (int j = i; j < n; j++) {
            double value = next < vector.count ? vector.values[next] : 0;
            next++;
            out[i * n + j] = out[j * n + i] = value;
        }
    }
}

CplTermSet* CPLmakeSet(const CplFit& fit, double constant, double sigma)
{
    auto* set = mem_alloc_array<CplTermSet>(1);
    set->complexPair = fit.complexPair ? 1 : 0;
    set->constant = constant;
    for (int i = 0; i < 3; i++) {
        set->terms[i].coefficient = constant * fit.residue[i] * sigma;
        set->terms[i].pole = fit.pole[i] * sigma;
    }
    set->coefficientSum = fit.complexPair
                              ? set->terms[0].coefficient + 2 * set->terms[1].coefficient
                              : set->terms[0].coefficient + set->terms[1].coefficient + set->terms[2].coefficient;
    return set;
}

// The term set of one fitted entry: null when its constant is zero.
ErrorCode CPLfitEntry(const double* series, double zeroFrequency, double largestConstant, double sigma,
                      CplTermSet** out)
{
    *out = nullptr;
    double b = series[0];
    if (b == 0 || std::fabs(b) <= CPL_ZERO_CONSTANT * largestConstant)
        return ERR_OK;
    double p[6];
    for (int i = 1; i <= 5; i++)
        p[i] = series[i] / b;
    CplFit fit {};
    double d = zeroFrequency / b;
    if (!CPLpadeFit(p, d, &fit))
        return CPLfail(CPL_PIVOT_MULT);
    bool stable = fit.pole[0] < 0 && fit.pole[1] < 0 && (fit.complexPair || fit.pole[2] < 0);
    if (!stable) {
        // A pole in the right half plane would make the convolution grow
        // without bound. One pole matching p1 and the zero-frequency value
        // takes its place when that pole is stable, else the constant alone.
        fit = CplFit {};
        double pole = d != 1 ? p[1] / (1 - d) : 0;
        fit.pole[0] = fit.pole[1] = fit.pole[2] = -1;
        if (pole < 0) {
            fit.pole[0] = pole;
            fit.residue[0] = p[1];
        }
    }
    *out = CPLmakeSet(fit, b, sigma);
    return ERR_OK;
}

CplTermSet* CPLcloneSet(const CplTermSet* set)
{
    if (!set)
        return nullptr;
    auto* copy = mem_alloc_array<CplTermSet>(1);
    *copy = *set;
    return copy;
}


// --- The steps of a characterisation ---

// The working data of one characterisation: the line's matrices, the
// samples of the decomposition and the fitted series.
struct CplWork {
    int n;
    double length;
    double r[N8 * N8], g[N8 * N8], l[N8 * N8], c[N8 * N8];
    double x[SAMPLES];
    CplSample samples[SAMPLES];
    double smallest;  // the smallest mode value at infinite frequency
    double sigma;
    // Polynomial coefficients of every kept quantity, by matrix entry.
    double ycC[N8 * N8][SERIES], aC[N8 * N8][SERIES], mC[N8 * N8][SERIES], tC[N8 * N8][SERIES];
    double muC[N8][SERIES];
    // Each mode's propagation series after its delay.
    double propagation[N8][SERIES];
    // The summed entries of the modes that share one delay.
    double current[N8 * N8][SERIES], voltage[N8 * N8][SERIES];
};

// 1. The accepted state, made anew, with no delays yet and its ends linked
//    to their end-node records.
CplLineState* CPLnewState(CplInstance* here)
{
    CPLreleaseStates(here);
    const int n = here->dimension;
    auto* state = mem_alloc_array<CplLineState>(1);
    here->accepted = state;
    CPLcountLinkedStates(1);
    state->dimension = n;
    for (int j = 0; j < N8; j++)
        state->delay[j] = CPL_NO_DELAY;
    for (int j = 0; j < n; j++)
        state->inputNode[j] = CPLendNode(here->inputNames[j]);
    for (int j = 0; j < n; j++)
        state->outputNode[j] = CPLendNode(here->outputNames[j]);
    return state;
}

// 2. The per-length matrices of the model and the line's length.
//    Resistances below 1e-4 are raised to it, in the model as well.
void CPLreadModel(CplWork* w, const CplInstance* here, CplModel* model)
{
    w->n = here->dimension;
    for (int i = 0; i < model->r.count; i++)
        model->r.values[i] = std::max(model->r.values[i], 1e-4);
    CPLmatrixOf(w->n, model->r, w->r);
    CPLmatrixOf(w->n, model->g, w->g);
    CPLmatrixOf(w->n, model->l, w->l);
    CPLmatrixOf(w->n, model->c, w->c);
    w->length = here->lengthGiven ? here->length : model->length;
    for (int k = 0; k < SAMPLES; k++)
        w->x[k] = 8 * w->length * k;
}

// 3. The decomposition at the eight samples. Sample 0 is at infinite
//    frequency, unscaled; its smallest mode value sets the scale of the
//    others. The samples' eigenvectors are then aligned and the modal
//    matrices made.
ErrorCode CPLsampleModes(CplWork* w)
{
    const int n = w->n;
    CplSample* samples = w->samples;
    std::copy(w->l, w->l + n * n, samples[0].z);
    if (ErrorCode error = CPLfactor(n, w->c, &samples[0]))
        return error;
    w->smallest = *std::min_element(samples[0].mu, samples[0].mu + n);
    if (!(w->smallest > 0))
        return CPLfail(CPL_MODE_NOT_POSITIVE);
    w->sigma = std::sqrt(1 / w->smallest);
    for (int k = 1; k < SAMPLES; k++) {
        double wk[N8 * N8];
        for (int i = 0; i < n * n; i++) {
            wk[i] = w->sigma * w->c[i] + w->x[k] * w->g[i];
            samples[k].z[i] = w->sigma * w->l[i] + w->x[k] * w->r[i];
        }
        if (ErrorCode error = CPLfactor(n, wk, &samples[k]))
            return error;
    }
    CPLresolveDegenerate(n, &samples[0], samples[1]);
    for (int k = 1; k < SAMPLES; k++)
        CPLalign(n, samples[k - 1], &samples[k]);
    for (int k = 0; k < SAMPLES; k++) {
        if (ErrorCode error = CPLmodal(n, &samples[k]))
            return error;
    }
    for (int i = 0; i < n; i++)
        samples[0].mu[i] /= w->smallest;
    return ERR_OK;
}

// 4. The polynomial coefficients in x of Yc, A, M, T and the mode values.
ErrorCode CPLfitModalSeries(CplWork* w)
{
    const int n = w->n;
    auto fit = [w](auto pick, double* out) {
        double y[SAMPLES];
        for (int k = 0; k < SAMPLES; k++)
            y[k] = pick(w->samples[k]);
        return CPLpolynomialCoefficients(SAMPLES, w->x, y, out);
    };
    bool fitted = true;
    for (int e = 0; e < n * n && fitted; e++) {
        fitted = fit([e](const CplSample& s) { return s.yc[e]; }, w->ycC[e]) &&
                 fit([e](const CplSample& s) { return s.a[e]; }, w->aC[e]) &&
                 fit([e](const CplSample& s) { return s.m[e]; }, w->mC[e]) &&
                 fit([e](const CplSample& s) { return s.t[e]; }, w->tC[e]);
    }
    for (int i = 0; i < n && fitted; i++)
        fitted = fit([i](const CplSample& s) { return s.mu[i]; }, w->muC[i]);
    if (!fitted)
        return CPLfail("(Error) in routine POLINT\n", "...now exiting to system ...\n");
    return ERR_OK;
}

// 5. Each mode's delay (picoseconds) and the series of the rest of its
//    propagation.
ErrorCode CPLmodeDelays(CplWork* w, CplLineState* state)
{
    for (int k = 0; k < w->n; k++) {
        double a0 = w->muC[k][0];
        if (!(a0 > 0))
            return CPLfail(CPL_MODE_NOT_POSITIVE);
        double scaledDelay = std::sqrt(a0) * w->length;
        state->delay[k] = scaledDelay / w->sigma * 1e12;
        double ratio[SERIES] = {}, root[7];
        for (int i = 1; i <= 5; i++)
            ratio[i] = w->muC[k][i] / a0;
        CPLsqrtSeries(7, ratio, root);
        // root[0] = 1 is the delay; root[1] the loss at high frequency.
        double exponent[6] = {};
        for (int j = 1; j <= 5; j++)
            exponent[j] = -scaledDelay * root[j + 1];
        CPLexpSeries(6, exponent, w->propagation[k]);
        double attenuation = std::exp(-scaledDelay * root[1]);
        for (int i = 0; i < 6; i++)
            w->propagation[k][i] *= attenuation;
    }
    return ERR_OK;
}

// 6. The term sets of the characteristic admittance, entry by entry.
ErrorCode CPLfitAdmittance(const CplWork& w, CplLineState* state)
{
    const int n = w.n;
    double largest = 0;
    for (int e = 0; e < n * n; e++)
        largest = std::max(largest, std::fabs(w.ycC[e][0]));
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            double b = w.ycC[i * n + j][0];
            double d = i == j && b != 0 ? std::sqrt(w.g[i * n + i] / w.r[i * n + i]) : 0;
            if (ErrorCode error = CPLfitEntry(w.ycC[i * n + j], d, largest, w.sigma, &state->admittance[i][j]))
                return error;
        }
    }
    return ERR_OK;
}

// The entries A[m][k] P_k M[k][c] and A[m][k] P_k T[k][c] summed over the
// modes that share mode k's delay.
void CPLsumModeEntries(CplWork* w, const int* leader, int k, double* largestCurrent, double* largestVoltage)
{
    const int n = w->n;
    *largestCurrent = *largestVoltage = 0;
    for (int m = 0; m < n; m++) {
        for (int col = 0; col < n; col++) {
            double* current = w->current[m * n + col];
            double* voltage = w->voltage[m * n + col];
            std::fill(current, current + SERIES, 0.0);
            std::fill(voltage, voltage + SERIES, 0.0);
            for (int member = k; member < n; member++) {
                if (leader[member] != k)
                    continue;
                double left[SERIES], term[SERIES];
                CPLseriesProduct(SERIES, w->aC[m * n + member], w->propagation[member], left);
                CPLseriesProduct(SERIES, left, w->mC[member * n + col], term);
                for (int i = 0; i < SERIES; i++)
                    current[i] += term[i];
                CPLseriesProduct(SERIES, left, w->tC[member * n + col], term);
                for (int i = 0; i < SERIES; i++)
                    voltage[i] += term[i];
            }
            *largestCurrent = std::max(*largestCurrent, std::fabs(current[0]));
            *largestVoltage = std::max(*largestVoltage, std::fabs(voltage[0]));
        }
    }
}

// 7. The term sets of every mode's current and voltage propagation. Modes
//    of one delay (lines alike and uncoupled in L and C) are one mode to
//    the load: their entries are summed before the fit, since each alone
//    would have to carry a share of the zero-frequency value that the
//    others cancel, and the fits of such shares are not stable.
ErrorCode CPLfitPropagation(CplWork* w, CplLineState* state)
{
    const int n = w->n;
    int leader[N8];
    for (int k = 0; k < n; k++) {
        leader[k] = k;
        for (int j = 0; j < k; j++) {
            if (leader[j] == j && std::fabs(state->delay[k] - state->delay[j]) <= 1e-6 * state->delay[j]) {
                leader[k] = j;
                break;
            }
        }
    }
    for (int k = 0; k < n; k++) {
        if (leader[k] != k)
            continue;
        double largestCurrent = 0, largestVoltage = 0;
        CPLsumModeEntries(w, leader, k, &largestCurrent, &largestVoltage);
        for (int m = 0; m < n; m++) {
            for (int col = 0; col < n; col++) {
                double dc = 0, dv = 0;
                if (m == col && leader[m] == k) {
                    double rr = w->r[m * n + m], gg = w->g[m * n + m];
                    double far = std::exp(-w->length * std::sqrt(rr * gg));
                    dc = far;
                    dv = std::sqrt(gg / rr) * far;
                }
                if (ErrorCode error = CPLfitEntry(w->current[m * n + col], dc, largestCurrent, w->sigma,
                                                  &state->currentPropagation[m][col][k]))
                    return error;
                if (ErrorCode error = CPLfitEntry(w->voltage[m * n + col], dv, largestVoltage, w->sigma,
                                                  &state->voltagePropagation[m][col][k]))
                    return error;
            }
        }
    }
    return ERR_OK;
}

// 8. The tentative state: the accepted one with term sets of its own.
void CPLmakeTentative(CplInstance* here)
{
    const CplLineState* state = here->accepted;
    const int n = state->dimension;
    auto* tentative = mem_alloc_array<CplLineState>(1);
    here->tentative = tentative;
    *tentative = *state;
    for (int j = 0; j < n; j++) {
        for (int k = 0; k < n; k++) {
            tentative->admittance[j][k] = CPLcloneSet(state->admittance[j][k]);
            for (int m = 0; m < n; m++) {
                tentative->currentPropagation[j][k][m] = CPLcloneSet(state->currentPropagation[j][k][m]);
                tentative->voltagePropagation[j][k][m] = CPLcloneSet(state->voltagePropagation[j][k][m]);
            }
        }
    }
}

} // namespace

void CPLreleaseStates(CplInstance* here)
{
    if (here->accepted)
        CPLcountLinkedStates(-1);
    for (CplLineState* state : { here->accepted, here->tentative }) {
        if (!state)
            continue;
        for (int j = 0; j < N8; j++) {
            for (int k = 0; k < N8; k++) {
                mem_release(state->admittance[j][k]);
                for (int m = 0; m < N8; m++) {
                    mem_release(state->currentPropagation[j][k][m]);
                    mem_release(state->voltagePropagation[j][k][m]);
                }
            }
        }
        mem_release(state);
    }
    here->accepted = here->tentative = nullptr;
}

void CPLcopyState(CplLineState* to, const CplLineState* from)
{
    int n = from->dimension;
    to->dimension = n;
    to->inStep = from->inStep;
    std::copy(from->ratio, from->ratio + N8, to->ratio);
    std::copy(from->delay, from->delay + N8, to->delay);
    std::copy(from->initialInput, from->initialInput + N8, to->initialInput);
    std::copy(from->initialOutput, from->initialOutput + N8, to->initialOutput);
    for (int j = 0; j < n; j++) {
        for (int k = 0; k < n; k++) {
            if (from->admittance[j][k])
                *to->admittance[j][k] = *from->admittance[j][k];
            for (int m = 0; m < n; m++) {
                if (from->currentPropagation[j][k][m])
                    *to->currentPropagation[j][k][m] = *from->currentPropagation[j][k][m];
                if (from->voltagePropagation[j][k][m])
                    *to->voltagePropagation[j][k][m] = *from->voltagePropagation[j][k][m];
            }
        }
    }
}

ErrorCode CPLcharacterise(CplInstance* here, CplModel* model, CircuitRecord*)
{
    // Large, and used by one characterisation at a time.
    static CplWork work;
    std::memset(&work, 0, sizeof work);
    CplLineState* state = CPLnewState(here);
    CPLreadModel(&work, here, model);
    if (ErrorCode error = CPLsampleModes(&work))
        return error;
    if (ErrorCode error = CPLfitModalSeries(&work))
        return error;
    if (ErrorCode error = CPLmodeDelays(&work, state))
        return error;
    if (ErrorCode error = CPLfitAdmittance(work, state))
        return error;
    if (ErrorCode error = CPLfitPropagation(&work, state))
        return error;
    CPLmakeTentative(here);
    return ERR_OK;
}
