// The gnuplot and wrdata writers: quoting, the command file, the data rows
// up to the longest scale, and starting gnuplot from an argument vector.
#include "frontend/plotting/plot_driver.h"
#include "frontend/plotting/plotting.h"
#include "frontend/plotting/writers.h"

#include "support/program_runner.h"
#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

// Tests the plotting writers by letting them write into a temporary directory and comparing the
// files and error text they leave. A parameterized table covers quoting alone; the Writers fixture
// covers the rest and puts a stub named gnuplot on PATH, so the arguments of a start land in
// argv.txt. The tests chain vectors through vr_link, point them at a scale through vr_scale and
// hand the first of the chain to a writer. PATH belongs to the whole process, so the fixture's
// destructor restores it.
struct QuoteCase {
    const char* text;
    const char* quoted;
};

class GnuplotQuote : public ::testing::TestWithParam<QuoteCase> {};

// gnuplot runs backquotes only inside double quotes; in single quotes ''
// is one quote.
TEST_P(GnuplotQuote, Table)
{
    EXPECT_EQ(gnuplot_quote(GetParam().text), GetParam().quoted);
}

// The rows cover a single quote that is doubled, backquotes and double quotes that pass unchanged,
// a newline that becomes a blank so the command stays on one line, and empty text, which still
// needs its pair of quotes.
INSTANTIATE_TEST_SUITE_P(Cases, GnuplotQuote,
                         ::testing::Values(QuoteCase { "v(2)", "'v(2)'" }, QuoteCase { "it's", "'it''s'" },
                                           QuoteCase { "rc `touch pwned`", "'rc `touch pwned`'" },
                                           QuoteCase { "\"quoted\"", "'\"quoted\"'" },
                                           QuoteCase { "two\nlines", "'two lines'" }, QuoteCase { "", "''" }));

// Members are initialized in declaration order before the constructor body runs, so savedPath
// holds the old PATH by the time the body overwrites it.
class Writers : public ::testing::Test {
protected:
    VectorSession session;
    TempDir dir;
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    Writers()
    {
        // A gnuplot that writes its name and arguments, one a line, and
        // nothing else.
        std::string bin = dir.sub("bin");
        std::string stub = dir.write("bin/gnuplot", "#!/bin/sh\n{ printf '%s\\n' \"${0##*/}\"; for a in \"$@\"; do "
                                                    "printf '%s\\n' \"$a\"; done; } > \"" +
                                                        dir.path() + "/argv.txt\"\n");
        chmod(stub.c_str(), 0755);
        // PATH becomes the stub's directory alone, so a search of it cannot reach an installed
        // gnuplot.
        setenv("PATH", bin.c_str(), 1);
    }
    ~Writers() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        plotting_reset();
    }

    std::string base(const char* name) const { return dir.path() + "/" + name; }
    // The stub's record of its arguments, once it has run.
    std::string argv_record()
    {
        std::string file = dir.path() + "/argv.txt";
        // The stub may still be running when the writer returns, so the file is polled up to 100
        // times at 50 ms, about five seconds.
        for (int i = 0; i < 100; i++) {
            std::ifstream in(file);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A complete record has three lines: the program name, -persist and the command file.
            // Asking for that count and a final newline rejects a file read halfway through.
            if (!text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') >= 3)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }
    // Points cp_cur_err at stderr while work runs, so that messages written to that stream end up
    // in gtest's capture, then puts the old stream back.
    std::string errors(const std::function<void()>& work)
    {
        testing::internal::CaptureStderr();
        FILE* saved = cp_cur_err;
        cp_cur_err = stderr;
        work();
        cp_cur_err = saved;
        return testing::internal::GetCapturedStderr();
    }
    static bool exists(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
};

// Two vectors on scales of 3 and 2 points.
TEST_F(Writers, RowsRunToTheLongestScale)
{
    plot_record* one = add_plot("tran1");
    vec_record* t1 = add_vector(one, "time", { 0, 1, 2 }, SV_TIME);
    vec_record* a = add_vector(one, "a", { 10, 11, 12 });
    plot_record* two = add_plot("tran2");
    vec_record* t2 = add_vector(two, "time", { 0, 0.5 }, SV_TIME);
    vec_record* b = add_vector(two, "b", { 20, 21 });
    a->vr_scale = t1;
    b->vr_scale = t2;
    // Linking b behind a makes the one call on a write both vectors, each as a pair of columns:
    // its scale, then its value.
    a->vr_link = b;
    ft_write_simple(base("w").c_str(), a);
    // The second row reads 1, 11, 0.5, 21. The scale of b ends there, so the third row fills b's
    // pair with nan while a goes on with 2 and 12.
    EXPECT_EQ(dir.read("w.data"), " 0.000000e+00  1.000000e+01  0.000000e+00  2.000000e+01 \n"
                                  " 1.000000e+00  1.100000e+01  5.000000e-01  2.100000e+01 \n"
                                  " 2.000000e+00  1.200000e+01  nan  nan \n");
}

TEST_F(Writers, NumbersAsPrintfWritesThem)
{
    // Each row is "% e % e " of the scale's and the vector's value.
    const std::vector<double> values { 0.0, -0.0, 1.0, -2.5e-7, 123456789.0, 9.9999995e10, 0.1, 1e-300, -1e300,
                                       4.9e-324, 1.0000005, 2.0000015, 7.77e-101 };
    vec_record* v = vec_alloc("v", SV_VOLTAGE, false);
    for (double x : values)
        vec_append_real(v, x);
    // The vector is its own scale, so both columns show the same number and one x gives the whole
    // expected row.
    v->vr_scale = v;
    ft_write_simple(base("n").c_str(), v);
    std::string expected;
    for (double x : values) {
        char row[80];
        std::snprintf(row, sizeof row, "% e % e \n", x, x);
        expected += row;
    }
    EXPECT_EQ(dir.read("n.data"), expected);
    vec_free(v);
}

TEST_F(Writers, ComplexDataAsRealParts)
{
    plot_record* ac = add_plot("ac1");
    vec_record* f = vec_alloc("frequency", SV_FREQUENCY, true);
    vec_append_complex(f, 100, 0);
    vec_record* z = vec_alloc("z", SV_IMPEDANCE, true);
    vec_append_complex(z, 3, -4);
    z->vr_scale = f;
    (void)ac;
    ft_write_simple(base("c").c_str(), z);
    // Only real parts reach the file: z is 3 - 4i, and its -4 does not appear.
    EXPECT_EQ(dir.read("c.data"), " 1.000000e+02  3.000000e+00 \n");
    // Neither vector was entered in the plot, so the test frees them itself.
    vec_free(f);
    vec_free(z);
}

TEST_F(Writers, GnuplotCommandFileAndItsStart)
{
    plot_record* plot = add_plot("tran1");
    vec_record* time = add_vector(plot, "time", { 0, 1 }, SV_TIME);
    vec_record* v = add_vector(plot, "v(2)", { 0, 1 });
    v->vr_scale = time;
    plot_settings.gridtype = 1;
    const double xl[2] = { 0, 1 };
    const double yl[2] = { 0, 1 };
    // The title comes with double quotes around it. The writer drops that outer pair and doubles
    // the inner single quote.
    EXPECT_EQ(errors([&] { ft_write_gnuplot(xl, yl, base("g").c_str(), "\"it's\"", "s", nullptr, v); }), "");
    std::string plt = dir.read("g.plt");
    EXPECT_EQ(plt.substr(0, plt.find("#set")), "set title 'it''s'\nset xlabel 's'\nset grid\nunset logscale x \n"
                                               "set xrange [0.000000e+00:1.000000e+00]\nunset logscale y \n"
                                               "set yrange [0.000000e+00:1.000000e+00]\n");
    EXPECT_NE(plt.find("plot '" + base("g") + ".data' using 1:2 with lines lw 1 title 'v(2)' \n"), std::string::npos)
        << plt;
    // After the EPS file the output goes back to the terminal.
    EXPECT_NE(plt.find("set out '" + base("g") + ".eps'\nreplot\nset term pop\nset out\nreplot\n"), std::string::npos)
        << plt;
    EXPECT_EQ(argv_record(), "gnuplot\n-persist\n" + base("g") + ".plt\n");
}

TEST_F(Writers, GnuplotRefusals)
{
    plot_record* plot = add_plot("tran1");
    vec_record* time = add_vector(plot, "time", { 0, 1 }, SV_TIME);
    std::vector<vec_record*> vectors;
    // Builds the chain v0 to v64 on one shared scale, one vector more than the limit.
    for (int i = 0; i < 65; i++) {
        std::string name = "v";
        name += std::to_string(i);
        vectors.push_back(add_vector(plot, name.c_str(), { 0, 1 }));
        vectors.back()->vr_scale = time;
        if (i > 0)
            vectors[static_cast<size_t>(i - 1)]->vr_link = vectors.back();
    }
    plot_settings.gridtype = 1;
    EXPECT_EQ(errors([&] { ft_write_gnuplot(nullptr, nullptr, base("many").c_str(), nullptr, nullptr, nullptr,
                                            vectors.front()); }),
              "Error: too many vectors for gnuplot.\n");
    EXPECT_FALSE(exists(base("many.plt")));
    // Cutting the chain behind index 63 keeps v0 to v63.
    vectors[63]->vr_link = nullptr;  // 64 is the most
    EXPECT_EQ(errors([&] { ft_write_gnuplot(nullptr, nullptr, base("most").c_str(), nullptr, nullptr, nullptr,
                                            vectors.front()); }),
              "");
    // Each vector takes two columns, so the 64th uses 2 * 63 + 1 = 127 and 128.
    EXPECT_NE(dir.read("most.plt").find("using 127:128"), std::string::npos);
    // The chain still has its permitted 64 vectors, so the grid type is the only reason left to
    // refuse.
    plot_settings.gridtype = GRID_POLAR;
    EXPECT_EQ(errors([&] { ft_write_gnuplot(nullptr, nullptr, base("polar").c_str(), nullptr, nullptr, nullptr,
                                            vectors.front()); }),
              "Error: grid type unsupported by gnuplot.\n");
    EXPECT_FALSE(exists(base("polar.plt")));
}

TEST_F(Writers, AMissingGnuplotIsReported)
{
    setenv("PATH", dir.sub("empty").c_str(), 1);
    // The failed start comes back to the caller as an errno value. The command file need not
    // exist, since no program gets to read it.
    EXPECT_EQ(gnuplot_start("x.plt"), ENOENT);
}

} // namespace
