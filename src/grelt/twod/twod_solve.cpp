// The equilibrium and bias solves of a two-dimensional device and the
// damped Newton iteration they share.
#include "grelt/twod/twod_solve.h"

#include "circuit/util/memory.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/integration.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_geometry.h"
#include "maths/sparse/sparse.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// This counts residual tests, not iterations. A test is made only in an iteration whose update has
// already passed TWOupdateSmall.
constexpr int TWO_RESIDUAL_CHECKS = 5;
// Ten tries take the step factor through 1/2, 1/3, 1/5, 1/8 and on to 1/144 before TWOdampStep
// gives up.
constexpr int TWO_DAMPING_TRIES = 10;
constexpr double TWO_DAMPING_THRESHOLD = 0.1;
// From the second residual test of a DC bias solve on, a residual below this multiple of abstol is
// accepted. With an abstol of 1e-12 that is 1e-9.
constexpr double TWO_RESIDUAL_ACCEPT = 1000.0;

// The operations of the system in use.
struct TwoSystem {
    void (*setup)(TwoDimDevice*);
    void (*load)(TwoDimDevice*, bool, const IntegrationInfo*);
    // Called where only the residual is wanted and no factorisation follows: at a trial point of
    // the damping, in a residual test and after negative densities were clipped.
    void (*rhsLoad)(TwoDimDevice*, bool, const IntegrationInfo*);
    // Called by TWObiasSolve once the iteration has converged and the node values are up to date.
    void (*terms)(TwoDimDevice*, bool, bool, const IntegrationInfo*);
};

// The potential-only functions take neither a transient flag nor integration data, so these
// adapters drop them to fit the signatures of the table.
void TWOpoissonLoadOf(TwoDimDevice* d, bool, const IntegrationInfo*) { TWOpoissonLoad(d); }
void TWOpoissonRhsLoadOf(TwoDimDevice* d, bool, const IntegrationInfo*) { TWOpoissonRhsLoad(d); }
void TWOpoissonTermsOf(TwoDimDevice* d, bool, bool, const IntegrationInfo*) { TWOpoissonTerms(d); }

constexpr TwoSystem twoPoissonSystem = {TWOpoissonJacobianSetup, TWOpoissonLoadOf, TWOpoissonRhsLoadOf,
                                        TWOpoissonTermsOf};
constexpr TwoSystem twoFullSystem = {TWOfullJacobianSetup, TWOfullLoad, TWOfullRhsLoad, TWOfullTerms};
constexpr TwoSystem twoElecSystem = {TWOelecJacobianSetup, TWOelecLoad, TWOelecRhsLoad, TWOelecTerms};
constexpr TwoSystem twoHoleSystem = {TWOholeJacobianSetup, TWOholeLoad, TWOholeRhsLoad, TWOholeTerms};

// The choice is read from the global settings at each call. A kept matrix was laid out by the
// setup of one system, so oneCarrier must not change while a bias system is in place.
const TwoSystem& TWObiasSystem()
{
    switch (numericalSettings.oneCarrier) {
    case 301: return twoElecSystem;
    case 302: return twoHoleSystem;
    default: return twoFullSystem;
    }
}

const TwoSystem& TWOsystemInUse(const TwoDimDevice* device)
{
    // poissonOnly is set when a solve builds its system, so the functions chosen here fit the
    // vectors and the matrix that exist.
    return device->poissonOnly ? twoPoissonSystem : TWObiasSystem();
}

// Calls visit(node, element) for every node with the element that owns it.
template <typename Visit>
void TWOforOwnedNodes(TwoDimDevice* device, Visit visit)
{
    // Neighbouring elements share their corner nodes. The ownsNode flag picks one of them, so a
    // visitor that sums or changes a node does so once. The elements are numbered from 1.
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        for (int c = 0; c < 4; ++c)
            if (e->ownsNode[c])
                visit(e->corner[c], e);
    }
}

// Entries are zeroed and indexed by equation number from 1. Slot 0 stands for "no equation", so
// the size passed in is the number of equations plus one.
double* TWOnewVector(int size)
{
    if (size <= 0)
        return nullptr;
    // Released by TWOdestroy and by a switch of system with delete[].
    double* v = new (std::nothrow) double[std::size_t(size)]();
    if (!v) {
        std::fprintf(stderr, "Out of Memory\n");
        std::exit(1);
    }
    return v;
}

void TWOreleaseSystem(TwoDimDevice* device, bool withWork2)
{
    // The equilibrium system allocates the first four vectors but not work2, so on the way from
    // equilibrium to bias work2 is left alone. The pointers become null to keep a second release
    // harmless.
    double** vectors[] = {&device->solution, &device->update, &device->work, &device->rhs, &device->work2};
    for (double** v : vectors) {
        if (v == &device->work2 && !withWork2)
            continue;
        delete[] *v;
        *v = nullptr;
    }
    sparse_destroy(device->matrix);
    device->matrix = nullptr;
}

double TWOnorm(const TwoDimDevice* device) { return maxNorm(device->rhs, device->numEqns); }

// With reltol 1e-3, x = 2 and delta = 0.001 the bound is 1e-3 * 2.001 + abstol, a little above
// 0.002, and the entry passes. Near x = 0 abstol alone decides.
bool TWOvaluePasses(double x, double delta, double reltol, double abstol)
{
    // Written so that a NaN fails.
    return std::fabs(delta) <= reltol * std::fmax(std::fabs(x), std::fabs(x + delta)) + abstol;
}

// Node values from the solution; the carrier a one-carrier system does not
// solve for follows the potential.
void TWOsolutionToNodes(TwoDimDevice* device, bool toStates)
{
    const double* solution = device->solution;
    // Without state vectors there is nothing to store into, and toStates has no effect.
    double* state = device->devStates ? device->devStates[0] : nullptr;
    const int oneCarrier = numericalSettings.oneCarrier;
    TWOforOwnedNodes(device, [&](TwoDimNode* node, const TwoDimElement* e) {
        // Contact nodes hold boundary values and not unknowns, so their values stay as they are.
        if (node->kind == TWO_KIND_CONTACT)
            return;
        node->psi = solution[node->eqnPsi];
        const bool semiconductor = e->kind == TWO_KIND_SEMICONDUCTOR;
        if (semiconductor) {
            // The potential above the reference gives the missing carrier. At x = 2 a hole-only
            // system gets n = 7.39 niEff, and an electron-only system gets p = 0.135 niEff.
            const double x = node->psi - e->material->refPsi;
            node->n = oneCarrier == 302 ? node->niEff * std::exp(x) : solution[node->eqnN];
            node->p = oneCarrier == 301 ? node->niEff * std::exp(-x) : solution[node->eqnP];
        }
        if (!toStates || !state)
            return;
        state[node->stateBase + TWO_NODE_PSI] = node->psi;
        if (semiconductor) {
            state[node->stateBase + TWO_NODE_N] = node->n;
            state[node->stateBase + TWO_NODE_P] = node->p;
        }
    });
}

// Negative densities of the solution become 0 (in a transient the
// iteration stops instead): true when there was one.
bool TWOclipNegative(TwoDimDevice* device, bool transient, bool* stop)
{
    double* solution = device->solution;
    // A carrier without an equation has the number 0. With this slot at zero the loop below reads
    // it as not negative and passes it over without a test of its own.
    solution[0] = 0.0;
    bool found = false;
    TWOforOwnedNodes(device, [&](TwoDimNode* node, const TwoDimElement*) {
        for (int eqn : {node->eqnN, node->eqnP}) {
            if (!(solution[eqn] < 0.0))
                continue;
            found = true;
            // The negative value stays in the vector here. The iteration sees the flag and leaves
            // its loop unconverged.
            if (transient)
                *stop = true;
            else
                solution[eqn] = 0.0;
        }
    });
    return found;
}

void TWOprintResidual(TwoDimDevice* device)
{
    const GLOBvalues& g = currentGlobals;
    if (device->poissonOnly) {
        // The factor 1e-4 turns a value per centimetre into one per micrometre.
        std::printf("Residual: %11.4e C/um poisson\n", device->rhsNorm * g.EpsNorm * g.VNorm * 1e-4);
        return;
    }
    double* rhs = device->rhs;
    // Nodes without some equation read slot 0, so a leftover value there would enter the maxima.
    rhs[0] = 0.0;
    double poisson = 0.0;
    double continuity = 0.0;
    TWOforOwnedNodes(device, [&](TwoDimNode* node, const TwoDimElement*) {
        poisson = std::fmax(poisson, std::fabs(rhs[node->eqnPsi]));
        continuity = std::fmax(continuity, std::fmax(std::fabs(rhs[node->eqnN]), std::fabs(rhs[node->eqnP])));
    });
    std::printf("Residual: %11.4e C/um poisson, %11.4e A/um continuity\n", poisson * g.EpsNorm * g.VNorm * 1e-4,
                continuity * g.JNorm * g.LNorm * 1e-4);
}

struct TwoNewtonTimes {
    double load, factor, solve, update, check;
    double firstFactor;  // the factor time after the first iteration
};

}  // namespace

// An equilibrium system from an earlier call is used again, while a bias or small-signal one is
// freed and replaced. The guess is written anew in either case, so an earlier solution is not the
// starting point.
void TWOequilSolve(TwoDimDevice* device)
{
    const double start = oneElapsedSeconds();
    bool newMatrix = false;
    switch (device->solverState) {
    case TWO_SOLVER_BIAS:
    case TWO_SOLVER_SMALL_SIGNAL:
        TWOreleaseSystem(device, true);
        [[fallthrough]];
    case TWO_SOLVER_NONE: {
        device->poissonOnly = 1;
        device->numEqns = device->poissonSize - 1;
        device->solution = TWOnewVector(device->poissonSize);
        device->update = TWOnewVector(device->poissonSize);
        device->work = TWOnewVector(device->poissonSize);
        device->rhs = TWOnewVector(device->poissonSize);
        ErrorCode error = ERR_OK;
        device->matrix = sparse_create(device->numEqns, false, &error);
        if (error == ERR_NO_MEMORY) {
            std::printf("TWOequilSolve: Out of Memory\n");
            std::exit(-1);
        }
        sparse_mode_real(device->matrix);
        TWOpoissonJacobianSetup(device);
        // This count is taken before the first factorisation, so it leaves out the fill-ins, which
        // are counted after the iteration.
        device->poissonElements = sparse_element_count(device->matrix);
        device->poissonFillIns = 0;
        newMatrix = true;
        break;
    }
    case TWO_SOLVER_EQUILIBRIUM:
        break;
    default:
        std::fprintf(stderr, "Panic: Unknown solver type in equil solution.\n");
        std::exit(-1);
    }
    // The state tells which vectors and matrix exist, not whether they hold a solution, so it is
    // set before the iteration and stands even if that fails.
    device->solverState = TWO_SOLVER_EQUILIBRIUM;
    TWOequilGuess(device);
    const double setup = oneElapsedSeconds() - start;

    TWOnewtonIteration(device, numericalSettings.itlim, newMatrix, false, nullptr);
    const double t1 = oneElapsedSeconds();
    // Fill-ins appear when the matrix is factored, so they can be counted only now. A matrix kept
    // from an earlier call had its count taken then.
    if (newMatrix)
        device->poissonFillIns = sparse_fillin_count(device->matrix);
    if (device->converged) {
        // Only a converged potential becomes psiEquil, which the state output lists as equ.psi.
        // After a failed solve the nodes keep their earlier psiEquil.
        TWOpoissonTerms(device);
        TWOforOwnedNodes(device, [](TwoDimNode* node, const TwoDimElement*) { node->psiEquil = node->psi; });
    } else {
        std::printf("TWOequilSolve: No Convergence\n");
    }
    if (SolverStatistics* s = device->statistics) {
        s->setupTime[STAT_SETUP] += setup;
        s->miscTime[STAT_SETUP] += oneElapsedSeconds() - t1;
    }
}

// Only a newly built system takes its start from the nodes. In the bias and small-signal states
// the solution vector left by the last solve is the start, so a caller that has changed the nodes
// must run TWOnodesToSolution for the change to count.
void TWObiasSolve(TwoDimDevice* device, int limit, bool transient, const IntegrationInfo* info)
{
    const double start = oneElapsedSeconds();
    bool newMatrix = false;
    const TwoSystem& system = TWObiasSystem();
    switch (device->solverState) {
    case TWO_SOLVER_EQUILIBRIUM:
        TWOreleaseSystem(device, false);
        [[fallthrough]];
    case TWO_SOLVER_NONE: {
        device->poissonOnly = 0;
        device->numEqns = device->fullSize - 1;
        for (double** v : {&device->solution, &device->update, &device->work, &device->rhs, &device->work2})
            *v = TWOnewVector(device->fullSize);
        ErrorCode error = ERR_OK;
        device->matrix = sparse_create(device->numEqns, true, &error);
        if (error == ERR_NO_MEMORY) {
            std::printf("TWObiasSolve: Out of Memory\n");
            std::exit(-1);
        }
        sparse_mode_real(device->matrix);
        system.setup(device);
        device->fullElements = sparse_element_count(device->matrix);
        device->fullFillIns = 0;
        // The new vector is all zeros. This copy makes the iteration start from the values in the
        // nodes, such as those of an equilibrium solve or of a loaded state file.
        TWOnodesToSolution(device);
        newMatrix = true;
        break;
    }
    case TWO_SOLVER_SMALL_SIGNAL:
        // The small-signal state keeps the vectors and the matrix of the bias system, so nothing
        // is rebuilt and only the arithmetic goes back to real numbers.
        sparse_mode_real(device->matrix);
        break;
    case TWO_SOLVER_BIAS:
        break;
    default:
        std::fprintf(stderr, "Panic: Unknown solver type in bias solution.\n");
        std::exit(-1);
    }
    device->solverState = TWO_SOLVER_BIAS;
    const double setup = oneElapsedSeconds() - start;

    TWOnewtonIteration(device, limit, newMatrix, transient, info);
    const double t1 = oneElapsedSeconds();
    if (newMatrix)
        device->fullFillIns = sparse_fillin_count(device->matrix);
    if (device->converged) {
        // The nodes receive the solution before the terms are computed. The state vectors are not
        // written on this path.
        TWOsolutionToNodes(device, false);
        system.terms(device, false, transient, info);
    } else if (limit > 1) {
        // The last iterate of a failed longer solve is not copied to the nodes here, in contrast
        // to the short solve below.
        std::printf("TWObiasSolve: No Convergence\n");
    } else {
        // The last step of a short solve stands, in the nodes and the states.
        TWOsolutionToNodes(device, true);
    }
    if (SolverStatistics* s = device->statistics) {
        const int column = transient ? STAT_TRAN : STAT_DC;
        s->setupTime[column] += setup;
        s->miscTime[column] += oneElapsedSeconds() - t1;
    }
}

// One pass loads the matrix and residual, factors, solves for the update, damps it where allowed,
// adds it and tests the result. The outcome is left in converged, iteration and rhsNorm of the
// device. The stop flag ends the loop unconverged after a failed factorisation, a failed damping,
// too many residual tests or a negative density in a transient.
void TWOnewtonIteration(TwoDimDevice* device, int limit, bool newMatrix, bool transient, const IntegrationInfo* info)
{
    const int debug = transient ? numericalSettings.tranDebug2D : numericalSettings.dcDebug2D;
    const bool poisson = device->poissonOnly != 0;
    const TwoSystem& system = TWOsystemInUse(device);
    device->converged = 0;
    device->iteration = 0;
    bool stop = false;
    bool negative = false;
    int checks = 0;
    TwoNewtonTimes t{};
    if (debug) {
        std::printf(poisson ? "Equilibrium Solution:\n" : "Bias Solution:\n");
        std::printf("Iteration  RHS Norm\n");
    }
    double* solution = device->solution;
    const int size = device->numEqns;
    // The count is compared before it is raised, so a limit of 0 gives one iteration and a limit
    // of 1 gives two. As the first makes no convergence test, a limit of 0 ends unconverged.
    while (!device->converged && device->iteration <= limit && !stop) {
        device->iteration += 1;
        double mark = oneElapsedSeconds();
        system.load(device, transient, info);
        device->rhsNorm = TWOnorm(device);
        double now = oneElapsedSeconds();
        t.load += now - mark;
        if (debug)
            std::printf("%7d   %11.4e%s\n", device->iteration - 1, device->rhsNorm,
                        negative ? "   negative conc encountered" : "");
        // Cleared once printed, so that the remark marks only the iteration that follows a
        // clipping.
        negative = false;

        mark = now;
        // This is false only at the first factorisation of a new matrix. There is no kept order to
        // replace then, so a singular result is final.
        const bool ordered = !newMatrix || device->iteration > 1;
        ErrorCode code = sparse_refactor(device->matrix);
        if (code == ERR_SINGULAR && ordered) {
            // A pivot of the kept order vanished at this point: load again and
            // let the pivot search order the matrix anew from that step.
            system.load(device, transient, info);
            code = sparse_pivot_factor(device->matrix, 0.0, 0.0);
        }
        now = oneElapsedSeconds();
        t.factor += now - mark;
        // If the first factorisation takes 5 ms and the second 2 ms, firstFactor is 5 and factor
        // is 7. The ordering time is 5 - (7 - 5) = 3, and the factor time left is 4, or 2 for each
        // of the two.
        if (newMatrix && device->iteration == 1) {
            t.firstFactor = t.factor;
        } else if (newMatrix && device->iteration == 2) {
            // The first factorisation also ordered the matrix: its excess over
            // the second one is the ordering time.
            const double order = t.firstFactor - (t.factor - t.firstFactor);
            if (device->statistics)
                device->statistics->orderTime[poisson ? STAT_SETUP : STAT_DC] += order;
            t.factor -= order;
            // Clearing the flag keeps the split from being made again in later iterations.
            newMatrix = false;
        }
        // A failed factorisation leaves no usable update, so the solution keeps the values it had
        // before this iteration.
        if (reportLUFailure(code)) {
            if (code == ERR_SINGULAR) {
                int row = 0, column = 0;
                sparse_singular_position(device->matrix, &row, &column);
                std::printf("*****  singular at (%d,%d)\n", row, column);
            }
            device->converged = 0;
            stop = true;
            continue;
        }
        mark = now;
        sparse_solve(device->matrix, device->rhs, device->update, nullptr, nullptr);
        now = oneElapsedSeconds();
        t.solve += now - mark;

        mark = now;
        // The cheap conditions stand first because TWOdampStep loads the residual at least once
        // and rewrites the update. It puts the solution back and scales the update, so the
        // addition below serves damped and full steps alike. A solve with a limit of 0 takes the
        // full step.
        if (!poisson && limit >= 1 && !transient && device->rhsNorm > TWO_DAMPING_THRESHOLD &&
            TWOdampStep(device, false, info)) {
            device->converged = 0;
            // No step factor tried was good enough. The solution is the one from before this
            // iteration, and the update has been scaled to zero.
            stop = true;
            t.update += oneElapsedSeconds() - mark;
            continue;
        }
        const double* update = device->update;
        for (int i = 1; i <= size; ++i)
            solution[i] += update[i];
        now = oneElapsedSeconds();
        t.update += now - mark;

        mark = now;
        // The solution already contains the update here. Leaving out the first iteration means
        // that a solve needs at least two to converge.
        if (device->iteration > 1)
            device->converged = TWOupdateSmall(device);
        // A small update is not enough: the residual at the new potential must also be within
        // abstol, or the iteration goes on. The fifth such test accepts the solution whatever its
        // residual.
        if (device->converged && poisson) {
            TWOpoissonRhsLoad(device);
            device->rhsNorm = TWOnorm(device);
            if (device->rhsNorm > device->abstol)
                device->converged = 0;
            if (++checks >= TWO_RESIDUAL_CHECKS)
                device->converged = 1;
        }
        // The first test demands a residual within abstol, tests two to four also accept one below
        // 1000 abstol, and a fifth that misses this ends the solve as failed. With an abstol of
        // 1e-12, a residual of 5e-10 fails the first test and passes the second.
        if (device->converged && !poisson && !transient) {
            system.rhsLoad(device, false, info);
            device->rhsNorm = TWOnorm(device);
            if (device->rhsNorm > device->abstol)
                device->converged = 0;
            ++checks;
            if (checks >= 2 && device->rhsNorm < TWO_RESIDUAL_ACCEPT * device->abstol) {
                device->converged = 1;
            } else if (checks >= TWO_RESIDUAL_CHECKS) {
                device->converged = 0;
                stop = true;
                t.check += oneElapsedSeconds() - mark;
                continue;
            }
        }
        // Clipping alters the solution after it was tested, so convergence is withdrawn and the
        // residual is loaded again. In DC the iteration then goes on from the clipped densities if
        // the limit allows. In a transient the stop flag ends it.
        if (device->converged && !poisson && TWOclipNegative(device, transient, &stop)) {
            device->converged = 0;
            negative = true;
            system.rhsLoad(device, transient, info);
            device->rhsNorm = TWOnorm(device);
        }
        t.check += oneElapsedSeconds() - mark;
    }
    // The early ends of the loop use continue and not return, so the times and the iteration count
    // are recorded for failed solves too.
    if (SolverStatistics* s = device->statistics) {
        const int column = transient ? STAT_TRAN : (poisson ? STAT_SETUP : STAT_DC);
        s->loadTime[column] += t.load;
        s->factorTime[column] += t.factor;
        s->solveTime[column] += t.solve;
        s->updateTime[column] += t.update;
        s->checkTime[column] += t.check;
        s->iterations[column] += device->iteration;
    }
    if (!debug)
        return;
    // The lines in the loop show the residual at the start of an iteration, so the value left
    // after the last one is printed here.
    if (!transient) {
        device->rhsNorm = TWOnorm(device);
        std::printf("%7d   %11.4e%s\n", device->iteration, device->rhsNorm, negative ? "   negative conc in solution" : "");
    }
    if (device->converged)
        TWOprintResidual(device);
}

int TWOupdateSmall(const TwoDimDevice* device)
{
    const double* x = device->solution;
    const double* delta = device->update;
    // The loop ends at the first entry that fails. Slot 0 belongs to no equation and is left out.
    for (int i = 1; i <= device->numEqns; ++i)
        if (!TWOvaluePasses(x[i], delta[i], device->reltol, device->abstol))
            return 0;
    return 1;
}

// Negative densities are looked for only when the update is small. Clipping one gives the result
// 0, so that the caller iterates again. In contrast to TWOclipNegative, the node is corrected
// along with the vector, and equation number 0 is tested for directly, so slot 0 may hold any
// value.
int TWOconvergenceCheck(TwoDimDevice* device)
{
    const double start = oneElapsedSeconds();
    int result = TWOupdateSmall(device);
    if (result) {
        double* solution = device->solution;
        TWOforOwnedNodes(device, [&](TwoDimNode* node, const TwoDimElement*) {
            if (node->eqnN && solution[node->eqnN] < 0.0) {
                node->n = solution[node->eqnN] = 0.0;
                result = 0;
            }
            if (node->eqnP && solution[node->eqnP] < 0.0) {
                node->p = solution[node->eqnP] = 0.0;
                result = 0;
            }
        });
    }
    if (device->statistics)
        device->statistics->checkTime[STAT_TRAN] += oneElapsedSeconds() - start;
    return result;
}

// The reverse of TWOsolutionToNodes. A carrier that a one-carrier system does not solve for has no
// place in the vector and is skipped.
void TWOnodesToSolution(TwoDimDevice* device)
{
    double* solution = device->solution;
    const int oneCarrier = numericalSettings.oneCarrier;
    TWOforOwnedNodes(device, [&](const TwoDimNode* node, const TwoDimElement* e) {
        if (node->kind == TWO_KIND_CONTACT)
            return;
        solution[node->eqnPsi] = node->psi;
        if (e->kind != TWO_KIND_SEMICONDUCTOR)
            return;
        if (oneCarrier != 302)
            solution[node->eqnN] = node->n;
        if (oneCarrier != 301)
            solution[node->eqnP] = node->p;
    });
}

// On entry rhsNorm must belong to the present solution, and update must hold the full Newton step.
// On return the solution is as before, the update is multiplied by the step factor found, and
// rhsNorm belongs to the scaled step.
int TWOdampStep(TwoDimDevice* device, bool transient, const IntegrationInfo* info)
{
    const TwoSystem& system = TWOsystemInUse(device);
    const int size = device->numEqns;
    double* solution = device->solution;
    double* update = device->update;
    // The work vector holds the starting point during the search, so its earlier contents are
    // lost.
    double* saved = device->work;
    const double r0 = device->rhsNorm;
    for (int i = 1; i <= size; ++i) {
        saved[i] = solution[i];
        solution[i] += update[i];
    }
    // The load functions take the device and no separate vector, so a trial point has to stand in
    // the solution itself.
    system.rhsLoad(device, transient, info);
    double r = TWOnorm(device);
    double lambda = 1.0;
    bool failed = false;
    // The residual already meets abstol, so the step is cancelled with a factor of 0 and the call
    // counts as a success.
    if (r0 <= device->abstol) {
        lambda = 0.0;
        r = r0;
    } else if (!(r < r0)) {
        if (numericalSettings.dcDebug2D)
            std::printf("          %11.4e  %11.4e\n", r, 1.0);
        // Both values run through the Fibonacci numbers, and after each try lambda is 1 / b: 1 *
        // 1/2 = 1/2, then 1/2 * 2/3 = 1/3, then 1/3 * 3/5 = 1/5.
        double a = 1.0, b = 1.0;
        for (int tries = 1;; ++tries) {
            if (tries > TWO_DAMPING_TRIES) {
                // The pass after the last try puts the starting point back and loads its residual,
                // so that rhs and rhsNorm agree with it on failure.
                lambda = 0.0;
                failed = true;
            } else {
                lambda *= b / (a + b);
                const double next = a + b;
                a = b;
                b = next;
            }
            // Each trial is measured from the saved point, so the steps replace one another and do
            // not add up.
            for (int i = 1; i <= size; ++i)
                solution[i] = saved[i] + lambda * update[i];
            system.rhsLoad(device, transient, info);
            r = TWOnorm(device);
            // An equal residual is enough here, while the full step had to lower it. A NaN norm
            // passes neither comparison.
            if (failed || r <= r0)
                break;
            if (numericalSettings.dcDebug2D)
                std::printf("          %11.4e  %11.4e\n", r, lambda);
        }
    }
    device->rhsNorm = r;
    // The caller adds the update itself, so the trial must be taken out again or the step would
    // count twice.
    for (int i = 1; i <= size; ++i) {
        solution[i] = saved[i];
        update[i] *= lambda;
    }
    return failed ? 1 : 0;
}

void TWOpredictPoint(TwoDimDevice* device, const IntegrationInfo* info)
{
    const double start = oneElapsedSeconds();
    double* const* states = device->devStates;
    const double* previous = states[1];
    const int oneCarrier = numericalSettings.oneCarrier;
    TWOforOwnedNodes(device, [&](TwoDimNode* node, const TwoDimElement* e) {
        // The potential is carried over for contact and insulator nodes as well. The densities
        // below are set only at semiconductor nodes off the contacts.
        node->psi = previous[node->stateBase + TWO_NODE_PSI];
        if (e->kind != TWO_KIND_SEMICONDUCTOR || node->kind == TWO_KIND_CONTACT)
            return;
        const int nSlot = node->stateBase + TWO_NODE_N;
        const int pSlot = node->stateBase + TWO_NODE_P;
        // The carrier that has no equation is copied from the previous point and not extrapolated.
        node->nPredicted = oneCarrier == 302 ? previous[nSlot] : predictState(info, states, nSlot);
        node->pPredicted = oneCarrier == 301 ? previous[pSlot] : predictState(info, states, pSlot);
        node->n = node->nPredicted;
        node->p = node->pPredicted;
    });
    if (device->statistics)
        device->statistics->miscTime[STAT_TRAN] += oneElapsedSeconds() - start;
}

// Only the nodes change. The solution vector and the predicted densities stay as they are.
void TWOprevStateToNodes(TwoDimDevice* device)
{
    const double* previous = device->devStates[1];
    TWOforOwnedNodes(device, [&](TwoDimNode* node, const TwoDimElement* e) {
        node->psi = previous[node->stateBase + TWO_NODE_PSI];
        if (e->kind == TWO_KIND_SEMICONDUCTOR && node->kind != TWO_KIND_CONTACT) {
            node->n = previous[node->stateBase + TWO_NODE_N];
            node->p = previous[node->stateBase + TWO_NODE_P];
        }
    });
}

double TWOtruncationError(TwoDimDevice* device, IntegrationInfo* info, double step)
{
    const double start = oneElapsedSeconds();
    // This overwrites predCoeff in the caller's info for its present order and steps, and must
    // come before the predictions below.
    computePredCoeff(info->order, info->delta, info->method, info->predCoeff);
    const double c = info->lteCoeff;
    const double eps = 10.0 * device->reltol;
    const double abstol = device->abstol;
    const int oneCarrier = numericalSettings.oneCarrier;
    double* const* states = device->devStates;
    double sum = 0.0;
    TWOforOwnedNodes(device, [&](TwoDimNode* node, const TwoDimElement* e) {
        if (e->kind != TWO_KIND_SEMICONDUCTOR || node->kind == TWO_KIND_CONTACT)
            return;
        if (oneCarrier != 302) {
            node->nPredicted = predictState(info, states, node->stateBase + TWO_NODE_N);
            // The deviation from the prediction is measured against its tolerance. With reltol
            // 1e-3, eps is 0.01, so n = 1 predicted as 0.98 with c = 0.5 gives 0.02 * 0.5 / 0.01 =
            // 1, leaving abstol aside.
            const double term = (node->n - node->nPredicted) * c / (abstol + eps * std::fabs(node->n));
            sum += term * term;
        }
        if (oneCarrier != 301) {
            node->pPredicted = predictState(info, states, node->stateBase + TWO_NODE_P);
            const double term = (node->p - node->pPredicted) * c / (abstol + eps * std::fabs(node->p));
            sum += term * term;
        }
    });
    // Exact predictions would give a sum of 0 and a division by zero in the result. A positive
    // abstol as the floor keeps the step finite.
    sum = std::fmax(sum, abstol);
    // The divisor is the number of equations of the whole system, the potential equations
    // included, while the terms come from densities alone.
    const double error = std::sqrt(sum / device->numEqns);
    if (device->statistics)
        device->statistics->lteTime += oneElapsedSeconds() - start;
    // An error of 1 keeps the step. At order 1 an error of 4 halves it, as the square root is 2,
    // and 0.25 doubles it. At order 2 it takes an error of 8 to halve it.
    return step / std::pow(error, 1.0 / (info->order + 1));
}
