// Output collection: the front end's record of 15 operations through which
// the simulator reports its results, errors and stop tests.
//
// Every analysis opens an output plot with plotBegin, hands each computed
// point to OUTpData, polls stopRequested between points and closes with
// plotEnd. plotBegin decides what is kept:
//   1. the save requests of db_list (save, and those made from the deck's
//      output lines) are collected; without any, everything is saved;
//   2. the reference (time, frequency, sweep) becomes the first item;
//   3. the simulator's names that the requests ask for become regular items
//      (value taken from the point at their index), "@device[param]"
//      requests special items (asked of the device at every point);
//   4. the items become the vectors of a new plot in memory, made current.
// After every point the breakpoints are tested (ft_bpcheck); a breakpoint
// met sets ft_stop_request, which the analysis sees at its next stop test.
//
// Names are matched once, at plotBegin; a point only appends values.
#pragma once

#include "circuit/frontend_interface.h"

#include <cstdio>

struct CircuitRecord;
struct InstanceHeader;
struct JobHeader;
struct plot_record;
struct vec_record;

// One output quantity.
struct output_item {
    char* oi_name;
    int oi_type;     // IF_REAL or IF_COMPLEX
    int oi_grid;     // 1 linear, 3 logarithmic x
    int oi_regular;  // 1: the simulator delivers it; 0: asked of a device
    int oi_index;    // into the point's values; -1 for the reference
    char* oi_device;  // special item: the circuit's stored copy of the name
    char* oi_param;   // special item: owned parameter name
    int oi_dep_index;
    int oi_device_type;            // found by the first ask, -1 before
    InstanceHeader* oi_instance;   // found by the first ask
    vec_record* oi_vector;
    // How a special item is answered, settled at its first ask: 0 not yet,
    // 1 a device parameter (oi_instance and oi_row), 2 a circuit statistic
    // (oi_row of the options table), 3 neither.
    int oi_special_state;
    const ParamDescriptor* oi_row;
};

// The record behind one output plot, from plotBegin to plotEnd.
struct output_run {
    JobHeader* or_job;
    CircuitRecord* or_circuit;
    char* or_title;
    char* or_plot_name;
    int or_item_count;
    int or_ref_index;
    output_item* or_items;
    int or_to_file;
    int or_binary;
    plot_record* or_plot;
    FILE* or_file;
    long or_count_pos;
    int or_points;
    int or_complex;
};

// One save request as plotBegin classifies it.
struct save_entry {
    char* se_name;
    const char* se_analysis;  // null: every analysis
    int se_used;
};

// The record start-up installs as activeFrontEnd.
extern FrontEndInterface ft_frontend_interface;

// Set by output collection (a breakpoint met), cleared by stopRequested.
extern int ft_stop_request;
// The raw file of the run in progress and its binary flag (null: the run
// keeps its results in memory).
extern FILE* ft_raw_file;
extern int ft_raw_binary;
// The processor clock value of the last progress line.
extern long out_last_report;

ErrorCode plotBegin(CircuitRecord* circuit, JobHeader* job, const char* plotName, const char* refName, int refType,
                    int count, char** names, int dataType, void** run);
ErrorCode plotBeginNamed(CircuitRecord* circuit, JobHeader* job, const char* plotName, const char* refName,
                         int refType, int count, char** names, int dataType, void** run);
ErrorCode OUTpData(void* run, ParamValue* reference, ParamValue* values);
ErrorCode plotEnd(void* run);
ErrorCode plotAttributes(void* run, const char* name, int attribute, ParamValue* value);
int stopRequested();
ErrorCode reportError(int severity, const char* format, const char* const* names);
ErrorCode frontEndNoop(void* run);

// Exact comparison after reducing each name that holds "(" to the text
// between its first "(" and the following ")".
bool out_name_eq(const char* a, const char* b);

// Splits "@device[param,dependent]": false when the text is not of that
// form. The parts are new texts (param and dependent may come back empty).
bool out_parse_special(const char* text, char** device, char** param, char** dependent);

// Frees the output runs that were begun and never ended (their analysis
// failed); the run driver calls it before every run that starts afresh,
// which no open run can be part of.
void out_release_abandoned();

// Installs ft_frontend_interface as activeFrontEnd.
void out_install();
