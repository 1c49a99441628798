// Times a forward plus inverse real transform at 2^10, 2^16 and 2^20 points
// and reports the peak resident memory of the run.
//
//   bench_fft [seconds per size]   (default 0.5)
#include "maths/fft/fft.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void bench_size(int exponent, double budget)
{
    const size_t n = size_t { 1 } << exponent;
    if (fft_tables_init(exponent) != FFT_OK) {
        std::fprintf(stderr, "bench_fft: cannot build the tables for 2^%d\n", exponent);
        std::exit(1);
    }
    const double* cosTable = fft_cos_tables[exponent];
    const std::uint16_t* bitrevTable = fft_bitrev_tables[(exponent - 1) / 2];

    std::mt19937_64 generator(42);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> original(n);
    for (double& v : original)
        v = uniform(generator);
    std::vector<double> data = original;

    // One round trip to warm the caches and check the result.
    fft_real_forward(exponent, data.data(), cosTable, bitrevTable);
    fft_real_inverse(exponent, data.data(), cosTable, bitrevTable);
    double error = 0.0;
    for (size_t i = 0; i < n; i++)
        error = std::max(error, std::abs(data[i] - original[i]));

    // Rounds of round trips until the budget is spent; the best round is
    // the figure least disturbed by the rest of the machine.
    long rounds = 0;
    long pairs = 0;
    double best = 1e300;
    const Clock::time_point start = Clock::now();
    long perRound = std::max(1L, static_cast<long>((size_t { 1 } << 20) / n));
    while (seconds_since(start) < budget || rounds < 3) {
        const Clock::time_point roundStart = Clock::now();
        for (long r = 0; r < perRound; r++) {
            fft_real_forward(exponent, data.data(), cosTable, bitrevTable);
            fft_real_inverse(exponent, data.data(), cosTable, bitrevTable);
        }
        best = std::min(best, seconds_since(roundStart) / static_cast<double>(perRound));
        pairs += perRound;
        rounds++;
    }
    const double total = seconds_since(start);
    std::printf("N = 2^%-2d %8zu points: forward+inverse best %10.2f us, mean %10.2f us, %6.2f ns/point, "
                "%ld pairs, round-trip error %.1e\n",
        exponent, n, best * 1e6, total / static_cast<double>(pairs) * 1e6, best * 1e9 / static_cast<double>(n), pairs,
        error);
}

} // namespace

int main(int argc, char** argv)
{
    const double budget = argc > 1 ? std::atof(argv[1]) : 0.5;
    for (int exponent : { 10, 16, 20 })
        bench_size(exponent, budget);
    fft_tables_free();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
