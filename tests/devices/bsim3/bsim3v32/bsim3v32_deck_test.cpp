// BSIM3v32 through the batch program: the version dispatch and the
// version lines, the parameter check and its log "b3v3check.log" in the
// working directory (the operating point runs setup and the temperature
// pass, whose check writes the log).
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct V32Run {
    ProgramResult result;
    std::string log; // b3v3check.log, empty when none was written
};

// openableLog false: a directory stands where the log would be, so that
// opening it for writing fails.
V32Run v32Run(const std::string& card, const std::string& instance = "w=10u l=1u pd=20u ps=20u",
    const std::string& control = "op\n", bool openableLog = true)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "v32\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 n1 " + instance + "\n.model n1 nmos level=49 " + card
            + "\n.control\n" + control + ".endc\n.end\n");
    const std::string work = dir.sub("work");
    if (!openableLog)
        dir.sub("work/b3v3check.log");
    V32Run run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work);
    if (openableLog)
        run.log = dir.read("work/b3v3check.log");
    return run;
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

const std::string header = "BSIM3 Model (Supports: v3.2, v3.2.2, v3.2.3, v3.2.4)\nParameter Checking.\nModel = n1\n"
                           "W = 1e-05, L = 1e-06, M = 1\n";
const std::string wrongVersion = "Warning: This model supports BSIM3v3.2, BSIM3v3.2.2, BSIM3v3.2.3, BSIM3v3.2.4\n"
                                 "You specified a wrong version number. Working now with BSIM3v3.2.4.\n";

// Columns: the card's version, whether the two version lines appear.
struct VersionCase {
    const char* version;
    bool wrong;
};

// The four versions write the header alone (pd and ps at least the width:
// no perimeter warnings); "3.2.5" is this kind's too, with the two lines in
// the log after the header and on standard output; "3.3.0" is the 3.3
// kind's, whose log says so.
TEST(Bsim3v32Deck, Versions)
{
    const VersionCase cases[] = { { "3.2.4", false }, { "3.24", false }, { "3.2.3", false }, { "3.2.2", false },
        { "3.2", false }, { "3.20", false }, { "3.2.5", true } };
    for (const VersionCase& c : cases) {
        const V32Run run = v32Run(std::string("version=") + c.version);
        EXPECT_FALSE(contains(run.result.out + run.result.err, "not available")) << c.version;
        EXPECT_EQ(run.log, header + (c.wrong ? wrongVersion : "")) << c.version;
        EXPECT_EQ(contains(run.result.out, wrongVersion), c.wrong) << c.version << run.result.out;
    }
    const V32Run other = v32Run("version=3.3.0");
    EXPECT_TRUE(contains(other.log, "BSIM3v3.3.0 Parameter Checking.\n")) << other.log;
    EXPECT_FALSE(contains(other.result.out, wrongVersion));
}

// The temperature pass runs before the operating point: pb 0.05 is raised
// to 0.1 with its message, and the analysis gives its result.
TEST(Bsim3v32Deck, TemperaturePassBeforeTheAnalysis)
{
    const V32Run run = v32Run("version=3.2.4 pb=0.05", "w=10u l=1u pd=20u ps=20u", "op\nprint @n1[pb]\n");
    EXPECT_TRUE(contains(run.result.out, "No. of Data Rows")) << run.result.out << run.result.err;
    EXPECT_NEAR(printed(run.result.out, "@n1[pb]"), 0.1, 1e-12) << run.result.out;
    EXPECT_TRUE(contains(run.result.err, "Given pb is less than 0.1. Pb is set to 0.1.\n")) << run.result.err;
}

// nch = 0: the log holds the header and the fatal line with the value 0,
// standard output the same line, and the pass reports the fatal message
// with the instance's and the model's names.
TEST(Bsim3v32Deck, FatalCheck)
{
    const V32Run run = v32Run("version=3.2.4 nch=0");
    EXPECT_EQ(run.log, header + "Fatal: Nch = 0 is not positive.\n") << run.log;
    EXPECT_TRUE(contains(run.result.out, "Fatal: Nch = 0 is not positive.\n")) << run.result.out;
    EXPECT_TRUE(contains(run.result.err,
        "Fatal error: Fatal error(s) detected during BSIM3v32V3.2 parameter checking for m1 in model n1"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "DC solution failed")) << run.result.out;
}

// Columns: case, model card after the version, instance card, a line the
// log holds (empty: none expected), the same on standard output, a text
// neither may hold.
struct CheckCase {
    const char* name;
    const char* card;
    const char* instance;
    const char* logLine;
    const char* outLine;
    const char* absent;
};

// ngate -1: the two Ngate texts; acde 0.1 under capmod 3: two blanks after
// the colon in the log only, and no line under capmod 2; pd = ps = 0 with
// the default cjsw 5e-10 under acm 0: both perimeter warnings, under acm 1
// none; paramchk 1 with a2 2: the correction line, paramchk 0 none;
// rdsw 0.0005 with weff 10u and wr 1: rds0 = 0.0005 / 10 = 5e-5 < 1e-3
// ohm, zeroed with its line.
TEST(Bsim3v32Deck, CheckLines)
{
    const CheckCase cases[] = {
        { "ngate", "ngate=-1", "w=10u l=1u pd=20u ps=20u", "Fatal: Ngate = -1 is not positive.\n",
            "Fatal: Ngate = -1 Ngate is not positive.\n", "" },
        { "acde_capmod3", "capmod=3 acde=0.1", "w=10u l=1u pd=20u ps=20u", "Warning:  Acde = 0.1 is too small.\n",
            "Warning: Acde = 0.1 is too small.\n", "" },
        { "acde_capmod2", "capmod=2 acde=0.1", "w=10u l=1u pd=20u ps=20u", "", "", "Acde" },
        { "perimeters", "", "w=10u l=1u", "Warning: Pd = 0 is less than W.\nWarning: Ps = 0 is less than W.\n",
            "Warning: Pd = 0 is less than W.\nWarning: Ps = 0 is less than W.\n", "" },
        { "perimeters_acm1", "acm=1", "w=10u l=1u", "", "", "is less than W" },
        { "a2_paramchk", "paramchk=1 a2=2", "w=10u l=1u pd=20u ps=20u",
            "Warning: A2 = 2 is larger than 1. A2 is set to 1 and A1 is set to 0.\n",
            "Warning: A2 = 2 is larger than 1. A2 is set to 1 and A1 is set to 0.\n", "" },
        { "a2_quiet", "a2=2", "w=10u l=1u pd=20u ps=20u", "", "", "A2" },
        { "small_rds", "paramchk=1 rdsw=0.0005", "w=10u l=1u pd=20u ps=20u",
            "Warning: Rds at current temperature = 5e-05 is less than 0.001 ohm. Set to zero.\n",
            "Warning: Rds at current temperature = 5e-05 is less than 0.001 ohm. Set to zero.\n", "" },
    };
    for (const CheckCase& c : cases) {
        const V32Run run = v32Run(std::string("version=3.2.4 ") + c.card, c.instance);
        EXPECT_TRUE(contains(run.log, header)) << c.name << run.log;
        EXPECT_TRUE(contains(run.log, c.logLine)) << c.name << run.log;
        EXPECT_TRUE(contains(run.result.out, c.outLine)) << c.name << run.result.out;
        if (*c.absent) {
            EXPECT_FALSE(contains(run.log, c.absent)) << c.name << run.log;
            EXPECT_FALSE(contains(run.result.out, c.absent)) << c.name << run.result.out;
        }
    }
}

// paramchk 1 with cgdo -1e-10: the line, and the model's cgdo is 0 for this
// and every later size (the second size's check says nothing of it).
TEST(Bsim3v32Deck, CorrectedOverlapStays)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "two sizes\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 n1 w=10u l=1u pd=30u ps=30u\n"
        "m2 d g 0 0 n1 w=20u l=1u pd=30u ps=30u\n.model n1 nmos level=49 version=3.2.4 paramchk=1 cgdo=-1e-10\n"
        ".control\nop\nprint @n1[cgdo]\n.endc\n.end\n");
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
    const std::string line = "Warning: cgdo = -1e-10 is negative. Set to zero.\n";
    const std::size_t first = run.out.find(line);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(line, first + 1), std::string::npos) << run.out;
    EXPECT_EQ(printed(run.out, "@n1[cgdo]"), 0.0) << run.out;
    // The log holds the report of the size checked last only, which found
    // cgdo corrected already.
    const std::string log = dir.read("work/b3v3check.log");
    const std::size_t size = log.find("W = ");
    ASSERT_NE(size, std::string::npos) << log;
    EXPECT_EQ(log.find("W = ", size + 1), std::string::npos) << log;
    EXPECT_FALSE(contains(log, "cgdo")) << log;
}

// The imaginary parts of the bulk source's current, one per `print` of
// the control block.
std::vector<double> bulkCurrents(const std::string& card)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "mend\nvd d 0 1\nvg g 0 1\nvb b 0 0 ac 1\nm1 d g 0 b n1 w=10u l=1u ad=1e-10 as=1e-10\n"
        ".model n1 nmos level=49 version=3.2.2 tcj=0.001 " + card + "\n.options temp=77\n"
        ".control\nset numdgt=15\nac lin 1 1meg 1meg\nprint imag(i(vb))\nac lin 1 1meg 1meg\nprint imag(i(vb))\n"
        ".endc\n.end\n");
    const ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
    std::vector<double> values;
    for (std::size_t at = run.out.find("imag(i(vb)) = "); at != std::string::npos;
         at = run.out.find("imag(i(vb)) = ", at + 1))
        values.push_back(std::strtod(run.out.c_str() + at + 14, nullptr));
    return values;
}

// Code 322 with tcj 0.001 at 77 degrees (50 K above tnom), only the bulk
// driven at 1 MHz: two runs of the same AC analysis give the same bulk
// current to 1e-9, the junctions' cj at T being 1.05 times the card's
// 5e-4 in both. Scaled in place, the second run would hold 5e-4 x 1.05^2,
// which a first run of a card with cj = 5.25e-4 shows: a bulk current some
// per cent larger.
TEST(Bsim3v32Deck, JunctionCapacitanceSameInEveryRun)
{
    const std::vector<double> runs = bulkCurrents("");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[0], 0.0);
    EXPECT_NEAR(runs[1] / runs[0], 1.0, 1e-9);
    const std::vector<double> compounded = bulkCurrents("cj=5.25e-4");
    ASSERT_EQ(compounded.size(), 2u);
    EXPECT_GT(std::fabs(compounded[0] / runs[0] - 1.0), 0.01);
}

// A log that cannot be opened: the check is skipped with its warning, and
// nothing of it reaches standard output.
TEST(Bsim3v32Deck, UnwritableLog)
{
    const V32Run run = v32Run("version=3.2.4 noff=5", "w=10u l=1u", "op\n", false);
    EXPECT_TRUE(contains(run.result.err, "Warning: Can't open log file. Parameter checking skipped.\n"))
        << run.result.err;
    EXPECT_FALSE(contains(run.result.out, "Noff")) << run.result.out;
    EXPECT_FALSE(contains(run.result.out, "Pd = 0 is less than W")) << run.result.out;
}

} // namespace
