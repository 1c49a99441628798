// The model defaults of the BSIM4v5 prepare on bare records, where they
// differ from 4.6: the version text, mobmod and tempmod stopping at 2, ud,
// vfb and the plain tunnelling triple; and the values both versions share.
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

int idOf(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4v5slots::modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return row.paramId;
    }
    return -1;
}

void setReal(BSIM4v5model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    ASSERT_EQ(BSIM4v5slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

void setInt(BSIM4v5model* model, const char* keyword, int x)
{
    ParamValue v {};
    v.iValue = x;
    ASSERT_EQ(BSIM4v5slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

std::string defaultsPrinting(BSIM4v5model* model, double tnom = 300.15)
{
    testing::internal::CaptureStdout();
    BSIM4v5slots::modelDefaults(model, tnom);
    return testing::internal::GetCapturedStdout();
}

TEST(Bsim4v5Defaults, PmosAlone)
{
    BSIM4v5model model {};
    model.vfb = 0.25; // no 4.5 default: left as it is
    setInt(&model, "pmos", 1);
    EXPECT_EQ(defaultsPrinting(&model), "");
    EXPECT_EQ(model.polarity, -1);
    EXPECT_STREQ(model.version, "4.5.0");
    EXPECT_DOUBLE_EQ(model.vth0, -0.7);
    EXPECT_DOUBLE_EQ(model.u0, 0.025);
    EXPECT_DOUBLE_EQ(model.eu, 1.0);
    EXPECT_DOUBLE_EQ(model.aigc, 0.0098);
    EXPECT_DOUBLE_EQ(model.aigsd, 0.0098);
    EXPECT_DOUBLE_EQ(model.cigsd, 0.03);
    EXPECT_DOUBLE_EQ(model.noia, 6.188e40);
    EXPECT_DOUBLE_EQ(model.ud, 1e14);
    EXPECT_DOUBLE_EQ(model.vfb, 0.25);
    EXPECT_DOUBLE_EQ(model.vfbcv, -1.0);
    EXPECT_DOUBLE_EQ(model.tnom, 300.15);
    EXPECT_EQ(model.paramchk, 1);
    EXPECT_EQ(model.capmod, 2);
    // cf = 2 epsrox e0 / pi ln(1 + 4e-7 / toxe) = 2 * 3.9 * 8.85418e-12
    // / 3.141592654 * ln(1 + 133.33) = 2.19829e-11 * 4.90036 = 1.07725e-10.
    EXPECT_NEAR(model.cf, 1.07725e-10, 1e-15);
    EXPECT_DOUBLE_EQ(model.toxm, 3e-9);
    EXPECT_DOUBLE_EQ(model.dsub, 0.56);
    EXPECT_DOUBLE_EQ(model.cjswgd, 5e-10);
    EXPECT_DOUBLE_EQ(model.vtsswgd, 10);
    EXPECT_TRUE(std::signbit(model.lengthCoef[B4bin(&B4model::etab)])); // -0.0
    unsigned polarityOnly[B4_MODEL_GIVEN_WORDS] = {};
    DEVmarkGiven(polarityOnly, DEVgivenBitOf(B4modelTableOf<BSIM4v5kind>, &B4model::polarity));
    EXPECT_EQ(std::memcmp(model.given, polarityOnly, sizeof polarityOnly), 0);
}

// Columns: selector, value given, warning (empty: accepted).
struct RepairCase {
    const char* keyword;
    int value;
    const char* warning;
};

// mobmod and tempmod accept 0 to 2 in 4.5 (4.6 takes 3 too); a repaired
// mobmod then picks the mobility defaults of 0.
TEST(Bsim4v5Defaults, SelectorRepairs)
{
    const RepairCase cases[] = {
        { "mobmod", 2, "" },
        { "mobmod", 3, "Warning: mobMod has been set to its default value: 0.\n" },
        { "mobmod", 4, "Warning: mobMod has been set to its default value: 0.\n" },
        { "tempmod", 2, "" },
        { "tempmod", 3, "Warning: tempMod has been set to its default value: 0.\n" },
        { "capmod", 3, "Warning: capMod has been set to its default value: 2.\n" },
        { "igcmod", 2, "" },
        { "geomod", 9, "" },
    };
    for (const RepairCase& c : cases) {
        BSIM4v5model model {};
        setInt(&model, c.keyword, c.value);
        EXPECT_EQ(defaultsPrinting(&model), c.warning) << c.keyword << " " << c.value;
    }
    BSIM4v5model repaired {};
    setInt(&repaired, "mobmod", 3);
    defaultsPrinting(&repaired);
    EXPECT_EQ(repaired.mobmod, 0);
    EXPECT_DOUBLE_EQ(repaired.ua, 1e-9);
    EXPECT_DOUBLE_EQ(repaired.uc, -4.65e-11);
    BSIM4v5model two {};
    setInt(&two, "mobmod", 2);
    defaultsPrinting(&two);
    EXPECT_DOUBLE_EQ(two.ua, 1e-15);
}

// 4.5 has no source- and drain-side tunnelling values: aigsd takes its
// type default alone and its binned coefficients 0 unless given.
TEST(Bsim4v5Defaults, TunnellingAndDrainSideCopies)
{
    BSIM4v5model model {};
    setReal(&model, "bigsd", 0.002);
    setReal(&model, "waigsd", 0.25);
    setReal(&model, "xtss", 0.05);
    setReal(&model, "ijthsfwd", 0.2);
    model.lengthCoef[B4bin(&B4model::cigsd)] = 7; // not given: back to 0
    defaultsPrinting(&model);
    EXPECT_DOUBLE_EQ(model.aigsd, 0.0136);
    EXPECT_DOUBLE_EQ(model.bigsd, 0.002);
    EXPECT_DOUBLE_EQ(model.widthCoef[B4bin(&B4model::aigsd)], 0.25);
    EXPECT_DOUBLE_EQ(model.lengthCoef[B4bin(&B4model::cigsd)], 0.0);
    EXPECT_DOUBLE_EQ(model.xtsd, 0.05);
    EXPECT_DOUBLE_EQ(model.ijthdfwd, 0.2);
    EXPECT_DOUBLE_EQ(model.njts, 20);
    // A second prepare with another circuit tnom moves tnom (not given).
    defaultsPrinting(&model, 310.0);
    EXPECT_DOUBLE_EQ(model.tnom, 310.0);
}

} // namespace
