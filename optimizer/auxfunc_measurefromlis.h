// Extraction of measured values from a simulator's output.
//
// The extraction table (measureVars, rows 1 to n) holds per quantity a key
// to look for, where its value stands relative to the key, and the value
// text found. Rows are made at set-up: a measurement's default key, or
// MEASURE_VAR lines (ParseMeasureVar), which can also read the transistor
// operating-point tables of Eldo and HSPICE listings and combine values
// ("math" rows, DoMath).
//
// ProcessOutputFile, per line of the output (with the next line at hand):
//   1. a transistor table header sets the column starts;
//   2. every row whose key the line holds starts its countdown (P_LINE);
//   3. every row whose countdown reached 0 reads its value from the line;
//      a row that already holds one closes the result set (WriteToMem);
//   4. the countdowns move on.
// The last result set goes to WriteToMem after the last line. An output of
// zarnell_c that reports an error of its deck ("Error on line ..." or
// "Model issue on line ..." with a message that is no warning) fails every
// result set: its values count as missing.
#pragma once

#include "initialize.h"

// Extraction row a, for writing; a row beyond 74 ends the set-up.
OptMeasureVar& MeasureVarRow(int a);

// Fills extraction rows from row a on from a MEASURE_VAR line; returns the
// last row used. probe: the file whose first line tells the HSPICE release.
int ParseMeasureVar(const char* line, int a, const char* probe);

// Scans one output file; flag 1 hands every result set to WriteToMem.
void ProcessOutputFile(const char* path, int flags);

// Evaluates the math rows among rows 0 to n.
void DoMath(int n);

// Flag 0: whether the line (and the next) starts a transistor table.
// Flag 1: whether extraction row `row` reads from such a table.
int IsItATransistor(const char* text, int flag, int row, const char* next);

// The column starts of a transistor table header, followed by the position
// just past its last character; returns the number of columns.
int DetectsTransistorColumns(const char* header, int* columns);

// The line offset below a transistor table header of a quantity name.
int CMOSText2Line(const char* quantity, const char* probe);
// The quantity name of an offset (the number itself when none has it).
void CMOSLine2Text(int offset, const char* probe, char* name);
