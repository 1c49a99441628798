// Measurements as a user meets them through the program: a batch run of
// .meas lines and its exit status, a control block writing to the log
// file the optimizer reads, autostop, measurements on loaded raw files and
// on a DC sweep. Fixture decks are in tests/decks/measure (RC steps of
// 1 kohm into 1 uF, tau = 1 ms).
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/measure";
const double tau = 1e-3;

class MeasProgram : public ::testing::Test {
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

// The number after "= " on the line that begins with the text.
double number_after(const std::string& out, const std::string& start)
{
    size_t at = out.find(start);
    if (at == std::string::npos)
        return NAN;
    size_t equals = out.find('=', at + start.size() - 1);
    return std::strtod(out.c_str() + equals + 1, nullptr);
}

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

TEST_F(MeasProgram, ABatchRunPrintsItsMeasurementsOnce)
{
    ProgramResult r = run({ "-b", deck("rc_meas.cir") });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "             Transient Analysis\n"), 1) << r.out;
    // t50 = tau ln 2 = 0.693147 ms, written with the precision of 5 digits.
    EXPECT_NE(r.out.find("\nt50                 =   6.9315"), std::string::npos) << r.out;
    EXPECT_NEAR(number_after(r.out, "\nt50 "), tau * std::log(2.0), 1e-3 * tau);
    EXPECT_NE(r.out.find(" trig=  0.000000e+00\n"), std::string::npos) << r.out;
    // 1 - e^-5 at the end of the run.
    EXPECT_NEAR(number_after(r.out, "\nvmax "), 1 - std::exp(-5.0), 1e-3);
    EXPECT_NE(r.out.find(" at=  5.000000e-03\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;
}

// v(2) = v1 / 2 crosses 25 mV at v1 = 50 mV, between the sweep's first two
// points: a plain WHEN reports it as RISE=1 does.
TEST_F(MeasProgram, ACrossingInTheFirstIntervalIsReported)
{
    ProgramResult r = run({ "-b", deck("divider_first_interval.cir") });
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("failed"), std::string::npos) << r.out;
    EXPECT_NEAR(number_after(r.out, "\nvfirst "), 0.05, 1e-9);
    EXPECT_NEAR(number_after(r.out, "\nvrise "), 0.05, 1e-9);
    EXPECT_NEAR(number_after(r.out, "\nvlater "), 0.6, 1e-9);
}

TEST_F(MeasProgram, AFailedMeasurementFailsTheBatchRun)
{
    ProgramResult r = run({ "-b", deck("rc_meas_failing.cir") });
    EXPECT_NE(r.out.find("Error: measure  never  when(WHEN) :\n\tout of interval\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\tfunction 'deriv' currently not supported\n"), std::string::npos) << r.out;
    EXPECT_NEAR(number_after(r.out, "\nt50 "), tau * std::log(2.0), 1e-3 * tau);
    EXPECT_EQ(r.status, 1) << r.out;
}

TEST_F(MeasProgram, AControlBlockMeasurementGoesToTheLogFile)
{
    // The deck reader lowers the case of the control line, and meas keeps
    // the name as it comes.
    ProgramResult r = run({ "-o", "log.txt", deck("rc_control_meas.cir") });
    std::string log = dir.read("work/log.txt");
    size_t at = log.find("zgain0              =  ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NEAR(number_after(log, "zgain0 "), 1 - std::exp(-5.0), 1e-3);
    size_t end = log.find('\n', at);
    EXPECT_EQ(log.substr(end - 18, 18), " at=  5.000000e-03") << log.substr(at, end - at);
}

// The last time point of a run in pipe mode.
double last_time(const ProgramResult& r)
{
    return number_after(r.out, "vecmax(time) ");
}

TEST_F(MeasProgram, AutostopEndsTheRunOnceTheCrossingIsKnown)
{
    ProgramResult r = run({ "-p", deck("rc_autostop.cir") }, "run\nprint vecmax(time)\n");
    // The crossing at tau ln 2 is seen at the first point after it (steps
    // of at most 10 us).
    double end = last_time(r);
    EXPECT_GE(end, 0.6931e-3) << r.out;
    EXPECT_LE(end, 0.7032e-3) << r.out;
    EXPECT_NEAR(number_after(r.out, "\nt50 "), tau * std::log(2.0), 1e-3 * tau) << r.out;
}

TEST_F(MeasProgram, AutostopRunsToTheEndWhenItCannotDecide)
{
    // A peak-to-peak value needs the whole run; a deck without transient
    // measurements has nothing to wait for.
    for (const char* name : { "rc_autostop_window.cir", "rc_autostop_print.cir" }) {
        ProgramResult r = run({ "-p", deck(name) }, "run\nprint vecmax(time)\n");
        EXPECT_DOUBLE_EQ(last_time(r), 5e-3) << name << "\n" << r.out;
    }
}

TEST_F(MeasProgram, AutostopIsSilentWhenTheResultsGoToARawFile)
{
    env.push_back({ "SPICE_ASCIIRAWFILE", "1" });
    ProgramResult r = run({ "-b", "-r", "out.raw", deck("rc_autostop.cir") });
    std::string raw = dir.read("work/out.raw");
    // The last point of the ASCII raw file ("index\t\ttime" and one line
    // per other value) is at 5 ms.
    size_t last = raw.rfind("\t\t");
    ASSERT_NE(last, std::string::npos) << raw.substr(0, 400);
    EXPECT_DOUBLE_EQ(std::strtod(raw.c_str() + last + 2, nullptr), 5e-3);
    EXPECT_EQ(r.out.find("utostop"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("utostop"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("UTOSTOP"), std::string::npos) << r.err;
    // The measurement itself is refused once, after the run.
    EXPECT_EQ(count_of(r.err, "No .measure possible in batch mode (-b) with -r rawfile set!"), 1) << r.err;
}

// An ASCII raw file of one transient: time and v(x).
std::string raw_file(const std::vector<double>& time, const std::vector<double>& values)
{
    std::string text = "Title: measured\nDate: today\nPlotname: Transient Analysis\nFlags: real\n"
                       "No. Variables: 2\nNo. Points: " +
                       std::to_string(time.size()) + "\nVariables:\n\t0\ttime\ttime\n\t1\tv(x)\tvoltage\nValues:\n";
    char line[128];
    for (size_t i = 0; i < time.size(); i++) {
        std::snprintf(line, sizeof line, "%zu\t%.15e\n\t%.15e\n", i, time[i], values[i]);
        text += line;
    }
    return text;
}

TEST_F(MeasProgram, MeasurementsOnLoadedRawFiles)
{
    // 0, 1, 3 at 0, 1 ms, 3 ms: the trapezoids hold 4.5m over 3 ms.
    dir.write("work/uneven.raw", raw_file({ 0, 1e-3, 3e-3 }, { 0, 1, 3 }));
    // 0, 0.5, 0.5, 1: the second crossing of 0.5 is the flat step at 1 ms.
    dir.write("work/flat.raw", raw_file({ 0, 1e-3, 2e-3, 3e-3 }, { 0, 0.5, 0.5, 1 }));
    ProgramResult r = run({ "-p" }, "load uneven.raw\nmeas tran a avg v(x)\nload flat.raw\n"
                                    "meas tran w when v(x)=0.5 cross=2\n");
    EXPECT_NE(r.out.find("a                   =  1.500000e+00 from=  0.000000e+00 to=  3.000000e-03\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("w                   =  1.000000e-03\n"), std::string::npos) << r.out;
}

TEST_F(MeasProgram, ExtremaOfADcSweep)
{
    // v(out) = v(in) / 2 over -1 ... 5 V.
    ProgramResult r = run({ "-b", deck("divider_sweep.cir") });
    EXPECT_NE(r.out.find("vmax                =  2.500000e+00 at=  5.000000e+00\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("vmin                =  -5.000000e-01 at=  -1.000000e+00\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(MeasProgram, TwentyThousandLinesEndABatchRun)
{
    std::string text = "many lines\nV1 1 0 1\nR1 1 0 1k\n.tran 1m 2m\n";
    for (int i = 0; i < 20000; i++)
        text += ".meas tran m" + std::to_string(i) + " max v(1)\n";
    text += ".end\n";
    std::string path = dir.write("work/many.cir", text);
    ProgramResult r = run({ "-b", path });
    EXPECT_NE(r.err.find("ERROR: number of measurements exceeds 20,000!\nAborting...\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
}

} // namespace
