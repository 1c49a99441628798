// The loads of the coupled lines: the DC resistors, the transient load
// with its acceptance processing, convolutions and delayed samples, and
// the refusal of small-signal analyses.
#include "devices/elementary/cpl/cpl_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using Complex = std::complex<double>;
// Stamps coupled lines into the matrix and right-hand side, as resistors in DC and as recursive
// convolutions in a transient run. A transient load first checks whether the step before it was
// accepted; if so, the tentative state becomes the accepted one and the history grows by an entry.
// It then copies accepted to tentative and advances the delayed terms on the copy, so that
// repeated iterations of one time point start from the same convolution values. End-node voltages
// are shared between lines, so acceptance runs over the instances before any right-hand side is
// formed.
constexpr int N8 = CPL_MAX_LINES;

template <typename Visit> void CPLforOwned(ModelHeader* head, Visit&& visit)
{
    DEVvisitOwned<CplModel, CplInstance>(head, [&](CplModel* model, CplInstance* here) { visit(model, here); });
}

SparseElement* CPLline(CplInstance* here, int j, int which)
{
    return here->lineElements[j * CPL_LINE_ELEMENTS + which];
}

SparseElement* CPLpair(CplInstance* here, int j, int k, int which)
{
    // Pairs run row by row with six pointers each. With three lines, j = 1, k = 2 and CPL_B1_OUTK
    // (2) give (1 * 3 + 2) * 6 + 2 = 32.
    return here->pairElements[(j * here->dimension + k) * CPL_PAIR_ELEMENTS + which];
}

void CPLfromSolution(const CplInstance* here, const CircuitRecord* circuit, CplHistoryEntry* entry)
{
    // The values come from the previous solution vector, so the entry describes the point that
    // vector was solved for. The dimension must not exceed CPL_MAX_LINES, the size of the entry's
    // arrays.
    const double* x = circuit->rhsOld;
    for (int k = 0; k < here->dimension; k++) {
        entry->inputVoltage[k] = x[here->inputNodes[k]];
        entry->outputVoltage[k] = x[here->outputNodes[k]];
        entry->inputCurrent[k] = x[here->inputBranches[k]];
        entry->outputCurrent[k] = x[here->outputBranches[k]];
    }
}

Complex CPLpairCoefficient(const CplTermSet* set)
{
    return { set->terms[1].coefficient, set->terms[2].coefficient };
}

Complex CPLpairPole(const CplTermSet* set)
{
    return { set->terms[1].pole, set->terms[2].pole };
}

// The convolution values of a voltage held since minus infinity: -c V / q.
void CPLsteadyStart(CplTermSet* set, double inputVoltage, double outputVoltage)
{
    // A missing set stands for a matrix position without a function, and its convolution is simply
    // left out.
    if (!set)
        return;
    // With a complex pair only term 0 is real; slots 1 and 2 are then parts of one complex number
    // and must not be treated as terms of their own. For a real term with c = 2, q = -4 and V = 3
    // the settled value is 1.5. A pole of zero would divide by zero here.
    int real = set->complexPair ? 1 : 3;
    for (int i = 0; i < real; i++) {
        CplTerm& term = set->terms[i];
        term.inputValue = -term.coefficient * inputVoltage / term.pole;
        term.outputValue = -term.coefficient * outputVoltage / term.pole;
    }
    if (set->complexPair) {
        Complex ratio = -CPLpairCoefficient(set) / CPLpairPole(set);
        set->terms[1].inputValue = (ratio * inputVoltage).real();
        set->terms[2].inputValue = (ratio * inputVoltage).imag();
        set->terms[1].outputValue = (ratio * outputVoltage).real();
        set->terms[2].outputValue = (ratio * outputVoltage).imag();
    }
}

void CPLzeroStart(CplTermSet* set)
{
    if (!set)
        return;
    // Current terms start from zero because the delayed samples taken for times at or before zero
    // also carry zero currents; both must agree or the first steps would see a jump.
    for (CplTerm& term : set->terms)
        term.inputValue = term.outputValue = 0;
}

// e^(q h) of every term of the set, kept in the set.
void CPLfactors(CplTermSet* set, double h)
{
    if (set->complexPair) {
        set->factor[0] = std::exp(set->terms[0].pole * h);
        Complex e = std::exp(CPLpairPole(set) * h);
        set->factor[1] = e.real();
        set->factor[2] = e.imag();
    } else {
        for (int i = 0; i < 3; i++)
            set->factor[i] = std::exp(set->terms[i].pole * h);
    }
}

// The first transient load: the end voltages of the operating point, a
// history of one entry at time 0, and the convolutions in steady state.
void CPLstartTransient(CplInstance* here, CircuitRecord* circuit)
{
    // Old history is recycled before the new entry is taken, so a restart never mixes points of
    // two runs. The operating-point voltages are kept in the state as well, because delayed times
    // at or before zero are answered from them and not from the history.
    CplLineState* a = here->accepted;
    const int n = here->dimension;
    CPLhistoryClear(here);
    CplHistoryEntry* entry = CPLhistoryEntry();
    entry->time = 0;
    CPLfromSolution(here, circuit, entry);
    here->historyFirst = here->historyLast = entry;
    a->oldestNeeded = entry;
    a->inStep = 0;
    for (int k = 0; k < n; k++) {
        a->ratio[k] = 0;
        a->initialInput[k] = entry->inputVoltage[k];
        a->initialOutput[k] = entry->outputVoltage[k];
        a->inputNode[k]->voltage = entry->inputVoltage[k];
        a->inputNode[k]->slope = 0;
        a->outputNode[k]->voltage = entry->outputVoltage[k];
        a->outputNode[k]->slope = 0;
    }
    for (int j = 0; j < n; j++) {
        for (int k = 0; k < n; k++) {
            CPLsteadyStart(a->admittance[j][k], entry->inputVoltage[k], entry->outputVoltage[k]);
            for (int m = 0; m < n; m++) {
                CPLsteadyStart(a->voltagePropagation[j][k][m], entry->inputVoltage[k], entry->outputVoltage[k]);
                CPLzeroStart(a->currentPropagation[j][k][m]);
            }
        }
    }
    // Both states must begin equal, since the next acceptance copies tentative over accepted.
    CPLcopyState(here->tentative, a);
    here->tentative->oldestNeeded = entry;
    here->flags |= CPL_TRANSIENT_READY;
    here->flags &= ~CPL_HISTORY_FAULT;
}

// The exact advance of an admittance term over the accepted step for a
// straight-ramp end voltage (new value v, slope s per ps, step delta ps).
double CPLrampAdvance(double z, double c, double q, double e, double v, double s, double delta)
{
    // This is the integral of c e^(q(h-u)) times a ramp that ends at v. The slope is per
    // picosecond and the pole per second, hence the factor 1e12; s * delta is the ramp's whole
    // rise and needs no scaling. With s = 0 and z = -c v / q the result is z again, so a line at
    // rest stays at rest.
    return (e - 1) * (c / q) * (v + s * 1e12 / q) + e * (z - (c / q) * s * delta);
}

void CPLadvanceAdmittance(CplTermSet* set, double delta, double vIn, double vIn0, double vOut, double vOut0)
{
    // The ramp formula subtracts two large terms that cancel only when the
    // factors belong to the very span of the ramp: they are made from the
    // step between the two history times, not from the solver's step.
    CPLfactors(set, delta * 1e-12);
    // The caller guarantees a positive delta, since it only advances when the new time is later
    // than the newest entry.
    double sIn = (vIn - vIn0) / delta, sOut = (vOut - vOut0) / delta;
    int real = set->complexPair ? 1 : 3;
    for (int i = 0; i < real; i++) {
        CplTerm& t = set->terms[i];
        t.inputValue = CPLrampAdvance(t.inputValue, t.coefficient, t.pole, set->factor[i], vIn, sIn, delta);
        t.outputValue = CPLrampAdvance(t.outputValue, t.coefficient, t.pole, set->factor[i], vOut, sOut, delta);
    }
    if (set->complexPair) {
        Complex c = CPLpairCoefficient(set), e(set->factor[1], set->factor[2]);
        // The pair is advanced by the trapezoidal rule, unlike the real terms. The constant halves
        // the step and turns picoseconds into seconds at once: delta = 20 gives 1e-11.
        double half = delta * 5e-13;
        Complex zIn(set->terms[1].inputValue, set->terms[2].inputValue);
        Complex zOut(set->terms[1].outputValue, set->terms[2].outputValue);
        zIn = e * zIn + half * (c * vIn + c * e * vIn0);
        zOut = e * zOut + half * (c * vOut + c * e * vOut0);
        set->terms[1].inputValue = zIn.real();
        set->terms[2].inputValue = zIn.imag();
        set->terms[1].outputValue = zOut.real();
        set->terms[2].outputValue = zOut.imag();
    }
}

// The part of the in-step delayed value that the matrix carried: f c x.
void CPLaddInStep(CplTermSet* set, double f, double inputQuantity, double outputQuantity)
{
    if (!set)
        return;
    // The same loop serves real terms and a complex pair: the quantity is real, so scaling the
    // real and imaginary parts of the coefficient separately gives the complex product.
    for (CplTerm& term : set->terms) {
        term.inputValue += f * term.coefficient * inputQuantity;
        term.outputValue += f * term.coefficient * outputQuantity;
    }
}

// When p is later than the newest entry, the step that ended at p was
// accepted: the accepted state takes over, p joins the history, and the
// admittance convolutions advance over that step.
void CPLaccept(CplInstance* here, CircuitRecord* circuit, std::int64_t p)
{
    // Further iterations of one time point and retries with a shorter step find p no later than
    // the newest entry and change nothing, so a step is entered at most once.
    CplHistoryEntry* newest = here->historyLast;
    if (!newest || p <= newest->time)
        return;
    CplLineState* a = here->accepted;
    CplLineState* t = here->tentative;
    const int n = here->dimension;
    // The tentative state holds the propagation convolutions already advanced over the accepted
    // step. The admittance values in it are still the old ones and are advanced below, once the
    // end voltages are known.
    CPLcopyState(a, t);
    // Entries ahead of the oldest one the last load needed can go, as delayed times only move
    // forward. The newest entry is kept in any case, because the slopes and the link to the new
    // entry are made from it.
    if (t->oldestNeeded) {
        while (here->historyFirst && here->historyFirst != t->oldestNeeded && here->historyFirst != newest) {
            CplHistoryEntry* old = here->historyFirst;
            here->historyFirst = old->next;
            CPLhistoryRecycle(old);
        }
    }
    CplHistoryEntry* entry = CPLhistoryEntry();
    entry->time = p;
    CPLfromSolution(here, circuit, entry);
    newest->next = entry;
    here->historyLast = entry;
    const double delta = static_cast<double>(p - newest->time);
    for (int k = 0; k < n; k++) {
        a->inputNode[k]->slope = (entry->inputVoltage[k] - newest->inputVoltage[k]) / delta;
        a->inputNode[k]->voltage = entry->inputVoltage[k];
        a->outputNode[k]->slope = (entry->outputVoltage[k] - newest->outputVoltage[k]) / delta;
        a->outputNode[k]->voltage = entry->outputVoltage[k];
    }
    for (int j = 0; j < n; j++) {
        for (int k = 0; k < n; k++) {
            if (CplTermSet* set = a->admittance[j][k])
                CPLadvanceAdmittance(set, delta, entry->inputVoltage[k], newest->inputVoltage[k],
                                     entry->outputVoltage[k], newest->outputVoltage[k]);
        }
    }
    // Without a delayed time inside the step, the propagation terms already contain their full
    // late sample.
    if (!a->inStep)
        return;
    for (int m = 0; m < n; m++) {
        if (!(a->ratio[m] > 0))
            continue;
        // The late sample used during the solve held only the share of the step's start. The end's
        // share, ratio times the solved value, sat in the matrix and now enters the convolutions
        // with the trapezoidal weight h / 2. For delta = 40 and ratio 0.25, f is 5e-12.
        double f = delta * 5e-13 * a->ratio[m];
        for (int j = 0; j < n; j++) {
            for (int k = 0; k < n; k++) {
                CPLaddInStep(a->voltagePropagation[j][k][m], f, entry->inputVoltage[k], entry->outputVoltage[k]);
                CPLaddInStep(a->currentPropagation[j][k][m], f, entry->inputCurrent[k], entry->outputCurrent[k]);
            }
        }
    }
}

// The trapezoidal advance of a propagation set on the delayed quantities
// of its column; gives the set's contributions to the two branch rows.
void CPLpropagate(CplTermSet* set, double h, double inEarly, double inLate, double outEarly, double outLate,
                  double* toInputRow, double* toOutputRow)
{
    // Each term decays by e and gains both ends of the step: z = 2, e = 0.5, h/2 * c = 0.1, early
    // 4 and late 6 give 1 + 0.1 * (2 + 6) = 1.8. The sums cross over at the end, since what left
    // the output end arrives at the input row and the reverse.
    CPLfactors(set, h);
    double half = h / 2;
    double sumIn = 0, sumOut = 0;
    int real = set->complexPair ? 1 : 3;
    for (int i = 0; i < real; i++) {
        CplTerm& t = set->terms[i];
        double e = set->factor[i];
        t.inputValue = e * t.inputValue + half * t.coefficient * (e * inEarly + inLate);
        t.outputValue = e * t.outputValue + half * t.coefficient * (e * outEarly + outLate);
        sumIn += t.inputValue;
        sumOut += t.outputValue;
    }
    if (set->complexPair) {
        Complex c = CPLpairCoefficient(set), e(set->factor[1], set->factor[2]);
        Complex zIn(set->terms[1].inputValue, set->terms[2].inputValue);
        Complex zOut(set->terms[1].outputValue, set->terms[2].outputValue);
        zIn = e * zIn + half * c * (e * inEarly + inLate);
        zOut = e * zOut + half * c * (e * outEarly + outLate);
        set->terms[1].inputValue = zIn.real();
        set->terms[2].inputValue = zIn.imag();
        set->terms[1].outputValue = zOut.real();
        set->terms[2].outputValue = zOut.imag();
        // The conjugate term is not stored; its contribution doubles the real part and cancels the
        // imaginary one.
        sumIn += 2 * zIn.real();
        sumOut += 2 * zOut.real();
    }
    *toInputRow += sumOut + set->constant * outLate;
    *toOutputRow += sumIn + set->constant * inLate;
}

// The known part of an admittance convolution: -sum E z - (h/2) sum(c E) V.
double CPLadmittanceKnown(const CplTermSet* set, double h, bool inputEnd, double voltage)
{
    // The trapezoidal rule splits the convolution into decayed history, a share of the old voltage
    // and a share of the new one. The first two are known and move to the right-hand side with a
    // minus sign; the new voltage's share stays in the matrix through CPLstampValue.
    double ez = 0, ce = 0;
    int real = set->complexPair ? 1 : 3;
    for (int i = 0; i < real; i++) {
        const CplTerm& t = set->terms[i];
        ez += set->factor[i] * (inputEnd ? t.inputValue : t.outputValue);
        ce += set->factor[i] * t.coefficient;
    }
    if (set->complexPair) {
        Complex e(set->factor[1], set->factor[2]);
        Complex z = inputEnd ? Complex(set->terms[1].inputValue, set->terms[2].inputValue)
                             : Complex(set->terms[1].outputValue, set->terms[2].outputValue);
        ez += 2 * (e * z).real();
        ce += 2 * (e * CPLpairCoefficient(set)).real();
    }
    return -ez - h / 2 * ce * voltage;
}

// Element value of a set in the present step: constant + (h/2) sum c.
double CPLstampValue(const CplTermSet* set, double h)
{
    // This is the weight of the newest value of the driving quantity. A constant of 0.02, h =
    // 2e-12 and a coefficient sum of 1e9 give 0.021.
    return set->constant + h / 2 * set->coefficientSum;
}

// The delayed samples of every mode and the right-hand side of both branch
// rows of every line, on the tentative state. ratio[m] > 0 marks a mode
// whose delayed time lies inside the step.
ErrorCode CPLrightHandSide(CplInstance* here, CircuitRecord* circuit, double h, std::int64_t n64, std::int64_t p64,
                           double* ratio, bool* inStep)
{
    CplLineState* t = here->tentative;
    const int n = here->dimension;
    double inputRow[N8] = {}, outputRow[N8] = {};
    for (int j = 0; j < n; j++) {
        for (int k = 0; k < n; k++) {
            CplTermSet* set = t->admittance[j][k];
            if (!set)
                continue;
            // The factors are made anew for the solver's step, as those left by the acceptance
            // belong to the span between two history times.
            CPLfactors(set, h);
            inputRow[j] += CPLadmittanceKnown(set, h, true, t->inputNode[k]->voltage);
            outputRow[j] += CPLadmittanceKnown(set, h, false, t->outputNode[k]->voltage);
        }
    }
    const CplHistoryEntry* newest = here->historyLast;
    const CplHistoryEntry* oldest = nullptr;
    *inStep = false;
    const double now = static_cast<double>(n64), previous = static_cast<double>(p64);
    for (int m = 0; m < n; m++) {
        ratio[m] = 0;
        double early[4 * N8], late[4 * N8];
        double initial[4 * N8] = {};
        for (int k = 0; k < n; k++) {
            initial[k] = t->initialInput[k];
            initial[n + k] = t->initialOutput[k];
        }
        // The convolution over the step needs the delayed quantity at both its ends: early for the
        // step's start, late for its end.
        double lateTime = now - t->delay[m], earlyTime = previous - t->delay[m];
        // The delayed step lies wholly at or before zero, so both samples are the initial voltages
        // with zero currents. The first history entry stays marked as needed, because later steps
        // will interpolate from it.
        if (lateTime <= 0) {
            std::copy(initial, initial + 4 * n, early);
            std::copy(initial, initial + 4 * n, late);
            oldest = here->historyFirst;
        } else {
            const CplHistoryEntry* before = nullptr;
            if (earlyTime <= 0) {
                std::copy(initial, initial + 4 * n, early);
                oldest = here->historyFirst;
            } else {
                if (ErrorCode error = CPLhistorySample(here->historyFirst, n, earlyTime, early, &before))
                    return error;
                // The modes have different delays, so the earliest predecessor among them decides
                // what may be recycled. The late sample needs no such check, since its time is
                // never before the early one.
                if (!oldest || before->time < oldest->time)
                    oldest = before;
            }
            if (lateTime > previous) {
                // The delayed time falls between the last accepted point and the one being solved,
                // so its value depends on the unknowns. With previous = 100, now = 140 and a delay
                // of 30, lateTime is 110 and rho is 0.25: late gets 0.75 of the newest entry here,
                // and the remaining quarter is stamped into the matrix.
                double rho = (lateTime - previous) / (now - previous);
                ratio[m] = rho;
                *inStep = true;
                const double* values[4] = { newest->inputVoltage, newest->outputVoltage, newest->inputCurrent,
                                            newest->outputCurrent };
                for (int part = 0; part < 4; part++) {
                    for (int k = 0; k < n; k++)
                        late[part * n + k] = (1 - rho) * values[part][k];
                }
            } else {
                const CplHistoryEntry* lateBefore = nullptr;
                if (ErrorCode error = CPLhistorySample(here->historyFirst, n, lateTime, late, &lateBefore))
                    return error;
            }
        }
        for (int j = 0; j < n; j++) {
            for (int k = 0; k < n; k++) {
                if (CplTermSet* set = t->voltagePropagation[j][k][m])
                    CPLpropagate(set, h, early[k], late[k], early[n + k], late[n + k], &inputRow[j], &outputRow[j]);
                if (CplTermSet* set = t->currentPropagation[j][k][m])
                    CPLpropagate(set, h, early[2 * n + k], late[2 * n + k], early[3 * n + k], late[3 * n + k],
                                 &inputRow[j], &outputRow[j]);
            }
        }
    }
    // The mark is only recorded on the tentative state; nothing is recycled until this step is
    // accepted, so a retry with a shorter step still finds its samples.
    t->oldestNeeded = const_cast<CplHistoryEntry*>(oldest ? oldest : here->historyFirst);
    for (int j = 0; j < n; j++) {
        circuit->rhs[here->inputBranches[j]] = inputRow[j];
        circuit->rhs[here->outputBranches[j]] = outputRow[j];
    }
    return ERR_OK;
}

double CPLdiagonalResistance(const CplModel* model, int n, int j)
{
    // Rows of the upper triangle shrink by one each, so for n = 3 the diagonal sits at 0, 3 and 5.
    // A vector too short for the index counts as zero resistance.
    int index = j * n - j * (j - 1) / 2;
    return index < model->r.count ? model->r.values[index] : 0;
}

ErrorCode CPLloadInstance(CplModel* model, CplInstance* here, CircuitRecord* circuit)
{
    const int n = here->dimension;
    const bool dc = (circuit->mode & modeAnyDc) != 0;
    CplLineState* a = here->accepted;
    const double h = circuit->stepSize;

    double smallest = CPL_NO_DELAY;
    for (int m = 0; m < n; m++)
        smallest = std::min(smallest, a->delay[m]);
    // A step longer than the smallest delay puts a delayed time inside the step. The load still
    // goes on with the present step; only the limit for later ones drops, for example to 45 ps
    // when the smallest delay is 50 ps.
    if (smallest < h * 1e12) {
        std::fputs("your time step\twas too large for CPL tau.\n", stderr);
        std::fprintf(stderr, "tmax is now set to\t%e.\n", 0.9 * smallest * 1e-12);
        circuit->maxStep = 0.9 * smallest * 1e-12;
    }

    if (dc) {
        double length = here->lengthGiven ? here->length : model->length;
        for (int j = 0; j < n; j++) {
            double resistance = CPLdiagonalResistance(model, n, j) * length;
            // The input row states that the two end currents sum to zero, and the output row that
            // v_in - v_out - R * i_in = 0. The branch currents enter the node equations through
            // the first two stamps. Coupling between lines plays no part in DC.
            CPLline(here, j, CPL_IN_B1)->Re += 1;
            CPLline(here, j, CPL_OUT_B2)->Re += 1;
            CPLline(here, j, CPL_B1_B1)->Re += 1;
            CPLpair(here, j, j, CPL_B1_B2K)->Re += 1;
            CPLpair(here, j, j, CPL_B2_INK)->Re += 1;
            CPLpair(here, j, j, CPL_B2_OUTK)->Re -= 1;
            CPLpair(here, j, j, CPL_B2_B1K)->Re -= resistance;
        }
        return ERR_OK;
    }

    // A failed search is remembered, so later transient loads return the same error before
    // touching the history or printing the messages again.
    if (here->flags & CPL_HISTORY_FAULT)
        return ERR_TIMESTEP_TOO_SMALL;
    if (!(here->flags & CPL_TRANSIENT_READY) || (circuit->mode & initTransient))
        CPLstartTransient(here, circuit);

    std::int64_t n64 = static_cast<std::int64_t>(circuit->currentTime * 1e12);
    // Times are truncated to whole picoseconds, and the step's start is computed as in CPLload, so
    // it matches the time given to the entry accepted there.
    std::int64_t p64 = static_cast<std::int64_t>((circuit->currentTime - h) * 1e12);
    // Truncation or a very short step can place the start before the newest entry. Raising it
    // keeps the start from falling behind the point whose values the in-step interpolation uses.
    p64 = std::max(p64, here->historyLast->time);

    for (int j = 0; j < n; j++) {
        CPLline(here, j, CPL_B1_B1)->Re = -1;
        CPLline(here, j, CPL_B2_B2)->Re = -1;
        CPLline(here, j, CPL_IN_B1)->Re = 1;
        CPLline(here, j, CPL_OUT_B2)->Re = 1;
        for (int k = 0; k < n; k++) {
            // The same value goes into both rows because the line looks alike from either end.
            if (const CplTermSet* set = a->admittance[j][k]) {
                double value = CPLstampValue(set, h);
                CPLpair(here, j, k, CPL_B1_INK)->Re = value;
                CPLpair(here, j, k, CPL_B2_OUTK)->Re = value;
            }
        }
    }

    // Every iteration advances the propagation terms, so it must begin from the accepted values;
    // otherwise a second iteration would advance them twice over one step.
    CPLcopyState(here->tentative, a);
    double ratio[N8] = {};
    bool inStep = false;
    if (ErrorCode error = CPLrightHandSide(here, circuit, h, n64, p64, ratio, &inStep)) {
        here->flags |= CPL_HISTORY_FAULT;
        return error;
    }
    // All delayed values are known, so the two ends of the line need no direct coupling elements
    // in this step. Clearing the flag also keeps the acceptance from adding an in-step share,
    // whatever the ratios still hold.
    if (!inStep) {
        a->inStep = here->tentative->inStep = 0;
        return ERR_OK;
    }
    // The delayed times inside the step: the part of each mode's late
    // sample that the unknowns carry, summed over the modes.
    std::copy(ratio, ratio + N8, a->ratio);
    std::copy(ratio, ratio + N8, here->tentative->ratio);
    here->tentative->inStep = 1;
    for (int j = 0; j < n; j++) {
        for (int k = 0; k < n; k++) {
            // The unknown share of each late sample belongs to the right-hand side of the branch
            // equation, so it changes sign on its way into the matrix. Modes with ratio zero are
            // fully known and add nothing.
            double voltage = 0, current = 0;
            for (int m = 0; m < n; m++) {
                if (!(ratio[m] > 0))
                    continue;
                if (const CplTermSet* set = a->voltagePropagation[j][k][m])
                    voltage -= ratio[m] * CPLstampValue(set, h);
                if (const CplTermSet* set = a->currentPropagation[j][k][m])
                    current -= ratio[m] * CPLstampValue(set, h);
            }
            // Each end's row takes the voltages and currents of the opposite end, with equal
            // values in both directions.
            CPLpair(here, j, k, CPL_B1_OUTK)->Re = voltage;
            CPLpair(here, j, k, CPL_B2_INK)->Re = voltage;
            CPLpair(here, j, k, CPL_B1_B2K)->Re = current;
            CPLpair(here, j, k, CPL_B2_B1K)->Re = current;
        }
    }
    return ERR_OK;
}

} // namespace

ErrorCode CPLload(ModelHeader* head, CircuitRecord* circuit)
{
    const bool dc = (circuit->mode & modeAnyDc) != 0;
    const double gmin = 0.1 * circuit->gmin;
    const std::int64_t p64 = static_cast<std::int64_t>((circuit->currentTime - circuit->stepSize) * 1e12);
    CPLforOwned(head, [&](CplModel*, CplInstance* here) {
        for (int j = 0; j < here->dimension; j++) {
            CPLline(here, j, CPL_IN_IN)->Re += gmin;
            CPLline(here, j, CPL_OUT_OUT)->Re += gmin;
            CPLline(here, j, CPL_OUT_IN)->Re += gmin;
            CPLline(here, j, CPL_IN_OUT)->Re += gmin;
        }
        // Acceptance waits until a transient start has built the history, and is left out while
        // the run is being initialised, because the start then rebuilds the history anyway.
        if (!dc && (here->flags & CPL_TRANSIENT_READY) && !(here->flags & CPL_HISTORY_FAULT) &&
            !(circuit->mode & initTransient))
            CPLaccept(here, circuit, p64);
    });
    ErrorCode result = ERR_OK;
    // The second pass starts only after the first has brought the shared end-node voltages up to
    // date. After the first error the remaining instances are passed over and that error is
    // returned.
    CPLforOwned(head, [&](CplModel* model, CplInstance* here) {
        if (!result)
            result = CPLloadInstance(model, here, circuit);
    });
    return result;
}

ErrorCode CPLloadAc(ModelHeader* head, CircuitRecord*)
{
    // Only the first instance of the first model is named, and an empty name is used when there is
    // none; the refusal itself does not depend on finding one.
    const char* name = head && head->instances ? head->instances->instanceName : "";
    const char* names[] = { name };
    const char* text = "%s: coupled multiconductor lines (CPL) are not supported in AC, noise or distortion "
                       "analysis";
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, text, names);
    // The text is built again with the name in place, as the pending error takes a finished
    // message while the front end receives the format and its names separately.
    std::string message = std::string(name ? name : "") +
                          ": coupled multiconductor lines (CPL) are not supported in AC, noise or distortion analysis";
    set_pending_error(message.c_str(), nullptr);
    return ERR_UNSUPPORTED;
}
