// The meas command (its result as a vector of the current plot, values
// taken from one-element vectors) and the save requests of .meas lines.
#include "meas_fixture.h"

#include "frontend/breaks/breakpoints.h"

namespace {

class MeasCommand : public MeasTest {
protected:
    MeasCommand()
    {
        // v(a) = t on 0 ... 3 ms.
        plot = tran_plot({ 0, 1e-3, 2e-3, 3e-3 });
        add_vector(plot, "v(a)", { 0, 1, 2, 3 });
    }
    void meas(const std::string& arguments)
    {
        WordListNode* words = words_from_text(arguments);
        testing::internal::CaptureStdout();
        com_meas(words);
        printed = testing::internal::GetCapturedStdout();
        wordlist_free(words);
    }
    plot_record* plot;
};

TEST_F(MeasCommand, TheResultBecomesAVectorWithSevenDigits)
{
    // v(a) = 1/3 at t = 1/3 ms; the vector keeps what "%e" wrote.
    meas("tran Third find v(a) at=0.33333333333m");
    EXPECT_EQ(printed, "Third               =  3.333333e-01\n");
    vec_record* v = vec_get("Third");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->vr_length, 1);
    EXPECT_DOUBLE_EQ(vec_real_at(v, 0), 3.333333e-01);
    EXPECT_EQ(v->vr_plot, plot);
}

TEST_F(MeasCommand, OneElementVectorsGiveTheirValue)
{
    // tc = 2 ms: both forms of the word take its value.
    add_vector(plot, "tc", { 2e-3 });
    meas("tran x find v(a) at=tc");
    EXPECT_EQ(printed, "x                   =  2.000000e+00\n");
    // The value word after "at=" is replaced too; the command passes its
    // words as they come, so the statement then reads "at=" alone.
    meas("tran y find v(a) at= tc");
    EXPECT_NE(printed.find("meas tran y find v(a) at= 2.000000e-03 failed!\n"), std::string::npos) << printed;
    // A vector of more than one element stays a name and fails as a number.
    meas("tran z max v(a) from=v(a)");
    EXPECT_NE(printed.find("meas tran z max v(a) from=v(a) failed!\n"), std::string::npos) << printed;
}

TEST_F(MeasCommand, AFailureNamesTheCommand)
{
    meas("tran never when v(a)=9");
    EXPECT_EQ(printed, "\tmeasure 'never'  failed\nError: measure  never  when(WHEN) :\n\tout of interval\n"
                       "meas tran never when v(a)=9 failed!\n");
    EXPECT_EQ(vec_get("never"), nullptr);
}

// ---------------------------------------------------------------------------
// Save requests.

struct SaveCase {
    const char* what;
    const char* line;
    int result;
    std::vector<std::string> nodes;
    const char* analysis;
};

class MeasSaves : public ::testing::TestWithParam<SaveCase> {
protected:
    ~MeasSaves() override { db_clear(); }
    FrontendSession session;
};

TEST_P(MeasSaves, Table)
{
    const SaveCase& c = GetParam();
    db_clear();
    EXPECT_EQ(meas_add_saves(c.line), c.result) << c.what;
    std::vector<std::string> nodes;
    for (const db_record* d = db_list; d; d = d->dr_next) {
        nodes.emplace_back(d->dr_node ? d->dr_node : "");
        EXPECT_STREQ(d->dr_analysis, c.analysis) << c.what;
        EXPECT_EQ(d->dr_kind, DB_SAVE) << c.what;
    }
    EXPECT_EQ(nodes, c.nodes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasSaves,
    ::testing::Values(
        SaveCase { "a WHEN condition", ".meas tran t50 when v(out)=0.5", 0, { "out" }, "tran" },
        SaveCase { "a condition between two vectors", ".meas tran t when v(a)=v(b)", 0, { "a", "b" }, "tran" },
        SaveCase { "both sections of a delay", ".meas tran d trig v(in) val=0.5 rise=1 targ v(out) val=0.5", 0,
                   { "in", "out" }, "tran" },
        SaveCase { "a trigger at a time", ".meas tran d trig at=0 targ v(out) val=0.5", 0, { "out" }, "tran" },
        SaveCase { "a difference and a current", ".meas dc x max v(a,b)", 0, { "a", "b" }, "dc" },
        SaveCase { "a branch current", ".meas tran i max i(v1)", 0, { "v1#branch" }, "tran" },
        // The part letter of an ac vector is no node name.
        SaveCase { "an ac magnitude in dB", ".meas ac bw when vdb(out)=-3", 0, { "out" }, "ac" },
        SaveCase { "any other analysis word is a transient", ".meas sp x max v(out)", 0, { "out" }, "TRAN" },
        SaveCase { "nothing to save", ".meas tran p param={t50*2}", 1, {}, "tran" }));

TEST_F(MeasSaves, ANodeIsRequestedOncePerAnalysis)
{
    // Each request keeps a vector of its own: a second line on the same
    // node adds no request, a line of another analysis does.
    db_clear();
    EXPECT_EQ(meas_add_saves(".meas tran a max v(out)"), 0);
    EXPECT_EQ(meas_add_saves(".meas tran b min v(out)"), 0);
    EXPECT_EQ(meas_add_saves(".meas dc c min v(out)"), 0);
    std::vector<std::string> requests;
    for (const db_record* d = db_list; d; d = d->dr_next)
        requests.push_back(std::string(d->dr_node) + " " + d->dr_analysis);
    EXPECT_EQ(requests, (std::vector<std::string> { "out tran", "out dc" }));
}

} // namespace
