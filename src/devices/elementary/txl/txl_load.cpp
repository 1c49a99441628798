// Loading simple lossy lines.
//
// First pass: 0.1 gmin across the ends; in a transient, the acceptance of
// the previous step when the previous time point is newer than the
// history (the accepted state takes the tentative one, a history entry is
// appended, the end-node slopes and the admittance convolutions advance).
// Second pass: the DC stamps, or the transient stamps with the right-hand
// side computed on the tentative state from the delayed end values.
//
// Times are picoseconds as doubles: n the present point, p the previous
// one. The previous point counts as newer than the history only beyond a
// rounding tolerance, so that a retried step (t - h formed anew) never
// passes for a new accepted point.
#include "devices/elementary/txl/txl_defs.h"

#include "circuit/util/errors.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

namespace {

using Complex = std::complex<double>;

struct TxlSample {
    double v1;
    double v2;
    double i1;
    double i2;
};

double TXLpicoseconds(double seconds)
{
    return seconds * 1e12;
}

// True when the time lies beyond the entry's by more than rounding.
bool TXLlater(double time, double entry)
{
    return time - entry > 1e-9 * (1.0 + std::fabs(entry));
}

// Every value of the state except its list positions.
void TXLcopyState(TxlLineState* to, const TxlLineState* from)
{
    TxlHistoryEntry* oldest = to->oldest;
    TxlHistoryEntry* newest = to->newest;
    *to = *from;
    to->oldest = oldest;
    to->newest = newest;
}

TxlSample TXLinterpolate(const TxlHistoryEntry* before, const TxlHistoryEntry* after, double time)
{
    if (after->time == before->time)
        return { after->v1, after->v2, after->i1, after->i2 };
    double f = (time - before->time) / (after->time - before->time);
    return { before->v1 + f * (after->v1 - before->v1), before->v2 + f * (after->v2 - before->v2),
             before->i1 + f * (after->i1 - before->i1), before->i2 + f * (after->i2 - before->i2) };
}

// The first entry at or after the time, from `start` on, with its
// predecessor (null when `start` itself is that entry).
const TxlHistoryEntry* TXLfind(const TxlHistoryEntry* start, double time, const TxlHistoryEntry** before)
{
    const TxlHistoryEntry* previous = nullptr;
    const TxlHistoryEntry* entry = start;
    while (entry && entry->time < time) {
        previous = entry;
        entry = entry->next;
    }
    *before = previous;
    return entry;
}

// The values at the time by linear interpolation in the history; the
// enclosing entries' predecessor goes to *oldestNeeded.
TxlSample TXLsampleAt(const TxlHistoryEntry* start, double time, const TxlHistoryEntry** oldestNeeded)
{
    const TxlHistoryEntry* before = nullptr;
    const TxlHistoryEntry* after = TXLfind(start, time, &before);
    if (!after)  // past the newest entry: hold its values
        after = before;
    if (!before)
        before = after;
    *oldestNeeded = before;
    return TXLinterpolate(before, after, time);
}

// One trapezoidal step of a real term's two convolutions of the delayed
// end values.
void TXLadvanceReal(TxlTerm* term, double h, double early1, double late1, double early2, double late2)
{
    double e = std::exp(term->pole * h);
    term->conv1 = e * term->conv1 + 0.5 * h * term->coeff * (e * early1 + late1);
    term->conv2 = e * term->conv2 + 0.5 * h * term->coeff * (e * early2 + late2);
}

void TXLadvancePair(TxlTerm* re, TxlTerm* im, double h, double early1, double late1, double early2, double late2)
{
    Complex c(re->coeff, im->coeff);
    Complex e = std::exp(Complex(re->pole, im->pole) * h);
    Complex w1 = e * Complex(re->conv1, im->conv1) + 0.5 * h * c * (e * early1 + late1);
    Complex w2 = e * Complex(re->conv2, im->conv2) + 0.5 * h * c * (e * early2 + late2);
    re->conv1 = w1.real();
    im->conv1 = w1.imag();
    re->conv2 = w2.real();
    im->conv2 = w2.imag();
}

// Advances the terms over the step and gives the sums of their end-1 and
// end-2 convolutions (a complex pair counts twice its real part).
void TXLadvanceTerms(TxlTerm* terms, int count, int pairAt, double h, double early1, double late1, double early2,
                     double late2, double* sum1, double* sum2)
{
    for (int k = 0; k < count; k++) {
        if (k == pairAt) {
            TXLadvancePair(&terms[k], &terms[k + 1], h, early1, late1, early2, late2);
            *sum1 += 2.0 * terms[k].conv1;
            *sum2 += 2.0 * terms[k].conv2;
            k++;
            continue;
        }
        TXLadvanceReal(&terms[k], h, early1, late1, early2, late2);
        *sum1 += terms[k].conv1;
        *sum2 += terms[k].conv2;
    }
}

// The right-hand side of the two branch rows on the tentative state; true
// when the delayed time n - delay lies inside the step (ratio in *ratio).
bool TXLrightHandSide(TxlInstance* here, double h, double n, double p, double* rhs1, double* rhs2,
                      double* ratio)
{
    TxlLineState& a = here->accepted;
    TxlLineState& t = here->tentative;
    double j1 = 0.0, j2 = 0.0;
    if (!t.lossless) {
        double sumEz1 = 0.0, sumEz2 = 0.0, sumCe = 0.0;
        for (int i = 0; i < TXL_ADMITTANCE_TERMS; i++) {
            const TxlTerm& term = t.admittance[i];
            double e = std::exp(term.pole * h);
            t.factors[i] = e;
            sumEz1 += e * term.conv1;
            sumEz2 += e * term.conv2;
            sumCe += term.coeff * e;
        }
        j1 = -sumEz1 - 0.5 * h * sumCe * t.end1->voltage;
        j2 = -sumEz2 - 0.5 * h * sumCe * t.end2->voltage;
    }

    const TxlSample initial { t.initialV1, t.initialV2, 0.0, 0.0 };
    const double late = n - t.delay;
    const double early = p - t.delay;
    TxlSample earlySample = initial, lateSample = initial;
    bool inStep = false;
    *ratio = 0.0;
    if (late > 0.0) {
        const TxlHistoryEntry* start = a.oldest;
        if (early > 0.0) {
            const TxlHistoryEntry* needed = nullptr;
            earlySample = TXLsampleAt(a.oldest, early, &needed);
            t.oldest = const_cast<TxlHistoryEntry*>(needed);
            start = needed;
        }
        if (late > p) {
            inStep = true;
            *ratio = (late - p) / (n - p);
            const TxlHistoryEntry* last = a.newest;
            double keep = 1.0 - *ratio;
            lateSample = { keep * last->v1, keep * last->v2, keep * last->i1, keep * last->i2 };
        } else {
            const TxlHistoryEntry* unused = nullptr;
            lateSample = TXLsampleAt(start, late, &unused);
        }
    }

    if (t.lossless) {
        *rhs1 = t.k3 * lateSample.v2 + t.k2 * lateSample.i2;
        *rhs2 = t.k3 * lateSample.v1 + t.k2 * lateSample.i1;
        return inStep;
    }
    double w1 = 0.0, w2 = 0.0, u1 = 0.0, u2 = 0.0;
    int pair = t.complexPair ? 1 : -1;
    TXLadvanceTerms(t.product, TXL_PRODUCT_TERMS, t.complexPair ? 4 : -1, h, earlySample.v1, lateSample.v1,
                    earlySample.v2, lateSample.v2, &w1, &w2);
    TXLadvanceTerms(t.propagation, TXL_PROPAGATION_TERMS, pair, h, earlySample.i1, lateSample.i1, earlySample.i2,
                    lateSample.i2, &u1, &u2);
    *rhs1 = j1 + t.k3 * lateSample.v2 + t.k2 * lateSample.i2 + w2 + u2;
    *rhs2 = j2 + t.k3 * lateSample.v1 + t.k2 * lateSample.i1 + w1 + u1;
    return inStep;
}

// The previous step was accepted: the accepted state takes the tentative
// one, and the point p joins the history.
void TXLacceptStep(TxlInstance* here, CircuitRecord* circuit, double p)
{
    TxlLineState& a = here->accepted;
    TxlLineState& t = here->tentative;
    TXLcopyState(&a, &t);
    if (t.oldest && t.oldest != a.oldest) {
        // Entries older than the oldest one still needed go back.
        TxlHistoryEntry* first = a.oldest;
        TxlHistoryEntry* last = first;
        while (last->next != t.oldest)
            last = last->next;
        last->next = nullptr;
        a.oldest = t.oldest;
        TXLreleaseEntries(first);
    }

    const double* x = circuit->rhsOld;
    TxlHistoryEntry* previous = a.newest;
    TxlHistoryEntry* entry = TXLtakeEntry();
    entry->time = p;
    entry->v1 = x[here->header.terminalNodes[0]];
    entry->v2 = x[here->header.terminalNodes[1]];
    entry->i1 = x[here->br1];
    entry->i2 = x[here->br2];
    previous->next = entry;
    a.newest = t.newest = entry;

    const double delta = p - previous->time;
    a.end1->voltage = entry->v1;
    a.end1->slope = (entry->v1 - previous->v1) / delta;
    a.end2->voltage = entry->v2;
    a.end2->slope = (entry->v2 - previous->v2) / delta;
    if (a.lossless)
        return;

    // The admittance convolutions advance exactly for a straight ramp.
    for (int i = 0; i < TXL_ADMITTANCE_TERMS; i++) {
        TxlTerm& term = a.admittance[i];
        double e = a.factors[i];
        double cq = term.coeff / term.pole;
        term.conv1 = (e - 1.0) * cq * (a.end1->voltage + a.end1->slope * 1e12 / term.pole) +
                     e * (term.conv1 - cq * a.end1->slope * delta);
        term.conv2 = (e - 1.0) * cq * (a.end2->voltage + a.end2->slope * 1e12 / term.pole) +
                     e * (term.conv2 - cq * a.end2->slope * delta);
    }

    // The part of the delayed values that the unknowns carried through the
    // matrix joins the delayed convolutions.
    if (a.inStep && a.ratio > 0.0) {
        double f = delta * 5e-13 * a.ratio;
        for (TxlTerm& term : a.product) {
            term.conv1 += f * term.coeff * entry->v1;
            term.conv2 += f * term.coeff * entry->v2;
        }
        for (TxlTerm& term : a.propagation) {
            term.conv1 += f * term.coeff * entry->i1;
            term.conv2 += f * term.coeff * entry->i2;
        }
    }
}

// The first transient load: the end voltages of the operating point are
// the initial voltages, the history holds one entry at time 0, and each
// convolution starts as the response to a voltage held since minus
// infinity.
void TXLstartHistory(TxlInstance* here, CircuitRecord* circuit)
{
    TxlLineState& a = here->accepted;
    const double* x = circuit->rhsOld;
    double v1 = x[here->header.terminalNodes[0]];
    double v2 = x[here->header.terminalNodes[1]];
    TXLreleaseEntries(a.oldest);
    TxlHistoryEntry* entry = TXLtakeEntry();
    entry->time = 0.0;
    entry->v1 = v1;
    entry->v2 = v2;
    entry->i1 = x[here->br1];
    entry->i2 = x[here->br2];
    a.initialV1 = v1;
    a.initialV2 = v2;
    a.end1->voltage = v1;
    a.end2->voltage = v2;
    for (TxlTerm* terms : { a.admittance, a.product }) {
        int count = terms == a.admittance ? TXL_ADMITTANCE_TERMS : TXL_PRODUCT_TERMS;
        for (int k = 0; k < count; k++) {
            terms[k].conv1 = a.lossless ? 0.0 : -terms[k].coeff * v1 / terms[k].pole;
            terms[k].conv2 = a.lossless ? 0.0 : -terms[k].coeff * v2 / terms[k].pole;
        }
    }
    for (TxlTerm& term : a.propagation)
        term.conv1 = term.conv2 = 0.0;
    here->flags |= TXL_INITIALISED;
    for (TxlLineState* state : { &here->accepted, &here->tentative }) {
        state->oldest = state->newest = entry;
        state->initialV1 = v1;
        state->initialV2 = v2;
    }
}

} // namespace

ErrorCode TXLload(ModelHeader* head, CircuitRecord* circuit)
{
    const double h = circuit->stepSize;
    const double t = circuit->currentTime;
    const bool dc = (circuit->mode & modeAnyDc) != 0;
    const double n = TXLpicoseconds(t);
    const double previous = TXLpicoseconds(t - h);
    const double stepPs = h * 1e12;

    DEVvisitOwned<ModelHeader, TxlInstance>(head, [&](ModelHeader*, TxlInstance* here) {
        double g = 0.1 * circuit->gmin;
        here->n1n1->Re += g;
        here->n2n2->Re += g;
        here->n1n2->Re += g;
        here->n2n1->Re += g;
        if (dc || !(here->flags & TXL_INITIALISED))
            return;
        const TxlHistoryEntry* newest = here->accepted.newest;
        if (TXLlater(previous, newest->time))
            TXLacceptStep(here, circuit, previous);
    });

    return DEVvisitOwned<TxlModel, TxlInstance>(head, [&](TxlModel* model, TxlInstance* here) {
        TxlLineState& a = here->accepted;
        TxlLineState& tent = here->tentative;
        if (!a.lossless && a.delay < stepPs) {
            double limit = 0.9 * a.delay * 1e-12;
            std::fprintf(stderr, "your time step is too large for TXL tau.\n");
            std::fprintf(stderr, "tmax is now set to\t%e.\n", limit);
            circuit->maxStep = limit;
        }
        if (dc) {
            double length = here->lengthGiven ? here->length : model->length;
            double resistance = model->r * length;
            here->n1b1->Re += 1.0;
            here->n2b2->Re += 1.0;
            here->b1b1->Re += 1.0;
            here->b1b2->Re += 1.0;
            here->b2n1->Re += 1.0;
            here->b2n2->Re -= 1.0;
            here->b2b1->Re -= resistance;
            return;
        }
        if (!(here->flags & TXL_INITIALISED))
            TXLstartHistory(here, circuit);
        const double p = TXLlater(previous, a.newest->time) ? previous : a.newest->time;

        here->b1b1->Re = -1.0;
        here->b2b2->Re = -1.0;
        here->n1b1->Re = 1.0;
        here->n2b2->Re = 1.0;
        here->b1n1->Re = a.y0 + 0.5 * h * a.s1;
        here->b2n2->Re = a.y0 + 0.5 * h * a.s1;

        TXLcopyState(&tent, &a);
        double ratio = 0.0;
        bool inStep = TXLrightHandSide(here, h, n, p, &circuit->rhs[here->br1], &circuit->rhs[here->br2], &ratio);
        if (!a.lossless) {
            a.inStep = tent.inStep = inStep ? 1 : 0;
            if (inStep)
                a.ratio = tent.ratio = ratio;
        }
        if (!inStep)
            return;
        if (a.lossless) {
            here->b1n2->Re = -ratio * a.y0;
            here->b2n1->Re = -ratio * a.y0;
            here->b1b2->Re = -ratio;
            here->b2b1->Re = -ratio;
        } else if (ratio > 0.0) {
            here->b1n2->Re = -ratio * (a.k3 + 0.5 * h * a.s3);
            here->b2n1->Re = -ratio * (a.k3 + 0.5 * h * a.s3);
            here->b1b2->Re = -ratio * (a.k2 + 0.5 * h * a.s2);
            here->b2b1->Re = -ratio * (a.k2 + 0.5 * h * a.s2);
        }
    });
}

ErrorCode TXLloadAc(ModelHeader* head, CircuitRecord*)
{
    // The line has no small-signal model: the analysis is refused before
    // its first point, naming the first line.
    const char* name = "";
    for (ModelHeader* model = head; model && !*name; model = model->nextModel) {
        if (model->instances && model->instances->instanceName)
            name = model->instances->instanceName;
    }
    std::string text = "Simple lossy transmission line ";
    text += name;
    text += ": not supported in AC, noise or distortion analysis";
    set_pending_error(text.c_str(), nullptr);
    return ERR_UNSUPPORTED;
}
