// The junction depletion and backgate charge curves of the B4SOI charge
// stage (b4soi_junction_charge.h).
#include "devices/soi/b4soi/b4soi_junction_charge.h"

#include <cmath>

void B4SOIjunctionDepletion(double vj, double pb, double cj0, double mj, double* charge, double* capacitance)
{
    const double corner = 0.9 * pb;
    const double vc = vj <= corner ? vj : corner;
    const double t = 1.0 - vc / pb;
    const double p = mj == 0.5 ? 1.0 / std::sqrt(t) : std::exp(-mj * std::log(t));
    double q = cj0 * pb * (1.0 - t * p) / (1.0 - mj);
    const double c = cj0 * p;
    if (vj > corner)
        q += (vj - corner) * c;
    *charge = q;
    *capacitance = c;
}

void B4SOIbackgateCharge(double v, const B4SOIbackgateCurve& k, double* charge, double* capacitance)
{
    // Set A runs from the box capacitance (below vsdfb) to the least one
    // (above vsdth); set B from the least one (below vsdth) to the box one.
    const double low = k.setA ? k.vsdfb : k.vsdth;
    const double high = k.setA ? k.vsdth : k.vsdfb;
    const double first = k.setA ? k.box : k.least;
    const double last = k.setA ? k.least : k.box;
    if (v < low) {
        *charge = (v - low) * first;
        *capacitance = first;
    } else if (v < k.sdt1) {
        const double t = v - low;
        *charge = t * (first - k.st2 * t * t / 3.0);
        *capacitance = first - k.st2 * t * t;
    } else if (v < high) {
        const double t = v - high;
        *charge = v * last + k.offset + k.st3 * t * t * t / 3.0;
        *capacitance = last + k.st3 * t * t;
    } else {
        *charge = v * last + k.offset;
        *capacitance = last;
    }
}
