// The RF module: resistors, inductors and capacitors of the circuit
// replaced by subcircuits whose parasitic values follow the component's
// value through a table of "rfmodule.cfg".
//
// Marking: an element line whose inline comment holds "#<device>_<table>#"
// (a subcircuit instance written by hand, "x... <device>.sub ...", holds
// "#<table>#"). rfmodule.cfg holds per device a block "#<device>#",
// "Device:resitor|inductor|capacitor", "Terminal:<nodes>" and the
// subcircuit's element lines, whose last words name its parameters (the
// first takes the component's value); per table a block "#<table>#" of rows
// "name=value name=value ..." ascending in the first value.
//
// Mode 0 (the template, once): a marked element line becomes the
// subcircuit's definition (when its device is new) and an instance whose
// parasitic parameters read "_RF_"; the table's rows are loaded.
// Mode 1 (every deck): each "_RF_" of an instance line becomes the value
// interpolated linearly in its table at the component's current value.
// The module acts only while rfactive is set, and only on lines with the
// simulator's inline comment (none for Qucs and general).
#pragma once

#include "auxfunc.h"

#include <cstdio>

constexpr int MAXRFSUBCKT = 10;    // (device, table) pairs
constexpr int MAXTABLELINES = 50;  // rows of one table
constexpr int RFNAMESIZE = 64;     // device and table names: up to 63 characters

// One (device, table) pair and its rows.
struct RFSubcircuit {
    char device[RFNAMESIZE];  // empty: the entry is free
    char characterization[RFNAMESIZE];
    char rows[MAXTABLELINES][LONGSTRINGSIZE];
    int rowCount;
};

// The pairs in order of first use; they live for the whole run.
extern RFSubcircuit rfTable[MAXRFSUBCKT];

// Clears the table (a fresh set-up; for tests).
void RFModuleReset();

// Offers a deck line to the RF module in mode 0 (template) or 1 (deck):
// nonzero when the module wrote the line, or what replaces it, to the file
// itself, so the caller writes nothing for it.
int RFModule(char* line, int mode, FILE* file);

// The 1-based position of the blank before the value word of an element
// line: the last word before the inline comment when beforeComment is set
// and there is one, else the last word. Spectre: 2 further, after the "="
// of its name=value word. 0 without a blank before the word.
int ExtractDeviceValuePosition(const char* line, int beforeComment);

// Replaces the first "_RF_" before the line's inline comment by the value
// ("%E").
void ReplaceRFValue(char* line, double value);

// Mode 1 (rfmodule_deck.cpp).
int RFModuleDeckLine(char* line, FILE* file);

// The (device, table) group of an inline comment: the text between its
// first two "#", empty when there is none.
void RFCommentGroup(const char* comment, char* group);
