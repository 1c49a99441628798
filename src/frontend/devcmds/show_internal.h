// What the layouts of show and showmod share: the parameter tables of a
// kind, the row filter, and asking and printing one value.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <vector>

struct CircuitRecord;
struct DeviceDescriptor;
struct DeviceIterator;
struct WordListNode;

// One asked value and the rows it takes (its element count for a vector,
// doubled for complex values).
struct ShowValue {
    ErrorCode code = ERR_OK;
    ParamValue value {};
    int rows = 0;
    bool owned = false;  // the vector array is a copy made for this ask
};

struct ShowContext {
    CircuitRecord* circuit = nullptr;
    bool modelMode = false;
    bool block = false;     // block layout formats
    bool solved = false;    // the circuit has a solution (rhsOld)
    const ParamDescriptor* row = nullptr;  // the parameter being printed
    std::vector<ShowValue> values;          // one per column of the group
};

struct ShowTable {
    const ParamDescriptor* rows;
    int count;
};

bool show_has_model_table(const DeviceDescriptor* kind);
// The instance table of the kind, or its model table in model mode.
ShowTable show_table(const ShowContext* context, int type);
// The row filter: askable, no alias, extra rows in mode 2 only, settable
// too before the circuit has a solution.
bool show_row_passes(const ShowContext* context, const ParamDescriptor& row, int paramMode);
// The askable row of that keyword (ignoring case), or null.
const ParamDescriptor* show_find_row(const ShowTable& table, const char* keyword);

// Asks context->row of the item (instance in instance mode, model in model
// mode), releasing what the value held before.
void show_ask(const ShowContext* context, const DeviceIterator* item, ShowValue* value);
// Releases a copied vector array and empties the value.
void show_release(ShowValue* value);
// Prints row r of the value in the layout's format; gives value.rows.
int show_print_value(const ShowContext* context, const ShowValue& value, int row);

// The listing layout (show -v): devices, then ":" and parameter names.
void show_listing(CircuitRecord* circuit, const WordListNode* words);
