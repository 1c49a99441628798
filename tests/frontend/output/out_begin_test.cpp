// Beginning an output plot: which of the simulator's names are kept under
// the save requests, what the vectors are called and typed.
#include "support/vector_plots.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/output/output.h"

#include "circuit/task.h"

#include <gtest/gtest.h>

namespace {

class OutBegin : public ::testing::Test {
protected:
    VectorSession session;
    JobHeader tran { ANALYSIS_TRAN, nullptr, nullptr };
    JobHeader ac { ANALYSIS_AC, nullptr, nullptr };
    void* run = nullptr;

    void TearDown() override
    {
        if (run)
            plotEnd(run);
        db_reset();
    }
    void save(const char* text, const char* analysis = nullptr)
    {
        WordListNode* words = cp_lex_line(text);
        db_append_entries(words, analysis ? db_analysis_text(analysis) : nullptr, DB_SAVE);
        wordlist_free(words);
    }
    ErrorCode begin(JobHeader* job, std::vector<std::string> names, int dataType = IF_REAL,
                    const char* ref = "time")
    {
        std::vector<char*> pointers;
        for (std::string& name : names)
            pointers.push_back(name.data());
        return plotBegin(nullptr, job, "Transient Analysis", ref, IF_REAL, static_cast<int>(pointers.size()),
                         pointers.data(), dataType, &run);
    }
    std::vector<std::string> items() const
    {
        std::vector<std::string> names;
        auto* r = static_cast<output_run*>(run);
        for (int i = 0; r && i < r->or_item_count; i++)
            names.emplace_back(r->or_items[i].oi_name);
        return names;
    }
};

TEST_F(OutBegin, WithoutRequestsEverythingButInternalNodesIsSaved)
{
    ASSERT_EQ(begin(&tran, { "1", "out", "v1#branch", "q1#collector", "m1#drain", "d1#internal" }), ERR_OK);
    EXPECT_EQ(items(), (std::vector<std::string> { "time", "1", "out", "v1#branch" }));
    // A node whose name begins with a digit is V(node); the reference,
    // linked first, is the scale.
    EXPECT_EQ(chain_names(vec_get("all")), (std::vector<std::string> { "V(1)", "out", "time", "v1#branch" }));
    ASSERT_NE(plot_cur->pl_scalevec, nullptr);
    EXPECT_STREQ(plot_cur->pl_scalevec->vr_name, "time");
    EXPECT_STREQ(plot_cur->pl_id, "tran1");
    EXPECT_EQ(plot_cur->pl_printscale, 1);
    EXPECT_EQ(vec_get("time")->vr_type, SV_TIME);
    EXPECT_EQ(vec_get("v1#branch")->vr_type, SV_CURRENT);
    EXPECT_EQ(vec_get("V(1)")->vr_type, SV_VOLTAGE);
    EXPECT_STREQ(plot_cur->pl_caption, "circuit name");  // no current circuit
}

TEST_F(OutBegin, RequestsChooseByNameInsideParentheses)
{
    save("v(out) i(vin) vin#branch");
    ASSERT_EQ(begin(&tran, { "out", "vin#branch", "other" }), ERR_OK);
    // v(out) is out; i(vin) would be a node vin, which does not exist, and
    // is no special quantity: dropped without a word.
    EXPECT_EQ(items(), (std::vector<std::string> { "time", "out", "vin#branch" }));
}

TEST_F(OutBegin, RequestsOfAnotherAnalysisAreIgnored)
{
    save("out", "AC");
    save("other", "tran");  // compared ignoring case with TRAN
    ASSERT_EQ(begin(&tran, { "out", "other" }), ERR_OK);
    EXPECT_EQ(items(), (std::vector<std::string> { "time", "other" }));
}

TEST_F(OutBegin, NothingSavedRefusesTheRun)
{
    save("out", "AC");
    testing::internal::CaptureStderr();
    EXPECT_EQ(begin(&tran, { "out" }), ERR_NOT_FOUND);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: no data saved for Transient analysis; analysis not run\n");
    EXPECT_EQ(run, nullptr);
    EXPECT_STREQ(plot_cur->pl_id, "const");
}

// The requests of ".op" and ".print op v(2) i(v1)": everything is saved,
// and the items of the print line, which are among the values, give no
// warning; neither does the ground node of a two-node form vm(2,0).
TEST_F(OutBegin, RequestsOfValuesKeptAnywayAndTheGroundNodeAreSilent)
{
    JobHeader op { ANALYSIS_OP, nullptr, nullptr };
    save("all", "OP");
    save("2 v1#branch 0", "OP");
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin(&op, { "1", "2", "v1#branch" }, IF_REAL, nullptr), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(items(), (std::vector<std::string> { "1", "2", "v1#branch" }));
    plotEnd(run);
    run = nullptr;
    // Without "all" the ground node is no item and no warning either.
    db_reset();
    save("2 0", "TRAN");
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin(&tran, { "1", "2" }), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(items(), (std::vector<std::string> { "time", "2" }));
}

// A print line's item that is no value of the analysis is named.
TEST_F(OutBegin, AnItemThatIsNoValueIsNamed)
{
    save("2 99", "TRAN");
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin(&tran, { "1", "2" }), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: can't parse '99': ignored\nError: no node or branch named 99 for Transient analysis\n");
}

// Noise makes two plots with one job: the densities, then the integrated
// noise. Requests for the spectra keep nothing of the second plot, which is
// then not kept at all (no plot, no error) while the analysis goes on.
// After the run driver starts afresh, the job's next plot is its first
// again, and keeping nothing there fails it.
TEST_F(OutBegin, AFurtherPlotOfTheAnalysisThatKeepsNothingIsDropped)
{
    JobHeader noise { ANALYSIS_NOISE, nullptr, nullptr };
    save("onoise_spectrum inoise_spectrum", "NOISE");
    ASSERT_EQ(begin(&noise, { "onoise_spectrum", "inoise_spectrum" }, IF_REAL, "frequency"), ERR_OK);
    plot_record* densities = plot_cur;
    plotEnd(run);
    run = nullptr;
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin(&noise, { "onoise_total", "inoise_total" }, IF_REAL, nullptr), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(static_cast<output_run*>(run)->or_plot, nullptr);
    EXPECT_EQ(plot_cur, densities);
    ParamValue values[2];
    values[0].rValue = 1e-9;
    values[1].rValue = 4e-9;
    EXPECT_EQ(OUTpData(run, nullptr, values), ERR_OK);  // the point goes nowhere
    testing::internal::CaptureStdout();
    plotEnd(run);
    run = nullptr;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no row count for a plot not kept

    out_release_abandoned();
    testing::internal::CaptureStderr();
    EXPECT_EQ(begin(&noise, { "onoise_total", "inoise_total" }, IF_REAL, nullptr), ERR_NOT_FOUND);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: no data saved for Noise"), std::string::npos);
}

TEST_F(OutBegin, AllWithASpecialItemAndAlli)
{
    save("all @m1[id] alli");
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin(&tran, { "1", "q1#collector", "q1#base", "q1#emitter", "r5#internal" }), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Debug: could output current for r5#internal\n");
    EXPECT_EQ(items(), (std::vector<std::string> { "time", "1", "@q1[ic]", "@q1[ib]", "@q1[ie]", "@q1[is]",
                                                   "@m1[id]" }));
    auto* r = static_cast<output_run*>(run);
    EXPECT_EQ(r->or_items[6].oi_regular, 0);
    EXPECT_STREQ(r->or_items[6].oi_device, "m1");
    EXPECT_STREQ(r->or_items[6].oi_param, "id");
}

TEST_F(OutBegin, ADependentQuantityIsFoundOrAddedOrRefused)
{
    save("a @x1[p,b] @x2[p,a] @x3[p,zz]");
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin(&tran, { "a", "b" }), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: can't find 'zz': value '@x3[p,zz]' ignored\n");
    EXPECT_EQ(items(), (std::vector<std::string> { "time", "a", "b", "@x1[p,b]", "@x2[p,a]" }));
    auto* r = static_cast<output_run*>(run);
    EXPECT_EQ(r->or_items[3].oi_dep_index, 1);  // b, added for it, is value 1
    EXPECT_EQ(r->or_items[4].oi_dep_index, 0);  // a is value 0
}

TEST_F(OutBegin, AnUnparsableRequestWarnsOnlyWhenItNamesTheAnalysis)
{
    save("@bad[x]y", "TRAN");
    save("@bad[x]z");
    save("a");
    testing::internal::CaptureStderr();
    ASSERT_EQ(begin(&tran, { "a" }), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: can't parse '@bad[x]y': ignored\n");
}

TEST_F(OutBegin, AComplexRunMakesEveryVectorComplex)
{
    ASSERT_EQ(plotBegin(nullptr, &ac, "AC Analysis", "frequency", IF_REAL, 1,
                        std::vector<char*> { const_cast<char*>("out") }.data(), IF_COMPLEX, &run),
              ERR_OK);
    vec_record* frequency = vec_get("frequency");
    ASSERT_NE(frequency, nullptr);
    EXPECT_TRUE(frequency->vr_flags & VF_COMPLEX);
    EXPECT_EQ(frequency->vr_type, SV_FREQUENCY);
    EXPECT_STREQ(plot_cur->pl_id, "ac1");
    // A logarithmic sweep marks the scale.
    EXPECT_EQ(plotAttributes(run, nullptr, OUT_GRID_LOGARITHMIC, nullptr), ERR_OK);
    EXPECT_EQ(frequency->vr_gridtype, GRID_XLOG);
    EXPECT_EQ(plotAttributes(run, "out", 7, nullptr), ERR_UNSUPPORTED);
}

struct NameEqCase {
    const char* a;
    const char* b;
    bool equal;
};

class NameEq : public ::testing::TestWithParam<NameEqCase> {};

TEST_P(NameEq, Table)
{
    EXPECT_EQ(out_name_eq(GetParam().a, GetParam().b), GetParam().equal) << GetParam().a << " " << GetParam().b;
}

INSTANTIATE_TEST_SUITE_P(Cases, NameEq,
                         ::testing::Values(NameEqCase { "v(out)", "out", true },
                                           NameEqCase { "i(v1)", "v1", true },          // the node v1
                                           NameEqCase { "i(v1)", "v1#branch", false },  // not the branch
                                           NameEqCase { "v(out", "out", false },        // no closing parenthesis
                                           NameEqCase { "Out", "out", false }));        // letter case counts

struct SpecialCase {
    const char* text;
    bool valid;
    const char* device;
    const char* param;
    const char* dependent;
};

class ParseSpecial : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(ParseSpecial, Table)
{
    char* device = nullptr;
    char* param = nullptr;
    char* dependent = nullptr;
    const SpecialCase& c = GetParam();
    ASSERT_EQ(out_parse_special(c.text, &device, &param, &dependent), c.valid) << c.text;
    if (c.valid) {
        EXPECT_STREQ(device, c.device);
        EXPECT_STREQ(param, c.param);
        EXPECT_STREQ(dependent, c.dependent);
    }
    mem_release(device);
    mem_release(param);
    mem_release(dependent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseSpecial,
                         ::testing::Values(SpecialCase { "@r1[i]", true, "r1", "i", "" },
                                           SpecialCase { "@q1", true, "q1", "", "" },
                                           SpecialCase { "@m1[id,vout]", true, "m1", "id", "vout" },
                                           SpecialCase { "@m1[id]x", false, "", "", "" },
                                           SpecialCase { "@m1[id,vout]x", false, "", "", "" },
                                           SpecialCase { "@m1[id", false, "", "", "" },
                                           SpecialCase { "m1[id]", false, "", "", "" }));

} // namespace
