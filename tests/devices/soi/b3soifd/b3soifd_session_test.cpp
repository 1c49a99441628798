// B3SOIFD decks sourced in this test process with a smooth film term
// installed: an analysis that needs the capmod 2 intrinsic charges is
// refused (the load's ERR_UNSUPPORTED) with the text naming them; with xpart = -1 (no
// intrinsic charge) the analyses run, and the small-signal gain of a
// resistor-loaded stage at 1 Hz is the DC slope.
#include "smooth_film_term.h"

#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const auto* const filmTerm = ::testing::AddGlobalTestEnvironment(new SmoothFilmTerm);

std::string stage(const std::string& model)
{
    return "stage\n.model f1 nmos level=55 tox=1e-8 tsi=4e-8 tbox=3e-7 nch=1e17 " + model
        + "\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1 ac 1\nm1 d g 0 0 f1 w=10u l=1u\n.end\n";
}

std::vector<double> allPrinted(const std::string& out, const std::string& name)
{
    std::vector<double> values;
    for (std::size_t at = out.find(name + " = "); at != std::string::npos; at = out.find(name + " = ", at + 1))
        values.push_back(std::strtod(out.c_str() + at + name.size() + 3, nullptr));
    return values;
}

const std::string chargeText = "B3SOIFD: mosfet m1, model f1: capmod 2 intrinsic charges are defined only in the "
                               "published BSIMSOI 2.1 FD charge model, which this build does not have; xpart < 0 "
                               "gives no intrinsic charge";

// The command's streams hold the refusal: the charge text (once when
// `once`), the code's "operation not supported" and no failed time step.
void expectRefusal(const DeckSession& session, bool once)
{
    const std::size_t first = session.err.find(chargeText);
    EXPECT_NE(first, std::string::npos) << session.err;
    if (once) {
        EXPECT_EQ(session.err.find(chargeText, first + 1), std::string::npos) << session.err;
    }
    EXPECT_NE(session.err.find("doAnalyses: operation not supported"), std::string::npos) << session.err;
    EXPECT_EQ(session.err.find("Timestep too small"), std::string::npos) << session.err;
    EXPECT_EQ(session.out.find("Timestep too small"), std::string::npos) << session.out;
}

// The operating point's last load (the small-signal pass) needs them
// already; the transient's first step does too, and the time loop stops
// with the load's code (a refusal, not a failed step). The text comes
// once per instance and setup.
TEST(B3soifdSession, IntrinsicChargesStopTheAnalysesWithTheirText)
{
    DeckSession session;
    session.load(stage("capmod=2 xpart=0"));
    session.command("op");
    expectRefusal(session, true);
    session.command("tran 1n 10n");
    expectRefusal(session, false);
    EXPECT_NE(session.err.find("simulation(s) aborted"), std::string::npos) << session.err;
}

// A transient alone: its operating point needs no charge, its first step
// does, and the run stops there.
TEST(B3soifdSession, TransientStopsAtTheChargeRefusal)
{
    DeckSession session;
    session.load(stage("capmod=2 xpart=0"));
    session.command("tran 1n 10n");
    expectRefusal(session, true);
}

TEST(B3soifdSession, WithoutIntrinsicChargesTheGainIsTheDcSlope)
{
    DeckSession session;
    session.load(stage("xpart=-1"));
    session.command("set numdgt=12");
    session.command("ac lin 1 1 1");
    ASSERT_EQ(session.err.find("rror"), std::string::npos) << session.err;
    session.command("print mag(v(d))");
    const std::vector<double> gain = allPrinted(session.out, "mag(v(d))");
    ASSERT_EQ(gain.size(), 1u) << session.out << session.err;
    session.command("alter vg dc 0.999");
    session.command("op");
    session.command("print v(d)");
    const std::vector<double> low = allPrinted(session.out, "v(d)");
    session.command("alter vg dc 1.001");
    session.command("op");
    session.command("print v(d)");
    const std::vector<double> high = allPrinted(session.out, "v(d)");
    ASSERT_EQ(gain.size(), 1u) << session.out << session.err;
    ASSERT_EQ(low.size(), 1u) << session.out << session.err;
    ASSERT_EQ(high.size(), 1u) << session.out << session.err;
    const double slope = (low[0] - high[0]) / 2e-3;
    ASSERT_GT(slope, 0.1);
    EXPECT_NEAR(gain[0], slope, 1e-3 * slope);
    session.command("tran 1n 20n");
    EXPECT_EQ(session.err.find("rror"), std::string::npos) << session.err;
}

} // namespace
