// What fft, psd and spec share: the windows, the input vectors and the
// plot of the results.
//
// A window weighs the sample at time t by w(x), x = (t - tmax) / span
// running from -1 at the first sample to 0 at the last; a sample more than
// a span before the end weighs 0.
#include "frontend/spectrum/spectrum.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Supplies the steps that the spectrum commands have in common. A command checks the time scale,
// reads the window choice, copies its input vectors and only then creates the result plot, because
// spec_result_plot replaces plot_cur, from which the scale is taken. The plot comes back with its
// vectors allocated, and the command fills in the frequencies and values. Window weights are
// worked out one sample at a time from a SpecWindow whose tmax and span the caller must set
// itself.
constexpr double SPEC_PI = 3.14159265358979323846;

struct SpecWindowName {
    const char* name;
    int kind;
    int commands;  // SPEC_FOR_... bits of the commands that accept it
};

constexpr int SPEC_ALL = SPEC_FOR_FFT | SPEC_FOR_PSD | SPEC_FOR_SPEC;

// Columns: name in specwindow, window, commands that accept the name.
const SpecWindowName specWindowNames[] = {
    { "none", SPEC_WINDOW_RECTANGULAR, SPEC_ALL },
    { "rectangular", SPEC_WINDOW_RECTANGULAR, SPEC_ALL },
    { "triangle", SPEC_WINDOW_TRIANGLE, SPEC_ALL },
    { "bartlet", SPEC_WINDOW_TRIANGLE, SPEC_ALL },
    { "bartlett", SPEC_WINDOW_TRIANGLE, SPEC_FOR_FFT },
    { "hanning", SPEC_WINDOW_HANNING, SPEC_ALL },
    { "cosine", SPEC_WINDOW_HANNING, SPEC_ALL },
    { "hann", SPEC_WINDOW_HANNING, SPEC_FOR_FFT },
    { "hamming", SPEC_WINDOW_HAMMING, SPEC_ALL },
    { "blackman", SPEC_WINDOW_BLACKMAN, SPEC_ALL },
    { "flattop", SPEC_WINDOW_FLATTOP, SPEC_FOR_FFT },
    { "gaussian", SPEC_WINDOW_GAUSSIAN, SPEC_ALL },
};
static_assert(sizeof specWindowNames / sizeof specWindowNames[0] == 12);

// Appends a copy of one vector, or returns false and leaves the list unchanged. Length and type
// errors are printed; a time vector is dropped silently, as it is the axis and not a signal.
bool spec_take_one(const vec_record* v, int length, bool nameInLengthError, std::vector<SpecInput>* taken)
{
    if (v->vr_length != length) {
        if (nameInLengthError)
            std::fprintf(cp_cur_err, "Error: lengths of %s vectors don't match: %d, %d\n", v->vr_name,
                         v->vr_length, length);
        else
            std::fprintf(cp_cur_err, "Error: lengths don't match: %d, %d\n", v->vr_length, length);
        return false;
    }
    if (!(v->vr_flags & VF_REAL)) {
        std::fprintf(cp_cur_err, "Error: %s isn't real!\n", v->vr_name);
        return false;
    }
    if (v->vr_type == SV_TIME)
        return false;
    SpecInput input;
    // The short name is ours to release once the std::string holds its own copy.
    char* name = vec_short_name(v);
    input.name = name;
    mem_release(name);
    input.type = v->vr_type;
    // Copying the samples makes the input independent of the vector, which may belong to an
    // expression that is freed soon after.
    input.values.assign(v->vr_real, v->vr_real + length);
    taken->push_back(std::move(input));
    return true;
}

// Allocates only the array that matches the complex flag, with at least one element even for zero
// points, while the length stays as asked. The values are left for the caller to fill.
vec_record* spec_new_vector(const char* name, int type, bool complex, int points)
{
    vec_record* v = vec_alloc(name, type, complex);
    v->vr_flags = static_cast<uint16_t>(v->vr_flags | VF_PERMANENT);
    size_t n = static_cast<size_t>(points > 0 ? points : 1);
    if (complex)
        v->vr_complex = mem_alloc_array<ComplexValue>(n);
    else
        v->vr_real = mem_alloc_array<double>(n);
    v->vr_length = v->vr_capacity = points;
    v->vr_dims[0] = points;
    return v;
}

} // namespace

// Fills kind, spec and order, but not tmax and span. On an unknown name it returns false and
// leaves the window untouched.
bool spec_window_read(int command, SpecWindow* window)
{
    char name[128];
    if (!cp_getvar("specwindow", CP_TEXT, name, sizeof name))
        std::strcpy(name, command == SPEC_FOR_SPEC ? "hanning" : "blackman");
    const SpecWindowName* found = nullptr;
    for (const SpecWindowName& row : specWindowNames) {
        // The name must match exactly and the row must admit the command, so "hann" works for fft
        // but is unknown to psd.
        if (std::strcmp(row.name, name) == 0 && (row.commands & command)) {
            found = &row;
            break;
        }
    }
    if (!found) {
        std::fprintf(cp_cur_err, "Warning: unknown window type %s\n", name);
        return false;
    }
    window->kind = found->kind;
    window->spec = command == SPEC_FOR_SPEC;
    int order = 0;
    // An unset order or one below 2 becomes 2.
    window->order = cp_getvar("specwindoworder", CP_INT, &order) && order >= 2 ? order : 2;
    return true;
}

// The cosine windows have a constant term of 1, so their average over the span is 1 and amplitudes
// keep their scale. Hanning, for example, runs from 0 at both ends to 2 in the middle.
double spec_window_weight(const SpecWindow& window, double t)
{
    if (window.tmax - t > window.span)
        return 0.0;
    double x = (t - window.tmax) / window.span;
    double c = 2.0 * SPEC_PI * x;
    switch (window.kind) {
    // Gives 0 at x = -1, 2 at x = -0.5 and 0 again at x = 0.
    case SPEC_WINDOW_TRIANGLE: return 2.0 - std::fabs(4.0 * x + 2.0);
    case SPEC_WINDOW_HANNING: return 1.0 - std::cos(c);
    case SPEC_WINDOW_HAMMING: return 1.0 - 0.8518518518518519 * std::cos(c);
    case SPEC_WINDOW_BLACKMAN: return 1.0 - 1.1904761904761905 * std::cos(c) + 0.1904761904761905 * std::cos(2.0 * c);
    case SPEC_WINDOW_FLATTOP:
        return 1.0 - 1.93 * std::cos(c) + 1.29 * std::cos(2.0 * c) - 0.388 * std::cos(3.0 * c) +
               0.032 * std::cos(4.0 * c);
    case SPEC_WINDOW_GAUSSIAN: {
        double n = window.order;
        if (window.spec) {
            // Maps the span onto -1 to 1, with 0 at its middle.
            double u = 1.0 + 2.0 * x;
            return std::exp(-(n / 2.0) * u * u) / (std::sqrt(2.0 * SPEC_PI / n) * (0.5 - num_erfc(std::sqrt(n))));
        }
        // Centred on tmax / 2 with a width of tmax / (2n). For order 2 and tmax = 4 ms that is 2
        // ms and 1 ms, giving 1.66 at the centre and about 0.22 at t = 0.
        double d = (t - window.tmax / 2.0) / (window.tmax / (2.0 * n));
        return 0.83 * n * std::exp(-0.5 * d * d);
    }
    default: return 1.0;
    }
}

// Returns the current plot's own scale, not a copy, or null after printing the reason. Besides
// being real, the scale must have the time type.
const vec_record* spec_check_scale(const char* command)
{
    const vec_record* scale = plot_cur ? plot_cur->pl_scalevec : nullptr;
    if (!scale) {
        std::fputs("Error: no vectors loaded.\n", cp_cur_err);
        return nullptr;
    }
    if (!(scale->vr_flags & VF_REAL) || scale->vr_type != SV_TIME) {
        std::fprintf(cp_cur_err, "Error: %s needs real time scale\n", command);
        return nullptr;
    }
    return scale;
}

// Vectors that fail a check are skipped and the others kept, so the result can be empty; com_fft
// and com_psd stop in that case.
std::vector<SpecInput> spec_take_vectors(const WordListNode* words, int length, bool nameInLengthError)
{
    std::vector<SpecInput> taken;
    expr_node* chain = ft_parse_wordlist(words, 1);
    for (expr_node* tree = chain; tree; tree = tree->en_next) {
        for (const vec_record* v = ft_evaluate(tree); v; v = v->vr_link)
            spec_take_one(v, length, nameInLengthError, &taken);
    }
    // The chain can go now because taken holds copies of names and samples.
    expr_node_free(chain);
    return taken;
}

std::vector<vec_record*> spec_result_plot(const char* name, const std::vector<SpecInput>& inputs, int points,
                                          bool keepTypes, vec_record** frequency)
{
    plot_record* plot = plot_create("spectrum");
    // Read before plot_first moves on, so the caption is that of the plot which headed the list
    // until now.
    plot->pl_caption = txt_clone(plot_first && plot_first->pl_caption ? plot_first->pl_caption : "");
    plot->pl_label = txt_clone(name);
    plot->pl_timestamp = txt_clone(current_date_text());
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_cur = plot;

    *frequency = spec_new_vector("frequency", SV_FREQUENCY, false, points);
    (*frequency)->vr_flags = static_cast<uint16_t>((*frequency)->vr_flags | VF_PLOT);
    vec_new(*frequency);
    std::vector<vec_record*> results;
    // Results keep the order of the inputs, and callers rely on that to pair results[r] with
    // inputs[r].
    for (const SpecInput& input : inputs) {
        vec_record* v = spec_new_vector(input.name.c_str(), keepTypes ? input.type : SV_NOTYPE, true, points);
        vec_new(v);
        results.push_back(v);
    }
    return results;
}

// The smallest power of two not below length, with its exponent: 1000 gives 1024 and 10, 1024
// stays 1024, and a length of 0 or 1 gives 1 and 0.
long spec_fft_size(int length, int* exponent)
{
    long n = 1;
    int m = 0;
    while (n < length && m < 31) {
        n <<= 1;
        m++;
    }
    *exponent = m;
    return n;
}
