// Vector types, plot kinds, shape texts, the vector description and the
// deftype and settype commands.
#include "support/vector_plots.h"

#include "frontend/cmdlang/more.h"

#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

namespace {

// The text holds only the arguments, not the command's own name. The word list stays with this
// function, which frees it after the handler returns.
void run_command(void (*handler)(WordListNode*), const char* text)
{
    WordListNode* words = cp_lex_line(text);
    handler(words);
    wordlist_free(words);
}

TEST(VecTypes, TypeNamesIgnoreCase)
{
    EXPECT_EQ(vec_type_by_name("Voltage"), SV_VOLTAGE);
    EXPECT_EQ(vec_type_by_name("none"), SV_NOTYPE);
    // An unknown name gives the same result as "none", so a caller cannot tell the two apart from
    // the return value alone.
    EXPECT_EQ(vec_type_by_name("ohm"), SV_NOTYPE);
    EXPECT_EQ(vec_type_by_name("decibel"), SV_DB);
    EXPECT_STREQ(vec_type_abbrev(SV_FREQUENCY), "Hz");
    // A type without an abbreviation and a number outside the table both give null, so callers
    // must check before printing.
    EXPECT_EQ(vec_type_abbrev(SV_POLE), nullptr);
    EXPECT_EQ(vec_type_abbrev(200), nullptr);
}

struct KindCase {
    const char* plotName;
    const char* kind;  // "" for none
};

class PlotKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PlotKinds, FirstPatternInTableOrder)
{
    const char* kind = plot_kind_of(GetParam().plotName);
    // Null becomes "" before the comparison, since a std::string must not be built from a null
    // pointer; that is why "" can stand for no kind in the table.
    EXPECT_EQ(kind ? kind : "", std::string(GetParam().kind)) << GetParam().plotName;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotKinds,
                         ::testing::Values(KindCase { "Transient Analysis", "tran" },
                                           KindCase { "AC Analysis", "ac" },
                                           KindCase { "DC transfer characteristic", "dc" },  // "dc" before "transfer"
                                           KindCase { "Operating Point", "op" },
                                           KindCase { "Transfer Function", "tf" },  // "function" before "transfer"
                                           KindCase { "Noise Spectral Density Curves", "noise" },
                                           KindCase { "Time Domain Periodic Steady State", "pss" },
                                           KindCase { "Frequency Domain Periodic Steady State", "pss" },
                                           KindCase { "Anonymous", "" }));

TEST(VecTypes, DeftypeChangesAndAddsRows)
{
    FrontendSession session;
    // The name voltage already exists, so its abbreviation is replaced; charge below is new and
    // gets the next free number, 19.
    run_command(com_deftype, "v voltage volt");
    EXPECT_STREQ(vec_type_abbrev(SV_VOLTAGE), "volt");
    run_command(com_deftype, "v charge C");
    int charge = vec_type_by_name("charge");
    EXPECT_EQ(charge, 19);
    EXPECT_STREQ(vec_type_abbrev(charge), "C");

    run_command(com_deftype, "p xs cross");
    EXPECT_STREQ(plot_kind_of("xs cross section"), "xs");
    // With the pattern "ac" given to tran, the AC plot name now reaches tran before the ac kind.
    run_command(com_deftype, "p tran ac");
    EXPECT_STREQ(plot_kind_of("AC Analysis"), "tran");

    testing::internal::CaptureStderr();
    run_command(com_deftype, "q a b");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: missing 'p' or 'v' argument\n");
    // The type and plot tables outlive the session, so the changed rows must be put back or later
    // tests would see them, and the 19 above would no longer hold.
    vec_types_reset();
}

TEST(VecTypes, SettypeChangesPermanentVectors)
{
    VectorSession session;
    plot_record* plot = add_plot("Transient Analysis");
    vec_record* v = add_vector(plot, "v(1)", { 1 });
    run_command(com_settype, "current v(1)");
    EXPECT_EQ(v->vr_type, SV_CURRENT);

    testing::internal::CaptureStderr();
    // Unlike vec_type_by_name, settype is strict about case: "Current" is refused and the vector
    // keeps its type.
    run_command(com_settype, "Current v(1)");
    // The missing vector is reported, yet v(1) still becomes a voltage; one bad name does not
    // cancel the others.
    run_command(com_settype, "voltage v(1) nosuch");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: no such type as 'Current'\nError: no such vector nosuch.\n");
    EXPECT_EQ(v->vr_type, SV_VOLTAGE);
}

// A result of 0 means accepted and 1 refused. An empty sizes list on a refused text also requires
// the count to be 0.
struct DimsCase {
    const char* text;
    int result;
    std::vector<int> sizes;
};

class DimsParse : public ::testing::TestWithParam<DimsCase> {};

TEST_P(DimsParse, Table)
{
    int sizes[8] = {};
    // Starting at -1 means the count has to be written on every path, refusals included, for the
    // comparison below to work.
    int count = -1;
    // The refusal of nine sizes prints a message; it is captured and dropped here, and its wording
    // is checked in a test of its own.
    testing::internal::CaptureStdout();
    EXPECT_EQ(dims_parse(GetParam().text, sizes, &count), GetParam().result) << GetParam().text;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::vector<int>(sizes, sizes + count), GetParam().sizes) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, DimsParse,
                         ::testing::Values(DimsCase { "2,3", 0, { 2, 3 } },
                                           DimsCase { " 4 ", 0, { 4 } },
                                           DimsCase { "", 0, {} },
                                           DimsCase { "2,,3", 0, { 2, 0, 3 } },   // a missing size is 0
                                           DimsCase { "2][3]", 0, { 2, 3 } },     // "]" as the separator
                                           DimsCase { "[2][3]", 0, { 2, 3 } },    // the bracketed form
                                           DimsCase { "2,3]", 1, {} },            // one separator per text
                                           DimsCase { "2x", 1, {} },
                                           DimsCase { "1,2,3,4,5,6,7,8,9", 1, {} }));

TEST(VecTypes, NineDimensionsAreRefusedOnStandardOutput)
{
    int sizes[8];
    int count = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(dims_parse("1,2,3,4,5,6,7,8,9", sizes, &count), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: maximum of 8 dimensions allowed.\n");
    // A missing array is an error even for a valid text, whereas a missing text counts as no
    // dimensions and succeeds with count 0.
    EXPECT_EQ(dims_parse("1", nullptr, &count), 1);
    EXPECT_EQ(dims_parse(nullptr, sizes, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST(VecTypes, ShapeTexts)
{
    int sizes[] = { 2, 3 };
    // Both functions return allocated text that the caller releases. Sizes are joined by commas,
    // while each index gets its own brackets.
    char* text = dims_to_text(sizes, 2);
    EXPECT_STREQ(text, "2,3");
    mem_release(text);
    int indices[] = { 1, 0 };
    text = index_to_text(indices, 2);
    EXPECT_STREQ(text, "[1][0]");
    mem_release(text);
}

TEST(VecTypes, DescriptionOfAScaleAndOfAShapedVector)
{
    VectorSession session;
    plot_record* plot = add_plot("Transient Analysis");
    // Added first, time becomes the plot's scale, which earns it the [default scale] mark.
    add_vector(plot, "time", { 0, 1, 2 }, SV_TIME);
    vec_record* m = add_vector(plot, "m", { 1, 2, 3, 4, 5, 6 });
    m->vr_numdims = 2;
    m->vr_dims[0] = 2;
    m->vr_dims[1] = 3;
    m->vr_gridtype = GRID_XLOG;
    m->vr_plottype = PLOT_POINT;
    // The flag goes with vr_min; no maximum is flagged, and the expected text shows none.
    m->vr_flags |= VF_MINGIVEN;
    m->vr_min = -1;
    cp_more_init();
    vec_describe(plot->pl_scalevec);
    vec_describe(m);
    // Names are padded so that the colons line up, and the optional parts appear only for m, whose
    // 6 values match its 2 by 3 shape.
    EXPECT_EQ(session.output(), "    time                : time, real, 3 long [default scale]\n"
                                "    m                   : voltage, real, 6 long, min = -1, grid = xlog, "
                                "plot = point, dims = [2,3]\n");
}

} // namespace
