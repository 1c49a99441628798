// Whole searches of the MPI programs against the serial wpruvex: the same
// seed must give the same search whatever the number of workers, since
// only the master draws and every cost is the same wherever it is
// evaluated; the result lines are only spread over the processes' logs.
#include "optimizer_testing.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The lines of every result log of a run: the master's <host>.log and the
// workers' <host>_<pid>.log, sorted.
std::vector<std::string> all_result_lines(const OptimizerProgram& program)
{
    std::vector<std::string> lines;
    for (const fs::directory_entry& entry : fs::directory_iterator(program.work())) {
        std::string name = entry.path().filename();
        if (name.rfind(opt_host(), 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0) {
            for (const std::string& line : opt_lines(program.read(name)))
                lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

void quad_search(const OptimizerProgram& program)
{
    program.setting("quad.cfg", "number of parents NP", "20");
    program.setting("quad.cfg", "maximum of iterations", "300");
    program.setting("quad.cfg", "seed", "1");
}

struct Build {
    int np;
    bool truncating;
};

TEST(PruvexMpiSearch, EveryWorkerCountRepeatsTheSerialSearch)
{
    OptimizerProgram serial("quad");
    quad_search(serial);
    ProgramRun run = serial.run({ "-general", "quad" }, "", 600);
    ASSERT_EQ(run.status, 0) << run.out;
    // The bowl's bottom is found: the search is one worth comparing.
    ASSERT_NE(serial.optimizerLog().find("Best-so-far obj. funct. value = 1 "), std::string::npos);
    std::string expectedLog = opt_without_times(serial.optimizerLog());
    std::vector<std::string> expectedLines = all_result_lines(serial);

    for (Build build : { Build { 2, false }, Build { 3, false }, Build { 5, false }, Build { 9, false },
                         Build { 5, true } }) {
        SCOPED_TRACE((build.truncating ? "wpruvex-mpi -np " : "pruvex-mpi -np ") + std::to_string(build.np));
        OptimizerProgram parallel("quad");
        quad_search(parallel);
        std::string program = build.truncating ? opt_wpruvex_mpi() : opt_pruvex_mpi();
        ProgramRun mpi = parallel.runCommand(opt_mpirun(build.np, program, { "-general", "quad" }), "", 600);
        ASSERT_EQ(mpi.status, 0) << mpi.out;
        EXPECT_EQ(opt_without_times(parallel.optimizerLog()), expectedLog);
        EXPECT_EQ(all_result_lines(parallel), expectedLines);
        // The master's own log holds the final evaluation alone.
        EXPECT_EQ(parallel.logLines().size(), 1u);
    }
}

// 10 V over R1, R2 and 1k to ground, the fit 1 + (v(a) - 6)^2 + (v(b) - 2)^2:
// v(b) = 2 V puts 2 mA through the 1k, so R2 = (6 - 2) V / 2 mA = 2k and
// R1 = (10 - 6) V / 2 mA = 2k, the one point of cost 1.
TEST(PruvexMpiSearch, TwoResistorsOfADividerOnFourWorkers)
{
    OptimizerProgram parallel("resistors");
    ProgramRun mpi = parallel.runCommand(opt_mpirun(5, opt_pruvex_mpi(), { "-zarnell", "resistors" }),
                                         opt_zarnell_bin(), 1800);
    ASSERT_EQ(mpi.status, 0) << mpi.out;
    std::string last = parallel.logLines().back();
    EXPECT_NEAR(opt_log_field(last, "cost"), 1, 1e-5) << last;
    EXPECT_NEAR(opt_log_field(last, "R1"), 2e3, 20) << last;
    EXPECT_NEAR(opt_log_field(last, "R2"), 2e3, 20) << last;

    OptimizerProgram serial("resistors");
    ProgramRun run = serial.run({ "-zarnell", "resistors" }, opt_zarnell_bin(), 1800);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(opt_without_times(parallel.optimizerLog()), opt_without_times(serial.optimizerLog()));
}

} // namespace
