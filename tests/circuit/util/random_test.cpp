#include "circuit/util/hooks.h"
#include "circuit/util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The "rndseed" variable as the tests set it.
bool seedExists = false;
int seedValue = 0;

bool test_int_variable(const char* name, int* value)
{
    if (std::string(name) != "rndseed" || !seedExists)
        return false;
    *value = seedValue;
    return true;
}

void set_rndseed(int value)
{
    seedExists = true;
    seedValue = value;
}

class RandomTest : public testing::Test {
protected:
    void SetUp() override
    {
        rnd_reset_state();
        util_hooks_reset();
        utilHooks.intVariable = test_int_variable;
        seedExists = false;
        seedValue = 0;
    }
    void TearDown() override { util_hooks_reset(); }
};

// The draws a seeded user makes: rndseed is applied before each one.
struct Draws {
    std::vector<double> uniform;
    std::vector<int> poisson;
    bool operator==(const Draws&) const = default;
};

Draws draw_some()
{
    Draws d;
    for (int i = 0; i < 4; i++) {
        rnd_apply_seed_var();
        d.uniform.push_back(rnd_uniform());
    }
    for (int i = 0; i < 4; i++) {
        rnd_apply_seed_var();
        d.poisson.push_back(rnd_poisson(3.0));
    }
    return d;
}

// One generator step written out on its own, for checking the states.
uint32_t reference_step(uint32_t z[4])
{
    z[0] = (((z[0] << 13) ^ z[0]) >> 19) ^ ((z[0] & ~1u) << 12);
    z[1] = (((z[1] << 2) ^ z[1]) >> 25) ^ ((z[1] & ~7u) << 4);
    z[2] = (((z[2] << 3) ^ z[2]) >> 11) ^ ((z[2] & ~15u) << 17);
    z[3] = 1664525u * z[3] + 1013904223u;
    return z[0] ^ z[1] ^ z[2] ^ z[3];
}

struct Moments {
    double mean, variance;
};

template <typename Draw>
Moments moments(int n, Draw draw)
{
    double sum = 0, sumSquares = 0;
    for (int i = 0; i < n; i++) {
        double x = draw();
        sum += x;
        sumSquares += x * x;
    }
    double mean = sum / n;
    return {mean, (sumSquares - n * mean * mean) / (n - 1)};
}

// Checks mean and variance within 5 standard errors: the mean's is
// sqrt(var / n), the variance's sqrt((mu4 - var^2) / n).
void expect_moments(const Moments& m, double mean, double variance, double mu4, int n)
{
    EXPECT_NEAR(m.mean, mean, 5 * std::sqrt(variance / n));
    EXPECT_NEAR(m.variance, variance, 5 * std::sqrt((mu4 - variance * variance) / n));
}

TEST_F(RandomTest, FirstDrawsFromTheInitialStates)
{
    // From 129, 130, 131, 132: w = 1217370641, times 2.3283064365387e-10.
    EXPECT_EQ(rnd_uniform(), 1217370641u * 2.3283064365387e-10);
    // From 133, 135, 137, 138 on the second state.
    EXPECT_EQ(rnd_uniform_u32(), 1259847267u);

    rnd_reset_state();
    EXPECT_NEAR(rnd_uniform(), 0.2834411899, 1e-10);

    // The two states are independent: uniform draws leave the second alone.
    uint32_t z[4] = {133, 135, 137, 138};
    rnd_reset_state();
    for (int i = 0; i < 10; i++)
        rnd_uniform();
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(rnd_uniform_u32(), reference_step(z));
}

TEST_F(RandomTest, UniformStaysBelowOne)
{
    for (int i = 0; i < 100000; i++) {
        double u = rnd_uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    // The largest word gives about 0.99999999977, still below 1.
    EXPECT_LT(4294967295.0 * 2.3283064365387e-10, 1.0);
}

TEST_F(RandomTest, SeedableGeneratorRepeatsAndCoversFifteenBits)
{
    rnd_srand(42);
    std::vector<int> first;
    for (int i = 0; i < 20; i++)
        first.push_back(rnd_rand());
    rnd_srand(42);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(rnd_rand(), first[i]);
    rnd_srand(43);
    std::vector<int> other;
    for (int i = 0; i < 20; i++)
        other.push_back(rnd_rand());
    EXPECT_NE(other, first);

    int low = 32767, high = 0;
    for (int i = 0; i < 1000000; i++) {
        int r = rnd_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
}

TEST_F(RandomTest, SeedStateMapsEightValuesToWordsFrom129)
{
    rnd_srand(977);
    uint32_t words[8];
    for (auto& w : words) {
        int r = rnd_rand();
        w = 129u + static_cast<uint32_t>(r / 32767.0 * 32638.0);
        ASSERT_GE(w, 129u);
        ASSERT_LE(w, 32767u);
    }
    rnd_srand(977);
    rnd_seed_state();
    uint32_t* first = words;
    uint32_t* second = words + 4;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(rnd_uniform(), reference_step(first) * 2.3283064365387e-10);
        EXPECT_EQ(rnd_uniform_u32(), reference_step(second));
    }
}

TEST_F(RandomTest, RndseedMakesDrawsRepeatable)
{
    testing::internal::CaptureStdout();
    set_rndseed(5);
    Draws withFive = draw_some();
    EXPECT_EQ(rnd_last_seed(), 5);

    set_rndseed(6);
    rnd_apply_seed_var();
    double withSix = rnd_uniform();
    EXPECT_NE(withSix, withFive.uniform[0]);

    set_rndseed(5);
    EXPECT_EQ(draw_some(), withFive);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Seed value for random number generator is set to 5\n"
        "Seed value for random number generator is set to 6\n"
        "Seed value for random number generator is set to 5\n");
}

TEST_F(RandomTest, SameSeedTwiceIsAppliedOnce)
{
    set_rndseed(5);
    testing::internal::CaptureStdout();
    rnd_apply_seed_var();
    double a = rnd_uniform();
    rnd_apply_seed_var();  // same value: the sequence goes on
    double b = rnd_uniform();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Seed value for random number generator is set to 5\n");
    EXPECT_NE(a, b);
}

TEST_F(RandomTest, ZeroNegativeAndMissingSeedsAreIgnored)
{
    const double initialFirst = 1217370641u * 2.3283064365387e-10;
    struct Case {
        bool exists;
        int value;
        bool hook;
    };
    const Case cases[] = {
        {true, 0, true},    // zero
        {true, -3, true},   // negative
        {false, 0, true},   // the variable does not exist
        {true, 5, false},   // no hook: no variables at all
    };
    for (const auto& c : cases) {
        rnd_reset_state();
        seedExists = c.exists;
        seedValue = c.value;
        utilHooks.intVariable = c.hook ? test_int_variable : nullptr;
        testing::internal::CaptureStdout();
        rnd_apply_seed_var();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(rnd_last_seed(), 0);
        EXPECT_EQ(rnd_uniform(), initialFirst) << c.value;
    }
}

TEST_F(RandomTest, PolarCacheSurvivesReseeding)
{
    rnd_gauss_polar();
    double cached = rnd_gauss_polar();

    rnd_reset_state();
    rnd_gauss_polar();
    set_rndseed(9);
    testing::internal::CaptureStdout();
    EXPECT_EQ(rnd_gauss_polar(), cached);  // served from the cache: no draw
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    rnd_gauss_polar();  // draws again, applying the seed first
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Seed value for random number generator is set to 9\n");
}

TEST_F(RandomTest, PoissonBounds)
{
    for (double lambda : {0.0, -2.0, -1e300})
        EXPECT_EQ(rnd_poisson(lambda), 0) << lambda;
    // e^-1000 is 0 in double precision: the search never reaches u.
    for (double lambda : {1000.0, 1e6})
        EXPECT_EQ(rnd_poisson(lambda), 1000) << lambda;
    for (int i = 0; i < 10000; i++) {
        int k = rnd_poisson(50.0);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 1000);
    }
}

TEST_F(RandomTest, MomentsWithinFiveSigma)
{
    const int n = 200000;
    // Uniform: mean 1/2, variance 1/12, fourth central moment 1/80.
    expect_moments(moments(n, [] { return rnd_uniform(); }), 0.5, 1.0 / 12, 1.0 / 80, n);
    // Standard normal: mean 0, variance 1, fourth moment 3.
    expect_moments(moments(n, [] { return rnd_gauss_polar(); }), 0.0, 1.0, 3.0, n);
    // Poisson: mean = variance = 3, fourth central moment 3 (1 + 3 x 3) = 30.
    expect_moments(moments(n, [] { return static_cast<double>(rnd_poisson(3.0)); }), 3.0, 3.0, 30.0, n);
}

TEST_F(RandomTest, GaussPairRadiusIsBounded)
{
    // s from 0.25 to 1 gives a radius sqrt(-2 ln s) of at most sqrt(2 ln 4).
    const double bound = std::sqrt(2 * std::log(4.0));
    double largest = 0;
    for (int i = 0; i < 100000; i++) {
        double a, b;
        rnd_gauss_pair(&a, &b);
        largest = std::max(largest, std::hypot(a, b));
    }
    EXPECT_LE(largest, bound * (1 + 1e-12));
    EXPECT_GT(largest, 0.95 * bound);
}

double sum_of_squares(const double* pool)
{
    double s = 0;
    for (int i = 0; i < 4096; i++)
        s += pool[i] * pool[i];
    return s;
}

TEST_F(RandomTest, PoolServesFromTheTopAndRenewsAtEntryZero)
{
    const double c1 = std::sqrt(std::sqrt(4095.0 / 4096.0));
    const double c2 = std::sqrt(1 - c1 * c1);
    EXPECT_NEAR(c1, 0.99993896, 1e-8);
    EXPECT_NEAR(c2, 0.0110489, 1e-7);

    EXPECT_EQ(rnd_gauss_pool_data(), nullptr);
    rnd_gauss_pool_init();
    const double* pool = rnd_gauss_pool_data();
    ASSERT_NE(pool, nullptr);
    EXPECT_NEAR(sum_of_squares(pool), 4096.0, 1e-9);
    const std::vector<double> first(pool, pool + 4096);
    const double scale = rnd_gauss_pool_scale();
    EXPECT_DOUBLE_EQ(scale, c2 * first[4094] + c1);

    // Calls 1 .. 4093 serve entries 4093 down to 1.
    for (int call = 1; call <= 4093; call++)
        ASSERT_EQ(rnd_gauss_pool_next(), scale * first[4094 - call]) << call;
    // The 4094th is entry 0 of the first pool, taken before the renewal.
    EXPECT_EQ(rnd_gauss_pool_next(), scale * first[0]);
    EXPECT_NE(std::vector<double>(pool, pool + 4096), first);
    EXPECT_NEAR(sum_of_squares(pool), 4096.0, 1e-9);
    // The new scale comes from the old pool's last entry.
    const double renewedScale = rnd_gauss_pool_scale();
    EXPECT_DOUBLE_EQ(renewedScale, c2 * scale * first[4095] + c1);
    // The 4095th is entry 4094 of the renewed pool.
    EXPECT_EQ(rnd_gauss_pool_next(), renewedScale * pool[4094]);
}

TEST_F(RandomTest, PoolRenewalFollowsTheFourPointRecipe)
{
    rnd_gauss_pool_init();
    // Reseed after the pool is made so the masks of the renewal are known:
    // the second state gets words 5 to 8 of the seeded sequence.
    rnd_srand(77);
    uint32_t words[8];
    for (auto& w : words)
        w = 129u + static_cast<uint32_t>(rnd_rand() / 32767.0 * 32638.0);
    rnd_srand(77);
    rnd_seed_state();

    std::vector<double> pool(rnd_gauss_pool_data(), rnd_gauss_pool_data() + 4096);
    std::vector<double> work(4096);
    auto transform = [](double a, double b, double c, double d, double* out) {
        double t = 0.5 * (a + b + c + d);
        out[0] = a - t;
        out[1] = b - t;
        out[2] = t - c;
        out[3] = t - d;
    };
    for (int repeat = 0; repeat < 3; repeat++) {
        for (int i = 0; i < 1024; i++)
            transform(pool[i], pool[i + 1024], pool[i + 2048], pool[i + 3072], &work[4 * i]);
        int m = static_cast<int>((reference_step(words + 4) >> 19) & 4095);
        for (int i = 0; i < 1024; i++)
            transform(work[i ^ m], work[(i + 1024) ^ m], work[(i + 2048) ^ m], work[(i + 3072) ^ m], &pool[4 * i]);
    }

    for (int call = 0; call < 4094; call++)
        rnd_gauss_pool_next();
    const double* renewed = rnd_gauss_pool_data();
    for (int i = 0; i < 4096; i++)
        ASSERT_EQ(renewed[i], pool[i]) << "entry " << i;
}

TEST_F(RandomTest, PoolKeepsItsSumOfSquaresAndUnitVariance)
{
    rnd_gauss_pool_init();
    const int pools = 60;
    const int n = pools * 4095;
    double sum = 0, sumSquares = 0;
    for (int i = 0; i < n; i++) {
        double x = rnd_gauss_pool_next();
        sum += x;
        sumSquares += x * x;
    }
    EXPECT_NEAR(sum_of_squares(rnd_gauss_pool_data()), 4096.0, 1e-8);
    // The scale squared averages 1 (c1^2 + c2^2 = 1); over 60 pools the
    // variance stays well within a few percent of 1.
    EXPECT_NEAR(sum / n, 0.0, 0.03);
    EXPECT_NEAR(sumSquares / n, 1.0, 0.05);
}

} // namespace
