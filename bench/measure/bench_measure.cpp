// Measurements and spectra on large data, inside the program's front end:
//
//   autostop   an RC step (1 kohm, 1 uF) at ".tran 1u 10m 0 1u" (10^4 time
//              points) with two WHEN lines that never cross, run with and
//              without ".options autostop"; the difference is the cost of
//              testing the measurements after every point;
//   meas       one statement of each kind on a plot of 10^6 points;
//   fft        fft of 2^20 points;
//   spec       spec of 10^4 samples on 10^3 + 1 frequencies (0 ... 200 kHz).
//
// Every figure is the least of several runs (the machine is shared). The
// peak resident size of the process comes from getrusage at the end.
//
// Usage: bench_measure [runs]   (default 3)
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/measure/measure.h"
#include "frontend/runs/runs.h"
#include "frontend/simif/circuits.h"
#include "frontend/spectrum/spectrum.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr double bench_pi = 3.14159265358979323846;

double bench_seconds(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bench_least(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; i++)
        best = std::min(best, bench_seconds(work));
    return best;
}

WordListNode* bench_words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    std::vector<const char*> array;
    for (const std::string& w : words)
        array.push_back(w.c_str());
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

// A transient plot of n samples dt apart of v(s) = f(t).
plot_record* bench_signal(int n, double dt, double (*f)(double))
{
    plot_record* plot = plot_create("Transient Analysis");
    plot->pl_caption = txt_clone("bench");
    plot->pl_label = txt_clone("Transient Analysis");
    plot->pl_timestamp = txt_clone("today");
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_cur = plot;
    vec_record* time = vec_alloc("time", SV_TIME, false);
    vec_record* v = vec_alloc("v(s)", SV_VOLTAGE, false);
    for (int k = 0; k < n; k++) {
        vec_append_real(time, k * dt);
        vec_append_real(v, f(k * dt));
    }
    for (vec_record* x : { time, v }) {
        x->vr_flags |= VF_PERMANENT;
        x->vr_plot = plot;
        vec_new(x);
    }
    return plot;
}

double bench_sine_1k(double t)
{
    return std::sin(2 * bench_pi * 1e3 * t);
}

std::string bench_rc_deck(bool autostop)
{
    std::string deck = "rc step\n"
                       "V1 in 0 PULSE(0 1 0 1n 1n 1 2)\n"
                       "R1 in out 1k\n"
                       "C1 out 0 1u\n"
                       ".tran 1u 10m 0 1u\n"
                       ".meas tran high when v(out)=2\n"
                       ".meas tran low when v(out)=-1\n";
    if (autostop)
        deck += ".options autostop\n";
    return deck + ".end\n";
}

FILE* bench_stream(const std::string& text)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

// The run of one RC deck; its time and the points of the run's plot.
double bench_rc_run(bool autostop, int runs, int* points)
{
    double best = 1e300;
    for (int i = 0; i < runs; i++) {
        inp_source_deck(bench_stream(bench_rc_deck(autostop)), false, nullptr);
        best = std::min(best, bench_seconds([] { ft_simulate("run", nullptr); }));
        *points = plot_cur && plot_cur->pl_scalevec ? plot_cur->pl_scalevec->vr_length : 0;
        circ_list_free();
        vec_reset();
        vec_init();
        cp_remvar("autostop");
    }
    return best;
}

void bench_autostop(int runs)
{
    int plain = 0;
    int stopping = 0;
    double without = bench_rc_run(false, runs, &plain);
    double with = bench_rc_run(true, runs, &stopping);
    std::printf("autostop: %d points %.3f s without, %d points %.3f s with: %.3f s extra\n", plain, without,
                stopping, with, with - without);
}

void bench_meas(int runs)
{
    // 10^6 points 1 ns apart of a 1 kHz sine: 1 ms, one period.
    bench_signal(1000000, 1e-9, bench_sine_1k);
    const char* statements[] = {
        "tran w when v(s)=0.5 fall=1",
        "tran f find v(s) at=0.7m",
        "tran d trig v(s) val=0.5 rise=1 targ v(s) val=0.5 fall=1",
        "tran hi max v(s)",
        "tran p pp v(s)",
        "tran a avg v(s) from=0.1m to=0.9m",
        "tran r rms v(s)",
        "tran i integ v(s)",
    };
    for (const char* text : statements) {
        WordListNode* words = bench_words(text);
        std::string line;
        double result = 0;
        double t = bench_least(runs, [&] { get_measure2(words, &result, &line, false); });
        wordlist_free(words);
        std::printf("meas on 10^6 points: %-60s %7.2f ms  %s", text, 1e3 * t, line.c_str());
    }
    vec_reset();
    vec_init();
}

void bench_fft(int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; i++) {
        bench_signal(1 << 20, 1e-9, bench_sine_1k);
        WordListNode* words = bench_words("v(s)");
        best = std::min(best, bench_seconds([&] { com_fft(words); }));
        wordlist_free(words);
        vec_reset();
        vec_init();
    }
    std::printf("fft of 2^20 points: %.3f s\n", best);
}

void bench_spec(int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; i++) {
        // 10^4 samples 1 us apart span 9.999 ms: steps of 200 Hz (a whole
        // period of 100 Hz is not quite there) up to 200 kHz.
        bench_signal(10000, 1e-6, bench_sine_1k);
        WordListNode* words = bench_words("0 200k 200 v(s)");
        best = std::min(best, bench_seconds([&] { com_spec(words); }));
        if (i == 0)
            std::printf("spec: %d frequencies\n", plot_cur->pl_scalevec ? plot_cur->pl_scalevec->vr_length : 0);
        wordlist_free(words);
        vec_reset();
        vec_init();
    }
    std::printf("spec of 10^4 samples on 10^3 frequencies: %.3f s\n", best);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    cp_install_hooks();
    cp_lexer_init();
    vec_init();
    SIMinit();
    cp_interactive_input = 0;
    int32_t on = 1;
    cp_vset(&on, "brief", CP_BOOL);
    bench_autostop(runs);
    bench_meas(runs);
    bench_fft(runs);
    bench_spec(runs);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
