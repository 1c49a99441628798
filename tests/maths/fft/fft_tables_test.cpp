#include "maths/fft/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace {

struct Slots {
    std::vector<const void*> cos, bitrev;
    bool operator==(const Slots&) const = default;
};

Slots slots_now()
{
    Slots s;
    for (double* t : fft_cos_tables)
        s.cos.push_back(t);
    for (std::uint16_t* t : fft_bitrev_tables)
        s.bitrev.push_back(t);
    return s;
}

int built_count()
{
    int count = 0;
    for (double* t : fft_cos_tables)
        count += t != nullptr;
    for (std::uint16_t* t : fft_bitrev_tables)
        count += t != nullptr;
    return count;
}

} // namespace

TEST(FftTablesTest, ExponentOutOfRange)
{
    fft_tables_free();
    EXPECT_EQ(fft_tables_init(32), FFT_BAD_SIZE);
    EXPECT_EQ(fft_tables_init(-1), FFT_BAD_SIZE);
    EXPECT_EQ(built_count(), 0);
}

// Which slots one init builds from nothing: the cosine table of M, the
// bit-reversal table of slot M/2 when M > 1 and of slot (M-1)/2 when M > 2.
TEST(FftTablesTest, SlotsBuiltPerExponent)
{
    struct Case {
        int exponent;
        int bitrevA, bitrevB; // -1: none
    } cases[] = {
        { 0, -1, -1 }, // one point: cosine table only
        { 1, -1, -1 }, // slot M/2 = 0 is not built for M = 1
        { 2, 1, -1 }, // slot 1; (M-1)/2 not built for M = 2
        { 3, 1, -1 }, // slots M/2 and (M-1)/2 are both 1
        { 4, 2, 1 },
        { 5, 2, -1 }, // both 2
        { 10, 5, 4 },
        { 11, 5, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exponent);
        fft_tables_free();
        ASSERT_EQ(fft_tables_init(c.exponent), FFT_OK);
        for (int m = 0; m < 32; m++)
            EXPECT_EQ(fft_cos_tables[m] != nullptr, m == c.exponent) << "cosine slot " << m;
        for (int m = 0; m < 16; m++)
            EXPECT_EQ(fft_bitrev_tables[m] != nullptr, m == c.bitrevA || m == c.bitrevB) << "bit-reversal slot " << m;
    }
    fft_tables_free();
}

// Entry i = cos(2 pi i / N) for i = 0 ... N/4, with exact ends; sines read
// backwards from the same table.
TEST(FftTablesTest, CosineTableContents)
{
    fft_tables_free();
    for (int exponent = 2; exponent <= 12; exponent++) {
        SCOPED_TRACE(exponent);
        ASSERT_EQ(fft_tables_init(exponent), FFT_OK);
        const double* table = fft_cos_tables[exponent];
        const size_t n = size_t { 1 } << exponent;
        const size_t quarter = n / 4;
        EXPECT_EQ(table[0], 1.0);
        EXPECT_EQ(table[quarter], 0.0);
        for (size_t i = 0; i <= quarter; i++) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
            EXPECT_NEAR(table[i], std::cos(angle), 2.5e-16);
            EXPECT_NEAR(table[quarter - i], std::sin(angle), 2.5e-16);
        }
    }
    fft_tables_init(0);
    EXPECT_EQ(fft_cos_tables[0][0], 1.0);
    fft_tables_free();
}

// Slot m reverses the m-1 low bits of its index.
TEST(FftTablesTest, BitReversalTableContents)
{
    fft_tables_free();
    ASSERT_EQ(fft_tables_init(21), FFT_OK); // slots 10 and 10
    ASSERT_EQ(fft_tables_init(18), FFT_OK); // slots 9 and 8
    ASSERT_EQ(fft_tables_init(4), FFT_OK); // slots 2 and 1
    ASSERT_EQ(fft_tables_init(9), FFT_OK); // slots 4 and 4

    EXPECT_EQ(fft_bitrev_tables[1][0], 0);
    EXPECT_EQ(fft_bitrev_tables[2][0], 0);
    EXPECT_EQ(fft_bitrev_tables[2][1], 1);
    const std::uint16_t slot4[8] = { 0, 4, 2, 6, 1, 5, 3, 7 }; // three bits
    for (size_t i = 0; i < 8; i++)
        EXPECT_EQ(fft_bitrev_tables[4][i], slot4[i]) << i;
    EXPECT_EQ(fft_bitrev_tables[9][1], 128); // 0000_0001 -> 1000_0000
    EXPECT_EQ(fft_bitrev_tables[9][0x0f], 0xf0);
    EXPECT_EQ(fft_bitrev_tables[10][0x1ff], 0x1ff); // nine bits
    EXPECT_EQ(fft_bitrev_tables[10][0x003], 0x180);

    // Every slot built is a bit reversal: applied twice it is the identity,
    // and it maps 2^b to 2^(bits-1-b).
    for (int slot : { 8, 9, 10 }) {
        const std::uint16_t* table = fft_bitrev_tables[slot];
        const size_t count = size_t { 1 } << (slot - 1);
        for (size_t i = 0; i < count; i++)
            ASSERT_EQ(table[table[i]], i) << "slot " << slot;
        for (int b = 0; b < slot - 1; b++)
            EXPECT_EQ(table[size_t { 1 } << b], 1u << (slot - 2 - b));
    }
    fft_tables_free();
}

TEST(FftTablesTest, SecondInitBuildsNothingMore)
{
    fft_tables_free();
    ASSERT_EQ(fft_tables_init(12), FFT_OK);
    const Slots before = slots_now();
    EXPECT_EQ(built_count(), 3);
    EXPECT_EQ(fft_tables_init(12), FFT_OK);
    EXPECT_EQ(slots_now(), before);

    // A size whose bit-reversal slots exist already adds its cosine table
    // only.
    ASSERT_EQ(fft_tables_init(13), FFT_OK); // slots 6 and 6: 6 is there from M = 12
    const Slots after = slots_now();
    EXPECT_EQ(after.bitrev, before.bitrev);
    EXPECT_NE(after.cos[13], nullptr);
    fft_tables_free();
}

TEST(FftTablesTest, FreeThenInitAgain)
{
    fft_tables_free();
    fft_tables_free(); // harmless when nothing is built
    ASSERT_EQ(fft_tables_init(8), FFT_OK);
    ASSERT_EQ(fft_tables_init(3), FFT_OK);
    fft_tables_free();
    EXPECT_EQ(built_count(), 0);

    ASSERT_EQ(fft_tables_init(8), FFT_OK);
    ASSERT_NE(fft_cos_tables[8], nullptr);
    ASSERT_NE(fft_bitrev_tables[3], nullptr);
    // The rebuilt tables work: a constant 1 has DC = N and nothing else.
    std::vector<double> data(256, 1.0);
    fft_real_forward(8, data.data(), fft_cos_tables[8], fft_bitrev_tables[3]);
    EXPECT_NEAR(data[0], 256.0, 1e-12);
    for (size_t i = 1; i < data.size(); i++)
        ASSERT_NEAR(data[i], 0.0, 1e-12) << i;
    fft_tables_free();
    EXPECT_EQ(built_count(), 0);
}
