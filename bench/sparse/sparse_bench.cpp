// Timings of the sparse package on circuit-like matrices: resistor meshes,
// an RC ladder and a star (one node tied to many). Per case: setup (create
// and obtain every element), first ordering, refactorisation and solve
// (these three the least of a few runs), fill-ins and peak memory; with KLU at hand
// the same matrices also go through KLU and the ratios are printed.
//
// Every case runs in a child process of its own so that its peak memory is
// its own. Usage: sparse_bench [quick]  (quick: the small cases only), or
// sparse_bench mtx FILE...: the matrices of MatrixMarket coordinate files
// (the numerical devices' benches export theirs), with the entries of L and
// U of both packages side by side.
#include "maths/sparse/sparse.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef ZN_HAVE_KLU
#include <suitesparse/klu.h>
#endif

namespace {

struct Stamp {
    int row;
    int col;
    double value;
};

struct BenchCircuit {
    int size = 0;
    std::vector<Stamp> stamps;

    void add(int r, int c, double v)
    {
        if (r == 0 || c == 0)
            return;
        stamps.push_back({r, c, v});
        size = std::max(size, std::max(r, c));
    }
    void conductance(int a, int b, double g)
    {
        add(a, a, g);
        add(b, b, g);
        add(a, b, -g);
        add(b, a, -g);
    }
};

BenchCircuit bench_mesh(int k)
{
    BenchCircuit circuit;
    for (int i = 0; i < k; i++) {
        for (int j = 0; j < k; j++) {
            int node = i * k + j + 1;
            if (j + 1 < k)
                circuit.conductance(node, node + 1, 1.0 + 0.1 * ((i + j) % 7));
            if (i + 1 < k)
                circuit.conductance(node, node + k, 1.0 + 0.1 * ((i * j) % 5));
            circuit.conductance(node, 0, 1e-3);
        }
    }
    return circuit;
}

BenchCircuit bench_ladder(int n)
{
    // Series 1 kOhm, shunt C/h = 1e-9 / 1e-9 s plus 1 uS leakage.
    BenchCircuit circuit;
    for (int i = 1; i <= n; i++) {
        circuit.conductance(i, 0, 1.0 + 1e-6);
        if (i < n)
            circuit.conductance(i, i + 1, 1e-3);
    }
    return circuit;
}

BenchCircuit bench_star(int leaves)
{
    BenchCircuit circuit;
    circuit.conductance(1, 0, 1.0);
    for (int i = 2; i <= leaves + 1; i++) {
        circuit.conductance(1, i, 1e-3);
        circuit.conductance(i, 0, 1e-4);
    }
    return circuit;
}

// A MatrixMarket coordinate file ("row column value" lines after the size
// line; comment lines start with %).
BenchCircuit bench_file(const std::string& path)
{
    BenchCircuit circuit;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        std::perror(path.c_str());
        return circuit;
    }
    char line[256];
    bool sized = false;
    while (std::fgets(line, sizeof line, file)) {
        if (line[0] == '%')
            continue;
        if (!sized) {
            sized = true;
            continue;
        }
        int row = 0, col = 0;
        double value = 0.0;
        if (std::sscanf(line, "%d %d %lf", &row, &col, &value) == 3)
            circuit.add(row, col, value);
    }
    std::fclose(file);
    return circuit;
}

double now()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

double peak_megabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct Result {
    int n = 0;
    long nonzeros = 0;
    double setup = 0;
    double order = 0;
    double refactor = 0;
    double solve = 0;
    int fillins = 0;
    double peak = 0;
    double residual = 0;
    bool kluDone = false;
    double kluOrder = 0;
    double kluRefactor = 0;
    double kluSolve = 0;
    long kluFactors = 0;  // entries of L and U (diagonal counted once)
};

void load(SparseMatrix* matrix, const BenchCircuit& circuit, const std::vector<SparseElement*>& elements)
{
    sparse_clear(matrix);
    for (size_t i = 0; i < elements.size(); i++)
        elements[i]->Re += circuit.stamps[i].value;
}

// The smallest time of a few repetitions of `run` after `prepare`.
template <typename Prepare, typename Run>
double best_of(int repeats, Prepare prepare, Run run)
{
    double best = 1e30;
    for (int i = 0; i < repeats; i++) {
        prepare();
        double start = now();
        run();
        best = std::min(best, now() - start);
    }
    return best;
}

#ifdef ZN_HAVE_KLU
void run_klu(const BenchCircuit& circuit, Result* result, int repeats)
{
    int n = circuit.size;
    // Compressed columns, duplicates summed.
    std::vector<std::vector<std::pair<int, double>>> columns(n);
    for (const Stamp& s : circuit.stamps)
        columns[s.col - 1].push_back({s.row - 1, s.value});
    std::vector<int> ap(n + 1, 0);
    std::vector<int> ai;
    std::vector<double> ax;
    for (int c = 0; c < n; c++) {
        auto& column = columns[c];
        std::sort(column.begin(), column.end());
        for (size_t i = 0; i < column.size(); i++) {
            if (!ai.empty() && static_cast<int>(ai.size()) > ap[c] && ai.back() == column[i].first) {
                ax.back() += column[i].second;
            } else {
                ai.push_back(column[i].first);
                ax.push_back(column[i].second);
            }
        }
        ap[c + 1] = static_cast<int>(ai.size());
    }
    klu_common common;
    klu_defaults(&common);
    // Analysis and first factorisation, the best of as many as ours had.
    const int orderRepeats = n > 200000 ? 1 : 3;
    klu_symbolic* symbolic = nullptr;
    klu_numeric* numeric = nullptr;
    result->kluOrder = 1e30;
    for (int repeat = 0; repeat < orderRepeats; repeat++) {
        if (numeric)
            klu_free_numeric(&numeric, &common);
        if (symbolic)
            klu_free_symbolic(&symbolic, &common);
        double start = now();
        symbolic = klu_analyze(n, ap.data(), ai.data(), &common);
        numeric = klu_factor(ap.data(), ai.data(), ax.data(), symbolic, &common);
        result->kluOrder = std::min(result->kluOrder, now() - start);
    }
    if (numeric)
        result->kluFactors = numeric->lnz + numeric->unz - n;
    if (!numeric) {
        std::fprintf(stderr, "KLU could not factor the matrix\n");
        klu_free_symbolic(&symbolic, &common);
        return;
    }
    result->kluRefactor = best_of(
        repeats, [] {}, [&] { klu_refactor(ap.data(), ai.data(), ax.data(), symbolic, numeric, &common); });
    std::vector<double> b(n, 0.0);
    result->kluSolve = best_of(
        repeats,
        [&] {
            std::fill(b.begin(), b.end(), 0.0);
            b[0] = 1.0;
        },
        [&] { klu_solve(symbolic, numeric, n, 1, b.data(), &common); });
    klu_free_numeric(&numeric, &common);
    klu_free_symbolic(&symbolic, &common);
    result->kluDone = true;
}
#endif

Result run_case(const BenchCircuit& circuit, bool withKlu)
{
    Result result;
    result.n = circuit.size;
    const int repeats = circuit.size > 200000 ? 3 : 7;

    // First orderings on fresh matrices, the best of a few (one for the
    // largest cases), as the other timings: on a shared machine the least
    // time is the one that measures the code. Setup is the first one's: a
    // repetition reuses memory the one before freed, which a small case
    // gains from more than a large one, and setup's growth is what counts.
    const int orderRepeats = circuit.size > 200000 ? 1 : 3;
    SparseMatrix* matrix = nullptr;
    std::vector<SparseElement*> elements;
    result.order = 1e30;
    for (int repeat = 0; repeat < orderRepeats; repeat++) {
        if (matrix)
            sparse_destroy(matrix);
        double start = now();
        ErrorCode error = 0;
        matrix = sparse_create(0, false, &error);
        elements.clear();
        elements.reserve(circuit.stamps.size());
        for (const Stamp& s : circuit.stamps)
            elements.push_back(sparse_element_at(matrix, s.row, s.col));
        if (repeat == 0)
            result.setup = now() - start;
        result.nonzeros = sparse_element_count(matrix);

        load(matrix, circuit, elements);
        start = now();
        ErrorCode code = sparse_pivot_factor(matrix, 0.001, 0.0);
        result.order = std::min(result.order, now() - start);
        if (code != ERR_OK) {
            std::fprintf(stderr, "ordering failed with %d\n", code);
            std::exit(1);
        }
    }
    result.fillins = sparse_fillin_count(matrix);

    result.refactor = best_of(
        repeats, [&] { load(matrix, circuit, elements); }, [&] { sparse_refactor(matrix); });

    std::vector<double> x(circuit.size + 1, 0.0);
    result.solve = best_of(
        repeats,
        [&] {
            std::fill(x.begin(), x.end(), 0.0);
            x[1] = 1.0;
        },
        [&] { sparse_solve(matrix, x.data(), x.data(), nullptr, nullptr); });

    // Residual of that last solve against the stamps.
    std::vector<double> y(circuit.size + 1, 0.0);
    for (const Stamp& s : circuit.stamps)
        y[s.row] += s.value * x[s.col];
    y[1] -= 1.0;
    for (int i = 1; i <= circuit.size; i++)
        result.residual = std::max(result.residual, std::fabs(y[i]));
    sparse_destroy(matrix);
    result.peak = peak_megabytes();

#ifdef ZN_HAVE_KLU
    if (withKlu)
        run_klu(circuit, &result, repeats);
#else
    (void)withKlu;
#endif
    return result;
}

struct Case {
    std::string name;
    int kind;  // 0 mesh (side), 1 ladder (nodes), 2 star (leaves), 3 file (the name)
    int size;
    bool klu;
    bool quick;
};

BenchCircuit make(const Case& c)
{
    switch (c.kind) {
    case 0:
        return bench_mesh(c.size);
    case 1:
        return bench_ladder(c.size);
    case 3:
        return bench_file(c.name);
    default:
        return bench_star(c.size);
    }
}

// Runs a case in a child and reads its result back through a pipe.
bool run_in_child(const Case& c, Result* result)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Result r = run_case(make(c), c.klu);
        ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    ssize_t got = read(fds[0], result, sizeof *result);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == static_cast<ssize_t>(sizeof *result) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool quick = argc > 1 && std::strcmp(argv[1], "quick") == 0;
    const bool files = argc > 1 && std::strcmp(argv[1], "mtx") == 0;
    const char* only = argc > 2 && !files ? argv[2] : nullptr;  // run the one case of that name
    std::vector<Case> cases = {
        {"mesh 100x100", 0, 100, true, true},     {"mesh 300x300", 0, 300, true, false},
        {"mesh 316x316", 0, 316, true, false},    {"mesh 500x500", 0, 500, true, false},
        {"ladder 1e5", 1, 100000, true, true},    {"ladder 1e6", 1, 1000000, true, false},
        {"star 1e4", 2, 10000, true, true},       {"star 1e5", 2, 100000, true, false},
    };
    if (files) {
        cases.clear();
        for (int i = 2; i < argc; i++)
            cases.push_back({argv[i], 3, 0, true, true});
    }
#ifdef ZN_HAVE_KLU
    bool haveKlu = true;
#else
    bool haveKlu = false;
    std::printf("KLU not found when this was built: the comparison with KLU was skipped.\n");
#endif
    std::printf("%-14s %9s %9s %9s %9s %11s %9s %9s %8s %9s\n", "case", "unknowns", "elements", "setup s",
                "order s", "refactor ms", "solve ms", "fill-ins", "peak MB", "residual");
    std::vector<std::pair<Case, Result>> done;
    for (const Case& c : cases) {
        if ((quick && !c.quick) || (only && c.name != only))
            continue;
        Result r;
        if (!run_in_child(c, &r)) {
            std::printf("%-14s failed\n", c.name.c_str());
            continue;
        }
        std::printf("%-14s %9d %9ld %9.4f %9.4f %11.3f %9.3f %9d %8.1f %9.1e\n", c.name.c_str(), r.n, r.nonzeros,
                    r.setup, r.order, r.refactor * 1e3, r.solve * 1e3, r.fillins, r.peak, r.residual);
        std::fflush(stdout);
        done.push_back({c, r});
    }

    // Setup of the star must grow linearly with the fan-out.
    const Result* star4 = nullptr;
    const Result* star5 = nullptr;
    for (const auto& [c, r] : done) {
        if (c.name == "star 1e4")
            star4 = &r;
        if (c.name == "star 1e5")
            star5 = &r;
    }
    if (star4 && star5)
        std::printf("\nstar setup 1e5 / 1e4: %.1f (linear growth gives about 10)\n", star5->setup / star4->setup);

    if (haveKlu) {
        std::printf("\n%-14s %10s %12s %10s %11s %8s %8s %8s %14s %6s\n", "case", "KLU order s", "KLU refac ms",
                    "KLU solve ms", "KLU L+U", "order", "refactor", "solve", "refactor+solve", "L+U");
        for (const auto& [c, r] : done) {
            if (!r.kluDone)
                continue;
            std::printf("%-14s %10.4f %12.3f %10.3f %11ld %8.2f %8.2f %8.2f %14.2f %6.2f\n", c.name.c_str(), r.kluOrder,
                        r.kluRefactor * 1e3, r.kluSolve * 1e3, r.kluFactors, r.order / r.kluOrder,
                        r.refactor / r.kluRefactor, r.solve / r.kluSolve,
                        (r.refactor + r.solve) / (r.kluRefactor + r.kluSolve),
                        double(r.nonzeros + r.fillins) / double(r.kluFactors));
        }
        std::printf("(ratios: ours / KLU)\n");
    }
    return 0;
}
