// Terminal currents, conductances and small-signal admittances of a solved
// one-dimensional device.
#include "grelt/oned/one_small_signal.h"

#include "grelt/oned/one_lu.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/solver_support.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr double TWO_PI = 6.283185307179479;
constexpr int BLOCK_PASSES = 5;

// Element i joins node i to node i + 1 and slot 0 is unused, so with 101 nodes the elements run
// from 1 to 100.
OneDimElement* firstElement(const OneDimDevice* device)
{
    return device->elements[1];
}

OneDimElement* lastElement(const OneDimDevice* device)
{
    return device->elements[device->nodeCount - 1];
}

// Clears size + 1 entries, slot 0 included, because equation numbers start at 1 and number 0
// stands for an absent equation. The vector must therefore hold one entry more than the number of
// equations.
void clearVector(double* v, int size)
{
    for (int i = 0; i <= size; i++)
        v[i] = 0.0;
}

} // namespace

// Moves the last contact's unit potential step to the right-hand side. Only the last element's
// left node couples to that contact, so only its rows are written; the caller clears rhs first. An
// insulator element contributes through the potential row alone.
void ONEunitVoltageRhs(OneDimDevice* device)
{
    const OneDimElement* e = lastElement(device);
    const OneDimNode* k = e->leftNode;
    double* rhs = device->rhs;
    rhs[k->eqnPsi] = e->permittivity * e->dxInverse;
    if (e->kind == ONE_SEMICONDUCTOR) {
        rhs[k->eqnN] = -e->edge->dNdPsiR;
        rhs[k->eqnP] = -e->edge->dPdPsiR;
    }
}

namespace {

// The same for the base contact's potential, with the majority density m;
// false for an unknown base kind (the right-hand side stays zero).
bool baseRhs(OneDimDevice* device, double m)
{
    const OneDimNode* b = oneBaseNode(device);
    // At the base node this field holds the base conductance while solving, not an energy, so g *
    // m is the drive of a unit base voltage on the majority carrier's row.
    double g = b->bandGap;
    if (b->baseKind == BASE_N_TYPE)
        device->rhs[b->eqnN] = g * m;
    else if (b->baseKind == BASE_P_TYPE)
        device->rhs[b->eqnP] = g * m;
    else
        return false;
    return true;
}

// Reads the density from the node itself, whereas NBJTconductance takes it from the state slots.
// An unknown base kind gives 0.
double baseMajority(const OneDimNode* b)
{
    return b->baseKind == BASE_N_TYPE ? b->n : (b->baseKind == BASE_P_TYPE ? b->p : 0.0);
}

// Adds s times each node's control volume to the diagonal of its continuity rows, negative for
// electrons and positive for holes. Each semiconductor element gives half its length to both ends,
// so a node between lengths 0.2 and 0.4 collects (0.1 + 0.2) * s.
void addCapacitance(OneDimDevice* device, OneComplex s)
{
    for (int i = 1; i < device->nodeCount; i++) {
        const OneDimElement* e = device->elements[i];
        if (e->kind != ONE_SEMICONDUCTOR)
            continue;
        double half = 0.5 * e->dx;
        OneDimNode* ends[2] = { e->leftNode, e->rightNode };
        for (OneDimNode* node : ends) {
            // A contact's densities are fixed, so it has no continuity row to take a storage term.
            if (node->kind == ONE_CONTACT)
                continue;
            node->jNN->Re -= half * s.real();
            sparse_im(node->jNN) -= half * s.imag();
            node->jPP->Re += half * s.real();
            sparse_im(node->jPP) += half * s.imag();
        }
    }
}

// Loads the Jacobian with the capacitance of s, factors it complex and
// solves the present right-hand side (rhs, work2) into (update, work).
void directSolve(OneDimDevice* device, OneComplex s, bool setRhs)
{
    // The solve below overwrites update and the factors change, so a kept unit-voltage solution no
    // longer holds.
    device->unitSolveInUpdate = false;
    // Complex before the load, so that the clear also removes the
    // imaginary parts an earlier complex factorisation left.
    sparse_mode_complex(device->matrix);
    ONEfullJacobianLoad(device);
    if (setRhs)
        ONEunitVoltageRhs(device);
    // Must follow the Jacobian load, since it adds to the diagonals which that load has just
    // written, and must precede the factorisation so that the factors include s.
    addCapacitance(device, s);
    ErrorCode code = sparse_refactor(device->matrix);
    reportLUFailure(code);
    sparse_solve(device->matrix, device->rhs, device->update, device->work2, device->work);
}

// Reuses the factors left by directSolve for another right-hand side, so a second excitation at
// the same s costs no new factorisation. The Jacobian and s must not have changed in between.
void complexSolveAgain(OneDimDevice* device)
{
    sparse_solve(device->matrix, device->rhs, device->update, device->work2, device->work);
}

// The capacitance terms of the block iteration: w = +-(1/2 dx omega x) on
// the electron and hole rows.
void blockCoupling(const OneDimDevice* device, double* w, const double* x, double factor)
{
    // The walk and the signs must match addCapacitance, or the iterative and direct methods would
    // solve different systems.
    for (int i = 1; i < device->nodeCount; i++) {
        const OneDimElement* e = device->elements[i];
        if (e->kind != ONE_SEMICONDUCTOR)
            continue;
        double half = 0.5 * e->dx * factor;
        const OneDimNode* ends[2] = { e->leftNode, e->rightNode };
        for (const OneDimNode* node : ends) {
            if (node->kind == ONE_CONTACT)
                continue;
            w[node->eqnN] -= half * x[node->eqnN];
            w[node->eqnP] += half * x[node->eqnP];
        }
    }
}

void copyVector(double* to, const double* from, int size)
{
    for (int i = 1; i <= size; i++)
        to[i] = from[i];
}

// Returns false (after the message) when the iteration failed: under the
// iteration-only method the admittances become zero; under the SOR
// method the direct method takes over for good.
bool handleBlockFailure(OneDimDevice* device, double omegaN, int* method)
{
    // Undoes the time normalisation and turns radians into cycles: an omega of about 6283 rad/s is
    // reported as about 1000 Hz.
    double hertz = omegaN / (currentGlobals.TNorm * TWO_PI);
    if (*method == AC_METHOD_SOR_ONLY) {
        std::printf("SOR failed at %g Hz, returning null admittance.\n", hertz);
        return false;
    }
    *method = AC_METHOD_DIRECT;
    // Written to the shared settings as well as to the caller's variable, so this call falls
    // through to its direct branch and later calls start there.
    numericalSettings.acAnalysis = AC_METHOD_DIRECT;
    std::printf("SOR failed at %g Hz, switching to direct-method ac analysis.\n", hertz);
    (void)device;
    return true;
}

// Current into node 1 for a unit change of the last contact (and the
// incremental solution x): the first element's linearised current.
double firstElementCurrent(const OneDimDevice* device, const double* x, bool transient, double a0)
{
    const OneDimElement* e = firstElement(device);
    const OneDimEdge* edge = e->edge;
    const OneDimNode* k = e->rightNode;
    // Node 1 is a contact held at its value, so the element's current varies only with the
    // unknowns of its right node.
    double dpsi = x[k->eqnPsi];
    double g = 0.0;
    if (e->kind == ONE_SEMICONDUCTOR)
        g = x[k->eqnP] * edge->dPdPR + (edge->dPdPsiR + edge->dNdPsiR) * dpsi + x[k->eqnN] * edge->dNdNR;
    // The displacement part: a0 is the factor that turns a change of potential into a change of
    // its time derivative. It applies to insulators too, where it is the whole current.
    if (transient)
        g -= e->permittivity * a0 * e->dxInverse * dpsi;
    return g;
}

// Mirror of firstElementCurrent at the other end, where the inner node is on the left. A rise of
// its potential lowers the element's potential difference, hence the minus sign on the potential
// term. ownVoltage adds the direct effect of the last contact's own unit step.
double lastElementCurrent(const OneDimDevice* device, const double* x, bool ownVoltage, bool transient, double a0)
{
    const OneDimElement* e = lastElement(device);
    const OneDimEdge* edge = e->edge;
    const OneDimNode* k = e->leftNode;
    double dpsi = x[k->eqnPsi];
    double g = 0.0;
    if (e->kind == ONE_SEMICONDUCTOR) {
        g = x[k->eqnP] * edge->dPdPL + x[k->eqnN] * edge->dNdNL - (edge->dNdPsiR + edge->dPdPsiR) * dpsi;
        if (ownVoltage)
            g += edge->dNdPsiR + edge->dPdPsiR;
    }
    if (transient)
        g += (ownVoltage ? dpsi - 1.0 : dpsi) * e->permittivity * a0 * e->dxInverse;
    return g;
}

// Converts a normalised conductance per unit area. The minus sign that sets the terminal current's
// direction is left to the callers.
double scaleAdmittance(const OneDimDevice* device)
{
    return device->area * currentGlobals.GNorm;
}

} // namespace

OneDimNode* oneBaseNode(const OneDimDevice* device)
{
    // The right node of element baseNode - 1 is node baseNode: for 40, element 39 joins nodes 39
    // and 40. The device needs a base node of at least 2, so this does not suit a NUMD, whose
    // baseNode is 0.
    return device->elements[device->baseNode - 1]->rightNode;
}

// Linearised current through the element at the given contact, with the solution's real part in
// update and its imaginary part in work. Call it before the next solve overwrites them.
// voltageTerm is true only when the excited contact is the one being measured; the result has
// neither area nor sign applied.
OneComplex computeAdmittance(const OneDimDevice* device, const OneDimNode* contact, bool voltageTerm, OneComplex s)
{
    const double* xR = device->update;
    const double* xI = device->work;
    const OneDimElement* e = nullptr;
    bool rightEnd = false;
    // Contacts are recognised by node address, so the argument must be the device's own end node;
    // any other node gives the message and zero.
    if (contact == lastElement(device)->rightNode) {
        e = lastElement(device);
        rightEnd = true;
    } else if (contact == firstElement(device)->leftNode) {
        e = firstElement(device);
    } else {
        std::printf("computeAdmittance: Error - unknown element\n");
        return OneComplex(0.0, 0.0);
    }
    const OneDimEdge* edge = e->edge;
    const OneDimNode* k = rightEnd ? e->leftNode : e->rightNode;
    double dPsi = edge->dNdPsiR + edge->dPdPsiR;
    double re = 0.0;
    double im = 0.0;
    if (e->kind == ONE_SEMICONDUCTOR) {
        if (rightEnd) {
            re = xR[k->eqnN] * edge->dNdNL + xR[k->eqnP] * edge->dPdPL - dPsi * xR[k->eqnPsi];
            im = xI[k->eqnN] * edge->dNdNL + xI[k->eqnP] * edge->dPdPL - dPsi * xI[k->eqnPsi];
            if (voltageTerm)
                re += dPsi;
        } else {
            re = xR[k->eqnN] * edge->dNdNR + xR[k->eqnP] * edge->dPdPR + dPsi * xR[k->eqnPsi];
            im = xI[k->eqnN] * edge->dNdNR + xI[k->eqnP] * edge->dPdPR + dPsi * xI[k->eqnPsi];
            if (voltageTerm)
                re -= dPsi;
        }
    }
    OneComplex y(re, im);
    // The element's displacement admittance per unit area, permittivity * s / dx. With a real s it
    // plays the part of a0 in the transient currents.
    OneComplex c(e->permittivity * s.real() * e->dxInverse, e->permittivity * s.imag() * e->dxInverse);
    OneComplex psi(xR[k->eqnPsi], xI[k->eqnPsi]);
    // The displacement term follows the change of potential across the element. At the right end
    // that is V - psi, giving c * psi - c; at the left end it is psi - V, giving -c * psi + c,
    // with V = 1 only under voltageTerm.
    if (rightEnd) {
        y += c * psi;
        if (voltageTerm)
            y -= c;
    } else {
        y -= c * psi;
        if (voltageTerm)
            y += c;
    }
    return y;
}

// Solves (J + j omega D) x = b using only the real factors of J, which must be in place. Each pass
// solves J xR = b + omega D xI, then J xI = -omega D xR with the new xR. It returns 0 on
// convergence and 1 on failure, and uses work2 as scratch, so xR, xI and rhs must be other
// vectors.
int ONEblockIteration(OneDimDevice* device, double* xR, double* xI, double omegaN, bool realKept)
{
    device->unitSolveInUpdate = false;
    int size = device->numEqns;
    double* w = device->work2;
    const double* b = device->rhs;
    // Only xR[0] of the cleared vector is read before the first pass sets
    // the rest.
    if (realKept)
        xR[0] = 0.0;
    else
        clearVector(xR, size);
    // The first real solve must see no coupling, so the imaginary part starts from zero.
    clearVector(xI, size);
    for (int pass = 1;; pass++) {
        clearVector(w, size);
        blockCoupling(device, w, xI, omegaN);
        for (int i = 1; i <= size; i++)
            w[i] += b[i];
        // The first real solve (xI zero) is that of b: the kept one when
        // the zero coupling left every bit of b as it was (a -0 entry
        // becomes +0, which the solve could carry to its result).
        if (pass == 1 && realKept && std::memcmp(w + 1, b + 1, sizeof(double) * static_cast<size_t>(size)) == 0)
            copyVector(w, xR, size);
        else
            ONEsolve(device, w, w);
        // The first pass has no earlier iterate to compare with. The test needs the old xR beside
        // the new one in w, so it comes before the copy.
        bool realDone = pass >= 2 && hasSORconverged(xR, w, size);
        copyVector(xR, w, size);
        // The excitation is purely real, so b does not enter the imaginary solve and w restarts
        // from zero.
        clearVector(w, size);
        blockCoupling(device, w, xR, -omegaN);
        ONEsolve(device, w, w);
        bool done = realDone && hasSORconverged(xI, w, size);
        copyVector(xI, w, size);
        if (numericalSettings.acDebug1D)
            std::printf("SOR iteration number = %d\n", pass);
        // The limit is tested before the convergence flag, so a return of 0 comes from pass 2, 3
        // or 4.
        if (pass >= BLOCK_PASSES)
            return 1;
        if (done)
            return 0;
    }
}

int NUMDacAdmittance(OneDimDevice* device, double omega, OneComplex* y)
{
    SolverStatistics* stats = device->statistics;
    double start = oneElapsedSeconds();
    // The solver works in normalised time, so omega is multiplied by TNorm before it meets any
    // normalised quantity.
    double omegaN = currentGlobals.TNorm * omega;
    stats->iterations[STAT_AC] += 1;
    device->solverState = ONE_SOLVER_SMALL_SIGNAL;
    int method = numericalSettings.acAnalysis;
    OneComplex s(0.0, omegaN);
    // Read before the flag is cleared: when it is set, update already holds the real solve for
    // this same right-hand side, and the first pass can use it instead of solving again.
    const bool kept = device->unitSolveInUpdate;
    device->unitSolveInUpdate = false;
    if (method == AC_METHOD_SOR || method == AC_METHOD_SOR_ONLY) {
        clearVector(device->rhs, device->numEqns);
        clearVector(device->work2, device->numEqns);
        ONEunitVoltageRhs(device);
        double loaded = oneElapsedSeconds();
        stats->loadTime[STAT_AC] += loaded - start;
        int failed = ONEblockIteration(device, device->update, device->work, omegaN, kept);
        stats->solveTime[STAT_AC] += oneElapsedSeconds() - loaded;
        // On failure either the admittance is zero and the call ends, or method has become direct
        // and the next branch solves the same frequency afresh.
        if (failed && !handleBlockFailure(device, omegaN, &method)) {
            *y = OneComplex(0.0, 0.0);
            return AC_METHOD_SOR_ONLY;
        }
    }
    // A separate test rather than an else, so that it also catches a method changed by the failure
    // above.
    if (method == AC_METHOD_DIRECT) {
        double mark = oneElapsedSeconds();
        clearVector(device->rhs, device->numEqns);
        clearVector(device->work2, device->numEqns);
        directSolve(device, s, true);
        stats->factorTime[STAT_AC] += oneElapsedSeconds() - mark;
    }
    // The last contact is driven and the current is taken at the first, whose own potential is
    // held, so voltageTerm is false.
    double mark = oneElapsedSeconds();
    *y = -scaleAdmittance(device) * computeAdmittance(device, firstElement(device)->leftNode, false, s);
    stats->miscTime[STAT_AC] += oneElapsedSeconds() - mark;
    return method;
}

// Finds four admittances from two excitations, first the collector's unit voltage and then the
// base's. The first pair must be computed before the second solve reuses update and work. The
// return value is the method that was finally used.
int BJTadmittance(OneDimDevice* device, double omega, OneComplex* yEC, OneComplex* yCC, OneComplex* yEB,
                  OneComplex* yCB)
{
    SolverStatistics* stats = device->statistics;
    double omegaN = currentGlobals.TNorm * omega;
    stats->iterations[STAT_AC] += 1;
    device->solverState = ONE_SOLVER_SMALL_SIGNAL;
    int method = numericalSettings.acAnalysis;
    OneComplex s(0.0, omegaN);
    const OneDimNode* emitter = firstElement(device)->leftNode;
    const OneDimNode* collector = lastElement(device)->rightNode;
    OneDimNode* base = oneBaseNode(device);
    double start = oneElapsedSeconds();
    if (method == AC_METHOD_SOR || method == AC_METHOD_SOR_ONLY) {
        clearVector(device->rhs, device->numEqns);
        clearVector(device->work2, device->numEqns);
        ONEunitVoltageRhs(device);
        bool failed = ONEblockIteration(device, device->update, device->work, omegaN) != 0;
        if (!failed) {
            *yEC = -computeAdmittance(device, emitter, false, s);
            *yCC = -computeAdmittance(device, collector, true, s);
            // Only rhs needs clearing here, because the block iteration clears work2 itself before
            // using it.
            clearVector(device->rhs, device->numEqns);
            baseRhs(device, baseMajority(base));
            failed = ONEblockIteration(device, device->update, device->work, omegaN) != 0;
        }
        // A failure of either excitation lands here. If the direct method takes over, it
        // recomputes the collector pair too, so values from a first iteration that converged are
        // replaced.
        if (failed && !handleBlockFailure(device, omegaN, &method)) {
            *yEC = *yCC = *yEB = *yCB = OneComplex(0.0, 0.0);
            stats->solveTime[STAT_AC] += oneElapsedSeconds() - start;
            return AC_METHOD_SOR_ONLY;
        }
    }
    if (method == AC_METHOD_DIRECT) {
        clearVector(device->rhs, device->numEqns);
        clearVector(device->work2, device->numEqns);
        directSolve(device, s, true);
        *yEC = -computeAdmittance(device, emitter, false, s);
        *yCC = -computeAdmittance(device, collector, true, s);
        // In the complex solve work2 is the imaginary part of the right-hand side, so it has to be
        // zero along with rhs before the base excitation is set.
        clearVector(device->rhs, device->numEqns);
        clearVector(device->work2, device->numEqns);
        if (!baseRhs(device, baseMajority(base)))
            std::printf("\n BJTadmittance: unknown base type");
        complexSolveAgain(device);
    }
    *yEB = -computeAdmittance(device, emitter, false, s);
    *yCB = -computeAdmittance(device, collector, false, s);
    // Shared by both methods: the four values are still normalised and per unit area at this
    // point, with their signs already turned.
    double scale = scaleAdmittance(device);
    *yEC *= scale;
    *yCC *= scale;
    *yEB *= scale;
    *yCB *= scale;
    stats->solveTime[STAT_AC] += oneElapsedSeconds() - start;
    return method;
}

// Takes a general complex s, whose real part enters the real diagonals through addCapacitance. It
// always uses the direct method, as the block iteration handles only a purely imaginary s.
void NUMDpoleZeroAdmittance(OneDimDevice* device, OneComplex s, OneComplex* y)
{
    OneComplex sn = currentGlobals.TNorm * s;
    clearVector(device->rhs, device->numEqns);
    clearVector(device->work2, device->numEqns);
    directSolve(device, sn, true);
    *y = -scaleAdmittance(device) * computeAdmittance(device, firstElement(device)->leftNode, false, sn);
}

void BJTcomplexAdmittance(OneDimDevice* device, OneComplex s, OneComplex* yEC, OneComplex* yCC, OneComplex* yEB,
                          OneComplex* yCB)
{
    OneComplex sn = currentGlobals.TNorm * s;
    const OneDimNode* emitter = firstElement(device)->leftNode;
    const OneDimNode* collector = lastElement(device)->rightNode;
    clearVector(device->rhs, device->numEqns);
    clearVector(device->work2, device->numEqns);
    // One factorisation serves both excitations; the base drive below only replaces the right-hand
    // side.
    directSolve(device, sn, true);
    *yEC = -computeAdmittance(device, emitter, false, sn);
    *yCC = -computeAdmittance(device, collector, true, sn);
    clearVector(device->rhs, device->numEqns);
    clearVector(device->work2, device->numEqns);
    if (!baseRhs(device, baseMajority(oneBaseNode(device))))
        std::printf("\n BJTadmittance: unknown base type");
    complexSolveAgain(device);
    *yEB = -computeAdmittance(device, emitter, false, sn);
    *yCB = -computeAdmittance(device, collector, false, sn);
    double scale = scaleAdmittance(device);
    *yEC *= scale;
    *yCC *= scale;
    *yEB *= scale;
    *yCB *= scale;
}

void NUMDincrementalConductance(OneDimDevice* device, bool transient, double a0, double* g)
{
    clearVector(device->rhs, device->numEqns);
    ONEunitVoltageRhs(device);
    ONEsolve(device, device->rhs, device->update);
    // Set only after the solve, when rhs and update hold the matching pair that NUMDacAdmittance
    // may start from.
    device->unitSolveInUpdate = true;
    *g = -scaleAdmittance(device) * firstElementCurrent(device, device->update, transient, a0);
}

void NBJTconductance(OneDimDevice* device, bool transient, double a0, double* dIeDVc, double* dIcDVc,
                     double* dIeDVb, double* dIcDVb)
{
    // The base excitation below replaces rhs, so the pair needed for a kept unit solution is not
    // available afterwards.
    device->unitSolveInUpdate = false;
    clearVector(device->rhs, device->numEqns);
    ONEunitVoltageRhs(device);
    ONEsolve(device, device->rhs, device->update);
    clearVector(device->rhs, device->numEqns);
    const OneDimNode* base = oneBaseNode(device);
    // The present state's slots at the base node: slot 1 holds n and slot 3 holds p.
    const double* state = device->devStates[0] + base->stateBase;
    double m = base->baseKind == BASE_N_TYPE ? state[1] : state[3];
    if (!baseRhs(device, m))
        std::printf("NBJTconductance: unknown base type\n");
    // The base solution goes to work so that the collector solution in update survives; all four
    // conductances are then read from the two vectors.
    ONEsolve(device, device->rhs, device->work);
    double scale = -scaleAdmittance(device);
    *dIeDVc = scale * firstElementCurrent(device, device->update, transient, a0);
    *dIeDVb = scale * firstElementCurrent(device, device->work, transient, a0);
    *dIcDVc = scale * lastElementCurrent(device, device->update, true, transient, a0);
    *dIcDVb = scale * lastElementCurrent(device, device->work, false, transient, a0);
}

// Adds to the first edge's stored currents the linear correction for the last increment in update.
// That vector must still hold the increment, so call this before a conductance or admittance
// routine overwrites it.
void NUMDterminalCurrent(const OneDimDevice* device, bool transient, double a0, double* current)
{
    const OneDimElement* e = firstElement(device);
    const OneDimEdge* edge = e->edge;
    double i = edge->currD * e->permittivity + edge->currP + edge->currN;
    i += firstElementCurrent(device, device->update, transient, a0);
    *current = device->area * currentGlobals.JNorm * i;
}

void NBJTterminalCurrents(const OneDimDevice* device, bool transient, double a0, double* ie, double* ic)
{
    const OneDimElement* first = firstElement(device);
    double iE = first->edge->currD * first->permittivity + first->edge->currP + first->edge->currN +
                firstElementCurrent(device, device->update, transient, a0);
    const OneDimElement* last = lastElement(device);
    // The contact voltage stays fixed during the solve, so ownVoltage is false and only the inner
    // node's increment corrects the current.
    double iC = last->edge->currD * last->permittivity + last->edge->currP + last->edge->currN +
                lastElementCurrent(device, device->update, false, transient, a0);
    double scale = device->area * currentGlobals.JNorm;
    *ie = -scale * iE;
    *ic = -scale * iC;
}
