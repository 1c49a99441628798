// The typed tokens of code-model cards and the kinds of dependence between
// port kinds.
#include "mavric/mif_card.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TypedTokens, KindsByFirstCharacterAndWord)
{
    const char* cursor = "[ ] <1 2> % ~n null nullx \"null\" 3";
    std::vector<std::pair<std::string, int>> tokens;
    int kind = -1;
    while (char* token = MIFreadTypedToken(&cursor, &kind)) {
        tokens.emplace_back(token, kind);
        mem_release(token);
    }
    EXPECT_EQ(kind, MIF_NO_TOK);
    const std::vector<std::pair<std::string, int>> expected = {
        { "[", MIF_LARRAY_TOK }, { "]", MIF_RARRAY_TOK },   { "<", MIF_LCOMPLEX_TOK },
        { "1", MIF_STRING_TOK }, { "2", MIF_STRING_TOK },    { ">", MIF_RCOMPLEX_TOK },
        { "%", MIF_PERCENT_TOK }, { "~", MIF_TILDE_TOK },    { "n", MIF_STRING_TOK },
        { "null", MIF_NULL_TOK }, { "nullx", MIF_STRING_TOK }, { "null", MIF_NULL_TOK },
        { "3", MIF_STRING_TOK },
    };
    EXPECT_EQ(tokens, expected);
}

TEST(ControlSourceKind, ByWhatTheInputReadsAndTheOutputDrives)
{
    // Voltage inputs: v, vd, g, gd; current inputs: i, id, vnam, h, hd.
    // Voltage outputs: v, vd, h, hd; current outputs: i, id, g, gd.
    struct Case {
        int in, out, kind;
    };
    for (const Case& c : { Case { pk_voltage, pk_diff_voltage, 0 }, Case { pk_diff_conductance, pk_resistance, 0 },
                           Case { pk_voltage, pk_current, 1 }, Case { pk_conductance, pk_diff_conductance, 1 },
                           Case { pk_vsource_current, pk_voltage, 2 }, Case { pk_diff_resistance, pk_resistance, 2 },
                           Case { pk_current, pk_diff_current, 3 }, Case { pk_vsource_current, pk_conductance, 3 },
                           Case { pk_digital, pk_voltage, 4 }, Case { pk_voltage, pk_user_defined, 4 },
                           Case { pk_voltage, pk_vsource_current, 4 } })
        EXPECT_EQ(MIFcontrolSourceKind(c.in, c.out), c.kind) << c.in << " " << c.out;
}

} // namespace
