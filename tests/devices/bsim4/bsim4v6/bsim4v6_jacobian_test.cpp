// The BSIM4v6 evaluation and stamp on hand-set records: every stamped
// conductance against the central difference (h = 1 uV) of the stamped
// terminal currents I = G v - b, with the state at the bias (no
// limiting), over subthreshold, linear, saturation, reversed drain,
// forward body bias and accumulation, for the default card and one with
// every option on, n- and p-channel, m = 1 and 3; a wrong stamp is named.
#include "bsim4v6_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

const char* nodeNames[RIG_NODES] = { "0", "d", "g", "s", "b", "dp", "gp", "gm", "sp", "bp", "db", "sb", "q" };

// The node voltages at a bias, the internal nodes a few millivolts off
// their terminals so that every series element carries current.
std::vector<double> biasAt(double vgs, double vds, double vbs, double sign)
{
    std::vector<double> x(RIG_NODES, 0.0);
    x[RIG_D] = sign * vds;
    x[RIG_G] = sign * vgs;
    x[RIG_S] = 0.0;
    x[RIG_B] = sign * vbs;
    x[RIG_DP] = x[RIG_D] - sign * 0.013;
    x[RIG_SP] = x[RIG_S] + sign * 0.021;
    x[RIG_GP] = x[RIG_G] - sign * 0.004;
    x[RIG_GM] = x[RIG_G] - sign * 0.002;
    x[RIG_BP] = x[RIG_B] + sign * 0.003;
    x[RIG_DB] = x[RIG_B] + sign * 0.001;
    x[RIG_SB] = x[RIG_B] - sign * 0.002;
    x[RIG_Q] = sign * 1e-3;
    return x;
}

// Each stamped element against the difference of the currents. The
// tolerance is 1e-6 of the larger of the two plus 1e-15 A/V, plus the
// rounding of the row's currents in the difference: 8 eps times the
// row's size (sum |G x| + |b|) over h.
std::vector<std::string> jacobianFailures(B4v6Rig& rig, const std::vector<double>& x, int mode)
{
    const double h = 1e-6;
    rig.evaluate(x, mode);
    std::vector<std::vector<double>> G;
    std::vector<double> b;
    rig.stamp(&G, &b);
    std::vector<double> scale(RIG_NODES, 0.0);
    for (int r = 1; r < RIG_NODES; r++) {
        scale[r] = std::fabs(b[r]);
        for (int c = 1; c < RIG_NODES; c++)
            scale[r] += std::fabs(G[r][c] * x[c]);
    }
    std::vector<std::string> failures;
    for (int c = 1; c < RIG_NODES; c++) {
        std::vector<double> up = x, down = x;
        up[c] += h;
        down[c] -= h;
        const std::vector<double> iu = rig.current(up, mode);
        const std::vector<double> id = rig.current(down, mode);
        for (int r = 1; r < RIG_NODES; r++) {
            const double numeric = (iu[r] - id[r]) / (2.0 * h);
            const double tol = 1e-6 * std::max(std::fabs(G[r][c]), std::fabs(numeric)) + 1e-15
                + 8.0 * 2.2e-16 * scale[r] / h;
            if (!(std::fabs(numeric - G[r][c]) <= tol)) {
                std::ostringstream o;
                o << "(" << nodeNames[r] << ", " << nodeNames[c] << "): stamped " << G[r][c] << ", difference "
                  << numeric;
                failures.push_back(o.str());
            }
        }
    }
    return failures;
}

struct Bias {
    const char* region;
    double vgs, vds, vbs;
};

const Bias biases[] = {
    { "subthreshold", 0.25, 0.6, 0.0 },
    { "linear", 1.2, 0.1, -0.5 },
    { "saturation", 1.2, 1.2, 0.0 },
    { "reversed drain", 1.0, -0.4, -0.3 },
    { "forward body", 0.9, 0.5, 0.3 },
    { "accumulation", -1.0, 0.8, 0.0 },
};

struct Card {
    const char* name;
    std::string card;
    std::map<std::string, double> instance;
};

const std::string allOn = "rdsmod=1 rsh=10 rgatemod=3 rbodymod=1 igcmod=1 igbmod=1 agidl=1e-9";

std::vector<Card> cards()
{
    return {
        { "default", "", {} },
        { "all options", allOn, { { "nrd", 1.0 }, { "nrs", 1.0 } } },
        { "m=3", "", { { "m", 3.0 } } },
        { "all options m=3", allOn, { { "nrd", 1.0 }, { "nrs", 1.0 }, { "m", 3.0 } } },
    };
}

void checkCards(double sign, const char* type)
{
    for (const Card& card : cards()) {
        B4v6Rig rig(std::string(type) + " " + card.card, card.instance);
        ASSERT_EQ(rig.failure, "") << card.name;
        for (const Bias& b : biases) {
            const std::vector<double> x = biasAt(b.vgs, b.vds, b.vbs, sign);
            const auto failures = jacobianFailures(rig, x, modeDcOp | initFloating);
            EXPECT_TRUE(failures.empty()) << type << " " << card.name << " " << b.region << ":\n"
                                          << [&] {
                                                 std::string all;
                                                 for (const auto& f : failures)
                                                     all += "  " + f + "\n";
                                                 return all;
                                             }();
        }
    }
}

TEST(Bsim4v6Jacobian, NChannelStampsAreTheDerivativesOfTheStampedCurrents)
{
    checkCards(1.0, "nmos");
}

TEST(Bsim4v6Jacobian, PChannelStampsAreTheDerivativesOfTheStampedCurrents)
{
    checkCards(-1.0, "pmos vth0=-0.7");
}

// The transient form: backward Euler at ag0 = 1e9 with the previous
// charges held, so the stamps carry the capacitances times ag0; every
// capmod, the option card, and the NQS charge node (trnqsmod 1).
TEST(Bsim4v6Jacobian, TransientStampsIncludeTheChargeConductances)
{
    const std::vector<Card> transientCards = {
        { "capmod 0", "capmod=0", {} },
        { "capmod 1", "capmod=1 xpart=0.5", {} },
        { "capmod 2", "capmod=2 xpart=1", {} },
        { "all options", allOn, { { "nrd", 1.0 }, { "nrs", 1.0 } } },
        { "nqs", "rgatemod=2 rbodymod=1", { { "trnqsmod", 1.0 } } },
    };
    for (double sign : { 1.0, -1.0 }) {
        for (const Card& card : transientCards) {
            B4v6Rig rig(std::string(sign > 0 ? "nmos " : "pmos vth0=-0.7 ") + card.card, card.instance);
            ASSERT_EQ(rig.failure, "") << card.name;
            rig.circuit.integCoeffs[0] = 1e9;
            rig.circuit.integCoeffs[1] = -1e9;
            for (const Bias& b : biases) {
                const auto failures = jacobianFailures(rig, biasAt(b.vgs, b.vds, b.vbs, sign), modeTransient);
                std::string all;
                for (const auto& f : failures)
                    all += "  " + f + "\n";
                EXPECT_TRUE(failures.empty()) << sign << " " << card.name << " " << b.region << ":\n" << all;
            }
        }
    }
}

// The (dp, gp) stamp off by 10 % of gm in every evaluation: the check
// fails in row dp, naming (dp, gp).
TEST(Bsim4v6Jacobian, AWrongStampIsNamedByItsElement)
{
    B4v6Rig rig("nmos", {});
    rig.afterEvaluate = [](B4v6Rig& r) { r.inst.stamp[B4V6_DP_GP] += 0.1 * r.inst.gm; };
    const auto failures = jacobianFailures(rig, biasAt(1.2, 1.2, 0.0, 1.0), modeDcOp | initFloating);
    ASSERT_FALSE(failures.empty());
    bool named = false;
    for (const std::string& f : failures) {
        EXPECT_EQ(f.rfind("(dp, ", 0), 0u) << f;
        named = named || f.rfind("(dp, gp)", 0) == 0;
    }
    EXPECT_TRUE(named);
}

} // namespace
