// Terminal currents and conductances of a two-dimensional device.
#include "grelt/support/globals.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_small_signal.h"
#include "maths/sparse/sparse.h"

namespace {

// Calls visit(e, row) for every element around every node of the contact.
template <typename Visit>
void TWOforContactElements(const TwoDimContact* contact, Visit visit)
{
    for (int k = 0; k < contact->nodeCount; ++k) {
        const TwoDimNode* node = contact->nodes[k];
        for (int i = 0; i < 4; ++i)
            if (const TwoDimElement* e = node->around[i])
                visit(e, twoNeighbourTable[i]);
    }
}

double TWOcurrentScale(const TwoDimDevice* device)
{
    return device->width * currentGlobals.LNorm * currentGlobals.JNorm;
}

// The derivative terms of one side of an element at the node, towards the
// partner at its other end (face weight f, Poisson coefficient c).
double TWOsideDerivative(const double* values, const TwoDimEdge* edge, const TwoDimNode* partner, bool start,
                         bool semiconductor, double f, double c, bool excited, bool transient, double c0)
{
    // Sides whose far end is also on a contact drop out here, before the partner's equation
    // numbers are used as indices into values.
    if (partner->kind == TWO_KIND_CONTACT)
        return 0.0;
    double d = 0.0;
    if (semiconductor) {
        // Current counts as leaving the contact node, so it is positive at a side's start and
        // negative at its end. The concentration derivatives are taken at the partner's end.
        if (start)
            d += f * (values[partner->eqnP] * edge->dPdPEnd + values[partner->eqnN] * edge->dNdNEnd);
        else
            d -= f * (values[partner->eqnP] * edge->dPdPStart + values[partner->eqnN] * edge->dNdNStart);
        // One g serves both directions: the current follows the potential difference along the
        // side, so the derivative by the start potential is minus that by the end, and this
        // cancels the minus of an end node. With g = 2 and a partner value of 0.25 the term is
        // 0.5; if this contact itself is stepped by one unit, g comes off and -1.5 remains.
        const double g = f * (edge->dPdPsiEnd + edge->dNdPsiEnd);
        d += g * values[partner->eqnPsi];
        if (excited)
            d -= g;
    }
    // Displacement current follows this node's potential minus the partner's, hence the signs
    // opposite to those above. It stands outside the semiconductor test because insulating
    // elements carry it too.
    if (transient) {
        const double g = c0 * c;
        d -= g * values[partner->eqnPsi];
        if (excited)
            d += g;
    }
    return d;
}

}  // namespace

double TWOterminalCurrent(const TwoDimContact* contact, const TwoDimDevice* device)
{
    double sum = 0.0;
    // A side lying along the contact is met from both of its ends, and the opposite signs in
    // edgeTerm cancel the two visits, so the sum keeps just the current leaving the contact.
    TWOforContactElements(contact, [&](const TwoDimElement* e, const TwoNeighbourRow& row) {
        const bool semiconductor = e->kind == TWO_KIND_SEMICONDUCTOR;
        auto edgeTerm = [&](const TwoDimEdge* edge, double f, bool start) {
            double j = e->permittivity * edge->currD;
            if (semiconductor)
                j += edge->currN + edge->currP;
            return start ? f * j : -f * j;
        };
        // Each element supplies half of its height as the face of its horizontal side; for a node
        // between elements of heights 2 and 4 the face is 1 + 2 = 3.
        sum += edgeTerm(e->side[row.hSide], 0.5 * e->dy, row.startOfH);
        sum += edgeTerm(e->side[row.vSide], 0.5 * e->dx, row.startOfV);
    });
    return sum * TWOcurrentScale(device);
}

// Linear in values, plus a fixed part when excited is set because the contact's own potential
// moves by one unit. The result is normalised; callers apply the current or conductance scale.
double TWOterminalDerivative(const double* values, const TwoDimContact* contact, bool excited, bool transient,
                             double c0)
{
    double sum = 0.0;
    TWOforContactElements(contact, [&](const TwoDimElement* e, const TwoNeighbourRow& row) {
        const bool semiconductor = e->kind == TWO_KIND_SEMICONDUCTOR;
        sum += TWOsideDerivative(values, e->side[row.hSide], e->corner[row.hCorner], row.startOfH, semiconductor,
                                 0.5 * e->dy, 0.5 * e->permittivity * e->dyByDx, excited, transient, c0);
        sum += TWOsideDerivative(values, e->side[row.vSide], e->corner[row.vCorner], row.startOfV, semiconductor,
                                 0.5 * e->dx, 0.5 * e->permittivity * e->dxByDy, excited, transient, c0);
    });
    return sum;
}

// Each current is its value at the stored state plus the first-order change for the solution in
// device->update. Call this before TWObjtConductances, which overwrites that vector with a step
// response.
void TWObjtCurrents(const TwoDimDevice* device, bool transient, double* i3, double* i1, double c0)
{
    const double scale = TWOcurrentScale(device);
    const TwoDimContact* emitter = device->lastContact;
    const TwoDimContact* collector = device->contacts;
    *i3 = TWOterminalCurrent(emitter, device) +
          TWOterminalDerivative(device->update, emitter, false, transient, c0) * scale;
    *i1 = TWOterminalCurrent(collector, device) +
          TWOterminalDerivative(device->update, collector, false, transient, c0) * scale;
}

void TWOmosCurrents(const TwoDimDevice* device, bool transient, double c0, double* i1, double* i3, double* i2)
{
    const double scale = TWOcurrentScale(device);
    const TwoDimContact* c1 = device->contacts;
    const TwoDimContact* c2 = c1->next;
    const TwoDimContact* c3 = c2->next;
    // Both arrays follow the argument order 1, 3, 2 and must be changed together.
    double* out[3] = {i1, i3, i2};
    const TwoDimContact* contacts[3] = {c1, c3, c2};
    for (int k = 0; k < 3; ++k)
        *out[k] = TWOterminalCurrent(contacts[k], device) +
                  TWOterminalDerivative(device->update, contacts[k], false, transient, c0) * scale;
}

namespace {

// The response to a unit step at the contact, solved into `into`.
void TWOexcite(TwoDimDevice* device, const TwoDimContact* contact, double* into)
{
    // Each call overwrites device->rhs and solves with the matrix as it stands, so a response that
    // is needed later must go into a vector of its own.
    storeNewRhs(device, contact);
    sparse_solve(device->matrix, device->rhs, into, nullptr, nullptr);
}

double TWOconductanceScale(const TwoDimDevice* device)
{
    return currentGlobals.GNorm * device->width * currentGlobals.LNorm;
}

}  // namespace

// In the names the first digit is the contact whose current is measured and the second the contact
// that is stepped. Only g11 passes excited as true, as it alone measures at the stepped contact.
void TWObjtConductances(TwoDimDevice* device, double c0, bool transient, double* g31, double* g11, double* g32,
                        double* g12)
{
    const double scale = TWOconductanceScale(device);
    const TwoDimContact* collector = device->contacts;
    const TwoDimContact* base = collector->next;
    const TwoDimContact* emitter = device->lastContact;
    TWOexcite(device, collector, device->update);
    TWOexcite(device, base, device->work);
    *g31 = TWOterminalDerivative(device->update, emitter, false, transient, c0) * scale;
    *g11 = TWOterminalDerivative(device->update, collector, true, transient, c0) * scale;
    *g32 = TWOterminalDerivative(device->work, emitter, false, transient, c0) * scale;
    *g12 = TWOterminalDerivative(device->work, collector, false, transient, c0) * scale;
}

void TWOmosConductances(TwoDimDevice* device, double c0, double* g, bool transient)
{
    const double scale = TWOconductanceScale(device);
    const TwoDimContact* c1 = device->contacts;
    const TwoDimContact* c2 = c1->next;
    const TwoDimContact* c3 = c2->next;
    TWOexcite(device, c1, device->update);
    TWOexcite(device, c3, device->work);
    TWOexcite(device, c2, device->work2);
    // Rows: the currents of contacts 1, 3, 2; columns: the steps at 1, 3, 2.
    const TwoDimContact* order[3] = {c1, c3, c2};
    // The responses must stay in the same sequence as order, or the diagonal test row == col would
    // pick the wrong contact. For example, g[5] is row 1, column 2: the current of contact 3 for a
    // step at contact 2.
    const double* responses[3] = {device->update, device->work, device->work2};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            g[3 * row + col] =
                TWOterminalDerivative(responses[col], order[row], row == col, transient, c0) * scale;
}
