// linearize on a real transient run: a ramp of 1 V per ms from 0 to 1 ms
// with tstep 1 us becomes 1001 points 1 us apart, each value equal to its
// time in ms.
#include "support/deck_session.h"

#include "frontend/spectrum/spectrum.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Reads the whole deck through the stream buffer. A file that can't be opened gives an empty
// string here, not an error.
std::string deck_text(const char* name)
{
    std::ifstream in(std::string(ZN_TEST_DECKS) + "/spectrum/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Linearize : public ::testing::Test {
protected:
    DeckSession session;
    // A failed ASSERT returns from this helper only, so the calling test goes on, with transient
    // still null.
    void run_ramp()
    {
        session.load(deck_text("ramp.cir"));
        ASSERT_NE(current_circ, nullptr) << session.err;
        session.command("run");
        ASSERT_NE(plot_cur, nullptr);
        // Keeps the plot of the run, because linearize puts its result in a new current plot and
        // the tests compare the two.
        transient = plot_cur;
    }
    plot_record* transient = nullptr;
};

TEST_F(Linearize, TheTransientOnItsEvenGrid)
{
    run_ramp();
    session.command("linearize");
    EXPECT_EQ(session.err, "") << session.err;
    ASSERT_NE(plot_cur, transient);
    EXPECT_EQ(plot_first, plot_cur);
    EXPECT_EQ(std::string(plot_cur->pl_label), std::string(transient->pl_label) + " (linearized)");
    EXPECT_STREQ(plot_cur->pl_caption, transient->pl_caption);
    EXPECT_EQ(std::string(plot_cur->pl_id).substr(0, 4), "tran");
    const vec_record* time = plot_cur->pl_scalevec;
    ASSERT_NE(time, nullptr);
    EXPECT_STREQ(time->vr_name, "time");
    // trunc(1m / 1u + 1.5) = 1001 points.
    ASSERT_EQ(time->vr_length, 1001);
    // The last index is 1000, and 1000 steps of 1 us end at 1 ms.
    EXPECT_NEAR(time->vr_real[1000], 1e-3, 1e-15);
    const vec_record* s = vec_find_in_plot(plot_cur, "v(s)");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->vr_length, 1001);
    // At i = 333 the time is 0.333 ms, so v(s) should be 0.333 V.
    for (int i : { 0, 1, 333, 500, 999 })
        EXPECT_NEAR(s->vr_real[i], time->vr_real[i] * 1e3, 1e-9) << i;
    // Every vector of the old plot came along.
    EXPECT_NE(vec_find_in_plot(plot_cur, "v1#branch"), nullptr);
}

TEST_F(Linearize, OnlyTheNamedVectors)
{
    run_ramp();
    // The unknown name is reported but doesn't stop the command: v(s) is still copied, while
    // v1#branch, which wasn't named, stays behind.
    session.command("linearize v(s) v(nothing)");
    EXPECT_EQ(session.err, "Error: no such vector v(nothing)\n");
    EXPECT_NE(vec_find_in_plot(plot_cur, "v(s)"), nullptr);
    EXPECT_EQ(vec_find_in_plot(plot_cur, "v1#branch"), nullptr);
}

TEST_F(Linearize, OnlyATransientWithItsParameters)
{
    // Has to come before run_ramp, while no circuit has been loaded to supply the transient
    // parameters.
    session.command("linearize");
    EXPECT_EQ(session.err, "Error: can't get transient parameters from circuit\n");
    run_ramp();
    plot_record* ac = add_plot("ac");
    add_vector(ac, "frequency", { 1, 2 }, SV_FREQUENCY);
    // The circuit now has its parameters, so this time the current plot's type is what gets
    // refused, and ac stays current.
    session.command("linearize");
    EXPECT_EQ(session.err, "Error: plot must be a transient analysis\n");
    EXPECT_EQ(plot_cur, ac);
}

} // namespace
