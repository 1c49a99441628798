// Test helpers of the optimizer:
//   1. opt_capture runs a call that may end the optimizer (every error
//      does), with standard output captured, and says how it ended;
//   2. OptimizerTest gives a test a fresh working directory, empty tables
//      and a chosen simulator;
//   3. OptimizerProgram copies a fixture directory of tests/decks/optimizer,
//      edits its files and runs wpruvex in it, with fake simulators or
//      the real zarnell_c first on PATH, or pruvex-mpi and wpruvex-mpi
//      under mpirun.
#pragma once

#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct OptOutcome {
    std::string out;     // what the call printed on standard output
    bool ended = false;  // it ended the program
    int status = 0;      // with this exit status
};
OptOutcome opt_capture(const std::function<void()>& call);

// The host-name stem that names the optimizer's work files.
std::string opt_host();

// The lines of a text, without their newlines.
std::vector<std::string> opt_lines(const std::string& text);

// A parameterised test's name from its case's description: every
// character that is no letter or digit becomes "_".
std::string opt_case_name(const std::string& what);

// The value of a "name:value:" field of a result-log line; NaN without it.
double opt_log_field(const std::string& line, const std::string& name);

// An optimizer log without its two time lines.
std::string opt_without_times(const std::string& log);

struct OptMeasureVar;

// Measurement row i (its name with the index) and extraction row r, set
// directly.
void opt_measurement(int i, const char* name, int kind, double target = 0, double value = 0);
OptMeasureVar& opt_extraction(int r, const char* label, const char* search, const char* valueText = "",
                              bool defaultKey = false);

class OptimizerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The simulator chosen, and the cost weights Wobj 1 and Wcon 10.
    void useSimulator(int id);
    void write(const std::string& name, const std::string& content) { dir.write(name, content); }
    std::string read(const std::string& name) const { return dir.read(name); }
    // The lines of the result log <host>.log.
    std::vector<std::string> logLines() const;
    TempDir dir;

private:
    std::string previous_;
};

struct ProgramRun {
    std::string out;
    int status = -1;  // exit status, or 128 + signal number
    bool timedOut = false;
};

class OptimizerProgram {
public:
    // A copy of tests/decks/optimizer/<fixture>, or of the sample
    // examples/optimizer/<name> given so (nothing for "").
    explicit OptimizerProgram(const std::string& fixture);
    const std::string& work() const { return work_; }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& content) const;
    // The first line of the file that begins with prefix becomes line.
    void replaceLine(const std::string& name, const std::string& prefix, const std::string& line) const;
    // A "#DE#" or other "label:value" line's value.
    void setting(const std::string& name, const std::string& label, const std::string& value) const;
    // An executable script in the fake simulators' directory, which
    // runs put first on PATH.
    void fakeProgram(const std::string& name, const std::string& script) const;
    // The fake simulator of tests/decks/optimizer/fakes with that name.
    void useFake(const std::string& name) const;
    // Runs wpruvex with the arguments in the working directory. PATH is the
    // fakes' directory, then extraPath when given, then /usr/bin:/bin.
    // watch, when given, is called about every 20 ms with the child's
    // process id (the child leads a process group of its own).
    ProgramRun run(const std::vector<std::string>& arguments, const std::string& extraPath = "",
                   int timeoutSeconds = 120, const std::function<void(pid_t)>& watch = nullptr) const;
    // The same for a whole command line: program first.
    ProgramRun runCommand(const std::vector<std::string>& command, const std::string& extraPath = "",
                          int timeoutSeconds = 120, const std::function<void(pid_t)>& watch = nullptr) const;
    // What the running program has printed so far.
    std::string outputSoFar() const;
    // The lines of the result log and of pruvex.log.
    std::vector<std::string> logLines() const { return opt_lines(read(opt_host() + ".log")); }
    std::string optimizerLog() const { return read("pruvex.log"); }

private:
    TempDir dir_;
    std::string work_;
    std::string fakes_;
};

// The process group of a process, 0 once it is gone.
pid_t opt_process_group(pid_t pid);

// The processes of a group that still run (zombies left out).
std::vector<pid_t> opt_group_members(pid_t group);

// Waits up to the seconds for a group to have no running process left;
// the processes still running then.
std::vector<pid_t> opt_group_left(pid_t group, int seconds);

// Waits up to the seconds for a process to end (a zombie has ended);
// whether it did.
bool opt_process_ends(pid_t pid, int seconds);

// A fake simulator script: it appends its process id to the file at the
// path, starts a background sleep and sleeps itself (five minutes each);
// with ignoreTerm it ignores SIGTERM, and so do its sleeps.
std::string opt_sleeping_simulator(const std::string& pidFile, bool ignoreTerm = false);

// The process ids in such a file, once it holds count of them; empty when
// it does not within the seconds.
std::vector<pid_t> opt_wait_for_pids(const std::string& pidFile, size_t count, int seconds);

// The directory of the zarnell_c built in this tree.
std::string opt_zarnell_bin();

// The serial program built in this tree.
std::string opt_wpruvex();

// The parallel programs built in this tree.
std::string opt_pruvex_mpi();
std::string opt_wpruvex_mpi();

// The command line of an MPI job of np processes of program with the
// arguments: more processes than cores allowed, as root too, and each
// output line tagged with its rank when tagOutput is set.
std::vector<std::string> opt_mpirun(int np, const std::string& program, const std::vector<std::string>& arguments,
                                    bool tagOutput = false);

// Output tagged by mpirun: the lines of one rank, without their tags.
std::vector<std::string> opt_rank_lines(const std::string& out, int rank);

// The worker ranks' process ids, from their "new directory ../tmp/pruvex<pid>"
// lines in tagged output (rank -> pid; rank 0, the master, has none).
std::vector<int> opt_worker_pids(const std::string& out, int np);
