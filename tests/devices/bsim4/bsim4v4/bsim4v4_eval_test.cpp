// The BSIM4v4 evaluation in process, on operating points of one
// transistor: the equations it shares with the 4.5 kind (a 4.4.0 card
// against the same card at 4.5.0, ud 0 there since the 4.4 releases have
// no ud), and the release switches that show at the terminals: gRdsInternal
// of nf fingers, the source-end velocity limit, the 4.2 body bias form.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Bias {
    double vds, vgs, vbs;
};

std::string oneTransistor(const std::string& card, const Bias& b, const std::string& instance = "")
{
    return "one\nvd d 0 " + std::to_string(b.vds) + "\nvg g 0 " + std::to_string(b.vgs) + "\nvb b 0 "
        + std::to_string(b.vbs) + "\nm1 d g 0 b nch w=10u l=1u " + instance + "\n.model nch " + card + "\n.op\n.end\n";
}

// The asked values of m1 at the operating point (NaN when the run fails).
std::vector<double> askedAt(const std::string& card, const Bias& b, const std::vector<std::string>& keys,
    const std::string& instance = "")
{
    DeckRun run(oneTransistor(card, b, instance));
    std::vector<double> values(keys.size(), NAN);
    if (run.status != 0 || run.run() != ERR_OK) {
        ADD_FAILURE() << card << run.out << run.err;
        return values;
    }
    for (std::size_t k = 0; k < keys.size(); k++)
        values[k] = run.ask("m1", keys[k].c_str());
    return values;
}

// Subthreshold, linear, saturation with reverse body bias, reversed drain;
// capmod 2 (the default) and 1. No 4.4 switch acts on these cards (diomod
// 1, no trap-assisted currents, vfbsdoff 0), so every asked value agrees
// with the 4.5 kind's within 1e-10 relative.
TEST(Bsim4v4Eval, SharedEquationsMatchTheFourFiveKind)
{
    const std::vector<std::string> keys = { "vth", "id", "gm", "gds", "gmbs", "qg", "qb", "qd" };
    const Bias points[] = { { 0.05, 0.3, 0.0 }, { 0.05, 1.2, 0.0 }, { 1.2, 1.0, -0.5 }, { -0.6, 1.0, -0.3 } };
    for (const char* extra : { "", " capmod=1 k2=-0.02 igcmod=1" }) {
        for (const Bias& b : points) {
            const std::vector<double> v4 = askedAt(std::string("nmos level=54 version=4.4.0") + extra, b, keys);
            const std::vector<double> v5 = askedAt(std::string("nmos level=54 version=4.5.0 ud=0") + extra, b, keys);
            for (std::size_t k = 0; k < keys.size(); k++)
                EXPECT_NEAR(v4[k], v5[k], 1e-10 * std::fabs(v5[k]) + 1e-30)
                    << keys[k] << extra << " at " << b.vds << " " << b.vgs << " " << b.vbs;
        }
    }
}

double grdsw(const std::string& version, double nf)
{
    DeckRun run(oneTransistor("nmos level=54 version=" + version, { 0.1, 1.2, 0.0 }, "nf=" + std::to_string(nf)));
    if (run.status != 0 || run.run() != ERR_OK) {
        ADD_FAILURE() << version << run.out << run.err;
        return NAN;
    }
    return reinterpret_cast<BSIM4v4instance*>(run.instance("m1"))->grdsw;
}

// nf = 2 with rdsmod 0: gRdsInternal is nf / Rds at 4.3.0, 1 / Rds at 4.2.1
// and 4.4.0. The bias and Rds are the same at 4.3.0 and 4.4.0 (the
// conductance feeds the noise only), so the ratio is exactly 2; 4.2.1
// has its own body-bias form, a relative change far below 2.
TEST(Bsim4v4Eval, InternalResistanceTimesFingersOnlyAtFourThree)
{
    const double four4 = grdsw("4.4.0", 2);
    EXPECT_GT(four4, 0.0);
    EXPECT_NEAR(grdsw("4.3.0", 2) / four4, 2.0, 1e-12);
    EXPECT_NEAR(grdsw("4.2.1", 2) / four4, 1.0, 1e-3);
    EXPECT_NEAR(grdsw("4.3.0", 1) / grdsw("4.4.0", 1), 1.0, 1e-12);
}

// vtl 2e5 given: the source-end velocity limit lowers id at 4.4.0
// (Fsevl = (1 + (vs / (vtl tfactor))^6)^(-1/6) < 1) and changes nothing at
// 4.2.1, which has no limit.
TEST(Bsim4v4Eval, VelocityLimitOnlyFromFourThree)
{
    const Bias sat { 1.2, 1.2, 0.0 };
    const std::vector<std::string> id = { "id" };
    const double four4 = askedAt("nmos level=54 version=4.4.0", sat, id, "l=0.1u")[0];
    const double four4vtl = askedAt("nmos level=54 version=4.4.0 vtl=2e5", sat, id, "l=0.1u")[0];
    EXPECT_LT(four4vtl, four4 * (1.0 - 1e-4));
    const double four2 = askedAt("nmos level=54 version=4.2.1", sat, id, "l=0.1u")[0];
    const double four2vtl = askedAt("nmos level=54 version=4.2.1 vtl=2e5", sat, id, "l=0.1u")[0];
    EXPECT_DOUBLE_EQ(four2vtl, four2);
}

// Card HC: Vth = vth0 + k1 (sqrt(phi - Vbseff) - sqrt(phi)), phi = vtm0
// ln(1.7e17 / ni) + 0.4 = 0.820996 V, vbsc -30 (k2 0). 4.4.0 and 4.3.0
// smooth Vbseff twice: -0.999404 at vbs = -1, Vth = 0.7 + 0.5 (1.349222 -
// 0.906089) = 0.921567; 4.2.1 once, Vbseff = -30 + (28.999 + sqrt(28.999^2
// + 0.12)) / 2 = -0.999966, Vth = 0.7 + 0.5 (sqrt(1.820962) - 0.906089) =
// 0.921588. At vbs = 0 all give 0.700000.
TEST(Bsim4v4Eval, ThresholdOfTheHighBodyCard)
{
    const std::string hc = " vth0=0.7 k1=0.5 k2=0 k3=0 lpe0=0 dvt0=0 dvt0w=0 eta0=0 etab=0";
    const std::vector<std::string> vth = { "vth" };
    const double phi = 0.820996;
    const double four2 = 0.7 + 0.5 * (std::sqrt(phi + 0.9999655) - std::sqrt(phi));
    const std::pair<const char*, double> cases[] = { { "4.4.0", 0.921567 }, { "4.3.0", 0.921567 },
        { "4.2.1", four2 } };
    for (const auto& [version, atMinusOne] : cases) {
        const std::string card = std::string("nmos level=54 version=") + version + hc;
        EXPECT_NEAR(askedAt(card, { 0.05, 1.0, 0.0 }, vth)[0], 0.700000, 1e-5) << version;
        EXPECT_NEAR(askedAt(card, { 0.05, 1.0, -1.0 }, vth)[0], atMinusOne, 1e-5) << version;
    }
}

} // namespace
