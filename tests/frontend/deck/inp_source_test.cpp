// The deck part of sourcing: which card errors count as errors of the run
// (a batch run then ends with status 1), and the cards that sourcing
// itself checks (.control blocks, .temp).
#include "support/frontend_session.h"

#include "frontend/deck/inp_source.h"
#include "frontend/deck/source.h"
#include "input/deck.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <gtest/gtest.h>

namespace {

// A card of a hand-made deck, with the error text a build would leave.
card_record* card_with(const char* text, const char* errorText, int* counter)
{
    card_record* card = card_new(text, counter);
    card->fileLineNumber = card->lineNumber;
    card->errorText = errorText ? txt_clone(errorText) : nullptr;
    return card;
}

struct ErrorTextCase {
    const char* what;
    const char* errorText;
    int counted;  // cards that count as errors
};

// Each card is printed with its error lines; only a card with a line that
// is not a warning counts. noparse keeps the deck from being built, so the
// texts are the ones given here.
TEST(InpSource, OnlyCardsWithAnErrorLineCount)
{
    const ErrorTextCase cases[] = {
        { "a warning", " Warning: obsolete control card - ignored \n", 0 },
        { "a warning in other case", "warning: something\n", 0 },
        { "an error", " unimplemented control card - error \n", 1 },
        { "a line without a word of its kind", "Illegal continuation line: ignored.", 1 },
        { "a model default", "Unable to find definition of model nosuch - default assumed \n", 1 },
        { "a warning, then an error", " Warning: x not yet implemented - ignored \n\n unknown parameter (y) \n", 1 },
    };
    for (const ErrorTextCase& c : cases) {
        FrontendSession session;
        int on = 1;
        cp_vset(&on, "noparse", CP_BOOL);
        card_errors_reset();
        int counter = 1;
        card_record* deck = card_with("title", nullptr, &counter);
        deck->next = card_with(".card one", c.errorText, &counter);
        deck->next->next = card_with(".card two", nullptr, &counter);
        ASSERT_EQ(inp_dodeck(deck, "title", nullptr, false, nullptr, nullptr), 0) << c.what;
        EXPECT_EQ(card_errors_counted(), c.counted) << c.what;
        std::string out = session.output();
        EXPECT_NE(out.find("Error on line 2 : .card one\n"), std::string::npos) << c.what << "\n" << out;
    }
}

// However long the card (a machine-written B source of some hundred
// kilobytes), the card and the error under it are printed whole: the
// error of a long card was cut off with the card's end.
TEST(InpSource, ALongCardIsPrintedWholeWithItsError)
{
    FrontendSession session;
    int on = 1;
    cp_vset(&on, "noparse", CP_BOOL);
    card_errors_reset();
    int counter = 1;
    const std::string text = "b1 1 0 v=" + std::string(100000, '1');
    card_record* deck = card_with("title", nullptr, &counter);
    deck->next = card_with(text.c_str(), "expression too deeply nested\n", &counter);
    ASSERT_EQ(inp_dodeck(deck, "title", nullptr, false, nullptr, nullptr), 0);
    EXPECT_EQ(card_errors_counted(), 1);
    const std::string out = session.output();
    EXPECT_NE(out.find("Error on line 2 : " + text + "\nexpression too deeply nested\n"), std::string::npos);
}

// A .control block that runs into the deck's end says so, counts as an
// error, and its commands still run; the end card is no command.
TEST(InpSource, AnUnterminatedControlBlockIsReported)
{
    for (const char* deck : { "title\n.control\necho ran\n.end\n", "title\n.control\necho ran\n" }) {
        FrontendSession session;
        card_errors_reset();
        testing::internal::CaptureStderr();
        inp_source_deck(stream_of(deck), false, nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "Error: missing .endc card: the .control block is not closed\n") << deck;
        EXPECT_EQ(card_errors_counted(), 1) << deck;
        std::string out = session.output();
        EXPECT_NE(out.find("ran\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("no such command"), std::string::npos) << out;
    }
}

// One temperature is run: the first value of .temp; the others are named
// in a warning, which does not count as an error.
TEST(InpSource, ATempCardWithSeveralValuesWarns)
{
    FrontendSession session;
    card_errors_reset();
    testing::internal::CaptureStderr();
    inp_source_deck(stream_of("title\n.temp 0 27 100\n.end\n"), false, nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Warning: .temp takes one temperature: 27 100 ignored\n", 0), 0u) << err;
    double temp = -1;
    ASSERT_TRUE(cp_getvar("pretemp", CP_DOUBLE, &temp));
    EXPECT_EQ(temp, 0.0);
    EXPECT_EQ(card_errors_counted(), 0);
}

} // namespace
