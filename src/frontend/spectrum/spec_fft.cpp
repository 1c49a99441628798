// fft and psd: the spectrum of each vector by one real FFT of the windowed
// samples, zero-padded to the next power of two N.
//
// fft keeps X(k)/N for k below N/2 (the packed Nyquist term is dropped);
// psd keeps the one-sided power P(0) = X(0)^2/N^2, P(k) = 2|X(k)|^2/N^2,
// P(N/2) = X(N/2)^2/N^2, prints the total, and smooths sqrt(P)/N with a
// moving average.
#include "frontend/spectrum/spectrum.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/wordlist.h"
#include "maths/fft/fft.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// What both commands know of the time scale.
struct SpecSamples {
    int length = 0;
    int exponent = 0;
    long n = 1;
    double span = 0.0;
    std::vector<double> weights;
};

bool spec_samples(const vec_record* scale, int command, SpecSamples* samples)
{
    samples->length = scale->vr_length;
    samples->n = spec_fft_size(samples->length, &samples->exponent);
    SpecWindow window {};
    if (!spec_window_read(command, &window))
        return false;
    const double* t = scale->vr_real;
    window.tmax = samples->length > 0 ? t[samples->length - 1] : 0.0;
    window.span = samples->length > 0 ? window.tmax - t[0] : 0.0;
    samples->span = window.span;
    samples->weights.resize(static_cast<size_t>(samples->length));
    for (int i = 0; i < samples->length; i++)
        samples->weights[static_cast<size_t>(i)] = spec_window_weight(window, t[i]);
    return true;
}

// The packed spectrum of the windowed, zero-padded values in buffer.
void spec_transform(const SpecSamples& samples, const std::vector<double>& values, std::vector<double>* buffer)
{
    buffer->assign(static_cast<size_t>(samples.n), 0.0);
    for (int i = 0; i < samples.length; i++)
        (*buffer)[static_cast<size_t>(i)] = values[static_cast<size_t>(i)] * samples.weights[static_cast<size_t>(i)];
    int m = samples.exponent;
    fft_tables_init(m);
    fft_real_forward(m, buffer->data(), fft_cos_tables[m], fft_bitrev_tables[(m - 1) / 2]);
    fft_tables_free();
}

double spec_resolution(const SpecSamples& samples)
{
    return samples.length / (samples.span * static_cast<double>(samples.n));
}

// The averaging width of psd from its first word.
int spec_average_width(const WordListNode* words)
{
    const char* text = words && words->word ? words->word : "";
    const double* parsed = numparse(&text);
    if (!parsed || !(*parsed >= 1.0)) {
        std::fprintf(cp_cur_out, "Number of averaged data points:  %d\n", 1);
        return 1;
    }
    double rounded = std::floor(*parsed + 0.5);
    return rounded > 1e9 ? 1000000000 : static_cast<int>(rounded);
}

// P(0) ... P(fpts) of a packed spectrum and their total up to Nyquist
// (the loop stops once the total is no longer finite).
double spec_power(const std::vector<double>& x, long n, long fpts, std::vector<double>* power)
{
    power->assign(static_cast<size_t>(fpts + 1), 0.0);
    double nn = static_cast<double>(n) * static_cast<double>(n);
    std::vector<double>& p = *power;
    p[0] = x[0] * x[0] / nn;
    if (n > 1)
        p[static_cast<size_t>(fpts)] = x[1] * x[1] / nn;
    double total = p[0];
    for (long k = 1; k < fpts; k++) {
        double re = x[static_cast<size_t>(2 * k)];
        double im = x[static_cast<size_t>(2 * k + 1)];
        p[static_cast<size_t>(k)] = 2.0 * (re * re + im * im) / nn;
        total += p[static_cast<size_t>(k)];
        if (!std::isfinite(total))
            break;
    }
    return total;
}

// The moving average of width a over P(0) ... P(fpts - 1): centred on k,
// and shrinking at both ends so that it stays inside the spectrum (the
// last points mirror the first ones).
void spec_smooth(const std::vector<double>& p, long fpts, int a, long n, ComplexValue* out)
{
    long h = a / 2;
    std::vector<double> prefix(static_cast<size_t>(fpts + 1), 0.0);
    for (long k = 0; k < fpts; k++)
        prefix[static_cast<size_t>(k + 1)] = prefix[static_cast<size_t>(k)] + p[static_cast<size_t>(k)];
    for (long k = 0; k < fpts; k++) {
        long first = 0;
        long last = 0;  // one past the window
        if (k < h) {
            first = 0;
            last = k + h;
        } else if (k < fpts - h) {
            first = k - h;
            last = k - h + a;
        } else {
            first = k - h + 1;
            last = fpts;
        }
        if (last > fpts)
            last = fpts;
        if (first < 0)
            first = 0;
        if (last <= first) {
            first = k;
            last = k + 1;
        }
        double sum = prefix[static_cast<size_t>(last)] - prefix[static_cast<size_t>(first)];
        double mean = sum / static_cast<double>(last - first);
        out[k] = { std::sqrt(mean) / static_cast<double>(n), 0.0 };
    }
    out[fpts] = { p[static_cast<size_t>(fpts)], 0.0 };
}

} // namespace

void com_fft(WordListNode* words)
{
    const vec_record* scale = spec_check_scale("fft");
    SpecSamples samples;
    if (!scale || !spec_samples(scale, SPEC_FOR_FFT, &samples))
        return;
    std::vector<SpecInput> inputs = spec_take_vectors(words, samples.length, true);
    if (inputs.empty())
        return;
    long fpts = samples.n / 2;
    vec_record* frequency = nullptr;
    std::vector<vec_record*> results =
        spec_result_plot("Spectrum", inputs, static_cast<int>(fpts), false, &frequency);
    double resolution = spec_resolution(samples);
    for (long i = 0; i < fpts; i++)
        frequency->vr_real[i] = static_cast<double>(i) * resolution;
    std::printf("FFT: Time span: %g s, input length: %ld, zero padding: %ld\n", samples.span, samples.n,
                samples.n - samples.length);
    std::printf("FFT: Freq. resolution: %g Hz, output length: %ld\n", resolution, fpts);
    std::vector<double> buffer;
    double n = static_cast<double>(samples.n);
    for (size_t r = 0; r < results.size(); r++) {
        spec_transform(samples, inputs[r].values, &buffer);
        ComplexValue* out = results[r]->vr_complex;
        for (long k = 0; k < fpts; k++)
            out[k] = { buffer[static_cast<size_t>(2 * k)] / n, buffer[static_cast<size_t>(2 * k + 1)] / n };
        if (fpts > 0)
            out[0].imag = 0.0;
    }
}

void com_psd(WordListNode* words)
{
    const vec_record* scale = spec_check_scale("fft");
    if (!scale)
        return;
    int width = spec_average_width(words);
    SpecSamples samples;
    if (!spec_samples(scale, SPEC_FOR_PSD, &samples))
        return;
    std::vector<SpecInput> inputs = spec_take_vectors(words ? words->next : nullptr, samples.length, true);
    if (inputs.empty())
        return;
    long fpts = samples.n / 2;
    vec_record* frequency = nullptr;
    std::vector<vec_record*> results =
        spec_result_plot("PSD", inputs, static_cast<int>(fpts + 1), false, &frequency);
    double resolution = spec_resolution(samples);
    for (long i = 0; i <= fpts; i++)
        frequency->vr_real[i] = static_cast<double>(i) * resolution;
    std::printf("PSD: Time span: %g s, input length: %ld, zero padding: %ld\n", samples.span, samples.n,
                samples.n - samples.length);
    std::printf("PSD: Freq. resolution: %g Hz, output length: %ld\n", resolution, fpts);
    std::vector<double> buffer;
    std::vector<double> power;
    for (size_t r = 0; r < results.size(); r++) {
        spec_transform(samples, inputs[r].values, &buffer);
        double total = spec_power(buffer, samples.n, fpts, &power);
        std::printf("Total noise power up to Nyquist frequency %5.3e Hz:\n%e V^2 (or A^2), \n"
                    "noise voltage or current %e V (or A)\n",
                    frequency->vr_real[fpts], total, std::sqrt(total));
        spec_smooth(power, fpts, width, samples.n, results[r]->vr_complex);
    }
}
