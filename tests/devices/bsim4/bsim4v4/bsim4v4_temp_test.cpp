// The BSIM4v4 temperature pass on built circuits (setup and the pass, no
// analysis): the releases' temperature laws and resistances, the
// source-end velocity factor and the gate-tunnelling edge offset by
// version, the layout stress with its model repairs, the limit resets,
// the junction limits without area, the 4.2 drain reverse limit and the
// 4.4 trap-assisted currents; numbers worked by hand.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

BSIM4v4instance* v4(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4v4instance*>(run.instance(name));
}

const BSIM4v4model* modelOf(const BSIM4v4instance* here)
{
    return reinterpret_cast<const BSIM4v4model*>(here->header.model);
}

std::string deckWith(const std::string& version, const std::string& model, const std::string& instances,
    const std::string& cards = "")
{
    return "v4\nvd d 0 0.1\nvg g 0 1.5\n" + instances + ".model nm nmos level=54 version=" + version + " " + model +
        "\n" + cards + ".end\n";
}

struct Pass {
    explicit Pass(const std::string& deck) : run(deck)
    {
        EXPECT_EQ(run.status, 0);
        result = run.run();
    }
    DeckRun run;
    ErrorCode result = ERR_OK;
};

// At 127 C against tnom 27 C, TRatio - 1 = 100 / 300.15 = 0.333167 and
// delTemp = 100. With at 1e-4 and tempmod 1: 4.2.1 keeps its additive law,
// vsat - at (TRatio - 1) = 80000 - 3.3e-5 = 79999.99997; 4.3.0 the
// multiplicative one, vsat (1 - at delTemp) = 80000 x 0.99 = 79200.
// ua += ua1 (TRatio - 1) = 1e-9 (1 + 0.333167) against ua (1 + ua1 delTemp).
TEST(Bsim4v4Temp, TemperatureLawsByRelease)
{
    const std::string card = "tnom=27 tempmod=1 at=1e-4 ua=1e-9 ua1=1e-9";
    struct Case {
        const char* version;
        double vsattemp, ua;
    };
    const Case cases[] = {
        { "4.2.1", 80000.0 - 1e-4 * 100.0 / 300.15, 1e-9 * (1.0 + 100.0 / 300.15) },
        { "4.3.0", 79200.0, 1e-9 * (1.0 + 1e-9 * 100.0) },
    };
    for (const Case& c : cases) {
        Pass r(deckWith(c.version, card, "m1 d g 0 0 nm w=10u l=1u\n", ".options temp=127\n"));
        ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
        const BSIM4v4instance* here = v4(r.run, "m1");
        ASSERT_NE(here, nullptr);
        EXPECT_NEAR(here->sizeParams->vsattemp, c.vsattemp, 1e-9) << c.version;
        EXPECT_NEAR(here->sizeParams->ua, c.ua, 1e-21) << c.version;
        EXPECT_DOUBLE_EQ(here->vsattemp, here->sizeParams->vsattemp); // no stress: the record's
    }
}

// With rdsmod 0 the 4.2.1 record has the end resistances of rdw and rsw
// per width: rd0 = rdw / ((weffCJ 1e6)^wr nf) = 100 / 10 = 10 ohm; 4.3.0
// none. The source-end velocity factor with vtl given (4.3.0 on):
// T0 = leff / (xn leff + lc) = 1e-6 / (3e-6 + 5e-9) = 0.332779,
// tfactor = (1 - T0) / (1 + T0) = 0.500624; 4.2.1 none. The edge offset
// of gate tunnelling before 4.4: dlcig + llc / Lnew = 1e-8 + 1e-14 / 1e-6.
TEST(Bsim4v4Temp, ResistancesVelocityAndEdgeOffset)
{
    struct Case {
        const char* version;
        double rd0, rs0, tfactor, dlcig;
    };
    const Case cases[] = {
        { "4.2.1", 10.0, 10.0, 0.0, 2e-8 },
        { "4.3.0", 0.0, 0.0, 0.500624, 2e-8 },
        { "4.4.0", 0.0, 0.0, 0.500624, 1e-8 },
    };
    for (const Case& c : cases) {
        Pass r(deckWith(c.version, "vtl=2e5 dlcig=1e-8 llc=1e-14", "m1 d g 0 0 nm w=10u l=1u\n"));
        ASSERT_EQ(r.result, ERR_OK) << c.version << r.run.out << r.run.err;
        const BSIM4v4sizeParams* s = v4(r.run, "m1")->sizeParams;
        EXPECT_NEAR(s->rd0, c.rd0, 1e-9) << c.version;
        EXPECT_NEAR(s->rs0, c.rs0, 1e-9) << c.version;
        EXPECT_NEAR(s->tfactor, c.tfactor, 1e-6) << c.version;
        EXPECT_NEAR(s->dlcig, c.dlcig, 1e-20) << c.version;
    }
}

// Layout stress (4.3 and 4.4, sa and sb positive): kvsat 2 is reset to 1
// in the model with its message once; with kvth0 the threshold moves by
// kvth0 / kvth0Factor (Inv_OD - Inv_ODref), with kvth0Factor = sqrt(1 +
// 1e-9) and Inv_OD = 2 / (sa + l/2) = 2 / 1.5e-6, Inv_ODref = 2 / (1e-6 +
// 0.5e-6): the same, so here sa = sb = 2u: Inv_OD = 2 / 2.5e-6 = 8e5,
// Inv_ODref = 1.333333e6, shift 1e-8 x (8e5 - 1.333333e6) = -5.33333e-3 V;
// the flat band follows it only with vth0 or vfb on the card. 4.2.1 has no
// stress.
TEST(Bsim4v4Temp, LayoutStressByRelease)
{
    const std::string instances = "m1 d g 0 0 nm w=10u l=1u sa=2u sb=2u\nm2 d g 0 0 nm w=10u l=1u sa=2u sb=2u\n";
    {
        Pass r(deckWith("4.3.0", "kvsat=2 kvth0=1e-8 vth0=0.5", instances));
        ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
        const std::string text = "Warning: KVSAT = 2 is too big; Reset to 1.0.\n";
        const std::size_t first = r.run.err.find(text);
        EXPECT_NE(first, std::string::npos) << r.run.err;
        EXPECT_EQ(r.run.err.find(text, first + 1), std::string::npos) << r.run.err;
        const BSIM4v4instance* here = v4(r.run, "m1");
        ASSERT_NE(here, nullptr);
        EXPECT_DOUBLE_EQ(modelOf(here)->kvsat, 1.0);
        const double shift = 1e-8 / std::sqrt(1.0 + 1e-9) * (8e5 - 2.0 / 1.5e-6);
        EXPECT_NEAR(here->vth0 - here->sizeParams->vth0, shift, 1e-12);
        EXPECT_NEAR(here->vfb - here->sizeParams->vfb, shift, 1e-12);
        EXPECT_NEAR(here->vfbzb - here->sizeParams->vfbzb, shift, 1e-12);
    }
    {
        Pass r(deckWith("4.4.0", "kvth0=1e-8", instances));
        ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
        ASSERT_NE(v4(r.run, "m1"), nullptr);
        EXPECT_DOUBLE_EQ(v4(r.run, "m1")->vfb, -1.0);
    }
    Pass r(deckWith("4.2.1", "kvsat=2 kvth0=1e-8 vth0=0.5", instances));
    ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
    EXPECT_EQ(r.run.err.find("KVSAT"), std::string::npos) << r.run.err;
    ASSERT_NE(v4(r.run, "m1"), nullptr);
    EXPECT_DOUBLE_EQ(v4(r.run, "m1")->vth0, v4(r.run, "m1")->sizeParams->vth0);
}

// A negative wlod enters the first size record as it is, then the stress
// step resets the model's with its message.
TEST(Bsim4v4Temp, NegativeWlodResetAtTheInstance)
{
    Pass r(deckWith("4.4.0", "wlod=-1e-6", "m1 d g 0 0 nm w=10u l=1u sa=2u sb=2u\n"));
    ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
    EXPECT_NE(r.run.err.find("Warning: WLOD = -1e-06 is less than 0. Set to 0.0\n"), std::string::npos) << r.run.err;
    EXPECT_DOUBLE_EQ(modelOf(v4(r.run, "m1"))->wlod, 0.0);
}

// The limits of 0 or below take their working values, printed; with as
// and ps given 0 (the perimeter less the gate edge is below 0) the
// saturation current is 1e-14 A: diomod 1,
// vjsmFwd = vtm ln(1 + ijthsfwd / 1e-14) = 0.0258642 ln(1e13 + 1) = 0.774210 V
// (vtm = 8.617087e-5 x 300.15).
TEST(Bsim4v4Temp, LimitResetsAndJunctionWithoutArea)
{
    Pass r(deckWith("4.4.0", "ijthsfwd=0 bvs=-1", "m1 d g 0 0 nm w=10u l=1u as=0 ps=0\n"));
    ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
    EXPECT_NE(r.run.err.find("Ijthsfwd reset to 0.1.\n"), std::string::npos) << r.run.err;
    EXPECT_NE(r.run.err.find("BVS reset to 10.\n"), std::string::npos) << r.run.err;
    const BSIM4v4instance* here = v4(r.run, "m1");
    EXPECT_DOUBLE_EQ(modelOf(here)->ijthsfwd, 0.1);
    const double vtm = 8.617087e-5 * 300.15;
    EXPECT_NEAR(here->vjsmFwd, vtm * std::log(1.0 + 0.1 / 1e-14), 1e-9);
}

// diomod 2, njs 1, njd 2, the drain's Isat = ad jsd = 1e-10 x 1e-4 =
// 1e-14 A, ijthdrev 0.1: T2 = 1e13 and the reverse limit
// -bvd - N vtm ln((T2 - 1) / xjbvd): 4.2.1 with the source's N = 1,
// -10 - 0.774210 V; 4.3.0 with the drain's N = 2, -10 - 1.548419 V.
TEST(Bsim4v4Temp, DrainReverseLimitEmissionByRelease)
{
    const double vtm = 8.617087e-5 * 300.15;
    const double lnT2 = std::log(1e13 - 1.0);
    for (const auto& [version, n] : { std::pair { "4.2.1", 1.0 }, std::pair { "4.3.0", 2.0 } }) {
        Pass r(deckWith(version, "diomod=2 njs=1 njd=2 ijthdrev=0.1", "m1 d g 0 0 nm w=10u l=1u ad=1e-10\n"));
        ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
        const BSIM4v4instance* here = v4(r.run, "m1");
        EXPECT_NEAR(here->vjdmRev, -10.0 - n * vtm * lnT2, 1e-9) << version;
        // The slope follows with the drain's 2 vtm: -Isat T1 / (2 vtm).
        const double t1 = std::exp(-(10.0 + here->vjdmRev) / (2.0 * vtm));
        EXPECT_NEAR(here->dslpRev, -1e-14 * t1 / (2.0 * vtm), 1e-9 * std::fabs(here->dslpRev)) << version;
    }
}

// Trap-assisted saturation currents only for 4.4.0: at tnom the factor is
// 1, so sjct = as jtss = 1e-10 x 1e-4 = 1e-14 A and sswg = weffCJ nf jtsswgs
// = 1e-5 x 1e-9 = 1e-14 A; 4.3.0 none.
TEST(Bsim4v4Temp, TrapAssistedOnlyInFourFour)
{
    for (const auto& [version, on] : { std::pair { "4.4.0", true }, std::pair { "4.3.0", false } }) {
        Pass r(deckWith(version, "jtss=1e-4 jtsswgs=1e-9", "m1 d g 0 0 nm w=10u l=1u as=1e-10\n"));
        ASSERT_EQ(r.result, ERR_OK) << r.run.out << r.run.err;
        const BSIM4v4instance* here = v4(r.run, "m1");
        EXPECT_NEAR(here->sjctTempRevSatCur, on ? 1e-14 : 0.0, 1e-26) << version;
        EXPECT_NEAR(here->sswgTempRevSatCur, on ? 1e-14 : 0.0, 1e-26) << version;
        EXPECT_NEAR(here->djctTempRevSatCur, 0.0, 1e-30) << version; // ad 0
    }
}

} // namespace
