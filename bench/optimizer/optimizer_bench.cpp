// The optimizer's overhead per candidate: the wall time of a wpruvex run
// divided by its evaluations, less the time of the simulator's own command
// line started the same way (/bin/sh -c, standard input /dev/null) as
// often in a loop. What is left is writing the deck, moving the old output
// aside, reading the output, costing and logging.
//
// Both wall time and processor time (user and system, of the processes and
// their children, from wait4) are shown: the machine's other load moves
// the first more than the second.
//
// Cases:
//   script    the general simulator, a one-line script that writes its key;
//   zarnell   zarnell_c on a divider "op" deck with one measurement.
// Each run is genmax 0 with NP candidates (NP + 1 evaluations with the
// final one); runs and loops alternate, and each figure is the least of
// the repeats.
//
// Usage: optimizer_bench [--repeats N] [--np N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct BenchCase {
    const char* name;
    const char* simulator;
    const char* circuitName;
    const char* circuit;
    const char* commands;     // of extract/v
    const char* script;       // general.sh, or null
    const char* commandLine;  // the simulator's own line, %s the host stem
};

// name, simulator, circuit file, circuit, commands, script, command line
const BenchCase benchCases[] = {
    { "script", "general", "bench.txt", "bench\nR2 #R2#\n", "# Commands #\n",
      "echo 'Zv0 1' > \"$2.out\"\n", "./general.sh '%s' '%s'" },
    { "zarnell", "zarnell", "bench.sp", "divider\nV1 in 0 DC 1\nR1 in out 1k\nR2 out 0 #R2#\n.end\n",
      "# Commands #\n.control\nop\nlet #SYMBOL# = v(#NODE#)\nprint #SYMBOL#\n.endc\n", nullptr,
      "zarnell_c -o '%s'.out '%s'.sp > /dev/null 2>&1" },
};
static_assert(sizeof benchCases / sizeof benchCases[0] == 2);

double bench_now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void bench_write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs argv in the directory with standard input and output on /dev/null;
// the exit status. Its processor time is added to *cpu.
int bench_spawn(const std::vector<std::string>& arguments, const std::string& directory, double* cpu)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    pid_t child = 0;
    int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    *cpu += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string bench_host()
{
    char name[65] = {};
    gethostname(name, 64);
    if (char* dot = std::strchr(name, '.'))
        *dot = '\0';
    return name;
}

void bench_case(const BenchCase& c, const std::string& root, int NP, int repeats)
{
    std::string work = root + "/" + c.name;
    bench_write(work + "/" + c.circuitName, c.circuit);
    bench_write(work + "/extract/v", c.commands);
    bench_write(work + "/bench.cfg",
                "#Optimization Flow#\nAlter:no\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n"
                "# Parameters #\nR2:#R2#:1k:100:10k:LOG_DOUBLE:OPT\n\n# Measurements #\nv:out:MIN:0\n\n"
                "#DE#\nstrategy:7\ngenmax:0\nrefresh:10\nNP:" + std::to_string(NP) +
                "\nF:0.8\nCR:0.9\nseed:1\ncvarmin:1e-14\nWobj:1\nWcon:10\n");
    if (c.script) {
        bench_write(work + "/general.sh", std::string("#!/bin/sh\n") + c.script);
        std::filesystem::permissions(work + "/general.sh", std::filesystem::perms::owner_all);
    }
    int evaluations = NP + 1;
    char line[512];
    std::string host = bench_host();
    std::snprintf(line, sizeof line, c.commandLine, host.c_str(), host.c_str());
    double run = 1e30, runCpu = 1e30, loop = 1e30, loopCpu = 1e30;
    for (int r = 0; r < repeats; r++) {
        double cpu = 0;
        double start = bench_now();
        int status = bench_spawn({ WPRUVEX_PATH, std::string("-") + c.simulator, "bench" }, work, &cpu);
        run = std::min(run, bench_now() - start);
        runCpu = std::min(runCpu, cpu);
        if (status != 0) {
            std::printf("%s: wpruvex ended with %d\n", c.name, status);
            return;
        }
        cpu = 0;
        start = bench_now();
        for (int k = 0; k < evaluations; k++)
            bench_spawn({ "/bin/sh", "-c", line }, work, &cpu);
        loop = std::min(loop, bench_now() - start);
        loopCpu = std::min(loopCpu, cpu);
    }
    auto per = [&](double seconds) { return 1e3 * seconds / evaluations; };
    std::printf("%-8s %5d  %8.3f %8.3f %8.3f   %8.3f %8.3f %8.3f\n", c.name, evaluations, per(run), per(loop),
                per(run - loop), per(runCpu), per(loopCpu), per(runCpu - loopCpu));
}

} // namespace

int main(int argc, char** argv)
{
    int repeats = 5;
    int NP = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repeats") == 0)
            repeats = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--np") == 0)
            NP = std::clamp(std::atoi(argv[i + 1]), 7, 500);
    }
    // zarnell_c from this build tree, first on PATH.
    std::string bin = std::filesystem::path(ZARNELL_C_PATH).parent_path();
    std::string path = bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    char pattern[] = "/tmp/optimizer-bench-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root) {
        std::perror("mkdtemp");
        return 1;
    }
    std::printf("least of %d runs; ms per evaluation\n", repeats);
    std::printf("%-8s %5s  %-26s   %-26s\n", "", "", "wall time", "processor time");
    std::printf("%-8s %5s  %8s %8s %8s   %8s %8s %8s\n", "case", "evals", "wpruvex", "alone", "overhead", "wpruvex",
                "alone", "overhead");
    for (const BenchCase& c : benchCases)
        bench_case(c, root, NP, repeats);
    std::filesystem::remove_all(root);
    return 0;
}
