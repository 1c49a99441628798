// Batch runs of zarnell_c on generated decks: wall time, accepted time
// points, Newton iterations and peak resident memory of each run.
//
// Cases:
//   ladder N   RC ladder of N sections (1 ohm and 1 nF each) driven by a 0 to
//              1 V pulse, ".tran 10n 10u", ".print tran" of the last node;
//              N = 1e3, 4e3, 1e4, 1e5;
//   mesh N     N x N mesh of 1 ohm resistors, a 1 V source at one corner,
//              ".op"; N = 80, 300, 1000;
//   tiny       a three-element divider, ".op": start to exit of the program
//              (the optimizer starts one process per candidate);
//   diodes N   N diodes in series, each with 10 ohm, into 1k, driven by a
//              1 kV, 1 kHz sine, ".tran 1u 10m": the diode load in every
//              Newton iteration (about 24 mA at the peak, blocked in the
//              negative half); N = 1e3;
//   ic N       the ladder of N sections with ".ic v(nK)=0.5" on every node,
//              ".tran 10n 1u": deck set-up and the pinned rows of the
//              transient's operating point; N = 1e4;
//   acladder N RLC ladder of N sections (1 ohm, 1 uH, 1 nF each, 50 ohm at
//              the end), ".ac dec 500 1k 100meg" (2,501 points); N = 300.
//
// The last column is the time per unknown and Newton iteration (per
// unknown and frequency point for the AC case), in ns: the wall time over
// the deck's unknowns (node voltages and branch currents, as the case
// knows them) times the iterations.
//
// Every deck but the AC one also carries ".print <analysis> @accept
// @totiter": the two circuit statistics (accepted time points, Newton
// iterations in total) become columns of the printed report, and the last
// row of that table holds their final values (an operating point accepts
// no time point). The rows of the run's last plot come from its "No. of
// Data Rows" line.
//
// Each run is a child process (posix_spawn); its peak resident size comes
// from wait4's resource usage. A run is killed after the time limit.
//
// Usage: batch_bench [--quick] [--timeout SECONDS] [--case NAME[:N]] [program]
//   --quick    the small sizes only (ladder 1e3 and 4e3, mesh 80, tiny, diodes 1e3,
//              acladder 300)
//   --case     one case, e.g. --case ladder:4000, --case diodes:1000 or --case tiny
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

struct BenchCase {
    std::string kind;  // ladder, mesh, tiny, diodes, ic, acladder
    int size;
};

// The unknowns of a case's deck: node voltages after ground and the
// voltage source's and inductors' branch currents.
long bench_unknowns(const BenchCase& c)
{
    const long n = c.size;
    if (c.kind == "ladder" || c.kind == "ic")
        return n + 2;  // n0 .. nN, v1
    if (c.kind == "mesh")
        return n * n + 1;
    if (c.kind == "diodes")
        return 2 * n + 2;  // n0 .. nN, m1 .. mN, v1
    if (c.kind == "acladder")
        return 3 * n + 2;  // n0 .. nN, m1 .. mN, l1 .. lN, v1
    return 3;              // the divider: two nodes, v1
}

struct BenchResult {
    double seconds = 0;
    int rows = -1;          // "No. of Data Rows" of the run's last plot
    double accepted = -1;   // @accept at the last row
    double iterations = -1; // @totiter at the last row
    double peakMb = 0;
    int status = -1;
    bool timedOut = false;
};

void bench_write_ladder_sections(std::ofstream& deck, int sections)
{
    deck << "v1 n0 0 pulse(0 1 0 1n 1n 1 2)\n";
    for (int i = 1; i <= sections; i++) {
        deck << "r" << i << " n" << i - 1 << " n" << i << " 1\n";
        deck << "c" << i << " n" << i << " 0 1n\n";
    }
}

void bench_write_ladder(std::ofstream& deck, int sections)
{
    deck << "rc ladder of " << sections << " sections\n";
    bench_write_ladder_sections(deck, sections);
    deck << ".tran 10n 10u\n";
    deck << ".print tran v(n" << sections << ")\n";
    deck << ".print tran @accept @totiter\n";
    deck << ".end\n";
}

void bench_write_mesh(std::ofstream& deck, int n)
{
    deck << "resistor mesh " << n << " by " << n << "\n";
    deck << "v1 m0_0 0 1\n";
    long count = 0;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            if (j + 1 < n)
                deck << "r" << ++count << " m" << i << "_" << j << " m" << i << "_" << j + 1 << " 1\n";
            if (i + 1 < n)
                deck << "r" << ++count << " m" << i << "_" << j << " m" << i + 1 << "_" << j << " 1\n";
        }
    }
    deck << ".op\n";
    deck << ".print op @accept @totiter\n";
    deck << ".end\n";
}

void bench_write_tiny(std::ofstream& deck)
{
    deck << "divider\n";
    deck << "v1 1 0 9\n";
    deck << "r1 1 2 2k\n";
    deck << "r2 2 0 7k\n";
    deck << ".op\n";
    deck << ".print op @accept @totiter\n";
    deck << ".end\n";
}

void bench_write_diode_chain(std::ofstream& deck, int diodes)
{
    deck << "diode chain of " << diodes << " diodes\n";
    deck << "v1 n0 0 sin(0 1000 1k)\n";
    for (int i = 1; i <= diodes; i++) {
        deck << "d" << i << " n" << i - 1 << " m" << i << " dm\n";
        deck << "r" << i << " m" << i << " n" << i << " 10\n";
    }
    deck << "rl n" << diodes << " 0 1k\n";
    deck << ".model dm d is=1e-14 cjo=1p\n";
    deck << ".tran 1u 10m\n";
    deck << ".print tran v(n" << diodes << ")\n";
    deck << ".print tran @accept @totiter\n";
    deck << ".end\n";
}

void bench_write_ic_ladder(std::ofstream& deck, int sections)
{
    deck << "rc ladder of " << sections << " sections with initial conditions\n";
    bench_write_ladder_sections(deck, sections);
    for (int i = 1; i <= sections; i++)
        deck << ".ic v(n" << i << ")=0.5\n";
    deck << ".tran 10n 1u\n";
    deck << ".print tran v(n" << sections << ")\n";
    deck << ".print tran @accept @totiter\n";
    deck << ".end\n";
}

void bench_write_ac_ladder(std::ofstream& deck, int sections)
{
    deck << "rlc ladder of " << sections << " sections\n";
    deck << "v1 n0 0 dc 0 ac 1\n";
    for (int i = 1; i <= sections; i++) {
        deck << "r" << i << " n" << i - 1 << " m" << i << " 1\n";
        deck << "l" << i << " m" << i << " n" << i << " 1u\n";
        deck << "c" << i << " n" << i << " 0 1n\n";
    }
    deck << "rt n" << sections << " 0 50\n";
    deck << ".ac dec 500 1k 100meg\n";
    deck << ".print ac vm(n" << sections << ")\n";
    deck << ".end\n";
}

std::string bench_write_deck(const std::string& dir, const BenchCase& c)
{
    std::string name = dir + "/" + c.kind + "_" + std::to_string(c.size) + ".cir";
    std::ofstream deck(name);
    if (c.kind == "ladder")
        bench_write_ladder(deck, c.size);
    else if (c.kind == "mesh")
        bench_write_mesh(deck, c.size);
    else if (c.kind == "diodes")
        bench_write_diode_chain(deck, c.size);
    else if (c.kind == "ic")
        bench_write_ic_ladder(deck, c.size);
    else if (c.kind == "acladder")
        bench_write_ac_ladder(deck, c.size);
    else
        bench_write_tiny(deck);
    return name;
}

// The run's "No. of Data Rows" and the last two values of the last row of
// the last table in its output.
void bench_read_output(const std::string& outputFile, BenchResult* result)
{
    std::ifstream in(outputFile);
    std::string line;
    std::string lastRow;
    bool inTable = false;
    const std::string key = "No. of Data Rows : ";
    while (std::getline(in, line)) {
        size_t at = line.find(key);
        if (at != std::string::npos)
            result->rows = std::atoi(line.c_str() + at + key.size());
        if (line.rfind("Index   ", 0) == 0) {
            inTable = true;
            continue;
        }
        if (inTable && !line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('\t') != std::string::npos)
            lastRow = line;
        else if (inTable && line.empty())
            inTable = false;
    }
    std::vector<double> values;
    std::istringstream row(lastRow);
    std::string field;
    while (std::getline(row, field, '\t')) {
        if (!field.empty())
            values.push_back(std::strtod(field.c_str(), nullptr));
    }
    if (values.size() >= 3) {
        result->accepted = values[values.size() - 2];
        result->iterations = values[values.size() - 1];
    }
}

BenchResult bench_run(const char* program, const std::string& deck, int timeoutSeconds)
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
    result.peakMb = usage.ru_maxrss / 1024.0;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    bench_read_output(output, &result);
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

} // namespace

int main(int argc, char** argv)
{
    bool quick = false;
    int timeoutSeconds = 600;
    const char* program = ZARNELL_C_PATH;
    std::vector<BenchCase> cases;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--quick") {
            quick = true;
        } else if (a == "--timeout" && i + 1 < argc) {
            timeoutSeconds = std::atoi(argv[++i]);
        } else if (a == "--case" && i + 1 < argc) {
            std::string spec = argv[++i];
            size_t colon = spec.find(':');
            cases.push_back({ spec.substr(0, colon), colon == std::string::npos ? 0 : std::atoi(spec.c_str() + colon + 1) });
        } else if (a[0] == '-') {
            std::fprintf(stderr, "usage: %s [--quick] [--timeout SECONDS] [--case NAME[:N]] [program]\n", argv[0]);
            return 2;
        } else {
            program = argv[i];
        }
    }
    if (cases.empty()) {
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

    char dirTemplate[] = "/tmp/batch_bench_XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string dir = dirTemplate;
    std::printf("%-8s %8s %10s %8s %8s %10s %10s %6s %10s\n", "case", "N", "wall s", "accepted", "rows", "newton",
                "peak MB", "exit", "ns/unk/it");
    std::fflush(stdout);
    for (const BenchCase& c : cases) {
        std::string deck = bench_write_deck(dir, c);
        BenchResult r = bench_run(program, deck, timeoutSeconds);
        std::remove(deck.c_str());
        if (c.kind == "acladder")
            r.accepted = r.iterations = -1;  // the AC deck prints no statistics
        std::printf("%-8s %8d %10.3f %8s %8s %10s %10.1f %6s %10s\n", c.kind.c_str(), c.size, r.seconds,
                    bench_number(r.accepted).c_str(), bench_number(r.rows).c_str(), bench_number(r.iterations).c_str(),
                    r.peakMb, r.timedOut ? "killed" : std::to_string(r.status).c_str(),
                    bench_per_unknown(c, r).c_str());
        std::fflush(stdout);
    }
    rmdir(dir.c_str());
    return 0;
}
