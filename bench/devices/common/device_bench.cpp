// What the device benchmarks share.
#include "device_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <unistd.h>
#include <vector>

// Counts heap allocations through a replaced global operator new, and times either code in this
// process or a whole program run on a deck. The counter is atomic because loads may allocate from
// several threads.
std::atomic<long> benchAllocations { 0 };

// A size of 0 asks for one byte, because malloc(0) may return null, which would be taken here for
// a lack of memory.
void* operator new(std::size_t size)
{
    benchAllocations++;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

double bench_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

BenchRun bench_spawn(const std::string& command, const std::string& deckText, int runs)
{
    BenchRun result;
    char deckPath[] = "/tmp/device_bench_XXXXXX";
    const int fd = mkstemp(deckPath);
    if (fd < 0)
        return result;
    close(fd);
    std::ofstream(deckPath) << deckText;
    const std::string out = std::string(deckPath) + ".out";
    std::vector<double> times;
    for (int r = 0; r < runs; r++) {
        const double start = bench_now();
        // Each run overwrites the output file and the status, so both end up as the last run's.
        result.status = std::system((command + " " + deckPath + " > " + out + " 2>&1").c_str());
        times.push_back(bench_now() - start);
    }
    std::sort(times.begin(), times.end());
    result.seconds = times[times.size() / 2];
    std::ifstream text(out);
    std::ostringstream all;
    all << text.rdbuf();
    result.output = all.str();
    std::remove(deckPath);
    std::remove(out.c_str());
    return result;
}

// The leading newline keeps a label from matching inside a longer one. The 4 skips that newline
// and the three characters of " = ".
double bench_statistic(const std::string& output, const std::string& label)
{
    const size_t at = output.find("\n" + label + " = ");
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + label.size() + 4);
}
