// The search's parts: the random generator, the "#DE#" settings and their
// checks, the trial vectors of the ten strategies, and the serial batch
// with its stop requests.
#include "optimizer_testing.h"

#include "optimizer/de36.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// The generator keeps its position in an int the caller owns and passes by pointer. Streams begun
// from the same state must therefore agree draw by draw, even after other streams have run in
// between, as the third one, again, checks.
TEST(RandomUniform, RepeatableStreamsInsideTheOpenUnitInterval)
{
    // States -1 and 0 both reseed with 1.
    int minusOne = -1;
    int zero = 0;
    std::vector<double> first;
    for (int k = 0; k < 200; k++)
        first.push_back(RandomUniform(&minusOne));
    for (int k = 0; k < 200; k++)
        EXPECT_EQ(RandomUniform(&zero), first[static_cast<size_t>(k)]) << k;
    int again = -1;
    for (int k = 0; k < 200; k++)
        ASSERT_EQ(RandomUniform(&again), first[static_cast<size_t>(k)]) << k;
    int other = -2;
    EXPECT_NE(RandomUniform(&other), first[0]);

    // A draw is never 0 or 1, so trunc(u * NP) is a member index.
    int state = -7;
    // With 200000 draws over MAXPOP = 500 indices, each index is expected about 400 times, so one
    // that never turns up means a biased or stuck generator, not bad luck.
    std::set<int> seen;
    double sum = 0;
    const int draws = 200000;
    for (int k = 0; k < draws; k++) {
        double u = RandomUniform(&state);
        ASSERT_GT(u, 0);
        // This upper bound keeps the index in range: 0.99999988 * 500 = 499.99994 truncates to
        // 499, the last member.
        ASSERT_LE(u, 0.99999988);
        int index = static_cast<int>(u * MAXPOP);
        ASSERT_LT(index, MAXPOP);
        seen.insert(index);
        sum += u;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(MAXPOP));
    // The mean of uniform draws: 1/2 within a few standard errors (0.29 / sqrt(2e5)).
    EXPECT_NEAR(sum / draws, 0.5, 0.003);
}

// Writes a section that passes every check at D = 1, with at most one line swapped, so a failure
// comes from that line or from D. The settings are a fixture member and can still be inspected
// after the check has ended the captured run.
class SettingsTest : public OptimizerTest {
protected:
    // The "#DE#" section with line k (0-based) replaced when given.
    OptOutcome check(int k = -1, const std::string& line = "", int D = 1)
    {
        // The position in this list is the index that check() and the CheckCase rows use: 3 is NP,
        // 9 is Wcon. Reordering it would silently change what those cases test.
        std::vector<std::string> lines = { "strategy:7", "genmax:0", "refresh:10", "NP:7", "F:0.8",
                                           "CR:0.9", "seed:1", "cvarmin:1e-14", "Wobj:1", "Wcon:10" };
        if (k >= 0)
            lines[static_cast<size_t>(k)] = line;
        // Another section comes first, so the reader has to search for "#DE#" instead of finding
        // it on the first line.
        std::string text = "# Parameters #\n\n#DE#\n";
        for (const std::string& l : lines)
            text += l + "\n";
        write("t.cfg", text);
        return opt_capture([&] {
            DEReadSettings("t", &settings);
            DECheckSettings(settings, D);
        });
    }
    DESettings settings {};
};

TEST_F(SettingsTest, ReadsTheTenLines)
{
    OptOutcome outcome = check(1, "maximum of iterations:2.9:remark");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(settings.strategy, 7);
    EXPECT_EQ(settings.genmax, 2);
    EXPECT_EQ(settings.NP, 7);
    EXPECT_DOUBLE_EQ(settings.F, 0.8);
    EXPECT_DOUBLE_EQ(settings.cvarmin, 1e-14);
    EXPECT_DOUBLE_EQ(settings.Wcon, 10);
    // The suffix k multiplies by 1000. NP = 1000 is above MAXPOP, so the check ends this run, but
    // the value was stored before that and can be compared.
    outcome = check(3, "NP:1k");
    EXPECT_EQ(settings.NP, 1000);
}

struct CheckCase {
    int line;
    const char* text;
    const char* output;
};

// The parameter comes through WithParamInterface because SettingsTest already supplies the test
// base; TestWithParam would add a second one.
class SettingsCheckTest : public SettingsTest, public ::testing::WithParamInterface<CheckCase> {};

// The whole output is compared, so exactly one message may appear. "Wcon:0" also breaks the rule
// that Wobj = 1 must not exceed Wcon, yet only its own range message is expected.
TEST_P(SettingsCheckTest, FirstFailingCheckEndsTheProgram)
{
    const CheckCase& c = GetParam();
    OptOutcome outcome = check(c.line, c.text);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, c.output);
}

INSTANTIATE_TEST_SUITE_P(Checks, SettingsCheckTest,
    ::testing::Values(CheckCase { 0, "s:0", "de36 - strategy=0, should be ex {1,2,3,4,5,6,7,8,9,10}\n" },
                      CheckCase { 0, "s:11", "de36 - strategy=11, should be ex {1,2,3,4,5,6,7,8,9,10}\n" },
                      CheckCase { 1, "g:-2.9", "de36 - genmax=-2, should be >= 0\n" },
                      CheckCase { 2, "r:1", "de36 - refresh=1, should be > 1\n" },
                      CheckCase { 3, "NP:501", "de36 - NP=501 > MAXPOP=500, should be less\n" },
                      // A number beyond int is held at its largest value.
                      CheckCase { 3, "NP:1e20", "de36 - NP=2147483647 > MAXPOP=500, should be less\n" },
                      CheckCase { 3, "NP:6", "de36 - NP=6, should be > 6\n" },
                      CheckCase { 4, "F:2.5", "de36 - F=2.500000, should be ex [0,2]\n" },
                      CheckCase { 5, "CR:-0.1", "de36 - CR=-0.100000, should be ex [0,1]\n" },
                      CheckCase { 6, "seed:0", "de36 - seed=0, should be > 0\n" },
                      CheckCase { 7, "cvarmin:0", "de36 - cvarmin=0.000000, should be > 0\n" },
                      CheckCase { 8, "Wobj:0", "de36 - Wobj=0.000000, should be > 0\n" },
                      CheckCase { 9, "Wcon:0", "de36 - Wcon=0.000000, should be > 0\n" },
                      CheckCase { 9, "Wcon:0.5", "de36 - Wobj=1.000000 > Wcon=0.500000, should be less\n" },
                      CheckCase { 4, "F:", "Size is zero\nauxfunc - ReadSubKey -- Incorrect line format: F:\n" },
                      // A value that does not read as a number is refused, whatever
                      // check it would meet.
                      CheckCase { 4, "weight F:nan", "de36 - F=nan, should be ex [0,2]\n" },
                      CheckCase { 3, "NP: seven ", "de36 - NP=seven, should be > 6\n" },
                      CheckCase { 1, "g:2*3", "de36 - genmax=2*3, should be >= 0\n" },
                      CheckCase { 5, "CR:.5", "de36 - CR=.5, should be ex [0,1]\n" },
                      CheckCase { 8, "Wobj:1k5", "de36 - Wobj=1k5, should be > 0\n" },
                      CheckCase { 7, "cvarmin:1e999", "de36 - cvarmin=1e999, should be > 0\n" }));

TEST_F(SettingsTest, DimensionsSectionAndFile)
{
    EXPECT_EQ(check(-1, "", 0).out, "de36 - D=0, should be > 0\n");
    EXPECT_EQ(check(-1, "", 36).out, "de36 - D=36 > MAXDIM=35, should be less\n");
    // NP equal to D only draws advice: the message is printed and the program goes on, unlike the
    // two dimensions above.
    OptOutcome outcome = check(-1, "", 7);
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(outcome.out, "INFO:  de36 - NP=7, it is advisable to be > D=7\n");

    // Only two of the ten lines follow the header, so reading the third meets the end of the file.
    write("t.cfg", "#DE#\nstrategy:7\ngenmax:0\n");
    outcome = opt_capture([&] { DEReadSettings("t", &settings); });
    EXPECT_EQ(outcome.out, "auxfunc - fgets2 -- Unexpected end of file in t.cfg\n");
    // The header has a trailing space and no longer matches, so the section counts as absent.
    write("t.cfg", "#DE# \nstrategy:7\n");
    outcome = opt_capture([&] { DEReadSettings("t", &settings); });
    EXPECT_EQ(outcome.out, "\nde36 - Cannot find #DE# category in t.cfg\n");
    outcome = opt_capture([&] { DEReadSettings("none", &settings); });
    EXPECT_EQ(outcome.out, "de36 - Cannot open input file: none.cfg\n");
}

// A population of 7 members in D dimensions with values in general
// position, and b apart from them.
std::unique_ptr<DESearch> trial_search(int strategy, double CR, int D)
{
    auto s = std::make_unique<DESearch>();
    s->settings.strategy = strategy;
    s->settings.NP = 7;
    s->settings.F = 0.7;
    s->settings.CR = CR;
    s->D = D;
    s->randomState = -3;
    for (int i = 0; i < 7; i++) {
        for (int k = 0; k < D; k++)
            s->population[i][k] = std::sin(1.3 * i + 2.9 * k + 0.4) * 9;
    }
    for (int k = 0; k < D; k++)
        s->b[k] = std::cos(0.7 * k + 0.1) * 5;
    return s;
}

// Whether some partners r1..r5, all different and none the target j,
// give trial t by the strategy's formula in every component.
bool trial_has_partners(const DESearch& s, int j, const double* t)
{
    // The partners are drawn inside DEMakeTrial and not reported, so they are searched for: of the
    // 7^5 = 16807 index tuples, 6*5*4*3*2 = 720 are distinct and avoid j.
    const double F = s.settings.F;
    int r[5];
    for (r[0] = 0; r[0] < 7; r[0]++)
        for (r[1] = 0; r[1] < 7; r[1]++)
            for (r[2] = 0; r[2] < 7; r[2]++)
                for (r[3] = 0; r[3] < 7; r[3]++)
                    for (r[4] = 0; r[4] < 7; r[4]++) {
                        // The set drops duplicates, so a size of 5 means five different partners.
                        std::set<int> all(r, r + 5);
                        if (all.size() != 5 || all.count(j))
                            continue;
                        bool every = true;
                        for (int n = 0; n < s.D && every; n++) {
                            auto x = [&](int k) { return s.population[r[k]][n]; };
                            double own = s.population[j][n];
                            double expected = 0;
                            // Strategies five apart share a formula and differ in crossover: 2 and
                            // 7 both give case 1, 5 and 10 the default. Partners a formula doesn't
                            // use may be any of the remaining members.
                            switch ((s.settings.strategy - 1) % 5) {
                            case 0: expected = s.b[n] + F * (x(1) - x(2)); break;
                            case 1: expected = x(0) + F * (x(1) - x(2)); break;
                            case 2: expected = own + F * (s.b[n] - own) + F * (x(0) - x(1)); break;
                            case 3: expected = s.b[n] + F * (x(0) + x(1) - x(2) - x(3)); break;
                            default: expected = x(4) + F * (x(0) + x(1) - x(2) - x(3)); break;
                            }
                            every = std::fabs(t[n] - expected) < 1e-12;
                        }
                        if (every)
                            return true;
                    }
    return false;
}

TEST(Trials, EveryStrategysFormulaWithDistinctPartners)
{
    // With CR = 1 both crossovers set every component (a draw is below 1).
    for (int strategy = 1; strategy <= 10; strategy++) {
        auto s = trial_search(strategy, 1, 4);
        for (int j = 0; j < 7; j++) {
            double t[MAXDIM];
            DEMakeTrial(*s, j, t);
            EXPECT_TRUE(trial_has_partners(*s, j, t)) << "strategy " << strategy << " target " << j;
        }
    }
}

TEST(Trials, CrossoverZeroSetsExactlyOneComponent)
{
    // These two share one formula, so this covers both crossovers with the same arithmetic.
    for (int strategy : { 2, 7 }) {
        for (int D : { 1, 5 }) {
            auto s = trial_search(strategy, 0, D);
            for (int j = 0; j < 7; j++) {
                double t[MAXDIM];
                DEMakeTrial(*s, j, t);
                // Exact comparison works because a component that isn't crossed over is a plain
                // copy of the target's. With D = 1 the one component must change, so a trial never
                // merely repeats its target.
                int changed = 0;
                for (int n = 0; n < D; n++)
                    changed += t[n] != s->population[j][n];
                EXPECT_EQ(changed, 1) << "strategy " << strategy << " D " << D;
            }
        }
    }
}

class BatchTest : public OptimizerTest {};

TEST_F(BatchTest, ACostOfZeroOrAnInterruptEndsTheBatch)
{
    // Without a simulator a vector inside the box costs 0, one outside
    // its penalty.
    auto s = std::make_unique<DESearch>();
    s->D = 1;
    s->settings.NP = 3;
    s->settings.genmax = 5;
    s->input = "t";
    // Only the first number of each row counts, as D is 1. 11 lies one unit outside the box and
    // costs 9e99; 0 is inside and costs 0, which ends the batch before 12 is evaluated.
    double vectors[3][MAXDIM] = { { 11 }, { 0 }, { 12 } };
    double costs[3] = { -1, -1, -1 };
    // The return value is the number of vectors evaluated; the third cost keeps its -1.
    EXPECT_EQ(DEEvaluateBatch(s.get(), vectors, costs, 3), 2);
    EXPECT_EQ(costs[0], 9e99);
    EXPECT_EQ(costs[1], 0);
    EXPECT_EQ(costs[2], -1);
    EXPECT_EQ(s->nfeval, 2);
    EXPECT_EQ(s->settings.NP, 0);
    EXPECT_EQ(s->settings.genmax, 0);
    EXPECT_EQ(s->stop, DE_STOP_ZERO_COST);

    // The first stop set NP to 0, so it is restored to let the next batch show its own stop.
    s->settings.NP = 3;
    ctrlcPressed = 1;
    // Every vector is outside the box, so no zero cost can end this batch. The interrupt is acted
    // on after one evaluation, not before it.
    double outside[3][MAXDIM] = { { 11 }, { 12 }, { 13 } };
    EXPECT_EQ(DEEvaluateBatch(s.get(), outside, costs, 3), 1);
    EXPECT_EQ(s->settings.NP, 0);
    EXPECT_EQ(s->stop, DE_STOP_INTERRUPT);
    // The flag is global and would stop batches in later tests if left set.
    ctrlcPressed = 0;
}

} // namespace
