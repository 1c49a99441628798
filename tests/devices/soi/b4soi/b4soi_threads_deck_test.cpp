// A 101-stage ring of B4SOI inverters (10 fF loads) through the batch
// program, started by .ic: it oscillates rail to rail, and its waveforms
// are the same bits on 1, 2 and 8 threads (every instance is evaluated on
// its own and the load stamps them in array order on one thread).
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int stages = 101;

std::string ring(int threads)
{
    std::string deck = "ring oscillator\nvdd vdd 0 1.2\n"
                       ".model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=0.7 u0=0.067 eu=1.67\n"
                       ".model p1 pmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=-0.7 u0=0.067 eu=1.67\n";
    // Formatted, not concatenated: GCC 12 at -O3 warns falsely
    // (-Wrestrict) on "literal" + std::string temporaries.
    for (int i = 0; i < stages; i++) {
        char lines[256];
        const int next = (i + 1) % stages;
        std::snprintf(lines, sizeof lines,
            "mn%d n%d n%d 0 0 0 n1 w=10u l=1u\nmp%d n%d n%d vdd vdd vdd p1 w=10u l=1u\nc%d n%d 0 10f\n", i, next, i,
            i, next, i, i, next);
        deck += lines;
    }
    deck.append(".ic v(n0)=0 v(n1)=1.2\n.tran 50p 300n uic\n.control\nset num_threads=");
    deck.append(std::to_string(threads)).append("\n.endc\n.end\n");
    return deck;
}

TEST(B4soiRing, OscillatesWithTheSameBitsOnEveryThreadCount)
{
    std::vector<std::vector<double>> first;
    for (int threads : { 1, 2, 8 }) {
        const KitDeckRun run = kitRunDeck(ring(threads), true, 600);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        char line[64];
        std::snprintf(line, sizeof line, threads == 1 ? "OpenMP: %d thread is requested in B4SOI"
                                                      : "OpenMP: %d threads are requested in B4SOI", threads);
        EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
        const KitRawPlot* plot = run.plot("Transient");
        ASSERT_NE(plot, nullptr);
        if (first.empty()) {
            first = plot->real;
            const std::vector<double> t = plot->values("time");
            const std::vector<double> v0 = plot->values("v(n0)");
            const auto late = std::find_if(t.begin(), t.end(), [](double x) { return x >= 60e-9; }) - t.begin();
            const auto [lo, hi] = std::minmax_element(v0.begin() + late, v0.end());
            EXPECT_LE(*lo, 0.1);
            EXPECT_GE(*hi, 1.1);
            continue;
        }
        EXPECT_TRUE(plot->real == first) << threads << " threads differ from 1";
    }
}

} // namespace
