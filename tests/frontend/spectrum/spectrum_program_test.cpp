// Spectra as a user meets them through the program: the .four lines of a
// batch run, linearize before an FFT, and fft, psd and spec on a loaded
// raw file. Fixture decks are in tests/decks/spectrum.
#include "spec_fixture.h"

#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/spectrum";

class SpectrumProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", home } };

    ProgramResult run(const std::vector<std::string>& args, const std::string& input = "")
    {
        return run_program(program, args, input, env, work);
    }
    static std::string deck(const char* name) { return decks + "/" + name; }
};

double thd_of(const std::string& out)
{
    size_t at = out.find("THD: ");
    return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + 5, nullptr);
}

TEST_F(SpectrumProgram, FourLineOfASineWithItsThirdHarmonic)
{
    ProgramResult r = run({ "-b", deck("four_sine.cir") });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Fourier analysis for v(x):\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Gridsize: 200"), std::string::npos) << r.out;
    EXPECT_NEAR(thd_of(r.out), 10.0, 0.01);
    EXPECT_NEAR(fourier_row(r.out, 1).at(1), 1.0, 1e-3);
}

TEST_F(SpectrumProgram, FourLineOfASquareWave)
{
    // The last 1 ms on 200 points: +1 at i = 1 ... 100, -1 elsewhere. The
    // DFT of that sequence gives odd harmonic n the magnitude
    // 4 / (200 sin(pi n / 200)), and nothing to the even ones.
    ProgramResult r = run({ "-b", deck("four_square.cir") });
    EXPECT_EQ(r.status, 0) << r.err;
    auto ideal = [](int n) { return 4 / (200 * std::sin(spec_pi * n / 200)); };
    std::vector<double> first = fourier_row(r.out, 1);
    ASSERT_EQ(first.size(), 5u) << r.out;
    EXPECT_NEAR(first[1], ideal(1), 1e-5);
    EXPECT_NEAR(ideal(1), 1.27329, 1e-5);
    double squares = 0;
    for (int n = 2; n <= 9; n++) {
        std::vector<double> h = fourier_row(r.out, n);
        ASSERT_EQ(h.size(), 5u) << n;
        if (n % 2 == 0) {
            EXPECT_LT(h[3], 1e-3) << n;
            continue;
        }
        EXPECT_NEAR(h[3], 1.0 / n, 0.005 / n) << n;
        double ratio = ideal(n) / ideal(1);
        squares += ratio * ratio;
    }
    // 42.916 % for the sampled sequence (the continuous square wave: 42.88 %).
    double thd = 100 * std::sqrt(squares);
    EXPECT_NEAR(thd, 42.916, 0.001);
    EXPECT_NEAR(thd_of(r.out), thd, 1e-3 * thd);
}

TEST_F(SpectrumProgram, LinearizeBeforeAnFft)
{
    // 1.023 ms in steps of 1 us: trunc(1023 + 1.5) = 1024 points, and the
    // 8 periods land in bin 8 with magnitude 0.5.
    ProgramResult r = run({ "-b", deck("linearize_sine.cir") });
    EXPECT_NE(r.out.find("length(time) = 1.024000e+03\n"), std::string::npos) << r.out;
    size_t at = r.out.find("mag(v(s))[8] = ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NEAR(std::strtod(r.out.c_str() + at + 15, nullptr), 0.5, 0.5e-3);
}

TEST_F(SpectrumProgram, SpectraOfALoadedRawFile)
{
    // 1024 points at 1 us of sin(2 pi 8 k / 1024).
    std::string raw = "Title: sine\nDate: today\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\n"
                      "No. Points: 1024\nVariables:\n\t0\ttime\ttime\n\t1\tv(s)\tvoltage\nValues:\n";
    char line[128];
    for (int k = 0; k < 1024; k++) {
        std::snprintf(line, sizeof line, "%d\t%.17e\n\t%.17e\n", k, k * 1e-6, std::sin(2 * spec_pi * 8 * k / 1024));
        raw += line;
    }
    dir.write("work/sine.raw", raw);
    ProgramResult r = run({ "-p" }, "load sine.raw\nset specwindow=none\nfft v(s)\n"
                                    "print mag(v(s))[8] length(frequency)\n"
                                    "setplot tran1\npsd 1 v(s)\nsetplot tran1\nspec 0 100k 1k v(s)\n"
                                    "print length(frequency)\n");
    EXPECT_NE(r.out.find("FFT: Time span: 0.001023 s, input length: 1024, zero padding: 0\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("mag(v(s))[8] = 5.000000e-01\nlength(frequency) = 5.120000e+02\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("5.000000e-01 V^2 (or A^2), \nnoise voltage or current 7.071068e-01 V (or A)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("length(frequency) = 1.010000e+02\n"), std::string::npos) << r.out;
}

} // namespace
