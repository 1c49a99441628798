// Small-signal admittances of a two-dimensional device: the responses to
// unit voltage steps at its varied contacts of the linearised equations
// with their time-derivative terms, by the block iteration on the real
// factors or a direct complex solve, and the complex currents of the
// measured contacts.
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_small_signal.h"
#include "maths/sparse/sparse.h"

#include <cstdio>

namespace {

// Finds the response of the linearised device to a unit step at a varied contact and sums it into
// complex contact currents. The entry points at the end choose varied and measured contacts by
// their place in the contact list, then call TWOadmittanceAt for a real frequency or
// TWOadmittanceAtS for a complex s. Both leave the response in device->update (real part) and
// device->work (imaginary part). The next varied contact overwrites it, so the currents are taken
// before the next solve. The block iteration solves with the real factors already in
// device->matrix, while the direct path reloads and refactors that matrix.
constexpr double TWO_TWO_PI = 6.283185307179479;
constexpr int TWO_SOR_SWEEPS = 5;

// Values of numericalSettings.acAnalysis: the first iterates and falls back to the direct solve,
// the second solves directly, the third iterates and gives zero admittances on failure.
enum : int {
    TWO_AC_SOR = 201,
    TWO_AC_DIRECT = 202,
    TWO_AC_SOR_ONLY = 203,
};

// Calls visit(node, a) for every non-contact corner of every semiconductor
// element, a its quarter area.
template <typename Visit>
void TWOforChargedCorners(const TwoDimDevice* device, Visit visit)
{
    // Elements count from 1. A node shared by several elements is visited once from each, so
    // callers must add: four elements with dx = 2 and dy = 1 give it 4 * 0.5 = 2.
    for (int i = 1; i <= device->elementCount; ++i) {
        const TwoDimElement* e = device->elements[i];
        if (e->kind != TWO_KIND_SEMICONDUCTOR)
            continue;
        const double a = 0.25 * e->dx * e->dy;
        for (TwoDimNode* node : e->corner)
            if (node->kind != TWO_KIND_CONTACT)
                visit(node, a);
    }
}

// 301 keeps the electron rows alone and 302 the hole rows alone; any other value keeps both.
bool TWOelectronRows() { return numericalSettings.oneCarrier != 302; }
bool TWOholeRows() { return numericalSettings.oneCarrier != 301; }

// Follows the same setting as the two row tests above, so that the frequency terms go to carriers
// the loaded system has equations for.
void TWOjacobianLoad(TwoDimDevice* device)
{
    switch (numericalSettings.oneCarrier) {
    case 301: TWOelecJacobianLoad(device); break;
    case 302: TWOholeJacobianLoad(device); break;
    default: TWOfullJacobianLoad(device); break;
    }
}

// The Jacobian with the frequency terms s D, factored in complex
// arithmetic in its existing order.
void TWOdirectFactor(TwoDimDevice* device, TwoComplex s)
{
    // Complex before the load, so that the clear also removes the imaginary
    // parts an earlier complex factorisation left.
    sparse_mode_complex(device->matrix);
    // The load clears the matrix, so the frequency terms have to be added after it.
    TWOjacobianLoad(device);
    const bool electrons = TWOelectronRows();
    const bool holes = TWOholeRows();
    TWOforChargedCorners(device, [&](TwoDimNode* node, double a) {
        if (electrons) {
            // In the static load the diagonal holds -a * recDn for electrons and +a * recDp for
            // holes. The term in s takes the place and sign of the integration coefficient in a
            // transient load. Its real part matters for a pole-zero s, which need not be purely
            // imaginary.
            node->jNN->Re -= a * s.real();
            sparse_im(node->jNN) -= a * s.imag();
        }
        if (holes) {
            node->jPP->Re += a * s.real();
            sparse_im(node->jPP) += a * s.imag();
        }
    });
    sparse_refactor(device->matrix);  // a failure is not reported here
}

void TWOclear(double* v, int size)
{
    // The bound is inclusive: equations are numbered 1 to size, and slot 0 belongs to unknowns
    // without an equation.
    for (int i = 0; i <= size; ++i)
        v[i] = 0.0;
}

// The response to a unit step at the contact with the complex factors,
// into (update, work).
void TWOdirectSolve(TwoDimDevice* device, const TwoDimContact* contact)
{
    // The voltage step is real, so work2 serves as a zero imaginary right-hand side.
    TWOclear(device->work2, device->numEqns);
    storeNewRhs(device, contact);
    sparse_solve(device->matrix, device->rhs, device->update, device->work2, device->work);
    // The current sums read slot 0 for a carrier without an equation; zero there makes that
    // carrier add nothing.
    device->update[0] = device->work[0] = 0.0;
}

// The varied and measured contacts of a kind; out[m * variedCount + v].
struct TwoAdmittanceRoles {
    const TwoDimContact* varied[3];
    int variedCount;
    const TwoDimContact* measured[3];
    int measuredCount;
};

// Fills column v of out from the response now in update and work. A measured contact that is also
// the stepped one is recognised by its pointer and gets the extra terms of its own unit step.
void TWOcurrentsOf(const TwoDimDevice* device, const TwoAdmittanceRoles& roles, int v, TwoComplex s,
                   TwoComplex* out)
{
    for (int m = 0; m < roles.measuredCount; ++m)
        out[m * roles.variedCount + v] = TWOsmallSignalCurrent(roles.measured[m], roles.measured[m] == roles.varied[v],
                                                               s, device->update, device->work);
}

void TWOscaleAll(const TwoDimDevice* device, const TwoAdmittanceRoles& roles, TwoComplex* out)
{
    // Applied once, after the last varied contact; scaling inside the contact loop would multiply
    // the earlier columns again.
    const double k = device->width * currentGlobals.GNorm * currentGlobals.LNorm;
    for (int i = 0; i < roles.variedCount * roles.measuredCount; ++i)
        out[i] *= k;
}

// Returns the method in force at the end, which differs from the one at the start when the
// iteration failed and the direct solve took over.
int TWOadmittanceAt(TwoDimDevice* device, double omega, const TwoAdmittanceRoles& roles, TwoComplex* out)
{
    SolverStatistics* stats = device->statistics;
    double mark = oneElapsedSeconds();
    // Each step's time into its column of the statistics.
    auto charge = [&](double* column) {
        // Charges the time since the previous call and moves the mark, so consecutive steps do not
        // overlap. The mark moves even without statistics.
        const double now = oneElapsedSeconds();
        if (stats)
            column[STAT_AC] += now - mark;
        mark = now;
    };
    // Gives column() a valid pointer when the device has no statistics; charge does not write to
    // it then.
    double scratch[STAT_COLUMNS] = {};
    auto column = [&](double (SolverStatistics::*field)[STAT_COLUMNS]) {
        return stats ? (stats->*field) : scratch;
    };
    // The matrix is in normalised time, so omega is multiplied by TNorm: omega = 4 with TNorm =
    // 0.5 gives s = 2i.
    const double omegaN = omega * currentGlobals.TNorm;
    const TwoComplex s(0.0, omegaN);
    if (stats)
        stats->iterations[STAT_AC] += 1;
    device->solverState = TWO_SOLVER_SMALL_SIGNAL;
    // A reference, so that a change of method below is written back to the settings and holds for
    // later frequencies too.
    int& method = numericalSettings.acAnalysis;
    if (method == TWO_AC_SOR || method == TWO_AC_SOR_ONLY) {
        bool failed = false;
        // Stops at the first contact that fails. Columns filled before that are replaced below, by
        // zeros or by the direct solve.
        for (int v = 0; v < roles.variedCount && !failed; ++v) {
            TWOclear(device->work2, device->numEqns);
            storeNewRhs(device, roles.varied[v]);
            charge(column(&SolverStatistics::loadTime));
            failed = TWOblockIteration(device, device->update, device->work, omegaN) != 0;
            charge(column(&SolverStatistics::solveTime));
            if (!failed) {
                TWOcurrentsOf(device, roles, v, s, out);
                charge(column(&SolverStatistics::miscTime));
            }
        }
        if (failed) {
            // Undoes the normalisation for the message: omega = 6.283 is reported as about 1 Hz.
            const double f = omegaN / (currentGlobals.TNorm * TWO_TWO_PI);
            if (method == TWO_AC_SOR_ONLY) {
                std::printf("SOR failed at %g Hz, returning null admittance.\n", f);
                for (int i = 0; i < roles.variedCount * roles.measuredCount; ++i)
                    out[i] = TwoComplex(0.0, 0.0);
                // Leaves before the scaling, which zeros do not need.
                return method;
            }
            // Makes the direct block below run in this same call.
            method = TWO_AC_DIRECT;
            std::printf("SOR failed at %g Hz, switching to direct-method ac analysis.\n", f);
        }
    }
    // Not an else branch, because a failed iteration also arrives here. One factorisation serves
    // all varied contacts, and the columns the iteration had finished are computed again.
    if (method == TWO_AC_DIRECT) {
        TWOdirectFactor(device, s);
        charge(column(&SolverStatistics::factorTime));
        for (int v = 0; v < roles.variedCount; ++v) {
            TWOdirectSolve(device, roles.varied[v]);
            charge(column(&SolverStatistics::solveTime));
            TWOcurrentsOf(device, roles, v, s, out);
            charge(column(&SolverStatistics::miscTime));
        }
    }
    TWOscaleAll(device, roles, out);
    return method;
}

// Goes straight to the direct solve, because the block iteration takes a real frequency and cannot
// represent the real part of s. It keeps no statistics and leaves acAnalysis alone.
void TWOadmittanceAtS(TwoDimDevice* device, TwoComplex s, const TwoAdmittanceRoles& roles, TwoComplex* out)
{
    const TwoComplex sn = s * currentGlobals.TNorm;
    device->solverState = TWO_SOLVER_SMALL_SIGNAL;
    TWOdirectFactor(device, sn);
    for (int v = 0; v < roles.variedCount; ++v) {
        TWOdirectSolve(device, roles.varied[v]);
        TWOcurrentsOf(device, roles, v, sn, out);
    }
    TWOscaleAll(device, roles, out);
}

// The step is at the last contact and the current is taken at the first, which is why both diode
// entry points negate the result.
TwoAdmittanceRoles TWOdiodeRoles(const TwoDimDevice* d) { return {{d->lastContact}, 1, {d->contacts}, 1}; }

TwoAdmittanceRoles TWObjtRoles(const TwoDimDevice* d)
{
    // Varied are the first contact (collector) and the second (base); measured are the last
    // (emitter) and the first. The collector is in both lists, so out[2] includes the terms of its
    // own step.
    return {{d->contacts, d->contacts->next}, 2, {d->lastContact, d->contacts}, 2};
}

TwoAdmittanceRoles TWOmosRoles(const TwoDimDevice* d)
{
    // The list runs drain, gate, source, but the roles run drain, source, gate. The list needs at
    // least these three contacts.
    const TwoDimContact* drain = d->contacts;
    const TwoDimContact* gate = drain->next;
    const TwoDimContact* source = gate->next;
    return {{drain, source, gate}, 3, {drain, source, gate}, 3};
}

}  // namespace

// With two contacts the currents sum to zero, so the negated current of the first is that of the
// stepped one.
int NUMD2acAdmittance(TwoDimDevice* device, double omega, TwoComplex* y)
{
    const int method = TWOadmittanceAt(device, omega, TWOdiodeRoles(device), y);
    *y = -*y;
    return method;
}

int NBJT2acAdmittance(TwoDimDevice* device, double omega, TwoComplex* yEc, TwoComplex* yCc, TwoComplex* yEb,
                      TwoComplex* yCb)
{
    TwoComplex out[4];
    const int method = TWOadmittanceAt(device, omega, TWObjtRoles(device), out);
    // out[m * 2 + v]: m emitter 0, collector 1; v collector 0, base 1.
    *yEc = out[0];
    *yEb = out[1];
    *yCc = out[2];
    *yCb = out[3];
    return method;
}

// The set needs room for nine values, at [measured * 3 + varied] in the order drain, source, gate:
// the source current for a gate step is set[1 * 3 + 2] = set[5].
int NUMOSacAdmittance(TwoDimDevice* device, double omega, TwoComplex* set)
{
    return TWOadmittanceAt(device, omega, TWOmosRoles(device), set);
}

void NUMD2poleZeroAdmittance(TwoDimDevice* device, TwoComplex s, TwoComplex* y)
{
    TWOadmittanceAtS(device, s, TWOdiodeRoles(device), y);
    *y = -*y;
}

void NBJT2poleZeroAdmittance(TwoDimDevice* device, TwoComplex s, TwoComplex* yEc, TwoComplex* yCc,
                             TwoComplex* yEb, TwoComplex* yCb)
{
    // Same layout as in NBJT2acAdmittance, measured contact times 2 plus varied contact.
    TwoComplex out[4];
    TWOadmittanceAtS(device, s, TWObjtRoles(device), out);
    *yEc = out[0];
    *yEb = out[1];
    *yCc = out[2];
    *yCb = out[3];
}

void NUMOSpoleZeroAdmittance(TwoDimDevice* device, TwoComplex s, TwoComplex* set)
{
    TWOadmittanceAtS(device, s, TWOmosRoles(device), set);
}

// Splits (J + i omegaN D)(xR + i xI) = rhs into J xR = rhs + omegaN D xI and J xI = -omegaN D xR,
// and solves the two in turn. The matrix must already hold real factors of J. xR and xI must not
// be work2, which is the scratch vector. Returns 0 on convergence and 1 otherwise.
int TWOblockIteration(TwoDimDevice* device, double* xR, double* xI, double omegaN)
{
    const int size = device->numEqns;
    double* w = device->work2;
    const double* rhs = device->rhs;
    const bool electrons = TWOelectronRows();
    const bool holes = TWOholeRows();
    TWOclear(xR, size);
    TWOclear(xI, size);
    // w = sign * omegaN * D x with D = -a on electron rows, +a on hole rows.
    auto coupling = [&](const double* x, double sign) {
        TWOclear(w, size);
        TWOforChargedCorners(device, [&](const TwoDimNode* node, double a) {
            if (electrons)
                w[node->eqnN] -= sign * a * omegaN * x[node->eqnN];
            if (holes)
                w[node->eqnP] += sign * a * omegaN * x[node->eqnP];
        });
        w[0] = 0.0;
    };
    for (int k = 1;; ++k) {
        // In the first sweep xI is zero, so this solve gives the response without frequency terms.
        coupling(xI, 1.0);
        for (int i = 1; i <= size; ++i)
            w[i] += rhs[i];
        sparse_solve(device->matrix, w, w, nullptr, nullptr);
        // The first sweep has just the zero start to compare with, so a test counts from the
        // second. It must come before the copy that overwrites the old values.
        const bool realConverged = k >= 2 && hasSORconverged(xR, w, size);
        // Copying from 1 keeps the zero that TWOclear put in slot 0, which the current sums read
        // for a carrier without an equation.
        for (int i = 1; i <= size; ++i)
            xR[i] = w[i];
        // Uses the real part just computed, not that of the previous sweep.
        coupling(xR, -1.0);
        sparse_solve(device->matrix, w, w, nullptr, nullptr);
        // Both parts have to converge in the same sweep.
        const bool converged = realConverged && hasSORconverged(xI, w, size);
        for (int i = 1; i <= size; ++i)
            xI[i] = w[i];
        // The fifth sweep may still succeed; failure needs k = 5 without convergence.
        const bool failed = k >= TWO_SOR_SWEEPS && !converged;
        if (numericalSettings.acDebug2D)
            std::printf("SOR iteration number = %d\n", k);
        if (converged)
            return 0;
        if (failed)
            return 1;
    }
}

// Sums, over the contact's nodes and the elements around them, the change of current through the
// two sides that meet at the node. The signs match the derivative stamps of TWOstampCurrent.
TwoComplex TWOsmallSignalCurrent(const TwoDimContact* contact, bool self, TwoComplex s, const double* xR,
                                 const double* xI)
{
    auto x = [&](int eqn) { return TwoComplex(xR[eqn], xI[eqn]); };
    TwoComplex current(0.0, 0.0);
    for (int k = 0; k < contact->nodeCount; ++k) {
        const TwoDimNode* node = contact->nodes[k];
        for (int i = 0; i < 4; ++i) {
            // Some of the four places around a node may be empty.
            const TwoDimElement* e = node->around[i];
            if (!e)
                continue;
            const TwoNeighbourRow& row = twoNeighbourTable[i];
            struct Side {
                const TwoDimNode* partner;
                const TwoDimEdge* edge;
                bool start;
                double f, c;
            };
            // An element supplies half of a side's cross-section, and a neighbour on the other
            // side the other half. With dx = 2, dy = 1 and permittivity 1, c of the horizontal
            // side is 0.5 * 0.5 = 0.25.
            const Side sides[2] = {
                {e->corner[row.hCorner], e->side[row.hSide], row.startOfH, 0.5 * e->dy, 0.5 * e->permittivity * e->dyByDx},
                {e->corner[row.vCorner], e->side[row.vSide], row.startOfV, 0.5 * e->dx, 0.5 * e->permittivity * e->dxByDy},
            };
            for (const Side& side : sides) {
                if (side.partner->kind == TWO_KIND_CONTACT)
                    continue;
                const TwoDimNode* p = side.partner;
                const TwoDimEdge* edge = side.edge;
                if (e->kind == TWO_KIND_SEMICONDUCTOR) {
                    // The edge's current runs from start to end, so a contact at the start sees
                    // the derivative at the partner's end with plus, and a contact at the end sees
                    // the start derivative with minus.
                    if (side.start)
                        current += side.f * (edge->dNdNEnd * x(p->eqnN) + edge->dPdPEnd * x(p->eqnP));
                    else
                        current -= side.f * (edge->dNdNStart * x(p->eqnN) + edge->dPdPStart * x(p->eqnP));
                    // One sign fits both directions: the current depends on the potential
                    // difference, so swapping the ends flips the derivative and the direction
                    // together.
                    const double g = side.f * (edge->dNdPsiEnd + edge->dPdPsiEnd);
                    current += g * x(p->eqnPsi);
                    // The contact's own potential rises by 1, which acts against the partner's
                    // change.
                    if (self)
                        current -= g;
                }
                // Displacement current, present in oxide elements too. For the stepped contact it
                // totals s * c * (1 - x): s = i, c = 0.25 and x = 0.4 give 0.15i.
                current -= s * side.c * x(p->eqnPsi);
                if (self)
                    current += s * side.c;
            }
        }
    }
    return current;
}
