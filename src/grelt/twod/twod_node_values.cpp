#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_output.h"

namespace {

// One edge touching a node, with the element that owns it and its length.
struct TwoNodeEdge {
    const TwoDimEdge* edge;
    const TwoDimElement* owner;
    double length;
};

// The edges of a node along one axis: before it (left or above) and after
// it (right or below); null where absent or owned by no element.
struct TwoNodeAxis {
    TwoNodeEdge before, after;
};

void TWOnodeAxes(const TwoDimNode* node, TwoNodeAxis* x, TwoNodeAxis* y)
{
    *x = {};
    *y = {};
    for (int i = 0; i < 4; ++i) {
        const TwoDimElement* e = node->around[i];
        if (!e)
            continue;
        const TwoNeighbourRow& row = twoNeighbourTable[i];
        if (e->ownsEdge[row.hSide])
            (row.startOfH ? x->after : x->before) = {e->side[row.hSide], e, e->dx};
        if (e->ownsEdge[row.vSide])
            (row.startOfV ? y->after : y->before) = {e->side[row.vSide], e, e->dy};
    }
}

double TWOaxisField(const TwoNodeAxis& axis, bool contact)
{
    const TwoNodeEdge& a = axis.before;
    const TwoNodeEdge& c = axis.after;
    if (a.edge && c.edge) {
        const double sum = a.length + c.length;
        return -(c.edge->dpsi / c.length) * a.length / sum - (a.edge->dpsi / a.length) * c.length / sum;
    }
    const TwoNodeEdge& one = a.edge ? a : c;
    return one.edge && contact ? -one.edge->dpsi / one.length : 0.0;
}

void TWOaxisCurrents(const TwoNodeAxis& axis, bool contact, double* jn, double* jp, double* jd)
{
    const TwoNodeEdge& a = axis.before;
    const TwoNodeEdge& c = axis.after;
    *jn = *jp = *jd = 0.0;
    if (a.edge && c.edge) {
        const double sum = a.length + c.length;
        const double wAfter = a.length / sum;
        const double wBefore = c.length / sum;
        if (a.owner->kind == TWO_KIND_INSULATOR || c.owner->kind == TWO_KIND_INSULATOR) {
            *jd = wAfter * c.owner->permittivity * c.edge->currD + wBefore * a.owner->permittivity * a.edge->currD;
            return;
        }
        *jn = wAfter * c.edge->currN + wBefore * a.edge->currN;
        *jp = wAfter * c.edge->currP + wBefore * a.edge->currP;
        *jd = wAfter * c.edge->currD + wBefore * a.edge->currD;
        return;
    }
    const TwoNodeEdge& one = a.edge ? a : c;
    if (one.edge && contact) {
        *jn = one.edge->currN;
        *jp = one.edge->currP;
        *jd = one.edge->currD;
    }
}

}  // namespace

void TWOfieldAtNode(const TwoDimNode* node, double* ex, double* ey)
{
    TwoNodeAxis x, y;
    TWOnodeAxes(node, &x, &y);
    const bool contact = node->kind == TWO_KIND_CONTACT;
    *ex = TWOaxisField(x, contact);
    *ey = TWOaxisField(y, contact);
}

void TWOcurrentsAtNode(const TwoDimNode* node, double* mun, double* mup, double* jnx, double* jny, double* jpx,
                       double* jpy, double* jdx, double* jdy)
{
    int count = 0;
    double sumN = 0.0, sumP = 0.0;
    for (const TwoDimElement* e : node->around)
        if (e) {
            ++count;
            sumN += e->muN;
            sumP += e->muP;
        }
    *mun = count ? sumN / count : 0.0;
    *mup = count ? sumP / count : 0.0;
    TwoNodeAxis x, y;
    TWOnodeAxes(node, &x, &y);
    const bool contact = node->kind == TWO_KIND_CONTACT;
    TWOaxisCurrents(x, contact, jnx, jpx, jdx);
    TWOaxisCurrents(y, contact, jny, jpy, jdy);
}
