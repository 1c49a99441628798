// The equilibrium and bias solves of a one-dimensional device and the
// Newton iteration they share.
#include "grelt/oned/one_solve.h"

#include "grelt/oned/one_lu.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"

#include "circuit/util/memory.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_support.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Counts the Newton passes whose update was small enough but whose residual had to be looked at.
// At the fifth, an equilibrium solve accepts what it has, while a DC bias solve gives up unless
// its residual is near enough to abstol.
constexpr int RESIDUAL_CHECKS = 5;
// Ten shortened steps are tried; the eleventh attempt is the failure case, with a step of zero.
constexpr int DAMPING_TRIES = 11;
// At or below this residual a DC pass takes the full Newton step without trying it first.
constexpr double DAMPING_THRESHOLD = 1e-6;
// From the second residual check on, a DC solve is accepted below this multiple of abstol: with
// abstol 1e-12 that is a residual under 1e-9.
constexpr double RESIDUAL_ACCEPT_FACTOR = 1000.0;

// Leaves each pointer null. A null matrix is how the other functions here recognise a record with
// no system in it, so the reset is part of the contract and not just tidiness.
void releaseSystem(OneDimSystem* system)
{
    double** vectors[] = { &system->solution, &system->update, &system->work, &system->rhs, &system->work2 };
    for (double** v : vectors) {
        mem_release(*v);
        *v = nullptr;
    }
    if (system->matrix)
        sparse_destroy(system->matrix);
    system->matrix = nullptr;
}

// The device's present system: its vectors and matrix are freed; a
// potential-only matrix of a device without a peer is kept instead, in
// place of the one kept before (see orderedPoisson).
void releaseVectors(OneDimDevice* device)
{
    // The separate factors belong to the present matrix and go before it is destroyed or handed
    // over.
    ONEluRelease(device);
    // The kept matrix has a use after this: peerMatrix lends its pivot order to devices that name
    // this one as their peer. A device with a peer of its own borrows instead, and keeps nothing.
    // The state must still be the old one here, so callers change solverState afterwards.
    if (device->solverState == ONE_SOLVER_POISSON && !device->orderPeer && device->matrix) {
        if (device->orderedPoisson)
            sparse_destroy(device->orderedPoisson);
        // Ownership moves to orderedPoisson. Clearing device->matrix next is what stops
        // releaseSystem from destroying the same matrix.
        device->orderedPoisson = device->matrix;
        device->matrix = nullptr;
    }
    // The loose pointers are gathered in a temporary record so that one routine frees both present
    // and prepared systems; the device's own copies are then cleared by hand.
    OneDimSystem present = { device->solution, device->update, device->work, device->rhs, device->work2,
                             device->matrix, 0 };
    releaseSystem(&present);
    device->solution = device->update = device->work = device->rhs = device->work2 = nullptr;
    device->matrix = nullptr;
}

double* newVector(int size)
{
    return size > 0 ? mem_alloc_array<double>(static_cast<size_t>(size)) : nullptr;
}

// The vectors of a system of that size (work2 only in the full system).
OneDimSystem systemVectors(int size, bool full)
{
    OneDimSystem system {};
    // The loop goes by address: work2 stays null unless the full system is asked for, the other
    // four are allocated either way.
    double** vectors[] = { &system.solution, &system.update, &system.work, &system.rhs, &system.work2 };
    for (double** v : vectors)
        *v = v != &system.work2 || full ? newVector(size) : nullptr;
    return system;
}

// The potential-only system: four vectors, the real matrix and the
// nodes' elements in it. Out of memory ends the process.
OneDimSystem buildPoisson(OneDimDevice* device)
{
    // poissonSize counts the unused slot 0. A size of 51 means 50 equations, with vector indices 1
    // to 50 and a matrix of order 50.
    OneDimSystem system = systemVectors(device->poissonSize, false);
    ErrorCode error = ERR_OK;
    system.matrix = sparse_create(device->poissonSize - 1, false, &error);
    if (error == ERR_NO_MEMORY) {
        std::printf("ONEequilSolve: Out of Memory\n");
        std::exit(-1);
    }
    ONEpoissonJacobianSetup(device, system.matrix);
    return system;
}

// The full system: five vectors, the matrix (complex-capable, in real
// mode) and the nodes' elements in it, with the avalanche entries or not.
OneDimSystem buildFull(OneDimDevice* device, int avalanche)
{
    OneDimSystem system = systemVectors(device->fullSize, true);
    ErrorCode error = ERR_OK;
    system.matrix = sparse_create(device->fullSize - 1, true, &error);
    if (error == ERR_NO_MEMORY)
        std::exit(-1);
    // The matrix is created able to hold complex values because small-signal work uses it too; the
    // Newton iteration needs it in real mode, and ONEbiasSolve sets that mode again on the way
    // back from a small-signal state.
    sparse_mode_real(system.matrix);
    ONEfullJacobianSetup(device, system.matrix, avalanche != 0);
    // The flag as given is stored, so that later callers can tell whether this matrix has the
    // entries the current setting needs.
    system.avalanche = avalanche;
    return system;
}

// Makes the system the device's present one; the record is emptied.
void installSystem(OneDimDevice* device, OneDimSystem* system)
{
    // Ownership passes to the device. The old pointers are overwritten without being freed, so the
    // previous system has to be released first; emptying the record at the end keeps two owners
    // from freeing the same memory.
    device->solution = system->solution;
    device->update = system->update;
    device->work = system->work;
    device->rhs = system->rhs;
    device->work2 = system->work2;
    device->matrix = system->matrix;
    *system = OneDimSystem {};
}

inline bool quasiFermiSurelyPasses(double psi, double dpsi, double q, double qNew, double ni, double sign,
                                   double reltol, double abstol)
{
    // What the exact test computes: phi = psi - sign log(q / ni), phiNew =
    // (psi + dpsi) - sign log(qNew / ni), and valuePasses(phi, phiNew -
    // phi). Each value below bounds a computed one, every rounding taken
    // at its worst (a relative 2^-53 per operation, one unit in the last
    // place per log, 1e-15 covering them with room), so that when the
    // bound passes the computed test passes too; everything else goes to
    // the exact test, which then decides as it always did.
    //  - ratio = q / ni lies in [2^e, 2^(e+1)), its log in [e, e + 1] ln 2,
    //    |log| <= B = (|e| + 2) ln 2 (qNew's is within a factor 1.5 of q's,
    //    one binade more at most);
    //  - |phi| >= low, the distance of psi - sign [e, e + 1] ln 2 from zero
    //    less the roundings of the log and the subtraction;
    //  - |phiNew - phi| <= |dpsi| + |log(qNew / q)| + roundings, and with
    //    r = (qNew - q) / q (qNew - q exact for |r| < 1/2), |log(1 + r)| <=
    //    |r| / (1 - |r|) <= |r| (1 + 2 |r|);
    //  - the test's right side, reltol max(|phi|, |phiNew|) + abstol >=
    //    reltol low + abstol less two roundings (rounding is monotone, and
    //    reltol, abstol >= 0 keep it so); no NaN arises from finite values.
    constexpr double LN2 = 0.6931471805599453;
    constexpr double ROUND = 1e-15;
    // The comparisons are negated so that a NaN is turned away as well. qNew is not tested here:
    // if it is NaN or infinite, the ratio test on ra refuses it.
    if (!(reltol >= 0.0) || !(abstol >= 0.0) || !(q > 0.0) || !(ni > 0.0) || !std::isfinite(psi) ||
        !std::isfinite(dpsi) || !std::isfinite(q))
        return false;
    const double ratio = q / ni;
    // The exponent bits give the binade without a logarithm. A ratio of 6 is 1.5 times 2^2, so e
    // becomes 2 and the log must lie between 1.386 and 2.079; it is 1.792.
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(ratio) >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff)
        return false;  // subnormal, zero or infinite: no binade to bound
    const double r = (qNew - q) / q;
    const double ra = std::fabs(r) * (1.0 + ROUND);
    // Below one half, qNew stays between 0.5 q and 1.5 q. It is therefore positive, and the series
    // bound on the log of the quotient holds.
    if (!(ra < 0.5))
        return false;
    const int e = biased - 1023;
    // Widens the interval on both sides by more than the rounding in e * LN2, in proportion to the
    // size of the exponent.
    const double spread = 1e-12 * (std::abs(e) + 1);
    const double lowLog = e * LN2 - spread;
    const double highLog = (e + 1) * LN2 + spread;
    const double bound = (std::abs(e) + 2) * LN2;
    const double psiNew = psi + dpsi;
    const double slack = ROUND * (std::fabs(psi) + std::fabs(psiNew) + 2.0 * bound + 4.0);
    // psi - sign log: an interval for electrons (sign 1) or holes (-1).
    const double a = sign > 0.0 ? psi - highLog : psi + lowLog;
    const double b = sign > 0.0 ? psi - lowLog : psi + highLog;
    // Zero when the interval spans zero: the quasi-Fermi potential could then be anywhere near it,
    // and the relative part of the tolerance can't be counted on.
    const double distance = a > 0.0 ? a : (b < 0.0 ? -b : 0.0);
    const double low = (distance - slack) * (1.0 - ROUND);
    // With no lower bound on the magnitude and no absolute tolerance the right side would be zero,
    // so the question is left to the exact test.
    if (!(low > 0.0) && abstol == 0.0)
        return false;
    // For psi = 10, q = 1.5, ni = 1, an unchanged density and sign 1, the interval runs from 9.307
    // to 10. With reltol 1e-3 the allowance is about 0.0093, so a dpsi of 0.001 is shown to pass.
    // A false result means undecided, not failed.
    const double change = (std::fabs(dpsi) * (1.0 + ROUND) + ra * (1.0 + 2.0 * ra) + slack) * (1.0 + ROUND);
    return change <= (reltol * (low > 0.0 ? low : 0.0) + abstol) * (1.0 - ROUND);
}

// The allowance follows the larger of x and x + delta. With x = 10, reltol 1e-3 and abstol 0, a
// delta of 0.005 passes against 0.010005 and one of 0.02 fails against 0.01002.
bool valuePasses(double x, double delta, double reltol, double abstol)
{
    // Written so that a NaN fails.
    return std::fabs(delta) <= reltol * largerMagnitude(std::fabs(x), std::fabs(x + delta)) + abstol;
}

// Reads whatever right side was loaded last, so a load at the solution of interest has to come
// first. The result is not stored; callers decide whether it becomes rhsNorm.
double residualNorm(const OneDimDevice* device)
{
    return maxNorm(device->rhs, device->numEqns);
}

// Recomputes the right side alone. The damping search calls this repeatedly while the factors and
// the update it is scaling stay as they are.
void reloadRhs(OneDimDevice* device, bool transient, const IntegrationInfo* info)
{
    if (device->poissonOnly)
        ONEpoissonRhsLoad(device);
    else
        ONEfullRhsLoad(device, transient, info);
}

// Sets negative densities of the solution to 0 (or, in a transient, stops
// the iteration): true when there was one.
bool clipNegativeDensities(OneDimDevice* device, bool transient, bool* stop)
{
    double* solution = device->solution;
    // Nodes without density equations carry equation number 0, so the loop reads this slot for
    // them. Zero makes them pass the sign test.
    solution[0] = 0.0;
    bool found = false;
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        OneDimNode* ends[2] = { element->leftNode, element->rightNode };
        for (int side = 0; side < 2; side++) {
            if (!element->ownsNode[side])
                continue;
            for (int eqn : { ends[side]->eqnN, ends[side]->eqnP }) {
                if (solution[eqn] >= 0.0)
                    continue;
                found = true;
                // In a transient the negative value is left in the solution and the iteration is
                // told to end. Otherwise the entry is set to zero and the iteration can go on from
                // there.
                if (transient)
                    *stop = true;
                else
                    solution[eqn] = 0.0;
            }
        }
    }
    return found;
}

void printResidual(const OneDimDevice* device)
{
    const GLOBvalues& g = currentGlobals;
    // The potential-only system has one kind of equation, so the stored norm is enough. The full
    // system mixes two units, and its right side is scanned again to give a maximum for each.
    if (device->poissonOnly) {
        std::printf("Residual: %11.4e C/um^2 poisson\n", device->rhsNorm * g.EpsNorm * g.ENorm * 1e-8);
        return;
    }
    double poisson = 0.0;
    double continuity = 0.0;
    const double* rhs = device->rhs;
    for (int i = 1; i < device->nodeCount; i++) {
        const OneDimElement* element = device->elements[i];
        const OneDimNode* ends[2] = { element->leftNode, element->rightNode };
        for (int side = 0; side < 2; side++) {
            const OneDimNode* node = ends[side];
            if (!element->ownsNode[side] || node->kind == ONE_CONTACT)
                continue;
            poisson = std::fmax(poisson, std::fabs(rhs[node->eqnPsi]));
            // Insulator nodes have a potential equation but no density equations.
            if (!node->eqnN)
                continue;
            continuity = std::fmax(continuity, std::fabs(rhs[node->eqnN]));
            continuity = std::fmax(continuity, std::fabs(rhs[node->eqnP]));
        }
    }
    std::printf("Residual: %11.4e C/um^2 poisson, %11.4e A/um^2 continuity\n", poisson * g.EpsNorm * g.ENorm * 1e-8,
                continuity * g.JNorm * 1e-8);
}

// The peer's matrix of the device's present system, or null: its present
// matrix when it is in that system, else its kept potential-only matrix.
const SparseMatrix* peerMatrix(const OneDimDevice* device)
{
    const OneDimDevice* peer = device->orderPeer;
    if (!peer || peer == device)
        return nullptr;
    // Small-signal work is done in the full system, so a peer in that state can lend its matrix as
    // well.
    const bool full = peer->solverState == ONE_SOLVER_FULL || peer->solverState == ONE_SOLVER_SMALL_SIGNAL;
    if (!device->poissonOnly)
        return full && !peer->poissonOnly ? peer->matrix : nullptr;
    // A peer that has moved on to the full system lends the matrix releaseVectors put aside. That
    // may be null, in which case the borrower orders its own matrix.
    return peer->solverState == ONE_SOLVER_POISSON ? peer->matrix : peer->orderedPoisson;
}

// The first factorisation of a new matrix: it takes the pivot order of the
// peer device's matrix of the same system when that is ordered, and is
// factored down the device's list of that order (the matrix orders itself
// when the structures differ or a pivot fails).
ErrorCode firstFactor(OneDimDevice* device)
{
    const SparseMatrix* lender = peerMatrix(device);
    // Borrowing makes sense just for a real matrix that has no order yet; without a lender the
    // matrix chooses its own pivots.
    if (!lender || !device->matrix->OrderingNeeded || device->matrix->Complex)
        return sparse_refactor(device->matrix);
    return ONEluFirstFactor(device, lender);
}

int dampStep(OneDimDevice* device, bool transient, const IntegrationInfo* info, bool* lastAtNext);
bool newtonSolve(OneDimDevice* device, int iterationLimit, bool newMatrix, bool transient,
                 const IntegrationInfo* info);

// The times of one Newton solve, booked at its end.
struct NewtonTimes {
    // The first and second factorisations are timed separately because their difference is taken
    // as the cost of ordering.
    double load, factor, solve, update, check;
    double firstFactor, secondFactor;
};

void bookNewton(OneDimDevice* device, const NewtonTimes& t, bool newMatrix, bool transient)
{
    SolverStatistics* s = device->statistics;
    int column = transient ? STAT_TRAN : (device->poissonOnly ? STAT_SETUP : STAT_DC);
    double factor = t.factor;
    // Suppose two factorisations take 5 ms and 1 ms. Then 4 ms are booked as ordering and 6 + 1 -
    // 5 = 2 ms as factoring, as if both had cost the same. With a single iteration there is
    // nothing to compare, and all of it counts as factoring.
    if (newMatrix && device->iteration >= 2) {
        s->orderTime[device->poissonOnly ? STAT_SETUP : STAT_DC] += t.firstFactor - t.secondFactor;
        factor += t.secondFactor - t.firstFactor;
    }
    s->loadTime[column] += t.load;
    s->factorTime[column] += factor;
    s->solveTime[column] += t.solve;
    s->updateTime[column] += t.update;
    s->checkTime[column] += t.check;
    s->iterations[column] += device->iteration;
}

// The values of an owned node a converged equilibrium leaves (the guess's
// and the solve's): psi and psiEquil, and in a semiconductor n, p and
// baseContactPotential too; kept in that order, five a node.
constexpr int KEPT_NODE_VALUES = 5;

// Keeping and taking both go through this list, with the direction chosen by the caller's move, so
// the two can't disagree on the layout. Slots 2 to 4 of an insulator node stay unused.
template <typename Node, typename Move>
void eachKeptNodeValue(Node* node, const OneDimElement* element, Move move)
{
    move(0, node->psi);
    move(1, node->psiEquil);
    if (element->kind != ONE_SEMICONDUCTOR)
        return;
    move(2, node->n);
    move(3, node->p);
    move(4, node->baseContactPotential);
}

// The device's converged equilibrium into its kept record, when it keeps one.
void keepEquilibrium(OneDimDevice* device)
{
    OneDimEquilibrium* kept = device->equilKept;
    if (!kept)
        return;
    oneForOwnedNodes(device, [&](const OneDimNode* node, const OneDimElement* element) {
        // Node numbers start at 1: node 3 has its five values from offset 10.
        double* to = kept->nodeValues + KEPT_NODE_VALUES * (node->number - 1);
        eachKeptNodeValue(node, element, [&](int k, const double& value) { to[k] = value; });
    });
    for (int i = 1; i < device->nodeCount; i++)
        kept->edgeDpsi[i] = device->elements[i]->edge->dpsi;
    std::copy(device->solution, device->solution + device->poissonSize, kept->solution);
    kept->iterations = device->iteration;
    kept->fillIns = device->poissonFillIns;
    kept->rhsNorm = device->rhsNorm;
    kept->valid = true;
    // A bias solve kept earlier followed the previous equilibrium, so it must not be offered
    // together with this one.
    kept->biasValid = false;
}

// The source's kept equilibrium into the device (its potential-only
// system installed), as its own solve would have left it: true when there
// was one to take.
bool takeEquilibrium(OneDimDevice* device, bool newMatrix)
{
    // Only the sizes are compared here. That the two devices have the same inputs is a condition
    // on equilSource itself, and ONEsameEquilibriumInputs is the test for it. With DC debugging
    // on, the device solves for itself, so that its iterations are printed.
    const OneDimDevice* source = device->equilSource;
    if (!source || source == device || !source->equilKept || !source->equilKept->valid
        || numericalSettings.dcDebug1D || source->poissonSize != device->poissonSize
        || source->nodeCount != device->nodeCount)
        return false;
    OneDimEquilibrium* kept = source->equilKept;
    oneForOwnedNodes(device, [&](OneDimNode* node, const OneDimElement* element) {
        const double* from = kept->nodeValues + KEPT_NODE_VALUES * (node->number - 1);
        eachKeptNodeValue(node, element, [&](int k, double& value) { value = from[k]; });
    });
    for (int i = 1; i < device->nodeCount; i++)
        device->elements[i]->edge->dpsi = kept->edgeDpsi[i];
    std::copy(kept->solution, kept->solution + device->poissonSize, device->solution);
    // The outcome is reported as if the device had iterated: the same count, norm and converged
    // flag.
    device->iteration = kept->iterations;
    device->converged = 1;
    device->rhsNorm = kept->rhsNorm;
    // On a matrix that was in use before, the count from its own factorisation still applies.
    if (newMatrix)
        device->poissonFillIns = kept->fillIns;
    device->statistics->iterations[STAT_SETUP] += kept->iterations;
    kept->takes++;
    // takeBiasSolve requires this mark, because a kept bias solve is the continuation of this very
    // equilibrium.
    device->equilTaken = true;
    return true;
}

// Stricter than ==, since 0.0 and -0.0 differ here. Reusing another device's result stands for
// repeating the same computation, which needs identical inputs, not nearly equal ones.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The node numbered `number` (1 to nodeCount).
OneDimNode* nodeNumbered(const OneDimDevice* device, int number)
{
    // Each element gives its left node, which leaves the last node without one. With five nodes,
    // node 4 is the left node of elements[4] and node 5 its right node.
    return number == device->nodeCount ? device->elements[number - 1]->rightNode : device->elements[number]->leftNode;
}

// A node's or an edge's values from another device's of the same mesh: all
// but what ties it to its own device (matrix elements, neighbours, state
// slots).
void takeNodeValues(OneDimNode* node, const OneDimNode& from)
{
    // The whole structure is overwritten next, so the device's own links are saved first and put
    // back field by field. A new pointer or index in OneDimNode that belongs to one device has to
    // be added to what is restored, or this node would refer to the other device's matrix or
    // states.
    const OneDimNode own = *node;
    *node = from;
    SparseElement* OneDimNode::* const elements[] = {
        &OneDimNode::jPsiPsiL, &OneDimNode::jPsiPsi, &OneDimNode::jPsiPsiR, &OneDimNode::jPsiN, &OneDimNode::jPsiP,
        &OneDimNode::jNPsiL, &OneDimNode::jNPsi, &OneDimNode::jNPsiR, &OneDimNode::jNNL, &OneDimNode::jNN,
        &OneDimNode::jNNR, &OneDimNode::jNP, &OneDimNode::jPPsiL, &OneDimNode::jPPsi, &OneDimNode::jPPsiR,
        &OneDimNode::jPPL, &OneDimNode::jPP, &OneDimNode::jPPR, &OneDimNode::jPN, &OneDimNode::jNPL,
        &OneDimNode::jNPR, &OneDimNode::jPNL, &OneDimNode::jPNR, &OneDimNode::jEquilL, &OneDimNode::jEquil,
        &OneDimNode::jEquilR,
    };
    for (auto field : elements)
        node->*field = own.*field;
    node->leftElement = own.leftElement;
    node->rightElement = own.rightElement;
    node->stateBase = own.stateBase;
}

void takeEdgeValues(OneDimEdge* edge, const OneDimEdge& from)
{
    // The state slot is the one edge field put back; everything else comes from the other device.
    const int stateBase = edge->stateBase;
    *edge = from;
    edge->stateBase = stateBase;
}

// The slots a bias solve's terms write, in the order they are kept:
// move(slot) for each.
template <typename Move>
void eachTermSlot(const OneDimDevice* device, Move move)
{
    // Three slots at most for a node and one for an edge: five nodes give no more than 15 + 4 =
    // 19, within the 4 * nodeCount = 20 reserved in biasStates. Keeping and taking must both walk
    // in this order, as the slots are stored without labels.
    oneForOwnedNodes(device, [&](const OneDimNode* node, const OneDimElement* element) {
        move(node->stateBase);
        if (element->kind == ONE_SEMICONDUCTOR) {
            move(node->stateBase + 1);
            move(node->stateBase + 3);
        }
    });
    for (int i = 1; i < device->nodeCount; i++)
        move(device->elements[i]->edge->stateBase);
}

// The converged bias solve that followed the device's kept equilibrium
// into its kept record.
void keepBiasSolve(OneDimDevice* device, int iterationLimit)
{
    OneDimEquilibrium* kept = device->equilKept;
    if (!kept)
        return;
    // Withdrawn before anything is checked, so a solve that fails leaves no earlier result on
    // offer.
    kept->biasValid = false;
    // A taker is given the factors too, so a solve without the separate factors is not kept.
    if (!kept->valid || !device->converged || !ONEluFactored(device))
        return;
    const OneDimLU* lu = device->lu;
    // These sizes depend on the device alone, so the arrays are allocated at the first keep and
    // then reused.
    if (!kept->biasNodes) {
        kept->biasNodes = mem_alloc_array<OneDimNode>(static_cast<size_t>(device->nodeCount));
        kept->biasEdges = mem_alloc_array<OneDimEdge>(static_cast<size_t>(device->nodeCount));
        kept->biasVectors = mem_alloc_array<double>(5 * static_cast<size_t>(device->fullSize));
        kept->biasStates = mem_alloc_array<double>(4 * static_cast<size_t>(device->nodeCount));
    }
    // The number of factor entries can differ from one solve to the next; the buffer is replaced
    // when it does.
    if (kept->biasEntries != lu->entries) {
        mem_release(kept->biasFactors);
        kept->biasFactors = mem_alloc_array<double>(static_cast<size_t>(lu->entries));
        kept->biasEntries = lu->entries;
    }
    // Whole structures are copied, including pointers into this device's matrix. They are of no
    // use to a taker, and takeNodeValues puts the taker's own in their place.
    for (int number = 1; number <= device->nodeCount; number++)
        kept->biasNodes[number - 1] = *nodeNumbered(device, number);
    for (int i = 1; i < device->nodeCount; i++)
        kept->biasEdges[i] = *device->elements[i]->edge;
    // The five vectors lie one after another, vector v starting at v * fullSize. takeBiasSolve
    // lists them in the same order.
    const double* vectors[] = { device->solution, device->update, device->work, device->rhs, device->work2 };
    for (int v = 0; v < 5; v++)
        std::copy(vectors[v], vectors[v] + device->fullSize, kept->biasVectors + v * device->fullSize);
    std::copy(lu->values, lu->values + lu->entries, kept->biasFactors);
    const double* state = device->devStates[0];
    double* to = kept->biasStates;
    eachTermSlot(device, [&](int slot) { *to++ = state[slot]; });
    // The limit and the avalanche setting influence where the iteration ends, so they are recorded
    // as conditions for taking the result.
    kept->biasLimit = iterationLimit;
    kept->biasAvalanche = numericalSettings.avalanche;
    kept->biasIterations = device->iteration;
    kept->biasRhsNorm = device->rhsNorm;
    kept->biasShape = lu->shape;
    kept->biasValid = true;
}

// The source's kept bias solve into the device whose equilibrium it took
// (its full system just installed, never ordered), as its own solve would
// have left it: true when there was one to take at the device's boundary
// values.
bool takeBiasSolve(OneDimDevice* device, int iterationLimit)
{
    const OneDimDevice* source = device->equilSource;
    // The source must also be the device's peer: the factors have a meaning in one pivot order,
    // and that order is borrowed from the peer's matrix.
    if (!device->equilTaken || !source || source != device->orderPeer || !source->equilKept)
        return false;
    OneDimEquilibrium* kept = source->equilKept;
    if (!kept->valid || !kept->biasValid || kept->biasLimit != iterationLimit
        || kept->biasAvalanche != numericalSettings.avalanche || numericalSettings.dcDebug1D
        || source->fullSize != device->fullSize || source->nodeCount != device->nodeCount
        || source->luShapes[1] != kept->biasShape)
        return false;
    // Equal equilibrium inputs do not imply equal applied voltages. The contact potentials carry
    // those, and a difference in a single bit sends the device to its own solve.
    for (int number = 1; number <= device->nodeCount; number++) {
        const OneDimNode* node = nodeNumbered(device, number);
        if (node->kind == ONE_CONTACT && !sameBits(node->psi, kept->biasNodes[number - 1].psi))
            return false;
    }
    // The order has to be in place before the factors, which are stored in its terms. A matrix
    // that is already ordered can't accept another's.
    const SparseMatrix* lender = peerMatrix(device);
    if (!lender || !device->matrix->OrderingNeeded
        || !sparse_take_order_copying(device->matrix, lender, &kept->biasOrder))
        return false;
    // Taken the order, the device's own solve factors in it from here when
    // the factors cannot be taken too.
    if (!ONEluTakeFactors(device, kept->biasShape, kept->biasFactors))
        return false;
    // No test follows from here on, so a refused take leaves the nodes, edges and vectors as they
    // were, ready for the device's own iteration.
    for (int number = 1; number <= device->nodeCount; number++)
        takeNodeValues(nodeNumbered(device, number), kept->biasNodes[number - 1]);
    for (int i = 1; i < device->nodeCount; i++)
        takeEdgeValues(device->elements[i]->edge, kept->biasEdges[i]);
    double* vectors[] = { device->solution, device->update, device->work, device->rhs, device->work2 };
    for (int v = 0; v < 5; v++) {
        const double* from = kept->biasVectors + v * device->fullSize;
        std::copy(from, from + device->fullSize, vectors[v]);
    }
    // The states are read back in the sequence keepBiasSolve wrote them, but into this device's
    // own slots.
    double* state = device->devStates[0];
    const double* from = kept->biasStates;
    eachTermSlot(device, [&](int slot) { state[slot] = *from++; });
    device->converged = 1;
    device->iteration = kept->biasIterations;
    device->rhsNorm = kept->biasRhsNorm;
    device->fullFillIns = sparse_fillin_count(device->matrix);
    device->statistics->iterations[STAT_DC] += kept->biasIterations;
    kept->biasTakes++;
    return true;
}

} // namespace

void ONEequilibriumKeep(OneDimDevice* device)
{
    // A second call changes nothing, and a record already filled is preserved.
    if (device->equilKept)
        return;
    auto* kept = mem_alloc_array<OneDimEquilibrium>(1);
    // Room for the equilibrium part alone; the arrays of a bias solve are added by keepBiasSolve
    // when there is one to store. A converged ONEequilSolve fills the record.
    kept->nodeValues = mem_alloc_array<double>(static_cast<size_t>(KEPT_NODE_VALUES * device->nodeCount));
    kept->edgeDpsi = mem_alloc_array<double>(static_cast<size_t>(device->nodeCount));
    kept->solution = mem_alloc_array<double>(static_cast<size_t>(device->poissonSize));
    device->equilKept = kept;
}

void ONEequilibriumRelease(OneDimDevice* device)
{
    OneDimEquilibrium* kept = device->equilKept;
    if (!kept)
        return;
    mem_release(kept->nodeValues);
    mem_release(kept->edgeDpsi);
    mem_release(kept->solution);
    mem_release(kept->biasNodes);
    mem_release(kept->biasEdges);
    mem_release(kept->biasVectors);
    mem_release(kept->biasFactors);
    mem_release(kept->biasStates);
    sparse_order_copy_release(kept->biasOrder);
    mem_release(kept);
    // Takers look at this pointer in their source, so once it is null they solve for themselves.
    device->equilKept = nullptr;
}

bool ONEsameEquilibriumInputs(const OneDimDevice* a, const OneDimDevice* b)
{
    // The node counts are compared first, which keeps the loop below within both element arrays.
    // The tolerances count as inputs because they decide at which iteration the solve stops.
    if (a->nodeCount != b->nodeCount || a->poissonSize != b->poissonSize || !sameBits(a->abstol, b->abstol)
        || !sameBits(a->reltol, b->reltol))
        return false;
    auto sameNode = [](const OneDimNode* x, const OneDimNode* y) {
        return x->kind == y->kind && x->number == y->number && x->eqnPoisson == y->eqnPoisson
               && sameBits(x->dopNet, y->dopNet) && sameBits(x->niEff, y->niEff)
               && sameBits(x->fixedCharge, y->fixedCharge) && sameBits(x->affinity, y->affinity);
    };
    for (int i = 1; i < a->nodeCount; i++) {
        const OneDimElement* x = a->elements[i];
        const OneDimElement* y = b->elements[i];
        // The negations compare presence: both elements have a material or neither has. The
        // reference potential is then read when there is one, as it enters the initial guess.
        if (x->kind != y->kind || x->ownsNode[0] != y->ownsNode[0] || x->ownsNode[1] != y->ownsNode[1]
            || !sameBits(x->dx, y->dx) || !sameBits(x->dxInverse, y->dxInverse)
            || !sameBits(x->permittivity, y->permittivity) || !x->material != !y->material
            || (x->material && !sameBits(x->material->refPsi, y->material->refPsi))
            || !sameNode(x->leftNode, y->leftNode) || !sameNode(x->rightNode, y->rightNode))
            return false;
    }
    return true;
}

void ONEsystemsSetup(OneDimDevice* device, int avalanche)
{
    device->unitSolveInUpdate = false;
    // The potential-only matrix does not depend on avalanche, so one already prepared is left
    // alone.
    if (!device->readyPoisson.matrix)
        device->readyPoisson = buildPoisson(device);
    // Avalanche changes which entries the full matrix has, so a prepared system with the other
    // setting is dropped and built again.
    if (device->readyFull.matrix && device->readyFull.avalanche != avalanche)
        releaseSystem(&device->readyFull);
    if (!device->readyFull.matrix)
        device->readyFull = buildFull(device, avalanche);
}

void ONEsystemsRelease(OneDimDevice* device)
{
    // Covers the systems prepared ahead and the matrix put aside for lending. The system the
    // device is working in is not touched.
    if (device->orderedPoisson)
        sparse_destroy(device->orderedPoisson);
    device->orderedPoisson = nullptr;
    releaseSystem(&device->readyPoisson);
    releaseSystem(&device->readyFull);
}

void ONEequilSolve(OneDimDevice* device)
{
    // The solve overwrites update, which can then no longer stand for the unit-voltage solution a
    // projection would reuse.
    device->unitSolveInUpdate = false;
    double start = oneElapsedSeconds();
    bool newMatrix = false;
    switch (device->solverState) {
    case ONE_SOLVER_FULL:
    case ONE_SOLVER_SMALL_SIGNAL: releaseVectors(device); [[fallthrough]];
    case ONE_SOLVER_NONE: {
        // The mode and the equation count are set before the system is installed, since the loads
        // and the norms go by them.
        device->poissonOnly = 1;
        device->numEqns = device->poissonSize - 1;
        OneDimSystem system = device->readyPoisson.matrix ? device->readyPoisson : buildPoisson(device);
        // The prepared system now belongs to the device; emptying the record prevents a second use
        // or a second release of it.
        device->readyPoisson = OneDimSystem {};
        installSystem(device, &system);
        device->poissonElements = sparse_element_count(device->matrix);
        device->poissonFillIns = 0;
        newMatrix = true;
        break;
    }
    // A repeated equilibrium solve keeps its matrix and the pivot order found earlier, so
    // newMatrix remains false.
    case ONE_SOLVER_POISSON: break;
    default: std::fprintf(stderr, "Panic: Unknown solver type in equil solution.\n"); std::exit(-1);
    }
    device->solverState = ONE_SOLVER_POISSON;
    // Cleared before each attempt, so that a mark from an earlier equilibrium can't justify taking
    // a bias solve later.
    device->equilTaken = false;
    // A taken equilibrium replaces the guess and the iteration, and the matrix stays without
    // factors.
    if (takeEquilibrium(device, newMatrix)) {
        device->statistics->setupTime[STAT_SETUP] += oneElapsedSeconds() - start;
        return;
    }
    ONEequilGuess(device);
    double setupDone = oneElapsedSeconds();
    device->statistics->setupTime[STAT_SETUP] += setupDone - start;

    ONEnewtonSolve(device, numericalSettings.itlim, newMatrix, false, nullptr);
    // Fill-ins are known after the first factorisation of a matrix and are recorded for a new one.
    if (newMatrix)
        device->poissonFillIns = sparse_fillin_count(device->matrix);
    if (!device->converged) {
        std::printf("ONEequilSolve: No Convergence\n");
    } else {
        // The node values are brought to the converged solution before psi is copied to psiEquil,
        // and the record is kept after both, since it stores psiEquil too.
        ONEpoissonTerms(device);
        for (int i = 1; i < device->nodeCount; i++) {
            OneDimElement* element = device->elements[i];
            if (element->ownsNode[0])
                element->leftNode->psiEquil = element->leftNode->psi;
            if (element->ownsNode[1])
                element->rightNode->psiEquil = element->rightNode->psi;
        }
        keepEquilibrium(device);
    }
    device->statistics->miscTime[STAT_SETUP] += oneElapsedSeconds() - setupDone;
}

void ONEbiasSolve(OneDimDevice* device, int iterationLimit, bool transient, const IntegrationInfo* info)
{
    device->unitSolveInUpdate = false;
    double start = oneElapsedSeconds();
    bool newMatrix = false;
    // The solve that follows an equilibrium is kept for, or taken from,
    // the devices of its inputs.
    const bool afterEquilibrium = device->solverState == ONE_SOLVER_POISSON && !transient;
    switch (device->solverState) {
    // The state still says potential-only at this point, which lets releaseVectors put that matrix
    // aside for lending.
    case ONE_SOLVER_POISSON: releaseVectors(device); [[fallthrough]];
    case ONE_SOLVER_NONE: {
        device->poissonOnly = 0;
        device->numEqns = device->fullSize - 1;
        // The system built ahead serves when it has the entries avalanche
        // asks for now.
        if (device->readyFull.matrix && device->readyFull.avalanche != numericalSettings.avalanche)
            releaseSystem(&device->readyFull);
        OneDimSystem system = device->readyFull.matrix ? device->readyFull : buildFull(device, numericalSettings.avalanche);
        device->readyFull = OneDimSystem {};
        installSystem(device, &system);
        device->fullElements = sparse_element_count(device->matrix);
        device->fullFillIns = 0;
        // The new vectors have no starting point, so it is taken from the nodes. In the full state
        // the solution vector is used as it stands, which is how a projected or linearly updated
        // solution reaches the iteration.
        ONEnodesToSolution(device);
        newMatrix = true;
        break;
    }
    case ONE_SOLVER_SMALL_SIGNAL: sparse_mode_real(device->matrix); break;
    case ONE_SOLVER_FULL: break;
    default: std::fprintf(stderr, "Panic: Unknown solver type in bias solution.\n"); std::exit(-1);
    }
    int column = transient ? STAT_TRAN : STAT_DC;
    device->solverState = ONE_SOLVER_FULL;
    double setupDone = oneElapsedSeconds();
    device->statistics->setupTime[column] += setupDone - start;

    // Tried just for a DC solve directly after an equilibrium and on a new matrix. A solve taken
    // this way returns here and is not kept a second time.
    if (afterEquilibrium && newMatrix && takeBiasSolve(device, iterationLimit)) {
        device->statistics->miscTime[column] += oneElapsedSeconds() - setupDone;
        return;
    }
    const bool termsHere = newtonSolve(device, iterationLimit, newMatrix, transient, info);
    if (newMatrix)
        device->fullFillIns = sparse_fillin_count(device->matrix);
    const double* solution = device->solution;
    double* state = device->devStates[0];
    // After a failed solve with a limit of 2 or more, the nodes keep the values they had before,
    // so the caller can start again from them.
    if (device->converged || iterationLimit < 2) {
        bool converged = device->converged != 0;
        for (int i = 1; i < device->nodeCount; i++) {
            OneDimElement* element = device->elements[i];
            OneDimNode* ends[2] = { element->leftNode, element->rightNode };
            for (int side = 0; side < 2; side++) {
                OneDimNode* node = ends[side];
                // Contact values are boundary conditions and have no place in the solution vector.
                if (!element->ownsNode[side] || node->kind == ONE_CONTACT)
                    continue;
                if (node->eqnPsi)
                    node->psi = solution[node->eqnPsi];
                if (node->eqnN)
                    node->n = solution[node->eqnN];
                if (node->eqnP)
                    node->p = solution[node->eqnP];
                if (converged)
                    continue;
                // One step of a single-step solve is kept as it stands.
                state[node->stateBase] = node->psi;
                // ONEfullTerms is skipped for an unconverged step, so the densities are stored in
                // the state slots by hand.
                if (element->kind == ONE_SEMICONDUCTOR) {
                    state[node->stateBase + 1] = node->n;
                    state[node->stateBase + 3] = node->p;
                }
            }
        }
        // Currents and recombination must belong to the final solution. They are computed unless
        // the last load of the iteration was made exactly there.
        if (converged && !termsHere)
            ONEfullTerms(device, transient, info);
    }
    // Comes after the terms, because the state slots they fill are part of what is kept.
    if (afterEquilibrium)
        keepBiasSolve(device, iterationLimit);
    device->statistics->miscTime[column] += oneElapsedSeconds() - setupDone;
}

namespace {

// The Newton iteration; true when the full system's terms of a DC solve
// are those of the final solution (its last load computed them there).
bool newtonSolve(OneDimDevice* device, int iterationLimit, bool newMatrix, bool transient,
                 const IntegrationInfo* info)
{
    // The terms (densities, recombination, edge currents) of the present
    // solution are known: a load there only assembles them.
    bool termsHere = false;
    int debug = transient ? numericalSettings.tranDebug1D : numericalSettings.dcDebug1D;
    bool poisson = device->poissonOnly != 0;
    device->converged = 0;
    device->iteration = 0;
    bool stop = false;
    int negative = 0;
    int checks = 0;
    NewtonTimes t {};
    if (debug) {
        std::printf(poisson ? "Equilibrium Solution:\n" : "Bias Solution:\n");
        std::printf("Iteration  RHS Norm\n");
    }
    double* solution = device->solution;
    const double* update = device->update;
    int size = device->numEqns;
    // The count is raised inside the loop, so a limit of N allows N + 1 passes. A limit of 0 gives
    // a single step, which is neither damped nor tested for convergence.
    while (!device->converged && device->iteration <= iterationLimit && !stop) {
        device->iteration += 1;
        double mark = oneElapsedSeconds();
        if (poisson)
            ONEpoissonLoad(device);
        else if (termsHere)
            ONEfullAssemble(device, true, false, nullptr);
        else
            ONEfullLoad(device, transient, info);
        // After a DC load the terms match the solution, until the update is added further down.
        termsHere = !poisson && !transient;
        device->rhsNorm = residualNorm(device);
        double now = oneElapsedSeconds();
        t.load += now - mark;
        if (debug)
            std::printf("%7d   %11.4e%s\n", device->iteration - 1, device->rhsNorm,
                        negative ? "   negative conc encountered" : "");
        negative = 0;

        mark = now;
        // Choosing the pivot order is the business of the first pass on a new matrix; later passes
        // factor in the order found.
        ErrorCode code = newMatrix && device->iteration == 1 ? firstFactor(device) : ONErefactor(device);
        now = oneElapsedSeconds();
        double factorTime = now - mark;
        t.factor += factorTime;
        if (device->iteration == 1)
            t.firstFactor = factorTime;
        else if (device->iteration == 2)
            t.secondFactor = factorTime;
        // Without factors there is no update, so the solution stays at the last point reached and
        // the solve ends unconverged.
        if (reportLUFailure(code)) {
            if (code == ERR_SINGULAR) {
                int row = 0;
                int column = 0;
                sparse_singular_position(device->matrix, &row, &column);
                std::printf("*****  singular at (%d,%d)\n", row, column);
            }
            device->converged = 0;
            stop = true;
            break;
        }
        // The separate factorisation is set up after the matrix has been factored and has its
        // order. A refusal is remembered by matrix, which saves asking again at each pass but lets
        // a new matrix be tried.
        if (!device->lu && device->luDeclined != device->matrix && !ONEluSetup(device))
            device->luDeclined = device->matrix;
        mark = now;
        ONEsolve(device, device->rhs, device->update);
        now = oneElapsedSeconds();
        t.solve += now - mark;

        mark = now;
        termsHere = false;
        // Damping costs extra right-hand side loads and is limited to DC bias solves far enough
        // from the answer. Equilibrium, transient and single-step solves take the full step.
        if (!poisson && iterationLimit >= 1 && !transient && device->rhsNorm > DAMPING_THRESHOLD) {
            // When no shortened step helped, the solution is back where it was. With stop set, the
            // loop ends here without a convergence test.
            if (dampStep(device, false, info, &termsHere)) {
                device->converged = 0;
                stop = true;
                t.update += oneElapsedSeconds() - mark;
                continue;
            }
        }
        // dampStep restored the solution and scaled the update, so the step is added here once,
        // damped or not.
        for (int i = 1; i <= size; i++)
            solution[i] += update[i];
        now = oneElapsedSeconds();
        t.update += now - mark;

        mark = now;
        // The first pass is not tested, so a solve that tests convergence needs at least two
        // factorisations.
        if (device->iteration > 1)
            device->converged = ONEnewtonConverged(device, &negative);
        if (device->converged && poisson) {
            ONEpoissonRhsLoad(device);
            device->rhsNorm = residualNorm(device);
            // A small update is not enough: the residual has to be small too. After five such
            // checks the equilibrium is accepted regardless, since further passes are not expected
            // to lower the residual.
            if (device->rhsNorm > device->abstol)
                device->converged = 0;
            if (++checks >= RESIDUAL_CHECKS)
                device->converged = 1;
        }
        if (device->converged && !poisson && !transient) {
            // When the damping search ended at this very solution its terms can be assembled
            // again, which is cheaper than computing them.
            if (termsHere)
                ONEfullAssemble(device, false, false, nullptr);
            else
                ONEfullRhsLoad(device, false, info);
            termsHere = true;
            device->rhsNorm = residualNorm(device);
            if (device->rhsNorm > device->abstol)
                device->converged = 0;
            ++checks;
            // With abstol 1e-12, a residual of 5e-10 fails the first check and passes the second.
            // One that is still 2e-9 at the fifth ends the solve as unconverged.
            if (checks >= 2 && device->rhsNorm < RESIDUAL_ACCEPT_FACTOR * device->abstol) {
                device->converged = 1;
            } else if (checks >= RESIDUAL_CHECKS) {
                device->converged = 0;
                stop = true;
            }
        }
        // Looked at last, because clipping changes a solution that had just been accepted. The
        // right side is loaded again at the clipped values, and a DC iteration goes on from them.
        if (device->converged && !poisson && clipNegativeDensities(device, transient, &stop)) {
            device->converged = 0;
            negative = 1;
            ONEfullRhsLoad(device, transient, info);
            termsHere = !transient;
            device->rhsNorm = residualNorm(device);
        }
        t.check += oneElapsedSeconds() - mark;
    }
    bookNewton(device, t, newMatrix, transient);
    if (debug) {
        if (!transient) {
            device->rhsNorm = residualNorm(device);
            std::printf("%7d   %11.4e%s\n", device->iteration, device->rhsNorm,
                        negative ? "   negative conc in solution" : "");
        }
        if (device->converged)
            printResidual(device);
    }
    return termsHere;
}

} // namespace

void ONEnewtonSolve(OneDimDevice* device, int iterationLimit, bool newMatrix, bool transient,
                    const IntegrationInfo* info)
{
    newtonSolve(device, iterationLimit, newMatrix, transient, info);
}

bool ONEquasiFermiSurelyPasses(double psi, double dpsi, double q, double qNew, double ni, double sign,
                               double reltol, double abstol)
{
    return quasiFermiSurelyPasses(psi, dpsi, q, qNew, ni, sign, reltol, abstol);
}

int ONEnewtonConverged(OneDimDevice* device, int* negative)
{
    const double* x = device->solution;
    const double* delta = device->update;
    double reltol = device->reltol;
    double abstol = device->abstol;
    // The potential-only system has one unknown for each equation, and the plain value test is
    // applied to all of them.
    if (device->poissonOnly) {
        for (int i = 1; i <= device->numEqns; i++) {
            if (!valuePasses(x[i], delta[i], reltol, abstol))
                return 0;
        }
        return 1;
    }
    for (int i = 1; i < device->nodeCount; i++) {
        const OneDimElement* element = device->elements[i];
        const OneDimNode* ends[2] = { element->leftNode, element->rightNode };
        for (int side = 0; side < 2; side++) {
            const OneDimNode* node = ends[side];
            if (!element->ownsNode[side] || node->kind == ONE_CONTACT)
                continue;
            if (!valuePasses(x[node->eqnPsi], delta[node->eqnPsi], reltol, abstol))
                return 0;
            if (element->kind != ONE_SEMICONDUCTOR)
                continue;
            double psi = x[node->eqnPsi];
            double n = x[node->eqnN];
            double p = x[node->eqnP];
            double psiNew = psi + delta[node->eqnPsi];
            double nNew = n + delta[node->eqnN];
            double pNew = p + delta[node->eqnP];
            // The logarithms below need positive arguments. The flag is set here and not cleared,
            // which is left to the caller.
            if (nNew <= 0.0 || pNew <= 0.0) {
                *negative = 1;
                return 0;
            }
            // Shown to pass without the logs: the exact test would pass
            // too, and nothing else follows from it.
            const double dpsi = delta[node->eqnPsi];
            if (quasiFermiSurelyPasses(psi, dpsi, n, nNew, node->niEff, 1.0, reltol, abstol) &&
                quasiFermiSurelyPasses(psi, dpsi, p, pNew, node->niEff, -1.0, reltol, abstol))
                continue;
            // Densities are judged through the quasi-Fermi potentials, in which a relative change
            // counts by its logarithm: with niEff 1, psi 10 and n rising from 1 to 1.01, phiN
            // moves from 10 to about 9.990.
            double phiN = psi - std::log(n / node->niEff);
            double phiNNew = psiNew - std::log(nNew / node->niEff);
            double phiP = psi + std::log(p / node->niEff);
            double phiPNew = psiNew + std::log(pNew / node->niEff);
            if (!valuePasses(phiN, phiNNew - phiN, reltol, abstol) || !valuePasses(phiP, phiPNew - phiP, reltol, abstol))
                return 0;
        }
    }
    return 1;
}

// Applies the value test to densities as they are, without the quasi-Fermi potentials, and changes
// nothing in the device.
int ONEupdateSmall(const OneDimDevice* device)
{
    for (int i = 1; i <= device->numEqns; i++) {
        if (!valuePasses(device->solution[i], device->update[i], device->reltol, device->abstol))
            return 0;
    }
    return 1;
}

int ONEconvergenceCheck(OneDimDevice* device)
{
    double start = oneElapsedSeconds();
    int result = ONEupdateSmall(device);
    if (result) {
        double* solution = device->solution;
        for (int i = 1; i < device->nodeCount; i++) {
            OneDimElement* element = device->elements[i];
            OneDimNode* ends[2] = { element->leftNode, element->rightNode };
            for (int side = 0; side < 2; side++) {
                OneDimNode* node = ends[side];
                if (!element->ownsNode[side])
                    continue;
                // Solution and node are corrected together so that they stay in step, and the
                // result turns to 0 because the corrected point has not been solved for. Equation
                // number 0 marks a node without this density.
                if (node->eqnN && solution[node->eqnN] < 0.0) {
                    solution[node->eqnN] = 0.0;
                    node->n = 0.0;
                    result = 0;
                }
                if (node->eqnP && solution[node->eqnP] < 0.0) {
                    solution[node->eqnP] = 0.0;
                    node->p = 0.0;
                    result = 0;
                }
            }
        }
    }
    device->statistics->checkTime[STAT_TRAN] += oneElapsedSeconds() - start;
    return result;
}

void ONEequilGuess(OneDimDevice* device)
{
    double* solution = device->solution;
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        OneDimNode* ends[2] = { element->leftNode, element->rightNode };
        // Elements without a material are measured from zero.
        double reference = element->material ? element->material->refPsi : 0.0;
        for (int side = 0; side < 2; side++) {
            OneDimNode* node = ends[side];
            if (!element->ownsNode[side])
                continue;
            if (element->kind == ONE_INSULATOR) {
                // A contact on an insulator is placed by its affinity; an inner insulator node
                // starts at the material's reference.
                node->psi = node->kind == ONE_CONTACT ? currentGlobals.RefPsi - node->affinity : reference;
            } else {
                // Solves n - p = dopNet with n p = niEff^2. For r = 1.5 the log is of 0.75 + 1.25
                // = 2, so n = 2 niEff, p = 0.5 niEff and the difference is 1.5 niEff. Working with
                // |r| and restoring the sign avoids subtracting nearly equal numbers under strong
                // negative doping.
                double r = node->dopNet / node->niEff;
                double psi = 0.0;
                if (r != 0.0)
                    psi = std::copysign(std::log(0.5 * std::fabs(r) + std::sqrt(0.25 * r * r + 1.0)), r);
                node->n = node->niEff * std::exp(psi);
                node->p = node->niEff * std::exp(-psi);
                // The densities come from the potential relative to the material's reference,
                // which is added afterwards. psiEquil starts equal to psi and is replaced when the
                // solve converges.
                node->psi = node->psiEquil = psi + reference;
                node->baseContactPotential = reference;
            }
            // The insulator's potentials start from the guess too.
            solution[node->eqnPoisson] = node->psi;
        }
    }
}

void ONEnodesToSolution(OneDimDevice* device)
{
    // Uses the equation numbers of the full system, so the vector must be that system's;
    // ONEequilGuess fills the potential-only one.
    double* solution = device->solution;
    oneForOwnedNodes(device, [&](const OneDimNode* node, const OneDimElement* element) {
        if (node->kind == ONE_CONTACT)
            return;
        solution[node->eqnPsi] = node->psi;
        if (element->kind == ONE_SEMICONDUCTOR) {
            solution[node->eqnN] = node->n;
            solution[node->eqnP] = node->p;
        }
    });
}

namespace {

// ONEdampStep; *lastAtNext says whether its last right-hand side load was
// at the solution the scaled update gives (so its terms are that
// solution's).
int dampStep(OneDimDevice* device, bool transient, const IntegrationInfo* info, bool* lastAtNext)
{
    double* solution = device->solution;
    double* work = device->work;
    double* update = device->update;
    int size = device->numEqns;
    double r0 = device->rhsNorm;
    // work holds the starting point during the search, so anything the caller had there is lost.
    for (int i = 1; i <= size; i++) {
        work[i] = solution[i];
        solution[i] += update[i];
    }
    reloadRhs(device, transient, info);
    double r = residualNorm(device);
    double lambda = 1.0;
    bool failed = false;
    int debug = numericalSettings.dcDebug1D;
    *lastAtNext = true;
    // The residual was small enough before the step, so the step is cancelled: with lambda 0 the
    // update becomes zero and the solution stays.
    if (r0 <= device->abstol) {
        lambda = 0.0;
        r = r0;
        *lastAtNext = false;
    } else if (r >= r0) {
        if (debug)
            std::printf("          %11.4e  %11.4e\n", r, 1.0);
        double a = 1.0;
        double b = 1.0;
        for (int attempt = 1; attempt <= DAMPING_TRIES; attempt++) {
            if (attempt == DAMPING_TRIES) {
                lambda = 0.0;
            } else {
                // The factors follow the Fibonacci numbers: 1/2, then times 2/3 gives 1/3, times
                // 3/5 gives 1/5, then 1/8, down to 1/144 at the tenth attempt. The step shrinks
                // more gently than by halving.
                lambda *= b / (a + b);
                double next = a + b;
                a = b;
                b = next;
            }
            // Each trial starts from the saved solution, so the shortened steps do not add up.
            for (int i = 1; i <= size; i++)
                solution[i] = work[i] + lambda * update[i];
            reloadRhs(device, transient, info);
            r = residualNorm(device);
            // The last attempt has lambda 0. Its load leaves the right side and the norm at the
            // starting point, and the search reports failure.
            if (attempt == DAMPING_TRIES) {
                failed = true;
                *lastAtNext = false;
                break;
            }
            if (debug)
                std::printf("          %11.4e  %11.4e\n", r, lambda);
            // A shortened step may leave the residual equal; the full step had to make it smaller.
            if (r <= r0)
                break;
        }
    }
    device->rhsNorm = r;
    // The solution goes back to the starting point and the scaled step is handed over in update.
    // The caller adds it; leaving the trial solution in place would apply the step twice.
    for (int i = 1; i <= size; i++) {
        solution[i] = work[i];
        update[i] *= lambda;
    }
    return failed ? 1 : 0;
}

} // namespace

int ONEdampStep(OneDimDevice* device, bool transient, const IntegrationInfo* info)
{
    bool lastAtNext = false;
    return dampStep(device, transient, info, &lastAtNext);
}
