// The B4SOI noise densities on a built instance whose operating point and
// adjoint solution the test sets by hand: the channel source of tnoimod 2
// against 4kT (2/3)(gm + gmbs + gds), the total the sum of the thirteen
// sources, the flicker source of fnoimod 0 against kf |ids| / (f leff^bf
// cox), and m multiplying every source, the flicker one too.
#include "devices/soi/b4soi/b4soi_defs.h"

#include "circuit/noise.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

struct NoiseCircuit {
    explicit NoiseCircuit(const std::string& model, const std::string& instance = "")
        : run("b4soi\nvd d 0 0\nm1 d g s e p n1 w=10u l=1u" + instance + "\n.model n1 " + model + "\n.end\n")
    {
        EXPECT_EQ(run.run(), ERR_OK) << run.err;
        c = run.circuit;
        h = reinterpret_cast<I*>(run.instance("m1"));
        savedRhs = c->rhs;
        savedIrhs = c->irhs;
        savedState = c->stateVectors[0];
        rhs.assign(c->nextEquation + 1, 0.0);
        irhs.assign(c->nextEquation + 1, 0.0);
        state.assign(B4SOI_STATE_COUNT, 0.0);
        c->rhs = rhs.data();
        c->irhs = irhs.data();
        c->stateVectors[0] = state.data();
        h->head.header.stateBase = 0;
        // The adjoint: a unit transfer from the internal drain alone.
        rhs[h->head.drainPrimeNode] = 1.0;
        h->gm = 1e-3;
        h->gmbs = 2e-4;
        h->gds = 1e-5;
        h->ids = 1e-4;
        h->ibs = 1e-18;
        h->ibd = 1e-18;
    }
    ~NoiseCircuit()
    {
        c->rhs = savedRhs;
        c->irhs = savedIrhs;
        c->stateVectors[0] = savedState;
    }
    // The densities of the sources and the total at f.
    std::vector<double> densities(double f)
    {
        NoiseData data {};
        data.freq = f;
        double output = 0.0;
        EXPECT_EQ(B4SOInoiseEval(NOISE_DENSITY, NOISE_CALC, c->modelHeads[CKTdeviceTypeIndex("B4SOI")], c, &data,
                      &output),
            ERR_OK);
        std::vector<double> d(h->noiseLastLogDensity, h->noiseLastLogDensity + B4SOI_NOISE_SOURCES + 1);
        for (double& x : d)
            x = std::exp(x);
        total = output;
        return d;
    }
    DeckRun run;
    CircuitRecord* c = nullptr;
    I* h = nullptr;
    double *savedRhs = nullptr, *savedIrhs = nullptr, *savedState = nullptr;
    std::vector<double> rhs, irhs, state;
    double total = 0.0;
};

TEST(B4soiNoise, ChannelSourceAndTheTotal)
{
    NoiseCircuit n("nmos level=58 tnoimod=2 ntnoi=1 kf=0");
    const std::vector<double> d = n.densities(1e3);
    const double kT4 = 4.0 * 1.3806226e-23 * n.c->temp;
    EXPECT_NEAR(d[3], kT4 * (2.0 / 3.0) * (1e-3 + 2e-4 + 1e-5), 1e-9 * d[3]);
    double sum = 0.0;
    for (int k = 0; k < B4SOI_NOISE_SOURCES; k++)
        sum += d[k] > 1e-37 ? d[k] : 0.0;
    EXPECT_NEAR(n.total, sum, 1e-12 * sum);
    EXPECT_NEAR(d[B4SOI_NOISE_SOURCES], n.total, 1e-12 * n.total);
}

// kf 1e-25, af 1, ef 1, bf 2, leff 1u: 2.89592e-14 |ids| at 1 kHz; m 2
// doubles it with every other source.
TEST(B4soiNoise, FlickerAndTheMultiplier)
{
    const std::string card = "nmos level=58 tnoimod=2 ntnoi=1 fnoimod=0 kf=1e-25 af=1 ef=1";
    std::vector<double> d1;
    double total1 = 0.0;
    {
        NoiseCircuit one(card);
        ASSERT_NEAR(one.h->sizeParams->leff, 1e-6, 1e-12);
        d1 = one.densities(1e3);
        total1 = one.total;
    }
    EXPECT_NEAR(d1[4], 2.89592e-14 * 1e-4, 1e-3 * d1[4]);
    NoiseCircuit two(card, " m=2");
    const std::vector<double> d2 = two.densities(1e3);
    for (int k : { 3, 4 })
        EXPECT_NEAR(d2[k], 2.0 * d1[k], 1e-12 * d2[k]) << k;
    EXPECT_NEAR(two.total, 2.0 * total1, 1e-12 * two.total);
}

} // namespace
