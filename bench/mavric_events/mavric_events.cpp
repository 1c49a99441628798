// The speed and memory of event-driven simulation, in whole batch runs of
// zarnell_c (the least time of three, with that run's peak memory):
//
//   chain    a clock of half period 1 ns into N chained t_inv (delay
//            10 ps) for 1 us: about N events per clock edge. Events per
//            second are the transient event calls (eprint's statistics)
//            over the run's time;
//   memory   the bytes per stored node value: the peak memory of the run
//            over that of the same deck run for a hundredth of the time,
//            divided by the values stored in between;
//   beside   the chain beside an RC ladder of N nodes, against the ladder
//            alone: the share the event part adds to an analog run.
//
// Usage: mavric_events [--stages N]
#include "bench_child.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The deck: the chain and/or the ladder, run to `stop`.
std::string bench_deck(int stages, bool chain, bool ladder, const char* stop)
{
    std::ostringstream deck;
    deck << "event chain benchmark\nVx x 0 1\nRx x 0 1k\n";
    if (chain) {
        deck << "aclk d0 cg\n.model cg t_clock(half=1n delay=10p)\n.model iv t_inv(delay=10p)\n";
        for (int i = 1; i <= stages; i++)
            deck << "ai" << i << " d" << (i - 1) << " d" << i << " iv\n";
    }
    if (ladder) {
        deck << "Vin r0 0 pulse(0 1 10n 10n 10n 200n 400n)\n";
        for (int i = 1; i <= stages; i++)
            deck << "R" << i << " r" << (i - 1) << " r" << i << " 1k\nC" << i << " r" << i << " 0 1p\n";
    }
    deck << ".options noacct\n.control\ntran 1n " << stop << "\n";
    if (chain)
        deck << "eprint d" << stages << "\n";
    deck << "quit\n.endc\n.end\n";
    return deck.str();
}

// A counter of eprint's statistics ("Transient analysis load calls:").
long bench_counter(const std::string& file, const char* label)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string out = text.str();
    size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::atol(out.c_str() + at + std::strlen(label));
}

} // namespace

int main(int argc, char** argv)
{
    int stages = 1000;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--stages") && i + 1 < argc) {
            stages = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: mavric_events [--stages N]\n");
            return 2;
        }
    }
    std::string directory = std::filesystem::temp_directory_path() / ("mavric_events_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    bench_write(directory + "/.spiceinit", std::string("codemodel ") + ZN_BENCH_CMDIGITAL + "\n");
    bench_write(directory + "/chain.cir", bench_deck(stages, true, false, "1u"));
    bench_write(directory + "/short.cir", bench_deck(stages, true, false, "10n"));
    bench_write(directory + "/beside.cir", bench_deck(stages, true, true, "1u"));
    bench_write(directory + "/ladder.cir", bench_deck(stages, false, true, "1u"));
    const char* calls = "Transient analysis load calls:";
    std::string out = directory + "/out.txt";

    RunResult shortRun = bench_best_run(directory, { ZARNELL_C_PATH, "-b", "short.cir" }, out);
    long shortCalls = bench_counter(out, calls);
    RunResult chain = bench_best_run(directory, { ZARNELL_C_PATH, "-b", "chain.cir" }, out);
    long events = bench_counter(out, calls);
    RunResult beside = bench_best_run(directory, { ZARNELL_C_PATH, "-b", "beside.cir" });
    RunResult ladder = bench_best_run(directory, { ZARNELL_C_PATH, "-b", "ladder.cir" });
    std::filesystem::remove_all(directory);

    // Every event call of an inverter stores one value of its output node.
    double bytes = (chain.peakMb - shortRun.peakMb) * 1024 * 1024 / double(events - shortCalls);
    std::printf("%d inverters, 1 ns clock, 1 us; least of 3 runs (status in brackets)\n", stages);
    std::printf("  chain         %8.3f s  %7.1f MB  [%d]  %ld event calls, %.2f M events/s\n", chain.seconds,
                chain.peakMb, chain.status, events, events / chain.seconds / 1e6);
    std::printf("  chain 10 ns   %8.3f s  %7.1f MB  [%d]  %ld event calls\n", shortRun.seconds, shortRun.peakMb,
                shortRun.status, shortCalls);
    std::printf("  stored value  %8.1f bytes\n", bytes);
    std::printf("  ladder        %8.3f s  %7.1f MB  [%d]\n", ladder.seconds, ladder.peakMb, ladder.status);
    std::printf("  both          %8.3f s  %7.1f MB  [%d]  +%.1f %%\n", beside.seconds, beside.peakMb, beside.status,
                100 * (beside.seconds / ladder.seconds - 1));
    return 0;
}
