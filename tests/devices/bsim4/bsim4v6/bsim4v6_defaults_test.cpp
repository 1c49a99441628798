// The model defaults of the BSIM4v6 prepare on bare records: the channel
// type's values, the copies that follow another parameter, the selector
// repairs and their warnings, the tunnelling triples.
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

int idOf(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4v6slots::modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return row.paramId;
    }
    return -1;
}

void setReal(BSIM4v6model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    ASSERT_EQ(BSIM4v6slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

void setInt(BSIM4v6model* model, const char* keyword, int x)
{
    ParamValue v {};
    v.iValue = x;
    ASSERT_EQ(BSIM4v6slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

std::string defaultsPrinting(BSIM4v6model* model, double tnom = 300.15)
{
    testing::internal::CaptureStdout();
    BSIM4v6slots::modelDefaults(model, tnom);
    return testing::internal::GetCapturedStdout();
}

TEST(Bsim4v6Defaults, PmosAlone)
{
    BSIM4v6model model {};
    setInt(&model, "pmos", 1);
    EXPECT_EQ(defaultsPrinting(&model), "");
    EXPECT_EQ(model.polarity, -1);
    EXPECT_DOUBLE_EQ(model.vth0, -0.7);
    EXPECT_DOUBLE_EQ(model.u0, 0.025);
    EXPECT_DOUBLE_EQ(model.eu, 1.0);
    EXPECT_DOUBLE_EQ(model.ucs, 1.0);
    EXPECT_DOUBLE_EQ(model.vddeot, -1.5);
    EXPECT_DOUBLE_EQ(model.aigc, 0.0098);
    EXPECT_DOUBLE_EQ(model.noia, 6.188e40);
    EXPECT_DOUBLE_EQ(model.noib, 1.5e25);
    EXPECT_STREQ(model.version, "4.6.4");
    EXPECT_DOUBLE_EQ(model.tnom, 300.15);
    // cf = 2 epsrox e0 / pi ln(1 + 4e-7 / toxe) = 2 * 3.9 * 8.85418e-12
    // / 3.141592654 * ln(1 + 133.33) = 2.19829e-11 * 4.90036 = 1.07725e-10.
    EXPECT_NEAR(model.cf, 1.07725e-10, 1e-15);
    // The copies: toxp and toxm from toxe, dsub from drout, the drain
    // junction from the source's.
    EXPECT_DOUBLE_EQ(model.toxp, 3e-9);
    EXPECT_DOUBLE_EQ(model.dsub, 0.56);
    EXPECT_DOUBLE_EQ(model.cjswgd, 5e-10);
    EXPECT_DOUBLE_EQ(model.mjswgd, 0.33);
    // Nothing given: the model's given words stay as the card left them.
    unsigned polarityOnly[B4_MODEL_GIVEN_WORDS] = {};
    DEVmarkGiven(polarityOnly, DEVgivenBitOf(B4modelTableOf<BSIM4v6kind>, &B4model::polarity));
    EXPECT_EQ(std::memcmp(model.given, polarityOnly, sizeof polarityOnly), 0);
}

TEST(Bsim4v6Defaults, NmosDefaultAndCircuitTnom)
{
    BSIM4v6model model {};
    defaultsPrinting(&model, 310.0);
    EXPECT_EQ(model.polarity, 1);
    EXPECT_DOUBLE_EQ(model.vth0, 0.7);
    EXPECT_DOUBLE_EQ(model.u0, 0.067);
    EXPECT_DOUBLE_EQ(model.eu, 1.67);
    EXPECT_DOUBLE_EQ(model.aigs, 0.0136);
    EXPECT_DOUBLE_EQ(model.tnom, 310.0);
    // A later prepare with another circuit tnom moves it (not given).
    defaultsPrinting(&model, 320.0);
    EXPECT_DOUBLE_EQ(model.tnom, 320.0);
}

// Columns: mobmod given, ua, uc, uc1 that follow.
struct MobilityCase {
    int mobmod;
    double ua, uc, uc1;
};

TEST(Bsim4v6Defaults, MobilityByMobmodAndItsRepair)
{
    const MobilityCase cases[] = {
        { 0, 1e-9, -4.65e-11, -5.6e-11 },
        { 1, 1e-9, -0.0465, -0.056 },
        { 2, 1e-15, -4.65e-11, -5.6e-11 },
        { 4, 1e-9, -4.65e-11, -5.6e-11 }, // repaired to 0 first
    };
    for (const MobilityCase& c : cases) {
        BSIM4v6model model {};
        setInt(&model, "mobmod", c.mobmod);
        const std::string out = defaultsPrinting(&model);
        EXPECT_EQ(out, c.mobmod == 4 ? "Warning: mobMod has been set to its default value: 0.\n" : "");
        EXPECT_DOUBLE_EQ(model.ua, c.ua) << c.mobmod;
        EXPECT_DOUBLE_EQ(model.uc, c.uc) << c.mobmod;
        EXPECT_DOUBLE_EQ(model.uc1, c.uc1) << c.mobmod;
    }
}

TEST(Bsim4v6Defaults, RepairsInTableOrderWpemodLast)
{
    BSIM4v6model model {};
    setReal(&model, "wpemod", 0.5);
    setInt(&model, "capmod", 3);
    setInt(&model, "mobmod", -1);
    setInt(&model, "geomod", 9); // any value accepted
    EXPECT_EQ(defaultsPrinting(&model),
        "Warning: mobMod has been set to its default value: 0.\n"
        "Warning: capMod has been set to its default value: 2.\n"
        "Warning: wpemod has been set to its default value: 0.\n");
    EXPECT_EQ(model.capmod, 2);
    EXPECT_EQ(model.geomod, 9);
    EXPECT_DOUBLE_EQ(model.wpemod, 0.0);
    // The repaired selector keeps its given flag: a second prepare is quiet.
    model.wpemod = 1.0;
    EXPECT_EQ(defaultsPrinting(&model), "");
}

TEST(Bsim4v6Defaults, TunnellingTriplesAndCopies)
{
    BSIM4v6model both {};
    setReal(&both, "aigsd", 0.02);
    setReal(&both, "aigs", 0.01);
    defaultsPrinting(&both);
    EXPECT_DOUBLE_EQ(both.aigs, 0.02);
    EXPECT_DOUBLE_EQ(both.aigd, 0.02);

    BSIM4v6model side {};
    setReal(&side, "aigs", 0.01);
    setReal(&side, "laigs", 0.003);
    setReal(&side, "laigsd", 0.5);
    defaultsPrinting(&side);
    EXPECT_DOUBLE_EQ(side.aigsd, 0.0136);
    EXPECT_DOUBLE_EQ(side.aigs, 0.01);
    EXPECT_DOUBLE_EQ(side.aigd, 0.0136);
    // A side given: the sides' coefficients keep theirs or 0, sd's stays.
    EXPECT_DOUBLE_EQ(side.lengthCoef[B4bin(&B4model::aigs)], 0.003);
    EXPECT_DOUBLE_EQ(side.lengthCoef[B4bin(&B4model::aigd)], 0.0);
    EXPECT_DOUBLE_EQ(side.lengthCoef[B4bin(&B4model::aigsd)], 0.5);

    BSIM4v6model coefficients {};
    setReal(&coefficients, "wbigsd", 0.25);
    defaultsPrinting(&coefficients);
    EXPECT_DOUBLE_EQ(coefficients.widthCoef[B4bin(&B4model::bigs)], 0.25);
    EXPECT_DOUBLE_EQ(coefficients.widthCoef[B4bin(&B4model::bigd)], 0.25);

    BSIM4v6model copies {};
    setReal(&copies, "njts", 5);
    setReal(&copies, "agidl", 1e-9);
    setReal(&copies, "jsws", 1e-10);
    setReal(&copies, "lagidl", 2e-10);
    defaultsPrinting(&copies);
    EXPECT_DOUBLE_EQ(copies.njtsd, 5);
    EXPECT_DOUBLE_EQ(copies.njtsswd, 20);
    EXPECT_DOUBLE_EQ(copies.agisl, 1e-9);
    EXPECT_DOUBLE_EQ(copies.bgisl, 2.3e9);
    EXPECT_DOUBLE_EQ(copies.lengthCoef[B4bin(&B4model::agisl)], 2e-10);
    EXPECT_DOUBLE_EQ(copies.jswd, 1e-10);
    EXPECT_DOUBLE_EQ(copies.jswgs, 0.0);
    EXPECT_DOUBLE_EQ(copies.jswgd, 0.0);
    EXPECT_TRUE(std::signbit(copies.lengthCoef[B4bin(&B4model::etab)])); // -0.0
}

} // namespace
