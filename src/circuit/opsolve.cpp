// The operating-point strategy and the run operation of "OP".
#include "circuit/opsolve.h"

#include "circuit/codemodel.h"
#include "circuit/frontend_interface.h"
#include "circuit/newton.h"
#include "circuit/run.h"
#include "circuit/task.h"
#include "circuit/util/memory.h"

#include <cstdio>

// Looks for a DC solution by falling through a ladder of methods until one succeeds, and drives
// that search for the OP analysis. OPrun opens the output plot before solving, then reloads the
// devices at the solution, writes one point and closes the plot. The circuit's mode word carries
// the phase between these steps, so it is set before the plain Newton solve and again before the
// final load.
ErrorCode CKTsolveOperatingPoint(int iterationLimit, CircuitRecord* circuit, int firstMode, int continuationMode)
{
    ConvergenceAids* aids = circuit->convergenceAids;
    // Nothing tried (noopiter without any stepping) is a failure.
    ErrorCode result = ERR_IMPOSSIBLE;
    circuit->mode = firstMode;

    if (!(circuit->circuitFlags & CIRCUIT_NOOPITER)) {
        // The flag is 1 only when no stepping can follow: with both counts at 0 it is 1, with
        // gminsteps 1 and srcsteps 0 it is 0.
        aids->lastAttempt = (circuit->gminsteps <= 0 && circuit->srcsteps <= 0) ? 1 : 0;
        result = CKTnewtonSolve(circuit, iterationLimit);
        if (!result)
            return ERR_OK;
    }
    if (circuit->gminsteps > 0) {
        if (circuit->gminsteps == 1)
            result = CKTgminStepDynamic(firstMode, circuit, continuationMode, iterationLimit);
        else
            result = CKTgminStepClassic(firstMode, continuationMode, circuit, iterationLimit);
        if (!result)
            return ERR_OK;
    }
    if (circuit->srcsteps > 0) {
        if (circuit->srcsteps == 1)
            result = CKTsourceStepDynamic(firstMode, circuit, continuationMode);
        else
            result = CKTsourceStepClassic(firstMode, circuit, continuationMode);
    }
    aids->lastAttempt = 0;
    return result;
}

ErrorCode OPrun(CircuitRecord* circuit, int reset)
{
    (void)reset;
    mif_call_context.analysisKind = MIF_ANALYSIS_DC;
    mif_call_context.analysisInit = 1;

    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    void* plot = nullptr;
    JobHeader* job = circuit->currentJob;
    // This value stands when there is no front end or no plotBegin, so past the error check below
    // activeFrontEnd cannot be null.
    ErrorCode error = ERR_UNSUPPORTED;
    if (activeFrontEnd && activeFrontEnd->plotBegin)
        error = activeFrontEnd->plotBegin(
            circuit, job, job ? job->name : nullptr, nullptr, IF_REAL, count, names, IF_REAL, &plot);
    mem_release(names);
    if (error)
        return error;

    // Taken before the solve, because CKTsolveOperatingPoint overwrites the mode word; the bit
    // must reach both solve modes and the final load.
    const int uic = circuit->mode & useInitialConditions;
    error = CKTmixedOperatingPoint(
        circuit, circuit->itl1, modeDcOp | initJunction | uic, modeDcOp | initFloating | uic, 1);
    if (error) {
        std::printf("\nDC solution failed -\n");
        CKTprintLastVoltages(circuit);
        std::fflush(stdout);
        return error;
    }

    // One more load lets the devices keep their small-signal parameters.
    circuit->mode = modeDcOp | initSmallSignal | uic;
    ErrorCode result = CKTassemble(circuit);

    CKTwritePoint(circuit, plot, 0.0);
    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(plot);
    return result;
}
