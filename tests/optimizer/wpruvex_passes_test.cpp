// The verification passes and the RF module through the programs, with the
// zarnell_c of this tree, on the fixture "corners": 1 V over 10k and R2,
// so v(out) = R2 / (10k + R2), and a minimum cost no candidate misses,
// so the first candidate prepares the first pass.
#include "optimizer_testing.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The result lines (those beginning with "+" or "-") of a log.
std::vector<std::string> result_lines(const std::vector<std::string>& lines)
{
    std::vector<std::string> results;
    for (const std::string& line : lines) {
        if (!line.empty() && (line[0] == '+' || line[0] == '-'))
            results.push_back(line);
    }
    return results;
}

// The template's lines from the first that begins with prefix.
std::string from_line(const std::string& text, const std::string& prefix)
{
    size_t at = text.find("\n" + prefix);
    return at == std::string::npos ? std::string() : text.substr(at + 1);
}

TEST(WpruvexPasses, AlterCornersForZarnell)
{
    OptimizerProgram program("corners");
    ProgramRun run = program.run({ "-zarnell", "corners" }, opt_zarnell_bin());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("INFO:  errfunc - Step7 -- altermc=2\n"), std::string::npos) << run.out;
    EXPECT_EQ(from_line(program.read(opt_host() + ".tmp"), "*ALTER"),
              "*ALTER @1 -> let zvout0 = v(out)*0.9; \n.control\nlet zvout0 = v(out)*0.9\nprint zvout0\n.endc\n\n"
              "*ALTER @2 -> let zvout0 = v(out)*1.1; \n.control\nlet zvout0 = v(out)*1.1\nprint zvout0\n.endc\n\n"
              ".end\n");
    // The first candidate alone, the pass, then three result sets for each
    // of the six other candidates and for the best again.
    std::vector<std::string> lines = program.logLines();
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[1], "Alter: 2 - altermc=2");
    for (size_t k = 2; k < lines.size(); k += 3) {
        // The divider, then its corners at 0.9 and 1.1 times v(out).
        double R2 = opt_log_field(lines[k], "R2");
        double v = opt_log_field(lines[k], "vout");
        EXPECT_NEAR(v, R2 / (10e3 + R2), 1e-6) << lines[k];
        EXPECT_NEAR(opt_log_field(lines[k + 1], "vout"), 0.9 * v, 1e-6) << lines[k + 1];
        EXPECT_NEAR(opt_log_field(lines[k + 2], "vout"), 1.1 * v, 1e-6) << lines[k + 2];
        EXPECT_EQ(opt_log_field(lines[k + 1], "R2"), R2);
        EXPECT_EQ(opt_log_field(lines[k + 2], "R2"), R2);
    }
    // A candidate's cost is that of its worst corner; the first one had
    // none. The best of the seven is the search's result.
    double best = opt_log_field(lines[0], "cost");
    for (size_t k = 2; k < 2 + 6 * 3; k += 3) {
        double worst = std::max({ opt_log_field(lines[k], "cost"), opt_log_field(lines[k + 1], "cost"),
                                  opt_log_field(lines[k + 2], "cost") });
        best = std::min(best, worst);
    }
    std::string log = program.optimizerLog();
    const std::string label = "Best-so-far obj. funct. value = ";
    ASSERT_NE(log.find(label), std::string::npos) << log;
    EXPECT_NEAR(std::stod(log.substr(log.find(label) + label.size())), best, 1e-6 * best) << log;
}

TEST(WpruvexPasses, AlterThenMonteCarlo)
{
    OptimizerProgram program("corners");
    program.setting("corners.cfg", "MonteCarlo", "yes");
    ProgramRun run = program.run({ "-zarnell", "corners" }, opt_zarnell_bin());
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<std::string> lines = program.logLines();
    // Candidate 1, the ALTER pass, candidate 2 over three corners, the
    // Monte Carlo pass, then three sets for each of five candidates and
    // the best again.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[1], "Alter: 2 - altermc=3");
    EXPECT_EQ(lines[5], "Alter: 1 - altermc=1");
    EXPECT_EQ(result_lines(lines).size(), 22u);
    // R1 is now drawn about 10k with 10k * 2 % / sqrt(2) = 141.42; the
    // control blocks, the corners' too, stand before .end, lower-cased.
    std::string deckTemplate = program.read(opt_host() + ".tmp");
    EXPECT_NE(deckTemplate.find(".param r1=AGAUSS(10k, 141.42e0, 1)\nR1 in out r1\n"), std::string::npos)
        << deckTemplate;
    EXPECT_NE(deckTemplate.find(".param r2=AGAUSS(#R2#, #R2#*0.014142, 1)\nR2 out 0 r2\n"), std::string::npos)
        << deckTemplate;
    EXPECT_EQ(from_line(deckTemplate, ".control"), ".control\nop\nlet zvout0 = v(out)\nprint zvout0\n"
                                                   "let zvout0 = v(out)*0.9\nprint zvout0\n"
                                                   "let zvout0 = v(out)*1.1\nprint zvout0\n.endc\n.end\n");
    // The drawn resistors still make a divider near R2 / (10k + R2).
    for (const std::string& line : result_lines(lines)) {
        double R2 = opt_log_field(line, "R2");
        double v = opt_log_field(line, "vout");
        EXPECT_NEAR(v / (R2 / (10e3 + R2)), 1, 0.2) << line;
    }
}

TEST(WpruvexPasses, RFSubcircuitForZarnell)
{
    // R1 becomes the subcircuit: rval in series with its table's rser,
    // both written bare in rfmodule.cfg, and cpar across them.
    OptimizerProgram program("corners");
    program.setting("corners.cfg", "Alter", "no");
    program.setting("corners.cfg", "RFmodule", "yes");
    program.replaceLine("corners.sp", "R1 ", "R1 in out #RV# $ #res_rtab#");
    program.replaceLine("corners.cfg", "R2:", "RV:#RV#:25:25:25:LIN_DOUBLE:---\nR2:#R2#:10k:1k:100k:LOG_DOUBLE:OPT");
    ProgramRun run = program.run({ "-zarnell", "corners" }, opt_zarnell_bin());
    ASSERT_EQ(run.status, 0) << run.out;
    // zarnell_c reads a parameter in a value only in quotes; the instance
    // names the first parameter as the table's rows do.
    std::string deckTemplate = program.read(opt_host() + ".tmp");
    EXPECT_NE(deckTemplate.find("V1 in 0 DC 1\n.subckt res_sub a b  rval=1 rser=1 cpar=1\nR1 a m 'rval'\n"
                                "R2 m b 'rser'\nC1 a b 'cpar'\n.ENDS res_sub\n"
                                "XR1 in out  res_sub rval=2.500000E+01 rser=_RF_ cpar=_RF_ $ #res_rtab#\n"
                                "R2 out 0 #R2#\n"),
              std::string::npos)
        << deckTemplate;
    // 25 ohm lies a quarter of the way from the 20 to the 40 ohm row:
    // rser = 2 + 5/20 * (6 - 2) = 3 ohm, cpar = 2p + 5/20 * (6p - 2p) = 3p.
    std::string deck = program.read(opt_host() + ".sp");
    EXPECT_NE(deck.find("XR1 in out  res_sub rval=2.500000E+01 rser=3.000000E+00 cpar=3.000000E-12 $ #res_rtab#\n"),
              std::string::npos)
        << deck;
    EXPECT_EQ(run.out.find("Deck error"), std::string::npos) << run.out;
    // Every candidate's divider has 25 + 3 ohm above R2 (the capacitance
    // takes no part at DC): v(out) = R2 / (28 + R2), not the 1000 ohm of a
    // resistor whose value did not reach the circuit.
    std::vector<std::string> lines = program.logLines();
    ASSERT_EQ(lines.size(), 8u);
    for (const std::string& line : lines) {
        double R2 = opt_log_field(line, "R2");
        EXPECT_NEAR(opt_log_field(line, "vout"), R2 / (28 + R2), 1e-6) << line;
    }
}

TEST(PruvexMpiPasses, EachWorkerSwitchesItsOwnTemplate)
{
    OptimizerProgram program("corners");
    ProgramRun run = program.runCommand(opt_mpirun(3, opt_pruvex_mpi(), { "-zarnell", "corners" }, true),
                                        opt_zarnell_bin());
    ASSERT_EQ(run.status, 0) << run.out;
    // NP 7 over two workers: 3 and 4 candidates. Each worker's first
    // candidate prepares the corners for its later ones.
    std::vector<int> pids = opt_worker_pids(run.out, 3);
    for (int rank = 1; rank <= 2; rank++) {
        std::vector<std::string> lines = opt_lines(program.read(opt_host() + "_" + std::to_string(pids[rank]) + ".log"));
        size_t candidates = rank == 1 ? 3 : 4;
        ASSERT_EQ(lines.size(), 2 + 3 * (candidates - 1)) << "rank " << rank;
        EXPECT_EQ(lines[1], "Alter: 2 - altermc=2") << "rank " << rank;
    }
    // The master's template was never extended before its final
    // evaluation: one result set, then its own pass.
    std::vector<std::string> master = program.logLines();
    ASSERT_EQ(master.size(), 2u);
    EXPECT_EQ(master[1], "Alter: 2 - altermc=2");
}

} // namespace
