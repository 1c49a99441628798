// S and W cards, built with the program's own switch kinds and run
// through an operating point.
#include "registry_deck.h"

#include "devices/elementary/csw/csw_defs.h"

namespace {

// V2 3 0 1; R1 3 2 1k and a switch from node 2 to ground with ron = 1,
// roff = 1meg: open, v(2) = 1e6 / 1.001e6; closed, v(2) = 1 / 1001.
constexpr double OPEN_V2 = 1e6 / (1e6 + 1e3);
constexpr double CLOSED_V2 = 1.0 / 1001.0;

const char* const switchModel = ".model sm sw vt=1 vh=0.5 ron=1 roff=1meg\n";
const char* const currentSwitchModel = ".model wm csw it=1m ih=0.5m ron=1 roff=1meg\n";

std::string divider(const std::string& control, const std::string& switchCard)
{
    return "t\n" + control + "v2 3 0 1\nr1 3 2 1k\n" + switchCard + switchModel + currentSwitchModel + ".op\n.end\n";
}

TEST(SwitchCard, FourNodesThenTheModel)
{
    // 2 V on the control closes the switch; the leading 5 is ignored.
    RegistryDeck d(divider("v1 1 0 2\n", "s1 2 0 1 0 sm 5\n"));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.errors("s1"), "");
    InstanceHeader* s1 = d.instance("s1");
    ASSERT_NE(s1, nullptr);
    EXPECT_STREQ(s1->model->modelName, "sm");
    EXPECT_EQ(d.ask("s1", "cont_p_node").iValue, d.ask("v1", "pos_node").iValue);
    EXPECT_EQ(d.ask("s1", "cont_n_node").iValue, 0);
    ASSERT_EQ(d.run(), ERR_OK) << d.out;
    EXPECT_NEAR(d.value("2"), CLOSED_V2, 1e-9);
}

TEST(SwitchCard, KeywordsFollowTheModel)
{
    // Inside the band a switch given "on" starts closed.
    RegistryDeck d(divider("v1 1 0 1\n", "s1 2 0 1 0 sm on\n"));
    EXPECT_EQ(d.errors("s1"), "");
    ASSERT_EQ(d.run(), ERR_OK) << d.out;
    EXPECT_NEAR(d.value("2"), CLOSED_V2, 1e-9);
}

TEST(SwitchCard, DefaultAndMissingModels)
{
    RegistryDeck d(divider("v1 1 0 1\n", "s1 2 0 1 0\ns2 5 0 1 0 nomodel\nr5 5 0 1k\n"));
    EXPECT_EQ(d.errors("s1"), "");
    EXPECT_EQ(d.errors("s2"), "Unable to find definition of model nomodel - default assumed \n");
    ASSERT_NE(d.instance("s1"), nullptr);
    ASSERT_NE(d.instance("s2"), nullptr);
    EXPECT_STREQ(d.instance("s1")->model->modelName, "S");
    EXPECT_EQ(d.instance("s2")->model, d.instance("s1")->model);
}

TEST(SwitchCard, ModelOfAnotherKindMakesNoInstance)
{
    RegistryDeck d(divider("v1 1 0 1\n", "s1 2 0 1 0 wm\n"));
    EXPECT_EQ(d.errors("s1"), "incorrect model type");
    EXPECT_EQ(d.instance("s1"), nullptr);
}

TEST(CurrentSwitchCard, ControllingSourceBeforeTheModel)
{
    // W1 comes before its controlling source VS, which carries
    // 2 V / 1k = 2 mA: above 1.5 mA the switch is closed.
    RegistryDeck d(divider("w1 2 0 vs wm\nv1 1 0 2\nvs 1 4 0\nrc 4 0 1k\n", ""));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.errors("w1"), "");
    InstanceHeader* w1 = d.instance("w1");
    ASSERT_NE(w1, nullptr);
    EXPECT_STREQ(w1->model->modelName, "wm");
    EXPECT_STREQ(d.ask("w1", "control").uValue, "vs");
    EXPECT_EQ(d.ask("w1", "control").uValue, d.instance("vs")->instanceName) << "the same interned name";
    ASSERT_EQ(d.run(), ERR_OK) << d.out;
    EXPECT_NEAR(d.value("2"), CLOSED_V2, 1e-9);
}

TEST(CurrentSwitchCard, WithoutModelAndWithKeywords)
{
    // No model word: the default W model (it = 0, no band), "off" read as
    // a keyword. 1 mA > 0 closes it.
    RegistryDeck d(divider("w1 2 0 vs off\nv1 1 0 1\nvs 1 4 0\nrc 4 0 1k\n", ""));
    EXPECT_EQ(d.errors("w1"), "Unable to find definition of model off - default assumed \n");
    RegistryDeck e(divider("w1 2 0 vs\nv1 1 0 1\nvs 1 4 0\nrc 4 0 1k\n", ""));
    EXPECT_EQ(e.errors("w1"), "");
    ASSERT_NE(e.instance("w1"), nullptr);
    EXPECT_STREQ(e.instance("w1")->model->modelName, "W");
    ASSERT_EQ(e.run(), ERR_OK) << e.out;
    EXPECT_NEAR(e.value("2"), 1.0 / (1.0 + 1e3), 1e-9);
}

TEST(CurrentSwitchCard, MissingSourceFailsAtSetup)
{
    // The card itself is accepted; the switch's setup finds no branch.
    RegistryDeck d(divider("w1 2 0 vx wm\nv1 1 0 2\n", ""));
    EXPECT_EQ(d.errors("w1"), "");
    EXPECT_EQ(d.run(), ERR_NO_PARAM);
    EXPECT_NE(d.messages().find("w1: unknown controlling source vx"), std::string::npos) << d.messages();
}

} // namespace
