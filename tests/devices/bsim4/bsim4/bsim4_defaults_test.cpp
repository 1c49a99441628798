// The model defaults of the BSIM4 (4.7) prepare on bare records: the
// n-channel default, the selector repairs with the 4.7 selectors, the GISL
// set that follows the GIDL set (the 4.7 r, k, f values among them), the
// tunnelling triples and the default version.
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int idOf(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4slots::modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return row.paramId;
    }
    return -1;
}

void setReal(BSIM4model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    ASSERT_EQ(BSIM4slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

void setInt(BSIM4model* model, const char* keyword, int x)
{
    ParamValue v {};
    v.iValue = x;
    ASSERT_EQ(BSIM4slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

std::string defaultsPrinting(BSIM4model* model, double tnom = 300.15)
{
    testing::internal::CaptureStdout();
    BSIM4slots::modelDefaults(model, tnom);
    return testing::internal::GetCapturedStdout();
}

// A card without nmos or pmos is an n-channel card of version 4.7.0.
TEST(Bsim4Defaults, EmptyCardIsNChannel470)
{
    BSIM4model model {};
    EXPECT_EQ(defaultsPrinting(&model), "");
    EXPECT_EQ(model.polarity, 1);
    EXPECT_DOUBLE_EQ(model.vth0, 0.7);
    EXPECT_DOUBLE_EQ(model.u0, 0.067);
    EXPECT_DOUBLE_EQ(model.aigc, 0.0136);
    EXPECT_STREQ(model.version, "4.7.0");
    EXPECT_EQ(model.tnoimod, 0);
    EXPECT_EQ(model.gidlmod, 0);
    EXPECT_EQ(model.mtrlcompatmod, 0);
    // The GISL set copies the GIDL defaults: rgisl 1, kgisl 0, fgisl 0.
    EXPECT_DOUBLE_EQ(model.rgisl, 1.0);
    EXPECT_DOUBLE_EQ(model.kgisl, 0.0);
    EXPECT_DOUBLE_EQ(model.egisl, 0.8);
}

// Columns: selector, value given, value kept, the warning ("" for none).
struct SelectorCase {
    const char* keyword;
    int given;
    int kept;
    const char* warning;
};

class Bsim4Selectors : public ::testing::TestWithParam<SelectorCase> { };

TEST_P(Bsim4Selectors, RepairedWithTheirWarning)
{
    const SelectorCase& c = GetParam();
    BSIM4model model {};
    setInt(&model, c.keyword, c.given);
    EXPECT_EQ(defaultsPrinting(&model), c.warning);
    ParamValue v {};
    ASSERT_EQ(BSIM4slots::modelAsk(nullptr, &model.header, idOf(c.keyword), &v), ERR_OK);
    EXPECT_EQ(v.iValue, c.kept);
}

INSTANTIATE_TEST_SUITE_P(Bsim4, Bsim4Selectors,
    ::testing::Values(
        // 4.7 accepts the tnoimod 2 form; 3 is replaced.
        SelectorCase { "tnoimod", 2, 2, "" },
        SelectorCase { "tnoimod", 3, 0, "Warning: tnoiMod has been set to its default value: 0.\n" },
        SelectorCase { "mtrlcompatmod", 1, 1, "" },
        SelectorCase { "mtrlcompatmod", 2, 0, "Warning: mtrlCompatMod has been set to its default value: 0.\n" },
        SelectorCase { "mtrlmod", -1, 0, "Warning: mtrlMod has been set to its default value: 0.\n" },
        SelectorCase { "mobmod", 7, 0, "Warning: mobMod has been set to its default value: 0.\n" },
        SelectorCase { "igcmod", 2, 2, "" },
        // gidlmod has no check: any value stays.
        SelectorCase { "gidlmod", 5, 5, "" }));

// mobmod 7 is repaired first, so the mobility defaults are those of 0.
TEST(Bsim4Defaults, MobilityAfterTheRepair)
{
    BSIM4model model {};
    setInt(&model, "mobmod", 7);
    defaultsPrinting(&model);
    EXPECT_DOUBLE_EQ(model.ua, 1e-9);
    EXPECT_DOUBLE_EQ(model.uc, -4.65e-11);
    BSIM4model two {};
    setInt(&two, "mobmod", 2);
    defaultsPrinting(&two);
    EXPECT_DOUBLE_EQ(two.ua, 1e-15);
}

// The GISL values not given take the GIDL values, base and binned alike;
// given ones stay.
TEST(Bsim4Defaults, GislFollowsGidl)
{
    BSIM4model model {};
    setReal(&model, "rgidl", 2.0);
    setReal(&model, "kgidl", 0.3);
    setReal(&model, "kgisl", 0.7);
    setReal(&model, "fgidl", 0.1);
    setReal(&model, "lrgidl", 0.5);
    setReal(&model, "pfgidl", 0.25);
    defaultsPrinting(&model);
    EXPECT_DOUBLE_EQ(model.rgisl, 2.0);
    EXPECT_DOUBLE_EQ(model.kgisl, 0.7);
    EXPECT_DOUBLE_EQ(model.fgisl, 0.1);
    EXPECT_DOUBLE_EQ(model.lengthCoef[B4bin(&B4model::rgisl)], 0.5);
    EXPECT_DOUBLE_EQ(model.crossCoef[B4bin(&B4model::fgisl)], 0.25);
    EXPECT_DOUBLE_EQ(model.widthCoef[B4bin(&B4model::rgisl)], 0.0);
}

// aigsd given overrides given aigs and aigd; a binned side given without
// the triple's sd value is replaced by laigsd (0).
TEST(Bsim4Defaults, TunnellingTriples)
{
    BSIM4model model {};
    setReal(&model, "aigsd", 0.02);
    setReal(&model, "aigs", 0.03);
    defaultsPrinting(&model);
    EXPECT_DOUBLE_EQ(model.aigs, 0.02);
    EXPECT_DOUBLE_EQ(model.aigd, 0.02);
    BSIM4model side {};
    setReal(&side, "laigs", 0.4);
    defaultsPrinting(&side);
    EXPECT_DOUBLE_EQ(side.lengthCoef[B4bin(&B4model::aigsd)], 0.0);
    EXPECT_DOUBLE_EQ(side.lengthCoef[B4bin(&B4model::aigs)], 0.0);
}

} // namespace
