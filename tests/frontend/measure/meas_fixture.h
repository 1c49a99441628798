// Measurement tests on plots made by hand: a vector session whose error
// stream goes to a temporary file, plots of one analysis with a scale and
// named vectors, and statements run from a text of blank-separated words.
#pragma once

#include "support/error_capture.h"
#include "support/vector_plots.h"

#include "frontend/cmdlang/words.h"
#include "frontend/measure/measure.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// A permanent real vector with the values, linked into the plot.
inline vec_record* add_real(plot_record* plot, const char* name, const std::vector<double>& values, int type)
{
    vec_record* v = vec_alloc(name, type, false);
    for (double x : values)
        vec_append_real(v, x);
    return link_permanent(plot, v);
}

// The words of a text split at blanks.
inline std::vector<std::string> split_words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

class MeasTest : public ::testing::Test {
protected:
    ~MeasTest() override { vec_gc(); }
    std::string errors() { return errorStream.errors(); }

    // A plot of that kind ("transient", "ac", "dc") with its scale.
    plot_record* plot_with_scale(const char* kind, const char* scaleName, std::initializer_list<double> scale,
                                 int type)
    {
        plot_record* plot = add_plot(kind);
        add_vector(plot, scaleName, scale, type);
        return plot;
    }
    plot_record* tran_plot(std::initializer_list<double> time)
    {
        return plot_with_scale("transient", "time", time, SV_TIME);
    }

    // Runs a statement with a line buffer; the result line and what went
    // to standard output (the error reports) are kept.
    int measure(const std::string& statement, bool check = false)
    {
        WordListNode* words = words_from_text(statement);
        line.clear();
        result = -12345.0;
        testing::internal::CaptureStdout();
        int status = get_measure2(words, &result, &line, check);
        printed = testing::internal::GetCapturedStdout();
        wordlist_free(words);
        return status;
    }

    VectorSession session;
    ErrorCapture errorStream;
    std::string line;
    std::string printed;
    double result = 0.0;
};

// A record for a kernel, filled by hand.
struct KernelRecord {
    measure_record* r;
    explicit KernelRecord(const char* analysis, const char* vector, const char* vector2 = nullptr)
        : r(meas_record_new(analysis))
    {
        r->mr_vector = txt_clone(vector);
        r->mr_vector2 = vector2 ? txt_clone(vector2) : nullptr;
        r->mr_rise = r->mr_fall = r->mr_cross = MEAS_COUNT_NONE;
        r->mr_at = MEAS_NOT_GIVEN;
    }
    ~KernelRecord() { meas_record_free(r); }
    KernelRecord(const KernelRecord&) = delete;
    KernelRecord& operator=(const KernelRecord&) = delete;
    measure_record* operator->() { return r; }
};
