// pruvex-mpi under mpirun -np 3 ended from outside while both workers'
// simulators run, on the fixture "quad" whose script hangs (it sleeps five
// minutes, and a background child of it too): a scheduler's SIGTERM of
// mpirun, SIGTERM or SIGKILL of one worker. Each worker ends its own
// simulator's group, and the job ends with none left.
#include "optimizer_testing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

struct JobKillCase {
    const char* what;
    bool worker;  // the signal goes to rank 1, else to mpirun
    int signal;
};

void PrintTo(const JobKillCase& c, std::ostream* os)
{
    *os << c.what;
}

class JobKilled : public ::testing::TestWithParam<JobKillCase> {};

TEST_P(JobKilled, LeavesNoSimulatorRunning)
{
    const JobKillCase& c = GetParam();
    OptimizerProgram program("quad");
    std::string pidFile = program.work() + "/simulators";
    program.write("general.sh", opt_sleeping_simulator(pidFile));
    std::vector<pid_t> groups;
    bool sent = false;
    ProgramRun run = program.runCommand(opt_mpirun(3, opt_pruvex_mpi(), { "-general", "quad" }, true), "", 120,
                                        [&](pid_t mpirun) {
                                            if (sent)
                                                return;
                                            // Both workers' first candidates, each with its sleeps.
                                            std::vector<pid_t> scripts = opt_wait_for_pids(pidFile, 2, 0);
                                            if (scripts.empty())
                                                return;
                                            groups.clear();
                                            for (pid_t script : scripts) {
                                                pid_t group = opt_process_group(script);
                                                if (group && opt_group_members(group).size() >= 4)
                                                    groups.push_back(group);
                                            }
                                            int worker = opt_worker_pids(program.outputSoFar(), 3)[1];
                                            if (groups.size() < 2 || !worker)
                                                return;
                                            kill(c.worker ? worker : mpirun, c.signal);
                                            sent = true;
                                        });
    ASSERT_TRUE(sent) << run.out;
    EXPECT_FALSE(run.timedOut) << run.out;
    EXPECT_NE(run.status, 0) << run.out;
    // A SIGKILLed worker's group learns of it from the kernel: SIGTERM,
    // then SIGKILL after two seconds.
    for (pid_t group : groups)
        EXPECT_EQ(opt_group_left(group, 5), std::vector<pid_t> {}) << "group " << group;
}

INSTANTIATE_TEST_SUITE_P(PruvexMpi, JobKilled,
    ::testing::Values(JobKillCase { "a scheduler's SIGTERM of mpirun", false, SIGTERM },
                      JobKillCase { "SIGTERM of a worker", true, SIGTERM },
                      JobKillCase { "SIGKILL of a worker", true, SIGKILL }),
    [](const ::testing::TestParamInfo<JobKillCase>& info) { return opt_case_name(info.param.what); });

} // namespace
