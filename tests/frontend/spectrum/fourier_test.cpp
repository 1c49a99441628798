// The Fourier report on sampled signals: the table's layout and settings,
// harmonics of a sine with a 10 % third harmonic, and the errors that end
// the report.
#include "spec_fixture.h"

#include <sstream>

namespace {

// sin(2 pi 1k t) + 0.1 sin(2 pi 3k t): harmonic 1 is 1, harmonic 3 is 0.1
// of it, so the distortion is 10 %.
double distorted(double t)
{
    return std::sin(2 * spec_pi * 1e3 * t) + 0.1 * std::sin(2 * spec_pi * 3e3 * t);
}

class Fourier : public SpecTest {
protected:
    int report(const std::string& text)
    {
        WordListNode* list = words_from_text(text);
        int status = ft_fourier_report(list);
        wordlist_free(list);
        printed = session.output();
        return status;
    }
    std::vector<double> row(int n) { return fourier_row(printed, n); }
};

TEST_F(Fourier, HarmonicsOfADistortedSine)
{
    // 10 ms at 1 us; the report takes the last 1 ms on 200 points.
    signal(10001, 1e-6, distorted);
    ASSERT_EQ(report("1k v(s)"), 0) << errors();
    EXPECT_EQ(printed.substr(0, printed.find("THD: ")), "Fourier analysis for v(s):\n  No. Harmonics: 10, ");
    EXPECT_NE(printed.find(" %, Gridsize: 200, Interpolation Degree: 1\n\n"), std::string::npos) << printed;
    size_t thd = printed.find("THD: ");
    EXPECT_NEAR(std::strtod(printed.c_str() + thd + 5, nullptr), 10.0, 0.01);
    // Columns of the base width 7 ("0.0e+00") plus 4.
    EXPECT_NE(printed.find("\nHarmonic Frequency   Magnitude   Phase       Norm. Mag   Norm. Phase\n"
                           "-------- ---------   ---------   -----       ---------   -----------\n"),
              std::string::npos)
        << printed;
    std::vector<double> first = row(1);
    ASSERT_EQ(first.size(), 5u) << printed;
    EXPECT_DOUBLE_EQ(first[0], 1000);
    EXPECT_NEAR(first[1], 1.0, 1e-4);
    EXPECT_NEAR(first[3], 1.0, 1e-12);
    std::vector<double> third = row(3);
    ASSERT_EQ(third.size(), 5u);
    EXPECT_NEAR(third[3], 0.1, 1e-4);
    EXPECT_LT(row(2)[1], 1e-6);
    EXPECT_EQ(row(9).size(), 5u);
    EXPECT_TRUE(row(10).empty());
    EXPECT_EQ(printed.substr(printed.size() - 2), "\n\n");
}

TEST_F(Fourier, SettingsShapeTheTable)
{
    signal(10001, 1e-6, distorted);
    // numdgt 3: columns one wider than the base width (7 + 3 - 2), three
    // significant digits (two for a negative number).
    int three = 3;
    cp_vset(&three, "numdgt", CP_INT);
    int harmonics = 4;
    cp_vset(&harmonics, "nfreqs", CP_INT);
    ASSERT_EQ(report("1k v(s)"), 0);
    EXPECT_NE(printed.find("\nHarmonic Frequency Magnitude Phase    Norm. Mag Norm. Phase\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\n 1       1e+03    1        "), std::string::npos) << printed;
    EXPECT_FALSE(row(3).empty());
    EXPECT_TRUE(row(4).empty());
    cp_remvar("numdgt");
    cp_remvar("nfreqs");
    // Degree 0 takes the samples as they are: the grid is the vector.
    int zero = 0;
    cp_vset(&zero, "polydegree", CP_INT);
    ASSERT_EQ(report("1k v(s)"), 0);
    EXPECT_NE(printed.find("Gridsize: 10001, Interpolation Degree: 0\n"), std::string::npos) << printed;
    cp_remvar("polydegree");
}

TEST_F(Fourier, ErrorsEndTheReport)
{
    plot_record* plot = signal(101, 1e-6, distorted);
    add_vector(plot, "short", { 1, 2 });
    struct Case {
        const char* words;
        int status;
        const char* error;
    };
    const Case cases[] = {
        // 100 us of samples hold no period of 1 kHz.
        { "1k v(s)", 1, "Error: wavelength longer than time span\n" },
        { "0 v(s)", 1, "Error: bad fund freq 0\n" },
        { "abc v(s)", 1, "Error: bad fund freq abc\n" },
        // A vector of the wrong length is only skipped.
        { "10k short", 0, "Error: lengths don't match: 2, 101\n" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(report(c.words), c.status) << c.words;
        EXPECT_EQ(errors(), c.error) << c.words;
    }
    plot_cur = nullptr;
    EXPECT_EQ(report("1k v(s)"), 1);
    EXPECT_EQ(errors(), "");
}

} // namespace
