// The binned rows of the device kit: a family's one list made into the
// rows of each version (keywords, descriptions, ids by a reference
// version and its exceptions, coefficient places), the sums of the size
// records and the lookups by field.
#include "devices/common/dev_binning.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

namespace {

struct BinSize {
    double a, b, c, d;
};

struct BinModel {
    ModelHeader header;
    double a, b, c, d;
    double length[4], width[4], cross[4]; // one place per value of the list
    unsigned given[1];
};

using Value = DevBinnedValue<BinModel, BinSize>;
enum : unsigned { BIN_OLD = 1, BIN_NEW = 2 };

// Three values and a synonym: "c" only in the new version, "bb" the
// synonym of "b"; "d" without a per-size value.
constexpr Value binList[] = {
    { "a", &BinModel::a, &BinSize::a },
    { "b", &BinModel::b, &BinSize::b, 0, false, { "bee", "bee", "bee" } },
    { "bb", nullptr, nullptr, 0, true, { "bee", "bee", "bee" } },
    { "c", &BinModel::c, &BinSize::c, BIN_NEW },
    { "d", &BinModel::d, nullptr },
};
constexpr DevBinnedTexts<std::size(binList)> binTexts = DEVbinnedTexts(binList);
constexpr DevBinnedLayout binLayout {
    { 100, 200, 300 },
    { offsetof(BinModel, length), offsetof(BinModel, width), offsetof(BinModel, cross) },
    DEV_NO_GIVEN,
    PARM_INOUT | PARM_REAL,
};
// The old version keeps the new one's ids; "d" has its own place.
constexpr DevBinnedIdException oldExceptions[] = { { "d", 7 } };
constexpr auto newRows = DEVbinnedRowsIn<DEVbinnedCountIn(binList, BIN_NEW), BinModel>(
    binList, binTexts, binLayout, BIN_NEW, DevBinnedNumbering { BIN_NEW });
constexpr auto oldRows = DEVbinnedRowsIn<DEVbinnedCountIn(binList, BIN_OLD), BinModel>(
    binList, binTexts, binLayout, BIN_OLD, DevBinnedNumbering { BIN_NEW, oldExceptions, 1 });

TEST(DevBinnedFamily, EachVersionHasItsRowsInListOrder)
{
    static_assert(newRows.size() == 15 && oldRows.size() == 12);
    static_assert(DEVbinnedDistinctIn(binList, BIN_NEW) == 4 && DEVbinnedDistinctIn(binList, BIN_OLD) == 3);
    const char* const oldKeywords[] = { "la", "lb", "lbb", "ld", "wa", "wb", "wbb", "wd", "pa", "pb", "pbb", "pd" };
    for (std::size_t i = 0; i < oldRows.size(); i++)
        EXPECT_STREQ(oldRows[i].keyword, oldKeywords[i]) << i;
    EXPECT_STREQ(newRows[3].keyword, "lc");
    EXPECT_STREQ(oldRows[1].description, "Length dependence of bee");
    EXPECT_STREQ(oldRows[10].description, "Cross-term dependence of bee");
    EXPECT_STREQ(oldRows[7].description, "Width dependence of d");
}

// Ids are the group's first plus the value's place in the new list (a, b,
// c, d: 0 to 3); the old version has no c and keeps b's 1 and, by its
// exception, d's 7; a synonym shares its value's id and is an alias.
// Coefficients sit at the value's place in the whole list, whatever the
// version.
constexpr auto derived = DEVderiveGiven(oldRows);
constexpr DevParamTable<BinModel> table { derived.data(), static_cast<int>(derived.size()) };

TEST(DevBinnedFamily, IdsByTheNumberingAndPlacesByTheWholeList)
{
    const int newIds[] = { 100, 101, 101, 102, 103 };
    for (std::size_t i = 0; i < 5; i++) {
        EXPECT_EQ(newRows[i].id, newIds[i]) << i;
        EXPECT_EQ(newRows[10 + i].id, newIds[i] + 200) << i;
    }
    const int oldIds[] = { 100, 101, 101, 107 };
    for (std::size_t i = 0; i < 4; i++)
        EXPECT_EQ(oldRows[4 + i].id, oldIds[i] + 100) << i;
    EXPECT_TRUE(oldRows[2].type & PARM_ALIAS);
    EXPECT_EQ(oldRows[2].place, DevPlace::Kind);
    EXPECT_EQ(oldRows[3].place, DevPlace::RealAt);
    EXPECT_EQ(oldRows[3].offset, offsetof(BinModel, length) + 3 * sizeof(double)) << "d is the list's fourth value";
    EXPECT_EQ(newRows[13].offset, offsetof(BinModel, cross) + 2 * sizeof(double)) << "pc";
    EXPECT_EQ(oldRows[0].given, DEV_NO_GIVEN) << "bits are the table's to derive";
    static_assert(derived[2].given < 0 && derived[3].given == 2 && derived[11].given == 8);
    static_assert(DEVgivenBitAt(table, offsetof(BinModel, width) + sizeof(double)) == 4, "wb");
    static_assert(DEVidAt(table, offsetof(BinModel, width) + sizeof(double)) == 201);
    static_assert(DEVgivenBitAt(table, offsetof(BinModel, length) + 2 * sizeof(double)) == -1, "lc is new only");
}

// The sums of a version are its values with a per-size field, each with
// its place; a base field finds its place.
TEST(DevBinnedFamily, SumsAndPlacesByField)
{
    constexpr auto sums = DEVbinnedSumsIn<DEVbinnedSumCountIn(binList, BIN_NEW)>(binList, BIN_NEW);
    static_assert(sums.size() == 3 && sums[2].value == &BinSize::c && sums[2].index == 2);
    constexpr auto oldSums = DEVbinnedSumsIn<DEVbinnedSumCountIn(binList, BIN_OLD)>(binList, BIN_OLD);
    static_assert(oldSums.size() == 2 && oldSums[1].base == &BinModel::b && oldSums[1].index == 1);
    static_assert(DEVbinnedIndexOf(binList, &BinModel::d) == 3 && DEVbinnedIndexOf(binList, &BinModel::b) == 1);
    SUCCEED();
}

} // namespace
