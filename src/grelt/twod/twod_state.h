// The state output of a two-dimensional device: its internal state as a
// raw-file plot (an ASCII header, then native doubles by grid point), and
// the memory and time tables of the output card's statistics flag.
#pragma once

#include <cstdio>
#include <vector>

struct OutputCardRec;
struct TwoDimDevice;
struct TwoDimNode;

// Appends the internal-state plot of the device to the open stream with
// the quantities the output card selects (its variable count set on first
// use). Grid points without a node give zero records but for y and x.
void TWOwriteState(FILE* stream, const TwoDimDevice* device, OutputCardRec* output);

void TWOmemoryTable(const TwoDimDevice* device, FILE* stream);
void TWOtimeTable(const TwoDimDevice* device, FILE* stream);

// The reference potential: the first non-zero one of a semiconductor
// element's material in grid order.
double twoReferencePsi(const TwoDimDevice* device);

// The owned node of every grid point ((ix - 1) ny + iy - 1, null where
// there is none) into *nodes; returns the reference potential, the first
// non-zero one of a semiconductor element's material in grid order.
double twoNodeMap(const TwoDimDevice* device, std::vector<TwoDimNode*>* nodes);
