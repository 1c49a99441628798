// BSIM4 (4.7) on stage S through the batch program (the family's checks
// of tests/devices/bsim4/b4_stage_checks.h: the AC gain, the gate current
// omega cgg and the load's pole as for 4.6; the flicker and
// drain-resistance noise by hand, the total as the sum of the thirteen
// shared sources, the per-source outputs), and the 4.7 kind's fourteenth
// source ".corl": its place among the names, 0 without tnoimod 2, and
// with tnoimod 2 a finite part of the total.
#include "../b4_stage_checks.h"

INSTANTIATE_TEST_SUITE_P(Bsim4, B4StageAc, ::testing::Values("4.7.0"));
INSTANTIATE_TEST_SUITE_P(Bsim4, B4StagePoleZero, ::testing::Values("4.7.0"));
INSTANTIATE_TEST_SUITE_P(Bsim4, B4StageNoise, ::testing::Values("4.7.0"));

namespace {

using namespace b4stage;

// The per-source names of m1 in the noise plot, in its order.
std::vector<std::string> instanceNames(const KitRawPlot& plot)
{
    std::vector<std::string> names;
    for (const std::string& v : plot.variables)
        if (v.rfind("v(onoise.m1", 0) == 0)
            names.push_back(v);
    return names;
}

// Fifteen names: the thirteen shared ones, ".corl", then the total. With
// tnoimod 0 (the default) ".corl" is exactly 0 at every point and the
// total is the sum of the other thirteen.
TEST(Bsim4StageNoise, FifteenNamesAndNoCorrelatedNoiseAtTnoimod0)
{
    const KitDeckRun run = noiseRun("4.7.0", "rsh=10", "nrd=1 nrs=1", "dec 10 1k 10k 1");
    const KitRawPlot* plot = run.plot("Noise Spectral");
    ASSERT_NE(plot, nullptr);
    std::vector<std::string> expected;
    for (const char* s : sources)
        expected.push_back(std::string("v(onoise.m1") + s + ")");
    expected.push_back("v(onoise.m1.corl)");
    expected.push_back("v(onoise.m1)");
    EXPECT_EQ(instanceNames(*plot), expected);
    const std::vector<double> corl = plot->values("v(onoise.m1.corl)");
    const std::vector<double> total = plot->values("v(onoise.m1)");
    ASSERT_EQ(corl.size(), 11u);
    for (size_t k = 0; k < corl.size(); k++) {
        EXPECT_EQ(corl[k], 0.0) << k;
        double sum = 0.0;
        for (const char* s : sources)
            sum += plot->values(std::string("v(onoise.m1") + s + ")").at(k);
        EXPECT_LT(relative(total[k], sum), 1e-12) << k;
    }
    EXPECT_EQ(first(run, "Integrated", "v(onoise_total.m1.corl)"), 0.0);
}

// tnoimod 2: the run succeeds, ".corl" is finite and positive (the gate's
// induced noise reaches v(d) through the gate-drain capacitance and the
// channel's correlated part directly), and the total is the sum of all
// fourteen sources, as is its integral.
TEST(Bsim4StageNoise, Tnoimod2AddsTheCorrelatedSourceToTheTotal)
{
    const KitDeckRun run = noiseRun("4.7.0", "tnoimod=2 rsh=10", "nrd=1 nrs=1", "dec 10 1k 100k 1");
    const KitRawPlot* plot = run.plot("Noise Spectral");
    ASSERT_NE(plot, nullptr);
    const std::vector<double> total = plot->values("v(onoise.m1)");
    ASSERT_EQ(total.size(), 21u);
    for (size_t k = 0; k < total.size(); k++) {
        const double corl = plot->values("v(onoise.m1.corl)").at(k);
        EXPECT_TRUE(std::isfinite(corl) && corl > 0.0) << k << " " << corl;
        double sum = corl;
        for (const char* s : sources)
            sum += plot->values(std::string("v(onoise.m1") + s + ")").at(k);
        EXPECT_LT(relative(total[k], sum), 1e-12) << k;
        EXPECT_GT(plot->values("v(onoise.m1.id)").at(k), 0.0) << k;
    }
    double integral = first(run, "Integrated", "v(onoise_total.m1.corl)");
    EXPECT_GT(integral, 0.0);
    for (const char* s : sources)
        integral += first(run, "Integrated", std::string("v(onoise_total.m1") + s + ")");
    EXPECT_LT(relative(first(run, "Integrated", "v(onoise_total.m1)"), integral), 1e-12);
}

} // namespace
