// The RF module: resistors, inductors and capacitors of the deck replaced
// by tabulated subcircuits. This build has no RF pass (the set-up refuses
// a flow line that asks for one), so RFModule never writes a line.
#pragma once

#include <cstdio>

// Offers a deck line to the RF module in mode 0 (template) or 1 (deck):
// nonzero when the module wrote the line to the file itself.
int RFModule(char* line, int mode, FILE* file);
