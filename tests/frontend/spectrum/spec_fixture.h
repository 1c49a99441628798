// Spectrum tests on transient plots made by hand: a vector session whose
// command error stream goes to a temporary file, sampled signals as plots,
// and the commands run on word lists with their standard output kept.
#pragma once

#include "support/error_capture.h"
#include "support/vector_plots.h"

#include "frontend/cmdlang/words.h"
#include "frontend/spectrum/spectrum.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

constexpr double spec_pi = 3.14159265358979323846;

class SpecTest : public ::testing::Test {
protected:
    ~SpecTest() override
    {
        vec_gc();
        cp_remvar("specwindow");
    }
    std::string errors() { return errorStream.errors(); }

    // A transient plot of n samples at t = t0 + k dt with v(s) = f(t).
    plot_record* signal(int n, double dt, const std::function<double(double)>& f, double t0 = 0.0)
    {
        plot_record* plot = add_plot("transient", "signal");
        vec_record* time = vec_alloc("time", SV_TIME, false);
        vec_record* v = vec_alloc("v(s)", SV_VOLTAGE, false);
        for (int k = 0; k < n; k++) {
            double t = t0 + k * dt;
            vec_append_real(time, t);
            vec_append_real(v, f(t));
        }
        link_permanent(plot, time);
        link_permanent(plot, v);
        return plot;
    }

    // Runs a command handler on the words of a text; keeps what it printed
    // on standard output and on the command output.
    void command(void (*handler)(WordListNode*), const std::string& text)
    {
        WordListNode* list = words_from_text(text);
        testing::internal::CaptureStdout();
        handler(list);
        printed = testing::internal::GetCapturedStdout() + session.output();
        wordlist_free(list);
    }

    void set_window(const char* name) { cp_vset(name, "specwindow", CP_TEXT); }

    VectorSession session;
    ErrorCapture errorStream;
    std::string printed;
};

// The five numbers (frequency, magnitude, phase and both normalised) of
// harmonic n in a Fourier table; none when the table has no such line.
inline std::vector<double> fourier_row(const std::string& out, int n)
{
    char start[16];
    std::snprintf(start, sizeof start, "\n %-4d    ", n);
    size_t at = out.find(start);
    std::vector<double> numbers;
    if (at == std::string::npos)
        return numbers;
    std::istringstream in(out.substr(at + 1, out.find('\n', at + 1) - at - 1));
    int index = 0;
    in >> index;
    for (double x; in >> x;)
        numbers.push_back(x);
    return numbers;
}

inline double magnitude(const vec_record* v, int k)
{
    return std::hypot(v->vr_complex[k].real, v->vr_complex[k].imag);
}
