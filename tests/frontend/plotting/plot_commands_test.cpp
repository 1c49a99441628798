// The plot commands through the program, with the outside programs that
// read their files: the deck's .plot in batch mode, plot and trace in pipe
// mode, PostScript hardcopy rendered by ghostscript (the RC step and a
// Smith chart measured on the pixels), HP-GL read by hp2xx, gnuplot
// started on its command file, and wrdata over two runs.
//
// The RC deck: 1 k into 1 uF, tau = 1 ms, v(2) = 1 - exp(-t / tau), 0.99326
// at 5 ms.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/frontend/plotting";

double rc(double t)
{
    return 1 - std::exp(-t / 1e-3);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A raster image: width, height and one RGB triple per pixel, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::string pixels;
    bool is(int col, int row, int r, int g, int b) const
    {
        size_t at = 3 * (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col));
        return static_cast<unsigned char>(pixels[at]) == r && static_cast<unsigned char>(pixels[at + 1]) == g &&
               static_cast<unsigned char>(pixels[at + 2]) == b;
    }
};

// A binary PPM ("P6 w h 255", then the pixels).
Image read_ppm(const std::string& data)
{
    Image image;
    std::istringstream in(data);
    std::string magic;
    int depth = 0;
    in >> magic;
    // ghostscript puts a comment line after the magic number.
    while (in >> std::ws && in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
    }
    in >> image.width >> image.height >> depth;
    in.get();
    image.pixels = data.substr(static_cast<size_t>(in.tellg()));
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(image.pixels.size(), 3u * image.width * image.height);
    return image;
}

class PlotCommands : public ::testing::Test {
protected:
    TempDir dir;

    ProgramResult pipe(const std::string& deck, const std::string& input, const EnvList& env = {})
    {
        return run_program(program, { "-p", decks + "/" + deck }, input, env, dir.path());
    }
    // ghostscript on an EPS file of the work directory, cropped to its box
    // at 72 dpi (one pixel a point).
    ProgramResult render(const std::string& eps, const std::string& device, const std::string& out)
    {
        return run_program("/usr/bin/gs",
                           { "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72", "-sDEVICE=" + device,
                             "-sOutputFile=" + out, eps },
                           "", {}, dir.path());
    }
};

TEST_F(PlotCommands, DotPlotInBatchFollowsTheRcStep)
{
    ProgramResult r = run_program(program, { "-b", decks + "/rc_plot.cir" }, "", {}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    // width 80 with the value column: margin 22, field 80 - 29 = 51, rules
    // of 22 + 51 + 1.
    size_t first = 0;
    while (first < lines.size() && lines[first] != std::string(74, '-'))
        first++;
    ASSERT_LT(first, lines.size()) << r.out;
    // r = 0.99326: mag -1, 0 .. 10 tenths in 5 intervals of 10 columns.
    size_t axis = first;
    while (axis < lines.size() && lines[axis].find("0.00e+00") == std::string::npos)
        axis++;
    ASSERT_LT(axis + 1, lines.size());
    std::istringstream labels(lines[axis].substr(20));
    std::vector<std::string> words;
    for (std::string w; labels >> w;)
        words.push_back(w);
    EXPECT_EQ(words, (std::vector<std::string> { "0.00e+00", "2.00e-01", "4.00e-01", "6.00e-01", "8.00e-01",
                                                 "1.00e+00" }));
    // trunc(5 ms / 0.1 ms + 1.5) = 51 rows, at 0, 0.1 ms, ... 5 ms.
    int rows = 0;
    for (size_t k = axis + 2; k < lines.size() && rows < 60; k++) {
        double t = 0, v = 0;
        if (std::sscanf(lines[k].c_str(), "%lf %lf", &t, &v) != 2)
            break;
        EXPECT_NEAR(t, rows * 1e-4, 1e-9) << lines[k];
        EXPECT_NEAR(v, rc(t), 1e-3) << lines[k];
        size_t mark = lines[k].find('+', 22);
        ASSERT_NE(mark, std::string::npos) << lines[k];
        EXPECT_NEAR(static_cast<double>(mark - 22), std::trunc(50 * v), 1.0) << lines[k];
        rows++;
    }
    EXPECT_EQ(rows, 51);
}

TEST_F(PlotCommands, PipeModePlotAndTrace)
{
    ProgramResult r = pipe("rc_tran.cir", "run\nplot v(2)\nxgraph x v(2)\ntrace v(2)\ntran 1m 5m\n");
    // No screen: plot and xgraph both end there.
    const std::string noScreen = "Can't open viewport for graphics.\n";
    size_t first = r.err.find(noScreen);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_NE(r.err.find(noScreen, first + 1), std::string::npos) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    int headers = 0;
    int times = 0;
    int values = 0;
    double lastTime = -1;
    double lastValue = -1;
    for (const std::string& line : lines) {
        headers += line == "\tExecution trace (remove with the \"delete\" command)" ? 1 : 0;
        double x = 0;
        if (std::sscanf(line.c_str(), "        time: %lf", &x) == 1) {
            times++;
            lastTime = x;
        } else if (std::sscanf(line.c_str(), "        V(2): %lf", &x) == 1 ||
                   std::sscanf(line.c_str(), "        v(2): %lf", &x) == 1) {
            values++;
            lastValue = x;
        }
    }
    // A header, a time and a v(2) line at every point.
    EXPECT_GT(headers, 5);
    EXPECT_EQ(times, headers);
    EXPECT_EQ(values, headers);
    EXPECT_DOUBLE_EQ(lastTime, 0.005);
    EXPECT_NEAR(lastValue, 0.99326, 1e-3);
}

// The red curve (colour 2 in colour mode), scaled from its own extent to
// 0 .. 5 ms and 0 .. 0.99326, lies within 2 pixels of the RC step.
TEST_F(PlotCommands, PostscriptHardcopyOfTheRcStep)
{
    ProgramResult r = pipe("rc_tran.cir", "run\nset hcopypscolor=1\nhardcopy out.ps v(2) xlabel a(b\n");
    EXPECT_NE(r.out.find("\nThe file \"out.ps\" may be printed on a postscript printer.\n"), std::string::npos)
        << r.out;
    std::string eps = dir.read("out.ps");
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    // 558 points square from 54.
    EXPECT_NE(eps.find("%%BoundingBox: 54 54 612 612\n"), std::string::npos);
    ProgramResult png = render("out.ps", "png16m", "out.png");
    EXPECT_EQ(png.status, 0);
    EXPECT_EQ(png.err, "");
    ASSERT_EQ(render("out.ps", "ppmraw", "out.ppm").status, 0);
    Image image = read_ppm(dir.read("out.ppm"));
    ASSERT_EQ(image.width, 558);
    // The legend's sample line sits in the top rows; the plot below them.
    std::vector<std::pair<int, int>> red;
    for (int row = 40; row < image.height; row++) {
        for (int col = 0; col < image.width; col++) {
            if (image.is(col, row, 255, 0, 0))
                red.emplace_back(col, row);
        }
    }
    ASSERT_GT(red.size(), 300u);
    // The extent of the pixel centres, taken in by half the width of the
    // 1 pt stroke, which reaches that far beyond the curve's ends.
    double left = image.width, right = 0, top = image.height, bottom = 0;
    for (auto [col, row] : red) {
        left = std::min(left, col + 0.5);
        right = std::max(right, col + 0.5);
        top = std::min(top, row + 0.5);
        bottom = std::max(bottom, row + 0.5);
    }
    left += 0.5;
    right -= 0.5;
    top += 0.5;
    bottom -= 0.5;
    // The curve in pixels, sampled finely.
    std::vector<std::pair<double, double>> curve;
    for (int k = 0; k <= 2000; k++) {
        double t = 5e-3 * k / 2000;
        curve.emplace_back(left + (right - left) * t / 5e-3, bottom - (bottom - top) * rc(t) / rc(5e-3));
    }
    for (auto [col, row] : red) {
        double nearest = 1e9;
        for (auto [x, y] : curve)
            nearest = std::min(nearest, std::hypot(col + 0.5 - x, row + 0.5 - y));
        EXPECT_LE(nearest, 2.0) << col << "," << row;
    }
}

// Without words hardcopy asks for the vectors and makes up the file's
// name; with hcopydev set that file stays, as it is the only output.
TEST_F(PlotCommands, HardcopyAsksAndKeepsItsMadeUpFile)
{
    ProgramResult r = pipe("rc_tran.cir", "run\nset hcopydev=lp\nhardcopy\nv(2)\n");
    EXPECT_NE(r.out.find("which variable ? : "), std::string::npos) << r.out;
    const std::string hint = "\nThe file \"";
    size_t at = r.out.find(hint);
    ASSERT_NE(at, std::string::npos) << r.out;
    size_t end = r.out.find('"', at + hint.size());
    std::string name = r.out.substr(at + hint.size(), end - at - hint.size());
    EXPECT_EQ(name.rfind("hc", 0), 0u) << name;
    EXPECT_EQ(r.out.substr(end, 36), "\" may be printed on a postscript pri");
    std::string path = name[0] == '/' ? name : dir.path() + "/" + name;
    ASSERT_TRUE(exists(path)) << path;
    std::FILE* f = std::fopen(path.c_str(), "r");
    char head[32] = {};
    ASSERT_NE(std::fgets(head, sizeof head, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(head, "%!PS-Adobe-3.0 EPSF-3.0\n");
}

// Z = 1 - j/(w C) has normalised resistance 1: Gamma = (Z - 1)/(Z + 1) lies
// on the circle of centre 0.5 and radius 0.5. The viewport, 490 x 446, is
// squared to 446: R = 223 about (48 + 223, 56 + 223), which the origin of
// 48 puts at page (319, 327); Gamma's circle is then radius 111.5 about
// page (319 + 111.5, 327).
TEST_F(PlotCommands, SmithChartOfASeriesRc)
{
    ProgramResult r = pipe("rc_smith.cir", "run\nset hcopypscolor=1\nhardcopy sm.ps v(in)/(-i(vin)) smith\n");
    ASSERT_TRUE(exists(dir.path() + "/sm.ps")) << r.err;
    ASSERT_EQ(render("sm.ps", "ppmraw", "sm.ppm").status, 0);
    Image image = read_ppm(dir.read("sm.ppm"));
    int inside = 0;
    for (int row = 0; row < image.height; row++) {
        for (int col = 0; col < image.width; col++) {
            if (!image.is(col, row, 255, 165, 0))  // colour 4, the first Smith curve
                continue;
            double x = 54 + col + 0.5;
            double y = 612 - row - 0.5;
            if (std::hypot(x - 319, y - 327) >= 223)
                continue;  // the legend
            inside++;
            EXPECT_NEAR(std::hypot(x - 430.5, y - 327), 111.5, 2.0) << x << "," << y;
        }
    }
    EXPECT_GE(inside, 50);
}

struct ScaleCase {
    const char* scale;
};

class HardcopyScale : public PlotCommands, public ::testing::WithParamInterface<ScaleCase> {};

// At any scale the marks lie inside the box the header gives.
TEST_P(HardcopyScale, MarksInsideTheBox)
{
    std::string set = std::string("set hcopyscale=") + GetParam().scale + "\n";
    pipe("rc_tran.cir", "run\n" + set + "hardcopy out.ps v(2)\n");
    EXPECT_NE(dir.read("out.ps").find("%%BoundingBox: 54 54 612 612\n"), std::string::npos);
    ProgramResult box = run_program("/usr/bin/gs", { "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", "out.ps" },
                                    "", {}, dir.path());
    ASSERT_EQ(box.status, 0);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(box.err.c_str(), "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4) << box.err;
    EXPECT_GE(x0, 53);
    EXPECT_GE(y0, 53);
    EXPECT_LE(x1, 613);
    EXPECT_LE(y1, 613);
}

INSTANTIATE_TEST_SUITE_P(Cases, HardcopyScale, ::testing::Values(ScaleCase { "0.5" }, ScaleCase { "2" }));

TEST_F(PlotCommands, HpglHardcopyReadByHp2xx)
{
    ProgramResult r = pipe("rc_tran.cir", "run\nset hcopydevtype=hpgl\nhardcopy out.hpgl v(2)\n");
    EXPECT_EQ(r.out.find("may be printed"), std::string::npos);
    std::string text = dir.read("out.hpgl");
    EXPECT_EQ(text.rfind("IN;DF;PA;SI 0.150000,0.200000;", 0), 0u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), ';');
    ProgramResult hp2xx = run_program("/usr/bin/hp2xx", { "-q", "-m", "pbm", "-f", "o.pbm", "out.hpgl" }, "", {},
                                      dir.path());
    EXPECT_EQ(hp2xx.status, 0) << hp2xx.err;
    // A bitmap: "P4 w h", then rows of bits, 1 for black.
    std::string pbm = dir.read("o.pbm");
    std::istringstream in(pbm);
    std::string magic;
    int w = 0, h = 0;
    in >> magic >> w >> h;
    in.get();
    ASSERT_EQ(magic, "P4");
    std::string bits = pbm.substr(static_cast<size_t>(in.tellg()));
    EXPECT_NE(bits.find_first_not_of('\0'), std::string::npos);
}

// The title "rc `touch pwned`" goes into the command file: quoted so that
// gnuplot runs no command.
TEST_F(PlotCommands, GnuplotFilesAndTheProgramItStarts)
{
    std::string bin = dir.sub("bin");
    // The stub appends its name and arguments in one write, so that the two
    // programs started side by side cannot interleave their lines.
    std::string stub = dir.write("bin/gnuplot", "#!/bin/sh\ntext=\"${0##*/}\"\nfor a in \"$@\"; do text=\"$text\n$a\"; "
                                                "done\nprintf '%s\\n' \"$text\" >> \"" +
                                                    dir.path() + "/argv.txt\"\n");
    chmod(stub.c_str(), 0755);
    const EnvList withStub { { "PATH", bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin") } };
    ProgramResult r = pipe("rc_title_backquotes.cir", "run\ngnuplot g v(2)\ngnuplot 'a b;c' v(2)\n", withStub);
    ASSERT_TRUE(exists(dir.path() + "/g.plt")) << r.err;
    ASSERT_TRUE(exists(dir.path() + "/g.data"));
    EXPECT_TRUE(exists(dir.path() + "/a b;c.plt"));
    std::string argv;
    for (int i = 0; i < 400 && std::count(argv.begin(), argv.end(), '\n') < 6; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        argv = exists(dir.path() + "/argv.txt") ? dir.read("argv.txt") : "";
    }
    // Started from an argument vector: the name with blanks and ";" is one
    // argument.
    EXPECT_NE(argv.find("gnuplot\n-persist\ng.plt\n"), std::string::npos) << argv;
    EXPECT_NE(argv.find("gnuplot\n-persist\na b;c.plt\n"), std::string::npos) << argv;

    for (const EnvList& env : { EnvList {}, EnvList { { "GNUTERM", "dumb" } } }) {
        ProgramResult gnuplot = run_program("/usr/bin/gnuplot", { "g.plt" }, "", env, dir.path());
        EXPECT_EQ(gnuplot.status, 0) << gnuplot.err;
        EXPECT_EQ(gnuplot.err.find("line "), std::string::npos) << gnuplot.err;
        ProgramResult eps = render("g.eps", "ppmraw", "g.ppm");
        EXPECT_EQ(eps.status, 0) << eps.err;
    }
    EXPECT_FALSE(exists(dir.path() + "/pwned"));
}

TEST_F(PlotCommands, WrdataOverTwoRuns)
{
    ProgramResult r = pipe("rc_tran.cir", "run\ntran 0.1m 2m\nwrdata w tran1.v(2) tran2.v(2)\n");
    std::vector<std::string> rows = lines_of(dir.read("w.data"));
    ASSERT_GT(rows.size(), 50u) << r.err;
    bool ended = false;
    double lastShort = 0;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        std::vector<std::string> fields;
        for (std::string f; in >> f;)
            fields.push_back(f);
        ASSERT_EQ(fields.size(), 4u) << row;
        double t = std::stod(fields[0]);
        EXPECT_NEAR(std::stod(fields[1]), rc(t), 1e-3) << row;
        if (fields[2] == "nan") {
            EXPECT_EQ(fields[3], "nan");
            ended = true;
        } else {
            EXPECT_FALSE(ended) << "tran2 goes on after its end: " << row;
            lastShort = std::stod(fields[2]);
            EXPECT_NEAR(std::stod(fields[3]), rc(lastShort), 1e-3) << row;
        }
    }
    // One row per point of tran1, which ends at 5 ms; tran2 ends at 2 ms.
    EXPECT_DOUBLE_EQ(std::stod(rows.back()), 5e-3);
    EXPECT_TRUE(ended);
    EXPECT_DOUBLE_EQ(lastShort, 2e-3);
}

} // namespace
