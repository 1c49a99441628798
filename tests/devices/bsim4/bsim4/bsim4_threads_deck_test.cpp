// A 101-stage ring of BSIM4 (4.7) inverters (10 fF loads) through the batch
// program, started by .ic: it oscillates rail to rail, its period is twice
// the ring's length times the mean 50 % stage delay (the definition of a
// ring's period), and its first 20 ns are the same bits on 1 and 8
// threads (the load stamps in array order on one thread).
//
// Each stage drives the next one's gates, some 2 x 115 fF (coxe W L =
// 0.0115 x 10u x 1u), beside its 10 fF: a stage takes about 0.7 ns and the
// period is about 140 ns, so the run covers 260 ns (two periods after the
// start from the initial conditions) at steps of at most 50 ps. The
// edges overshoot the rails by some 150 mV (the next gates couple back
// through their overlap and channel charges), so the swing is checked to
// reach both rails.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int stages = 101;

std::string ring(int threads, const char* stop = "260n")
{
    std::ostringstream deck;
    deck << "ring oscillator\nvdd vdd 0 1.2\n"
            ".model nch nmos level=54 version=4.7.0 vth0=0.7 u0=0.067 eu=1.67 dvtp4=1e-3 dvtp2=0.1\n"
            ".model pch pmos level=54 version=4.7.0 vth0=-0.7 u0=0.067 eu=1.67 dvtp4=1e-3 dvtp2=0.1\n";
    for (int i = 0; i < stages; i++) {
        const int next = (i + 1) % stages;
        deck << "mn" << i << " n" << next << " n" << i << " 0 0 nch l=1u w=10u\n";
        deck << "mp" << i << " n" << next << " n" << i << " vdd vdd pch l=1u w=10u\n";
        deck << "c" << i << " n" << next << " 0 10f\n";
    }
    deck << ".ic v(n0)=0 v(n1)=1.2\n.tran 50p " << stop << " uic\n.control\nset num_threads=" << threads
         << "\n.endc\n.end\n";
    return deck.str();
}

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

TEST(Bsim4Ring, OscillatesWithThePeriodOfItsStageDelay)
{
    const KitDeckRun run = kitRunDeck(ring(1));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("OpenMP: 1 thread is requested in BSIM4"), std::string::npos) << run.out;
    const KitRawPlot* plot = run.plot("Transient");
    ASSERT_NE(plot, nullptr);
    const std::vector<double> t = plot->values("time");
    // Full swing after the start.
    const std::vector<double> v0 = plot->values("v(n0)");
    const auto late = std::find_if(t.begin(), t.end(), [](double x) { return x >= 60e-9; }) - t.begin();
    const auto [lo, hi] = std::minmax_element(v0.begin() + late, v0.end());
    EXPECT_LE(*lo, 10e-3);
    EXPECT_GE(*hi, 1.2 - 10e-3);
    // The period from the crossings of n0 after 60 ns (two a period).
    const std::vector<Crossing> edges = crossings(t, v0, 60e-9);
    ASSERT_GE(edges.size(), 2u);
    const double period = 2.0 * (edges.back().t - edges.front().t) / (edges.size() - 1);
    // The mean delay from each node's crossing to the next node's
    // following crossing, over every stage.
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

// The first 20 ns (the start from the initial conditions and the first
// edges around the ring) give the same raw-file bits on 1 and 8 threads.
// The run is short so that 8 worker threads on a busy machine stay well
// inside the program runner's time limit.
TEST(Bsim4Ring, SameBitsOnOneAndEightThreads)
{
    const KitDeckRun one = kitRunDeck(ring(1, "20n"));
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    const KitDeckRun eight = kitRunDeck(ring(8, "20n"));
    ASSERT_EQ(eight.status, 0) << eight.out << eight.err;
    EXPECT_NE(eight.out.find("OpenMP: 8 threads are requested in BSIM4"), std::string::npos) << eight.out;
    const KitRawPlot* a = one.plot("Transient");
    const KitRawPlot* b = eight.plot("Transient");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_GT(a->real.size(), 100u);
    EXPECT_TRUE(a->real == b->real);
}

} // namespace
