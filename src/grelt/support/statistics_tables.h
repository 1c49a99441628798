// The statistics tables of a numerical device (the output card's
// statistics flag): the memory table's frame and rows, and the time table
// of its SolverStatistics. The one- and two-dimensional devices print the
// same layout with their own rows.
#pragma once

#include <cstddef>
#include <cstdio>

struct SolverStatistics;

// The rule, title and head of the memory table.
void statisticsMemoryHead(FILE* stream, const char* name);
// One memory row: label, count and bytes.
void statisticsMemoryRow(FILE* stream, const char* label, long count, std::size_t bytes);
// The memory row without a count ("n/a").
void statisticsMemoryRowNoCount(FILE* stream, const char* label, std::size_t bytes);
// A memory row of count items of `size` bytes each (count < 0 counts 0 bytes).
inline void statisticsMemoryItems(FILE* stream, const char* label, long count, std::size_t size)
{
    statisticsMemoryRow(stream, label, count, count > 0 ? std::size_t(count) * size : 0);
}

// The rows of the two matrices (the potential-only and the bias system):
// original, fill-in and total non-zeros, and the vectors (four doubles an
// equation for the first, five for the second).
void statisticsMatrixRows(FILE* stream, int poissonElements, int poissonFillIns, int poissonSize, int fullElements,
                          int fullFillIns, int fullSize);

// The time table: every time row by column with its total, the LTE row,
// the total time and the iterations.
void statisticsTimeTable(FILE* stream, const char* name, const SolverStatistics* statistics);
