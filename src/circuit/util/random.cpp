/*
 * Produces uniform, normal and Poisson random numbers from process-wide state. Draws of rnd_rand
 * fill two four-word states, and rnd_step advances one of them per draw. The polar routines check
 * the rndseed variable before each draw, while rnd_uniform and rnd_poisson leave that to their
 * callers. The pooled generator hands out stored normal values and then mixes the pool into new
 * ones instead of drawing again. Making the pool reseeds both states from the process id, which
 * replaces any seeding done before.
 */
#include "circuit/util/random.h"

#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kPoolSize = 4096;
constexpr int kPoolMask = kPoolSize - 1;
constexpr int kPoolQuarter = kPoolSize / 4;
constexpr int kPoissonLimit = 1000;
// The largest word, 4294967295, still gives a value below 1. The excess over 2^-32 also means that
// no word gives exactly 0.5, so 2u - 1 is never 0 in the polar loops and their logarithm never
// gets a zero.
constexpr double kUniformScale = 2.3283064365387e-10;  // a hair above 2^-32

struct UniformState {
    uint32_t z1, z2, z3, z4;
};

constexpr UniformState kInitialUniform = {129, 130, 131, 132};
constexpr UniformState kInitialSecond = {133, 135, 137, 138};

UniformState uniformState = kInitialUniform;
UniformState secondState = kInitialSecond;
int lastSeed = 0;

bool polarCached = false;
double polarCache = 0.0;

// The seedable generator: a 64-bit linear congruential generator (Knuth's
// MMIX multiplier and increment) whose top 15 bits are the result.
uint64_t seedableState = 1;

double* gaussPool = nullptr;
double* gaussPoolWork = nullptr;
int gaussPoolIndex = 0;
double gaussPoolScale = 1.0;
uint32_t gaussPoolRegens = 1;
double gaussPoolC1 = 0.0;
double gaussPoolC2 = 0.0;

// One combined Tausworthe / linear congruential step.
uint32_t rnd_step(UniformState* s)
{
    // The masks drop the lowest 1, 3 and 4 bits, so a first word below 2, a second below 8 or a
    // third below 16 would turn to 0 and stay there. Start words of 129 or more keep clear of
    // that.
    s->z1 = (((s->z1 << 13) ^ s->z1) >> 19) ^ ((s->z1 & 4294967294u) << 12);
    s->z2 = (((s->z2 << 2) ^ s->z2) >> 25) ^ ((s->z2 & 4294967288u) << 4);
    s->z3 = (((s->z3 << 3) ^ s->z3) >> 11) ^ ((s->z3 & 4294967280u) << 17);
    s->z4 = 1664525u * s->z4 + 1013904223u;
    return s->z1 ^ s->z2 ^ s->z3 ^ s->z4;
}

uint32_t rnd_state_word()
{
    int r = rnd_rand();
    return 129u + static_cast<uint32_t>(static_cast<double>(r) / 32767.0 * 32638.0);
}

void rnd_gauss_pool_normalise()
{
    double sum = 0.0;
    for (int i = 0; i < kPoolSize; i++)
        sum += gaussPool[i] * gaussPool[i];
    // Brings the mean square to 1, which also takes out the rounding drift that builds up over
    // many renewals.
    double factor = std::sqrt(kPoolSize / sum);
    for (int i = 0; i < kPoolSize; i++)
        gaussPool[i] *= factor;
}

// The orthogonal 4-point transform: (a - t, b - t, t - c, t - d) with
// t = (a + b + c + d) / 2. It keeps the sum of squares.
inline void rnd_gauss_pool_transform(double a, double b, double c, double d, double* out)
{
    // For 1, 2, 3, 4, t is 5 and the results are -4, -3, 2, 1; the squares add up to 30 before and
    // after.
    double t = 0.5 * (a + b + c + d);
    out[0] = a - t;
    out[1] = b - t;
    out[2] = t - c;
    out[3] = t - d;
}

void rnd_gauss_pool_renew()
{
    // Each round goes from the pool to the work array and back, so the new values end up in
    // gaussPool.
    for (int repeat = 0; repeat < 3; repeat++) {
        for (int i = 0; i < kPoolQuarter; i++) {
            rnd_gauss_pool_transform(gaussPool[i], gaussPool[i + kPoolQuarter], gaussPool[i + 2 * kPoolQuarter],
                gaussPool[i + 3 * kPoolQuarter], gaussPoolWork + 4 * i);
        }
        // XOR with one 12-bit mask maps the indexes 0 to 4095 one to one onto themselves, so each
        // work entry is read exactly once and the sum of squares survives the shuffle.
        const int mask = static_cast<int>((rnd_uniform_u32() >> 19) & kPoolMask);
        for (int i = 0; i < kPoolQuarter; i++) {
            rnd_gauss_pool_transform(gaussPoolWork[i ^ mask], gaussPoolWork[(i + kPoolQuarter) ^ mask],
                gaussPoolWork[(i + 2 * kPoolQuarter) ^ mask], gaussPoolWork[(i + 3 * kPoolQuarter) ^ mask],
                gaussPool + 4 * i);
        }
    }
}

} // namespace

void rnd_srand(unsigned seed)
{
    seedableState = seed;
}

int rnd_rand()
{
    seedableState = seedableState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((seedableState >> 49) & 0x7fff);
}

void rnd_seed_state()
{
    uniformState.z1 = rnd_state_word();
    uniformState.z2 = rnd_state_word();
    uniformState.z3 = rnd_state_word();
    uniformState.z4 = rnd_state_word();
    secondState.z1 = rnd_state_word();
    secondState.z2 = rnd_state_word();
    secondState.z3 = rnd_state_word();
    secondState.z4 = rnd_state_word();
}

void rnd_apply_seed_var()
{
    int value = 0;
    if (!utilHooks.intVariable || !utilHooks.intVariable("rndseed", &value))
        return;
    // This runs before each polar draw, so an unchanged value must not seed again, or the sequence
    // would restart at every draw.
    if (value <= 0 || value == lastSeed)
        return;
    rnd_srand(static_cast<unsigned>(value));
    rnd_seed_state();
    lastSeed = value;
    std::printf("Seed value for random number generator is set to %d\n", value);
}

int rnd_last_seed()
{
    return lastSeed;
}

double rnd_uniform()
{
    return rnd_step(&uniformState) * kUniformScale;
}

uint32_t rnd_uniform_u32()
{
    return rnd_step(&secondState);
}

double rnd_gauss_polar()
{
    if (polarCached) {
        polarCached = false;
        return polarCache;
    }
    double v1, v2, s;
    do {
        rnd_apply_seed_var();
        v1 = 2.0 * rnd_uniform() - 1.0;
        rnd_apply_seed_var();
        v2 = 2.0 * rnd_uniform() - 1.0;
        s = v1 * v1 + v2 * v2;
    } while (s >= 1.0);
    double f = std::sqrt(-2.0 * std::log(s) / s);
    polarCache = v1 * f;
    polarCached = true;
    return v2 * f;
}

void rnd_gauss_pair(double* first, double* second)
{
    double v1, v2, s;
    do {
        rnd_apply_seed_var();
        v1 = 2.0 * rnd_uniform() - 1.0;
        rnd_apply_seed_var();
        v2 = 2.0 * rnd_uniform() - 1.0;
        s = v1 * v1 + v2 * v2;
    } while (s > 1.0 || s < 0.25);
    double f = std::sqrt(-2.0 * std::log(s) / s);
    *first = v1 * f;
    *second = v2 * f;
}

int rnd_poisson(double lambda)
{
    double u = rnd_uniform();
    double p = std::exp(-lambda);
    if (u <= p)
        return 0;
    double term = p;
    double sum = p;
    // Walks up the cumulative distribution until it reaches u, getting each term from the one
    // before. With lambda 2 and u 0.5 the sum goes 0.135, 0.406, 0.677, so the result is 2.
    for (int k = 1; k < kPoissonLimit; k++) {
        term = term * lambda / k;
        sum += term;
        if (sum >= u)
            return k;
    }
    return kPoissonLimit;
}

void rnd_gauss_pool_init()
{
    rnd_srand(static_cast<unsigned>(getpid()));
    rnd_seed_state();
    gaussPoolScale = 1.0;
    gaussPoolRegens = 1;
    if (!gaussPool) {
        gaussPool = mem_alloc_array<double>(kPoolSize);
        gaussPoolWork = mem_alloc_array<double>(kPoolSize);
    }
    for (int k = 0; k < kPoolSize / 2; k++)
        rnd_gauss_pair(&gaussPool[2 * k], &gaussPool[2 * k + 1]);
    rnd_gauss_pool_normalise();
    // The squares of C1 (about 0.99994) and C2 (about 0.011) add up to 1, so the scale moves only
    // slightly around 1 as pool values are fed into it.
    gaussPoolC1 = std::sqrt(std::sqrt(4095.0 / 4096.0));
    gaussPoolC2 = std::sqrt(1.0 - gaussPoolC1 * gaussPoolC1);
    gaussPoolScale = gaussPoolC2 * gaussPoolScale * gaussPool[kPoolSize - 2] + gaussPoolC1;
    gaussPoolIndex = kPoolSize - 2;
}

double rnd_gauss_pool_next()
{
    // Without a pool the index is below 1 after the decrement, so this branch never reads a null
    // pool.
    if (--gaussPoolIndex > 0)
        return gaussPoolScale * gaussPool[gaussPoolIndex];
    if (!gaussPool) {
        // Served before the start-up made the pool: make it now.
        rnd_gauss_pool_init();
        return rnd_gauss_pool_next();
    }

    // Both values must be taken before the renewal overwrites the pool. Entry 4095 is never served
    // as a sample; it goes into the next scale instead.
    const double result = gaussPoolScale * gaussPool[0];
    const double x = gaussPool[kPoolSize - 1];
    rnd_gauss_pool_renew();
    if (gaussPoolRegens % 65536u == 0)
        rnd_gauss_pool_normalise();
    gaussPoolRegens++;
    gaussPoolScale = gaussPoolC2 * gaussPoolScale * x + gaussPoolC1;
    gaussPoolIndex = kPoolSize - 1;
    return result;
}

const double* rnd_gauss_pool_data()
{
    return gaussPool;
}

double rnd_gauss_pool_scale()
{
    return gaussPoolScale;
}

void rnd_reset_state()
{
    uniformState = kInitialUniform;
    secondState = kInitialSecond;
    // With 0 here, the next rndseed check applies even the value that was used last.
    lastSeed = 0;
    polarCached = false;
    polarCache = 0.0;
    seedableState = 1;
}
