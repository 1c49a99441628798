// Points, stop tests, plot attributes and error reports: the per-point half
// of output collection, and the front end's record of 15 operations.
#include "frontend/output/output.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/if_params.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/plot_hooks.h"
#include "frontend/vectors/vectors.h"

#include "circuit/siminterface.h"
#include "circuit/util/paths.h"
#include "input/symtab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

// Takes each computed point from the simulator and either appends it to the in-memory plot's
// vectors or passes it to the raw file writer. OUTpData drives both paths: it counts the point
// first, then stores it, then tests the breakpoints. Stops are signalled through ft_stop_request
// rather than a return code, so an analysis ends only when it next polls stopRequested, which also
// clears the request. Attribute changes, error text and the table that hands these functions to
// the simulator complete the front end's side.
int ft_stop_request = 0;
// In milliseconds of processor time and shared by all runs; out_file_header resets it, so a file
// run's first progress line waits a full interval.
long out_last_report = 0;

namespace {

long out_clock_ms()
{
    // Ticks per millisecond is the divisor: at 1000000 ticks per second it is 1000, so 2500000
    // ticks give 2500.
    return static_cast<long>(std::clock() / (CLOCKS_PER_SEC / 1000));
}

// The processor clock is read once every or_progress_stride points of the
// run: the stride doubles while a read finds less than 4 ms gone since the
// one before and halves when more, so that a run of cheap points reads it
// a few hundred times a second and the line still comes within
// milliseconds of its quarter second.
void out_progress(output_run* run, double reference)
{
    // A countdown of 0 or 1 on entry falls through to a clock read; any larger value costs only
    // this decrement.
    if (--run->or_progress_countdown > 0)
        return;
    long now = out_clock_ms();
    // With a stride of 8, a read 2 ms after the last gives 16, and one 10 ms after gives 4. The
    // limits are 1024 and 1; the inner max lifts a stride of 0 to 1 so that doubling can start.
    if (now - run->or_progress_read < 4)
        run->or_progress_stride = std::min(2 * std::max(run->or_progress_stride, 1), 1024);
    else
        run->or_progress_stride = std::max(run->or_progress_stride / 2, 1);
    run->or_progress_read = now;
    run->or_progress_countdown = run->or_progress_stride;
    if (now - out_last_report <= 250)
        return;
    // The carriage return without a newline lets the next report overwrite this one on the
    // terminal.
    std::fprintf(stderr, " Reference value : % 12.5e\r", reference);
    out_last_report = now;
}

} // namespace

// The way to answer a special item is settled at its first ask and kept in
// the item.
bool out_special_value(output_run* run, output_item* item, double* real, double* imag)
{
    *real = *imag = 0.0;
    // The device lookup comes first and the statistics table is tried only when it fails, so a
    // device parameter wins over a statistic.
    if (item->oi_special_state == 0) {
        int type = -1;
        InstanceHeader* instance = nullptr;
        const ParamDescriptor* row = nullptr;
        if (if_find_instance_param(run->or_circuit, item->oi_device, item->oi_param, &type, &instance, &row) ==
            ERR_OK) {
            item->oi_special_state = 1;
            item->oi_device_type = type;
            item->oi_instance = instance;
            item->oi_row = row;
        } else if ((row = if_find_statistic(item->oi_name + 1))) {
            // The statistic was looked up by the item's name without its first character, the "@"
            // of a special request.
            item->oi_special_state = 2;
            item->oi_row = row;
        } else {
            // Remembering the failure spares later points both searches; the item then yields
            // false every time.
            item->oi_special_state = 3;
        }
    }
    ParamValue value {};
    switch (item->oi_special_state) {
    case 1: {
        // The ask takes its index through a ParamValue, so the item's dependent index travels in
        // the integer member.
        ParamValue select {};
        select.iValue = item->oi_dep_index;
        if (activeSimulator->instanceParamAsk(run->or_circuit, item->oi_instance, item->oi_row->paramId, &value,
                                              &select) != ERR_OK)
            return false;
        // The mask leaves only the value kind, which decides the union member that may be read
        // below.
        int base = item->oi_row->dataType & PARM_VALUE_MASK;
        if (base == PARM_COMPLEX) {
            *real = value.cValue.real;
            *imag = value.cValue.imag;
            // The item's type follows the answer, so callers must read oi_type after this call and
            // not before it.
            item->oi_type = IF_COMPLEX;
        } else {
            *real = base == PARM_INT || base == PARM_FLAG ? value.iValue : value.rValue;
            item->oi_type = IF_REAL;
        }
        return true;
    }
    case 2: {
        if (if_ask_statistic(run->or_circuit, item->oi_row, &value) != ERR_OK)
            return false;
        int base = item->oi_row->dataType & PARM_VALUE_MASK;
        if (base == PARM_INT)
            *real = value.iValue;
        else if (base == PARM_REAL)
            *real = value.rValue;
        else if (base == PARM_FLAG)
            *real = value.iValue ? 1.0 : 0.0;
        else
            return false;
        item->oi_type = IF_REAL;
        return true;
    }
    default: return false;
    }
}

namespace {

void out_append(output_item* item, double real, double imag, bool complex)
{
    if (complex)
        vec_append_complex(item->oi_vector, real, imag);
    else
        vec_append_real(item->oi_vector, real);
}

// Adds one point to the plot by walking the items in order, each value going to that item's own
// vector. The reference comes from its own argument, regular items from the values array by index,
// and special items from out_special_value.
void out_memory_point(output_run* run, const ParamValue* reference, const ParamValue* values)
{
    // A null values argument counts as zero entries, so regular items get 0 instead of reading
    // through the pointer.
    int available = values ? values->v.numValue : 0;
    for (int i = 0; i < run->or_item_count; i++) {
        output_item* item = &run->or_items[i];
        if (i == run->or_ref_index) {
            const output_item& ref = *item;
            if (!reference)
                out_append(item, 0.0, 0.0, false);
            else if (ref.oi_type == IF_COMPLEX)
                out_append(item, reference->cValue.real, reference->cValue.imag, true);
            else
                out_append(item, reference->rValue, 0.0, false);
            continue;
        }
        if (item->oi_regular) {
            int index = item->oi_index;
            if (item->oi_type == IF_REAL) {
                out_append(item, index < available ? values->v.vec.rVec[index] : 0.0, 0.0, false);
            } else if (item->oi_type == IF_COMPLEX) {
                ComplexValue c = index < available ? values->v.vec.cVec[index] : ComplexValue {};
                out_append(item, c.real, c.imag, true);
            } else {
                std::fputs("OUTpData: unsupported data type\n", stderr);
            }
            continue;
        }
        double real = 0.0;
        double imag = 0.0;
        // The warning is limited to the first point; otherwise an unanswerable item would repeat
        // it for the whole run.
        if (!out_special_value(run, item, &real, &imag) && run->or_points == 1)
            std::fprintf(stderr, "Warning: unrecognized variable - %s\n", item->oi_name);
        // A value that cannot be had is 0, so that the vector keeps its
        // scale's length.
        out_append(item, real, imag, item->oi_type == IF_COMPLEX);
    }
}

} // namespace

ErrorCode OUTpData(void* runPointer, ParamValue* reference, ParamValue* values)
{
    auto* run = static_cast<output_run*>(runPointer);
    if (!run)
        return ERR_OK;
    // NaN is what the progress line shows for a memory run without a reference; file runs report
    // progress only when they have one.
    double shown = NAN;
    if (reference && run->or_ref_index >= 0)
        shown = run->or_items[run->or_ref_index].oi_type == IF_COMPLEX ? reference->cValue.real : reference->rValue;
    if (run->or_to_file) {
        // The count must fit the header's placeholder: a point that would
        // not stops the run instead of being written.
        if (run->or_points >= OUT_FILE_MAX_POINTS) {
            if (!ft_raw_write_error)
                std::fprintf(stderr, "Error: the raw file holds at most %d points; simulation stopped\n",
                             OUT_FILE_MAX_POINTS);
            ft_raw_write_error = OUT_COUNT_FULL;
            ft_stop_request = 1;
            // Returning ERR_OK leaves the ending to the stop request, so the analysis closes its
            // plot normally and the count is still filled in.
            return ERR_OK;
        }
        // Counted before writing because the writer prints or_points - 1 as the index, and the
        // first-point tests look for 1.
        run->or_points++;
        if (run->or_points == 1)
            out_file_variables(run);
        if (run->or_ref_index >= 0)
            out_progress(run, shown);
        out_file_point(run, reference, values);
    } else if (run->or_plot) {
        run->or_points++;
        out_progress(run, shown);
        out_memory_point(run, reference, values);
        // Called after the append, so the hook finds the new point already in the vectors.
        if (plotHooks.tracePoint)
            plotHooks.tracePoint(run->or_plot);
    } else {
        // A file run resumed without its file: the points have nowhere to go.
        return ERR_OK;
    }
    // A false result means a breakpoint was met; the point itself is already stored by then.
    if (!ft_bpcheck(run->or_points, run->or_plot))
        ft_stop_request = 1;
    return ERR_OK;
}

ErrorCode plotAttributes(void* runPointer, const char* name, int attribute, ParamValue*)
{
    auto* run = static_cast<output_run*>(runPointer);
    int grid;
    // The attribute is checked before the run, so an unsupported one is refused even when the run
    // is null.
    if (attribute == OUT_GRID_LINEAR)
        grid = GRID_LIN;
    else if (attribute == OUT_GRID_LOGARITHMIC)
        grid = GRID_XLOG;
    else
        return ERR_UNSUPPORTED;
    if (!run)
        return ERR_OK;
    // Without a plot in memory the grid is kept on the items. The file writer reads it when it
    // writes the variable lines at the first point, so a later change does not reach the file.
    if (run->or_to_file || !run->or_plot) {
        for (int i = 0; i < run->or_item_count; i++) {
            // A null name means the reference, here and in the plot branch below.
            bool scale = !name && i == run->or_ref_index;
            if (scale || (name && std::strcmp(run->or_items[i].oi_name, name) == 0))
                run->or_items[i].oi_grid = grid;
        }
        return ERR_OK;
    }
    if (!name) {
        if (vec_record* scale = run->or_plot->pl_scalevec)
            scale->vr_gridtype = grid;
        if (run->or_ref_index >= 0)
            run->or_items[run->or_ref_index].oi_grid = grid;
        return ERR_OK;
    }
    // The walk does not stop at a match, so every vector of that name gets the grid.
    for (vec_record* v = run->or_plot->pl_dvecs; v; v = v->vr_next) {
        if (std::strcmp(v->vr_name, name) == 0)
            v->vr_gridtype = grid;
    }
    return ERR_OK;
}

int stopRequested()
{
    if (ft_interrupt_pending || ft_stop_request) {
        // Both flags are cleared together, so an interrupt and a breakpoint that arrive before the
        // same poll cause one stop, and the next run does not inherit either.
        ft_interrupt_pending = 0;
        ft_stop_request = 0;
        return 1;
    }
    return 0;
}

ErrorCode reportError(int severity, const char* format, const char* const* names)
{
    // The comparison is exact: a note combined with another severity bit is printed even when
    // printinfo is unset.
    if (severity == ERR_INFO && !cp_getvar("printinfo", CP_BOOL, nullptr))
        return ERR_OK;
    static const struct {
        int bit;
        const char* word;
    } words[] = { { ERR_WARNING, "Warning" }, { ERR_FATAL, "Fatal error" }, { ERR_PANIC, "Panic" },
                  { ERR_INFO, "Note" } };
    std::string line;
    for (const auto& w : words) {
        // Severity is a bit set, so several prefixes can appear, in table order: warning plus
        // fatal gives "Warning: Fatal error: ".
        if (severity & w.bit) {
            line += w.word;
            line += ": ";
        }
    }
    int next = 0;
    for (const char* p = format ? format : ""; *p; p++) {
        if (p[0] == '%' && p[1] == '%') {
            line += "%%";
            p++;
        } else if (p[0] == '%' && p[1] == 's') {
            // Names are used up in order, one for each %s: "%s: no path" with "r1" becomes "r1: no
            // path". The caller must supply as many entries as the format has %s; a null array or
            // entry prints "(null)".
            const char* name = names ? names[next++] : nullptr;
            line += name ? name : "(null)";
            p++;
        } else {
            // Other conversions are not interpreted, so "%d" comes out as written.
            line += *p;
        }
    }
    line += "\n";
    std::fputs(line.c_str(), cp_cur_err);
    std::fflush(cp_cur_err);
    return ERR_OK;
}

ErrorCode frontEndNoop(void*)
{
    return ERR_OK;
}

namespace {

ErrorCode out_domain_noop(void*, const char*, int, ParamValue*)
{
    return ERR_OK;
}

} // namespace

// The initialisers are positional, so their order must match the members of FrontEndInterface;
// operations that need no action here still fill their slot with a function that returns ERR_OK.
FrontEndInterface ft_frontend_interface = {
    newUid,          deleteUid,    stopRequested,  elapsed_seconds, reportError,
    plotBegin,       OUTpData,     plotBeginNamed, frontEndNoop,    frontEndNoop,
    frontEndNoop,    plotEnd,      out_domain_noop, frontEndNoop,   plotAttributes,
};

void out_install()
{
    // The simulator gets the address of the table, not a copy, so a later change to an entry takes
    // effect at once.
    activeFrontEnd = &ft_frontend_interface;
}
