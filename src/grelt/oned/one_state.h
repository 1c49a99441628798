// The state output of a one-dimensional device: its internal state as a
// raw-file plot (an ASCII header, then native doubles), the memory and time
// tables of the output card's statistics flag, and the initial state read
// back from a raw file (the instance's ic.file).
#pragma once

#include <cstdio>

struct OneDimDevice;
struct OutputCardRec;

// Writes the internal-state plot of the device to the open stream with the
// quantities the output card selects (its variable count set on first use).
void ONEwriteState(OutputCardRec* output, FILE* stream, const OneDimDevice* device);

void ONEmemoryTable(const OneDimDevice* device, FILE* stream);
void ONEtimeTable(const OneDimDevice* device, FILE* stream);

// Reads the node potentials and densities from the file's first plot and
// the `count` terminal voltages v1(count+1) .. from the plot after it into
// *v1 and *v2 (when not null): 0, or -1 with no node changed when the file,
// the second plot or a vector is missing.
int ONEloadStateFile(const char* name, OneDimDevice* device, int count, double* v1, double* v2);
