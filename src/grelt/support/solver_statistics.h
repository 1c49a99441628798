// The solver statistics of a numerical device: seconds booked by column
// (device setup, DC, transient, AC) and the Newton iterations, kept per
// instance and printed by the output card's statistics flag.
#pragma once

// The columns of the statistics.
enum : int {
    STAT_SETUP = 0,
    STAT_DC = 1,
    STAT_TRAN = 2,
    STAT_AC = 3,
    STAT_COLUMNS = 4,
};

// Seconds booked by column, and the Newton iterations.
struct SolverStatistics {
    double setupTime[STAT_COLUMNS];
    double loadTime[STAT_COLUMNS];
    double orderTime[STAT_COLUMNS];
    double factorTime[STAT_COLUMNS];
    double solveTime[STAT_COLUMNS];
    double updateTime[STAT_COLUMNS];
    double checkTime[STAT_COLUMNS];
    double miscTime[STAT_COLUMNS];
    double totalTime[STAT_COLUMNS];
    double lteTime;
    int iterations[STAT_COLUMNS];
};

// The front end's elapsed-seconds clock (0 without a front end); the
// one- and two-dimensional solvers time their steps with it.
double oneElapsedSeconds();
