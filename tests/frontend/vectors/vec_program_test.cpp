// The vector commands and the start-up functions through the program in
// pipe mode: the constants, define (which keeps its '>'), the one-node
// functions on an RC low pass checked against its transfer function, their
// batch report, plots destroyed and numbered again, and diff of two
// operating points. Fixture decks are in tests/decks/vectors.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/vectors";

// RC of the low-pass decks, and wRC at a frequency.
constexpr double RC = 1e3 * 159.155e-9;
double omega_rc(double f)
{
    return 2 * M_PI * f * RC;
}

class VecProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    EnvList env = { { "HOME", home } };

    // The commands typed into zarnell_c -p -n; the output with the prompts
    // taken out.
    std::string session(const std::string& commands, std::string* errors = nullptr)
    {
        ProgramResult r = run_program(program, { "-p", "-n" }, commands, env, decks);
        EXPECT_EQ(r.status, 0) << r.err;
        if (errors)
            *errors = r.err;
        return strip_prompts(r.out);
    }

    // Drops every "zarnell N -> ".
    static std::string strip_prompts(const std::string& text)
    {
        std::string out;
        const std::string prompt = "zarnell ";
        for (size_t i = 0; i < text.size();) {
            if (text.compare(i, prompt.size(), prompt) == 0) {
                size_t j = i + prompt.size();
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                    j++;
                if (j > i + prompt.size() && text.compare(j, 4, " -> ") == 0) {
                    i = j + 4;
                    continue;
                }
            }
            out += text[i++];
        }
        return out;
    }

    // The value of the line "name = value" of the output.
    static double printed(const std::string& out, const std::string& name)
    {
        std::string key = "\n" + name + " = ";
        size_t at = ("\n" + out).find(key);
        EXPECT_NE(at, std::string::npos) << name << " in\n" << out;
        if (at == std::string::npos)
            return NAN;
        return std::strtod(out.c_str() + at + key.size() - 1, nullptr);
    }
};

TEST_F(VecProgram, ConstantsFunctionsAndComplexValues)
{
    std::string out = session("print pi\nprint e\nprint boltz\nprint i\nprint max(1,2)\nprint min(1,2)\n"
                              "print sqrt(3,-4)\nprint (1,2) ne (1,3)\nprint (1,2) gt (0,3)\n"
                              "define pos2(x) x > 0\nprint pos2(3)\nprint pos2(-3)\n");
    for (const char* line : { "pi = 3.141593e+00\n", "e = 2.718282e+00\n", "boltz = 1.380620e-23\n",
                              "i = 0.000000e+00,1.000000e+00\n", "max(1,2) = 2.000000e+00\n",
                              "min(1,2) = 1.000000e+00\n", "sqrt(3,-4) = 2.000000e+00,-1.00000e+00\n",
                              "(1,2) ne (1,3) = 1.000000e+00\n", "(1,2) gt (0,3) = 0.000000e+00\n",
                              // define is not redirected, so its body may hold '>'.
                              "pos2(3) = 1.000000e+00\n", "pos2(-3) = 0.000000e+00\n" })
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
}

TEST_F(VecProgram, OneNodeFunctionsOnTheRcLowPass)
{
    // H = 1 / (1 + j wRC): |H| = 1 / sqrt(1 + (wRC)^2), its phase -atan wRC,
    // and the group delay -d(phase)/dw = RC / (1 + (wRC)^2). Index 200 of
    // 100 points a decade from 10 Hz is 1 kHz, where wRC = 1.0000004.
    std::string out = session("source rc_ac.cir\nrun\nprint frequency[200]\nprint vdb(out)[200]\n"
                              "print vm(out)[200]\nprint vp(out)[200]\nprint gd(out)[200]\nprint gd(out)[0]\n"
                              "print vr(out)[200] vi(out)[200]\nset units = degrees\nlet deg = vp(out)[200]\n"
                              "print deg\n");
    double x = omega_rc(1000);
    EXPECT_NEAR(printed(out, "frequency[200]"), 1000, 1e-6);
    EXPECT_NEAR(printed(out, "vdb(out)[200]"), -10 * std::log10(1 + x * x), 1e-3);
    EXPECT_NEAR(printed(out, "vm(out)[200]"), 1 / std::sqrt(1 + x * x), 1e-5);
    EXPECT_NEAR(printed(out, "vp(out)[200]"), -std::atan(x), 1e-5);
    EXPECT_NEAR(printed(out, "deg"), -45.0, 1e-3);
    // Re H = 1 / (1 + x^2), Im H = -x / (1 + x^2), both about 1/2.
    EXPECT_NEAR(printed(out, "vr(out)[200]"), 1 / (1 + x * x), 1e-5);
    EXPECT_NEAR(printed(out, "vi(out)[200]"), -x / (1 + x * x), 1e-5);
    double delay = RC / (1 + x * x);  // 7.9577e-5 s
    EXPECT_NEAR(printed(out, "gd(out)[200]"), delay, 0.005 * delay);
    double x0 = omega_rc(10);  // 0.01
    EXPECT_NEAR(printed(out, "gd(out)[0]"), RC / (1 + x0 * x0), 0.005 * RC);
    // With numbered nodes, a number names the node.
    out = session("source rc_ac_nodes.cir\nrun\nprint vdb(2)[200]\nprint vm(2)[200]\nprint vm(1,2)[200]\n");
    EXPECT_NEAR(printed(out, "vdb(2)[200]"), -10 * std::log10(1 + x * x), 1e-3);
    EXPECT_NEAR(printed(out, "vm(2)[200]"), 1 / std::sqrt(1 + x * x), 1e-5);
    // Across R: |1 - H| = x / sqrt(1 + x^2).
    EXPECT_NEAR(printed(out, "vm(1,2)[200]"), x / std::sqrt(1 + x * x), 1e-5);
}

TEST_F(VecProgram, BatchReportOfTheOneNodeForms)
{
    ProgramResult r = run_program(program, { "-b", "-n", decks + "/rc_ac_print.cir" }, "", env, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
    // The 1 kHz rows of the report's two pages (vp does not fit beside the
    // other two in 80 columns).
    std::vector<std::vector<double>> rows;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("200\t", 0) != 0)
            continue;
        std::istringstream fields(line);
        std::vector<double> row;
        for (double value; fields >> value;)
            row.push_back(value);
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 2u) << r.out;
    double x = omega_rc(1000);
    ASSERT_EQ(rows[0].size(), 4u);
    EXPECT_NEAR(rows[0][1], 1000, 1e-3);
    EXPECT_NEAR(rows[0][2], 1 / std::sqrt(1 + x * x), 1e-6);
    EXPECT_NEAR(rows[0][3], -10 * std::log10(1 + x * x), 1e-5);
    ASSERT_EQ(rows[1].size(), 3u);
    EXPECT_NEAR(rows[1][2], -std::atan(x), 1e-6);
}

TEST_F(VecProgram, DestroyAllNumbersRunsFromOneAgain)
{
    std::string errors;
    std::string out = session("source rc_ac.cir\nrun\nrun\necho $curplot\ndestroy all\necho $curplot\n"
                              "tran 10u 1m\necho $curplot\nsetplot nosuch\n",
                              &errors);
    EXPECT_NE(out.find("ac2\nconst\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tran1\n"), std::string::npos) << out;
    EXPECT_NE(errors.find("Error: no such plot named nosuch\n"), std::string::npos) << errors;
}

TEST_F(VecProgram, DiffOfTwoOperatingPoints)
{
    // 1 V across 1k and 1.0005k: the currents -1e-3 and -9.995e-4 differ by
    // 5.0e-7 < 1e-3 * 1e-3 + 1e-12; across 1.002k, -9.98004e-4 differs by
    // 2.0e-6, which is reported. v(1) is 1 V in every run.
    std::string out = session("source divider_1k.cir\nop\nsource divider_1.0005k.cir\nop\ndiff op1 op2\n"
                              "echo done\n");
    EXPECT_EQ(out.find("op1."), std::string::npos) << out;
    EXPECT_NE(out.find("done\n"), std::string::npos) << out;
    out = session("source divider_1k.cir\nop\nsource divider_1.002k.cir\nop\ndiff op1 op2\n");
    EXPECT_NE(out.find("op1.v1#branch[0] = -1.00000e-03    op2.v1#branch[0] = -9.98004e-04\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("V(1)["), std::string::npos) << out;
}

} // namespace
