// POLY controlled sources translated into spice2poly code-model cards.
#include "input/inp_poly.h"

#include "deck_text.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PolyCase {
    const char* card;
    const char* instance;
    const char* model;
    const char* error;  // "" when none
};

const PolyCase kPoly[] = {
    // Two controlling pairs, three coefficients.
    { "e1 out 0 poly(2) a 0 b 0 0 1 1", "a$poly$e1 %vd [ a 0 b 0 ] %vd ( out 0 ) a$poly$e1",
      ".model a$poly$e1 spice2poly coef = [ 0 1 1 ]", "" },
    // H: controlling source names, voltage output.
    { "h1 3 0 poly(1) vs 0 2", "a$poly$h1 %vnam [ vs ] %vd ( 3 0 ) a$poly$h1",
      ".model a$poly$h1 spice2poly coef = [ 0 2 ]", "" },
    // G: node pairs, current output; F: source names, current output.
    { "g1 4 0 poly(1) a 0 0 1", "a$poly$g1 %vd [ a 0 ] %id ( 4 0 ) a$poly$g1",
      ".model a$poly$g1 spice2poly coef = [ 0 1 ]", "" },
    { "f1 5 0 poly(1) vs 0 3", "a$poly$f1 %vnam [ vs ] %id ( 5 0 ) a$poly$f1",
      ".model a$poly$f1 spice2poly coef = [ 0 3 ]", "" },
    // Without the keyword every token after the output nodes is a coefficient.
    { "e5 9 0 a 0 1 2 3", "a$poly$e5 %vd [ ] %vd ( 9 0 ) a$poly$e5",
      ".model a$poly$e5 spice2poly coef = [ a 0 1 2 3 ]", "" },
    { "e2 6 0 poly(0) a 0 1 2", " * ERROR Argument to poly() is not an integer",
      " * ERROR Argument to poly() is not an integer",
      "ERROR in two2three_translate -- Argument to poly() is not an integer\n" },
    { "e3 7 0 poly(x) a 0 1 2", " * ERROR Argument to poly() is not an integer",
      " * ERROR Argument to poly() is not an integer",
      "ERROR in two2three_translate -- Argument to poly() is not an integer\n" },
    { "e4 8 0 poly(2) a 0 b 0", "* ERROR - Number of connections differs from poly dimension\n",
      " * ERROR - Number of connections differs from poly dimension\n",
      "ERROR - Number of connections differs from poly dimension\n" },
};

class PolyTable : public ::testing::TestWithParam<PolyCase> {};

TEST_P(PolyTable, Translates)
{
    std::string instance;
    std::string model;
    ::testing::internal::CaptureStdout();
    char* error = two2three_translate(GetParam().card, &instance, &model);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(instance, GetParam().instance);
    EXPECT_EQ(model, GetParam().model);
    EXPECT_EQ(std::string(error ? error : ""), GetParam().error);
    if (error) {
        EXPECT_NE(out.find(std::string("ERROR  while parsing: ") + GetParam().card + "\n"), std::string::npos) << out;
    }
    mem_release(error);
}

INSTANTIATE_TEST_SUITE_P(Cards, PolyTable, ::testing::ValuesIn(kPoly));

TEST(PolyDeck, TranslatedCardStaysAsCommentFollowedByTheNewCards)
{
    ::testing::internal::CaptureStdout();
    ReadDeck read(fixture_deck("poly_sources.cir"));
    inp_poly_deck(read.deck->next);
    ::testing::internal::GetCapturedStdout();
    std::vector<std::string> texts = read.texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[2], "*e1 out 0 poly(2) a 0 b 0 0 1 1");
    EXPECT_EQ(texts[3], "a$poly$e1 %vd [ a 0 b 0 ] %vd ( out 0 ) a$poly$e1");
    EXPECT_EQ(texts[4], ".model a$poly$e1 spice2poly coef = [ 0 1 1 ]");
    // An E card of six tokens is no candidate.
    EXPECT_EQ(read.live().back(), "e6 10 0 a 0 1");
    // The new cards take the source's line number; an error stays on the card.
    const card_record* source = read.deck->next->next;
    EXPECT_EQ(source->next->lineNumber, source->lineNumber);
    EXPECT_EQ(source->next->next->lineNumber, source->lineNumber);
    for (const card_record* c = read.deck; c; c = c->next)
        if (std::string(c->text).rfind("*e4 ", 0) == 0) {
            EXPECT_STREQ(c->errorText, "ERROR - Number of connections differs from poly dimension\n");
        }
}

TEST(PolyDeck, CodeModelTokens)
{
    // Quotes are dropped; after each token the cursor rests on the next
    // one, so the end of the text is seen as soon as the last token is read.
    const char* cursor = "a1 %vd[ a,b ] (x=1) \"q r\" ~n )";
    std::vector<std::string> tokens;
    std::vector<bool> atEnd;
    while (char* t = MIFreadToken(&cursor)) {
        tokens.emplace_back(t);
        atEnd.push_back(*cursor == '\0');
        mem_release(t);
    }
    EXPECT_EQ(tokens, (std::vector<std::string> { "a1", "%", "vd", "[", "a", "b", "]", "x", "1", "q r", "~", "n" }));
    EXPECT_EQ(atEnd, (std::vector<bool> { false, false, false, false, false, false, false, false, false, false,
                                          false, true }));
    // An unterminated quote takes the rest of the text.
    const char* open = "\"a b";
    char* t = MIFreadToken(&open);
    EXPECT_STREQ(t, "a b");
    EXPECT_EQ(*open, '\0');
    mem_release(t);
}

} // namespace
