// Batch runs of zarnell_c on generated decks (batch_decks.h lists them):
// wall and CPU time, accepted and rejected time points, Newton iterations,
// fill-ins, peak resident memory, and where the printed waveform crosses
// its level.
//
// The last-but-one column is the time per unknown and Newton iteration
// (per unknown and frequency point for the AC case), in ns: the wall time
// over the deck's unknowns (node voltages and branch currents, as the case
// knows them) times the iterations. The last one is the first rising
// crossing of the printed node through the case's level (linear
// interpolation between printed points); for the rings the last one and
// the period: the mean spacing of the rising crossings after the first
// tenth of the run.
//
// The ladders, meshes, the diode chain and the tiny deck carry ".print
// <analysis> @accept @totiter": the two circuit statistics become columns
// of the printed report, and the last row of that table holds their final
// values. The transistor decks carry ".options acct": the counts come from
// the statistics it prints. The rows of the run's last plot come from its
// "No. of Data Rows" line.
//
// Each run is a child process (posix_spawn); its peak resident size and
// its CPU time (user and system) come from wait4's resource usage. A run
// is killed after the time limit.
//
// Usage: batch_bench [--quick] [--transistors] [--timeout SECONDS] [--threads N]
//                    [--case NAME[:N]] [--deck NAME[:N] FILE] [program]
//   --quick        the small sizes only (ladder 1e3 and 4e3, mesh 80, tiny,
//                  diodes 1e3, acladder 300)
//   --transistors  the transistor circuits and the 4,000-section ladder
//                  (chains, rtl, ring, b3chains, b3ring, ladder:4000)
//   --case         one case, e.g. --case ladder:4000, --case b3ring or --case tiny
//   --threads      ".options num_threads=N" in every deck (the thread count
//                  of the BSIM loads)
//   --deck         writes the case's deck to FILE and exits (gnucap_bench.sh
//                  runs the same text through gnucap)
#include "batch_decks.h"

#include <chrono>
#include <csignal>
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
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct BenchResult {
    double seconds = 0;
    double cpuSeconds = 0;   // user and system time of the child
    int rows = -1;           // "No. of Data Rows" of the run's last plot
    double accepted = -1;    // @accept at the last row, or the statistics'
    double iterations = -1;  // @totiter at the last row, or the statistics'
    double rejected = -1;    // from the statistics (".options acct")
    double fillins = -1;     // from the statistics
    double crossing = -1;    // first rising crossing of the printed node
    double period = -1;      // the rings' period
    double peakMb = 0;
    int status = -1;
    bool timedOut = false;
};

// The value after "key" on a line that holds it, or -1.
double bench_statistic(const std::string& line, const char* key)
{
    size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::strtod(line.c_str() + at + std::strlen(key), nullptr);
}

// The rising crossings through level of the (time, value) rows: the
// first one, or for a ring the last one and the mean spacing of those
// after `from`; -1 where there are too few.
void bench_crossings(const std::vector<std::pair<double, double>>& rows, double level, double from, bool ring,
                     BenchResult* result)
{
    std::vector<double> times;
    for (size_t i = 1; i < rows.size(); i++) {
        const auto& [t0, v0] = rows[i - 1];
        const auto& [t1, v1] = rows[i];
        if (v0 < level && v1 >= level)
            times.push_back(t0 + (level - v0) * (t1 - t0) / (v1 - v0));
    }
    if (!times.empty())
        result->crossing = ring ? times.back() : times.front();
    if (!ring)
        return;
    std::vector<double> late;
    for (double t : times)
        if (t > from)
            late.push_back(t);
    if (late.size() >= 2)
        result->period = (late.back() - late.front()) / static_cast<double>(late.size() - 1);
}

// The run's "No. of Data Rows", the statistics ".options acct" printed,
// the last two values of the last row of the last table (@accept,
// @totiter) and the crossings of the first table's first column.
void bench_read_output(const std::string& outputFile, const BenchCase& c, BenchResult* result)
{
    std::ifstream in(outputFile);
    std::string line;
    std::string lastRow;
    bool inTable = false;
    std::string firstHeading;
    bool inFirst = false;
    std::vector<std::pair<double, double>> wave;
    double accepted = -1;
    double iterations = -1;
    const std::string key = "No. of Data Rows : ";
    while (std::getline(in, line)) {
        size_t at = line.find(key);
        if (at != std::string::npos)
            result->rows = std::atoi(line.c_str() + at + key.size());
        for (auto [name, place] : { std::pair { "Rejected timepoints = ", &result->rejected },
                                    std::pair { "Circuit fill-in non-zeroes = ", &result->fillins },
                                    std::pair { "Accepted timepoints = ", &accepted },
                                    std::pair { "Total iterations = ", &iterations } }) {
            double value = bench_statistic(line, name);
            if (value >= 0)
                *place = value;
        }
        if (line.rfind("Index   ", 0) == 0) {
            // A page of the first table repeats its heading.
            inTable = true;
            if (firstHeading.empty())
                firstHeading = line;
            inFirst = line == firstHeading;
            continue;
        }
        if (inTable && !line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('\t') != std::string::npos) {
            lastRow = line;
            double t = 0;
            double v = 0;
            if (inFirst && std::sscanf(line.c_str(), "%*d %lf %lf", &t, &v) == 2)
                wave.emplace_back(t, v);
        } else if (inTable && line.empty()) {
            inTable = false;
        }
    }
    std::vector<double> values;
    std::istringstream row(lastRow);
    std::string field;
    while (std::getline(row, field, '\t')) {
        if (!field.empty())
            values.push_back(std::strtod(field.c_str(), nullptr));
    }
    if (accepted >= 0) {
        result->accepted = accepted;
        result->iterations = iterations;
    } else if (values.size() >= 3) {
        result->accepted = values[values.size() - 2];
        result->iterations = values[values.size() - 1];
    }
    if (!wave.empty() && !bench_printed_node(c).empty())
        bench_crossings(wave, bench_crossing_level(c), 0.1 * wave.back().first,
                        c.kind == "ring" || c.kind == "b3ring", result);
}

BenchResult bench_run(const char* program, const std::string& deck, const BenchCase& c, int timeoutSeconds)
{
    BenchResult result;
    std::string output = deck + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char* childArgv[] = { const_cast<char*>(program), const_cast<char*>("-b"), const_cast<char*>("-n"),
                          const_cast<char*>(deck.c_str()), nullptr };
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, &actions, nullptr, childArgv, environ) != 0) {
        std::perror(program);
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    for (;;) {
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > timeoutSeconds && !result.timedOut) {
            kill(child, SIGKILL);
            result.timedOut = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(elapsed < 1 ? 200 : 5000));
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + 1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    result.peakMb = usage.ru_maxrss / 1024.0;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    bench_read_output(output, c, &result);
    std::remove(output.c_str());
    return result;
}

std::string bench_number(double x)
{
    if (x < 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", x);
    return text;
}

// A time with six digits, "-" when there is none.
std::string bench_time(double x)
{
    if (x < 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// Nanoseconds per unknown and iteration (frequency point for the AC case),
// with one decimal; "-" when the run gave no count.
std::string bench_per_unknown(const BenchCase& c, const BenchResult& r)
{
    double iterations = c.kind == "acladder" ? r.rows : r.iterations;
    if (iterations <= 0 || r.status != 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", r.seconds * 1e9 / (static_cast<double>(bench_unknowns(c)) * iterations));
    return text;
}

// NAME or NAME:N; the kind's default size without N.
BenchCase bench_parse_case(const std::string& spec)
{
    size_t colon = spec.find(':');
    std::string kind = spec.substr(0, colon);
    return { kind, colon == std::string::npos ? bench_default_size(kind) : std::atoi(spec.c_str() + colon + 1) };
}

// The deck of a case, with the thread count's option after the title
// when one is asked.
std::string bench_deck_with_threads(const BenchCase& c, int threads)
{
    std::string text = bench_deck_text(c);
    if (threads > 0)
        text.insert(text.find('\n') + 1, ".options num_threads=" + std::to_string(threads) + "\n");
    return text;
}

int bench_usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--quick] [--transistors] [--timeout SECONDS] [--threads N] [--case NAME[:N]] "
                 "[--deck NAME[:N] FILE] [program]\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool quick = false;
    bool transistors = false;
    int timeoutSeconds = 600;
    int threads = 0;
    const char* program = ZARNELL_C_PATH;
    std::vector<BenchCase> cases;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--quick") {
            quick = true;
        } else if (a == "--transistors") {
            transistors = true;
        } else if (a == "--timeout" && i + 1 < argc) {
            timeoutSeconds = std::atoi(argv[++i]);
        } else if (a == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (a == "--case" && i + 1 < argc) {
            cases.push_back(bench_parse_case(argv[++i]));
        } else if (a == "--deck" && i + 2 < argc) {
            BenchCase c = bench_parse_case(argv[i + 1]);
            std::string text = bench_deck_with_threads(c, threads);
            if (text.empty()) {
                std::fprintf(stderr, "%s: no case %s\n", argv[0], c.kind.c_str());
                return 2;
            }
            std::ofstream(argv[i + 2]) << text;
            return 0;
        } else if (a[0] == '-') {
            return bench_usage(argv[0]);
        } else {
            program = argv[i];
        }
    }
    if (cases.empty() && transistors) {
        for (const char* kind : { "chains", "rtl", "ring", "b3chains", "b3ring", "ladder" })
            cases.push_back({ kind, bench_default_size(kind) });
    } else if (cases.empty()) {
        for (int n : { 1000, 4000, 10000, 100000 })
            if (!quick || n <= 4000)
                cases.push_back({ "ladder", n });
        for (int n : { 80, 300, 1000 })
            if (!quick || n <= 80)
                cases.push_back({ "mesh", n });
        cases.push_back({ "tiny", 0 });
        cases.push_back({ "diodes", 1000 });
        if (!quick)
            cases.push_back({ "ic", 10000 });
        cases.push_back({ "acladder", 300 });
    }
    for (const BenchCase& c : cases) {
        if (bench_deck_text(c).empty()) {
            std::fprintf(stderr, "%s: no case %s\n", argv[0], c.kind.c_str());
            return 2;
        }
    }

    char dirTemplate[] = "/tmp/batch_bench_XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string dir = dirTemplate;
    std::printf("%-8s %6s %8s %8s %8s %8s %8s %8s %8s %6s %9s %12s %12s\n", "case", "N", "wall s", "cpu s",
                "accepted", "rejected", "newton", "fill-ins", "peak MB", "exit", "ns/unk/it", "crossing s",
                "period s");
    std::fflush(stdout);
    for (const BenchCase& c : cases) {
        std::string deck = dir + "/" + c.kind + "_" + std::to_string(c.size) + ".cir";
        std::ofstream(deck) << bench_deck_with_threads(c, threads);
        BenchResult r = bench_run(program, deck, c, timeoutSeconds);
        std::remove(deck.c_str());
        if (c.kind == "acladder")
            r.accepted = r.iterations = -1;  // the AC deck prints no statistics
        std::printf("%-8s %6d %8.3f %8.3f %8s %8s %8s %8s %8.1f %6s %9s %12s %12s\n", c.kind.c_str(), c.size,
                    r.seconds, r.cpuSeconds, bench_number(r.accepted).c_str(), bench_number(r.rejected).c_str(),
                    bench_number(r.iterations).c_str(), bench_number(r.fillins).c_str(), r.peakMb,
                    r.timedOut ? "killed" : std::to_string(r.status).c_str(), bench_per_unknown(c, r).c_str(),
                    bench_time(r.crossing).c_str(), bench_time(r.period).c_str());
        std::fflush(stdout);
    }
    rmdir(dir.c_str());
    return 0;
}
