#include "maths/fft/fft.h"

#include "circuit/util/memory.h"

#include <cmath>
#include <cstddef>
#include <numbers>

double* fft_cos_tables[32] = {};
std::uint16_t* fft_bitrev_tables[16] = {};

namespace {

// Entry i = cos(2 pi i / N) for i = 0 ... N/4. The two ends are stored
// exactly rather than computed. Below N = 4 the quarter period is empty and
// the table holds cos 0 alone.
double* fft_cos_table_build(int exponent)
{
    const size_t n = size_t { 1 } << exponent;
    const size_t quarter = n / 4;
    double* table = mem_alloc_array<double>(quarter + 1);
    if (!table)
        return nullptr;
    const double step = 2.0 * std::numbers::pi / static_cast<double>(n);
    table[0] = 1.0;
    for (size_t i = 1; i < quarter; i++)
        table[i] = std::cos(step * static_cast<double>(i));
    if (quarter > 0)
        table[quarter] = 0.0;
    return table;
}

// Slot m: 2^(m-1) entries, entry i holding bit (m-2-b) for every bit b of i.
std::uint16_t* fft_bitrev_table_build(int slot)
{
    const int bits = slot - 1;
    const size_t count = size_t { 1 } << bits;
    std::uint16_t* table = mem_alloc_array<std::uint16_t>(count);
    if (!table)
        return nullptr;
    for (size_t i = 0; i < count; i++) {
        unsigned reversed = 0;
        for (int b = 0; b < bits; b++)
            if (i & (size_t { 1 } << b))
                reversed |= 1u << (bits - 1 - b);
        table[i] = static_cast<std::uint16_t>(reversed);
    }
    return table;
}

int fft_bitrev_slot_fill(int slot)
{
    if (fft_bitrev_tables[slot])
        return FFT_OK;
    fft_bitrev_tables[slot] = fft_bitrev_table_build(slot);
    return fft_bitrev_tables[slot] ? FFT_OK : FFT_NO_MEMORY;
}

} // namespace

int fft_tables_init(int exponent)
{
    if (exponent < 0 || exponent > 31)
        return FFT_BAD_SIZE;
    if (fft_cos_tables[exponent])
        return FFT_OK;
    fft_cos_tables[exponent] = fft_cos_table_build(exponent);
    if (!fft_cos_tables[exponent])
        return FFT_NO_MEMORY;
    if (exponent > 1 && fft_bitrev_slot_fill(exponent / 2) != FFT_OK)
        return FFT_NO_MEMORY;
    if (exponent > 2 && fft_bitrev_slot_fill((exponent - 1) / 2) != FFT_OK)
        return FFT_NO_MEMORY;
    return FFT_OK;
}

void fft_tables_free()
{
    for (double*& table : fft_cos_tables) {
        mem_release(table);
        table = nullptr;
    }
    for (std::uint16_t*& table : fft_bitrev_tables) {
        mem_release(table);
        table = nullptr;
    }
}
