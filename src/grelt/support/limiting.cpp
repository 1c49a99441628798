/*
 * Holds back the change of a terminal voltage between two iterations. The public routines differ
 * only in their LimitSteps record: limitBySteps picks the rule by the sign of the previous voltage
 * and the direction of the change, and the small helpers clip the value and raise the flag. No
 * state is kept between calls, so the caller supplies the previous voltage each time.
 */
#include "grelt/support/limiting.h"

namespace {

double limitAtMost(double v, double limit, int* limited)
{
    // Reaching the limit exactly counts as limited although the value stays the same; limitAtLeast
    // flags only a value beyond its limit.
    if (v >= limit) {
        *limited = 1;
        return limit;
    }
    return v;
}

double limitAtLeast(double v, double limit, int* limited)
{
    if (v < limit) {
        *limited = 1;
        return limit;
    }
    return v;
}

// A: falling from u >= 0.
double limitFallToZero(double v, double u, int* limited)
{
    // From u = 0.03 a fall to -0.2 stops at 0, while from u = 0.07 it goes to -0.03. From u = 0 it
    // may reach -0.1 at once.
    if (v < 0.0 && u > 0.0 && u <= 0.05) {
        *limited = 1;
        return 0.0;
    }
    return limitAtLeast(v, u - 0.1, limited);
}

// B: rising from u < 0.
double limitRiseFromNegative(double v, double u, int* limited)
{
    if (v >= 0.0) {
        *limited = 1;
        // A rise across zero never ends above 0 in one call: with v = 0.7, u = -3 gives -2 and u =
        // -0.4 gives 0. The rules for positive u take over on the next call.
        return u + 1.0 > 0.0 ? 0.0 : u + 1.0;
    }
    return limitAtMost(v, u + 1.0, limited);
}

// The columns of one routine: the rise from u >= 0 is the routine's own.
struct LimitSteps {
    double (*riseFromPositive)(double v, double u, int* limited);
    double fallFromPositive;  // 0: rule A
    double fallFromNegative;
    double riseFromNegative;  // 0: rule B
};

double limitBySteps(const LimitSteps& steps, double v, double u, int* limited)
{
    *limited = 0;
    // Equal voltages must leave before the clipping, since the direction below is only rising or
    // falling.
    if (v == u)
        return v;
    bool rising = v > u;
    if (u >= 0.0) {
        if (rising)
            return steps.riseFromPositive(v, u, limited);
        return steps.fallFromPositive > 0.0 ? limitAtLeast(v, u - steps.fallFromPositive, limited)
                                            : limitFallToZero(v, u, limited);
    }
    if (!rising)
        return limitAtLeast(v, u - steps.fallFromNegative, limited);
    return steps.riseFromNegative > 0.0 ? limitAtMost(v, u + steps.riseFromNegative, limited)
                                        : limitRiseFromNegative(v, u, limited);
}

double riseHalf(double v, double u, int* limited)
{
    return limitAtMost(v, u + 0.5, limited);
}

double riseOne(double v, double u, int* limited)
{
    return limitAtMost(v, u + 1.0, limited);
}

double riseJunction(double v, double u, int* limited)
{
    return limitAtMost(v, u + (u > 0.65 ? 0.05 : 0.1), limited);
}

double riseBaseEmitter(double v, double u, int* limited)
{
    double step = 0.1;
    // Tested from the highest threshold down, so that the smallest step wins. From u = 0.88 a jump
    // to 1.2 gives 0.905.
    if (u > 0.9)
        step = 0.01;
    else if (u > 0.85)
        step = 0.025;
    else if (u > 0.65)
        step = 0.05;
    return limitAtMost(v, u + step, limited);
}

constexpr LimitSteps twoTerminalSteps { riseHalf, 0.5, 0.5, 0.5 };
constexpr LimitSteps diodeSteps { riseJunction, 0.0, 0.5, 0.0 };
constexpr LimitSteps vbeSteps { riseBaseEmitter, 0.0, 0.1, 0.0 };
constexpr LimitSteps vceSteps { riseOne, 0.5, 1.0, 0.0 };
constexpr LimitSteps gateBulkSteps { riseOne, 0.2, 1.0, 0.0 };

} // namespace

double limitTwoTerminalVoltage(double v, double u, int* limited)
{
    return limitBySteps(twoTerminalSteps, v, u, limited);
}

double limitDiodeVoltage(double v, double u, int* limited)
{
    return limitBySteps(diodeSteps, v, u, limited);
}

double limitVbeVoltage(double v, double u, int* limited)
{
    return limitBySteps(vbeSteps, v, u, limited);
}

double limitVceVoltage(double v, double u, int* limited)
{
    return limitBySteps(vceSteps, v, u, limited);
}

double limitGateBulkVoltage(double v, double u, int* limited)
{
    return limitBySteps(gateBulkSteps, v, u, limited);
}
