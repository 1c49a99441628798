// The noise sources of a BSIM4 kind on a bench instance at an operating
// point of the kind's real evaluation, with a transfer to the output
// chosen by hand (the adjoint solution in rhs), one density point:
//   channelThermalFromTheStoredValues  tnoimod 0 from the stored ueff,
//       qinv and leff at 27 and 127 degrees;
//   partitionAndGateNoise<K, Form>     tnoimod 1's partition and the
//       rgatemod 2 gate noise in the forms of Form's noise45 switch (the
//       4.6 forms, or the 4.5 ones) on K's records;
//   bodyResistorsByTheCard             the body resistors rbodymod 2
//       counts by the values the card gave;
//   gateCurrentsFollowTheOrientation   the gate currents' shot noise by
//       orientation.
// Each takes the kind's name and the card's version text.
#pragma once

#include "kit_bench.h"

#include "devices/bsim4/common/b4_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace b4noisechecks {

inline constexpr double k = 1.3806226e-23;
inline constexpr double q = 1.6021918e-19;

template <class K> typename K::Instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<typename K::Instance*>(bench.instance());
}

template <class K> const typename K::Model* modelOf(const KitBench& bench)
{
    return reinterpret_cast<const typename K::Model*>(bench.model());
}

// The small-signal operating point at vgs, vds (source and bulk at 0).
inline void bias(KitBench& bench, double vgs, double vds)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("Gate")] = vgs;
    x[bench.unknownIndex("Drain")] = vds;
    ASSERT_TRUE(bench.settle(modeDcOp, x));
    ASSERT_EQ(bench.load(modeDcOp | initSmallSignal), ERR_OK);
}

// The adjoint solution: `ones` of the equations at 1 V per ampere, the
// rest at 0.
inline void transfer(KitBench& bench, std::initializer_list<std::pair<int, double>> values)
{
    CircuitRecord* c = bench.circuit();
    for (int i = 0; i < c->solutionSize; i++)
        c->rhs[i] = c->irhs[i] = 0.0;
    for (const auto& [node, v] : values)
        c->rhs[node] = v;
}

// The densities of the instance in the forms of Form (a kind's trait, or
// one with another noise45 on the same records).
template <class Form> void densities(KitBench& bench, double* density)
{
    double logDensity[B4_NOISE_MAX];
    B4noiseDensities<Form>(modelOf<Form>(bench), instanceOf<Form>(bench), bench.circuit(), 1e3, density, logDensity);
    for (int i = 0; i < B4noiseCount<Form>; i++)
        EXPECT_EQ(logDensity[i], std::log(std::max(density[i], 1e-38))) << i;
}

// tnoimod 0: 4kT ntnoi u / (leff^2 + u rdsInv), u = ueff |qinv|, from the
// values the evaluation stored (rdsInv = 1/grdsw of the channel's series
// resistance rdsw = 200 ohm um on the default card), between the internal
// drain and source. At 127 degrees kT grows by 400.15 / 300.15 while the
// mobility falls.
template <class K> void channelThermalFromTheStoredValues(const char* kind, const std::string& card)
{
    double g[2] = {};
    const double celsius[] = { 27.0, 127.0 };
    for (int t = 0; t < 2; t++) {
        KitBench bench(kind, card + " tnoimod=0 ntnoi=1.3", "l=1u w=1u", celsius[t]);
        ASSERT_EQ(bench.failure(), "");
        bias(bench, 1.0, 0.6);
        const auto* h = instanceOf<K>(bench);
        transfer(bench, { { h->dNodePrime, 1.0 } });
        double d[B4_NOISE_MAX]; // room for the 4.7 kind's fifteen
        densities<K>(bench, d);
        const double u = h->ueff * std::fabs(h->qinv);
        const double leff = h->sizeParams->leff;
        ASSERT_GT(h->grdsw, 0.0);
        g[t] = 1.3 * u / (leff * leff + u / h->grdsw);
        const double kT4 = 4.0 * k * (celsius[t] + 273.15);
        EXPECT_NEAR(d[B4_NOISE_ID] / (kT4 * g[t]), 1.0, 1e-12) << celsius[t];
        EXPECT_GT(u, 0.0);
    }
    EXPECT_LT(g[1], g[0]);
}

// tnoimod 1 with rnoib 2: r = (vgsteff / esatL)^2, npartBeta = rnoia (1 +
// r tnoia leff), npartTheta = rnoib (1 + r tnoib leff) = 2 (1 + ...). The
// 4.6 form limits it to 0.9 and to 0.9 npartBeta (rnoia 0.577: 0.52) and
// multiplies the source series conductance (vds >= 0) by 1 + theta^2
// gspr / idovVds; the 4.5 form takes theta unlimited and divides. The
// source resistance: rsh 10 x nrs 1 = 10 ohm, gspr = 0.1 S. rgatemod 2:
// the 4.6 gate noise of grgeltd / (1 + grgeltd / gcrg)^2, the 4.5 one of
// grgeltd alone.
template <class K, class Form> void partitionAndGateNoise(const char* kind, const std::string& card)
{
    KitBench bench(kind, card + " tnoimod=1 rnoib=2 rsh=10", "l=1u w=1u nrs=1 nrd=1 rgatemod=2");
    ASSERT_EQ(bench.failure(), "");
    bias(bench, 1.0, 0.6);
    const auto* h = instanceOf<K>(bench);
    const auto* m = modelOf<K>(bench);
    ASSERT_EQ(h->sourceConductance, 0.1);
    const double r = (h->vgsteff / h->esatL) * (h->vgsteff / h->esatL);
    const double leff = h->sizeParams->leff;
    const double beta = m->rnoia * (1.0 + r * m->tnoia * leff);
    const double theta45 = 2.0 * (1.0 + r * m->tnoib * leff);
    const double theta46 = std::min(std::min(theta45, 0.9), 0.9 * beta);
    ASSERT_LT(theta46, 0.9); // the npartBeta limit bites
    const double t45 = 1.0 + theta45 * theta45 * 0.1 / h->idovVds;
    const double t46 = 1.0 + theta46 * theta46 * 0.1 / h->idovVds;
    const double kT4 = 4.0 * k * 300.15;
    const double gcrgTerm = 1.0 + h->grgeltd / h->gcrg;
    // The form's series conductance, theta and gate conductance.
    const bool v45 = Form::noise45;
    const double gspr = v45 ? 0.1 / t45 : 0.1 * t46;
    const double theta = v45 ? theta45 : theta46;
    const double grg = v45 ? h->grgeltd : h->grgeltd / (gcrgTerm * gcrgTerm);
    transfer(bench, { { h->sNodePrime, 1.0 } });
    double d[B4_NOISE_MAX]; // room for the 4.7 kind's fifteen
    densities<Form>(bench, d);
    EXPECT_NEAR(d[B4_NOISE_RS] / (kT4 * gspr), 1.0, 1e-12) << v45;
    // The channel: (A^2 - theta^2 S^2) / idovVds, S = gm + gmbs + gds,
    // A = npartBeta (gm + gmbs) + gds, with the transfer of 1 from s'.
    const double S = h->gm + h->gmbs + h->gds;
    const double A = beta * (h->gm + h->gmbs) + h->gds;
    EXPECT_NEAR(d[B4_NOISE_ID] / (kT4 * (A * A - theta * theta * S * S) / h->idovVds), 1.0, 1e-12) << v45;
    transfer(bench, { { h->gNodePrime, 1.0 } });
    densities<Form>(bench, d);
    EXPECT_NEAR(d[B4_NOISE_RG] / (kT4 * grg), 1.0, 1e-12) << v45;
    EXPECT_GT(gcrgTerm, 1.0 + 1e-6); // the two gate forms differ
}

// Columns: the body values given on the card, the sources that make noise
// (rbps, rbpd, rbpb, rbsb, rbdb).
struct BodyCase {
    const char* card;
    bool noisy[5];
};

// rbodymod 2 counts the resistors whose values the card gave: without
// rbps0 (or rbpd0) only rbpb; with both but neither rbsbx0 nor rbsby0,
// the three around the body prime; with every one, all five. rbodymod 1:
// all five.
template <class K> void bodyResistorsByTheCard(const char* kind, const std::string& card)
{
    const BodyCase cases[] = {
        { "rbpd0=50", { false, false, true, false, false } },
        { "rbps0=50 rbpd0=50 rbdbx0=100", { true, true, true, false, false } },
        { "rbps0=50 rbpd0=50 rbsbx0=100 rbdby0=100", { true, true, true, true, true } },
    };
    for (const BodyCase& c : cases) {
        for (int rbodymod : { 1, 2 }) {
            KitBench bench(kind, card + " " + c.card, "l=1u w=1u rbodymod=" + std::to_string(rbodymod));
            ASSERT_EQ(bench.failure(), "");
            bias(bench, 1.0, 0.6);
            const auto* h = instanceOf<K>(bench);
            transfer(bench, { { h->bNodePrime, 1.0 }, { h->sbNode, 0.3 }, { h->dbNode, 0.6 } });
            double d[B4_NOISE_MAX]; // room for the 4.7 kind's fifteen
            densities<K>(bench, d);
            for (int i = 0; i < 5; i++)
                EXPECT_EQ(d[B4_NOISE_RBPS + i] > 0.0, rbodymod == 1 || c.noisy[i]) << c.card << " " << i;
        }
    }
}

// With igcmod the channel's gate currents join the source and drain shot
// noise by orientation: forward igs + igcs and igd + igcd, with drain and
// source exchanged (vds < 0) igs + igcd and igd + igcs; 2 q |I| each, the
// transfer 1 from the gate prime to every other node.
template <class K> void gateCurrentsFollowTheOrientation(const char* kind, const std::string& card)
{
    KitBench bench(kind, card + " igcmod=1 igbmod=1", "l=1u w=1u");
    ASSERT_EQ(bench.failure(), "");
    for (double vds : { 0.6, -0.6 }) {
        bias(bench, 1.0, vds);
        const auto* h = instanceOf<K>(bench);
        ASSERT_EQ(h->modeSign, vds > 0 ? 1 : -1);
        transfer(bench, { { h->gNodePrime, 1.0 } });
        double d[B4_NOISE_MAX]; // room for the 4.7 kind's fifteen
        densities<K>(bench, d);
        const bool fwd = vds > 0;
        const double igs = h->igs + (fwd ? h->igcs : h->igcd);
        const double igd = h->igd + (fwd ? h->igcd : h->igcs);
        ASSERT_GT(std::fabs(h->igcs), 0.0);
        EXPECT_NEAR(d[B4_NOISE_IGS] / (2.0 * q * std::fabs(igs)), 1.0, 1e-12) << vds;
        EXPECT_NEAR(d[B4_NOISE_IGD] / (2.0 * q * std::fabs(igd)), 1.0, 1e-12) << vds;
        EXPECT_NEAR(d[B4_NOISE_IGB] / (2.0 * q * std::fabs(h->igb)), 1.0, 1e-12) << vds;
    }
}

} // namespace b4noisechecks
