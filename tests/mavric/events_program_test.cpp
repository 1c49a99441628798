// Event-driven simulation through the program's batch runs, with the
// digital and analog test libraries loaded from a .spiceinit: a flip-flop
// divider, an inverter chain, a clock into a DAC and an RC, an analog
// bridge through digital gates, a DC sweep of a converter, circuits that
// never settle and the errors of event nodes.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/mavric/";

std::string deck_text(const char* name)
{
    std::ifstream in(decks + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The value of a measurement line "name = value"; NaN when none.
double measured(const std::string& out, const std::string& name)
{
    size_t at = out.find("\n" + name + " ");
    if (at == std::string::npos)
        return NAN;
    at = out.find('=', at);
    return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + 1, nullptr);
}

// The rows of eprint's first results table: "label    v1    v2 ...".
std::vector<std::string> result_rows(const std::string& out)
{
    std::vector<std::string> rows;
    size_t at = out.find("**** Results Data ****");
    if (at == std::string::npos)
        return rows;
    at = out.find("\n\n\n", at);  // after the names
    std::istringstream lines(out.substr(at + 3));
    for (std::string line; std::getline(lines, line) && !line.empty();)
        rows.push_back(line);
    return rows;
}

// The five counters of eprint's first statistics.
std::vector<int> statistics(const std::string& out)
{
    std::vector<int> counts;
    size_t at = out.find("**** Statistics ****");
    for (int k = 0; k < 5 && at != std::string::npos; k++) {
        at = out.find(':', at + 1);
        if (at != std::string::npos)
            counts.push_back(std::atoi(out.c_str() + at + 1));
    }
    return counts;
}

class EventRun : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");

    ProgramResult run(const std::string& deck)
    {
        // The libraries are named relative to the working directory: a
        // sourced command file is folded to lower case like a deck.
        for (const char* name : { "cmtest_digital.cm", "cmtest_analog.cm" })
            std::filesystem::copy_file(std::string(ZN_CMTEST_DIR) + "/" + name, work + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        dir.write("work/.spiceinit", "codemodel ./cmtest_digital.cm ./cmtest_analog.cm\n");
        dir.write("work/deck.cir", deck);
        return run_program(program, { "-b", "deck.cir" }, "", { { "HOME", home } }, work);
    }
};

TEST_F(EventRun, FlipFlopDividesTheClock)
{
    // The clock rises at 1 us + 1 ns and every 2 us after; q follows d
    // 1 ns later and the inverter turns d 1 ns after that.
    ProgramResult r = run(deck_text("events_flipflop.cir"));
    EXPECT_EQ(r.out.find("ERROR - no event-driven results\n"), r.out.find("ERROR")) << "eprint before the run";
    EXPECT_NE(r.out.find("ERROR - no event-driven results\n"), std::string::npos) << r.out;
    const std::vector<std::string> expected = {
        "0.000000000e+00     0s    0s    1s", "1.001000000e-06     1s    0s    1s",
        "1.002000000e-06     1s    1s    1s", "1.003000000e-06     1s    1s    0s",
        "2.001000000e-06     0s    1s    0s", "3.001000000e-06     1s    1s    0s",
        "3.002000000e-06     1s    0s    0s", "3.003000000e-06     1s    0s    1s",
        "4.001000000e-06     0s    0s    1s",
    };
    EXPECT_EQ(result_rows(r.out), expected) << r.out;
    // Operating point: 3 calls, then the flip-flop and the inverter again
    // (2 passes, 1 alternation); transient: 4 clock, 6 flip-flop and 2
    // inverter calls.
    EXPECT_EQ(statistics(r.out), (std::vector<int> { 1, 5, 2, 12, 0 }));
    // q as a vector: a staircase on its own "step" scale; the strength of
    // a strong value plots as 0.1, and the name is found in any case.
    const std::string staircase = "0\t0.000000e+00\t0.000000e+00\t\n1\t1.002000e-06\t0.000000e+00\t\n"
                                  "2\t1.002000e-06\t1.000000e+00\t\n3\t3.002000e-06\t1.000000e+00\t\n"
                                  "4\t3.002000e-06\t0.000000e+00\t\n";
    size_t first = r.out.find(staircase);
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(staircase, first + 1), std::string::npos) << "print Q";
    EXPECT_NE(r.out.find("step            q(strength)"), std::string::npos);
    EXPECT_NE(r.out.find("4\t3.002000e-06\t1.000000e-01\t\n"), std::string::npos);
    EXPECT_EQ(r.out.find("5\t"), std::string::npos) << "five points";
    EXPECT_NE(r.out.find("ERROR - Node x is not an event node.\n"), std::string::npos);
    EXPECT_NE(r.out.find("ERROR - eprint currently limited to 16 arguments\n"), std::string::npos);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(EventRun, OperatingPointAndBadDelay)
{
    std::string deck = deck_text("events_flipflop.cir");
    ProgramResult op = run(replaced(deck, "tran 0.1u 4.5u", "op"));
    EXPECT_EQ(result_rows(op.out), (std::vector<std::string> { "DCOP                0s    0s    1s" })) << op.out;
    EXPECT_EQ(statistics(op.out), (std::vector<int> { 1, 5, 2, 0, 0 }));

    // An output with no delay is dropped in a transient: d never changes,
    // and the batch run fails.
    ProgramResult zero = run(replaced(deck, "t_inv(delay=1n)", "t_inv(delay=0)"));
    const std::string message = "\nERROR - Output delay <= 0 not allowed - output ignored!\n";
    size_t at = zero.out.find(message);
    EXPECT_NE(at, std::string::npos) << zero.out;
    EXPECT_EQ(zero.out.find(message, at + 1), std::string::npos) << "printed once";
    for (const std::string& row : result_rows(zero.out))
        EXPECT_EQ(row.substr(row.size() - 2), "1s") << row;
    EXPECT_EQ(zero.status, 1) << zero.err;
}

TEST_F(EventRun, InverterChainAddsItsDelays)
{
    // The clock edge at 1.001 us plus 2 + 3 + 5 ns.
    ProgramResult r = run(deck_text("events_chain.cir"));
    EXPECT_EQ(result_rows(r.out), (std::vector<std::string> { "0.000000000e+00     1s", "1.011000000e-06     0s",
                                                              "2.011000000e-06     1s" }))
        << r.out;
}

// Without an analog node the analog system is empty and both analyses
// still run: at the operating point the clock is low and the inverter's
// output high; in the transient it falls 2 ns after each rising edge
// (1 us + 1 ns) and rises 2 ns after the fall.
TEST_F(EventRun, ACircuitWithoutAnalogNodesRuns)
{
    ProgramResult r = run(deck_text("events_only.cir"));
    EXPECT_EQ(r.err.find("out of memory"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("DCOP                1s\n"), std::string::npos) << r.out;
    const size_t transient = r.out.find("**** Results Data ****", r.out.find("DCOP"));
    ASSERT_NE(transient, std::string::npos) << r.out;
    EXPECT_EQ(result_rows(r.out.substr(transient)),
              (std::vector<std::string> { "0.000000000e+00     1s", "1.003000000e-06     0s", "2.003000000e-06     1s" }))
        << r.out;
}

TEST_F(EventRun, ClockThroughDacChargesAnRc)
{
    // va is 1 V from 1.001 ms to 2.001 ms, tau = 1 k * 1 u = 1 ms:
    // v(c) = 1 - e^-0.999 = 0.6318 at 2 ms and 0.6321 e^-0.999 = 0.2328 at
    // 3 ms; nothing before the edge.
    ProgramResult r = run(deck_text("events_dac_rc.cir"));
    EXPECT_NEAR(measured(r.out, "early"), 0.0, 1e-12) << r.out;
    EXPECT_NEAR(measured(r.out, "vc2"), 1 - std::exp(-0.999), 0.005 * 0.6318) << r.out;
    EXPECT_NEAR(measured(r.out, "vc3"), (1 - std::exp(-1.0)) * std::exp(-0.999), 0.005 * 0.2328);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(EventRun, InvertedInputsAndSeveralDrivers)
{
    // ~clk into an inverter follows the clock 2 ns late; the plain input
    // is inverted.
    ProgramResult tilde = run(deck_text("events_tilde.cir"));
    EXPECT_EQ(result_rows(tilde.out),
              (std::vector<std::string> { "0.000000000e+00     0s    0s    1s", "1.001000000e-06     1s    0s    1s",
                                          "1.003000000e-06     1s    1s    0s", "2.001000000e-06     0s    1s    0s",
                                          "2.003000000e-06     0s    0s    1s" }))
        << tilde.out;

    // Two inverters of 2 and 3 ns drive n: while they disagree (0s and 1s)
    // n is Us, which its reader passes on as U.
    ProgramResult two = run(deck_text("events_two_drivers.cir"));
    EXPECT_EQ(result_rows(two.out),
              (std::vector<std::string> { "0.000000000e+00     0s    1s    0s", "1.001000000e-06     1s    1s    0s",
                                          "1.003000000e-06     1s    Us    0s", "1.004000000e-06     1s    0s    0s",
                                          "1.005000000e-06     1s    0s    Us", "1.006000000e-06     1s    0s    1s" }))
        << two.out;
    // The clock, both drivers at 1.001 us, the reader at 1.003 and 1.004.
    EXPECT_EQ(statistics(two.out)[3], 5);
}

TEST_F(EventRun, AnalogSignalThroughDigitalGates)
{
    // 0 V in: d1 0, d2 1, 1 V from the DAC, 3 V out; after the edge (0.6 V
    // at 1.0006 us) d2 turns 0 two delays after the first point past it.
    ProgramResult r = run(deck_text("events_bridge.cir"));
    EXPECT_NEAR(measured(r.out, "o1"), 3.0, 1e-6) << r.out;
    EXPECT_NEAR(measured(r.out, "o2"), 0.0, 1e-6);
    std::vector<std::string> rows = result_rows(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    double change = std::strtod(rows[1].c_str(), nullptr);
    EXPECT_GE(change, 1.0025e-6);
    EXPECT_LE(change, 1.0031e-6);
    EXPECT_EQ(rows[1].substr(rows[1].size() - 2), "0s");
}

TEST_F(EventRun, DcSweepStoresTheChanges)
{
    ProgramResult r = run(deck_text("events_sweep.cir"));
    EXPECT_EQ(result_rows(r.out), (std::vector<std::string> { "0.000000000e+00     0s", "7.500000000e-01     1s" }))
        << r.out;
}

TEST_F(EventRun, CircuitsThatNeverSettle)
{
    // One inverter driving its own input: the pass limit (1 output + 1).
    ProgramResult ring = run(deck_text("events_ring.cir"));
    EXPECT_NE(ring.out.find("\nWARNING: Convergence problems at node (a).  \n    Instance: a1\n    Connection: out\n"
                            "    Port: 0\n"),
              std::string::npos)
        << ring.out;
    EXPECT_NE(ring.err.find("Warning: Too many iteration passes in event-driven circuits"), std::string::npos)
        << ring.err;
    EXPECT_EQ(ring.status, 1);

    // The deck's own limit gives way to the circuit's; a later option
    // command sets it.
    ProgramResult options = run(replaced(deck_text("events_ring.cir"), ".op",
                                         ".options maxevtiter=10\n.control\nop\neprint a\noption maxevtiter=5\nop\n"
                                         "eprint a\nquit\n.endc"));
    size_t first = options.out.find("Operating point event passes:               2\n");
    EXPECT_NE(first, std::string::npos) << options.out;
    EXPECT_NE(options.out.find("Operating point event passes:               5\n", first), std::string::npos);

    // ADC, inverter and DAC in a loop flip the analog node at every
    // solution: the alternation limit (2 hybrid output ports + 1).
    ProgramResult loop = run(deck_text("events_alternation.cir"));
    EXPECT_NE(loop.err.find("Warning: Too many analog/event-driven solution alternations"), std::string::npos)
        << loop.err;
    EXPECT_NE(loop.out.find("\nWARNING: Convergence problems at node (n1).  \n    Instance: aadc\n"), std::string::npos)
        << loop.out;
    EXPECT_EQ(loop.status, 1);

    // Without alternation the operating point is one analog solution.
    ProgramResult once = run(replaced(deck_text("events_alternation.cir"), ".op", ".options noopalter\n.op"));
    EXPECT_EQ(once.err.find("alternations"), std::string::npos) << once.err;
    EXPECT_EQ(once.status, 0) << once.err;
}

TEST_F(EventRun, EventNodeErrors)
{
    ProgramResult mixed = run(deck_text("events_mixed_node.cir"));
    EXPECT_NE(mixed.out.find("ERROR - node x cannot be both analog and digital"), std::string::npos) << mixed.out;
    EXPECT_EQ(mixed.status, 1);

    ProgramResult types = run(deck_text("events_types.cir"));
    EXPECT_NE(types.out.find("a9 %tr ~m1 %tr m2 iv\nConnection type cannot be inverted"), std::string::npos)
        << types.out;
    EXPECT_NE(types.out.find("a8 %tr n6 %tr n7 iv\nNode cannot have two different types"), std::string::npos);
    EXPECT_EQ(types.status, 1);
}

} // namespace
