// Times vector commands in the program's own process, with the command
// output going to /dev/null:
//   print vdb(out) against print db(v(out)) on an AC plot of N points (the
//   call expands once while it is parsed, so the two should cost the same);
//   compose v lin=M followed by print mean(v).
// Each case is the median of several runs; the peak resident memory of the
// whole run is reported at the end.
//
// Usage: vector_bench [N [M [runs]]]   (defaults 1000000, 10000000, 5)
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double bench_seconds(const std::vector<std::string>& lines)
{
    Clock::time_point start = Clock::now();
    for (const std::string& line : lines)
        cp_evloop(line.c_str());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double bench_median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// An AC plot of the low pass H = 1 / (1 + j f / 1 kHz) at n frequencies.
void bench_ac_plot(int n)
{
    cp_evloop("setplot new");
    plot_record* plot = plot_cur;
    vec_record* frequency = vec_alloc("frequency", SV_FREQUENCY, true);
    vec_record* out = vec_alloc("out", SV_VOLTAGE, true);
    for (int i = 0; i < n; i++) {
        double f = 10.0 * std::pow(10.0, 4.0 * i / n);
        double x = f / 1000.0;
        vec_append_complex(frequency, f, 0.0);
        vec_append_complex(out, 1.0 / (1.0 + x * x), -x / (1.0 + x * x));
    }
    for (vec_record* v : { frequency, out }) {
        v->vr_flags |= VF_PERMANENT;
        v->vr_plot = plot;
        vec_new(v);
    }
    plot->pl_printscale = 1;
}

} // namespace

int main(int argc, char** argv)
{
    int points = argc > 1 ? std::atoi(argv[1]) : 1000000;
    int composed = argc > 2 ? std::atoi(argv[2]) : 10000000;
    int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    FILE* sink = std::fopen("/dev/null", "w");
    cp_std_out = cp_cur_out = sink;
    cp_evloop("define vdb(x) db(v(x))");

    bench_ac_plot(points);
    std::vector<double> udf;
    std::vector<double> plain;
    for (int r = 0; r < runs; r++) {
        udf.push_back(bench_seconds({ "print vdb(out)" }));
        plain.push_back(bench_seconds({ "print db(v(out))" }));
    }
    double u = bench_median(udf);
    double p = bench_median(plain);
    std::printf("print vdb(out)     %9d points  %8.3f s (median of %d)\n", points, u, runs);
    std::printf("print db(v(out))   %9d points  %8.3f s (median of %d)  ratio %.3f\n", points, p, runs, u / p);

    cp_evloop("setplot new");
    std::string compose = "compose v lin=" + std::to_string(composed);
    std::vector<double> times;
    for (int r = 0; r < runs; r++)
        times.push_back(bench_seconds({ compose, "print mean(v)" }));
    std::printf("compose v lin=%d, print mean(v)  %8.3f s (median of %d)\n", composed, bench_median(times), runs);

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory %.1f MB\n", usage.ru_maxrss / 1024.0);
    cp_std_out = cp_cur_out = stdout;
    std::fclose(sink);
    return 0;
}
