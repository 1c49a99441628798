// BSIM3v0 through the batch program: the model card's version choosing the
// kind, the asks of the setter's and the temperature pass's values after an
// operating point.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

ProgramResult v0Run(const std::string& deck)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    return run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The number printed after "name = " on standard output.
double printed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " = ");
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

std::string deckWith(const std::string& card, const std::string& control)
{
    return "v0\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 n1 w=10u l=1u\n.model n1 nmos level=49 " + card
        + "\n.control\n" + control + ".endc\n.end\n";
}

// "3.0" reaches BSIM3v0: its asks answer (tnom 27 is 300.15 K, u0 400
// cm^2/V s is 0.04 m^2/V s, the instance's w 1e-5 m); "3.0.0" is no kind.
TEST(Bsim3v0Deck, VersionChoosesTheKind)
{
    const ProgramResult v0 = v0Run(deckWith("version=3.0 tnom=27 u0=400", "print @m1[w] @n1[tnom] @n1[u0]\n"));
    EXPECT_FALSE(contains(v0.out + v0.err, "not available")) << v0.out << v0.err;
    EXPECT_NEAR(printed(v0.out, "@m1[w]"), 1e-5, 1e-15) << v0.out;
    EXPECT_NEAR(printed(v0.out, "@n1[tnom]"), 300.15, 1e-6) << v0.out;
    EXPECT_NEAR(printed(v0.out, "@n1[u0]"), 0.04, 1e-12) << v0.out;
    const ProgramResult other = v0Run(deckWith("version=3.0.0", "print @m1[w]\n"));
    EXPECT_TRUE(contains(other.out + other.err, "Device type BSIM3 version 3.0.0 not available in this binary"))
        << other.out << other.err;
}

// The operating point runs, and the temperature pass before it has
// clamped pb 0.05 to 0.1.
TEST(Bsim3v0Deck, OperatingPointRunsAfterTheClamps)
{
    const ProgramResult run = v0Run(deckWith("version=3.0 pb=0.05", "op\nprint @n1[pb]\n"));
    EXPECT_TRUE(contains(run.out, "No. of Data Rows")) << run.out << run.err;
    EXPECT_NEAR(printed(run.out, "@n1[pb]"), 0.1, 1e-12) << run.out;
}

} // namespace
