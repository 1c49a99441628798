// The option table as data: each row of OPTIONStable with where its value
// is held, so that the store, the query, the defaults of a new task and of
// a new circuit, and the copy of a task's options into the circuit are
// loops over the rows.
//
// A plain option is one row: its keyword, id, type word and description,
// the field of the task's option block and of the circuit that hold it,
// and its default. The store goes through a switch only for the rows with
// a side effect (a clamped or parsed value, the circuit-side options).
#pragma once

#include "circuit/task.h"

#include <cstddef>

struct CircuitRecord;

// Where a row's value lives.
enum OptionHolding : unsigned char {
    OPTION_LISTED,           // kept for listings: neither stored nor asked
    OPTION_IGNORED,          // accepted by the store, changes nothing
    OPTION_REAL,             // a double of the task, copied into the circuit
    OPTION_INTEGER,          // an int of the task, copied into the circuit
    OPTION_CELSIUS,          // a double given and asked in Celsius, held in kelvin
    OPTION_BIT,              // a bit of the task's optionBits, copied to a bit of a circuit word
    OPTION_CIRCUIT_SIDE,     // stored straight into the circuit (the switch)
    OPTION_STATISTIC_INT,    // output only: an int of the circuit's statistics
    OPTION_STATISTIC_REAL,   // output only: a double of the circuit's statistics
    OPTION_CIRCUIT_INT,      // output only: an int of the circuit
    OPTION_COMPUTED,         // output only: worked out by the query (the switch)
};

struct OptionRow {
    ParamDescriptor param;
    OptionHolding holding;
    bool sideEffect;       // the store goes through the switch
    size_t taskField;      // byte offset in TaskRecord (optionBits for a bit)
    size_t circuitField;   // byte offset in CircuitRecord, or in CircuitStatistics
    int taskBit;           // OPTION_BIT: the bit of optionBits
    int circuitBit;        // OPTION_BIT: the bit of the circuit word
    double taskDefault;    // what newTask sets (kelvin for OPTION_CELSIUS; 0 or 1 for a bit)
    double circuitDefault; // what CKTinit sets
};

// The rows, in the order of OPTIONStable (which is made from them).
extern const OptionRow OPTIONSrows[OPTIONS_PARAM_COUNT];

// The defaults of every row held in the task.
void OPTIONSsetTaskDefaults(TaskRecord* task);
// The defaults of every row held in the circuit, as CKTinit makes them.
void OPTIONSsetCircuitDefaults(CircuitRecord* circuit);
// What doAnalyses copies from the task into the circuit before it runs
// the jobs.
void OPTIONScopyToCircuit(CircuitRecord* circuit, const TaskRecord* task);
