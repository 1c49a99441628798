// HiSIMHV through the program (zarnell_c -b): a card makes its instance,
// the setup and the temperature pass print their exact lines on their
// streams, and the analysis runs; a card asking for a branch the binary
// does not evaluate is refused by name (no analysis runs, exit status 1).
// The decks turn the drain overlap charge off (coovlp=0), which a default
// card asks for.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string refusal
    = "Fatal error: HiSIM_HV: MOSFET(m1) MODEL(hv): the model evaluation is not available in this binary\n";
const std::string byDefault = "          1.21 is selected for VERSION. (default) \n";

std::string deck(const std::string& model, const std::string& instance = "", const std::string& extra = "")
{
    return "hisimhv\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 hv " + instance + "\n.model hv nmos level=62 coovlp=0 " + model
        + "\n" + extra + ".op\n.end\n";
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// The fixture deck: a six-node card (substrate and temperature nodes)
// makes its instance and runs; the missing-evaluation text is gone.
TEST(HsmhvDeck, ASixNodeCardRuns)
{
    const KitDeckRun run = kitRunFixture("devices/hisimhv_six_nodes.cir", false);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count(run.err, refusal), 0u) << run.err;
    EXPECT_EQ(count(run.out, byDefault), 1u) << run.out;
    EXPECT_EQ(run.out.find("Placeholder"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("Placeholder"), std::string::npos) << run.err;
    EXPECT_FALSE(run.printed.empty()) << "the table of results";
}

TEST(HsmhvDeck, VersionLines)
{
    const struct {
        const char* model;
        std::string out;
    } cases[] = {
        { "", byDefault },
        { "version=1.20", "          1.21 is only available for VERSION. \n" + byDefault },
        { "version=1.21", "           1.21 is selected for VERSION \n" },
    };
    for (const auto& c : cases) {
        const KitDeckRun run = kitRunDeck(deck(c.model), false);
        EXPECT_EQ(run.status, 0) << c.model;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.model << "\n" << run.out;
        EXPECT_EQ(count(run.out, "VERSION"), count(c.out, "VERSION")) << c.model << "\n" << run.out;
        EXPECT_EQ(count(run.err, refusal), 0u) << run.err;
    }
}

// The XQY reset goes to stderr, the range warning on the reset value to
// stdout; an xqy of 0 prints neither.
TEST(HsmhvDeck, TinyXqy)
{
    const KitDeckRun run = kitRunDeck(deck("xqy=5e-10"), false);
    EXPECT_NE(
        run.err.find("*** warning(HiSIMHV): XQY (5.000000e-10[m]) is too small -> reset to 1nm.\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("warning(HiSIMHV): The model/instance parameter XQY (= 1.000000e-09) must be greater than "
                           "1.000000e-08.\n"),
        std::string::npos)
        << run.out;
    const KitDeckRun zero = kitRunDeck(deck("xqy=0"), false);
    EXPECT_EQ(zero.out.find("XQY"), std::string::npos) << zero.out;
    EXPECT_EQ(zero.err.find("XQY"), std::string::npos) << zero.err;
}

TEST(HsmhvDeck, BypassAndMethodAdvice)
{
    const std::string bypass = "\nwarning(HiSIMHV): The BYPASS option is reset to 0 for reliable simulation.\n";
    const std::string gear
        = "\nwarning(HiSIMHV): Recommend the Gear method for reliable simulation with '.options METHOD=GEAR'.\n";
    const KitDeckRun on = kitRunDeck(deck("", "", ".options bypass=1 method=trap\n"), false);
    EXPECT_EQ(count(on.err, bypass), 1u) << on.err;
    EXPECT_EQ(count(on.err, gear), 1u) << on.err;
    const KitDeckRun off = kitRunDeck(deck("", "", ".options bypass=0 method=gear\n"), false);
    EXPECT_EQ(count(off.err, bypass), 0u) << off.err;
    EXPECT_EQ(count(off.err, gear), 0u) << off.err;
}

// Fatal texts of the temperature pass; a card that passes them runs.
TEST(HsmhvDeck, FatalChecks)
{
    const struct {
        const char* instance;
        const char* text;
    } cases[] = {
        // Leff = 0.5u - 30n - 1u < 0.
        { "l=0.5u", "effective channel length is negative or 0" },
        { "w=0.1u xw=0", nullptr },
        { "nf=0", "NF and NGCON must be positive" },
        { "ngcon=-1", "NF and NGCON must be positive" },
    };
    for (const auto& c : cases) {
        const KitDeckRun run = kitRunDeck(deck("", c.instance), false);
        if (!c.text) {
            EXPECT_EQ(run.err.find("Fatal error"), std::string::npos) << c.instance << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 1) << c.instance;
        EXPECT_NE(run.err.find(std::string("Fatal error: HiSIM_HV: MOSFET(m1) MODEL(hv): ") + c.text + "\n"),
            std::string::npos)
            << c.instance << "\n"
            << run.err;
        EXPECT_EQ(count(run.err, refusal), 0u) << c.instance;
    }
    // A negative multiplier is refused before the kind's own checks.
    const KitDeckRun negative = kitRunDeck(deck("", "m=-1"), false);
    EXPECT_EQ(negative.status, 1);
    EXPECT_NE(negative.err.find("Fatal error: m1: multiplier m less than zero\n"), std::string::npos) << negative.err;
    EXPECT_EQ(count(negative.err, refusal), 0u);
    const KitDeckRun width = kitRunDeck(deck("xwd=2e-7", "w=0.3u"), false);
    EXPECT_NE(width.err.find("Fatal error: HiSIM_HV: MOSFET(m1) MODEL(hv): effective channel width is negative or 0\n"),
        std::string::npos)
        << width.err;
}

// A card asking for a branch the binary does not evaluate is refused by the
// first row that holds, with its keyword and what it needs. coovlp=0 comes
// first on the card, so "coovlp=1" turns the drain overlap back on;
// coadov=0 or no overlap length leave it unmodelled, and the deck runs.
TEST(HsmhvDeck, RefusedBranchesNameTheirKey)
{
    const struct {
        const char* model;
        const char* key;
        const char* what;
    } cases[] = {
        { "coovlp=1", "COOVLP", "overlap charge" },
        { "coovlp=1 coisub=1", "COISUB", "substrate current" },
        { "coisub=1 coisti=1", "COISTI", "STI leakage" },
        { "coiigs=1 cogidl=1", "COIIGS", "gate leakage" },
        { "cogidl=1", "COGIDL", "GIDL" },
        { "conqs=1", "CONQS", "non-quasi-static" },
        { "xqy=2e-8", "XQY", "lateral-field charge" },
        { "coovlps=1", "COOVLPS", "overlap charge" },
        { "coovlp=1 coovlps=1", "COOVLP", "overlap charge" },
        { "coovlp=1 coadov=0", nullptr, nullptr },
        { "coovlp=1 coovlps=1 loverld=0 lovers=0", nullptr, nullptr },
        { "cisb=1e-12", "CISB", "junction leakage" },
        { "cisbk=1e-12", "CISBK", "junction leakage" },
        { "divx=0.1", "DIVX", "junction leakage" },
        { "tcjbd=1e-3", "TCJBD", "junction-capacitance temperature" },
        { "tcjbsswg=1e-3", "TCJBSSWG", "junction-capacitance temperature" },
        { "ctemp=1", "CTEMP", "junction-capacitance temperature" },
    };
    for (const auto& c : cases) {
        const KitDeckRun run = kitRunDeck(deck(c.model), false);
        if (!c.key) {
            EXPECT_EQ(run.status, 0) << c.model << "\n" << run.err;
            EXPECT_EQ(run.err.find("Fatal error"), std::string::npos) << c.model << "\n" << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 1) << c.model;
        EXPECT_TRUE(run.printed.empty()) << c.model;
        const std::string text = std::string("Fatal error: HiSIM_HV: MOSFET(m1) MODEL(hv): ") + c.key
            + " needs the HiSIM_HV 1.21 " + c.what + " equations, which are not available in this binary\n";
        EXPECT_EQ(count(run.err, text), 1u) << c.model << "\n" << run.err;
        EXPECT_EQ(count(run.err, refusal), 0u) << c.model;
    }
}

// The default card itself, n and p: the drain overlap charge is asked for
// (coovlp 1, loverld 1u, nover 3e16, coadov 1) and refused.
TEST(HsmhvDeck, DefaultCardIsRefusedForTheOverlapCharge)
{
    for (const char* type : { "nmos", "pmos" }) {
        const KitDeckRun run = kitRunDeck(std::string("hisimhv\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 hv\n.model hv ") + type
                + " level=62\n.op\n.print op v(d)\n.end\n",
            false);
        EXPECT_EQ(run.status, 1) << type;
        EXPECT_EQ(count(run.err,
                      "Fatal error: HiSIM_HV: MOSFET(m1) MODEL(hv): COOVLP needs the HiSIM_HV 1.21 overlap charge "
                      "equations, which are not available in this binary\n"),
            1u)
            << type << "\n"
            << run.err;
        EXPECT_TRUE(run.printed.empty()) << type;
    }
}

} // namespace
