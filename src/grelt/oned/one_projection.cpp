// Projection, linear update, prediction and truncation error of a
// one-dimensional device.
#include "grelt/oned/one_projection.h"

#include "grelt/oned/one_lu.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/oned/one_solve.h"

#include "grelt/support/globals.h"
#include "grelt/support/integration.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_support.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

// A null matrix is caught first, so a device without a system counts as unfactored. Either the
// sparse matrix's own factors or those of one_lu will do.
bool hasFactors(const OneDimDevice* device)
{
    return device->matrix && (device->matrix->Factored || ONEluFactored(device));
}

// Compared with potentials already divided by VNorm, not with volts.
constexpr double PROJECTION_THRESHOLD = 0.001;

// Element i joins nodes i and i + 1, counted from 1: with five nodes the last one is the right
// node of elements[4].
OneDimNode* lastNode(const OneDimDevice* device)
{
    return device->elements[device->nodeCount - 1]->rightNode;
}

void clearRhs(OneDimDevice* device)
{
    for (int i = 0; i <= device->numEqns; i++)
        device->rhs[i] = 0.0;
}

// A sum of exactly zero goes to dampToPositive too: 2 with a change of -0.5 gives 1.5, while 2
// with a change of -2 is damped.
double positive(double value, double change)
{
    double moved = value + change;
    return moved > 0.0 ? moved : dampToPositive(value, change);
}

// Calls visit(node, semiconductor) for every owned node that is not a
// contact.
template <typename Visit>
void eachSolvedNode(OneDimDevice* device, Visit visit)
{
    oneForOwnedNodes(device, [&](OneDimNode* node, const OneDimElement* element) {
        if (node->kind != ONE_CONTACT)
            visit(node, element->kind == ONE_SEMICONDUCTOR);
    });
}

// The solution extrapolated from the node values along update * dv.
void projectFromNodes(OneDimDevice* device, double dv)
{
    // The results go to the solution vector alone; the nodes keep the values the step starts from.
    double* x = device->solution;
    const double* u = device->update;
    eachSolvedNode(device, [&](OneDimNode* node, bool semiconductor) {
        x[node->eqnPsi] = node->psi + u[node->eqnPsi] * dv;
        if (semiconductor) {
            x[node->eqnN] = positive(node->n, u[node->eqnN] * dv);
            x[node->eqnP] = positive(node->p, u[node->eqnP] * dv);
        }
    });
}

void moveBaseContact(OneDimDevice* device, double vbe)
{
    // vbe is the whole base voltage, not a change, so the contact potential is set afresh and
    // repeating the call does not accumulate.
    OneDimNode* base = oneBaseNode(device);
    base->baseContactPotential = vbe / currentGlobals.VNorm + base->leftElement->material->refPsi;
}

} // namespace

void NUMDprojectVoltage(OneDimDevice* device, double deltaV)
{
    // The last contact moves against deltaV: a rise of one VNorm gives dv = -1.
    double dv = -deltaV / currentGlobals.VNorm;
    // Moved ahead of the threshold test, because a step too small to project must still reach the
    // boundary value.
    lastNode(device)->psi += dv;
    // Without factors (no solve yet, or a singular last one) there is
    // nothing to project with: the bias solve starts from the nodes.
    if (std::fabs(dv) < PROJECTION_THRESHOLD || !hasFactors(device)) {
        // There may be no solution vector yet; ONEbiasSolve fills it from the nodes when it
        // installs the full system.
        if (device->solution)
            ONEnodesToSolution(device);
        return;
    }
    // The conductance's solve is this one, when nothing has been solved
    // or factored since.
    if (!device->unitSolveInUpdate) {
        clearRhs(device);
        ONEunitVoltageRhs(device);
        ONEsolve(device, device->rhs, device->update);
    }
    projectFromNodes(device, dv);
}

void NBJTprojectVoltages(OneDimDevice* device, double deltaVce, double deltaVbe, double vbe)
{
    device->unitSolveInUpdate = false;
    // Unlike the two-terminal case the sign is kept: the last contact rises with deltaVce.
    double dvC = deltaVce / currentGlobals.VNorm;
    double dvB = deltaVbe / currentGlobals.VNorm;
    lastNode(device)->psi += dvC;
    moveBaseContact(device, vbe);
    OneDimNode* base = oneBaseNode(device);
    double m = base->baseKind == BASE_N_TYPE ? base->n : (base->baseKind == BASE_P_TYPE ? base->p : 0.0);
    // Both branches fill the solution from the nodes, because the base step further down adds to
    // what it finds there.
    if (std::fabs(dvC) <= PROJECTION_THRESHOLD) {
        ONEnodesToSolution(device);
    } else {
        clearRhs(device);
        ONEunitVoltageRhs(device);
        ONEsolve(device, device->rhs, device->update);
        projectFromNodes(device, dvC);
    }
    if (std::fabs(dvB) <= PROJECTION_THRESHOLD)
        return;
    // Cleared again so that the collector's right side does not enter the base solve.
    clearRhs(device);
    if (base->baseKind == BASE_N_TYPE)
        device->rhs[base->eqnN] = base->bandGap * m;
    else if (base->baseKind == BASE_P_TYPE)
        device->rhs[base->eqnP] = base->bandGap * m;
    // The answer goes to work, leaving the collector's sensitivities in update alone.
    ONEsolve(device, device->rhs, device->work);
    double* x = device->solution;
    const double* w = device->work;
    eachSolvedNode(device, [&](OneDimNode* node, bool semiconductor) {
        x[node->eqnPsi] += w[node->eqnPsi] * dvB;
        if (semiconductor) {
            x[node->eqnN] = positive(x[node->eqnN], w[node->eqnN] * dvB);
            x[node->eqnP] = positive(x[node->eqnP], w[node->eqnP] * dvB);
        }
    });
}

void NUMDlinearUpdate(OneDimDevice* device, double deltaV)
{
    // No solve is made: update must still hold the sensitivities to the last contact's potential.
    // The densities are plain sums, without the damping of positive().
    double dv = -deltaV / currentGlobals.VNorm;
    lastNode(device)->psi += dv;
    double* x = device->solution;
    const double* u = device->update;
    eachSolvedNode(device, [&](OneDimNode* node, bool semiconductor) {
        x[node->eqnPsi] = node->psi + u[node->eqnPsi] * dv;
        if (semiconductor) {
            x[node->eqnN] = node->n + u[node->eqnN] * dv;
            x[node->eqnP] = node->p + u[node->eqnP] * dv;
        }
    });
}

void NBJTlinearUpdate(OneDimDevice* device, double deltaVce, double deltaVbe, double vbe)
{
    // Needs both sensitivity vectors in place, update for the collector step and work for the base
    // step; the two are superposed on the node values.
    double dvC = deltaVce / currentGlobals.VNorm;
    double dvB = deltaVbe / currentGlobals.VNorm;
    lastNode(device)->psi += dvC;
    moveBaseContact(device, vbe);
    double* x = device->solution;
    const double* u = device->update;
    const double* w = device->work;
    eachSolvedNode(device, [&](OneDimNode* node, bool semiconductor) {
        x[node->eqnPsi] = node->psi + u[node->eqnPsi] * dvC + w[node->eqnPsi] * dvB;
        if (semiconductor) {
            x[node->eqnN] = node->n + u[node->eqnN] * dvC + w[node->eqnN] * dvB;
            x[node->eqnP] = node->p + u[node->eqnP] * dvC + w[node->eqnP] * dvB;
        }
    });
}

void ONEpredictPoint(OneDimDevice* device, const IntegrationInfo* info)
{
    double start = oneElapsedSeconds();
    const double* previous = device->devStates[1];
    oneForOwnedNodes(device, [&](OneDimNode* node, const OneDimElement* element) {
        // Contacts get their previous potential back too, since the kind is tested after this
        // line.
        node->psi = previous[node->stateBase];
        if (element->kind == ONE_SEMICONDUCTOR && node->kind != ONE_CONTACT) {
            // A node's slots hold psi at offset 0, n at 1 and p at 3. The prediction is stored
            // apart from n, which the solve will change.
            node->nPredicted = predictState(info, device->devStates, node->stateBase + 1);
            node->pPredicted = predictState(info, device->devStates, node->stateBase + 3);
            node->n = node->nPredicted;
            node->p = node->pPredicted;
        }
    });
    device->statistics->miscTime[STAT_TRAN] += oneElapsedSeconds() - start;
}

void ONEprevStateToNodes(OneDimDevice* device)
{
    const double* previous = device->devStates[1];
    oneForOwnedNodes(device, [&](OneDimNode* node, const OneDimElement* element) {
        node->psi = previous[node->stateBase];
        if (element->kind == ONE_SEMICONDUCTOR && node->kind != ONE_CONTACT) {
            node->n = previous[node->stateBase + 1];
            node->p = previous[node->stateBase + 3];
        }
    });
}

double ONEtruncationError(OneDimDevice* device, IntegrationInfo* info, double step)
{
    double start = oneElapsedSeconds();
    // The prediction is made anew for the present order and step sizes, so it does not depend on
    // an earlier ONEpredictPoint.
    computePredCoeff(info->order, info->delta, info->method, info->predCoeff);
    double k = info->lteCoeff;
    double sum = 0.0;
    oneForOwnedNodes(device, [&](OneDimNode* node, const OneDimElement* element) {
        if (element->kind != ONE_SEMICONDUCTOR || node->kind == ONE_CONTACT)
            return;
        // With reltol 1e-3 and n = 2 the tolerance is abstol + 0.02, ten times looser than reltol
        // alone.
        double tolN = device->abstol + 10.0 * device->reltol * std::fabs(node->n);
        double tolP = device->abstol + 10.0 * device->reltol * std::fabs(node->p);
        node->nPredicted = predictState(info, device->devStates, node->stateBase + 1);
        node->pPredicted = predictState(info, device->devStates, node->stateBase + 3);
        double en = k * (node->n - node->nPredicted) / tolN;
        double ep = k * (node->p - node->pPredicted) / tolP;
        sum += en * en + ep * ep;
    });
    // The floor keeps e above zero when prediction and solution agree, so the division below stays
    // finite.
    if (sum < device->abstol)
        sum = device->abstol;
    // The mean is over all equations, the potentials' included, although the sum holds densities
    // alone.
    double e = std::sqrt(sum / device->numEqns);
    device->statistics->lteTime += oneElapsedSeconds() - start;
    // At order 1 the root is a square root: e = 4 halves the step, e = 0.25 doubles it.
    return step / std::pow(e, 1.0 / (info->order + 1));
}
