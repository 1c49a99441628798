// The Monte Carlo pass: once a candidate beats the minimum cost, the deck
// template of this process becomes a statistical one. Every resistor,
// inductor and capacitor value becomes a Gaussian parameter with the
// section's relative spread; every MOS transistor gets a Gaussian width
// and threshold shift whose spreads shrink with the square root of its
// area (W L m, in micrometres).
//
// The "#Monte Carlo#" section: nine lines right after its header, each
// "label:value<end>" with the end character m, %, m, %, u, m, %, m, %:
// nmos A (mV um) and B (% um) of long channels, pmos A and B, the length
// (um) at or below which a channel is short, then A and B of short nmos and
// pmos channels; further down R_DELTA, L_DELTA and C_DELTA ("label:2%").
// The spreads are stored divided by the square root of 2.
//
// MonteCarloPass, in order:
//   1. "Alter: 1 - altermc=..." in the result log;
//   2. MCnetlist writes <host>.mc from the template;
//   3. <host>.mc is copied over the template;
//   4. altermc lowered by 1.
#pragma once

#include <cstdio>

// Held lines of zarnell_c's .control blocks.
constexpr int CONTROLLINES = 4096;

// The section's values as stored, in file order.
struct MonteCarloSettings {
    double mos[9];    // A, B, A, B, length, A, B, A, B
    double spread[3]; // resistors, inductors, capacitors (%)
};

// The pass for the input name, on <host>.tmp and <host>.mc.
void MonteCarloPass(const char* input, const char* host);

// Writes the Monte Carlo template outName from the template with the
// section of cfgName. With zarnell_c the lines of the .control blocks move,
// lower-cased, to just before ".end".
void MCnetlist(const char* cfgName, const char* templateName, const char* outName);

// One resistor, inductor or capacitor (letter r, l or c) with its stored
// spread: the parameter line and the element line using it. A spread of 0,
// or a value word holding "=" (a name=value after the value), leaves the
// line as it stands and the counter where it was.
void MCpassive(char letter, double spread, const char* line, int* counter, FILE* out);

// One transistor: the parameter line of its width and threshold shift and
// the element line using them. A line without "w=" or "l=" is left as it
// stands.
void MCmosfet(const MonteCarloSettings& settings, const char* line, const char* lower, int* counter, FILE* out);

// The value of key ("l=", "w=", "m=") in a transistor line: its text as
// written (outer single quotes removed) and that number in micrometres.
// Returns the 1-based position of the blank after the value, 0 when the
// lower-cased line has no key (text and value untouched).
int ReadDeviceDimension(const char* line, const char* lower, const char* key, char* text, double* value);
