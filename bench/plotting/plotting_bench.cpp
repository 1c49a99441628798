// Plotting a long transient: the RC step (1 k into 1 uF) run with
// "tran 1u 200m", about 200,000 points, inside this process; then, each the
// least of several runs:
//   hardcopy   PostScript of v(2): seconds, bytes per point, the longest
//              path (segments between "newpath" and "stroke");
//   wrdata     two "% e" columns per row: seconds, microseconds per number;
// and the outside programs on the same data for reference: gnuplot drawing
// g.data into EPS, and ghostscript rendering both EPS files at 72 dpi.
//
// Usage: plotting_bench [--runs N] [--points tran1u|tran10u]
#include "frontend/plotting/display.h"
#include "frontend/plotting/plotting.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/siminterface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Drives the simulator's front end inside this process with control-language lines, times them,
// then starts gnuplot and gs on the files those lines left in one temporary directory. Descriptors
// 1 and 2 point at /dev/null from the set-up until the last in-process command, so the report has
// to wait until they are restored. The order of steps matters: hardcopy leaves out.ps, the gnuplot
// command leaves g.plt and its data, and only the outside gnuplot turns these into the g.eps that
// the second gs call reads.
extern char** environ;

namespace {

// The steady clock is used because it cannot jump when the system time is adjusted during a run.
double bench_seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One command line of the control language, timed.
double bench_command(const std::string& line)
{
    auto start = std::chrono::steady_clock::now();
    cp_evloop(line.c_str());
    return bench_seconds(start);
}

// An outside program, its output thrown away, timed; -1 when it failed.
double bench_program(const std::vector<std::string>& arguments, const std::string& workdir)
{
    std::vector<char*> argv;
    // The pointers borrow the storage of the argument strings, which must therefore stay unchanged
    // until the spawn.
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string cwd = workdir;
    // The measured time covers process start, the program's work and the wait for its end.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char saved[4096];
    // The child inherits the working directory, so this process moves to workdir just for the
    // spawn; relative names such as g.plt and out.ps then resolve there.
    if (!getcwd(saved, sizeof saved) || chdir(cwd.c_str()) != 0)
        return -1;
    // The program is looked up in this process's PATH, and failure comes back as the return value,
    // not through errno.
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    if (chdir(saved) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    if (error)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = bench_seconds(start);
    // A program killed by a signal or ending with a nonzero status gives -1, never a time.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::string bench_read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The most segments (moveto and lineto) of one path.
int bench_longest_path(const std::string& ps)
{
    int longest = 0;
    int count = 0;
    std::istringstream in(ps);
    for (std::string line; std::getline(in, line);) {
        // Either word closes the running count, so a path replaced by a new one without a stroke
        // is still measured. A newpath, one moveto, three lineto and a stroke give 4.
        if (line == "newpath" || line == "stroke") {
            longest = std::max(longest, count);
            count = 0;
        } else if (line.size() > 7 && (line.compare(line.size() - 6, 6, "moveto") == 0 ||
                                       line.compare(line.size() - 6, 6, "lineto") == 0)) {
            count++;
        }
    }
    // Takes in a last path that no stroke ended.
    return std::max(longest, count);
}

// The list must not be empty, since the iterator is dereferenced unchecked; main keeps runs at 1
// or more.
double bench_least(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::string step = "1u";
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--points") == 0 && i + 1 < argc)
            step = std::strcmp(argv[++i], "tran10u") == 0 ? "10u" : "1u";
    }
    // mkdtemp replaces the X's in place, so this must be a writable array, and dir points into it.
    char dirTemplate[] = "/tmp/plotting_bench_XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string work = dir;

    cp_install_hooks();
    plotting_install();
    cp_lexer_init();
    SIMinit();
    vec_init();
    cp_interactive_input = 0;
    // The run's own messages go to /dev/null with the commands' output.
    FILE* quiet = std::fopen("/dev/null", "w");
    // The front end's own streams are redirected here, and the process's descriptors below, which
    // also catches code that prints straight to stdout or stderr.
    cp_cur_out = cp_std_out = quiet;
    cp_cur_err = cp_std_err = quiet;
    // Flushed before the switch, or text still buffered would end up in /dev/null.
    std::fflush(stdout);
    int savedStdout = dup(STDOUT_FILENO);
    int savedStderr = dup(STDERR_FILENO);
    dup2(fileno(quiet), STDOUT_FILENO);
    dup2(fileno(quiet), STDERR_FILENO);
    // The time constant is 1k * 1u = 1 ms and the pulse stays high for 1 s, so the 200 ms run sees
    // one rising step only. A 1u step gives about 200,000 points, 10u about 20,000.
    const std::string deck = "rc step\nV1 1 0 pulse(0 1 0 1n 1n 1 2)\nR1 1 2 1k\nC1 2 0 1u\n.tran " + step +
                             " 200m\n.end\n";
    FILE* in = std::tmpfile();
    std::fputs(deck.c_str(), in);
    // Writing left the position at the end, where a reader would find nothing.
    std::rewind(in);
    inp_source_deck(in, false, nullptr);

    auto runStart = std::chrono::steady_clock::now();
    cp_evloop("run");
    const double runSeconds = bench_seconds(runStart);
    // The scale of the current plot is the time vector, and its length is the number of points. A
    // missing plot or scale counts as 0 points and ends the program below.
    const vec_record* time = plot_cur && plot_cur->pl_scalevec ? plot_cur->pl_scalevec : nullptr;
    const int points = time ? time->vr_length : 0;
    if (points < 2) {
        // Without this the message would go to /dev/null.
        dup2(savedStderr, STDERR_FILENO);
        std::fprintf(stderr, "the run made no points\n");
        return 1;
    }

    std::vector<double> hardcopy, wrdata;
    for (int r = 0; r < runs; r++) {
        hardcopy.push_back(bench_command("hardcopy " + work + "/out.ps v(2)"));
        wrdata.push_back(bench_command("wrdata " + work + "/w v(2)"));
    }
    // gnuplot's files, without starting it: PATH names an empty directory.
    const char* path = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    std::string savedPath = path ? path : "/usr/bin:/bin";
    setenv("PATH", work.c_str(), 1);
    cp_evloop(("gnuplot " + work + "/g v(2)").c_str());
    // Must come before bench_program, which finds gnuplot and gs through PATH.
    setenv("PATH", savedPath.c_str(), 1);
    // Pushes buffered command output into /dev/null before stdout becomes visible again.
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    dup2(savedStderr, STDERR_FILENO);

    std::vector<double> gnuplot, gsOurs, gsTheirs;
    for (int r = 0; r < std::min(runs, 3); r++) {
        gnuplot.push_back(bench_program({ "gnuplot", "g.plt" }, work));
        gsOurs.push_back(bench_program({ "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72",
                                         "-sDEVICE=png16m", "-sOutputFile=ours.png", "out.ps" },
                                       work));
        gsTheirs.push_back(bench_program({ "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72",
                                           "-sDEVICE=png16m", "-sOutputFile=theirs.png", "g.eps" },
                                         work));
    }

    const std::string ps = bench_read(work + "/out.ps");
    const std::string data = bench_read(work + "/w.data");
    const std::string eps = bench_read(work + "/g.eps");
    struct rusage usage {};
    // Covers this process alone; the memory of gnuplot and gs is not included.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("points %d (tran %s 200m, run %.2f s)\n", points, step.c_str(), runSeconds);
    std::printf("hardcopy  %.4f s  %zu bytes (%.2f bytes per point), longest path %d segments\n",
                bench_least(hardcopy), ps.size(), static_cast<double>(ps.size()) / points,
                bench_longest_path(ps));
    // Each point is a row of two numbers, time and value: 0.08 s for 200,000 points is 0.08 /
    // 400,000 = 0.2 us per number.
    std::printf("wrdata    %.4f s  %zu bytes, %.3f us per number\n", bench_least(wrdata), data.size(),
                bench_least(wrdata) / (2.0 * points) * 1e6);
    std::printf("gnuplot   %.4f s  to %zu bytes of EPS\n", bench_least(gnuplot), eps.size());
    std::printf("gs        %.4f s on ours, %.4f s on gnuplot's\n", bench_least(gsOurs), bench_least(gsTheirs));
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024.
    std::printf("peak memory %.1f MB; least of %d runs (3 for the outside programs)\n", usage.ru_maxrss / 1024.0,
                runs);
    std::string clean = "rm -rf '" + work + "'";
    if (std::system(clean.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", work.c_str());
    return 0;
}
