// The BSIM3v0 temperature pass on hand-built records: the long-channel
// doping values, the version's vbsc rule, binning units, shared size
// records, the mobility law, the series conductances, the clamps and the
// non-positive effective length.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class Bsim3v0Temperature : public ::testing::Test {
protected:
    std::unique_ptr<CircuitRecord> circuit = std::make_unique<CircuitRecord>();
    BSIM3v0model model {};
    std::vector<std::unique_ptr<BSIM3v0instance>> instances;
    char modelName[3] = "nm";
    char instanceName[3] = "m1";

    void SetUp() override
    {
        circuit->tnom = 300.15;
        circuit->temp = 300.15;
        model.header.modelName = modelName;
    }
    void TearDown() override
    {
        // The list of the last pass.
        for (BSIM3v0sizeParams* s = model.sizeParamList; s;) {
            BSIM3v0sizeParams* next = s->next;
            mem_release(s);
            s = next;
        }
    }
    void set(int id, double x)
    {
        ParamValue value {};
        value.rValue = x;
        ASSERT_EQ(BSIM3v0setModelParam(id, &value, &model.header), ERR_OK);
    }
    // The long-channel card: vth0 0.7, k1 0.5, k2 0, nch 1e17.
    void longChannelCard()
    {
        set(B3idOf<B3_V30>(&B3model::vth0), 0.7);
        set(B3idOf<B3_V30>(&B3model::k1), 0.5);
        set(B3idOf<B3_V30>(&B3model::k2), 0.0);
        set(B3idOf<B3_V30>(&B3model::nch), 1e17);
    }
    // Defaults on the model alone, then the instances (sizes in metres)
    // linked in order.
    BSIM3v0instance* add(double w, double l)
    {
        auto here = std::make_unique<BSIM3v0instance>();
        here->head.header.model = &model.header;
        here->head.header.instanceName = instanceName;
        here->w = w;
        here->l = l;
        here->nrd = 1.0;
        here->nrs = 1.0;
        here->m = 1.0;
        InstanceHeader** link = &model.header.instances;
        while (*link)
            link = &(*link)->nextInstance;
        *link = &here->head.header;
        instances.push_back(std::move(here));
        return instances.back().get();
    }
    ErrorCode temperature(std::string* out = nullptr)
    {
        InstanceHeader* list = model.header.instances;
        model.header.instances = nullptr;
        int states = 0;
        EXPECT_EQ(BSIM3v0prepare(nullptr, &model.header, circuit.get(), &states), ERR_OK);
        model.header.instances = list;
        testing::internal::CaptureStdout();
        const ErrorCode error = BSIM3v0temp(&model.header, circuit.get());
        const std::string text = testing::internal::GetCapturedStdout();
        if (out)
            *out = text;
        return error;
    }
};

// At Tnom = 300.15 K: Vtm0 = 8.617087e-5 x 300.15 = 0.025864187 V, ni =
// 1.45e10 cm^-3 (to 2e-7), phi = 2 Vtm0 ln(1e17 / ni) = 0.8145425 V;
// k2 = 0 gives vbsc = -10 (version 3.0's rule); vth0 given, so
// vfb = 0.7 - phi - 0.5 sqrt(phi) = 0.7 - 0.8145425 - 0.5 x 0.9025201
// = -0.5658025 V. vcrit = vt0 ln(vt0 / (sqrt 2 1e-14)) = 0.7302681 V.
TEST_F(Bsim3v0Temperature, LongChannelValues)
{
    longChannelCard();
    BSIM3v0instance* m1 = add(10e-6, 100e-6);
    ASSERT_EQ(temperature(), ERR_OK);
    const BSIM3v0sizeParams* s = m1->sizeParams;
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->phi, 0.8145425, 2e-7);
    EXPECT_EQ(s->vbsc, -10.0);
    EXPECT_EQ(s->k1, 0.5);
    EXPECT_EQ(s->k2, 0.0);
    EXPECT_EQ(s->vth0, 0.7);
    EXPECT_NEAR(s->vfb, -0.5658025, 3e-7);
    EXPECT_NEAR(model.vcrit, 0.7302681, 1e-7);
    EXPECT_NEAR(model.vtm, 8.617087e-5 * 300.15, 1e-15);
    // No rsh: both series conductances are 0.
    EXPECT_EQ(m1->drainConductance, 0.0);
    EXPECT_EQ(m1->sourceConductance, 0.0);
    // leff = l, weff = w with lint = wint = 0; cgdo = (cgdo + cf) weffCV.
    EXPECT_EQ(s->leff, 100e-6);
    EXPECT_NEAR(m1->cgdo, (model.cgdo + model.cf) * 10e-6, 1e-24);
}

// The vbsc rule: k2 > 0 gives 0.9 (phi - (k1 / 2 k2)^2), held in
// [-30, -3]. k1 0.5, k2 0.1: (0.5 / 0.2)^2 = 6.25,
// 0.9 x (0.8145425 - 6.25) = -4.8919118. k2 0.01: (25)^2 = 625 -> -30.
TEST_F(Bsim3v0Temperature, VbscRule)
{
    longChannelCard();
    set(B3idOf<B3_V30>(&B3model::k2), 0.1);
    BSIM3v0instance* m1 = add(10e-6, 100e-6);
    ASSERT_EQ(temperature(), ERR_OK);
    EXPECT_NEAR(m1->sizeParams->vbsc, 0.9 * (0.8145425 - 6.25), 2e-7);
    set(B3idOf<B3_V30>(&B3model::k2), 0.01);
    ASSERT_EQ(temperature(), ERR_OK);
    EXPECT_EQ(m1->sizeParams->vbsc, -30.0);
}

// lvth0 = 0.01 at leff = 1e-6: binUnit 1 adds 0.01 x 1e-6 / 1e-6 = 0.01 V;
// binUnit 0 adds 0.01 / 1e-6 = 1e4 V.
TEST_F(Bsim3v0Temperature, BinningUnits)
{
    longChannelCard();
    set(B3coefficientId<B3_V30>(&B3model::vth0, DEV_BIN_LENGTH), 0.01);
    BSIM3v0instance* m1 = add(10e-6, 1e-6);
    ASSERT_EQ(temperature(), ERR_OK);
    EXPECT_NEAR(m1->sizeParams->vth0, 0.71, 1e-12);
    ParamValue zero {};
    zero.iValue = 0;
    ASSERT_EQ(BSIM3v0setModelParam(B3idOf<B3_V30>(&B3model::binUnit), &zero, &model.header), ERR_OK);
    ASSERT_EQ(temperature(), ERR_OK);
    EXPECT_NEAR(m1->sizeParams->vth0, 0.7 + 1e4, 1e-8);
}

// Equal sizes share one record; a width different by any amount gets its
// own. rsh 10: drain 1 / (10 x 2) = 0.05 S, source 1 / (10 x 1) = 0.1 S.
TEST_F(Bsim3v0Temperature, SharedRecordsAndConductances)
{
    longChannelCard();
    set(B3idOf<B3_V30>(&B3model::rsh), 10.0);
    BSIM3v0instance* a = add(10e-6, 1e-6);
    BSIM3v0instance* b = add(10e-6, 1e-6);
    BSIM3v0instance* c = add(std::nextafter(10e-6, 1.0), 1e-6);
    a->nrd = 2.0;
    ASSERT_EQ(temperature(), ERR_OK);
    EXPECT_EQ(a->sizeParams, b->sizeParams);
    EXPECT_NE(a->sizeParams, c->sizeParams);
    EXPECT_DOUBLE_EQ(a->drainConductance, 0.05);
    EXPECT_DOUBLE_EQ(a->sourceConductance, 0.1);
}

// u0temp = u0 (T / Tnom)^ute: at 77 degrees Celsius with ute -1.5,
// (350.15 / 300.15)^-1.5 = 0.793645; at T = Tnom ua, ub, uc, vsat stay.
TEST_F(Bsim3v0Temperature, MobilityLaw)
{
    longChannelCard();
    BSIM3v0instance* m1 = add(10e-6, 100e-6);
    ASSERT_EQ(temperature(), ERR_OK);
    EXPECT_EQ(m1->sizeParams->u0temp, 0.067);
    EXPECT_EQ(m1->sizeParams->ua, 2.25e-9);
    EXPECT_EQ(m1->sizeParams->vsattemp, 8.0e4);
    circuit->temp = 350.15;
    ASSERT_EQ(temperature(), ERR_OK);
    EXPECT_NEAR(m1->sizeParams->u0temp / 0.067, 0.793645, 1e-6);
    // vsat - at (TRatio - 1) = 8e4 - 3.3e4 x 50 / 300.15.
    EXPECT_NEAR(m1->sizeParams->vsattemp, 8.0e4 - 3.3e4 * 50.0 / 300.15, 1e-8);
}

// k1 without k2: the k2 warning once per distinct size and k2 -0.0186; a
// given nsub beside it is ignored and said so.
TEST_F(Bsim3v0Temperature, BodyWarnings)
{
    set(B3idOf<B3_V30>(&B3model::k1), 0.5);
    set(B3idOf<B3_V30>(&B3model::nsub), 1e16);
    BSIM3v0instance* a = add(10e-6, 1e-6);
    add(10e-6, 1e-6);
    add(20e-6, 1e-6);
    std::string out;
    ASSERT_EQ(temperature(&out), ERR_OK);
    EXPECT_EQ(out,
        "Warning: k2 should be specified with k1.\nWarning: nsub is ignored because k1 or k2 is given.\n"
        "Warning: k2 should be specified with k1.\nWarning: nsub is ignored because k1 or k2 is given.\n");
    EXPECT_EQ(a->sizeParams->k2, -0.0186);
    // vth0 not given: vth0 = k1 sqrt(phi) + phi - 1 with the default nch
    // 1.7e17 (phi = 2 Vtm0 ln(1.7e17 / ni)).
    const double phi = a->sizeParams->phi;
    EXPECT_NEAR(phi, 2 * 8.617087e-5 * 300.15 * std::log(1.7e17 / 1.45e10), 2e-6);
    EXPECT_NEAR(a->sizeParams->vth0, 0.5 * std::sqrt(phi) + phi - 1.0, 1e-12);
}

// pb 0.05 is held at 0.1; l = 2 lint is a zero effective length: code 7.
TEST_F(Bsim3v0Temperature, ClampsAndZeroLength)
{
    set(B3idOf<B3_V30>(&B3model::pb), 0.05);
    set(B3idOf<B3_V30>(&B3model::lint), 0.5e-6);
    BSIM3v0instance* m1 = add(10e-6, 1e-6);
    EXPECT_EQ(temperature(), ERR_NO_PARAM);
    EXPECT_EQ(model.pb, 0.1);
    EXPECT_EQ(model.pbsw, 1.0);
    EXPECT_NE(m1->sizeParams, nullptr); // the record made for it, on the list
}

} // namespace
