// L'Ecuyer's combined multiplicative congruential generator with a
// Bays-Durham shuffle of 32 entries, in 32-bit integers throughout, so a
// seed gives the same stream on every platform.
#include "de36.h"

#include <cstdint>

namespace {

constexpr int32_t m1 = 2147483563;
constexpr int32_t m2 = 2147483399;
constexpr int32_t a1 = 40014;
constexpr int32_t a2 = 40692;
constexpr int32_t q1 = 53668;
constexpr int32_t r1 = 12211;
constexpr int32_t q2 = 52774;
constexpr int32_t r2 = 3791;
constexpr int tableSize = 32;
constexpr int32_t m1Less1 = m1 - 1;
constexpr int32_t tableDivisor = 1 + m1Less1 / tableSize;
constexpr double outputScale = 1.0 / m1;
constexpr double largestOutput = 0.99999988;
static_assert(tableDivisor == 67108862);

int32_t secondState = 123456789;
int32_t shuffle[tableSize];
int32_t lastOutput = 0;

// One Schrage step s -> a s mod m without overflow.
int32_t random_step(int32_t s, int32_t a, int32_t q, int32_t r, int32_t m)
{
    int32_t k = s / q;
    s = a * (s - k * q) - k * r;
    if (s < 0)
        s += m;
    return s;
}

} // namespace

double RandomUniform(int* state)
{
    int32_t s1 = *state;
    // Step 1: reseed.
    if (s1 <= 0) {
        s1 = s1 == INT32_MIN ? 1 : -s1;
        if (s1 <= 0)
            s1 = 1;
        secondState = s1;
        for (int j = tableSize + 7; j >= 0; j--) {
            s1 = random_step(s1, a1, q1, r1, m1);
            if (j < tableSize)
                shuffle[j] = s1;
        }
        lastOutput = shuffle[0];
    }
    // Steps 2 and 3.
    s1 = random_step(s1, a1, q1, r1, m1);
    *state = s1;
    secondState = random_step(secondState, a2, q2, r2, m2);
    // Steps 4 and 5.
    int j = lastOutput / tableDivisor;
    lastOutput = shuffle[j] - secondState;
    shuffle[j] = s1;
    if (lastOutput < 1)
        lastOutput += m1Less1;
    // Step 6.
    double value = outputScale * lastOutput;
    return value > largestOutput ? largestOutput : value;
}
