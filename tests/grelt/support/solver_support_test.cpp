// The solvers' small routines: the state-file log, the damped update, the
// SOR test, the factorisation texts, the norm, the fetch of a plot vector
// through the front end's hook, and the voltage printout.
#include "grelt/support/solver_support.h"

#include "grelt/input/global_cards.h"

#include "circuit/util/errors.h"
#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"
#include "support/own_directory.h"
#include "support/vector_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

namespace {

std::string log_text()
{
    std::ifstream in("grelt.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Appended entry by entry; a log that cannot be opened (here a directory
// of that name) is reported once per run of failures.
TEST(SolverSupport, LogEntries)
{
    std::filesystem::remove_all("grelt.log");
    appendLogEntry("devOP.0.d1", "...");
    appendLogEntry("devTR.1.d1", "transient state");
    EXPECT_EQ(log_text(), "<00000> devOP.0.d1: ...\n<00000> devTR.1.d1: transient state\n");

    std::filesystem::remove("grelt.log");
    std::filesystem::create_directory("grelt.log");
    testing::internal::CaptureStderr();
    appendLogEntry("devOP.1.d1", "lost");
    appendLogEntry("devOP.2.d1", "lost");
    std::string failures = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures, "grelt.log: Is a directory\n");
    std::filesystem::remove("grelt.log");
    appendLogEntry("devOP.3.d1", "kept");
    std::filesystem::remove("grelt.log");
    std::filesystem::create_directory("grelt.log");
    testing::internal::CaptureStderr();
    appendLogEntry("devOP.4.d1", "lost");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "grelt.log: Is a directory\n");
    std::filesystem::remove("grelt.log");
}

// a + b/F for F = 2, 3, 5, 8, 13: 1 - 10/13 is the first positive one;
// no divisor makes -1 + 1/F positive.
TEST(SolverSupport, DampToPositive)
{
    EXPECT_DOUBLE_EQ(dampToPositive(1.0, -10.0), 1.0 - 10.0 / 13.0);
    EXPECT_DOUBLE_EQ(dampToPositive(1.0, -1.5), 1.0 - 1.5 / 2.0);
    EXPECT_EQ(dampToPositive(-1.0, 1.0), -1.0);
    // The full step is never tried.
    EXPECT_DOUBLE_EQ(dampToPositive(1.0, 1.0), 1.5);
}

TEST(SolverSupport, SorConvergenceAndNorm)
{
    const double same[] = { 0.0, 1.0, -2.0, 1e-13 };
    testing::internal::CaptureStdout();
    EXPECT_EQ(hasSORconverged(same, same, 3), 1);
    // Within 0.001 of the larger and 1e-12: converged.
    const double close[] = { 0.0, 1.0009, -2.0, 1.1e-12 };
    EXPECT_EQ(hasSORconverged(same, close, 3), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const double apart[] = { 0.0, 1.0, -2.003, 0.0 };
    testing::internal::CaptureStdout();
    EXPECT_EQ(hasSORconverged(same, apart, 3), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hasSORconverged failed\n");

    const double v[] = { 99.0, 1.0, -3.0, 2.0 };
    EXPECT_EQ(maxNorm(v, 3), 3.0);
    EXPECT_EQ(maxNorm(v, 0), 0.0);
    // The largest magnitude at every place of 1 to 9 entries, with a NaN
    // beside it passed over as fmax passes it, and an infinity.
    for (int n = 1; n <= 9; n++) {
        for (int at = 1; at <= n; at++) {
            std::vector<double> w(static_cast<size_t>(n) + 1, -0.5);
            w[0] = 99.0;
            w[at] = -7.0;
            if (n > 1)
                w[at % n + 1] = std::nan("");
            EXPECT_EQ(maxNorm(w.data(), n), 7.0) << n << " " << at;
            w[at] = HUGE_VAL;
            EXPECT_EQ(maxNorm(w.data(), n), HUGE_VAL) << n << " " << at;
        }
    }
}

TEST(SolverSupport, FactorisationTexts)
{
    struct Case {
        int code;
        const char* text;
    };
    for (const Case& c : { Case { ERR_NO_MEMORY, "Error: LU Decomposition Failed - NO MEMORY\n" },
                           Case { ERR_BAD_MATRIX, "Error: LU Decomposition Failed - PANIC\n" },
                           Case { ERR_SINGULAR, "Error: LU Decomposition Failed - SINGULAR\n" },
                           Case { ERR_OK, "" }, Case { ERR_ITERATION_LIMIT, "" } }) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(reportLUFailure(c.code), c.text[0] ? 1 : 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    }
}

// The vector comes through the front end's hook: real values, the real
// parts of a complex vector, or the messages.
TEST(SolverSupport, FetchPlotVector)
{
    VectorSession session;
    plot_record* plot = add_plot("state1");
    add_vector(plot, "psi", { 0.1, 0.2, 0.3 });
    add_complex_vector(plot, "n", { { 1.0, 5.0 }, { 2.0, 6.0 }, { 3.0, -7.0 } });
    ASSERT_NE(utilHooks.plotVectorValues, nullptr);
    double* psi = fetchPlotVector(plot, "psi", 3);
    ASSERT_NE(psi, nullptr);
    EXPECT_EQ(psi[2], 0.3);
    mem_release(psi);
    double* n = fetchPlotVector(plot, "n", 3);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n[0], 1.0);
    EXPECT_EQ(n[2], 3.0);
    mem_release(n);
    testing::internal::CaptureStderr();
    EXPECT_EQ(fetchPlotVector(plot, "v12", 3), nullptr);
    EXPECT_EQ(fetchPlotVector(plot, "psi", 4), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: cannot locate variable 'v12'\nError: vector 'psi' has incorrect length\n");
    // Without a raw-file reader nothing is found.
    auto hook = utilHooks.plotVectorValues;
    utilHooks.plotVectorValues = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fetchPlotVector(plot, "psi", 3), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: cannot locate variable 'psi'\n");
    utilHooks.plotVectorValues = hook;
}

std::string voltages(int kind, int count)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    printTerminalVoltages(stream, kind, count, "nm", "d1", 3.0, 0.5, 2.0, 0.25, 1.0, 0.125);
    std::fclose(stream);
    std::string copy = text;
    free(text);
    return copy;
}

std::string line(const char* label, double value, double change)
{
    char text[128];
    std::snprintf(text, sizeof text, "    %s =% .4e del%s =% .4e\n", label, value, label, change);
    return text;
}

TEST(SolverSupport, TerminalVoltages)
{
    EXPECT_EQ(voltages(DEVICE_KIND_DIODE, 2), "\nDIO nm:d1 voltage:\n" + line("Vpn", 3.0, 0.5));
    EXPECT_EQ(voltages(DEVICE_KIND_RESISTOR, 2), "\nRES nm:d1 voltage:\n" + line("Vpn", 3.0, 0.5));
    EXPECT_EQ(voltages(DEVICE_KIND_BIPOLAR, 3),
              "\nBJT nm:d1 voltages:\n" + line("Vce", 2.0, 0.375) + line("Vbe", 1.0, 0.125) + line("Vcs", 3.0, 0.5));
    EXPECT_EQ(voltages(DEVICE_KIND_BIPOLAR, 2), "\nBJT nm:d1 voltages:\n" + line("Vce", 3.0, 0.5) + line("Vbe", 2.0, 0.25));
    EXPECT_EQ(voltages(DEVICE_KIND_MOSCAP, 2), "\nMOS nm:d1 voltage:\n" + line("Vgb", 3.0, 0.5));
    EXPECT_EQ(voltages(DEVICE_KIND_MOSFET, 4),
              "\nMOS nm:d1 voltages:\n" + line("Vdb", 3.0, 0.5) + line("Vgb", 2.0, 0.25) + line("Vsb", 1.0, 0.125));
    EXPECT_EQ(voltages(DEVICE_KIND_JFET, 3),
              "\nJFET nm:d1 voltages:\n" + line("Vdb", 3.0, 0.5) + line("Vgb", 2.0, 0.25) + line("Vsb", 1.0, 0.125));
    EXPECT_EQ(voltages(DEVICE_KIND_JFET, 2), "\nJFET nm:d1 voltages:\n" + line("Vds", 3.0, 0.5) + line("Vgs", 2.0, 0.25));
    EXPECT_EQ(voltages(5, 2), "\n");
}

} // namespace
