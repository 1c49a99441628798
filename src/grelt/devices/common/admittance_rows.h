// The g, c and y rows of a numerical kind's small-signal block, made
// rather than written: for terminals i and j of an N-terminal device the
// rows "g<ij>" (conductance), "c<ij>" (capacitance) and "y<ij>" (the
// complex admittance), pair by pair row-major, their ids running from the
// kind's first in threes (the order its ask decodes). The rows of the last
// terminal, the reference the others are measured against, are extra
// (PARM_EXTRA). The one-port kinds (the diodes) also name g11 and c11
// "conductance" and "capacitance": aliases after their rows.
#pragma once

#include "devices/common/dev_param.h"

#include <array>
#include <cstddef>

enum : int { NUM_ADMITTANCE_MAX_TERMINALS = 4, NUM_ADMITTANCE_QUANTITIES = 3 };

// The keywords of the block of the most terminals, [quantity][i][j] from 0.
struct NumAdmittanceKeywords {
    char keyword[NUM_ADMITTANCE_QUANTITIES][NUM_ADMITTANCE_MAX_TERMINALS][NUM_ADMITTANCE_MAX_TERMINALS][4];
};

constexpr NumAdmittanceKeywords NUMadmittanceKeywordsMake()
{
    constexpr char letters[NUM_ADMITTANCE_QUANTITIES] = { 'g', 'c', 'y' };
    NumAdmittanceKeywords out {};
    for (int q = 0; q < NUM_ADMITTANCE_QUANTITIES; q++) {
        for (int i = 0; i < NUM_ADMITTANCE_MAX_TERMINALS; i++) {
            for (int j = 0; j < NUM_ADMITTANCE_MAX_TERMINALS; j++) {
                out.keyword[q][i][j][0] = letters[q];
                out.keyword[q][i][j][1] = static_cast<char>('1' + i);
                out.keyword[q][i][j][2] = static_cast<char>('1' + j);
                out.keyword[q][i][j][3] = '\0';
            }
        }
    }
    return out;
}

// Each file that makes rows has a copy of its own (internal linkage), as
// the tables pointing into it have: the compiler's undefined-behaviour
// checks cannot take the address of an inline variable for non-null while
// the tables are checked at compile time.
constexpr NumAdmittanceKeywords NUMadmittanceKeywords = NUMadmittanceKeywordsMake();

constexpr std::size_t NUMadmittanceRowCount(int terminals, bool onePortNames)
{
    return static_cast<std::size_t>(NUM_ADMITTANCE_QUANTITIES * terminals * terminals) + (onePortNames ? 2 : 0);
}

template <typename R, int N, bool OnePortNames = false>
constexpr std::array<DevParamRow<R>, NUMadmittanceRowCount(N, OnePortNames)> NUMadmittanceRows(int firstId)
{
    static_assert(N >= 2 && N <= NUM_ADMITTANCE_MAX_TERMINALS);
    using Row = DevParamRow<R>;
    constexpr ParamType types[NUM_ADMITTANCE_QUANTITIES]
        = { PARM_OUT | PARM_REAL, PARM_OUT | PARM_REAL, PARM_OUT | PARM_COMPLEX };
    constexpr const char* descriptions[NUM_ADMITTANCE_QUANTITIES] = { "Conductance", "Capacitance", "Admittance" };
    constexpr const char* onePortKeywords[2] = { "conductance", "capacitance" };
    std::array<Row, NUMadmittanceRowCount(N, OnePortNames)> rows {};
    std::size_t at = 0;
    for (int i = 0; i < N; i++) {
        for (int j = 0; j < N; j++) {
            const ParamType extra = (i == N - 1 || j == N - 1) ? PARM_EXTRA : 0;
            for (int q = 0; q < NUM_ADMITTANCE_QUANTITIES; q++) {
                const int id = firstId + NUM_ADMITTANCE_QUANTITIES * (i * N + j) + q;
                rows[at++] = Row::kind(NUMadmittanceKeywords.keyword[q][i][j], id, types[q] | extra, descriptions[q]);
                if (OnePortNames && i == 0 && j == 0 && q < 2)
                    rows[at++] = Row::alias(onePortKeywords[q], id, types[q] | PARM_ALIAS, descriptions[q]);
            }
        }
    }
    return rows;
}
