/*
 * Lets tests run the optimiser and get back what it printed and how it ended. Within the test
 * process, opt_capture sends standard output to a file and swaps the exit function for one that
 * throws; OptimizerTest gives such calls a directory and fresh tables. OptimizerProgram instead
 * starts a program in a work directory, with fake simulators first on its PATH and in a process
 * group that is killed at a timeout. The /proc helpers show what is left of such a group. Captures
 * change state of the whole process, so they cannot run in parallel threads.
 */
#include "optimizer_testing.h"

#include "optimizer/auxfunc.h"
#include "optimizer/de36.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Not derived from std::exception, so a handler for that type in the called code lets it through
// to opt_capture.
struct OptTestExit {
    int status;
};

void opt_test_exit(int status)
{
    throw OptTestExit { status };
}

std::string opt_read_file(const std::string& path)
{
    // A file that cannot be opened gives an empty string; opt_process_stat counts on this to
    // notice that a process is gone.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

OptOutcome opt_capture(const std::function<void()>& call)
{
    OptOutcome outcome;
    char path[] = "/tmp/opt-capture-XXXXXX";
    int file = mkstemp(path);
    // Text still buffered from before belongs to the old standard output; without this flush it
    // would land in the capture file.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(file, STDOUT_FILENO);
    OptExitFunction previous = optExitFunction;
    optExitFunction = opt_test_exit;
    try {
        call();
    } catch (const OptTestExit& exit) {
        outcome.ended = true;
        outcome.status = exit.status;
    }
    optExitFunction = previous;
    // The buffer has to be emptied while standard output still points to the file; after the dup2
    // the captured text would go to the real output.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(file);
    outcome.out = opt_read_file(path);
    unlink(path);
    return outcome;
}

std::string opt_host()
{
    char host[65];
    if (HostNameStem(host, sizeof host) != 0)
        return "";
    return host;
}

std::vector<std::string> opt_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string opt_case_name(const std::string& what)
{
    std::string name = what;
    for (char& ch : name) {
        // isalnum is undefined for negative char values, hence the cast. GoogleTest takes only
        // letters, digits and underscores in the names of parameterised tests, so a/b-1 becomes
        // a_b_1.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

// Reads the number behind the first 'name:' in the line. A missing field gives NAN, which equals
// nothing, so a comparison with it fails instead of passing on a made-up number.
double opt_log_field(const std::string& line, const std::string& name)
{
    size_t at = line.find(name + ":");
    return at == std::string::npos ? NAN : std::stod(line.substr(at + name.size() + 1));
}

std::string opt_without_times(const std::string& log)
{
    std::string kept;
    for (const std::string& line : opt_lines(log)) {
        if (line.find("Optimsation started at") == std::string::npos
            && line.find("Ending optimization at") == std::string::npos
            && line.find("Duration") == std::string::npos)
            kept += line + "\n";
    }
    return kept;
}

void opt_measurement(int i, const char* name, int kind, double target, double value)
{
    std::snprintf(measurements[i].name, sizeof measurements[i].name, "%s", name);
    measurements[i].kind = kind;
    measurements[i].target = target;
    measurements[i].value = value;
}

OptMeasureVar& opt_extraction(int r, const char* label, const char* search, const char* valueText, bool defaultKey)
{
    OptMeasureVar& v = measureVars[r];
    std::snprintf(v.label, sizeof v.label, "%s", label);
    std::snprintf(v.search, sizeof v.search, "%s", search);
    std::snprintf(v.valueText, sizeof v.valueText, "%s", valueText);
    v.defaultKey = defaultKey;
    return v;
}

void OptimizerTest::SetUp()
{
    char here[4096];
    previous_ = getcwd(here, sizeof here) ? here : "/";
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // The tables are globals of the test process, so rows of an earlier test could still be in
    // them.
    InitializeReset();
}

void OptimizerTest::useSimulator(int id)
{
    SimulatorId = id;
    Wobj = 1;
    Wcon = 10;
}

void OptimizerTest::TearDown()
{
    SimulatorId = 0;
    if (chdir(previous_.c_str()) != 0)
        std::perror(previous_.c_str());
}

std::vector<std::string> OptimizerTest::logLines() const
{
    return opt_lines(read(opt_host() + ".log"));
}

// A fixture under examples/ comes from the source tree, others from the test decks; an empty name
// gives an empty work directory. The files are copied, so a run in the work directory leaves the
// fixture as it was.
OptimizerProgram::OptimizerProgram(const std::string& fixture)
{
    work_ = dir_.sub("work");
    fakes_ = dir_.sub("fakes");
    if (fixture.empty())
        return;
    std::string from = fixture.rfind("examples/", 0) == 0 ? std::string(ZN_SOURCE_DIR) + "/" + fixture
                                                          : std::string(ZN_TEST_DECKS) + "/optimizer/" + fixture;
    std::filesystem::copy(from, work_, std::filesystem::copy_options::recursive);
}

std::string OptimizerProgram::read(const std::string& name) const
{
    return opt_read_file(work_ + "/" + name);
}

void OptimizerProgram::write(const std::string& name, const std::string& content) const
{
    std::string path = work_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Replaces the first line that starts with prefix; later matches stay. The whole line goes,
// including a remark at its end. A prefix that matches nothing fails the test, so a changed
// fixture does not go unnoticed.
void OptimizerProgram::replaceLine(const std::string& name, const std::string& prefix, const std::string& line) const
{
    std::string text;
    bool done = false;
    for (const std::string& old : opt_lines(read(name))) {
        bool match = !done && old.compare(0, prefix.size(), prefix) == 0;
        text += (match ? line : old) + "\n";
        done = done || match;
    }
    ASSERT_TRUE(done) << "no line " << prefix << " in " << name;
    write(name, text);
}

void OptimizerProgram::setting(const std::string& name, const std::string& label, const std::string& value) const
{
    replaceLine(name, label + ":", label + ":" + value);
}

void OptimizerProgram::fakeProgram(const std::string& name, const std::string& script) const
{
    std::string path = fakes_ + "/" + name;
    std::ofstream(path, std::ios::binary) << script;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

void OptimizerProgram::useFake(const std::string& name) const
{
    std::string fixtures = std::string(ZN_TEST_DECKS) + "/optimizer/fakes/";
    for (const std::string& file : { name, std::string("bowl.awk") })
        std::filesystem::copy_file(fixtures + file, fakes_ + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
}

ProgramRun OptimizerProgram::run(const std::vector<std::string>& arguments, const std::string& extraPath,
                                 int timeoutSeconds, const std::function<void(pid_t)>& watch) const
{
    std::vector<std::string> command = { WPRUVEX_PATH };
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, extraPath, timeoutSeconds, watch);
}

std::string OptimizerProgram::outputSoFar() const
{
    return opt_read_file(dir_.path() + "/stdout.txt");
}

ProgramRun OptimizerProgram::runCommand(const std::vector<std::string>& command, const std::string& extraPath,
                                        int timeoutSeconds, const std::function<void(pid_t)>& watch) const
{
    ProgramRun result;
    std::string outPath = dir_.path() + "/stdout.txt";
    // The fakes come first and so hide a real program of the same name. With extraPath /x the
    // result is fakes:/x:/usr/bin:/bin. The environment is built anew, and only the three
    // sanitizer variables are taken over from the test.
    std::string path = fakes_ + ":" + (extraPath.empty() ? "" : extraPath + ":") + "/usr/bin:/bin";
    std::vector<std::string> environment = { "PATH=" + path, "HOME=" + dir_.path() };
    // Under MPI the leak checker ignores what the MPI libraries keep at
    // their end; it needs whole stacks, which only the slow unwinder
    // records. zarnell_c, which allocates much more, runs with the test's
    // own options, through a script first on PATH.
    bool mpi = command[0].find("mpirun") != std::string::npos;
    std::string script = "#!/bin/sh\n";
    for (const char* kept : { "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS" }) {
        std::string value = std::getenv(kept) ? std::getenv(kept) : "";
        // The script takes the value before the MPI options are added below; this order is what
        // gives zarnell_c the unchanged one.
        script += std::string(kept) + "='" + value + "'\nexport " + kept + "\n";
        if (mpi && std::string(kept) == "ASAN_OPTIONS")
            value += (value.empty() ? "" : ":") + std::string("fast_unwind_on_malloc=0");
        if (mpi && std::string(kept) == "LSAN_OPTIONS")
            value += (value.empty() ? "" : ":") + std::string("suppressions=" MPI_LEAK_SUPPRESSIONS ":print_suppressions=0");
        if (!value.empty())
            environment.push_back(std::string(kept) + "=" + value);
    }
    if (mpi)
        fakeProgram("zarnell_c", script + "exec '" + opt_zarnell_bin() + "/zarnell_c' \"$@\"\n");
    std::string program = command[0];
    pid_t child = fork();
    if (child == 0) {
        // Called in the child and again in the parent: whichever runs first makes the group, so it
        // exists before the program starts others and before a timeout signals it.
        setpgid(0, 0);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // _exit leaves out the exit handlers and stdio buffers copied from the test process. 126
        // and, after a failed execve, 127 follow the codes a shell uses for a command it cannot
        // run.
        if (chdir(work_.c_str()) != 0)
            _exit(126);
        // execve wants null-terminated arrays of writable strings. The pointers refer to the
        // strings in args and environment, which must not change from here on. command[0] has to
        // be a path, since execve does not search PATH.
        std::vector<std::string> args = command;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    setpgid(child, child);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int raw = 0;
    for (;;) {
        if (waitpid(child, &raw, WNOHANG) == child)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            // The negative number addresses the whole group, so simulators that the program
            // started in it go too. The waitpid that follows collects the child.
            kill(-child, SIGKILL);
            waitpid(child, &raw, 0);
            break;
        }
        if (watch)
            watch(child);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A death by signal is reported as a shell does: SIGKILL, signal 9, gives 128 + 9 = 137.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    result.out = opt_read_file(outPath);
    return result;
}

namespace {

// The state and process group fields of /proc/<pid>/stat (after the
// command in parentheses); false once the process is gone.
bool opt_process_stat(pid_t pid, char* state, pid_t* group)
{
    std::string text = opt_read_file("/proc/" + std::to_string(pid) + "/stat");
    // The command name may itself hold blanks and parentheses, so the last ) is the one that ends
    // it. In '12 (a) b) S 1 12' the fields start two characters after it, at S.
    size_t close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(text.substr(close + 2));
    long parent = 0;
    long processGroup = 0;
    fields >> *state >> parent >> processGroup;
    *group = static_cast<pid_t>(processGroup);
    return static_cast<bool>(fields);
}

} // namespace

pid_t opt_process_group(pid_t pid)
{
    char state = 0;
    pid_t group = 0;
    return opt_process_stat(pid, &state, &group) ? group : 0;
}

std::vector<pid_t> opt_group_members(pid_t group)
{
    std::vector<pid_t> members;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = static_cast<pid_t>(std::stol(name));
        char state = 0;
        pid_t processGroup = 0;
        // A zombie is dead and only waits to be collected, so it does not count. A process that
        // ends between the listing and the read is skipped, as its stat file is gone.
        if (opt_process_stat(pid, &state, &processGroup) && processGroup == group && state != 'Z' && state != 'X')
            members.push_back(pid);
    }
    return members;
}

std::vector<pid_t> opt_group_left(pid_t group, int seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<pid_t> members = opt_group_members(group);
    while (!members.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        members = opt_group_members(group);
    }
    return members;
}

// A pid that no longer exists and a zombie both count as ended; the second matters while the
// parent has not yet collected it.
bool opt_process_ends(pid_t pid, int seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        char state = 0;
        pid_t group = 0;
        if (!opt_process_stat(pid, &state, &group) || state == 'Z' || state == 'X')
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The shell waits for the second sleep while the first runs beside it, so killing the shell alone
// leaves processes behind. An ignored TERM is inherited by both sleeps. The >> lets several
// simulators add their pids to one file.
std::string opt_sleeping_simulator(const std::string& pidFile, bool ignoreTerm)
{
    return "#!/bin/sh\n" + std::string(ignoreTerm ? "trap '' TERM\n" : "") + "echo $$ >> '" + pidFile
        + "'\nsleep 300 &\nsleep 300\n";
}

// At the timeout the list is empty and not the few pids found so far, so a test need not compare
// the count again.
std::vector<pid_t> opt_wait_for_pids(const std::string& pidFile, size_t count, int seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        std::vector<pid_t> pids;
        for (const std::string& line : opt_lines(opt_read_file(pidFile)))
            pids.push_back(static_cast<pid_t>(std::stol(line)));
        if (pids.size() >= count)
            return pids;
        if (std::chrono::steady_clock::now() > deadline)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string opt_zarnell_bin()
{
    return ZARNELL_BIN_DIR;
}

std::string opt_wpruvex()
{
    return WPRUVEX_PATH;
}

std::string opt_pruvex_mpi()
{
    return PRUVEX_MPI_PATH;
}

std::string opt_wpruvex_mpi()
{
    return WPRUVEX_MPI_PATH;
}

// Options for mpirun have to stand before the program; what follows it is handed to the program.
// --oversubscribe allows more ranks than there are slots, and mpirun refuses to run as root
// without the extra option. opt_rank_lines needs tagOutput, as it finds lines by their tag.
std::vector<std::string> opt_mpirun(int np, const std::string& program, const std::vector<std::string>& arguments,
                                    bool tagOutput)
{
    std::vector<std::string> command = { "/usr/bin/mpirun", "--oversubscribe" };
    if (geteuid() == 0)
        command.push_back("--allow-run-as-root");
    if (tagOutput)
        command.push_back("--tag-output");
    command.insert(command.end(), { "-np", std::to_string(np), program });
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::vector<std::string> opt_rank_lines(const std::string& out, int rank)
{
    std::string tag = "[1," + std::to_string(rank) + "]<stdout>:";
    std::vector<std::string> lines;
    for (const std::string& line : opt_lines(out)) {
        size_t at = line.find(tag);
        if (at != std::string::npos)
            lines.push_back(line.substr(at + tag.size()));
    }
    return lines;
}

// The vector is indexed by rank. Entry 0 stays 0, as does that of a rank that printed no such
// line. 'new directory ../tmp/pruvex41' gives 41, and a later line of the same rank replaces an
// earlier one.
std::vector<int> opt_worker_pids(const std::string& out, int np)
{
    std::vector<int> pids(static_cast<size_t>(np), 0);
    const std::string prefix = "new directory ../tmp/pruvex";
    for (int rank = 1; rank < np; rank++) {
        for (const std::string& line : opt_rank_lines(out, rank)) {
            if (line.rfind(prefix, 0) == 0)
                pids[static_cast<size_t>(rank)] = std::stoi(line.substr(prefix.size()));
        }
    }
    return pids;
}
