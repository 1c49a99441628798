// spec on a grid of frequencies, and the windows every spectrum command
// shares.
#include "spec_fixture.h"

namespace {

// ---------------------------------------------------------------------------
// Window weights over one span (tmax = 1, span = 1): x = t - 1 runs from
// -1 at the first sample to 0 at the last.

struct WeightCase {
    const char* what;
    int kind;
    bool spec;
    double t;
    double weight;
};

class WindowWeights : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WindowWeights, Table)
{
    const WeightCase& c = GetParam();
    SpecWindow window { c.kind, 2, c.spec, 1.0, 1.0 };
    EXPECT_NEAR(spec_window_weight(window, c.t), c.weight, 1e-12) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowWeights,
    ::testing::Values(
        WeightCase { "rectangular", SPEC_WINDOW_RECTANGULAR, false, 0.3, 1 },
        WeightCase { "before the span", SPEC_WINDOW_RECTANGULAR, false, -0.5, 0 },
        WeightCase { "triangle at its ends", SPEC_WINDOW_TRIANGLE, false, 0, 0 },
        WeightCase { "triangle in the middle: 2 - |4(-0.5) + 2|", SPEC_WINDOW_TRIANGLE, false, 0.5, 2 },
        WeightCase { "hanning at the end", SPEC_WINDOW_HANNING, false, 1, 0 },
        WeightCase { "hanning in the middle: 1 - cos(-pi)", SPEC_WINDOW_HANNING, false, 0.5, 2 },
        WeightCase { "hamming at the end: 1 - 23/27", SPEC_WINDOW_HAMMING, false, 1, 4.0 / 27 },
        WeightCase { "blackman in the middle: 1 + 25/21 + 4/21", SPEC_WINDOW_BLACKMAN, false, 0.5, 50.0 / 21 },
        WeightCase { "blackman at the end", SPEC_WINDOW_BLACKMAN, false, 1, 0 },
        WeightCase { "flattop at the end: 1 - 1.93 + 1.29 - 0.388 + 0.032", SPEC_WINDOW_FLATTOP, false, 1, 0.004 },
        // Order 2: 0.83 * 2 * exp(-0.5 ((t - 1/2) / (1/4))^2).
        WeightCase { "gaussian peak", SPEC_WINDOW_GAUSSIAN, false, 0.5, 1.66 },
        WeightCase { "gaussian a quarter off", SPEC_WINDOW_GAUSSIAN, false, 0.25, 1.66 * std::exp(-0.5) },
        // spec's form at u = 1 + 2x = 0: 1 / (sqrt(pi) (0.5 - erfc(sqrt 2))).
        WeightCase { "spec's gaussian peak", SPEC_WINDOW_GAUSSIAN, true, 0.5,
                     1 / (std::sqrt(spec_pi) * (0.5 - std::erfc(std::sqrt(2.0)))) }));

using Windows = SpecTest;

TEST_F(Windows, NamesAndDefaultsPerCommand)
{
    struct Case {
        const char* name;  // null: unset
        int command;
        bool accepted;
        int kind;
    };
    const Case cases[] = {
        { nullptr, SPEC_FOR_FFT, true, SPEC_WINDOW_BLACKMAN }, { nullptr, SPEC_FOR_PSD, true, SPEC_WINDOW_BLACKMAN },
        { nullptr, SPEC_FOR_SPEC, true, SPEC_WINDOW_HANNING }, { "bartlet", SPEC_FOR_SPEC, true, SPEC_WINDOW_TRIANGLE },
        { "bartlett", SPEC_FOR_FFT, true, SPEC_WINDOW_TRIANGLE }, { "bartlett", SPEC_FOR_PSD, false, 0 },
        { "hann", SPEC_FOR_FFT, true, SPEC_WINDOW_HANNING },     { "hann", SPEC_FOR_SPEC, false, 0 },
        { "cosine", SPEC_FOR_PSD, true, SPEC_WINDOW_HANNING },   { "flattop", SPEC_FOR_SPEC, false, 0 },
        { "gaussian", SPEC_FOR_SPEC, true, SPEC_WINDOW_GAUSSIAN }, { "Hanning", SPEC_FOR_FFT, false, 0 },
    };
    for (const Case& c : cases) {
        if (c.name)
            set_window(c.name);
        else
            cp_remvar("specwindow");
        SpecWindow window {};
        EXPECT_EQ(spec_window_read(c.command, &window), c.accepted) << (c.name ? c.name : "unset");
        if (c.accepted) {
            EXPECT_EQ(window.kind, c.kind) << (c.name ? c.name : "unset");
            EXPECT_EQ(errors(), "");
        } else {
            EXPECT_EQ(errors(), std::string("Warning: unknown window type ") + c.name + "\n");
        }
    }
    // The Gaussian order: missing or below 2 is 2.
    set_window("gaussian");
    SpecWindow window {};
    int order = 1;
    cp_vset(&order, "specwindoworder", CP_INT);
    ASSERT_TRUE(spec_window_read(SPEC_FOR_FFT, &window));
    EXPECT_EQ(window.order, 2);
    order = 5;
    cp_vset(&order, "specwindoworder", CP_INT);
    ASSERT_TRUE(spec_window_read(SPEC_FOR_FFT, &window));
    EXPECT_EQ(window.order, 5);
    cp_remvar("specwindoworder");
}

// ---------------------------------------------------------------------------
// spec. 1001 samples 10 us apart span 10 ms.

using Spec = SpecTest;

TEST_F(Spec, AConstantHasOnlyItsMean)
{
    // With the Hanning weights 1 - cos(2 pi x) at x = (i - 1000) / 1000,
    // samples 1 ... 1000 weigh 1000 in all (the cosines of a whole period
    // cancel), so the windowed mean of a constant 3 is 3 and every other
    // frequency sees nothing.
    signal(1001, 10e-6, [](double) { return 3.0; });
    command(com_spec, "0 1k 100 v(s)");
    const vec_record* frequency = plot_cur->pl_scalevec;
    ASSERT_NE(frequency, nullptr);
    ASSERT_EQ(frequency->vr_length, 11);
    EXPECT_DOUBLE_EQ(frequency->vr_real[0], 0.0);
    EXPECT_DOUBLE_EQ(frequency->vr_real[10], 1000.0);
    const vec_record* s = vec_find_in_plot(plot_cur, "v(s)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vr_type, SV_VOLTAGE);
    EXPECT_NEAR(s->vr_complex[0].real, 3.0, 1e-12);
    EXPECT_EQ(s->vr_complex[0].imag, 0.0);
    for (int k = 1; k < 11; k++)
        EXPECT_NEAR(magnitude(s, k), 0.0, 1e-12) << k;
}

TEST_F(Spec, ACosineOfAGridFrequency)
{
    // cos(2 pi 1 kHz t): the Hanning weights average 1, so the amplitude
    // at 1 kHz is 1; 500 Hz is five bins of the 10 ms record away, where
    // the Hanning window has no leakage.
    signal(1001, 10e-6, [](double t) { return std::cos(2 * spec_pi * 1000 * t); });
    command(com_spec, "0 1k 100 v(s)");
    const vec_record* s = vec_find_in_plot(plot_cur, "v(s)");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(magnitude(s, 10), 1.0, 2e-3);
    EXPECT_LT(magnitude(s, 5), 2e-3);
}

TEST_F(Spec, TheGridHasWholeSteps)
{
    // The sine of 1024 samples: 0 ... 100 kHz by 1 kHz is 101 points; a
    // start of 250 Hz begins the grid at 0.
    signal(1024, 1e-6, [](double t) { return std::sin(2 * spec_pi * 7812.5 * t); });
    plot_record* samples = plot_cur;
    command(com_spec, "0 100k 1k v(s)");
    EXPECT_EQ(plot_cur->pl_scalevec->vr_length, 101);
    plot_cur = samples;
    command(com_spec, "250 10k 1k v(s)");
    EXPECT_EQ(plot_cur->pl_scalevec->vr_length, 11);
    EXPECT_DOUBLE_EQ(plot_cur->pl_scalevec->vr_real[1], 1000.0);
}

TEST_F(Spec, BadGridsAreRefused)
{
    plot_record* plot = signal(1001, 10e-6, [](double t) { return t; });
    struct Case {
        const char* words;
        const char* error;
    };
    const Case cases[] = {
        { "-1 1k 100 v(s)", "Error: bad start freq -1\n" },
        { "x 1k 100 v(s)", "Error: bad start freq x\n" },
        { "1k 1k 100 v(s)", "Error: bad stop freq 1k\n" },
        { "0 1k 0 v(s)", "Error: bad step freq 0\n" },
        { "0 1k 2k v(s)", "Error: bad step freq 2k\n" },
        // 1001 samples over 10 ms: at most (1001 / 2) / 10 ms = 50 kHz.
        { "0 60k 1k v(s)", "Error: nyquist limit exceeded, try stop freq less than 5.000000e+04 Hz\n" },
        // No whole period of 10 Hz in 10 ms.
        { "0 1k 10 v(s)", "Error: time span limits step freq to 1.0e+02 Hz\n" },
    };
    for (const Case& c : cases) {
        command(com_spec, c.words);
        EXPECT_EQ(errors(), c.error) << c.words;
        EXPECT_EQ(plot_cur, plot) << c.words;
    }
    plot_cur = nullptr;
    command(com_spec, "0 1k 100 v(s)");
    EXPECT_EQ(errors(), "Error: no vectors loaded.\n");
}

TEST_F(Spec, ProgressIsShownWhenAsked)
{
    signal(1001, 10e-6, [](double) { return 1.0; });
    int32_t on = 1;
    cp_vset(&on, "spectrace", CP_BOOL);
    command(com_spec, "0 200 100 v(s)");
    cp_remvar("spectrace");
    EXPECT_EQ(errors(), "spec: 1.000000e+02 Hz: \rspec: 2.000000e+02 Hz: \r                           \r");
}

} // namespace
