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
//      requests special items (asked of the device at every point); when
//      nothing but the reference is kept, the first plot of an analysis
//      fails it ("no data saved"), while a further plot of the same analysis
//      (noise's integrated plot after its densities) is not kept and the
//      analysis goes on: the requests named values of its other plot;
//   4. the items become the vectors of a new plot in memory, made current,
//      or, when the run driver opened a run-time raw file, a section of that
//      file: the header at plotBegin, the variable lines with the first
//      point, one row per point, and the point count written into the
//      header's eight-column placeholder at plotEnd (out_file.cpp).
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
    // File runs: the binary row of one point (8 bytes per item, 16 when
    // the run is complex), allocated with the variable lines.
    double* or_row;
    int or_row_fill;
    // The progress line's reads of the processor clock (out_data.cpp).
    int or_progress_stride;
    int or_progress_countdown;
    long or_progress_read;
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
// Set when writing the run-time raw file failed: OUT_WRITE_FAILED after a
// write error, OUT_COUNT_FULL when a point would not fit the header's
// count (the file is then whole up to that point and its count is still
// filled in). The run driver fails such a run; it clears the flag before
// every run.
extern int ft_raw_write_error;
enum : int { OUT_WRITE_FAILED = 1, OUT_COUNT_FULL = 2 };
// Points written to the run driver's raw file since the run opened it
// (a resumed run goes on counting); the driver removes a file without any.
extern long ft_raw_points_written;
// The stream that stands for the standard output when a run writes its raw
// data there (server mode); null: stdout itself.
extern FILE* ft_raw_stdout_stream;
// Bytes written so far to that stream by the run-time writer, so that the
// "@@@" line can give a true position on a pipe.
extern long out_stdout_bytes;

// The stream for the standard output, as above.
FILE* out_raw_stdout();

// The run-time raw file (out_file.cpp), in the order a file run uses it:
// the header at plotBegin, the variable lines with the first point, a point
// each OUTpData, the count and cleanup at plotEnd.
void out_file_header(output_run* run);
void out_file_variables(output_run* run);
void out_file_point(output_run* run, const ParamValue* reference, const ParamValue* values);
void out_file_end(output_run* run);
// The largest point count the header's placeholder holds.
enum : int { OUT_FILE_MAX_POINTS = 99999999 };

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

// The vector type of an output quantity by its name (current for
// "#branch", time, frequency, the noise and sweep scales, admittance for
// "@...[g", else voltage).
int out_vector_type(const char* name);

// The value of a special item at this point; false when it has none.
bool out_special_value(output_run* run, output_item* item, double* real, double* imag);

// Frees the output runs that were begun and never ended (their analysis
// failed); the run driver calls it before every run that starts afresh,
// which no open run can be part of. The next plot begun is then the first
// of its analysis.
void out_release_abandoned();

// Installs ft_frontend_interface as activeFrontEnd.
void out_install();
