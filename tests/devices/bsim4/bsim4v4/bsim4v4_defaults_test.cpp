// The model defaults of the BSIM4v4 prepare on bare records: the version
// text and its code, the selectors (tempmod only for 4.3 and 4.4), the
// defaults only some releases have, the tunnelling triples of the 4.4
// releases, and the copies of the drain side.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int idOf(const char* keyword)
{
    for (const ParamDescriptor& row : BSIM4v4slots::modelParams) {
        if (std::strcmp(row.keyword, keyword) == 0)
            return row.paramId;
    }
    return -1;
}

void setReal(BSIM4v4model* model, const char* keyword, double x)
{
    ParamValue v {};
    v.rValue = x;
    ASSERT_EQ(BSIM4v4slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

void setInt(BSIM4v4model* model, const char* keyword, int x)
{
    ParamValue v {};
    v.iValue = x;
    ASSERT_EQ(BSIM4v4slots::setModelParam(idOf(keyword), &v, &model->header), ERR_OK) << keyword;
}

void setVersion(BSIM4v4model* model, const char* text)
{
    ParamValue v {};
    v.sValue = const_cast<char*>(text);
    ASSERT_EQ(BSIM4v4slots::setModelParam(idOf("version"), &v, &model->header), ERR_OK);
}

std::string defaultsPrinting(BSIM4v4model* model)
{
    testing::internal::CaptureStdout();
    BSIM4v4slots::modelDefaults(model, 300.15);
    return testing::internal::GetCapturedStdout();
}

// A model record with its own copy of the version text released.
struct Model {
    BSIM4v4model m {};
    ~Model() { mem_release(m.versionText); }
};

// The texts compared whole, in order; anything else is 420 without a
// message; no version is "4.4.0".
TEST(Bsim4v4Defaults, VersionCodes)
{
    const std::pair<const char*, int> cases[] = { { "4.2.1", 421 }, { "4.21", 421 }, { "4.3.0", 430 },
        { "4.30", 430 }, { "4.3", 430 }, { "4.4.0", 440 }, { "4.40", 440 }, { "4.4", 440 }, { "4.2", 420 },
        { "4.5.0", 420 }, { "4.2.0", 420 }, { "4.4.0 ", 420 }, { "", 420 } };
    for (const auto& [text, code] : cases) {
        Model model;
        setVersion(&model.m, text);
        EXPECT_EQ(defaultsPrinting(&model.m), "") << text;
        EXPECT_EQ(model.m.versionCode, code) << text;
    }
    Model none;
    defaultsPrinting(&none.m);
    EXPECT_STREQ(none.m.version, "4.4.0");
    EXPECT_EQ(none.m.versionCode, 440);
}

// tempmod 2 on a 4.3.0 card is replaced by 0 with its message; on a 4.2.1
// card it is kept and nothing is said. rbodymod 2 and igcmod 2 are outside
// the 4.4 releases' 0 and 1; mobmod 3 outside 0 to 2.
TEST(Bsim4v4Defaults, SelectorRepairs)
{
    Model four3;
    setVersion(&four3.m, "4.3.0");
    setInt(&four3.m, "tempmod", 2);
    setInt(&four3.m, "rbodymod", 2);
    setInt(&four3.m, "igcmod", 2);
    setInt(&four3.m, "mobmod", 3);
    EXPECT_EQ(defaultsPrinting(&four3.m),
        "Warning: mobMod has been set to its default value: 0.\n"
        "Warning: rbodyMod has been set to its default value: 0.\n"
        "Warning: igcMod has been set to its default value: 0.\n"
        "Warning: tempMod has been set to its default value: 0.\n");
    EXPECT_EQ(four3.m.tempmod, 0);
    EXPECT_EQ(four3.m.rbodymod, 0);
    Model four2;
    setVersion(&four2.m, "4.2.1");
    setInt(&four2.m, "tempmod", 2);
    EXPECT_EQ(defaultsPrinting(&four2.m), "");
    EXPECT_EQ(four2.m.tempmod, 2);
}

// The defaults some releases lack: rnoib 0.37 (4.3), 0.5164 (4.4), 0 (4.2);
// vtl 2e5 and lodk2 1 from 4.3 on; njts 20 and vtss 10 in 4.4 only; llpeb
// follows llpe0 before 4.4 and is 0 in 4.4; the gate tunnelling and beta0
// values of the 4.4 releases; vfb has no default.
TEST(Bsim4v4Defaults, ReleaseDefaults)
{
    struct Case {
        const char* version;
        double rnoib, rnoia, vtl, lodk2, njts, vtss, llpeb;
    };
    const Case cases[] = {
        { "4.2.1", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 2e-3 },
        { "4.3.0", 0.37, 0.577, 2e5, 1.0, 0.0, 0.0, 2e-3 },
        { "4.4.0", 0.5164, 0.577, 2e5, 1.0, 20.0, 10.0, 0.0 },
    };
    for (const Case& c : cases) {
        Model model;
        setVersion(&model.m, c.version);
        setReal(&model.m, "llpe0", 2e-3);
        defaultsPrinting(&model.m);
        const BSIM4v4model& m = model.m;
        EXPECT_DOUBLE_EQ(m.rnoib, c.rnoib) << c.version;
        EXPECT_DOUBLE_EQ(m.rnoia, c.rnoia) << c.version;
        EXPECT_DOUBLE_EQ(m.vtl, c.vtl) << c.version;
        EXPECT_DOUBLE_EQ(m.lodk2, c.lodk2) << c.version;
        EXPECT_DOUBLE_EQ(m.njts, c.njts) << c.version;
        EXPECT_DOUBLE_EQ(m.vtss, c.vtss) << c.version;
        EXPECT_DOUBLE_EQ(m.vtsd, c.vtss) << c.version; // the drain side copies the source side
        EXPECT_DOUBLE_EQ(m.lengthCoef[B4bin(&B4model::lpeb)], c.llpeb) << c.version;
        EXPECT_DOUBLE_EQ(m.beta0, 30.0);
        EXPECT_DOUBLE_EQ(m.aigc, 0.43);
        EXPECT_DOUBLE_EQ(m.bigsd, 0.054);
        EXPECT_DOUBLE_EQ(m.aigbacc, 0.43);
        EXPECT_DOUBLE_EQ(m.aigbinv, 0.35);
        EXPECT_DOUBLE_EQ(m.vfb, 0.0);
        EXPECT_DOUBLE_EQ(m.dlcig, m.lint);
    }
    Model pmos;
    ParamValue flag {};
    flag.iValue = 1;
    ASSERT_EQ(BSIM4v4slots::setModelParam(idOf("pmos"), &flag, &pmos.m.header), ERR_OK);
    defaultsPrinting(&pmos.m);
    EXPECT_DOUBLE_EQ(pmos.m.aigc, 0.31);
    EXPECT_DOUBLE_EQ(pmos.m.cigsd, 0.03);
    EXPECT_DOUBLE_EQ(pmos.m.vth0, -0.7);
}

// Given values stay: plpeb on a 4.4.0 card with or without llpeb, xtsswd
// with or without jtsswd; a missing xtsswd takes xtssws either way; rnoib
// given on a 4.2.1 card.
TEST(Bsim4v4Defaults, GivenValuesStay)
{
    for (const bool jtsswd : { false, true }) {
        Model model;
        setVersion(&model.m, "4.4.0");
        setReal(&model.m, "plpeb", 5e-4);
        setReal(&model.m, "xtssws", 0.05);
        if (jtsswd)
            setReal(&model.m, "jtsswd", 1e-9);
        defaultsPrinting(&model.m);
        EXPECT_DOUBLE_EQ(model.m.crossCoef[B4bin(&B4model::lpeb)], 5e-4);
        EXPECT_DOUBLE_EQ(model.m.xtsswd, 0.05);
        Model given;
        setVersion(&given.m, "4.4.0");
        setReal(&given.m, "xtsswd", 0.07);
        if (jtsswd)
            setReal(&given.m, "jtsswd", 1e-9);
        defaultsPrinting(&given.m);
        EXPECT_DOUBLE_EQ(given.m.xtsswd, 0.07);
    }
    Model four2;
    setVersion(&four2.m, "4.2.1");
    setReal(&four2.m, "rnoib", 0.4);
    defaultsPrinting(&four2.m);
    EXPECT_DOUBLE_EQ(four2.m.rnoib, 0.4);
}

} // namespace
