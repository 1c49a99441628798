// The generated g, c and y rows of the numerical kinds' small-signal
// blocks: the diode's 2 x 2 block row by row as its table lists it, the
// reference terminal's rows extra, and every keyword's id decoding back
// to its quantity and index pair the way the kinds' asks decode it.
#include "grelt/devices/common/admittance_rows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Record {
    int unused;
};

struct ExpectedRow {
    const char* keyword;
    int id;
    ParamType type;
    const char* description;
};

constexpr ParamType RO = PARM_OUT | PARM_REAL;
constexpr ParamType CO = PARM_OUT | PARM_COMPLEX;
constexpr ParamType X = PARM_EXTRA;

// A one-port diode's block from id 8: the (1, 1) entries plain, with their
// long names as aliases after them; every entry touching terminal 2 extra.
TEST(AdmittanceRows, DiodeBlockAsItsTableLists)
{
    const ExpectedRow expected[] = {
        { "g11", 8, RO, "Conductance" },
        { "conductance", 8, RO | PARM_ALIAS, "Conductance" },
        { "c11", 9, RO, "Capacitance" },
        { "capacitance", 9, RO | PARM_ALIAS, "Capacitance" },
        { "y11", 10, CO, "Admittance" },
        { "g12", 11, RO | X, "Conductance" },
        { "c12", 12, RO | X, "Capacitance" },
        { "y12", 13, CO | X, "Admittance" },
        { "g21", 14, RO | X, "Conductance" },
        { "c21", 15, RO | X, "Capacitance" },
        { "y21", 16, CO | X, "Admittance" },
        { "g22", 17, RO | X, "Conductance" },
        { "c22", 18, RO | X, "Capacitance" },
        { "y22", 19, CO | X, "Admittance" },
    };
    constexpr auto rows = NUMadmittanceRows<Record, 2, true>(8);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(expected[i].keyword);
        EXPECT_STREQ(rows[i].keyword, expected[i].keyword);
        EXPECT_EQ(rows[i].id, expected[i].id);
        EXPECT_EQ(rows[i].type, expected[i].type);
        EXPECT_STREQ(rows[i].description, expected[i].description);
        EXPECT_EQ(rows[i].place, DevPlace::Kind);
    }
    static_assert(DEVfirstBadId(rows) < 0 && DEVfirstRepeatedKeyword(rows) < 0);
}

// Spot rows of the 3- and 4-terminal blocks (first ids 7 and 8): the
// position of pair (i, j) is 3 (N (i - 1) + j - 1), the reference is the
// last terminal.
TEST(AdmittanceRows, TransistorBlocksPlaceAndMarkTheirRows)
{
    struct Case {
        int terminals;
        const char* keyword;
        int id;
        bool extra;
    };
    const Case cases[] = {
        { 3, "g11", 7, false },
        { 3, "y12", 7 + 5, false },
        { 3, "g13", 7 + 6, true },
        { 3, "c22", 7 + 13, false },
        { 3, "y31", 7 + 20, true },
        { 3, "y33", 7 + 26, true },
        { 4, "c13", 8 + 7, false },
        { 4, "g14", 8 + 9, true },
        { 4, "y33", 8 + 32, false },
        { 4, "g41", 8 + 36, true },
        { 4, "y44", 8 + 47, true },
    };
    constexpr auto three = NUMadmittanceRows<Record, 3>(7);
    constexpr auto four = NUMadmittanceRows<Record, 4>(8);
    static_assert(three.size() == 27 && four.size() == 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        SCOPED_TRACE(c.terminals);
        const DevParamRow<Record>* rows = c.terminals == 3 ? three.data() : four.data();
        const std::size_t count = c.terminals == 3 ? three.size() : four.size();
        const DevParamRow<Record>* found = nullptr;
        for (std::size_t i = 0; i < count && !found; i++)
            found = std::strcmp(rows[i].keyword, c.keyword) == 0 ? &rows[i] : nullptr;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, c.id);
        EXPECT_EQ((found->type & PARM_EXTRA) != 0, c.extra);
        EXPECT_EQ(found->type & (PARM_REAL | PARM_COMPLEX), c.keyword[0] == 'y' ? PARM_COMPLEX : PARM_REAL);
    }
}

// The asks take an id apart as quantity (id - first) % 3 and index pair
// (id - first) / 3, row-major: each generated keyword must name the entry
// its id decodes to.
TEST(AdmittanceRows, EveryIdDecodesToItsKeyword)
{
    constexpr int first = 20;
    constexpr auto rows = NUMadmittanceRows<Record, 4>(first);
    const char letters[] = { 'g', 'c', 'y' };
    for (const DevParamRow<Record>& row : rows) {
        const int pair = (row.id - first) / 3;
        const int quantity = (row.id - first) % 3;
        const char decoded[]
            = { letters[quantity], static_cast<char>('1' + pair / 4), static_cast<char>('1' + pair % 4), '\0' };
        EXPECT_STREQ(decoded, row.keyword);
    }
}

} // namespace
