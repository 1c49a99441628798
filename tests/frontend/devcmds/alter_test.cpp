// The alter and altermod commands. The divider is 10 V over R1 = 1k and
// R2 = 1k: v(2) = 5 V; with R1 = 3k, v(2) = 10 * 1k / 4k = 2.5 V.
#include "support/deck_session.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// Both decks hold the same divider; the second adds a diode from node 2 to ground and its model,
// for the altermod tests. Tests that expect 5 V or 2.5 V need the first one, because a conducting
// diode would pull node 2 down to its forward voltage.
const char* const dividerDeck = "divider\nV1 1 0 10\nR1 1 2 1k\nR2 2 0 1k\n.end\n";
const char* const diodeDeck = "divider\nV1 1 0 10\nR1 1 2 1k\nR2 2 0 1k\nD1 2 0 dmod\n.model dmod d\n.end\n";

// Loads a deck, lets the test send commands, and measures v(2) to see what they did to the
// circuit. The framework builds a new fixture for each test, so an altered value never reaches the
// next one.
class Alter : public ::testing::Test {
protected:
    DeckSession session;
    void load(const char* deck)
    {
        session.load(deck);
        // A failed ASSERT returns from load() alone; a test that calls it from its body carries on
        // after it.
        ASSERT_NE(current_circ, nullptr) << session.err;
    }
    // v(2) of a fresh operating point.
    double v2()
    {
        // The analysis is repeated on every call, since plot_cur would otherwise still show the
        // circuit as it was before the alter command.
        session.command("op");
        vec_record* v = vector_in(plot_cur, "v(2)");
        if (!v)
            v = vector_in(plot_cur, "2");
        // NAN fails every EXPECT_NEAR, so a missing or empty vector can't pass for a voltage.
        return v && v->vr_length > 0 ? v->vr_real[0] : NAN;
    }
};

struct FormCase {
    const char* line;
};

// The test framework finds this overload by the argument's type and prints the command line in its
// reports instead of the bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.line;
}

// The parameter comes in through WithParamInterface because Alter already derives from Test;
// TestWithParam would bring in a second Test base.
class AlterForms : public Alter, public ::testing::WithParamInterface<FormCase> {};

TEST_P(AlterForms, SetR1To3k)
{
    load(dividerDeck);
    // Measured before the command too, so that the 2.5 V below can be put down to the command.
    EXPECT_NEAR(v2(), 5.0, 1e-9);
    session.command(GetParam().line);
    EXPECT_EQ(session.err, "") << GetParam().line;
    EXPECT_NEAR(v2(), 2.5, 1e-9) << GetParam().line;
}

// All the spellings must arrive at 3000 ohms, with or without a parameter name, with the value
// given as a number, as a product (2 * 1500) or in brackets.
INSTANTIATE_TEST_SUITE_P(Cases, AlterForms,
                         ::testing::Values(FormCase { "alter r1=3k" },                // the default parameter
                                           FormCase { "alter r1 = 3k" },
                                           FormCase { "alter r1 resistance 3k" },     // "=" put before the value
                                           FormCase { "alter @r1[resistance] = 3k" },
                                           FormCase { "alter r1 resistance=3k" },
                                           FormCase { "alter r1 = 2 * 1.5k" },        // an expression
                                           FormCase { "alter r1 = [ 3k ]" }));        // a list of one

// err is the whole expected error text, compared exactly; what is the label shown when a case
// fails.
struct ErrorCase {
    const char* what;
    const char* line;
    const char* err;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class AlterErrors : public Alter, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AlterErrors, MessageAndNoChange)
{
    load(dividerDeck);
    session.command(GetParam().line);
    EXPECT_EQ(session.err, GetParam().err) << GetParam().what;
    EXPECT_NEAR(v2(), 5.0, 1e-9) << GetParam().what;  // R1 is still 1k
}

// The "=" decides how surplus names are treated. "alter r1 a b 2k" has none and is refused
// outright; "alter r1 a b = 2k" drops b with a warning, goes on with a, and fails because a
// resistor has no such parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlterErrors,
    ::testing::Values(
        ErrorCase { "no words", "alter",
                    "usage: alter dev param = expression\n  or   alter @dev[param] = expression\n"
                    "  or   alter dev = expression\n" },
        ErrorCase { "two parameter names without =", "alter r1 a b 2k",
                    "Error: Only a single param - value pair supported.\n" },
        ErrorCase { "a list without its [", "alter r1 resistance 1 2 ]", "Error: '[' is missing.\n" },
        ErrorCase { "nothing after =", "alter r1 resistance =",
                    "Error: no assignment found.\nCannot alter parameters.\n" },
        ErrorCase { "no name before =", "alter = 3k",
                    "Error: no model or device name provided.\nCannot alter parameters.\n" },
        ErrorCase { "an excess name is ignored, the parameter stays unknown", "alter r1 a b = 2k",
                    "Warning: excess parameter name \"b\" ignored.\nError: no such parameter a.\n" },
        ErrorCase { "a list without numbers", "alter r1 = [ x ]", "Error: cannot evaluate new parameter value.\n" },
        ErrorCase { "an unknown device", "alter r9 = 3k", "Error: no such device or model name r9\n" }));

TEST_F(Alter, APulseListThenATransient)
{
    // The RC step with the pulse raised to 2 V: at 5 ms, five time
    // constants of 1k * 1u, v(2) = 2 * (1 - e^-5) = 1.98652.
    load(rc_deck);
    // The list gives low and high level, delay, rise, fall, width and period. The width of 10 ms
    // exceeds the 5 ms run, so the source is still at 2 V at the last point.
    session.command("alter v1 pulse = [ 0 2 0 1n 1n 10m 20m ]");
    EXPECT_EQ(session.err, "");
    session.command("tran 10u 5m");
    // v2() is no use here: it would run an operating point and read the first value, while this
    // check needs the last point of the transient.
    vec_record* v = vector_in(plot_cur, "v(2)");
    if (!v)
        v = vector_in(plot_cur, "2");
    ASSERT_NE(v, nullptr);
    // The tolerance of 2 mV leaves room for the error of the numerical integration.
    EXPECT_NEAR(v->vr_real[v->vr_length - 1], 2 * (1 - std::exp(-5.0)), 2e-3);
}

TEST_F(Alter, AltermodSetsAModelParameter)
{
    load(diodeDeck);
    session.command("altermod dmod n = 2");
    session.command("altermod d1 is = 1e-12");  // the model of the instance
    EXPECT_EQ(session.err, "");
    // The names after the colon limit the listing to these two parameters. Both commands changed
    // the same model, one by its own name and one through d1, so one listing shows both values.
    session.command("showmod d1 : is n");
    EXPECT_NE(session.out.find("\n         is                 1e-12\n          n                     2\n"),
              std::string::npos)
        << session.out;
}

class AltermodFile : public Alter {
protected:
    // Must stay above lib: members are initialised in the order of declaration, and lib is written
    // through dir.
    TempDir dir;
    // The second model has a different saturation current, so taking the wrong line of the file
    // would show up as 1e-09 in the listing.
    std::string lib = dir.write("dmod.lib", "* diodes\n.model dmod d is=1e-12 n=2 level=1\n.model dother d is=1e-9\n");
    void SetUp() override { load(diodeDeck); }
};

TEST_F(AltermodFile, EveryParameterOfTheModelLine)
{
    for (std::string form : { "file=" + lib, "file = " + lib, "file " + lib }) {
        // Puts n back to 1 in each round, so the 2 found below must come from the file read in
        // that round.
        session.command("altermod dmod n = 1");
        session.command("altermod dmod " + form);
        EXPECT_EQ(session.err, "") << form;  // level is skipped
        session.command("showmod d1 : is n");
        EXPECT_NE(session.out.find("\n         is                 1e-12\n          n                     2\n"),
                  std::string::npos)
            << form << "\n" << session.out;
    }
}

TEST_F(AltermodFile, ErrorsAbandonTheCommandOnly)
{
    session.command("altermod nosuch file=" + lib);
    EXPECT_EQ(session.err, "Error: could not find model nosuch in input deck\n");
    // The failed altermod ends by itself; the session still takes the next command.
    session.command("echo ok");
    EXPECT_EQ(session.out, "ok\n");

    std::string line = "altermod";
    // Builds 17 names, m0 to m16. The excess is reported before any of them is looked up, so no
    // message about an unknown model comes with it.
    for (int i = 0; i < 17; i++)
        line.append(" m").append(std::to_string(i));
    session.command(line.append(" file=").append(lib));
    EXPECT_EQ(session.err, "Error: too many model names in altermod command\n");

    session.command("altermod dmod file=" + dir.path() + "/missing.lib");
    EXPECT_EQ(session.err, dir.path() + "/missing.lib: No such file or directory\n");
}

TEST_F(AltermodFile, SixteenModelLinesAtMost)
{
    std::string many = "* many\n";
    // Writes dm0 to dm16 with currents from 1e-10 to 1e-19; the remainder keeps the exponent at
    // two digits. dm16 is the seventeenth model and is dropped, so the search for it fails and
    // both messages appear.
    for (int i = 0; i < 17; i++)
        many.append(".model dm").append(std::to_string(i)).append(" d is=1e-1").append(std::to_string(i % 10)).append("\n");
    std::string path = dir.write("many.lib", many);
    session.command("altermod dm16 file=" + path);
    EXPECT_EQ(session.err, "Error: more than 16 models in deck, rest ignored\n"
                           "Error: could not find model dm16 in input deck\n");
}

// The program: a model-file error ends a batch run with status 1; a pipe
// session goes on.
class AltermodProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string work = dir.sub("work");
    // A home directory of its own keeps the settings of the user who runs the tests away from the
    // program.
    EnvList env = { { "HOME", dir.sub("home") } };
    // The program is started in the work directory, so the commands can name the library without a
    // path. The directory exists by now, as the members are initialised before SetUp.
    void SetUp() override { dir.write("work/dmod.lib", "* diodes\n.model dmod d is=1e-12 n=2\n"); }
};

TEST_F(AltermodProgram, BatchRunEndsPipeSessionGoesOn)
{
    // With -p the commands come from the input text. The echo after the failed altermod still
    // runs, and the session ends with status 0.
    dir.write("work/d.cir", std::string(diodeDeck));
    ProgramResult r = run_program(ZARNELL_C_PATH, { "-p", "-n", "d.cir" },
                                  "altermod nosuch file=dmod.lib\necho ok\n", env, work);
    EXPECT_NE(r.err.find("Error: could not find model nosuch in input deck\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("ok\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);

    // Here the same command stands in the deck's control block. Its failure ends the run at once:
    // the echo after it prints nothing, and the status is 1.
    dir.write("work/b.cir", "divider\nV1 1 0 10\nR1 1 2 1k\nR2 2 0 1k\nD1 2 0 dmod\n.model dmod d\n.op\n"
                            ".control\naltermod nosuch file=dmod.lib\necho after\n.endc\n.end\n");
    r = run_program(ZARNELL_C_PATH, { "-b", "b.cir" }, "", env, work);
    EXPECT_NE(r.err.find("Error: could not find model nosuch in input deck\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("after"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
}

} // namespace
