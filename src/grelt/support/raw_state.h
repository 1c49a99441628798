// Reading a numerical device's state file back: the internal-state plot
// (the first of the reader's list) and the external-state plot after it.
#pragma once

// What one read fetched; the arrays are released with the record.
struct RawStateRead {
    double* psi = nullptr;
    double* n = nullptr;
    double* p = nullptr;
    ~RawStateRead();
};

// Fetches v1(count+1) .. v{count}(count+1) (one value each, at most three)
// from the external plot into voltages, and psi, n and p of `points` values
// from the internal plot: 0, or -1 when the file, the second plot or a
// vector is missing (or there is no raw-file reader).
int rawStateRead(RawStateRead* read, const char* name, int count, int points, double* voltages);
