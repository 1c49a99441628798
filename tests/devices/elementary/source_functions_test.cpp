// The time functions of the independent sources, evaluated at chosen times
// against values worked out by hand.
#include "devices/elementary/common/source_functions.h"

#include "circuit/circuit.h"
#include "devices/elementary/common/trnoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct WaveCase {
    const char* what;
    int type;
    std::vector<double> coeffs;
    double printStep;
    double finalTime;
    double t;
    double expected;
    double delay = 0;
    int repeatIndex = -1; // -1: no repetition
};

void PrintTo(const WaveCase& c, std::ostream* os)
{
    *os << c.what;
}

class WaveformTable : public ::testing::TestWithParam<WaveCase> { };

TEST_P(WaveformTable, ValueAtTime)
{
    const WaveCase& c = GetParam();
    CircuitRecord circuit {};
    circuit.outputStep = c.printStep;
    circuit.finalTime = c.finalTime;
    SourceWaveform wave {};
    wave.functionType = c.type;
    wave.functionOrder = static_cast<int>(c.coeffs.size());
    wave.coeffs = c.coeffs.data();
    wave.pwlDelay = c.delay;
    wave.repeatGiven = c.repeatIndex >= 0;
    wave.pwlRepeatIndex = c.repeatIndex;
    wave.pwlMatchUlps = 3;
    EXPECT_NEAR(VSRCwaveformValue(&wave, &circuit, c.t), c.expected, 1e-12) << c.what;
}

constexpr double m = 1e-3;

INSTANTIATE_TEST_SUITE_P(Sources, WaveformTable,
    ::testing::Values(
        // Bare pulse (0 1), print step 1 ms, final 10 ms: TR = TF = 1 ms and
        // PW = PER = 10 ms, so 0.5 ms is half-way up the rise.
        WaveCase { "bare pulse mid-rise", SRC_PULSE, { 0, 1 }, 1 * m, 10 * m, 0.5 * m, 0.5 },
        WaveCase { "bare pulse top", SRC_PULSE, { 0, 1 }, 1 * m, 10 * m, 5 * m, 1.0 },
        // Given zeros for TR and TF take the print step as well.
        WaveCase { "pulse zero rise takes print step", SRC_PULSE, { 0, 2, 0, 0, 0, 5 * m, 10 * m }, 1 * m, 10 * m,
            0.25 * m, 0.5 },
        // pulse(0 5 1m 1m 2m 3m 10m): rise 1-2 ms, top 2-5 ms, fall 5-7 ms.
        WaveCase { "pulse rise", SRC_PULSE, { 0, 5, 1 * m, 1 * m, 2 * m, 3 * m, 10 * m }, 1 * m, 20 * m, 1.5 * m, 2.5 },
        WaveCase {
            "pulse end of top", SRC_PULSE, { 0, 5, 1 * m, 1 * m, 2 * m, 3 * m, 10 * m }, 1 * m, 20 * m, 5 * m, 5.0 },
        WaveCase { "pulse fall", SRC_PULSE, { 0, 5, 1 * m, 1 * m, 2 * m, 3 * m, 10 * m }, 1 * m, 20 * m, 6 * m, 2.5 },
        WaveCase { "pulse before delay", SRC_PULSE, { 0, 5, 1 * m, 1 * m, 2 * m, 3 * m, 10 * m }, 1 * m, 20 * m,
            0.5 * m, 0.0 },
        WaveCase { "pulse second period", SRC_PULSE, { 0, 5, 1 * m, 1 * m, 2 * m, 3 * m, 10 * m }, 1 * m, 20 * m,
            11.5 * m, 2.5 },
        // TD 1, PER 4, PHASE 90: d = 1 - 4 = -3, so tt = t - 4 and the rise
        // (0.1 long) starts at 4.
        WaveCase { "phase 90 low before 4", SRC_PULSE, { 0, 1, 1, 0.1, 0.1, 1, 4, 90 }, 1, 20, 3.99, 0.0 },
        WaveCase { "phase 90 rising after 4", SRC_PULSE, { 0, 1, 1, 0.1, 0.1, 1, 4, 90 }, 1, 20, 4.05, 0.5 },
        WaveCase { "phase 90 high", SRC_PULSE, { 0, 1, 1, 0.1, 0.1, 1, 4, 90 }, 1, 20, 4.6, 1.0 },
        // sin(0 1 1k): a quarter period is the crest.
        WaveCase { "sine crest", SRC_SINE, { 0, 1, 1000 }, 1e-5, 1 * m, 0.25 * m, 1.0 },
        WaveCase { "sine at 0", SRC_SINE, { 0, 1, 1000 }, 1e-5, 1 * m, 0.0, 0.0 },
        // Without a frequency: 1 / final time = 0.25 Hz, crest at 1 s.
        WaveCase { "sine default frequency", SRC_SINE, { 0, 1 }, 0.1, 4, 1.0, 1.0 },
        // sin(1 2 1k 1m 100): 1 before the delay; a quarter period after it
        // 1 + 2 e^(-0.25e-3 * 100) = 2.9506198240566652.
        WaveCase { "sine before delay", SRC_SINE, { 1, 2, 1000, 1 * m, 100 }, 1e-5, 2 * m, 0.5 * m, 1.0 },
        WaveCase { "damped sine", SRC_SINE, { 1, 2, 1000, 1 * m, 100 }, 1e-5, 2 * m, 1.25 * m, 2.9506198240566652 },
        WaveCase { "sine phase 90 before delay", SRC_SINE, { 1, 2, 1000, 1 * m, 0, 90 }, 1e-5, 2 * m, 0.5 * m, 3.0 },
        // exp(0 1 1 0.5 3 1): 1 - e^-2 at 2; (1 - e^-6) - (1 - e^-1) at 4.
        WaveCase { "exp before TD1", SRC_EXP, { 0, 1, 1, 0.5, 3, 1 }, 0.1, 5, 0.5, 0.0 },
        WaveCase { "exp rise", SRC_EXP, { 0, 1, 1, 0.5, 3, 1 }, 0.1, 5, 2, 0.8646647167633873 },
        WaveCase { "exp fall", SRC_EXP, { 0, 1, 1, 0.5, 3, 1 }, 0.1, 5, 4, 0.36540068899477596 },
        // exp(0 1), print step 1 ms: TD1 = TAU1 = TAU2 = 1 ms, TD2 = 2 ms.
        WaveCase { "exp defaults at TD2", SRC_EXP, { 0, 1 }, 1 * m, 10 * m, 2 * m, 0.6321205588285577 },
        WaveCase { "exp defaults after TD2", SRC_EXP, { 0, 1 }, 1 * m, 10 * m, 3 * m, 0.23254415793482963 },
        // sffm without modulation is a sine of the carrier.
        WaveCase { "sffm carrier crest", SRC_SFFM, { 0, 1, 1000 }, 1e-5, 1 * m, 0.25 * m, 1.0 },
        // sffm(0 1 1k 2 100) at 0.1 ms: sin(0.2 pi + 2 sin(0.02 pi)).
        WaveCase { "sffm modulated", SRC_SFFM, { 0, 1, 1000, 2, 100 }, 1e-5, 1 * m, 0.1 * m, 0.6844868418782524 },
        // sffm(0.5 2 1k 2 100 30 90): 0.5 + 2 sin(0.2 pi + pi/6 + 2 sin(0.02 pi + pi/2)).
        WaveCase {
            "sffm phases", SRC_SFFM, { 0.5, 2, 1000, 2, 100, 30, 90 }, 1e-5, 1 * m, 0.1 * m, 0.4872438673215748 },
        // am(2 1 100 1k 0 x 0) at 0.1 ms: 2 (1 + sin(0.02 pi)) sin(0.2 pi),
        // whatever the sixth value; the seventh is the phase.
        WaveCase { "am", SRC_AM, { 2, 1, 100, 1000, 0, 0, 0 }, 1e-5, 1 * m, 0.1 * m, 1.2493851873111723 },
        WaveCase {
            "am ignores sixth value", SRC_AM, { 2, 1, 100, 1000, 0, 99, 0 }, 1e-5, 1 * m, 0.1 * m, 1.2493851873111723 },
        WaveCase {
            "am phase from seventh", SRC_AM, { 2, 1, 100, 1000, 0, 99, 90 }, 1e-5, 1 * m, 0.1 * m, 3.2328751570276992 },
        WaveCase { "am zero before delay", SRC_AM, { 2, 1, 100, 1000, 0.5 * m }, 1e-5, 1 * m, 0.4 * m, 0.0 },
        WaveCase { "am delayed", SRC_AM, { 2, 1, 100, 1000, 0.5 * m }, 1e-5, 1 * m, 0.6 * m, 1.2493851873111723 },
        // pwl (0 0 1 1 2 0): a triangle.
        WaveCase { "pwl on a point", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 10, 1, 1.0 },
        WaveCase { "pwl between points", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 10, 1.5, 0.5 },
        WaveCase { "pwl after the last point", SRC_PWL, { 0, 0, 1, 1, 2, 4 }, 0.1, 10, 5, 4.0 },
        WaveCase { "pwl before the first point", SRC_PWL, { 1, 3, 2, 5 }, 0.1, 10, 0.5, 3.0 },
        // r = 0 repeats the triangle with period 2: 2.5 is 0.5, 3 is 1.
        WaveCase { "pwl repeated 2.5", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 10, 2.5, 0.5, 0, 0 },
        WaveCase { "pwl repeated 3", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 10, 3, 1.0, 0, 0 },
        WaveCase { "pwl repeated 4", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 10, 4, 0.0, 0, 0 },
        WaveCase { "pwl repeated far", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 1000, 801.25, 0.75, 0, 0 },
        // td = 1 moves the whole repeated waveform 1 later.
        WaveCase { "pwl delayed 3.5", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 10, 3.5, 0.5, 1, 0 },
        WaveCase { "pwl delayed 4", SRC_PWL, { 0, 0, 1, 1, 2, 0 }, 0.1, 10, 4, 1.0, 1, 0 },
        WaveCase { "pwl delayed holds first value", SRC_PWL, { 0, 2, 1, 1, 2, 0 }, 0.1, 10, 0.5, 2.0, 1, 0 },
        // r = 1 on (0 0 1 1 2 0 3 1): the part from 1 to 3 repeats with
        // period 2, so 4 is like 2 (0) and 4.5 like 2.5 (0.5).
        WaveCase { "pwl repeat from inner point", SRC_PWL, { 0, 0, 1, 1, 2, 0, 3, 1 }, 0.1, 10, 4, 0.0, 0, 2 },
        WaveCase { "pwl repeat from inner point mid", SRC_PWL, { 0, 0, 1, 1, 2, 0, 3, 1 }, 0.1, 10, 4.5, 0.5, 0, 2 }),
    [](const ::testing::TestParamInfo<WaveCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; p++)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(Waveform, NoiseAndRandomAddTheDcValueOnlyWhenGiven)
{
    CircuitRecord circuit {};
    circuit.finalTime = 1e-3;
    TrrandomState* random = trrandomNewState(1, 1e-4, 0, 1, 0);
    random->value = 0.25;
    double coeffs[] = { 1, 1e-4 };
    SourceWaveform wave {};
    wave.functionType = SRC_TRRANDOM;
    wave.functionOrder = 2;
    wave.coeffs = coeffs;
    wave.trrandom = random;
    wave.dcValue = 2;
    EXPECT_DOUBLE_EQ(VSRCwaveformValue(&wave, &circuit, 5e-4), 0.25);
    wave.dcGiven = 1;
    EXPECT_DOUBLE_EQ(VSRCwaveformValue(&wave, &circuit, 5e-4), 2.25);
    trrandomFreeState(random);

    // A pulse ignores the DC value even when it is given.
    double pulse[] = { 0, 1 };
    SourceWaveform p {};
    p.functionType = SRC_PULSE;
    p.functionOrder = 2;
    p.coeffs = pulse;
    p.dcValue = 7;
    p.dcGiven = 1;
    circuit.outputStep = 1e-4;
    EXPECT_DOUBLE_EQ(VSRCwaveformValue(&p, &circuit, 0), 0.0);
}

} // namespace
