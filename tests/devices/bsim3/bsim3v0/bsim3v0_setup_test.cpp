// BSIM3v0 setup on a model alone (no instances, so neither matrix nor
// nodes): the defaults that follow the channel type, the mobility model
// and other parameters, the oxide, overlap and fringe capacitances, and
// given values left as they were.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class Bsim3v0Defaults : public ::testing::Test {
protected:
    std::unique_ptr<CircuitRecord> circuit = std::make_unique<CircuitRecord>();
    BSIM3v0model model {};

    void SetUp() override
    {
        circuit->tnom = 300.15;
    }
    void set(int id, double x)
    {
        ParamValue value {};
        value.rValue = x;
        ASSERT_EQ(BSIM3v0setModelParam(id, &value, &model.header), ERR_OK);
    }
    void setFlag(int id)
    {
        ParamValue value {};
        value.iValue = 1;
        ASSERT_EQ(BSIM3v0setModelParam(id, &value, &model.header), ERR_OK);
    }
    void prepare()
    {
        int states = 0;
        ASSERT_EQ(BSIM3v0prepare(nullptr, &model.header, circuit.get(), &states), ERR_OK);
        EXPECT_EQ(states, 0);
    }
};

// tox 1.5e-8: cox = 3.453133e-11 / 1.5e-8 = 2.3020887e-3 F/m^2;
// cgdo = cgso = 0.6 xj cox = 0.6 x 1.5e-7 x 2.3020887e-3 = 2.0718798e-10 F/m;
// cf = 2.1983327441279408e-11 ln(1 + 4e-7 / 1.5e-8) = 2.1983327e-11 x 3.3202 =
// 7.29895e-11 F/m.
TEST_F(Bsim3v0Defaults, NChannelCard)
{
    prepare();
    EXPECT_EQ(model.type, 1);
    EXPECT_EQ(model.capMod, 1);
    EXPECT_EQ(model.mobMod, 1);
    EXPECT_EQ(model.nqsMod, 0);
    EXPECT_NEAR(model.cox, 2.3020887e-3, 1e-9);
    EXPECT_NEAR(model.cgdo, 2.0718798e-10, 1e-16);
    EXPECT_NEAR(model.cgso, 2.0718798e-10, 1e-16);
    EXPECT_NEAR(model.cf, 2.1983327441279408e-11 * std::log(1.0 + 4e-7 / 1.5e-8), 1e-24);
    EXPECT_NEAR(model.cf, 7.29895e-11, 1e-15);
    EXPECT_EQ(model.vth0, 0.7);
    EXPECT_EQ(model.u0, 0.067);
    EXPECT_EQ(model.uc, -4.65e-11);
    EXPECT_EQ(model.dsub, 0.56); // drout's
    EXPECT_EQ(model.vbm, -5.0);
    EXPECT_EQ(model.tnom, 300.15);
    EXPECT_EQ(model.noia, 1.0e20);
    EXPECT_EQ(model.noic, -1.4e-12);
    EXPECT_EQ(model.mjsw, 0.33);
    // No defaults: the temperature pass derives these.
    EXPECT_EQ(model.k1, 0.0);
    EXPECT_EQ(model.gamma1, 0.0);
    EXPECT_EQ(model.ngate, 0.0);
    for (int g = 0; g < B3_BINNED_COUNT; g++)
        EXPECT_EQ(model.lengthCoef[g] + model.widthCoef[g] + model.crossCoef[g], 0.0) << g;
}

// p-channel, mobMod 3: vth0 -0.7, u0 0.025, uc -0.0465, uc1 -0.056, noia
// 9.9e18, noib 2.4e3, noic 1.4e-12.
TEST_F(Bsim3v0Defaults, PChannelMobMod3)
{
    setFlag(DEVidOfKeyword(BSIM3v0modelTable, "pmos"));
    ParamValue three {};
    three.iValue = 3;
    ASSERT_EQ(BSIM3v0setModelParam(B3idOf<B3_V30>(&B3model::mobMod), &three, &model.header), ERR_OK);
    prepare();
    EXPECT_EQ(model.type, -1);
    EXPECT_EQ(model.vth0, -0.7);
    EXPECT_EQ(model.u0, 0.025);
    EXPECT_EQ(model.uc, -0.0465);
    EXPECT_EQ(model.uc1, -0.056);
    EXPECT_EQ(model.noia, 9.9e18);
    EXPECT_EQ(model.noib, 2.4e3);
    EXPECT_EQ(model.noic, 1.4e-12);
}

// dlc = 3e-8 given, cgdl 0: cgdo = 3e-8 x 2.3020887e-3 = 6.906266e-11 F/m;
// cgsl 1e-10 makes dlc cox - cgsl negative, so cgso is 0. A lint copied into
// dlc does not count (below). Given values stay through a second setup.
TEST_F(Bsim3v0Defaults, OverlapFromDlc)
{
    set(B3idOf<B3_V30>(&B3model::dlc), 3e-8);
    set(B3idOf<B3_V30>(&B3model::cgsl), 1e-10);
    set(B3idOf<B3_V30>(&B3model::vth0), 0.5);
    prepare();
    EXPECT_NEAR(model.cgdo, 3e-8 * 3.453133e-11 / 1.5e-8, 1e-22);
    EXPECT_NEAR(model.cgdo, 6.906266e-11, 1e-16);
    EXPECT_EQ(model.cgso, 0.0);
    EXPECT_EQ(model.dwc, 0.0); // wint's
    prepare();
    EXPECT_EQ(model.vth0, 0.5);
    EXPECT_NEAR(model.cgdo, 6.906266e-11, 1e-16);
}

TEST_F(Bsim3v0Defaults, DlcCopiedFromLintKeepsPlainOverlap)
{
    set(B3idOf<B3_V30>(&B3model::lint), 3e-8);
    prepare();
    EXPECT_EQ(model.dlc, 3e-8);
    EXPECT_NEAR(model.cgdo, 2.0718798e-10, 1e-16);
}

// tnom 50 degrees Celsius is 323.15 K and stays; given u0 of 0.04 m^2/V s
// stays.
TEST_F(Bsim3v0Defaults, GivenValuesKept)
{
    set(B3idOf<B3_V30>(&B3model::tnom), 50.0);
    set(B3idOf<B3_V30>(&B3model::u0), 0.04);
    set(B3idOf<B3_V30>(&B3model::tox), 1e-8);
    prepare();
    EXPECT_DOUBLE_EQ(model.tnom, 323.15);
    EXPECT_EQ(model.u0, 0.04);
    // cox = 3.453133e-11 / 1e-8 = 3.453133e-3 F/m^2.
    EXPECT_NEAR(model.cox, 3.453133e-3, 1e-12);
}

} // namespace
