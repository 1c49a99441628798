// Spectrum tests on transient plots made by hand: a vector session whose
// command error stream goes to a temporary file, sampled signals as plots,
// and the commands run on word lists with their standard output kept.
#pragma once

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
    SpecTest()
    {
        errors_ = std::tmpfile();
        cp_std_err = cp_cur_err = errors_;
    }
    ~SpecTest() override
    {
        vec_gc();
        cp_std_err = cp_cur_err = stderr;
        std::fclose(errors_);
        cp_remvar("specwindow");
    }

    std::string errors()
    {
        std::string text = take_temporary_text(&errors_);
        cp_std_err = cp_cur_err = errors_;
        return text;
    }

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
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        std::vector<const char*> array;
        for (const std::string& w : words)
            array.push_back(w.c_str());
        array.push_back(nullptr);
        WordListNode* list = wordlist_from_argv(array.data());
        testing::internal::CaptureStdout();
        handler(list);
        printed = testing::internal::GetCapturedStdout() + session.output();
        wordlist_free(list);
    }

    void set_window(const char* name) { cp_vset(name, "specwindow", CP_TEXT); }

    VectorSession session;
    std::string printed;

private:
    FILE* errors_ = nullptr;
};

inline double magnitude(const vec_record* v, int k)
{
    return std::hypot(v->vr_complex[k].real, v->vr_complex[k].imag);
}
