/*
 * Prints the memory and time tables of a device as fixed-width text. A memory table is built by
 * the caller, head first and then rows, whereas statisticsTimeTable writes its whole table in one
 * call. The labels take 20 columns and the numbers 10 each, and the heads and rules are laid out
 * for these widths, so a changed width has to be changed in all of them.
 */
#include "grelt/support/statistics_tables.h"

#include "grelt/support/solver_statistics.h"

#include "maths/sparse/sparse.h"

namespace {

const char* const MEMORY_RULE = "----------------------------------------\n";
const char* const TIME_RULE = "----------------------------------------------------------------------\n";

// The total is summed here from the four columns and not stored. Widths are minimums: a number
// longer than 10 characters pushes the rest of its row to the right.
void timeRow(FILE* stream, const char* label, const double* columns)
{
    const double total = columns[STAT_SETUP] + columns[STAT_DC] + columns[STAT_TRAN] + columns[STAT_AC];
    std::fprintf(stream, "%-20s%10g%10g%10g%10g%10g\n", label, columns[STAT_SETUP], columns[STAT_DC],
                 columns[STAT_TRAN], columns[STAT_AC], total);
}

} // namespace

void statisticsMemoryHead(FILE* stream, const char* name)
{
    std::fputs(MEMORY_RULE, stream);
    std::fprintf(stream, "Device %s Memory Usage:\n", name);
    std::fputs("Item                     Count     Bytes\n", stream);
    std::fputs(MEMORY_RULE, stream);
}

void statisticsMemoryRow(FILE* stream, const char* label, long count, std::size_t bytes)
{
    std::fprintf(stream, "%-20s%10ld%10zu\n", label, count, bytes);
}

void statisticsMemoryRowNoCount(FILE* stream, const char* label, std::size_t bytes)
{
    // The count column is printed as text of the same width, which keeps the bytes aligned with
    // the other rows.
    std::fprintf(stream, "%-20s%10s%10zu\n", label, "n/a", bytes);
}

void statisticsMatrixRows(FILE* stream, int poissonElements, int poissonFillIns, int poissonSize, int fullElements,
                          int fullFillIns, int fullSize)
{
    // An element's value: its real and imaginary parts.
    const std::size_t element = 2 * sizeof(double);
    statisticsMemoryItems(stream, "Equil Orig NZ", poissonElements, element);
    statisticsMemoryItems(stream, "Equil Fill NZ", poissonFillIns, element);
    // Widened before the addition, so the sum is formed in long and not in int.
    statisticsMemoryItems(stream, "Equil Tot  NZ", long(poissonElements) + poissonFillIns, element);
    // An entry is sized as four doubles here, and as five for the bias vectors below.
    statisticsMemoryItems(stream, "Equil Vectors", poissonSize, 4 * sizeof(double));
    statisticsMemoryItems(stream, "Bias Orig NZ", fullElements, element);
    statisticsMemoryItems(stream, "Bias Fill NZ", fullFillIns, element);
    statisticsMemoryItems(stream, "Bias Tot  NZ", long(fullElements) + fullFillIns, element);
    statisticsMemoryItems(stream, "Bias Vectors", fullSize, 5 * sizeof(double));
}

void statisticsTimeTable(FILE* stream, const char* name, const SolverStatistics* s)
{
    std::fputs(TIME_RULE, stream);
    std::fprintf(stream, "Device %s Time Usage:\n", name);
    std::fputs("Item                     SETUP        DC      TRAN        AC     TOTAL\n", stream);
    std::fputs(TIME_RULE, stream);
    timeRow(stream, "Setup Time", s->setupTime);
    timeRow(stream, "Load Time", s->loadTime);
    timeRow(stream, "Order Time", s->orderTime);
    timeRow(stream, "Factor Time", s->factorTime);
    timeRow(stream, "Solve Time", s->solveTime);
    timeRow(stream, "Update Time", s->updateTime);
    timeRow(stream, "Check Time", s->checkTime);
    timeRow(stream, "Misc Time", s->miscTime);
    // The label's 40 columns cover the label and the SETUP and DC columns, so the value lands
    // under TRAN; the empty string fills AC, and the same value serves as the total.
    std::fprintf(stream, "%-40s%10g%10s%10g\n", "LTE Time", s->lteTime, "", s->lteTime);
    // Printed from its own stored array, not added up from the rows above.
    timeRow(stream, "Total Time", s->totalTime);
    const int* it = s->iterations;
    // The counts are integers, so timeRow cannot print them; the widths repeat its layout.
    std::fprintf(stream, "%-20s%10d%10d%10d%10d%10d\n", "Iterations", it[STAT_SETUP], it[STAT_DC], it[STAT_TRAN],
                 it[STAT_AC], it[STAT_SETUP] + it[STAT_DC] + it[STAT_TRAN] + it[STAT_AC]);
}
