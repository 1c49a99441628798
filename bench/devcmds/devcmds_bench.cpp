// The device listing and the data-size check, timed inside the process:
//
//   show     "show all" after "op" on a generated deck of N resistors (a
//            source and a chain of 1 ohm resistors to ground, N = 1e4 by
//            default), its output to /dev/null;
//   echo     M lines "echo x" read as commands (M = 1e5 by default), with
//            the data-size check after every command and without it; and
//            the check alone, called M times in a row, as the cost per
//            command (it reads /proc/self/statm at most once per 10 ms).
//
// Each figure is the median of several runs (the machine is shared); the
// peak resident size is the process's own.
//
// Usage: devcmds_bench [--resistors N] [--lines M] [--runs R]
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/resources/resources.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/vectors.h"

#include "circuit/siminterface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

double bench_seconds_of(void (*work)(void*), void* argument)
{
    auto start = std::chrono::steady_clock::now();
    work(argument);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bench_median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

FILE* bench_deck(int resistors)
{
    FILE* deck = std::tmpfile();
    std::fprintf(deck, "%d resistors\nv1 n0 0 1\n", resistors);
    for (int i = 1; i < resistors; i++)
        std::fprintf(deck, "r%d n%d n%d 1\n", i, i - 1, i);
    std::fprintf(deck, "r%d n%d 0 1\n", resistors, resistors - 1);
    std::fputs(".end\n", deck);
    std::rewind(deck);
    return deck;
}

void bench_show(void*)
{
    cp_evloop("show all");
}

FILE* bench_echo_input(int lines)
{
    FILE* input = std::tmpfile();
    for (int i = 0; i < lines; i++)
        std::fputs("echo x\n", input);
    return input;
}

void bench_checks(void* argument)
{
    int calls = *static_cast<int*>(argument);
    for (int i = 0; i < calls; i++)
        memory_check();
}

void bench_echo(void* argument)
{
    FILE* input = static_cast<FILE*>(argument);
    std::rewind(input);
    // The standard input of the commands, so that the streams are not
    // closed between commands as a redirection would be.
    cp_input_stream = cp_std_in = cp_cur_in = input;
    cp_interactive_input = 0;
    cp_evloop(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    int resistors = 10000;
    int lines = 100000;
    int runs = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--resistors") == 0)
            resistors = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--lines") == 0)
            lines = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    memory_baseline_read();
    FILE* sink = std::fopen("/dev/null", "w");
    if (!sink)
        return 1;
    FILE* console = stdout;

    cp_std_out = cp_cur_out = sink;
    // echo with and without the data-size check, runs interleaved; before
    // the deck is loaded, since every command ends by collecting the
    // temporary vectors of every plot.
    FILE* input = bench_echo_input(lines);
    std::vector<double> withCheck;
    std::vector<double> withoutCheck;
    for (int r = 0; r < runs; r++) {
        // Alternate which goes first, so that neither always meets the
        // warmer caches.
        for (int k = 0; k < 2; k++) {
            bool check = (r + k) % 2 == 0;
            cp_data_size_check = check ? memory_check : nullptr;
            (check ? withCheck : withoutCheck).push_back(bench_seconds_of(bench_echo, input));
        }
    }
    cp_data_size_check = memory_check;
    std::vector<double> checks;
    for (int r = 0; r < runs; r++)
        checks.push_back(bench_seconds_of(bench_checks, &lines));

    // show all after op.
    cp_interactive_input = 0;
    inp_source_deck(bench_deck(resistors), false, nullptr);
    cp_evloop("op");
    std::vector<double> show;
    for (int r = 0; r < runs; r++)
        show.push_back(bench_seconds_of(bench_show, nullptr));

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    double on = bench_median(withCheck);
    double off = bench_median(withoutCheck);
    double onLeast = *std::min_element(withCheck.begin(), withCheck.end());
    double offLeast = *std::min_element(withoutCheck.begin(), withoutCheck.end());
    std::fprintf(console, "show all, %d resistors after op: %.3f s (median of %d)\n", resistors, bench_median(show),
                 runs);
    std::fprintf(console,
                 "%d echo lines: %.3f s with the data-size check, %.3f s without (%+.1f %%), median of %d; "
                 "least %.3f s and %.3f s (%+.1f %%)\n",
                 lines, on, off, 100.0 * (on - off) / off, runs, onLeast, offLeast,
                 100.0 * (onLeast - offLeast) / offLeast);
    std::fprintf(console, "the data-size check alone: %.1f ns per command (median of %d runs of %d)\n",
                 1e9 * bench_median(checks) / lines, runs, lines);
    std::fprintf(console, "peak resident size: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
