// The deck runner inside the test process: the .meas lines of a deck after
// its run, the results as numeric parameters for later lines, the
// analysis words it refuses, the limit on the number of lines, and the
// autostop test of the transient analysis.
//
// The decks are RC steps of tests/decks/measure: 1 kohm into 1 uF, tau =
// 1 ms, v(out) = 1 - exp(-t / tau).
#include "support/deck_session.h"

#include "frontend/measure/measure.h"
#include "frontend/output/output.h"
#include "frontend/startup/startup.h"

#include "circuit/util/errors.h"
#include "input/deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

const double tau = 1e-3;

std::string deck_text(const char* name)
{
    std::ifstream in(std::string(ZN_TEST_DECKS) + "/measure/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after the "=" of the result line that begins with the name.
double value_of(const std::string& out, const std::string& name)
{
    std::string start = "\n";
    start.append(name).append(" ");
    size_t at = out.find(start);
    if (at == std::string::npos)
        return NAN;
    size_t equals = out.find('=', at);
    return std::strtod(out.c_str() + equals + 1, nullptr);
}

class DeckRunner : public ::testing::Test {
protected:
    DeckSession session;

    void run(const char* deck)
    {
        session.load(deck_text(deck));
        ASSERT_NE(current_circ, nullptr) << session.err;
        session.command("run");
    }
};

TEST_F(DeckRunner, ResultsArePrintedInDeckOrderAfterTheHeader)
{
    run("rc_meas.cir");
    const std::string& out = session.out;
    size_t header = out.find("             Transient Analysis\n\n");
    ASSERT_NE(header, std::string::npos) << out;
    EXPECT_EQ(out.find("Transient Analysis", header + 20), std::string::npos) << out;
    // t50 = tau ln 2; the area 5m - tau (1 - e^-5); the mean square
    // (1/T) int (1 - e^-t/tau)^2 = 1 - (2 tau / T)(1 - e^-5) + (tau / 2T)(1 - e^-10).
    double T = 5e-3;
    double area = T - tau * (1 - std::exp(-5.0));
    double meanSquare = 1 - 2 * tau / T * (1 - std::exp(-5.0)) + tau / (2 * T) * (1 - std::exp(-10.0));
    struct Expected {
        const char* name;
        double value;
    };
    const Expected expected[] = {
        { "t50", tau * std::log(2.0) },  { "d", tau * std::log(2.0) },  { "area", area },
        { "rms", std::sqrt(meanSquare) }, { "avg", area / T },           { "vmax", 1 - std::exp(-5.0) },
        { "v1m", 1 - std::exp(-1.0) },
    };
    size_t last = header;
    for (const Expected& e : expected) {
        std::string start = "\n";
        start.append(e.name).append(" ");
        size_t at = out.find(start, header);
        ASSERT_NE(at, std::string::npos) << e.name << "\n" << out;
        EXPECT_GT(at, last) << e.name << " out of deck order";
        last = at;
        EXPECT_NEAR(value_of(out, e.name), e.value, 1e-3 * std::fabs(e.value)) << e.name;
    }
    EXPECT_NE(out.find("\nt50                 =   6.9315"), std::string::npos) << out;
    EXPECT_NE(out.find(" trig=  0.000000e+00\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" at=  5.000000e-03\n"), std::string::npos) << out;
}

TEST_F(DeckRunner, ParamLinesUseEarlierResultsAndBadAnalysisWordsAreReported)
{
    run("rc_param.cir");
    const std::string& out = session.out;
    // twice = 2 t50, printed after t50 and before t90 = tau ln 10.
    EXPECT_NEAR(value_of(out, "twice"), 2 * tau * std::log(2.0), 2e-3 * tau);
    EXPECT_NEAR(value_of(out, "t90"), tau * std::log(10.0), 1e-3 * tau);
    size_t twice = out.find("\ntwice               =  ");
    ASSERT_NE(twice, std::string::npos) << out;
    EXPECT_LT(out.find("\nt50 "), twice);
    EXPECT_LT(twice, out.find("\nt90 "));
    // The ac line is not evaluated after a transient.
    EXPECT_EQ(out.find("gain"), std::string::npos) << out;
    // "tr" is no analysis word: reported in both passes.
    const std::string report = "Error: unrecognized analysis type 'tr' for the following .meas statement on line ";
    size_t first = session.err.find(report);
    ASSERT_NE(first, std::string::npos) << session.err;
    EXPECT_NE(session.err.find(report, first + 1), std::string::npos) << session.err;
    EXPECT_NE(session.err.find(":\n       .meas tr short when v(out)=0.5\n"), std::string::npos) << session.err;
    // A second run evaluates the param line again.
    session.command("run");
    EXPECT_NEAR(value_of(session.out, "twice"), 2 * tau * std::log(2.0), 2e-3 * tau) << session.out;
}

TEST_F(DeckRunner, AFailedLinePrintsItsReportAndNoResult)
{
    run("rc_meas_failing.cir");
    EXPECT_NE(session.out.find("\tmeasure 'never'  failed\nError: measure  never  when(WHEN) :\n\tout of interval\n"),
              std::string::npos)
        << session.out;
    EXPECT_NE(session.out.find("\tfunction 'deriv' currently not supported\n"), std::string::npos) << session.out;
    EXPECT_EQ(session.out.find("\nnever "), std::string::npos);
    EXPECT_NEAR(value_of(session.out, "t50"), tau * std::log(2.0), 1e-3 * tau);
}

TEST_F(DeckRunner, UpperCaseAnalysisWordsAreRefused)
{
    // The deck reader lowers the case of its cards; a card that keeps
    // "TRAN" is refused by name.
    session.load(deck_text("rc_meas.cir"));
    session.command("run");
    mem_release(current_circ->ci_meas_cards->text);
    current_circ->ci_meas_cards->text = txt_clone(".meas TRAN t50 when v(out)=0.5");
    session.capture([] { meas_run_deck("TRAN", false); });
    EXPECT_NE(session.err.find("Error: unrecognized analysis type 'TRAN' for the following .meas statement on line "),
              std::string::npos)
        << session.err;
    EXPECT_EQ(session.out.find("\nt50 "), std::string::npos) << session.out;
}

TEST_F(DeckRunner, ACheckRunIsSilentAndDefinesNothing)
{
    session.load(deck_text("rc_meas_failing.cir"));
    session.command("run");
    session.capture([] {
        meas_all_passed = true;
        meas_run_deck("tran", true);
    });
    // No header, no results, no section reports; only a function that is
    // not supported says so even here.
    EXPECT_EQ(session.out, "\tmeasure 'dv'  failed\nError: measure  dv  :\n\tfunction 'deriv' currently not supported\n");
    EXPECT_EQ(session.err, "");
    EXPECT_FALSE(meas_all_passed);
    EXPECT_TRUE(meas_check_only);
}

TEST_F(DeckRunner, TwentyThousandLinesAbandonTheCommand)
{
    std::string deck = "many lines\nV1 1 0 1\nR1 1 0 1k\n.tran 1m 2m\n";
    for (int i = 0; i < 20000; i++)
        deck += ".meas tran m" + std::to_string(i) + " max v(1)\n";
    deck += ".end\n";
    session.load(deck);
    ASSERT_NE(current_circ, nullptr);
    bool abandoned = false;
    session.capture([&] {
        try {
            ft_simulate("run", nullptr);
        } catch (const FatalError&) {
            abandoned = true;
        }
    });
    EXPECT_TRUE(abandoned);
    EXPECT_NE(session.err.find("ERROR: number of measurements exceeds 20,000!\nAborting...\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The autostop test, on a plot made by hand after the deck's run.

class Autostop : public DeckRunner {
protected:
    // The deck's circuit and its lines, and a plot in which v(out) crosses
    // 0.5 at 1.5 ms.
    void prepare(const char* deck)
    {
        session.load(deck_text(deck));
        ASSERT_NE(current_circ, nullptr);
        plot_record* plot = add_plot("transient");
        add_vector(plot, "time", { 0, 1e-3, 2e-3 }, SV_TIME);
        add_vector(plot, "v(out)", { 0, 0.25, 0.75 });
    }
    void set_autostop()
    {
        int32_t on = 1;
        cp_vset(&on, "autostop", CP_BOOL);
    }
};

TEST_F(Autostop, StopsOnceEveryCrossingIsKnown)
{
    // The deck's lines t50 (crossed at 1.5 ms), never (v(out) = 2, never
    // crossed) and dv (deriv, not supported).
    // Whether a run asks at its points at all (meas_autostop_wanted, once a
    // run) is apart from whether it may stop now: a crossing not yet seen
    // is wanted, a derivative never.
    prepare("rc_meas_failing.cir");
    EXPECT_EQ(meas_autostop_done(), 0);  // autostop not set
    EXPECT_EQ(meas_autostop_wanted(), 0);
    set_autostop();
    card_record* t50 = current_circ->ci_meas_cards;
    card_record* never = t50->next;
    card_record* dv = never->next;
    EXPECT_EQ(meas_autostop_done(), 0);  // dv can never be known
    EXPECT_EQ(meas_autostop_wanted(), 0);
    never->next = nullptr;
    EXPECT_EQ(meas_autostop_done(), 0);  // never is not known yet
    EXPECT_EQ(meas_autostop_wanted(), 1);
    t50->next = nullptr;
    EXPECT_EQ(meas_autostop_done(), 1);
    EXPECT_EQ(meas_autostop_wanted(), 1);
    // Without a transient line there is nothing to wait for, and no stop.
    current_circ->ci_meas_cards = nullptr;
    EXPECT_EQ(meas_autostop_done(), 0);
    EXPECT_EQ(meas_autostop_wanted(), 0);
    current_circ->ci_meas_cards = t50;
    t50->next = never;
    never->next = dv;
}

TEST_F(Autostop, AWindowMeasurementIsKnownOnlyAtTheEnd)
{
    prepare("rc_autostop_window.cir");
    set_autostop();
    EXPECT_EQ(meas_autostop_done(), 0);
}

TEST_F(Autostop, NothingToMeasureWhenTheResultsGoToAFile)
{
    prepare("rc_autostop.cir");
    set_autostop();
    EXPECT_EQ(meas_autostop_done(), 1);
    FILE* file = std::tmpfile();
    ft_raw_file = file;
    EXPECT_EQ(meas_autostop_done(), 0);
    ft_raw_file = nullptr;
    std::fclose(file);
}

} // namespace
