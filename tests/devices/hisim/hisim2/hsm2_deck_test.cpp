// HiSIM2 through the program (zarnell_c -b), which installs no model
// evaluation: a card makes its instance, the preparation and the checks of
// the temperature pass print their exact lines, and then the instance is
// refused: no analysis runs, no number is printed, the exit status is 1.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string refusal = "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): the model evaluation needs the HiSIM 2.5.1 "
                            "threshold-voltage, channel-charge and drain-current equations, which are not available "
                            "in this binary\n";

std::string deck(const std::string& model, const std::string& instance = "", const std::string& analysis = ".op\n")
{
    return "hisim2\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nch " + instance + "\n.model nch nmos level=61 " + model + "\n"
        + analysis + ".end\n";
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// The fixture deck: an operating point and its print of a 4-terminal card.
TEST(Hsm2Deck, ACardIsReadAndRefused)
{
    std::ifstream file(std::string(ZN_TEST_DECKS) + "/devices/hisim2_refused.cir");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE(text.str().empty());
    const KitDeckRun run = kitRunDeck(text.str(), false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(count(run.err, refusal), 1u) << run.err;
    EXPECT_EQ(run.out.find("Placeholder"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("Placeholder"), std::string::npos);
    EXPECT_EQ(run.out.find("Unknown device type"), std::string::npos) << run.out;
    EXPECT_TRUE(run.printed.empty()) << "no table of results";
    EXPECT_EQ(run.out.find("1.000000e+00"), std::string::npos) << "no node voltage: " << run.out;
}

// Every analysis stops at the temperature pass.
TEST(Hsm2Deck, EveryAnalysisIsRefused)
{
    for (const char* analysis :
        { ".dc vg 0 1 0.5\n", ".tran 1n 10n\n", ".ac dec 1 1k 10k\n", ".op\n.noise v(d) vg dec 1 1k 10k\n" }) {
        const KitDeckRun run = kitRunDeck(deck("", "", analysis));
        EXPECT_EQ(run.status, 1) << analysis;
        EXPECT_EQ(count(run.err, refusal), 1u) << analysis << run.err;
        EXPECT_TRUE(run.plots.empty()) << analysis;
    }
}

// A card with five nodes is not a HiSIM2 card.
TEST(Hsm2Deck, FiveNodes)
{
    const KitDeckRun run = kitRunDeck("five\nvd d 0 1\nm1 d d 0 0 5 nch\n.model nch nmos level=61\n.op\n.end\n", false);
    EXPECT_NE(run.out.find("only level 55-58,61,62: B3SOI(PD|FD|DD), B4SOI, STAG (SOI3) and HiSIMHV can have 5 nodes"),
        std::string::npos)
        << run.out;
}

// Columns: model card, instance card, the line on the standard output
// (exact), how often, and the fatal text instead of the refusal, if any.
struct LineCase {
    const char* model;
    const char* instance;
    const char* line;
    const char* fatal;
};

const LineCase lineCases[] = {
    { "", "", "           251 is selected for VERSION. (default) \n", nullptr },
    { "version=251", "", "           251 is selected for VERSION \n", nullptr },
    { "version=220", "",
        "           251 is only available for VERSION. \n           251 is selected for VERSION. (default) \n",
        nullptr },
    { "tox=0", "", "warning(HiSIM2): TOX = 0.000000e+00\n warning(HiSIM2): The model parameter TOX must be positive.\n",
        nullptr },
    { "scp22=1e-9", "",
        "warning(HiSIM2): The model/instance parameter SCP22 (= 1.000000e-09) must be in the range "
        "[0.000000e+00 , 0.000000e+00].\n",
        nullptr },
    { "corbnet=1", "corbnet=2", "warning(HiSIM2): CORBNET has been set to its default value: 1.\n", nullptr },
    { "", "l=1e-9", "           251 is selected for VERSION. (default) \n",
        "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): effective channel length is smaller than 1nm\n" },
    { "", "nf=0", "           251 is selected for VERSION. (default) \n",
        "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): NF and NGCON must be positive\n" },
    // Negative sizes, refused as every kind refuses them.
    { "", "m=-1", "           251 is selected for VERSION. (default) \n", "Fatal error: m1: multiplier m less than zero\n" },
    { "", "w=-10u", "           251 is selected for VERSION. (default) \n",
        "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): effective channel width is negative or 0\n" },
    { "", "l=-2u", "           251 is selected for VERSION. (default) \n",
        "Fatal error: HiSIM2: MOSFET(m1) MODEL(nch): effective channel length is smaller than 1nm\n" },
};

class Hsm2DeckLines : public ::testing::TestWithParam<LineCase> { };

TEST_P(Hsm2DeckLines, PrintedOnceThenRefused)
{
    const LineCase& c = GetParam();
    const KitDeckRun run = kitRunDeck(deck(c.model, c.instance), false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(count(run.out, c.line), 1u) << run.out;
    if (c.fatal) {
        EXPECT_EQ(count(run.err, c.fatal), 1u) << run.err;
        EXPECT_EQ(run.err.find(refusal), std::string::npos) << "the fatal check comes first";
    } else {
        EXPECT_EQ(count(run.err, refusal), 1u) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Hsm2, Hsm2DeckLines, ::testing::ValuesIn(lineCases));

} // namespace
