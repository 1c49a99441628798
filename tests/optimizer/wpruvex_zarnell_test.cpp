// wpruvex with the zarnell_c of this tree on the fixture "corners" (1 V
// over 10k and R2, so v(out) = R2 / (10k + R2)), its passes off:
// candidates that measure nothing, because the measurement is not printed
// or because zarnell_c could not take the deck as written, are failures,
// never scored, and a search in which none measured is no result.
#include "optimizer_testing.h"

#include <gtest/gtest.h>

namespace {

struct UnmeasuredCase {
    const char* what;
    const char* file;    // the file changed
    const char* prefix;  // its line that begins so, or null for the whole file
    const char* text;
    bool deckError;      // zarnell_c reports the deck in error
};

void PrintTo(const UnmeasuredCase& c, std::ostream* os)
{
    *os << c.what;
}

class Unmeasured : public ::testing::TestWithParam<UnmeasuredCase> {};

TEST_P(Unmeasured, EveryCandidateFailsAndTheSearchIsNoResult)
{
    const UnmeasuredCase& c = GetParam();
    OptimizerProgram program("corners");
    program.setting("corners.cfg", "Alter", "no");
    if (c.prefix)
        program.replaceLine(c.file, c.prefix, c.text);
    else
        program.write(c.file, c.text);
    ProgramRun run = program.run({ "-zarnell", "corners" }, opt_zarnell_bin());
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Warning: no candidate produced measurement vout\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("INFO:  auxfunc_measurefromlis - ProcessOutputFile -- Deck error in ") != std::string::npos,
              c.deckError)
        << run.out;
    // The seven members and the best again, each with the failure value
    // of an EQ measurement.
    std::vector<std::string> lines = program.logLines();
    ASSERT_EQ(lines.size(), 8u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find(" -vout:-1.000000E+30: "), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(WpruvexZarnell, Unmeasured,
    ::testing::Values(
        UnmeasuredCase { "a measurement that is not printed", "extract/vout", nullptr,
                         "# Commands #\n.control\nop\nlet #SYMBOL# = v(#NODE#)\n.endc\n", false },
        UnmeasuredCase { "a command file without the marker", "extract/vout", nullptr,
                         "# Commands #\n.control\nop\nlet vout = v(#NODE#)\nprint vout\n.endc\n", false },
        // zarnell_c goes on without the unknown parameter and prints the
        // divider's v(out), which is not the candidate's circuit.
        UnmeasuredCase { "a card zarnell_c cannot take", "corners.sp", "R2 ", "R2 out 0 #R2# tc9=1", true }),
    [](const ::testing::TestParamInfo<UnmeasuredCase>& info) { return opt_case_name(info.param.what); });

} // namespace
