// The junction depletion and backgate charge curves: the depletion charge
// of a junction against the closed form below 0.9 pb and along its tangent
// beyond, continuous with a continuous slope at the corner; the backgate
// charge of a built instance continuous, with its slope the derivative of
// the charge, across vsdfb, sdt1 and vsdth, for both region sets.
#include "devices/soi/b4soi/b4soi_defs.h"
#include "devices/soi/b4soi/b4soi_finish.h"
#include "devices/soi/b4soi/b4soi_junction_charge.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

double depletion(double v, double pb, double cj0, double mj, double* c = nullptr)
{
    double q = 0.0, cap = 0.0;
    B4SOIjunctionDepletion(v, pb, cj0, mj, &q, &cap);
    if (c)
        *c = cap;
    return q;
}

// mj 0.5 takes the square root, other grading the power: the charge is
// Cj0 pb (1 - (1 - V/pb)^(1 - mj)) / (1 - mj), its slope the derivative.
TEST(B4soiJunctionCharge, DepletionChargeAndItsCorner)
{
    const double pb = 0.7, cj0 = 2e-15;
    for (double mj : { 0.5, 0.33 }) {
        SCOPED_TRACE(mj);
        for (double v : { -2.0, -0.3, 0.0, 0.4 }) {
            double c = 0.0;
            const double q = depletion(v, pb, cj0, mj, &c);
            EXPECT_NEAR(q, cj0 * pb * (1.0 - std::pow(1.0 - v / pb, 1.0 - mj)) / (1.0 - mj), 1e-12 * cj0);
            EXPECT_NEAR(c, cj0 * std::pow(1.0 - v / pb, -mj), 1e-12 * cj0);
            const double h = 1e-6;
            EXPECT_NEAR((depletion(v + h, pb, cj0, mj) - depletion(v - h, pb, cj0, mj)) / (2 * h), c, 1e-6 * c);
        }
        const double corner = 0.9 * pb;
        double below = 0.0, above = 0.0;
        const double qBelow = depletion(corner - 1e-9, pb, cj0, mj, &below);
        const double qAbove = depletion(corner + 1e-9, pb, cj0, mj, &above);
        EXPECT_NEAR(qAbove - qBelow, 2e-9 * above, 1e-6 * 2e-9 * above);
        EXPECT_NEAR(above, below, 1e-6 * above);
        // Beyond the corner: along the tangent.
        double c = 0.0;
        const double q1 = depletion(corner + 0.5, pb, cj0, mj, &c);
        EXPECT_NEAR(q1 - depletion(corner, pb, cj0, mj), 0.5 * c, 1e-12 * cj0);
        EXPECT_EQ(c, above);
    }
}

// The curve of m1's source against the backgate: continuous, and its
// slope the derivative of the charge, at and between the three points.
TEST(B4soiJunctionCharge, BackgateCurveIsContinuousAtItsThreePoints)
{
    for (const char* type : { "nmos", "pmos" }) {
        SCOPED_TRACE(type);
        DeckRun run(std::string("b4soi\nvd d 0 0\nm1 d g s e p n1 w=10u l=1u as=1e-11 ad=1e-11\n.model n1 ") + type
            + " level=58 csdmin=1e-4\n.end\n");
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const auto* h = reinterpret_cast<const B4SOIinstance*>(run.instance("m1"));
        const auto* m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        const B4SOIsizeParams* s = h->sizeParams;
        const B4SOIbackgateCurve k { h->csbox, h->csmin, h->qseOffset, h->st2, h->st3, s->vsdfb, s->sdt1, s->vsdth,
            (s->nsub > 0.0 && m->type > 0) || (s->nsub < 0.0 && m->type < 0) };
        ASSERT_NE(k.box, k.least);
        auto q = [&](double v, double* c = nullptr) {
            double charge = 0.0, cap = 0.0;
            B4SOIbackgateCharge(v, k, &charge, &cap);
            if (c)
                *c = cap;
            return charge;
        };
        const double scale = std::max(std::fabs(k.box), std::fabs(k.least));
        for (double point : { k.vsdfb, k.sdt1, k.vsdth }) {
            SCOPED_TRACE(point);
            const double e = 1e-9;
            double cLow = 0.0, cHigh = 0.0;
            const double jump = q(point + e, &cHigh) - q(point - e, &cLow);
            EXPECT_NEAR(jump, e * (cLow + cHigh), 1e-6 * scale * e);
            EXPECT_NEAR(cHigh, cLow, 1e-6 * scale);
        }
        const double lo = std::min(k.vsdfb, k.vsdth) - 0.5, hi = std::max(k.vsdfb, k.vsdth) + 0.5;
        for (int i = 0; i <= 40; i++) {
            const double v = lo + (hi - lo) * i / 40.0, h2 = 1e-6;
            double c = 0.0;
            q(v, &c);
            EXPECT_NEAR((q(v + h2) - q(v - h2)) / (2 * h2), c, 1e-5 * scale) << v;
        }
        // The two ends: the box capacitance on the accumulation side.
        double cFar = 0.0;
        q(k.setA ? lo : hi, &cFar);
        EXPECT_EQ(cFar, k.box);
    }
}

// The overlap capacitance of each side is the derivative of its charge
// in its own gate voltage; nf 2 doubles both; rgatemod 3 takes the
// mid-gate's voltages.
TEST(B4soiJunctionCharge, OverlapCapacitanceIsTheSlopeOfItsCharge)
{
    for (const char* instance : { "", " nf=2", " rgatemod=3" }) {
        SCOPED_TRACE(instance);
        DeckRun run(std::string("b4soi\nvd d 0 0\nm1 d g s e p n1 w=10u l=1u") + instance
            + "\n.model n1 nmos level=58 cgdl=2e-10 cgsl=3e-10 rshg=10 xrcrg1=12\n.end\n");
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        auto* h = reinterpret_cast<B4SOIinstance*>(run.instance("m1"));
        const bool mid = h->rgatemod == 3;
        for (double vg : { -2.0, -0.3, 0.0, 0.5, 1.5, 50.0 }) {
            B4SOIvoltages v {};
            v.vds = 0.4;
            (mid ? v.vgms : v.vgs) = vg;
            (mid ? v.vgs : v.vgms) = 7.0; // not read
            double qgdo = 0.0, qgso = 0.0;
            B4SOIoverlapCharges(h, v, &qgdo, &qgso);
            const double cgdo = h->cgdoEff, cgso = h->cgsoEff;
            const double e = 1e-6;
            double qd[2], qs[2];
            for (int k = 0; k < 2; k++) {
                (mid ? v.vgms : v.vgs) = vg + (k ? e : -e);
                B4SOIoverlapCharges(h, v, &qd[k], &qs[k]);
            }
            EXPECT_NEAR((qd[1] - qd[0]) / (2 * e), cgdo, 1e-6 * cgdo) << vg;
            EXPECT_NEAR((qs[1] - qs[0]) / (2 * e), cgso, 1e-6 * cgso) << vg;
            // Far above: the fixed overlap and the whole lightly doped part,
            // times nf.
            if (vg == 50.0) {
                EXPECT_NEAR(cgso, (h->cgso + h->sizeParams->wdiosCV * 3e-10) * h->nf, 1e-3 * cgso);
            }
        }
    }
}

} // namespace
