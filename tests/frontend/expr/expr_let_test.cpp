// The let command: new vectors from expressions, filling existing ones,
// indexed blocks, and the refusals.
#include "expr_fixture.h"

#include "frontend/expr/expr_commands.h"

#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one let command at a time through com_let and checks the vectors left in a fresh plot,
// along with the messages. The constructor adds that plot before each test body, and find looks
// only there, so lookups depend on let writing to the current plot. Each errors() check sees only
// text reported since the previous one.
class ExprLet : public ExprTest {
protected:
    ExprLet() { plot_ = add_plot("Transient Analysis"); }

    void let(const char* text)
    {
        // The whole command travels as one word with its blanks intact; the null entry ends the
        // array.
        const char* words[] = { text, nullptr };
        WordListNode* list = wordlist_from_argv(words);
        com_let(list);
        wordlist_free(list);
        vec_gc();
    }

    vec_record* find(const char* name) { return vec_find_in_plot(plot_, name); }

    plot_record* plot_ = nullptr;
};

TEST_F(ExprLet, MakesAPermanentVectorInTheCurrentPlot)
{
    let("a = 1");
    vec_record* a = find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->vr_flags & VF_PERMANENT);
    EXPECT_EQ(values_of(a), (std::vector<double> { 1 }));
    let("c = (1,2) * 2");
    vec_record* c = find("c");
    ASSERT_NE(c, nullptr);
    // (1,2) * 2 is 2 + 4i, so the values sit in vr_complex and the real flag must be clear.
    EXPECT_FALSE(c->vr_flags & VF_REAL);
    EXPECT_EQ(c->vr_complex[0].imag, 4.0);
    // A vector of several points keeps its length and, with two or more
    // dimensions, its shape.
    vec_record* m = add_vector(plot_, "m", { 1, 2, 3, 4, 5, 6 });
    m->vr_numdims = 2;
    m->vr_dims[0] = 2;
    m->vr_dims[1] = 3;
    let("n = m * 10");
    vec_record* n = find("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(values_of(n), (std::vector<double> { 10, 20, 30, 40, 50, 60 }));
    EXPECT_EQ(n->vr_numdims, 2);
    EXPECT_EQ(n->vr_dims[1], 3);
    EXPECT_EQ(errors(), "");
}

TEST_F(ExprLet, FillsExistingVectorsWithoutResizing)
{
    add_vector(plot_, "one", { 0 });
    let("one = vector(3) + 5");  // only the first of the three values fits
    EXPECT_EQ(values_of(find("one")), (std::vector<double> { 5 }));
    add_vector(plot_, "ten", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    let("ten[2] = 5");
    EXPECT_EQ(values_of(find("ten"))[2], 5.0);
    let("ten = 1");
    EXPECT_EQ(errors(), "left-hand expression is too small (need 10)\n");
    // unitvec(10) supplies ten values, so the length check passes and the type mismatch is what
    // gets reported.
    let("ten = (1,1) * unitvec(10)");
    EXPECT_EQ(errors(), "Types of vectors are not the same (real vs. complex)\n");
    // Indices address blocks of the first dimensions.
    vec_record* m = add_vector(plot_, "m", { 0, 0, 0, 0, 0, 0 });
    m->vr_numdims = 2;
    m->vr_dims[0] = 2;
    m->vr_dims[1] = 3;
    let("m[1] = vector(3) + 1");
    let("m[0][2] = 9");
    // With dimensions 2 by 3, m[1] starts at element 1 * 3 = 3 and takes 1, 2, 3, while m[0][2] is
    // element 2. The pointer m predates both commands, so the fill must happen in place.
    EXPECT_EQ(values_of(m), (std::vector<double> { 0, 0, 9, 1, 2, 3 }));
    let("m[0, 1] = 7");
    EXPECT_EQ(values_of(m)[1], 7.0);
}

TEST_F(ExprLet, Refusals)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        { "a 1", "Error: bad let syntax\n" },
        { "all = 1", "Error: bad variable name all\n" },
        { "@r1 = 1", "Error: bad variable name @r1\n" },
        { "b[0] = 1", "Can't assign into a subindex of a new vector\n" },
        { "b = 1/0", "Error: argument out of range for divide\nError: Can't evaluate  1/0\n" },
        { "b = nothing", "Error: no such vector nothing\nError: Can't evaluate  nothing\n" },
    };
    // Evaluation failures give two lines, the evaluator's and then let's own, which quotes the
    // text after "=" with its leading blank.
    for (const Case& c : cases) {
        let(c.text);
        EXPECT_EQ(errors(), c.message) << c.text;
    }
    EXPECT_EQ(find("b"), nullptr);
    // A new vector that cannot be filled does not stay.
    add_vector(plot_, "ten", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    let("ten[1.2,0] = 1");
    // This refusal goes to standard output, so errors() would not show it.
    testing::internal::CaptureStdout();
    let("ten[-1] = 1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "negative index (-1) is not allowed\n");
    // Discards anything the two preceding commands reported, so that the last check sees only the
    // ten[time] message.
    errors();
    let("ten[time] = 1");
    EXPECT_NE(errors(), "");
}

TEST_F(ExprLet, WithoutWordsListsTheVectors)
{
    add_vector(plot_, "time", { 0, 1 }, SV_TIME);
    add_vector(plot_, "v(1)", { 1, 2 });
    com_let(nullptr);
    std::string listing = session_.output();
    // rfind from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(listing.rfind("Here are the vectors currently active:\n\n", 0), 0u) << listing;
    EXPECT_LT(listing.find("    time"), listing.find("    v(1)"));
}

} // namespace
