// The MPI programs pruvex-mpi and wpruvex-mpi on the fixture "quad" (the
// bowl (A - 3)^2 + (N - 7)^2 + 1 of a script): how a batch is split over
// the workers, the worker directories and the logs they send back, the
// stop by an interrupt, and the refusals that end the whole job.
#include "optimizer_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The fixture moved into a subdirectory of the working directory, which
// then is the start directory of a run given "<name>/quad".
void move_into(const OptimizerProgram& program, const std::string& name)
{
    fs::path work = program.work();
    fs::path sub = work / name;
    fs::create_directories(sub);
    for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
        if (entry.path() != sub)
            fs::rename(entry.path(), sub / entry.path().filename());
    }
}

// The worker directory of a process id, beside the start directory.
fs::path worker_directory(const fs::path& start, int pid)
{
    return start.parent_path() / "tmp" / ("pruvex" + std::to_string(pid));
}

std::string worker_log(int pid)
{
    return opt_host() + "_" + std::to_string(pid) + ".log";
}

struct SplitCase {
    int NP;
    bool truncating;         // wpruvex-mpi
    std::vector<int> lines;  // result-log lines of ranks 1 to 4
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "NP " << c.NP << (c.truncating ? ", truncating" : ", rounding");
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, TheFirstBatchOverFourWorkers)
{
    const SplitCase& c = GetParam();
    OptimizerProgram program("quad");
    program.setting("quad.cfg", "number of parents NP", std::to_string(c.NP));
    std::string binary = c.truncating ? opt_wpruvex_mpi() : opt_pruvex_mpi();
    ProgramRun run = program.runCommand(opt_mpirun(5, binary, { "-general", "quad" }, true));
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<int> pids = opt_worker_pids(run.out, 5);
    for (int rank = 1; rank <= 4; rank++) {
        int pid = pids[static_cast<size_t>(rank)];
        ASSERT_NE(pid, 0) << "rank " << rank << "\n" << run.out;
        EXPECT_EQ(opt_lines(program.read(worker_log(pid))).size(), static_cast<size_t>(c.lines[rank - 1]))
            << "rank " << rank;
        EXPECT_FALSE(fs::exists(worker_directory(program.work(), pid))) << "rank " << rank;
    }
    // The master evaluated only the best once more.
    EXPECT_EQ(program.logLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PruvexMpi, Split,
    ::testing::Values(
        // 10 / 4 = 2.5 gives 2 each in both builds; ranks 1 and 2 take the rest.
        SplitCase { 10, false, { 3, 3, 2, 2 } }, SplitCase { 10, true, { 3, 3, 2, 2 } },
        // 11 / 4 = 2.75: rounded to 3 each (rank 1 gives one back), or
        // truncated to 2 each (ranks 1 to 3 get one more).
        SplitCase { 11, false, { 2, 3, 3, 3 } }, SplitCase { 11, true, { 3, 3, 3, 2 } }),
    [](const ::testing::TestParamInfo<SplitCase>& info) {
        return "NP" + std::to_string(info.param.NP) + (info.param.truncating ? "_wpruvex_mpi" : "_pruvex_mpi");
    });

TEST(PruvexMpi, TheSerialFirstDrawInAStartDirectoryWithABlank)
{
    OptimizerProgram program("quad");
    move_into(program, "my designs");
    ProgramRun run = program.runCommand(opt_mpirun(3, opt_pruvex_mpi(), { "-general", "my designs/quad" }, true));
    ASSERT_EQ(run.status, 0) << run.out;
    // The serial build's figures for NP 7, seed 1, genmax 0: the best of
    // the first draw, A = 0.6747794 and N = 3, cost
    // (0.6747794 - 3)^2 + (3 - 7)^2 + 1 = 22.40665084.
    std::string log = program.read("my designs/pruvex.log");
    EXPECT_NE(log.find("Best-so-far obj. funct. value = 22.40665084"), std::string::npos) << log;
    EXPECT_NE(log.find("Generation=1  NFEs=7   Strategy: DE/rand/1/bin"), std::string::npos) << log;
    std::vector<std::string> master = opt_lines(program.read("my designs/" + opt_host() + ".log"));
    ASSERT_EQ(master.size(), 1u);
    EXPECT_EQ(master[0], "+cost:2.240665E+01:    f:2.240665E+01:     A:6.747794E-01:N:3.000000E+00:");
    // Three and four of the seven members, each log back beside the
    // input, each worker directory gone.
    std::vector<int> pids = opt_worker_pids(run.out, 3);
    size_t lines = 0;
    for (int rank = 1; rank <= 2; rank++) {
        int pid = pids[static_cast<size_t>(rank)];
        lines += opt_lines(program.read("my designs/" + worker_log(pid))).size();
        EXPECT_FALSE(fs::exists(worker_directory(program.work() + "/my designs", pid)));
        EXPECT_NE(run.out.find("[1," + std::to_string(rank) + "]<stdout>:INFO:  Current directory on '" + opt_host()
                               + "': " + worker_directory(program.work() + "/my designs", pid).string()),
                  std::string::npos)
            << run.out;
    }
    EXPECT_EQ(lines, 7u);
    EXPECT_NE(run.out.find("[1,0]<stdout>:INFO:  PRUVEX has ended on '" + opt_host() + "'."), std::string::npos);
}

// The process id of rank 0 of the mpirun whose process id is given: the
// child that mpirun started with that rank in its environment; 0 while
// there is none.
pid_t rank_zero(pid_t mpirun)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        char state;
        long parent = 0;
        fields >> state >> parent;
        if (parent != mpirun)
            continue;
        std::ifstream environ(entry.path() / "environ");
        std::string variables((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
        if (variables.find(std::string("OMPI_COMM_WORLD_RANK=0") + '\0') != std::string::npos)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

TEST(PruvexMpi, AnInterruptOfTheMasterEndsTheJobAfterTheRunningBatch)
{
    OptimizerProgram program("quad");
    program.setting("quad.cfg", "number of parents NP", "8");
    program.setting("quad.cfg", "maximum of iterations", "50");
    program.write("general.sh", "#!/bin/sh\nsleep 1\nprintf 'Zf0 2\\n' > \"$2.out\"\n");
    pid_t master = 0;
    bool sent = false;
    // Into the first batch, four candidates of 1 s for each of two
    // workers: once rank 1 has logged its first.
    auto first_logged = [&] {
        int pid = opt_worker_pids(program.outputSoFar(), 3)[1];
        return pid && !opt_lines(program.read("../tmp/pruvex" + std::to_string(pid) + "/" + opt_host() + ".log")).empty();
    };
    ProgramRun run = program.runCommand(opt_mpirun(3, opt_pruvex_mpi(), { "-general", "quad" }, true), "", 120,
                                        [&](pid_t mpirun) {
                                            if (!master)
                                                master = rank_zero(mpirun);
                                            if (!sent && master && first_logged()) {
                                                kill(master, SIGINT);
                                                sent = true;
                                            }
                                        });
    ASSERT_TRUE(sent) << run.out;
    // The master's 128 + SIGINT, which mpirun passes on once the workers
    // have their logs back.
    EXPECT_EQ(run.status, 130) << run.out;
    EXPECT_NE(run.out.find("[1,0]<stdout>:INFO:  de36 - SIGINTproc -- Ctrl-C has been pressed. Be patient while all "
                           "running simulations end. Exiting...  PID=0\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[1,0]<stdout>:INFO:  de36 - Ctrl-C key pressed.\n"), std::string::npos) << run.out;
    // The master says no more; the workers, which took no interrupt, do.
    EXPECT_EQ(run.out.find("[1,0]<stdout>:INFO:  PRUVEX has ended"), std::string::npos) << run.out;
    // The whole first batch ran (four candidates per worker), then the end.
    std::vector<int> pids = opt_worker_pids(run.out, 3);
    for (int rank = 1; rank <= 2; rank++) {
        int pid = pids[static_cast<size_t>(rank)];
        EXPECT_EQ(opt_lines(program.read(worker_log(pid))).size(), 4u) << "rank " << rank;
        EXPECT_FALSE(fs::exists(worker_directory(program.work(), pid))) << "rank " << rank;
        // mpirun, ending the job after the master's status, need not wait
        // for the workers' last moments.
        EXPECT_TRUE(opt_process_ends(pid, 2)) << "rank " << rank << " still runs";
    }
    EXPECT_TRUE(opt_process_ends(master, 2)) << "rank 0 still runs";
    EXPECT_NE(program.optimizerLog().find("NP=0 "), std::string::npos) << program.optimizerLog();
}

TEST(PruvexMpi, ALogThatCannotBeCopiedBackKeepsItsWorkerDirectory)
{
    OptimizerProgram program("quad");
    program.write("general.sh", "#!/bin/sh\nsleep 0.4\nprintf 'Zf0 2\\n' > \"$2.out\"\n");
    // A directory where rank 1's log would go, made as soon as its
    // process id is known.
    int blocked = 0;
    ProgramRun run = program.runCommand(opt_mpirun(3, opt_pruvex_mpi(), { "-general", "quad" }, true), "", 120,
                                        [&](pid_t) {
                                            if (blocked)
                                                return;
                                            blocked = opt_worker_pids(program.outputSoFar(), 3)[1];
                                            if (blocked)
                                                fs::create_directories(program.work() + "/" + worker_log(blocked) + "/in");
                                        });
    ASSERT_NE(blocked, 0) << run.out;
    EXPECT_NE(run.status, 0) << run.out;
    fs::path kept = worker_directory(program.work(), blocked);
    EXPECT_NE(run.out.find("[1,1]<stdout>:pruvex -- Cannot copy " + opt_host() + ".log to " + program.work() + "/"
                           + worker_log(blocked) + ", keeping ../tmp/pruvex" + std::to_string(blocked) + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(kept / (opt_host() + ".log")));
    // The other worker's log came back: 7 / 2 = 3.5 rounds to the even 4
    // for each, and rank 1 gives one back.
    int other = opt_worker_pids(run.out, 3)[2];
    EXPECT_EQ(opt_lines(program.read(worker_log(other))).size(), 4u);
    EXPECT_FALSE(fs::exists(worker_directory(program.work(), other)));
}

TEST(PruvexMpi, AMeasurementNoCandidateProducedFailsTheJob)
{
    // The master evaluates only the best once more, in the start
    // directory; what the workers measured it learns from them.
    const char* const warning = "Warning: no candidate produced measurement f";
    struct {
        const char* what;
        const char* script;
        int status;
    } cases[] = {
        { "empty output everywhere", "#!/bin/sh\n: > \"$2.out\"\n", 1 },
        { "f measured in the workers' directories alone",
          "#!/bin/sh\ncase \"$(pwd)\" in */tmp/pruvex*) echo 'Zf0 2' > \"$2.out\" ;; *) : > \"$2.out\" ;; esac\n", 0 },
    };
    for (const auto& c : cases) {
        OptimizerProgram program("quad");
        program.write("general.sh", c.script);
        ProgramRun run = program.runCommand(opt_mpirun(3, opt_pruvex_mpi(), { "-general", "quad" }, true));
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out;
        for (int rank = 0; rank <= 2; rank++) {
            std::vector<std::string> lines = opt_rank_lines(run.out, rank);
            bool warned = std::find(lines.begin(), lines.end(), warning) != lines.end();
            EXPECT_EQ(warned, rank == 0 && c.status == 1) << c.what << ", rank " << rank << "\n" << run.out;
        }
        // The workers' logs came back: the seven members.
        std::vector<int> pids = opt_worker_pids(run.out, 3);
        size_t lines = 0;
        for (int rank = 1; rank <= 2; rank++)
            lines += opt_lines(program.read(worker_log(pids[static_cast<size_t>(rank)]))).size();
        EXPECT_EQ(lines, 7u) << c.what;
    }
}

struct RefusalCase {
    const char* what;
    int np;
    const char* NP;          // the population, or null for the fixture's 7
    const char* script;      // general.sh, or null for the fixture's
    const char* directory;   // the start directory below the working one, or null
    const char* message;
    const char* F = nullptr; // the weight F, or null for the fixture's
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.what;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, EndsTheWholeJobInSeconds)
{
    const RefusalCase& c = GetParam();
    OptimizerProgram program("quad");
    if (c.NP)
        program.setting("quad.cfg", "number of parents NP", c.NP);
    if (c.script)
        program.write("general.sh", c.script);
    if (c.F)
        program.setting("quad.cfg", "weight F", c.F);
    std::string input = "quad";
    if (c.directory) {
        move_into(program, c.directory);
        input = std::string(c.directory) + "/quad";
    }
    auto started = std::chrono::steady_clock::now();
    ProgramRun run = program.runCommand(opt_mpirun(c.np, opt_pruvex_mpi(), { "-general", input }), "", 60);
    EXPECT_FALSE(run.timedOut) << run.out;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(PruvexMpi, Refusal,
    ::testing::Values(
        RefusalCase { "one process", 1, nullptr, nullptr, nullptr,
                      "\nAt least 2 processors are required to run this program\n\nExamples:\n          mpirun "
                      "-p4pg machines.txt pruvex-mpi -<simulator> <inputfile>\n          mpirun -np 2 pruvex-mpi "
                      "-<simulator> <inputfile>\n" },
        // Only the master checks the settings; its workers wait for a batch.
        RefusalCase { "a small population", 3, "6", nullptr, nullptr, "de36 - NP=6, should be > 6\n" },
        // Checked before the settings: NP 2 would be refused later.
        RefusalCase { "more workers than members", 4, "2", nullptr, nullptr,
                      "de36 - You cannot use more than 2 slave processes\n" },
        // The workers' directories ../tmp/pruvex<pid> would lie inside it.
        RefusalCase { "a start directory named tmp", 3, nullptr, nullptr, "tmp",
                      " lies inside the input directory\n" },
        // Every process reads the settings; none reads nan as 0.
        RefusalCase { "a weight that is no number", 3, nullptr, nullptr, nullptr, "de36 - F=nan, should be ex [0,2]\n",
                      "nan" },
        // A worker's evaluation fails: the master does not wait for it.
        RefusalCase { "a script that leaves no output", 3, nullptr, "#!/bin/sh\nexit 0\n", nullptr,
                      "auxfunc_measurefromlis - ProcessOutputFile -- Cannot open output file: " }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return opt_case_name(info.param.what); });

} // namespace
