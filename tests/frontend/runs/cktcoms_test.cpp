// The deck's output lines after a batch run, in the form that stands until
// the printed report exists.
#include "support/deck_session.h"

#include <gtest/gtest.h>

namespace {

struct LinesCase {
    const char* what;
    std::vector<const char*> lines;
    int result;
    const char* err;
};

class CktComs : public ::testing::TestWithParam<LinesCase> {
protected:
    DeckSession session;
};

TEST_P(CktComs, Lines)
{
    const LinesCase& c = GetParam();
    session.load(divider_deck);
    ASSERT_NE(current_circ, nullptr);
    std::vector<const char*> array = c.lines;
    array.push_back(nullptr);
    wordlist_free(current_circ->ci_output_lines);
    current_circ->ci_output_lines = wordlist_from_argv(array.data());
    int result = -1;
    session.capture([&] { result = ft_cktcoms(0); });
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(session.err, c.err) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CktComs,
    ::testing::Values(
        LinesCase { "lines that worked before the run", { ".save v(1)", ".op", ".tf v(2) v1", ".meas tran x" }, 0, "" },
        LinesCase { "a print line", { ".print tran v(2)" }, 1, ".print: command is not implemented\n" },
        LinesCase { "every report line says so",
                    { ".plot dc v(1)", ".four 1k v(1)", ".fourier 1k v(1)", ".width out=80" },
                    1,
                    ".plot: command is not implemented\n.four: command is not implemented\n"
                    ".fourier: command is not implemented\n.width: command is not implemented\n" },
        LinesCase { "an unknown line", { ".bogus" }, 1, "Internal Error: ft_cktcoms: bad commands\n" },
        LinesCase { "a line of no words", { "" }, 1, "Internal Error: ft_cktcoms: bad commands\n" }));

TEST(CktComsAlone, NoCircuitGivesOne)
{
    EXPECT_EQ(ft_cktcoms(0), 1);
}

} // namespace
