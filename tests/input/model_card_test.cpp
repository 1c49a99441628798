/*
 * Feeds single .model cards to inp_model_card and checks three results: the returned message, the
 * entry added to the global inp_model_list, and the warnings printed on the standard streams. Each
 * test starts with a fresh symbol table and a short list of installed kinds, so a card can meet a
 * kind that is present as well as one that is absent. The read helper ties a card to its entry by
 * pointer. The model list and installed kinds are shared state, so TearDown clears them before the
 * next test.
 */
#include "input/models.h"

#include "input/deck.h"
#include "input/symtab.h"

#include "circuit/device.h"
#include "circuit/util/memory.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ModelCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kinds left out here matter as much as those listed: "d" expects the message that Diode
        // is not available because Diode is not installed. Adding a kind changes the expected
        // rows.
        input_kinds_install({ "Resistor", "BJT", "Mos1", "TransLine", "CplLines", "xfer" });
        table = inp_symtab_new(16);
    }
    void TearDown() override
    {
        // Entries point at their cards through entry->card, so the list goes first and no entry is
        // left with a freed card.
        inp_free_models();
        // read never links its cards to each other, so they are freed one by one.
        for (card_record* card : cards)
            inp_free_cards(card, 0);
        inp_symtab_free_names(table);
        input_kinds_remove();
    }

    // Reads one model card; gives its text and the kind's name ("-1" for an
    // entry without a kind, "" when nothing was registered).
    std::string read(const char* text, std::string* kind)
    {
        int counter = 1;
        card_record* card = card_new(text, &counter);
        cards.push_back(card);
        // A null result means no message and becomes "", and the text is copied before it is
        // released.
        char* result = inp_model_card(table, card);
        std::string message = result ? result : "";
        mem_release(result);
        *kind = "";
        // Matching by card pointer rather than by name lets a second card of a taken name give "",
        // although an entry with that name exists.
        for (inp_model* entry = inp_model_list; entry; entry = entry->next) {
            if (entry->card == card)
                *kind = entry->deviceType < 0 ? "-1" : DeviceList[entry->deviceType]->deviceName;
        }
        return message;
    }

    inp_symtab* table = nullptr;
    // Cards must outlive read, since registered entries keep pointing at them until TearDown.
    std::vector<card_record*> cards;
};

// The message is compared whole, with its leading spaces and newline; kind uses the values that
// read gives.
struct ModelCase {
    const char* card;
    const char* message;
    const char* kind;
};

} // namespace

TEST_F(ModelCardTest, KindByTypeWordLevelAndVersion)
{
    // All rows share one model list, so every name must differ: a repeated name would register
    // nothing and give kind "".
    const ModelCase cases[] = {
        { ".model q1 npn level=3", "Only BJT levels 1-2, 4,6-9 are supported in this binary\n", "-1" },
        { ".model q2 pnp", "", "BJT" },
        { ".model q3 npn level=4", "Device type VBIC not available in this binary\n", "-1" },
        { ".model q4 npn xlevel=9 level=1", "Device type VBIC not available in this binary\n", "-1" },
        { ".model q5 npn level=abc", "", "BJT" },  // no number: level 0
        { ".model dm d", "Device type Diode not available in this binary\n", "-1" },
        { ".model x foo", "Unknown model type foo - ignored\n", "" },
        { ".model cm xfer gain=2", "", "xfer" },  // a code-model kind's own name
        { ".model j1 njf level=2", "Device type JFET2 not available in this binary\n", "-1" },
        { ".model j2 pjf level=3", "Only JFET device levels 1-2 are supported in this binary\n", "-1" },
        { ".model z1 nmf level=2", "Device type MESA not availabe\n", "-1" },
        { ".model z2 nhfet level=4", " Device type MESA not available\n", "-1" },
        { ".model z3 nmf level=5", " Device type HFET1 not available\n", "-1" },
        { ".model z4 phfet level=6", " Device type HFET2 not available in this binary\n", "-1" },
        { ".model z5 nmf level=7", "only mesfet device level 1-4 and hfet level 5-6 supported\n", "-1" },
        { ".model z6 pmf", "Device type MES not available\n", "-1" },
        { ".model m1 nmos", "", "Mos1" },
        { ".model m2 pmos level=2", "Device type MOS2 not available in this binary\n", "-1" },
        { ".model m3 nmos level=12",
          "Only MOS device levels 1-6,8-10,14,49,54-58,60-62 are supported in this binary\n", "-1" },
        { ".model m4 nmos level=49 version=3.0.0", "Device type BSIM3 version 3.0.0 not available in this binary\n",
          "-1" },
        { ".model m5 nmos level=54 version=4.8", "Device type BSIM4 version 4.8 not available in this binary\n",
          "-1" },
        { ".model m6 nsoi level=57", "Placeholder: Device type B3SOIPD not available in this binary\n", "-1" },
        { ".model m7 psoi level=60", "Device type SOI3 not available in this binary (STAG release)\n", "-1" },
        { ".model m8 nmos level=10", "Device type B4SOI V4.0 not available in this binary\n", "-1" },
        { ".model r1 r rsh=2", "", "Resistor" },
        { ".model c1 c", "Device type Capacitor not available in this binary\n", "-1" },
        { ".model s1 csw", "Device type CSwitch not available in this binary\n", "-1" },
        { ".model n1 numd level=2", "Device type NUMD2 not available in this binary\n", "-1" },
        { ".model n2 nbjt", "Device type NBJT not available in this binary\n", "-1" },
        { ".model p1 poly", "Device type POLY not available in this binary\n", "-1" },
        { ".model t1 txl r=1e9 l=0.1", "", "CplLines" },  // R/L 1e10
        { ".model t2 txl r=1e9 l=0.01", "", "TransLine" },  // R/L 1e11
        { ".model t3 txl r=1e9 l=1", "", "TransLine" },  // R/L 1e9
        { ".model t4 txl", "", "TransLine" },
    };
    for (const ModelCase& c : cases) {
        std::string kind;
        EXPECT_EQ(read(c.card, &kind), c.message) << c.card;
        EXPECT_EQ(kind, c.kind) << c.card;
    }
}

// Levels 100 and -3 both fall back to 1, a level BJT supports, so the models still get a kind. The
// returned message and the text on stderr differ, and both are checked.
TEST_F(ModelCardTest, IllegalLevelsBecomeOneWithTheirMessages)
{
    std::string kind;
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(".model q1 npn level=100", &kind),
              " illegal (too high) argument to level parameter - level=1 assumed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Illegal value for level.\nLevel must be < 99 (Setting Level to 1)\n");
    EXPECT_EQ(kind, "BJT");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(".model q2 npn level=-3", &kind),
              " illegal (negative) argument to level parameter - level=1 assumed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Illegal value for level.\nLevel must be >0 (Setting level to 1)\n");
    // 99 is still accepted: no message comes back, and the value is stored over the initial 0.
    int level = 0;
    EXPECT_EQ(inp_model_level("level=99", &level), nullptr);
    EXPECT_EQ(level, 99);
}

TEST_F(ModelCardTest, MissingVersionWarnsAndMeansDefault)
{
    std::string kind;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read(".model m1 nmos level=8 vto=1", &kind),
              "Device type BSIM3 version default not available in this binary\n");
    // The warning quotes the card from after its type word, and goes to stdout, unlike the level
    // messages.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning -- Version not specified on line \"level=8 vto=1\"\nSetting version to 'default'.\n");
    // Four bytes hold three characters and the terminator, so "3.3.0-long" becomes "3.3".
    char version[4];
    inp_model_version("version=3.3.0-long", version, sizeof version);
    EXPECT_STREQ(version, "3.3");  // cut to the buffer
}

TEST_F(ModelCardTest, FirstCardOfANameWins)
{
    std::string kind;
    EXPECT_EQ(read(".model rx r", &kind), "");
    // The duplicate is dropped without a message, so the empty kind and the entry count are what
    // reveal it.
    EXPECT_EQ(read(".model rx xfer", &kind), "");
    EXPECT_EQ(kind, "");  // the second card registers nothing
    EXPECT_EQ(inp_model_known("rx"), 1);
    // Lookup respects case, so "RX" does not find "rx".
    EXPECT_EQ(inp_model_known("RX"), 0);
    int entries = 0;
    for (inp_model* entry = inp_model_list; entry; entry = entry->next)
        entries++;
    EXPECT_EQ(entries, 1);
}
