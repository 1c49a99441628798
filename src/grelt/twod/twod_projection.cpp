// Moving a two-dimensional device's solution to new terminal voltages:
// the projection (first-order continuation with fresh incremental solves
// against the factored bias matrix) and the linear update from the
// incremental solutions the last conductance computation left.
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

// Projections below this normalised voltage change copy the node values.
constexpr double TWO_PROJECTION_STEP = 0.001;

// Ownership makes the visit happen once per node, which TWOprojectAdd depends on: a second visit
// would add the response twice. The flag passed along describes the owning element, and tells the
// visitor whether to touch the carrier equations.
template <typename Visit>
void TWOforOwnedInner(TwoDimDevice* device, Visit visit)
{
    for (int i = 1; i <= device->elementCount; ++i) {
        const TwoDimElement* e = device->elements[i];
        for (int c = 0; c < 4; ++c)
            if (e->ownsNode[c] && e->corner[c]->kind != TWO_KIND_CONTACT)
                visit(e->corner[c], e->kind == TWO_KIND_SEMICONDUCTOR);
    }
}

double TWOpositive(double base, double step)
{
    // The plain sum is kept whenever it is positive; only a step that would reach zero or below
    // goes to the damping.
    const double v = base + step;
    return v > 0.0 ? v : dampToPositive(base, step);
}

// The contact's nodes move by delta (normalised).
void TWOshiftContact(TwoDimContact* contact, double delta)
{
    for (int i = 0; i < contact->nodeCount; ++i)
        contact->nodes[i]->psi += delta;
}

// The response to a unit step at the contact, solved into `into`.
void TWOunitResponse(TwoDimDevice* device, const TwoDimContact* contact, double* into)
{
    // Overwrites device->rhs. The right-hand side is built from geometry and stored edge
    // derivatives, not from node potentials, so it does not matter that the contacts have already
    // been shifted.
    storeNewRhs(device, contact);
    sparse_solve(device->matrix, device->rhs, into, nullptr, nullptr);
}

// solution = node values + delta * response (densities kept positive).
void TWOprojectFromNodes(TwoDimDevice* device, const double* response, double delta)
{
    double* solution = device->solution;
    const int oneCarrier = numericalSettings.oneCarrier;
    TWOforOwnedInner(device, [&](const TwoDimNode* node, bool semiconductor) {
        solution[node->eqnPsi] = node->psi + response[node->eqnPsi] * delta;
        if (!semiconductor)
            return;
        // Under 302 the electron entries of the solution are left alone, and under 301 the hole
        // entries.
        if (oneCarrier != 302)
            solution[node->eqnN] = TWOpositive(node->n, response[node->eqnN] * delta);
        if (oneCarrier != 301)
            solution[node->eqnP] = TWOpositive(node->p, response[node->eqnP] * delta);
    });
}

// solution += delta * response (densities kept positive).
void TWOprojectAdd(TwoDimDevice* device, const double* response, double delta)
{
    double* solution = device->solution;
    const int oneCarrier = numericalSettings.oneCarrier;
    TWOforOwnedInner(device, [&](const TwoDimNode* node, bool semiconductor) {
        // Builds on the solution rather than on the node values, so the effects of several
        // contacts add up. The solution must therefore have been started by TWOprojectFromNodes or
        // TWOnodesToSolution.
        solution[node->eqnPsi] += response[node->eqnPsi] * delta;
        if (!semiconductor)
            return;
        if (oneCarrier != 302)
            solution[node->eqnN] = TWOpositive(solution[node->eqnN], response[node->eqnN] * delta);
        if (oneCarrier != 301)
            solution[node->eqnP] = TWOpositive(solution[node->eqnP], response[node->eqnP] * delta);
    });
}

// solution = node value + sum of delta[k] * responses[k].
void TWOlinearFromNodes(TwoDimDevice* device, const double* const* responses, const double* deltas, int count)
{
    double* solution = device->solution;
    const int oneCarrier = numericalSettings.oneCarrier;
    auto combined = [&](int eqn, double value) {
        // A value of 0.7 with changes 2 and -1 and responses 0.1 and 0.3 becomes 0.7 + 0.2 - 0.3 =
        // 0.6. Nothing here stops a density from ending at or below zero.
        for (int k = 0; k < count; ++k)
            value += deltas[k] * responses[k][eqn];
        return value;
    };
    TWOforOwnedInner(device, [&](const TwoDimNode* node, bool semiconductor) {
        solution[node->eqnPsi] = combined(node->eqnPsi, node->psi);
        if (!semiconductor)
            return;
        if (oneCarrier != 302)
            solution[node->eqnN] = combined(node->eqnN, node->n);
        if (oneCarrier != 301)
            solution[node->eqnP] = combined(node->eqnP, node->p);
    });
}

// The normalised change of a terminal voltage; the contact moves when the
// change is not 0.
double TWOshiftBy(TwoDimContact* contact, double volts)
{
    // The 0 returned here makes a projection skip the solve for this contact, and makes its term
    // vanish in a linear update.
    if (volts == 0.0)
        return 0.0;
    const double delta = volts / currentGlobals.VNorm;
    TWOshiftContact(contact, delta);
    return delta;
}

}  // namespace

void NUMD2projectVoltage(TwoDimDevice* device, double dv)
{
    // The last contact is the one that moves, so a rise of dv across the device lowers it by dv.
    // The shift is applied before the threshold test, so a step too small to project still reaches
    // the contact.
    const double delta = -dv / currentGlobals.VNorm;
    TWOshiftContact(device->lastContact, delta);
    if (std::fabs(delta) < TWO_PROJECTION_STEP) {
        TWOnodesToSolution(device);
        return;
    }
    TWOunitResponse(device, device->lastContact, device->update);
    TWOprojectFromNodes(device, device->update, delta);
}

void NBJT2projectVoltages(TwoDimDevice* device, double dvce, double dvbe)
{
    TwoDimContact* collector = device->contacts;
    TwoDimContact* base = collector->next;
    const double dc = TWOshiftBy(collector, dvce);
    const double db = TWOshiftBy(base, dvbe);
    // Either branch writes the whole starting solution, which the base correction then adds to;
    // the collector part must come first even when its own change is 0. The two responses go to
    // separate arrays, update and work.
    if (std::fabs(dc) <= TWO_PROJECTION_STEP) {
        TWOnodesToSolution(device);
    } else {
        TWOunitResponse(device, collector, device->update);
        TWOprojectFromNodes(device, device->update, dc);
    }
    if (std::fabs(db) > TWO_PROJECTION_STEP) {
        TWOunitResponse(device, base, device->work);
        TWOprojectAdd(device, device->work, db);
    }
}

void NUMOSprojectVoltages(TwoDimDevice* device, double dvdb, double dvsb, double dvgb)
{
    TwoDimContact* drain = device->contacts;
    TwoDimContact* gate = drain->next;
    TwoDimContact* source = gate->next;
    // The contact list runs drain, gate, source, while the arguments run drain, source, gate.
    const double dd = TWOshiftBy(drain, dvdb);
    const double ds = TWOshiftBy(source, dvsb);
    const double dg = TWOshiftBy(gate, dvgb);
    if (std::fabs(dd) <= TWO_PROJECTION_STEP) {
        TWOnodesToSolution(device);
    } else {
        TWOunitResponse(device, drain, device->update);
        TWOprojectFromNodes(device, device->update, dd);
    }
    // With changes of 0 at drain and source and 2 at the gate, the solution starts as a copy of
    // the nodes, the source is skipped, and twice the gate response is added. Each response is
    // used up before the next solve, so update can serve for all of them.
    for (auto [contact, delta] : {std::pair{source, ds}, std::pair{gate, dg}})
        if (std::fabs(delta) > TWO_PROJECTION_STEP) {
            TWOunitResponse(device, contact, device->update);
            TWOprojectAdd(device, device->update, delta);
        }
}

void NUMD2linearUpdate(TwoDimDevice* device, double dv)
{
    const double delta = -dv / currentGlobals.VNorm;
    TWOshiftContact(device->lastContact, delta);
    // No solve happens here: update must still hold the response to a unit step at the last
    // contact.
    const double* responses[] = {device->update};
    TWOlinearFromNodes(device, responses, &delta, 1);
}

void NBJT2linearUpdate(TwoDimDevice* device, double dvce, double dvbe)
{
    // The contacts shift as the braces are evaluated, left to right, and each change must sit at
    // the same index as its response below.
    const double deltas[] = {TWOshiftBy(device->contacts, dvce), TWOshiftBy(device->contacts->next, dvbe)};
    const double* responses[] = {device->update, device->work};
    TWOlinearFromNodes(device, responses, deltas, 2);
}

void NUMOSlinearUpdate(TwoDimDevice* device, double dvdb, double dvsb, double dvgb)
{
    TwoDimContact* drain = device->contacts;
    TwoDimContact* gate = drain->next;
    TwoDimContact* source = gate->next;
    // Drain, source, gate, to match update, work and work2. NUMOSprojectVoltages leaves the
    // response it solved last in update, so after it the three arrays need not be the set used
    // here.
    const double deltas[] = {TWOshiftBy(drain, dvdb), TWOshiftBy(source, dvsb), TWOshiftBy(gate, dvgb)};
    const double* responses[] = {device->update, device->work, device->work2};
    TWOlinearFromNodes(device, responses, deltas, 3);
}
