// E, F, G and H cards built with the program's own controlled sources and
// run through an operating point: the controlling current is found
// whatever the order of the cards.
#include "registry_deck.h"

namespace {

// F1 and H1 come before their controlling source VS, which carries
// 1 V / 1k = 1 mA: v(2) = 2 * 1 V, v(3) = 1m * 1 V * 1k, v(4) = 2 * 1 mA * 1k,
// v(5) = 500 * 1 mA.
const std::string controlledDeck = "t\nf1 0 4 vs 2\nh1 5 0 vs 500\nv1 1 0 1\ne1 2 0 1 0 2\nr2 2 0 1k\n"
                                   "g1 0 3 1 0 1m\nr3 3 0 1k\nr4 4 0 1k\nr5 5 0 1k\nvs 1 6 0\nr6 6 0 1k\n";

TEST(ControlledSourceCards, IssueDeck)
{
    RegistryDeck d(controlledDeck + ".op\n.end\n");
    ASSERT_EQ(d.status, 0);
    for (const char* name : { "e1", "f1", "g1", "h1" })
        EXPECT_EQ(d.errors(name), "") << name;
    EXPECT_EQ(d.ask("e1", "gain").rValue, 2);
    EXPECT_EQ(d.ask("g1", "gain").rValue, 1e-3);
    EXPECT_EQ(d.ask("f1", "control").uValue, d.instance("vs")->instanceName);
    ASSERT_EQ(d.run(), ERR_OK) << d.out;
    EXPECT_NEAR(d.value("2"), 2.0, 1e-9);
    EXPECT_NEAR(d.value("3"), 1.0, 1e-9);
    EXPECT_NEAR(d.value("4"), 2.0, 1e-9);
    EXPECT_NEAR(d.value("5"), 0.5, 1e-9);
}

TEST(ControlledSourceCards, UnknownControllingSourceFailsTheSetup)
{
    RegistryDeck d(controlledDeck + "f2 0 7 vx 1\nr7 7 0 1k\n.op\n.end\n");
    EXPECT_EQ(d.errors("f2"), "");
    EXPECT_EQ(d.run(), ERR_NO_PARAM);
    EXPECT_NE(d.messages().find("f2: unknown controlling source vx"), std::string::npos) << d.messages();
}

} // namespace
