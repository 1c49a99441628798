// The convergence aids of the operating point: gmin stepping and source
// stepping, each in a dynamic (adaptive) and a classic (fixed-step) form.
//
// Every routine leaves diagGmin at gshunt and srcFact at 1 on every way out
// (a guard restores them), so a failed aid never leaves a shunt or a scaled
// supply behind for the next analysis.
#include "circuit/opsolve.h"

#include "circuit/frontend_interface.h"
#include "circuit/newton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void CKTnote(const char* text)
{
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_INFO, text, nullptr);
}

void CKTwarn(const char* text)
{
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_WARNING, text, nullptr);
}

void CKTprintTryingGmin(double gmin)
{
    std::fprintf(stderr, "Trying gmin = %12.4E ", gmin);
    std::fflush(stderr);
}

void CKTprintSupplies(double factor)
{
    std::fprintf(stderr, "Supplies reduced to %8.4f%% ", 100.0 * factor);
    std::fflush(stderr);
}

// Newton with a limit, reporting the iterations it used.
ErrorCode CKTnewtonCounted(CircuitRecord* circuit, int limit, int* used)
{
    int before = circuit->statistics->totalIterations;
    ErrorCode error = CKTnewtonSolve(circuit, limit);
    *used = circuit->statistics->totalIterations - before;
    return error;
}

// Restores the stepping quantities on every way out of an aid.
struct CKTsteppingGuard {
    CircuitRecord* circuit;
    bool sources;
    ~CKTsteppingGuard()
    {
        circuit->diagGmin = circuit->gshunt;
        // The gmin aids pass sources as false and do not touch srcFact, so the caller's value
        // stays.
        if (sources)
            circuit->srcFact = 1.0;
    }
};

// The solution (every unknown) and state vector 0 at the last good step.
struct CKTsnapshot {
    std::vector<double> unknowns;
    std::vector<double> states;

    void save(const CircuitRecord* circuit)
    {
        unknowns.assign(circuit->rhsOld, circuit->rhsOld + circuit->solutionSize);
        if (circuit->stateVectors[0])
            states.assign(circuit->stateVectors[0], circuit->stateVectors[0] + circuit->numStates);
    }
    // Needs an earlier save, since the lengths copied are those of the saved vectors; solutionSize
    // and numStates must not shrink in between.
    void restore(CircuitRecord* circuit) const
    {
        std::copy(unknowns.begin(), unknowns.end(), circuit->rhsOld);
        if (circuit->stateVectors[0])
            std::copy(states.begin(), states.end(), circuit->stateVectors[0]);
    }
};

// The start of a dynamic aid: every unknown and every state at 0.
void CKTclearSolution(CircuitRecord* circuit)
{
    std::fill(circuit->rhsOld, circuit->rhsOld + circuit->solutionSize, 0.0);
    if (circuit->stateVectors[0])
        std::fill(circuit->stateVectors[0], circuit->stateVectors[0] + circuit->numStates, 0.0);
}

} // namespace

// Lowers diagGmin by a ratio that adapts to the iteration count, then solves once more at gshunt.
// That last solve alone decides the result, so the function can still succeed after the loop has
// given up.
ErrorCode CKTgminStepDynamic(int firstMode, CircuitRecord* circuit, int continuationMode, int iterationLimit)
{
    CKTsteppingGuard guard { circuit, false };
    circuit->mode = firstMode;
    CKTnote("Starting dynamic gmin stepping");
    CKTclearSolution(circuit);
    CKTsnapshot saved;
    // Saves the zeroed vectors, so a failure before the first good step has a point to return to.
    saved.save(circuit);

    double factor = circuit->gminfactor;
    // Serves as the last good gmin, although 0.01 itself is not solved. With gminfactor 10 the
    // first try is 0.001; if it fails, factor becomes 10^(1/4) = 1.778 and the next try is 0.01 /
    // 1.778 = 0.00562.
    double previous = 0.01;
    circuit->diagGmin = 0.01 / factor;
    const double target = std::max(circuit->gmin, circuit->gshunt);
    const int itl2 = circuit->itl2;

    for (;;) {
        CKTprintTryingGmin(circuit->diagGmin);
        circuit->nonConverged = 1;
        int used = 0;
        ErrorCode error = CKTnewtonCounted(circuit, itl2, &used);
        if (!error) {
            circuit->mode = continuationMode;
            CKTnote("One successful gmin step");
            if (circuit->diagGmin <= target)
                break;
            saved.save(circuit);
            // With itl2 = 50 the integer limits are 12 and 37: up to 12 iterations enlarges
            // factor, capped at gminfactor, 38 or more takes its square root, and a count in
            // between keeps it.
            if (used <= itl2 / 4)
                factor = std::min(factor * std::sqrt(factor), circuit->gminfactor);
            else if (used > 3 * itl2 / 4)
                factor = std::sqrt(factor);
            previous = circuit->diagGmin;
            // A full step would pass the target, so land on it and record the ratio really taken.
            // With target 1e-12, diagGmin 5e-12 and factor 10, factor becomes 5, and a failure
            // then retries at 5e-12 / 5^(1/4) = 3.34e-12.
            if (target * factor > circuit->diagGmin) {
                circuit->diagGmin = target;
                factor = previous / target;
            } else {
                circuit->diagGmin /= factor;
            }
        } else {
            // With a ratio this close to 1, a retry would hardly differ from the last good value,
            // so the search ends.
            if (factor < 1.00005) {
                CKTwarn("Last gmin step failed");
                break;
            }
            CKTwarn("Further gmin increment");
            factor = std::sqrt(std::sqrt(factor));
            circuit->diagGmin = previous / factor;
            saved.restore(circuit);
        }
    }

    circuit->diagGmin = circuit->gshunt;
    circuit->convergenceAids->lastAttempt = circuit->srcsteps <= 0 ? 1 : 0;
    ErrorCode error = CKTnewtonSolve(circuit, iterationLimit);
    if (error) {
        CKTwarn("Dynamic gmin stepping failed");
    } else {
        CKTnote("Dynamic gmin stepping completed");
        circuit->convergenceAids->lastAttempt = 0;
    }
    return error;
}

// Uses a fixed ratio and neither clears nor saves the solution: the first failure ends the ramp.
// The closing solve at gshunt is made either way and gives the result.
ErrorCode CKTgminStepClassic(int firstMode, int continuationMode, CircuitRecord* circuit, int iterationLimit)
{
    CKTsteppingGuard guard { circuit, false };
    circuit->mode = firstMode;
    CKTnote("Starting gmin stepping");

    circuit->diagGmin = circuit->gshunt == 0.0 ? circuit->gmin : circuit->gshunt;
    // Multiplying up first makes the ramp end on the base value: with gmin 1e-12, gshunt 0,
    // gminfactor 10 and gminsteps 10, it runs from 1e-2 down to 1e-12 in 11 solves.
    for (int i = 0; i < circuit->gminsteps; i++)
        circuit->diagGmin *= circuit->gminfactor;

    for (int i = 0; i <= circuit->gminsteps; i++) {
        CKTprintTryingGmin(circuit->diagGmin);
        circuit->nonConverged = 1;
        if (CKTnewtonSolve(circuit, circuit->itl2)) {
            circuit->diagGmin = circuit->gshunt;
            CKTwarn("gmin step failed");
            break;
        }
        circuit->mode = continuationMode;
        circuit->diagGmin /= circuit->gminfactor;
        CKTnote("One successful gmin step");
    }

    circuit->diagGmin = circuit->gshunt;
    circuit->convergenceAids->lastAttempt = circuit->srcsteps <= 0 ? 1 : 0;
    ErrorCode error = CKTnewtonSolve(circuit, iterationLimit);
    if (error) {
        CKTwarn("gmin stepping failed");
    } else {
        CKTnote("gmin stepping completed");
        circuit->convergenceAids->lastAttempt = 0;
    }
    return error;
}

// Solves with the supplies at 0, then raises srcFact towards 1 in adaptive increments. Success
// needs no closing solve, since the last good point is already at full supply. Failure is reported
// as ERR_ITERATION_LIMIT, whatever code Newton gave.
ErrorCode CKTsourceStepDynamic(int firstMode, CircuitRecord* circuit, int continuationMode)
{
    CKTsteppingGuard guard { circuit, true };
    ConvergenceAids* aids = circuit->convergenceAids;
    const int itl2 = circuit->itl2;
    circuit->mode = firstMode;
    CKTnote("Starting source stepping");
    circuit->srcFact = 0.0;
    CKTclearSolution(circuit);

    double converged = 0.0;
    CKTprintSupplies(circuit->srcFact);
    ErrorCode error = CKTnewtonSolve(circuit, itl2);
    if (error) {
        // The circuit does not solve with every supply at 0: help it with a
        // large gmin, lowered by decades.
        std::fprintf(stderr, "\n");
        // A base of 1e-12 starts at 1e-2, and the eleventh solve is back at 1e-12. If all pass,
        // error is 0 and the source ramp below goes ahead.
        circuit->diagGmin = (circuit->gshunt > 0.0 ? circuit->gshunt : circuit->gmin) * 1e10;
        for (int i = 0; i <= 10; i++) {
            CKTprintTryingGmin(circuit->diagGmin);
            circuit->nonConverged = 1;
            aids->lastAttempt = 1;
            error = CKTnewtonSolve(circuit, itl2);
            if (error) {
                circuit->diagGmin = circuit->gshunt;
                CKTwarn("gmin step failed");
                aids->lastAttempt = 0;
                break;
            }
            circuit->mode = continuationMode;
            circuit->diagGmin /= 10.0;
            CKTnote("One successful gmin step");
        }
        circuit->diagGmin = circuit->gshunt;
    }

    if (!error) {
        CKTsnapshot saved;
        saved.save(circuit);
        CKTnote("One successful source step");
        converged = 0.0;
        double raise = 0.001;
        circuit->srcFact = 0.001;

        while (raise >= 1e-7 && converged < 1.0) {
            CKTprintSupplies(circuit->srcFact);
            aids->lastAttempt = 1;
            int used = 0;
            error = CKTnewtonCounted(circuit, itl2, &used);
            circuit->mode = continuationMode;
            if (!error) {
                converged = circuit->srcFact;
                saved.save(circuit);
                CKTnote("One successful source step");
                // Uses the old raise; the adjustment below takes effect one step later. After an
                // easy solve at 0.001 with raise 0.001, the next factors are 0.002 and then
                // 0.0035.
                circuit->srcFact = converged + raise;
                if (used <= itl2 / 4)
                    raise *= 1.5;
                else if (used > 3 * itl2 / 4)
                    raise *= 0.5;
            } else {
                // The gap is 0 when the last good point itself failed on being solved again, which
                // leaves nothing to fall back on.
                if (circuit->srcFact - converged < 1e-8)
                    break;
                // The next pass solves the last good point again before moving on. Failing at 0.35
                // from 0.30 with raise 0.05 gives raise 0.005 and srcFact 0.30.
                raise = std::min(raise / 10.0, 0.01);
                circuit->srcFact = converged;
                saved.restore(circuit);
            }
            // The clamp yields exactly 1.0, which the equality test after the loop relies on.
            circuit->srcFact = std::min(circuit->srcFact, 1.0);
        }
    }

    circuit->srcFact = 1.0;
    if (converged == 1.0) {
        CKTnote("Source stepping completed");
        return ERR_OK;
    }
    circuit->currentAnalysis = RUNNING_TRANSIENT;
    CKTwarn("source stepping failed");
    return ERR_ITERATION_LIMIT;
}

// Has no backtracking: the first failed solve ends the aid and, unlike in the dynamic form,
// Newton's own code is returned.
ErrorCode CKTsourceStepClassic(int firstMode, CircuitRecord* circuit, int continuationMode)
{
    CKTsteppingGuard guard { circuit, true };
    ConvergenceAids* aids = circuit->convergenceAids;
    circuit->mode = firstMode;
    CKTnote("Starting source stepping");
    for (int i = 0; i <= circuit->srcsteps; i++) {
        // The cast avoids integer division, which would give 0 for every step before the last.
        // With srcsteps 10 the factors are 0, 0.1 and so on up to exactly 1.
        circuit->srcFact = static_cast<double>(i) / circuit->srcsteps;
        aids->lastAttempt = 1;
        ErrorCode error = CKTnewtonSolve(circuit, circuit->itl2);
        circuit->mode = continuationMode;
        if (error) {
            circuit->srcFact = 1.0;
            circuit->currentAnalysis = RUNNING_TRANSIENT;
            CKTwarn("source stepping failed");
            aids->lastAttempt = 0;
            return error;
        }
        CKTnote("One successful source step");
    }
    CKTnote("Source stepping completed");
    circuit->srcFact = 1.0;
    aids->lastAttempt = 0;
    return ERR_OK;
}
