// fft and psd on sampled signals whose spectra are known: a sine of 8
// periods in 1024 samples (1 us apart) has |X(8)| = N/2 and nothing
// elsewhere, so X(8)/N has magnitude 0.5 and the one-sided power at bin 8
// is 2 * 0.5^2 = 0.5.
#include "spec_fixture.h"

#include <complex>

namespace {

const int N = 1024;
const double dt = 1e-6;

double sine8(double t)
{
    return std::sin(2 * spec_pi * 8 * (t / dt) / N);
}

using Fft = SpecTest;

TEST_F(Fft, ASineOfWholePeriodsLandsInOneBin)
{
    plot_record* time = signal(N, dt, sine8);
    set_window("none");
    command(com_fft, "v(s)");
    EXPECT_EQ(printed, "FFT: Time span: 0.001023 s, input length: 1024, zero padding: 0\n"
                       "FFT: Freq. resolution: 977.517 Hz, output length: 512\n");
    ASSERT_NE(plot_cur, time);
    EXPECT_STREQ(plot_cur->pl_label, "Spectrum");
    EXPECT_STREQ(plot_cur->pl_caption, "signal");
    EXPECT_EQ(plot_first, plot_cur);
    const vec_record* frequency = plot_cur->pl_scalevec;
    ASSERT_NE(frequency, nullptr);
    EXPECT_STREQ(frequency->vr_name, "frequency");
    EXPECT_EQ(frequency->vr_type, SV_FREQUENCY);
    EXPECT_TRUE(frequency->vr_flags & VF_REAL);
    EXPECT_EQ(frequency->vr_length, 512);
    // Bin k is k * 1024 / (1.023 ms * 1024) Hz.
    EXPECT_DOUBLE_EQ(frequency->vr_real[8], 8 / 1.023e-3 / 1);
    const vec_record* s = vec_find_in_plot(plot_cur, "v(s)");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->vr_flags & VF_COMPLEX);
    EXPECT_EQ(s->vr_type, SV_NOTYPE);
    EXPECT_EQ(s->vr_length, 512);
    EXPECT_NEAR(magnitude(s, 8), 0.5, 1e-12);
    EXPECT_LT(magnitude(s, 7), 1e-9);
    EXPECT_LT(magnitude(s, 9), 1e-9);
}

TEST_F(Fft, ShortRecordsArePaddedWithZeros)
{
    // A constant 1 over 1000 samples: the DC term is 1000 / 1024, with no
    // imaginary part.
    signal(1000, dt, [](double) { return 1.0; });
    set_window("rectangular");
    command(com_fft, "v(s)");
    EXPECT_NE(printed.find("input length: 1024, zero padding: 24\n"), std::string::npos) << printed;
    const vec_record* s = vec_find_in_plot(plot_cur, "v(s)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vr_length, 512);
    EXPECT_DOUBLE_EQ(s->vr_complex[0].real, 1000.0 / 1024);
    EXPECT_EQ(s->vr_complex[0].imag, 0.0);
}

TEST_F(Fft, VectorsThatCannotBeTransformedAreLeftOut)
{
    plot_record* plot = signal(8, dt, [](double t) { return t; });
    add_vector(plot, "short", { 1, 2, 3 });
    vec_record* c = vec_alloc("cplx", SV_VOLTAGE, true);
    for (int i = 0; i < 8; i++)
        vec_append_complex(c, i, 1);
    c->vr_flags |= VF_PERMANENT;
    c->vr_plot = plot;
    vec_new(c);
    command(com_fft, "time short cplx");
    EXPECT_EQ(errors(), "Error: lengths of short vectors don't match: 3, 8\nError: cplx isn't real!\n");
    // Nothing was taken: no new plot.
    EXPECT_EQ(plot_cur, plot);
    EXPECT_EQ(printed, "");
}

TEST_F(Fft, TheScaleMustBeRealTime)
{
    plot_cur = nullptr;
    command(com_fft, "v(s)");
    EXPECT_EQ(errors(), "Error: no vectors loaded.\n");
    plot_record* plot = add_plot("ac");
    add_vector(plot, "frequency", { 1, 2 }, SV_FREQUENCY);
    add_vector(plot, "v(s)", { 1, 2 });
    command(com_fft, "v(s)");
    EXPECT_EQ(errors(), "Error: fft needs real time scale\n");
    command(com_psd, "1 v(s)");
    EXPECT_EQ(errors(), "Error: fft needs real time scale\n");
}

TEST_F(Fft, WindowNamesFollowTheCommand)
{
    plot_record* plot = signal(16, dt, sine8);
    set_window("flattop");
    command(com_fft, "v(s)");
    EXPECT_EQ(errors(), "");
    plot_cur = plot;
    command(com_psd, "1 v(s)");
    EXPECT_EQ(errors(), "Warning: unknown window type flattop\n");
    EXPECT_EQ(plot_cur, plot);
    set_window("kaiser");
    command(com_fft, "v(s)");
    EXPECT_EQ(errors(), "Warning: unknown window type kaiser\n");
}

// The one-sided power of each bin by a direct DFT of the windowed samples,
// and its total below the Nyquist bin.
double direct_total(const std::vector<double>& x, const std::vector<double>& w)
{
    size_t n = x.size();
    double total = 0;
    for (size_t k = 0; k < n / 2; k++) {
        std::complex<double> sum = 0;
        for (size_t i = 0; i < n; i++)
            sum += x[i] * w[i] * std::polar(1.0, -2 * spec_pi * double(k * i % n) / double(n));
        double p = std::norm(sum) / (double(n) * double(n));
        total += k == 0 ? p : 2 * p;
    }
    return total;
}

using Psd = SpecTest;

TEST_F(Psd, TheTotalPowerOfASine)
{
    signal(N, dt, sine8);
    set_window("none");
    command(com_psd, "1 v(s)");
    EXPECT_NE(printed.find("PSD: Time span: 0.001023 s, input length: 1024, zero padding: 0\n"), std::string::npos)
        << printed;
    // The Nyquist frequency is 512 bins of 977.517 Hz; 2 * 0.5^2 = 0.5 V^2.
    EXPECT_NE(printed.find("Total noise power up to Nyquist frequency 5.005e+05 Hz:\n5.000000e-01 V^2 (or A^2), \n"
                           "noise voltage or current 7.071068e-01 V (or A)\n"),
              std::string::npos)
        << printed;
    EXPECT_STREQ(plot_cur->pl_label, "PSD");
    const vec_record* s = vec_find_in_plot(plot_cur, "v(s)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vr_length, 513);
    EXPECT_EQ(plot_cur->pl_scalevec->vr_length, 513);
    // With no averaging each bin is sqrt(P(k)) / N.
    EXPECT_NEAR(s->vr_complex[8].real, std::sqrt(0.5) / N, 1e-15);
}

TEST_F(Psd, TheBlackmanWindowAgreesWithADirectDft)
{
    signal(N, dt, sine8);
    command(com_psd, "1 v(s)");
    // The default window, weights 1 - 1.19 cos(2 pi x) + 0.19 cos(4 pi x)
    // with x = (t - tmax) / span.
    std::vector<double> x(N);
    std::vector<double> w(N);
    double tmax = (N - 1) * dt;
    for (int i = 0; i < N; i++) {
        double t = i * dt;
        double u = (t - tmax) / tmax;
        x[i] = sine8(t);
        w[i] = 1 - 1.1904761904761905 * std::cos(2 * spec_pi * u) + 0.1904761904761905 * std::cos(4 * spec_pi * u);
    }
    double total = direct_total(x, w);
    size_t at = printed.find("Hz:\n");
    ASSERT_NE(at, std::string::npos) << printed;
    EXPECT_NEAR(std::strtod(printed.c_str() + at + 4, nullptr), total, 1e-6 * total);
    EXPECT_NEAR(total, 8.625355e-01, 1e-6);
}

TEST_F(Psd, AMovingAverageOverThreeBins)
{
    // P(8) = 0.5 and its neighbours 0: the average over bins 7 ... 9 is 0.5 / 3.
    signal(N, dt, sine8);
    set_window("none");
    command(com_psd, "3 v(s)");
    const vec_record* s = vec_find_in_plot(plot_cur, "v(s)");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->vr_complex[8].real, std::sqrt(0.5 / 3) / N, 1e-15);
    EXPECT_NEAR(s->vr_complex[7].real, std::sqrt(0.5 / 3) / N, 1e-15);
    EXPECT_LT(s->vr_complex[6].real, 1e-12);
    // The first bin averages bins 0 and ... 0 + h - 1 = 0 only.
    EXPECT_LT(s->vr_complex[0].real, 1e-12);
}

TEST_F(Psd, AFirstWordThatIsNoNumberMeansNoAveraging)
{
    signal(N, dt, sine8);
    set_window("none");
    command(com_psd, "v(s) v(s)");
    EXPECT_NE(printed.find("Number of averaged data points:  1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("5.000000e-01 V^2"), std::string::npos) << printed;
}

} // namespace
