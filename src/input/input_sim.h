// Small lookups into the active simulator record that the card readers
// share.
#pragma once

#include "circuit/siminterface.h"

// The descriptor of a device type number in the active record, or null.
const DeviceDescriptor* inp_kind(int type);

// The instance parameter rows of a kind and their count (0 for none).
int inp_instance_rows(const DeviceDescriptor* kind, const ParamDescriptor** rows);

// The analysis descriptor of a type number in the active record, or null.
const AnalysisDescriptor* inp_analysis(int type);

// The type number of the analysis of that name in the active record, or -1.
int inp_analysis_index(const char* name);

// The first row of the table whose keyword equals the text exactly, or null.
const ParamDescriptor* inp_find_row(int count, const ParamDescriptor* rows, const char* keyword);
