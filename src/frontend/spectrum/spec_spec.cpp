// spec START STOP STEP vector ...: the spectrum on a grid of frequencies
// chosen by the user, by direct summation over the samples 1 ... tlen-1
// (the first one left out):
//   X(f) = sum (v(i) - m) * 2 w(t(i)) / (tlen - 1) * (cos 2 pi f t(i) + j sin 2 pi f t(i))
// with m the windowed mean, which is also the value at 0 Hz.
#include "frontend/spectrum/spectrum.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/wordlist.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double SPEC_TWO_PI = 6.28318530717958647692;

// One number word of the command; false when it is missing or no number.
bool spec_number(const WordListNode* word, double* value)
{
    const char* text = word && word->word ? word->word : "";
    const double* parsed = numparse(&text);
    if (!parsed)
        return false;
    *value = *parsed;
    return true;
}

const char* spec_word(const WordListNode* word)
{
    return word && word->word ? word->word : "";
}

// The frequency grid: f0 and the number of points.
struct SpecGrid {
    double start;
    double step;
    long count;
};

// Steps 2 to 5: the three numbers, the Nyquist and the time-span limits,
// and the grid.
bool spec_grid(const WordListNode* words, int tlen, double span, SpecGrid* grid)
{
    const WordListNode* startWord = words;
    const WordListNode* stopWord = startWord ? startWord->next : nullptr;
    const WordListNode* stepWord = stopWord ? stopWord->next : nullptr;
    double start = 0.0;
    double stop = 0.0;
    double step = 0.0;
    if (!spec_number(startWord, &start) || start < 0.0) {
        std::fprintf(cp_cur_err, "Error: bad start freq %s\n", spec_word(startWord));
        return false;
    }
    if (!spec_number(stopWord, &stop) || !(stop > start)) {
        std::fprintf(cp_cur_err, "Error: bad stop freq %s\n", spec_word(stopWord));
        return false;
    }
    if (!spec_number(stepWord, &step) || !(step > 0.0) || step > stop - start) {
        std::fprintf(cp_cur_err, "Error: bad step freq %s\n", spec_word(stepWord));
        return false;
    }
    if (stop > 0.5 * tlen / span) {
        std::fprintf(cp_cur_err, "Error: nyquist limit exceeded, try stop freq less than %e Hz\n",
                     (tlen / 2) / span);
        return false;
    }
    if (!(std::trunc(span * step * 1.000000000001) / step > 0.0)) {
        std::fprintf(cp_cur_err, "Error: time span limits step freq to %1.1e Hz\n", 1.0 / span);
        return false;
    }
    grid->step = step;
    grid->start = std::trunc(start / step * 1.000000000001) * step;
    // The two limits above keep the grid within tlen / 2 + 2 points.
    grid->count = static_cast<long>(std::trunc((stop - grid->start) / step + 1.0));
    if (grid->start + static_cast<double>(grid->count - 1) * step < stop)
        grid->count++;
    return true;
}

} // namespace

void com_spec(WordListNode* words)
{
    const vec_record* scale = spec_check_scale("spec");
    if (!scale)
        return;
    int tlen = scale->vr_length;
    const double* t = scale->vr_real;
    double tmax = tlen > 0 ? t[tlen - 1] : 0.0;
    double span = tlen > 0 ? tmax - t[0] : 0.0;
    SpecGrid grid {};
    if (!spec_grid(words, tlen, span, &grid))
        return;
    SpecWindow window {};
    if (!spec_window_read(SPEC_FOR_SPEC, &window))
        return;
    window.tmax = tmax;
    window.span = span;
    const WordListNode* vectors = words;
    for (int i = 0; i < 3 && vectors; i++)
        vectors = vectors->next;
    std::vector<SpecInput> inputs = spec_take_vectors(vectors, tlen, false);
    if (inputs.empty())
        return;
    std::vector<double> times(t, t + tlen);
    vec_record* frequency = nullptr;
    std::vector<vec_record*> results = spec_result_plot("Spectrum", inputs, static_cast<int>(grid.count), true,
                                                         &frequency);

    // Step 7: the weights g(i) and each vector's windowed mean.
    std::vector<double> gain(static_cast<size_t>(tlen), 0.0);
    std::vector<double> means(inputs.size(), 0.0);
    double denominator = tlen - 1;
    for (int i = 1; i < tlen; i++) {
        double w = spec_window_weight(window, times[static_cast<size_t>(i)]);
        gain[static_cast<size_t>(i)] = 2.0 * w / denominator;
        for (size_t r = 0; r < inputs.size(); r++)
            means[r] += inputs[r].values[static_cast<size_t>(i)] * w / denominator;
    }
    // The deviations from the mean, weighted once for all frequencies.
    std::vector<std::vector<double>> weighted(inputs.size(), std::vector<double>(static_cast<size_t>(tlen), 0.0));
    for (size_t r = 0; r < inputs.size(); r++) {
        for (int i = 1; i < tlen; i++)
            weighted[r][static_cast<size_t>(i)] =
                (inputs[r].values[static_cast<size_t>(i)] - means[r]) * gain[static_cast<size_t>(i)];
    }

    bool trace = cp_getvar("spectrace", CP_BOOL, nullptr);
    long firstIndex = grid.start == 0.0 ? 1 : 0;
    for (long k = firstIndex; k < grid.count; k++) {
        double f = grid.start + static_cast<double>(k) * grid.step;
        frequency->vr_real[k] = f;
        if (trace)
            std::fprintf(cp_cur_err, "spec: %e Hz: \r", f);
        for (size_t r = 0; r < results.size(); r++)
            results[r]->vr_complex[k] = { 0.0, 0.0 };
        for (int i = 1; i < tlen; i++) {
            double phase = SPEC_TWO_PI * f * times[static_cast<size_t>(i)];
            double c = std::cos(phase);
            double s = std::sin(phase);
            for (size_t r = 0; r < results.size(); r++) {
                double d = weighted[r][static_cast<size_t>(i)];
                results[r]->vr_complex[k].real += d * c;
                results[r]->vr_complex[k].imag += d * s;
            }
        }
    }
    if (trace)
        std::fputs("                           \r", cp_cur_err);
    if (grid.start == 0.0 && grid.count > 0) {
        frequency->vr_real[0] = 0.0;
        for (size_t r = 0; r < results.size(); r++)
            results[r]->vr_complex[0] = { means[r], 0.0 };
    }
}
