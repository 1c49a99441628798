// A 101-stage ring of BSIM4v4 inverters (10 fF loads) through the batch
// program, started by .ic: it oscillates rail to rail with the period of
// its stage delay. The load is serial: one run.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string cards = ".model nch nmos level=54 version=4.4.0 vth0=0.7 u0=0.067 eu=1.67\n"
                          ".model pch pmos level=54 version=4.4.0 vth0=-0.7 u0=0.067 eu=1.67\n";

// The times a waveform crosses 0.6 V after t0, interpolated, and whether
// each was rising.
struct Crossing {
    double t;
    bool rising;
};

std::vector<Crossing> crossings(const std::vector<double>& t, const std::vector<double>& v, double t0)
{
    std::vector<Crossing> found;
    for (size_t i = 1; i < t.size(); i++) {
        if (t[i] < t0)
            continue;
        const bool up = v[i - 1] < 0.6 && v[i] >= 0.6;
        const bool down = v[i - 1] > 0.6 && v[i] <= 0.6;
        if (up || down)
            found.push_back({ t[i - 1] + (0.6 - v[i - 1]) * (t[i] - t[i - 1]) / (v[i] - v[i - 1]), up });
    }
    return found;
}

// A 101-stage ring of 4.4.0 inverters with 10 fF loads, started by .ic:
// each stage drives the next one's gates (some 2 x 115 fF) beside its
// 10 fF, so a stage takes about 0.7 ns and the period about 140 ns. After
// 60 ns the ring swings rail to rail, and its period is twice the ring's
// length times the mean 50 % stage delay (the definition of a ring's
// period), within 2 %.
TEST(Bsim4v4Ring, OscillatesWithThePeriodOfItsStageDelay)
{
    const int stages = 101;
    std::ostringstream deck;
    deck << "ring\nvdd vdd 0 1.2\n" << cards;
    for (int i = 0; i < stages; i++) {
        const int out = (i + 1) % stages;
        deck << "mn" << i << " n" << out << " n" << i << " 0 0 nch l=1u w=10u\n";
        deck << "mp" << i << " n" << out << " n" << i << " vdd vdd pch l=1u w=10u\n";
        deck << "c" << i << " n" << out << " 0 10f\n";
    }
    deck << ".ic v(n0)=0 v(n1)=1.2\n.tran 50p 260n uic\n.end\n";
    const KitDeckRun run = kitRunDeck(deck.str());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("Transient");
    ASSERT_NE(plot, nullptr);
    const std::vector<double> t = plot->values("time");
    const std::vector<double> v0 = plot->values("v(n0)");
    const auto late = std::find_if(t.begin(), t.end(), [](double x) { return x >= 60e-9; }) - t.begin();
    const auto [lo, hi] = std::minmax_element(v0.begin() + late, v0.end());
    EXPECT_LE(*lo, 10e-3);
    EXPECT_GE(*hi, 1.2 - 10e-3);
    const std::vector<Crossing> edges = crossings(t, v0, 60e-9);
    ASSERT_GE(edges.size(), 2u);
    const double period = 2.0 * (edges.back().t - edges.front().t) / (edges.size() - 1);
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < stages; i++) {
        const auto in = crossings(t, plot->values("v(n" + std::to_string(i) + ")"), 60e-9);
        const auto out = crossings(t, plot->values("v(n" + std::to_string((i + 1) % stages) + ")"), 60e-9);
        for (const Crossing& c : in) {
            const auto next = std::find_if(out.begin(), out.end(), [&](const Crossing& o) { return o.t > c.t; });
            if (next == out.end() || next->rising == c.rising)
                continue;
            sum += next->t - c.t;
            count++;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_NEAR(period, 2.0 * stages * sum / count, 0.02 * period);
}

} // namespace
