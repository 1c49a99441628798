// The level-3 and level-9 MOSFETs' parameters on a bench: the rows the
// kinds set and ask themselves (the initial-condition vector, the rows a
// card may not set, delta and input_delta, type, tnom, the series
// resistances and internal nodes, the gate capacitances, the Meyer
// capacitances of ids 20 and 21, the AC refusal), and the values the
// temperature pass derives.
#include "kit_bench.h"

#include "circuit/circuit.h"
#include "circuit/util/errors.h"
#include "devices/mos/common/mos3_defs.h"
#include "devices/mos/mos9/mos9_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {

const char* const cardR = "vto=1 kp=2e-5 tox=1e-7";

double askReal(KitBench& b, int id, ErrorCode* code = nullptr)
{
    ParamValue v {};
    const ErrorCode e = b.descriptor()->ask(b.circuit(), b.instance(), id, &v, nullptr);
    if (code)
        *code = e;
    EXPECT_TRUE(code || e == ERR_OK) << id;
    return v.rValue;
}

double askModel(KitBench& b, int id)
{
    ParamValue v {};
    EXPECT_EQ(b.descriptor()->modelAsk(b.circuit(), b.model(), id, &v), ERR_OK) << id;
    return v.rValue;
}

// delta = 0.5 asks back as input_delta; delta asks the narrow-width factor
// delta pi eps_si / (2 cox) = 0.5 (pi / 2) 3e-7 = 2.35619e-7 m (eps_si /
// cox = 11.7 tox / 3.9 = 3e-7 m). Without nsub kp becomes u0 cox 1e-4 =
// 600 3.45314e-4 1e-4 = 2.07189e-5; tnom = 27 asks 27; a pmos model asks
// "pmos".
TEST(Mos3Params, ModelAsks)
{
    KitBench b("Mos3", "pmos vto=-1 tox=1e-7 delta=0.5 tnom=27", "w=10u l=2u");
    ASSERT_EQ(b.failure(), "");
    EXPECT_DOUBLE_EQ(askModel(b, MOS3_MOD_INPUT_DELTA), 0.5);
    EXPECT_NEAR(askModel(b, MOS3_MOD_DELTA), 0.5 * M_PI / 2.0 * 3e-7, 1e-12 * 2.4e-7);
    EXPECT_NEAR(askModel(b, MOS3_MOD_KP), 600.0 * 3.45314379969e-4 * 1e-4, 1e-16);
    EXPECT_DOUBLE_EQ(askModel(b, MOS3_MOD_TNOM), 27.0);
    ParamValue v {};
    ASSERT_EQ(b.descriptor()->modelAsk(b.circuit(), b.model(), MOS3_MOD_TYPE, &v), ERR_OK);
    EXPECT_STREQ(v.sValue, "pmos");
    // Without nsub phi, gamma and vto stay as prepared.
    EXPECT_DOUBLE_EQ(askModel(b, MOS3_MOD_PHI), 0.6);
    EXPECT_DOUBLE_EQ(askModel(b, MOS3_MOD_GAMMA), 0.0);
}

TEST(Mos3Params, DerivedRowsAreNotSettable)
{
    KitBench b("Mos3", cardR, "w=10u l=2u");
    ASSERT_EQ(b.failure(), "");
    for (int id : { int(MOS3_MOD_XD), int(MOS3_MOD_ALPHA), int(MOS3_MOD_INPUT_DELTA), int(MOS3_MOD_TYPE), 136, 137 }) {
        ParamValue v {};
        v.rValue = 1.0;
        EXPECT_EQ(MOS9setModelParam(id, &v, b.model()), ERR_NO_PARAM) << id;
    }
}

// One value sets icvds, two icvds and icvgs, three all; four give 7.
TEST(Mos3Params, InitialConditionVector)
{
    KitBench b("Mos3", cardR, "w=10u l=2u");
    ASSERT_EQ(b.failure(), "");
    auto* here = reinterpret_cast<Mos3Instance*>(b.instance());
    double values[] = { 1.5, 2.5, -0.5, 9.0 };
    for (int n = 1; n <= 4; n++) {
        std::memset(here->given, 0, sizeof(here->given));
        here->icvds = here->icvgs = here->icvbs = 0.0;
        ParamValue v {};
        v.v.numValue = n;
        v.v.vec.rVec = values;
        const ErrorCode e = MOS3setParam(MOS3_IC, &v, b.instance(), nullptr);
        if (n == 4) {
            EXPECT_EQ(e, ERR_NO_PARAM);
            continue;
        }
        EXPECT_EQ(e, ERR_OK);
        EXPECT_EQ(here->icvds, 1.5);
        EXPECT_EQ(here->icvgs, n >= 2 ? 2.5 : 0.0) << n;
        EXPECT_EQ(here->icvbs, n >= 3 ? -0.5 : 0.0) << n;
        EXPECT_EQ(DEVgiven(here->given, MOS3_ICVGS_GIVEN), n >= 2) << n;
    }
}

// Columns: name, the model card's additions, the instance's, whether the
// internal drain and source nodes exist, rd and rs as asked.
struct ResistanceCase {
    const char* name;
    const char* model;
    const char* instance;
    bool drainNode;
    bool sourceNode;
    double rd;
    double rs;
};

// rsh with nrd = 0 makes no internal drain node; rsh 20 with nrs = 2 and
// m = 2 gives a source conductance m / (nrs rsh) = 0.05 S, asked as 20 ohm.
const ResistanceCase resistanceCases[] = {
    { "none", "", "", false, false, 0.0, 0.0 },
    { "sheet", "rsh=20", "nrd=0 nrs=2 m=2", false, true, 0.0, 20.0 },
    { "both", "rd=10 rs=30", "", true, true, 10.0, 30.0 },
};

class Mos3Resistances : public ::testing::TestWithParam<ResistanceCase> { };

TEST_P(Mos3Resistances, InternalNodesFollowTheSeriesResistances)
{
    const ResistanceCase& c = GetParam();
    KitBench b("Mos3", std::string(cardR) + " " + c.model, std::string("w=10u l=2u ") + c.instance);
    ASSERT_EQ(b.failure(), "");
    EXPECT_EQ(b.unknownIndex("x1#internal#drain") >= 0, c.drainNode);
    EXPECT_EQ(b.unknownIndex("x1#internal#source") >= 0, c.sourceNode);
    EXPECT_NEAR(askReal(b, MOS3_DRAINRESIST), c.rd, 1e-12);
    EXPECT_NEAR(askReal(b, MOS3_SOURCERESIST), c.rs, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mos3Resistances, ::testing::ValuesIn(resistanceCases),
    [](const auto& info) { return std::string(info.param.name); });

// cgs asks 2 meyerCgs + cgso m Weff with Weff = w - 2 wd + xw = 10u - 1u +
// 0.2u = 9.2u; in saturation the stored half Meyer capacitance is cox / 3
// with cox = 3.45314e-4 Leff m Weff, Leff = l - 2 ld + xl = 2u - 0.2u +
// 0.1u = 1.9u, m = 2. Ids 20 and 21 ask the Meyer capacitances alone.
TEST(Mos3Params, GateCapacitancesTakeTheEffectiveWidth)
{
    KitBench b("Mos3", std::string(cardR) + " wd=0.5u xw=0.2u ld=0.1u xl=0.1u cgso=1e-10 cgdo=2e-10 cgbo=3e-10",
        "w=10u l=2u m=2");
    ASSERT_EQ(b.failure(), "");
    const double weff = 9.2e-6;
    const double leff = 1.9e-6;
    const double cox = 3.45314379969e-4 * leff * 2.0 * weff;
    std::vector<double> x(b.unknowns().size(), 0.0);
    x[b.unknownIndex("Gate")] = 3.0;
    x[b.unknownIndex("Drain")] = 5.0;
    ASSERT_TRUE(b.settle(modeTransientOp | initFloating, x));
    EXPECT_NEAR(askReal(b, MOS3_CAPGS), 2.0 * cox / 3.0 + 1e-10 * 2.0 * weff, 1e-12 * cox);
    EXPECT_NEAR(askReal(b, MOS3_MEYER_CGS_PARAM), 2.0 * cox / 3.0, 1e-12 * cox);
    EXPECT_NEAR(askReal(b, MOS3_CAPGD), 2e-10 * 2.0 * weff, 1e-12 * cox);
    EXPECT_EQ(askReal(b, MOS3_MEYER_CGD_PARAM), 0.0);
    EXPECT_NEAR(askReal(b, MOS3_CAPGB), 3e-10 * 2.0 * leff, 1e-12 * cox);
}

// During an AC analysis the currents and the power are refused in the
// routine's name: "MOS3ask" for Mos3, "MOS9ask" for Mos9.
TEST(Mos3Params, CurrentAsksRefusedDuringAc)
{
    for (const char* kind : { "Mos3", "Mos9" }) {
        KitBench b(kind, cardR, "w=10u l=2u");
        ASSERT_EQ(b.failure(), "");
        b.circuit()->currentAnalysis = RUNNING_AC;
        for (auto [id, code] : { std::pair { MOS3_CS, ERR_ASK_CURRENT }, std::pair { MOS3_CG, ERR_ASK_CURRENT },
                 std::pair { MOS3_CB, ERR_ASK_CURRENT }, std::pair { MOS3_POWER, ERR_ASK_POWER } }) {
            ErrorCode e = ERR_OK;
            askReal(b, id, &e);
            EXPECT_EQ(e, code) << kind << " " << id;
        }
        ASSERT_NE(pendingErrorRoutine, nullptr);
        EXPECT_STREQ(pendingErrorRoutine, std::string(kind) == "Mos3" ? "MOS3ask" : "MOS9ask");
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available for ac analysis");
        b.circuit()->currentAnalysis = 0;
    }
}

// With temp equal to tnom, ratio4 = 1: tTransconductance is kp and
// tSurfMob u0.
TEST(Mos3Params, NominalTemperatureKeepsKpAndU0)
{
    KitBench b("Mos3", std::string(cardR) + " u0=500", "w=10u l=2u");
    ASSERT_EQ(b.failure(), "");
    const auto* here = reinterpret_cast<const Mos3Instance*>(b.instance());
    EXPECT_EQ(here->tTransconductance, 2e-5);
    EXPECT_EQ(here->tSurfMob, 500.0);
}

} // namespace
