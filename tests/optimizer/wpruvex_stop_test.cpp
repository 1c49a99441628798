// wpruvex ended from outside while its simulator runs, as a batch
// scheduler or a closed terminal ends it, on the fixture "quad" whose
// script hangs (it sleeps five minutes, and a background child of it too):
// no process of the simulator's group outlives the optimizer.
#include "optimizer_testing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

struct KillCase {
    const char* what;
    int signal;
    bool ignoreTerm;  // the script and its sleeps ignore SIGTERM
    int seconds;      // the simulator's group may take this long after the optimizer has gone
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.what;
}

// The running script's process group, once it and its two sleeps run.
pid_t running_group(const std::string& pidFile)
{
    std::vector<pid_t> pids = opt_wait_for_pids(pidFile, 1, 0);
    if (pids.empty())
        return 0;
    pid_t group = opt_process_group(pids[0]);
    // The script, its two sleeps and the process that leads the group.
    return group && opt_group_members(group).size() >= 4 ? group : 0;
}

class Killed : public ::testing::TestWithParam<KillCase> {};

TEST_P(Killed, LeavesNoSimulatorRunning)
{
    const KillCase& c = GetParam();
    OptimizerProgram program("quad");
    std::string pidFile = program.work() + "/simulators";
    program.write("general.sh", opt_sleeping_simulator(pidFile, c.ignoreTerm));
    pid_t group = 0;
    pid_t optimizer = 0;
    ProgramRun run = program.run({ "-general", "quad" }, "", 60, [&](pid_t child) {
        if (group)
            return;
        optimizer = child;
        group = running_group(pidFile);
        if (group)
            kill(child, c.signal);
    });
    ASSERT_NE(group, 0) << run.out;
    EXPECT_FALSE(run.timedOut) << run.out;
    // Ended by the signal itself, as its parent should see.
    EXPECT_EQ(run.status, 128 + c.signal) << run.out;
    // The simulator ran in a group of its own, not the optimizer's.
    EXPECT_NE(group, optimizer);
    EXPECT_EQ(opt_group_left(group, c.seconds), std::vector<pid_t> {});
}

INSTANTIATE_TEST_SUITE_P(Wpruvex, Killed,
    ::testing::Values(
        // The optimizer ends the group and waits for it before it goes.
        KillCase { "a scheduler's SIGTERM", SIGTERM, false, 1 },
        KillCase { "a hangup", SIGHUP, false, 1 },
        KillCase { "SIGTERM of a simulator that ignores it", SIGTERM, true, 1 },
        // The group's leader learns of the optimizer's death from the
        // kernel: SIGTERM, then SIGKILL after two seconds.
        KillCase { "SIGKILL", SIGKILL, false, 5 }, KillCase { "SIGKILL, SIGTERM ignored", SIGKILL, true, 5 }),
    [](const ::testing::TestParamInfo<KillCase>& info) { return opt_case_name(info.param.what); });

TEST(Wpruvex, AHangupIgnoredAtTheStartStaysIgnored)
{
    // Started as nohup starts it: the hangup leaves the run alone, and a
    // later SIGTERM still ends the simulator with it.
    OptimizerProgram program("quad");
    std::string pidFile = program.work() + "/simulators";
    program.write("general.sh", opt_sleeping_simulator(pidFile));
    pid_t group = 0;
    int polls = 0;
    bool alive = false;
    ProgramRun run = program.runCommand({ "/bin/sh", "-c", "trap '' HUP; exec \"$0\" -general quad", opt_wpruvex() },
                                        "", 60, [&](pid_t child) {
                                            if (!group) {
                                                group = running_group(pidFile);
                                                if (group)
                                                    kill(child, SIGHUP);
                                                return;
                                            }
                                            // 0.5 s after the hangup.
                                            if (++polls == 25) {
                                                alive = opt_group_members(group).size() >= 4 && kill(child, 0) == 0;
                                                kill(child, SIGTERM);
                                            }
                                        });
    ASSERT_NE(group, 0) << run.out;
    EXPECT_TRUE(alive);
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.out;
    EXPECT_EQ(opt_group_left(group, 1), std::vector<pid_t> {});
}

} // namespace
