// The Newton-Raphson iteration with its initialisation-mode transitions,
// node damping and convergence test.
#include "circuit/newton.h"

#include "circuit/frontend_interface.h"
#include "circuit/matrix.h"
#include "circuit/run.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int CKT_MINIMUM_ITERATIONS = 100;

// Node damping: a largest rise above this many volts scales the whole
// update down, but never below the smallest factor.
constexpr double CKT_DAMPING_STEP = 10.0;
constexpr double CKT_DAMPING_MINIMUM = 0.1;

// State vector 0 as it was before the solve, kept for node damping. The
// buffer only grows, so an iteration allocates nothing once it is large
// enough.
std::vector<double> dampingStates;

void CKTsetInitState(CircuitRecord* circuit, int state)
{
    circuit->mode = (circuit->mode & ~initStateMask) | state;
}

void CKTreportSingular(CircuitRecord* circuit, ErrorCode error)
{
    int row = 0;
    int column = 0;
    if (error == ERR_SINGULAR)
        sparse_singular_position(circuit->matrix, &row, &column);
    const char* names[2] = { CKTnameOfNode(circuit, row), CKTnameOfNode(circuit, column) };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_WARNING, "singular matrix:  check nodes %s and %s\n", names);
}

bool CKTdampingApplies(const CircuitRecord* circuit, int iteration)
{
    return (circuit->optionFlags & OPTION_NODEDAMPING) && (circuit->mode & (modeDcOp | modeTransientOp))
        && iteration > 1;
}

// Scales the change of every unknown and of state vector 0 when the largest
// rise of a node voltage exceeds the damping step.
void CKTdampNodes(CircuitRecord* circuit)
{
    double largestRise = 0.0;
    for (NodeRecord* node = circuit->nodeList->next; node; node = node->next) {
        if (node->kind != NODE_VOLTAGE || node->equation >= circuit->solutionSize)
            continue;
        double rise = circuit->rhs[node->equation] - circuit->rhsOld[node->equation];
        largestRise = std::max(largestRise, rise);
    }
    if (largestRise <= CKT_DAMPING_STEP)
        return;
    double factor = std::max(CKT_DAMPING_STEP / largestRise, CKT_DAMPING_MINIMUM);
    for (NodeRecord* node = circuit->nodeList->next; node; node = node->next) {
        int i = node->equation;
        if (i >= circuit->solutionSize)
            continue;
        circuit->rhs[i] = circuit->rhsOld[i] + factor * (circuit->rhs[i] - circuit->rhsOld[i]);
    }
    double* states = circuit->stateVectors[0];
    for (int i = 0; states && i < circuit->numStates; i++)
        states[i]
            = dampingStates[static_cast<size_t>(i)] + factor * (states[i] - dampingStates[static_cast<size_t>(i)]);
}

} // namespace

ErrorCode CKTnewtonSolve(CircuitRecord* circuit, int iterationLimit)
{
    // Initial conditions instead of an operating point: load once, so the
    // devices take their starting values, and solve nothing.
    if ((circuit->mode & modeTransientOp) && (circuit->mode & useInitialConditions)) {
        std::swap(circuit->rhs, circuit->rhsOld);
        return CKTassemble(circuit);
    }
    if (circuit->solverFlags & SOLVER_NO_VECTORS) {
        if (ErrorCode error = CKTsolverVectorsInit(circuit))
            return error;
    }

    CircuitStatistics* statistics = circuit->statistics;
    int limit = std::max(iterationLimit, CKT_MINIMUM_ITERATIONS);
    bool nodesetPass = false;

    for (int iteration = 1;; iteration++) {
        circuit->nonConverged = 0;
        // Each timing starts from the read that closed the one before.
        double clock;
        if (ErrorCode error = CKTassembleTimed(circuit, &clock))
            return error;

        if (!(circuit->solverFlags & SOLVER_PREORDERED)) {
            sparse_mna_preorder(circuit->matrix);
            if (ErrorCode error = sparse_error(circuit->matrix))
                return error;
            circuit->solverFlags |= SOLVER_PREORDERED;
            clock = CKTclock();
        }
        if ((circuit->mode & initJunction) || ((circuit->mode & initTransient) && iteration == 1))
            circuit->solverFlags |= SOLVER_REORDER;
        // The transient's first reordering orders afresh when the order of
        // the operating point followed its values.
        if ((circuit->mode & initTransient) && iteration == 1) {
            mat_strip_value_order(circuit->matrix);
            clock = CKTclock();
        }

        if (circuit->solverFlags & SOLVER_REORDER) {
            double start = clock;
            ErrorCode error = mat_pivot_gmin(circuit->matrix, circuit->pivtol, circuit->pivrel, circuit->diagGmin);
            clock = CKTclock();
            statistics->reorderTime += clock - start;
            if (error) {
                CKTreportSingular(circuit, error);
                statistics->totalIterations += iteration;
                return error;
            }
            circuit->solverFlags &= ~SOLVER_REORDER;
        } else {
            double start = clock;
            ErrorCode error = mat_factor_gmin(circuit->matrix, circuit->diagGmin);
            clock = CKTclock();
            statistics->factorTime += clock - start;
            if (error == ERR_SINGULAR) {
                // Assemble again and reorder in the next iteration.
                circuit->solverFlags |= SOLVER_REORDER;
                continue;
            }
            if (error) {
                statistics->totalIterations += iteration;
                return error;
            }
        }

        bool damping = CKTdampingApplies(circuit, iteration);
        if (damping && circuit->numStates > 0 && circuit->stateVectors[0]) {
            if (dampingStates.size() < static_cast<size_t>(circuit->numStates))
                dampingStates.resize(static_cast<size_t>(circuit->numStates));
            std::copy(circuit->stateVectors[0], circuit->stateVectors[0] + circuit->numStates, dampingStates.begin());
            clock = CKTclock();
        }

        // An iteration whose loads left it converged tests its unknowns as
        // the back substitution finishes them (-1: not tested there).
        const bool testing = !circuit->nonConverged && iteration != 1 && iteration <= limit;
        int moved = -1;
        double start = clock;
        if (testing)
            moved = CKTsolveTesting(circuit);
        else
            sparse_solve(circuit->matrix, circuit->rhs, circuit->rhs, nullptr, nullptr);
        statistics->solveTime += CKTclock() - start;
        circuit->rhs[0] = 0.0;
        circuit->rhsSpare[0] = 0.0;
        circuit->rhsOld[0] = 0.0;

        if (iteration > limit) {
            statistics->totalIterations += iteration;
            set_pending_error("Too many iterations without convergence", nullptr);
            return ERR_ITERATION_LIMIT;
        }

        if (circuit->nonConverged || iteration == 1)
            circuit->nonConverged = 1;
        else
            circuit->nonConverged = moved >= 0 ? CKTnewtonConvergedAfter(circuit, moved) : CKTnewtonConverged(circuit);

        if (damping && circuit->nonConverged)
            CKTdampNodes(circuit);

        switch (circuit->mode & initStateMask) {
        case initFloating:
            if ((circuit->mode & modeAnyDc) && (circuit->circuitFlags & CIRCUIT_NODESETS) && nodesetPass) {
                // One more iteration with the nodesets released.
                circuit->nonConverged = 1;
                nodesetPass = false;
            }
            if (circuit->nonConverged == 0) {
                statistics->totalIterations += iteration;
                return ERR_OK;
            }
            break;
        case initJunction:
            circuit->solverFlags |= SOLVER_REORDER;
            CKTsetInitState(circuit, initFixed);
            break;
        case initFixed:
            if (circuit->nonConverged == 0)
                CKTsetInitState(circuit, initFloating);
            nodesetPass = true;
            break;
        case initSmallSignal: CKTsetInitState(circuit, initFloating); break;
        case initTransient:
            if (iteration == 1)
                circuit->solverFlags |= SOLVER_REORDER;
            CKTsetInitState(circuit, initFloating);
            break;
        case initPredictor: CKTsetInitState(circuit, initFloating); break;
        default: statistics->totalIterations += iteration; return ERR_IMPOSSIBLE;
        }

        std::swap(circuit->rhs, circuit->rhsOld);
    }
}

namespace {

// The unknowns' tolerances: the shortcut of a move within the absolute
// tolerance holds with a relative part that is not negative and absolute
// parts that are finite.
bool CKTtoleranceShortcut(const CircuitRecord* circuit)
{
    return circuit->reltol >= 0.0 && std::isfinite(circuit->vntol) && std::isfinite(circuit->abstol);
}

int CKTequationsEnd(const CircuitRecord* circuit)
{
    return std::min({ circuit->nextEquation, circuit->nodeIndexCapacity, circuit->solutionSize });
}

} // namespace

int CKTsolveTesting(CircuitRecord* circuit)
{
    if (!circuit->nodeByEquation || !circuit->equationKinds || !CKTtoleranceShortcut(circuit)) {
        sparse_solve(circuit->matrix, circuit->rhs, circuit->rhs, nullptr, nullptr);
        return -1;
    }
    static_assert(CKT_EQUATION_NONE == 0 && CKT_EQUATION_VOLTAGE == 1 && CKT_EQUATION_OTHER == 2);
    SparseMoveTest test { circuit->rhsOld, circuit->equationKinds, { 0.0, circuit->vntol, circuit->abstol },
                          circuit->reltol, CKTequationsEnd(circuit) };
    return sparse_solve_watching(circuit->matrix, circuit->rhs, circuit->rhs, &test);
}

int CKTnewtonConverged(CircuitRecord* circuit)
{
    // The first unknown, in list order, that moved by more than its
    // tolerance is the trouble node. The kinds come from the compact array
    // made with the solution vectors (the node records only without it).
    NodeRecord* const* byEquation = circuit->nodeByEquation;
    const unsigned char* kinds = circuit->equationKinds;
    const double* rhs = circuit->rhs;
    const double* rhsOld = circuit->rhsOld;
    const double reltol = circuit->reltol;
    const double vntol = circuit->vntol;
    const double abstol = circuit->abstol;
    int end = CKTequationsEnd(circuit);
    // A move within the absolute tolerance passes whatever the relative
    // part adds (a sum with a non-negative term rounds to no less), so the
    // product need not be formed: most unknowns of a large circuit barely
    // move, and a product of tiny (subnormal) values is slow.
    const bool shortcut = CKTtoleranceShortcut(circuit);
    int moved = 0;
    for (int i = 1; byEquation && i < end; i++) {
        const unsigned char kind = kinds ? kinds[i] : CKTequationKind(byEquation[i]);
        if (kind == CKT_EQUATION_NONE)
            continue;
        double now = rhs[i];
        double before = rhsOld[i];
        if (shortcut && std::fabs(now - before) <= (kind == CKT_EQUATION_VOLTAGE ? vntol : abstol))
            continue;
        double tolerance = reltol * std::max(std::fabs(now), std::fabs(before)) + (kind == CKT_EQUATION_VOLTAGE ? vntol : abstol);
        // Written so that a NaN (or an infinity on both sides) counts as
        // moved: such a solution never passes for a converged one.
        if (!(std::fabs(now - before) <= tolerance)) {
            moved = i;
            break;
        }
    }
    return CKTnewtonConvergedAfter(circuit, moved);
}

int CKTnewtonConvergedAfter(CircuitRecord* circuit, int moved)
{
    if (moved) {
        circuit->troubleNode = moved;
        circuit->troubleInstance = nullptr;
        return 1;
    }
    // A device's own check raises nonConverged (and names itself in
    // troubleInstance); that count is the answer, not the plain result of
    // the pass, or a device could never hold the iteration back.
    int result = CKTdevicesConverged(circuit);
    if (!result)
        result = circuit->nonConverged;
    if (result)
        circuit->troubleNode = 0;
    return result;
}

ErrorCode CKTdevicesConverged(CircuitRecord* circuit)
{
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!head || !kind || !kind->convCheck)
            continue;
        if (ErrorCode error = kind->convCheck(head, circuit))
            return error;
        if (circuit->nonConverged)
            return ERR_OK;
    }
    return ERR_OK;
}
