// The complex solution steps of the small-signal analyses and the adjoint
// solve of the noise analysis.
#include "circuit/newton.h"

#include "circuit/matrix.h"
#include "circuit/run.h"
#include "maths/sparse/sparse.h"

#include <utility>

namespace {

// Entry 0 (ground) of every solution vector stays 0.
void CKTclearGroundEntries(CircuitRecord* circuit)
{
    circuit->rhs[0] = 0.0;
    circuit->rhsSpare[0] = 0.0;
    circuit->rhsOld[0] = 0.0;
    circuit->irhs[0] = 0.0;
    circuit->irhsSpare[0] = 0.0;
    circuit->irhsOld[0] = 0.0;
}

// The newest complex solution goes to rhsOld and irhsOld.
void CKTkeepComplexSolution(CircuitRecord* circuit)
{
    // Cleared before the swap, so the solution already has its zero ground entry when it becomes
    // the old one. The swap exchanges pointers: afterwards rhs and irhs refer to the previous
    // buffers, not to the new solution.
    CKTclearGroundEntries(circuit);
    std::swap(circuit->irhs, circuit->irhsOld);
    std::swap(circuit->rhs, circuit->rhsOld);
}

// Factors the matrix with a new pivot order. The request flag is cleared even on failure, so a
// later solve tries the existing order first.
ErrorCode CKTcomplexReorder(CircuitRecord* circuit)
{
    int interchanges = 0;
    ErrorCode error = mat_pivot_complex(circuit->matrix, circuit->pivtol, circuit->pivrel, &interchanges);
    circuit->solverFlags &= ~SOLVER_REORDER_COMPLEX;
    return error;
}

} // namespace

// Runs the loop at most twice: a singular refactorization sets the reorder flag, and the pass with
// the flag set either returns or leaves the loop. The second pass must assemble again because
// factoring overwrote the matrix values. On success the solution is in rhsOld and irhsOld.
ErrorCode CKTacSolve(CircuitRecord* circuit)
{
    CircuitStatistics* statistics = circuit->statistics;
    for (;;) {
        circuit->nonConverged = 0;
        if (ErrorCode error = CKTacAssemble(circuit))
            return error;
        if (circuit->solverFlags & SOLVER_REORDER_COMPLEX) {
            double start = CKTclock();
            ErrorCode error = CKTcomplexReorder(circuit);
            statistics->reorderTime += CKTclock() - start;
            if (error)
                return error;
            break;
        }
        double start = CKTclock();
        sparse_mode_complex(circuit->matrix);
        ErrorCode error = sparse_refactor(circuit->matrix);
        statistics->factorTime += CKTclock() - start;
        if (error == ERR_SINGULAR) {
            circuit->solverFlags |= SOLVER_REORDER_COMPLEX;
            continue;
        }
        if (error)
            return error;
        break;
    }
    double start = CKTclock();
    sparse_solve(circuit->matrix, circuit->rhs, circuit->rhs, circuit->irhs, circuit->irhs);
    statistics->solveTime += CKTclock() - start;
    CKTkeepComplexSolution(circuit);
    return ERR_OK;
}

// Unlike CKTacSolve, this expects the matrix and the right-hand sides to be loaded by the caller,
// and assembles only when the refactorization turns out singular.
ErrorCode CKTdistoSolve(CircuitRecord* circuit)
{
    if (!(circuit->solverFlags & SOLVER_REORDER_COMPLEX)) {
        sparse_mode_complex(circuit->matrix);
        ErrorCode error = sparse_refactor(circuit->matrix);
        if (error == ERR_SINGULAR) {
            // The factors replaced the values: reload the matrix without
            // losing the right-hand sides the analysis has built.
            circuit->solverFlags |= SOLVER_REORDER_COMPLEX;
            std::swap(circuit->rhs, circuit->rhsSpare);
            std::swap(circuit->irhs, circuit->irhsSpare);
            circuit->nonConverged = 0;
            error = CKTacAssemble(circuit);
            // Swapped back before the error is looked at, so the caller's right-hand sides are in
            // place again on failure too.
            std::swap(circuit->rhs, circuit->rhsSpare);
            std::swap(circuit->irhs, circuit->irhsSpare);
            if (error)
                return error;
        } else if (error) {
            return error;
        }
    }
    // Not an else branch: the flag may have been set on entry or by the singular case just above.
    if (circuit->solverFlags & SOLVER_REORDER_COMPLEX) {
        if (ErrorCode error = CKTcomplexReorder(circuit))
            return error;
    }
    sparse_solve(circuit->matrix, circuit->rhs, circuit->rhs, circuit->irhs, circuit->irhs);
    CKTkeepComplexSolution(circuit);
    return ERR_OK;
}

// Solves the transposed system with the factors already in the matrix, so a successful
// factorization must come first. The result stays in rhs and irhs without a swap, which leaves the
// solution in rhsOld and irhsOld intact. The returned pointer is rhs itself, and the next solve
// overwrites it.
double* CKTnoiseAdjointSolve(CircuitRecord* circuit, int positiveEquation, int negativeEquation)
{
    for (int i = 0; i < circuit->solutionSize; i++) {
        circuit->rhs[i] = 0.0;
        circuit->irhs[i] = 0.0;
    }
    circuit->rhs[positiveEquation] = 1.0;
    circuit->rhs[negativeEquation] = -1.0;
    sparse_solve_transposed(circuit->matrix, circuit->rhs, circuit->rhs, circuit->irhs, circuit->irhs);
    // An output taken against ground puts its 1 or -1 into entry 0, which has to be 0 again for
    // readers of the result.
    circuit->rhs[0] = 0.0;
    circuit->irhs[0] = 0.0;
    return circuit->rhs;
}
