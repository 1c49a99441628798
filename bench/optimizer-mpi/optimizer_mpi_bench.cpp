// The MPI optimizer's speed-up over the serial one: the same search, run by
// wpruvex and by pruvex-mpi with 1, 2, 4 and 8 workers (mpirun -np 2, 3, 5,
// 9), on a zarnell_c deck of about 0.3 s per candidate: a 40-stage RC
// ladder driven by a pulse, 30 us of transient, its mean output fitted to
// 0.05 V by the first resistor and the load.
//
// NP 32, genmax 5, seed 1 and a cvarmin too small to stop the search: six
// batches of 32 candidates and the best evaluated again, 193 evaluations in
// every case, of which those outside the search box run no zarnell_c (the
// "runs" column counts the result-log lines of all processes). Each case
// runs in a fresh directory; the
// optimizer logs must agree (the same search), and the figure is the least
// wall time of the repeats, with the processor time of the whole job (all
// its processes and their children) beside it: a master that spun while
// it waited would show there.
//
// Usage: optimizer_mpi_bench [--repeats N] [--workers 1,2,4,8]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const benchConfig = "#Optimization Flow#\nAlter:no\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n"
                                "# Parameters #\nR1:#R1#:1k:100:10k:LOG_DOUBLE:OPT\nR2:#R2#:10k:1k:1meg:LOG_DOUBLE:OPT\n\n"
                                "# Measurements #\nmean:n40:EQ:0.05\n\n"
                                "#DE#\nstrategy:7\ngenmax:5\nrefresh:10\nNP:32\nF:0.8\nCR:0.9\nseed:1\n"
                                "cvarmin:1e-300\nWobj:1\nWcon:10\n";
const char* const benchCommands = "# Commands #\n.control\ntran 1n 30u\nlet #SYMBOL# = mean(v(#NODE#))\n"
                                  "print #SYMBOL#\n.endc\n";

std::string bench_circuit()
{
    std::string text = "rc ladder\nV1 in 0 PULSE(0 1 0 1n 1n 5u 10u)\nR0 in n1 #R1#\n";
    char line[96];
    for (int k = 1; k < 40; k++) {
        std::snprintf(line, sizeof line, "C%d n%d 0 10p\nR%d n%d n%d 1k\n", k, k, k, k, k + 1);
        text += line;
    }
    text += "C40 n40 0 10p\nRl n40 0 #R2#\n.end\n";
    return text;
}

void bench_write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string bench_read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The optimizer log without its time lines.
std::string bench_search(const fs::path& log)
{
    std::istringstream in(bench_read(log));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (line.find("started at") == std::string::npos && line.find("Ending optimization") == std::string::npos
            && line.find("Duration") == std::string::npos)
            kept += line + "\n";
    }
    return kept;
}

struct BenchRun {
    int status = -1;
    double wall = 0;
    double cpu = 0;  // of the process and every child it waited for
};

// Runs the command in the directory, its output to /dev/null.
BenchRun bench_spawn(const std::vector<std::string>& arguments, const fs::path& directory)
{
    BenchRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    fs::path previous = fs::current_path();
    fs::current_path(directory);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return run;
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The command line of a case: 0 workers is wpruvex.
std::vector<std::string> bench_command(int workers)
{
    if (workers == 0)
        return { WPRUVEX_PATH, "-zarnell", "ladder" };
    std::vector<std::string> command = { "/usr/bin/mpirun", "--oversubscribe" };
    if (geteuid() == 0)
        command.push_back("--allow-run-as-root");
    command.insert(command.end(), { "--mca", "mpi_yield_when_idle", "1", "-np", std::to_string(workers + 1),
                                    PRUVEX_MPI_PATH, "-zarnell", "ladder" });
    return command;
}

// The result sets of a case: the lines of every result log
// (<host>.log, <host>_<pid>.log) in its directory.
int bench_result_lines(const fs::path& directory)
{
    int lines = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename();
        if (name == "pruvex.log" || entry.path().extension() != ".log")
            continue;
        std::istringstream in(bench_read(entry.path()));
        for (std::string line; std::getline(in, line);)
            lines += !line.empty() && (line[0] == '+' || line[0] == '-');
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    int repeats = 1;
    std::vector<int> workers = { 1, 2, 4, 8 };
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repeats") == 0) {
            repeats = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--workers") == 0) {
            workers.clear();
            std::istringstream list(argv[i + 1]);
            for (std::string item; std::getline(list, item, ',');)
                workers.push_back(std::clamp(std::atoi(item.c_str()), 1, 32));
        }
    }
    workers.insert(workers.begin(), 0);
    // zarnell_c from this build tree, first on PATH.
    std::string bin = fs::path(ZARNELL_C_PATH).parent_path();
    std::string path = bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    char pattern[] = "/tmp/optimizer-mpi-bench-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root) {
        std::perror("mkdtemp");
        return 1;
    }
    std::printf("NP 32, genmax 5: 193 evaluations per case; least wall time of %d\n", repeats);
    std::printf("%-12s %6s %10s %10s %9s %8s\n", "case", "runs", "wall s", "cpu s", "speed-up", "search");
    double serial = 0;
    std::string reference;
    for (int w : workers) {
        BenchRun best;
        best.wall = 1e30;
        std::string search;
        int runs = 0;
        for (int r = 0; r < repeats; r++) {
            fs::path work = fs::path(root) / (std::to_string(w) + "-" + std::to_string(r)) / "work";
            bench_write(work / "ladder.sp", bench_circuit());
            bench_write(work / "ladder.cfg", benchConfig);
            bench_write(work / "extract" / "mean", benchCommands);
            BenchRun run = bench_spawn(bench_command(w), work);
            if (run.status != 0) {
                std::printf("%d workers: the run ended with %d\n", w, run.status);
                return 1;
            }
            if (run.wall < best.wall)
                best = run;
            search = bench_search(work / "pruvex.log");
            runs = bench_result_lines(work);
        }
        if (w == 0) {
            serial = best.wall;
            reference = search;
        }
        std::string name = w == 0 ? "wpruvex" : "np " + std::to_string(w + 1);
        std::printf("%-12s %6d %10.2f %10.2f %9.2f %8s\n", name.c_str(), runs, best.wall, best.cpu, serial / best.wall,
                    search == reference ? "same" : "DIFFERS");
        std::fflush(stdout);
    }
    fs::remove_all(root);
    return 0;
}
