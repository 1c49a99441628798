// The optimizer's set-up: the configuration file <input>.cfg read into the
// process-wide tables, and the deck template <host>.tmp written from the
// circuit file.
//
// InitializeFromCfg, in order:
//   1. "#Optimization Flow#": the four pass and cost settings;
//   2. "# Parameters #": name:#SYMBOL#:value:min:max:SCALE:OPT|--- lines;
//   3. "# Measurements #": name:node:KIND:target lines;
//   4. the template: the circuit with fixed parameters as numbers and
//      optimised ones as placeholders, then per measurement its commands
//      from extract/<name>, and an extraction row per key;
//   5. compaction: the optimised rows move to the front of the parameter
//      table, so row k belongs to coordinate k of the search vectors.
#pragma once

#include "auxfunc.h"

#include <cstdio>

constexpr int MAXPARAMETERS = 30;
constexpr int MAXMEASUREMENTS = 30;
constexpr int MAXMEASUREVARS = 75;

enum ParameterScale : int { LIN_DOUBLE = 1, LIN_INT = 2, LOG_DOUBLE = 3, LOG_INT = 4 };

struct OptParameter {
    char name[LONGSTRINGSIZE];    // as written before the first ":"
    char symbol[LONGSTRINGSIZE];  // the placeholder's name, without its "#"
    double value;                 // initial value; during evaluation the current one
    double min;
    double max;
    int scale;                    // a ParameterScale; 0: row not in use
    int optimise;                 // 1 "OPT", 0 "---"
};

enum OptMeasurementKind : int { MIN = 1, MAX = 2, MON = 3, LE = 4, GE = 5, EQ = 6 };

struct OptMeasurement {
    char name[LONGSTRINGSIZE];  // the name with the row's index appended: gain0
    char node[LONGSTRINGSIZE];  // replaces #NODE# in the measurement's commands
    int kind;                   // an OptMeasurementKind
    double target;
    double value;               // of the current result set
    int met;                    // the constraint was met by the last cost
    int produced;               // a result set of this process held a measured value
};

// One extracted quantity; row 0 is never used, the first empty label ends
// the table.
struct OptMeasureVar {
    char label[LONGSTRINGSIZE];   // "Z" and a measurement's name, or an intermediate quantity
    char search[LONGSTRINGSIZE];  // the key in the simulator output, or a "math" expression
    int S_COL;                    // column the key must stand at (0: anywhere)
    int P_LINE;                   // lines below the key line where the value stands
    int P_COL_first;              // columns of the value (0: after the key)
    int P_COL_last;
    char valueText[LONGSTRINGSIZE];  // the text found in the current result set
    int defaultKey;               // 1: a measurement's default key, not a MEASURE_VAR line
};

extern OptParameter parameters[MAXPARAMETERS];
extern OptMeasurement measurements[MAXMEASUREMENTS + 1];
extern OptMeasureVar measureVars[MAXMEASUREVARS];

// Pending verification passes (+2 ALTER, +1 Monte Carlo), the cost below
// which an evaluation prepares the next one, and the RF module switch.
extern int altermc;
extern double mincost;
extern int rfactive;

// Clears every table and setting (a fresh set-up; for tests).
void InitializeReset();

// Steps 1 to 5 for the input name; 0 (every error ends the program).
int InitializeFromCfg(const char* input);

// Step 4 alone (the tables of steps 1 to 3 filled).
void InitializeWriteTemplate(const char* input);

// The value of x in [ina, inb] mapped onto [outa, outb] by the scale;
// ends the program for a value outside [outa, outb].
double scaleto(double x, double ina, double inb, double outa, double outb, int scale);

// Refuses an optimised logarithmic row whose range reaches 0 or below.
void InitializeCheckLogRanges();

// Replaces the parameter placeholders of a deck line in place: mode 0
// writes fixed parameters as numbers, mode 1 every parameter.
void ReplaceSymbol(char* line, int mode);

// Replaces #SYMBOL# and #NODE# in a command line of measurement row i.
void DecodeSymbolNode(char* line, int i);

// Whether a deck line holds a placeholder before its inline comment.
bool InitializeHasPlaceholder(const char* line);

// Copies deck lines after the title until the end of the input or a
// ".end" line, dropping comments and empty lines and replacing
// placeholders in the mode; 1 when it stopped at ".end".
int InitializeCopyDeckLines(FILE* in, FILE* out, int mode);

// The name of measurement row i as the configuration file writes it.
void MeasurementBaseName(int i, char* name);
