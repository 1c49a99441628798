// Code models through the program's batch runs: the test library loaded
// from a .spiceinit in the working directory, the shipped rewrite.cm from
// the system script, and what failing libraries and cards print.
#include "mavric/cm_library.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const std::string program = ZARNELL_C_PATH;
const std::string decks = std::string(ZN_TEST_DECKS) + "/mavric/";

// A test library copied into the working directory, named relative to it:
// a sourced command file is folded to lower case like a deck, so an
// absolute build path with capitals in it would name no file.
std::string cmtest_in(const std::string& work, const char* name)
{
    std::filesystem::copy_file(std::string(ZN_CMTEST_DIR) + "/" + name, work + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
    return std::string("./") + name;
}

std::string deck_text(const char* name)
{
    std::ifstream in(decks + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of the line "name = value" that print writes; NaN when none.
double printed(const std::string& out, const std::string& name)
{
    std::string key = "\n" + name + " = ";
    size_t at = out.find(key);
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + key.size(), nullptr);
}

class CodeModelRun : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");

    // Runs the deck with a .spiceinit in the working directory that runs
    // the command (none when empty); nothing else of the environment.
    ProgramResult run(const char* deck, const std::string& initCommand)
    {
        if (!initCommand.empty())
            dir.write("work/.spiceinit", initCommand + "\n");
        dir.write("work/deck.cir", deck_text(deck));
        return run_program(program, { "-b", "deck.cir" }, "", { { "HOME", home } }, work);
    }
};

TEST_F(CodeModelRun, GainAndIntegratorInEveryAnalysis)
{
    // op: 3 * 2 V = 6 and no integral outside a transient; ac: the gain
    // 3 + 0j; tran: 1000 * 2 V * 10 ms = 20 V.
    ProgramResult r = run("gain_integrator.cir", "codemodel " + cmtest_in(work, "cmtest_analog.cm"));
    EXPECT_NE(r.out.find("Reducing trtol to 1 for mavric 'A' devices\n"), std::string::npos) << r.out;
    EXPECT_NEAR(printed(r.out, "opout"), 6.0, 1e-9) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "opint"), 0.0, 1e-12);
    EXPECT_NEAR(printed(r.out, "acre"), 3.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "acim"), 0.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "tend"), 10e-3, 1e-12);
    EXPECT_NEAR(printed(r.out, "intend"), 20.0, 20.0 * 1e-3);
    EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
}

TEST_F(CodeModelRun, NumericalPartialsLeaveTheOtherInstancesInTheFirstPass)
{
    // 1000 * 2 V * 10 ms = 20 V on both outputs; the instance loaded after
    // the first one's numerical partials still registers its integral.
    ProgramResult r = run("autopartial_integrators.cir", "codemodel " + cmtest_in(work, "cmtest_analog.cm"));
    EXPECT_NEAR(printed(r.out, "end1"), 20.0, 20.0 * 1e-3) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "end2"), 20.0, 20.0 * 1e-3);
}

TEST_F(CodeModelRun, RewrittenSourcesRunOnTheShippedLibrary)
{
    // Va = 1.5, Vb = 2: E1 = 1.5 + 2; E2 = x1 x2 = 3, whose AC gain by x1
    // is x2 = 2; G1 draws 1m * 1.5 from o3 (-1.5 V on 1k); H1 gives
    // 1k * i(vs) = 1k * 1.5 mA; E3 = min(1.5, 2) on the line y = 2x.
    ProgramResult r = run("rewrites.cir", "");
    EXPECT_NEAR(printed(r.out, "v(o1)"), 3.5, 1e-9) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "v(o2)"), 3.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(o3)"), -1.5, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(o4)"), 1.5, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(y)"), 3.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "acre"), 2.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "acim"), 0.0, 1e-9);
}

TEST_F(CodeModelRun, PolyTermsInTheOlderOrderAndTheFourGates)
{
    ProgramResult r = run("rewrites_order.cir", "");
    EXPECT_NEAR(printed(r.out, "v(p1)"), 2.25 + 30 + 400, 1e-9) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "v(p2)"), 3.375, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(g1)"), 3.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(g2)"), 1.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(g3)"), 4.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(g4)"), 0.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(g5)"), 4.0, 1e-9);
}

TEST_F(CodeModelRun, CurrentInputsAndOutputs)
{
    ProgramResult r = run("current_ports.cir", "codemodel " + cmtest_in(work, "cmtest_analog.cm"));
    EXPECT_NEAR(printed(r.out, "v(a)"), 0.0, 1e-9) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "v(out)"), 1.0, 1e-9);
    EXPECT_NEAR(printed(r.out, "v(c)"), 2.0, 1e-9);
}

TEST_F(CodeModelRun, AMissingLibraryIsReportedAndTheNextOneLoads)
{
    ProgramResult r = run("gain_integrator.cir", "codemodel /no/such.so " + cmtest_in(work, "cmtest_analog.cm"));
    EXPECT_NE(r.out.find("/no/such.so: "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Error: Library /no/such.so couldn't be loaded!\n"), std::string::npos) << r.err;
    EXPECT_NEAR(printed(r.out, "opout"), 6.0, 1e-9) << r.out;
}

struct BrokenCase {
    const char* file;
    std::string errors;  // what the error stream says before the card fails
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.file;
}

class BrokenLibraryRun : public CodeModelRun, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLibraryRun, RegistersNothingSoTheCardsFail)
{
    std::string path = cmtest_in(work, GetParam().file);
    ProgramResult r = run("gain_integrator.cir", "codemodel " + path);
    EXPECT_NE(r.err.find(GetParam().errors + "Error: Library " + path + " couldn't be loaded!\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("unable to find definition of model amp"), std::string::npos) << r.out;
    // Without the stage only R1 is left on out.
    EXPECT_NEAR(printed(r.out, "opout"), 0.0, 1e-12) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Builds, BrokenLibraryRun,
    ::testing::Values(BrokenCase { "cmtest_no_udns.cm", "" },
                      BrokenCase { "cmtest_zero_size.cm", "Error: code model t_gain: model size 0 is below " +
                                                              std::to_string(sizeof(mif_model)) + "\n" },
                      BrokenCase { "cmtest_no_function.cm", "Error: code model t_int: no model function\n" }));

TEST_F(CodeModelRun, AnACardOnADiodeModelFailsAndTheDiodeRuns)
{
    // 5 V, 1k, is = 1e-14: i = (5 - v) / 1k = is (exp(v / vt) - 1) with
    // vt = kT/q at 27 C (25.865 mV) gives v = 0.692868 (gnucap: 0.69287).
    ProgramResult r = run("diode_model.cir", "codemodel " + cmtest_in(work, "cmtest_analog.cm"));
    EXPECT_NE(r.out.find("a1 1 2 dm\nInvalid model type for A type device\n"), std::string::npos) << r.out;
    EXPECT_NEAR(printed(r.out, "v(2)"), 0.692868, 1e-5) << r.out << r.err;
}

TEST_F(CodeModelRun, AFailedCardTakesNoPartInTheRun)
{
    ProgramResult r = run("failed_card.cir", "codemodel " + cmtest_in(work, "cmtest_analog.cm"));
    EXPECT_NE(r.out.find("a1 [ in ] bad amp\nERROR - Scalar connection expected, [ found\n"), std::string::npos)
        << r.out;
    EXPECT_NEAR(printed(r.out, "v(out)"), 6.0, 1e-9) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "v(bad)"), 0.0, 1e-12);
}

TEST_F(CodeModelRun, AnUnknownControllingSourceFailsTheRun)
{
    ProgramResult r = run("poly_no_source.cir", "");
    EXPECT_NE(r.err.find("Fatal error: a$poly$h9: unknown controlling source vq\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
}

TEST_F(CodeModelRun, APolyOfMoreInputsThanTheModelTakesFailsItsCard)
{
    // 65 controlling pairs, one more than spice2poly evaluates: the card
    // fails instead of a source that ignores its last input.
    std::string deck = "a POLY E source of 65 inputs\nVa a 0 1\nE1 o 0 poly(65)";
    for (int i = 0; i < 65; i++)
        deck += " a 0";
    deck += " 0";
    for (int i = 0; i < 65; i++)
        deck += " 1";
    deck += "\nR1 o 0 1k\n.op\n.print op v(o)\n.end\n";
    dir.write("work/deck.cir", deck);
    ProgramResult r = run_program(program, { "-b", "deck.cir" }, "", { { "HOME", home } }, work);
    EXPECT_NE((r.out + r.err).find("Too many ports in connection"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.status, 1);
}

} // namespace
