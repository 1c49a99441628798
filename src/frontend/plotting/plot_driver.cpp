// plotit: the recipe of the plot driver and its four destinations.
#include "frontend/plotting/plot_driver.h"

#include "frontend/plotting/agraf.h"
#include "frontend/plotting/curves.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"
#include "frontend/plotting/plot_internal.h"
#include "frontend/plotting/writers.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/simif/circuits.h"
#include "frontend/simif/if_params.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Step 26: a transient plot of the loaded circuit, resampled onto the run's
// output step, so that the rows of the ASCII plot fall on its time points.
bool plot_resample_transient(PlotRequest* request)
{
    double start = 0, stop = 0, step = 0;
    const plot_record* plot = plot_cur;
    // Every test that fails up to the row count returns true, meaning the vectors are plotted as
    // they are; false is kept for a failed interpolation. Equal title and caption are taken to
    // mean that the plot belongs to the loaded circuit.
    if (!current_circ || !current_circ->ci_circuit || !plot || !current_circ->ci_title || !plot->pl_caption ||
        std::strcmp(current_circ->ci_title, plot->pl_caption) != 0)
        return true;
    // Rejects an empty span and a zero step, which the division below could not take; written as a
    // negation, it rejects NaN too.
    if (!if_transient_span(&start, &stop, &step) || !((stop - start) * step > 0) || step > stop - start)
        return true;
    // Only the first four letters count, in either case, so "tran2" passes.
    if (!plot->pl_dvecs || !plot->pl_scalevec || !(plot->pl_scalevec->vr_flags & VF_REAL) || !plot->pl_id ||
        strncasecmp(plot->pl_id, "tran", 4) != 0)
        return true;
    // One row more than there are steps, since both ends count, and a half for rounding: 0 to 0.3
    // by 0.1 may divide to just under 3, and 4.49 still gives 4 rows.
    const int n = static_cast<int>((stop - start) / step + 1.5);
    const vec_record* first = request->vectors.front()->vr_scale;
    vec_record* scale = vec_alloc(first->vr_name, first->vr_type, false);
    // The new scale always holds real values, and does not inherit the permanent mark of the old
    // one.
    scale->vr_flags = static_cast<uint16_t>((first->vr_flags & ~(VF_COMPLEX | VF_PERMANENT)) | VF_REAL);
    scale->vr_gridtype = first->vr_gridtype;
    double t = start;
    for (int k = 0; k < n; k++, t += step)
        vec_append_real(scale, t);
    vec_new(scale);
    for (vec_record* v : request->vectors) {
        const vec_record* old = v->vr_scale;
        // The shorter of the two lengths, so that neither the data nor its scale is read past its
        // end.
        const int length = std::min(v->vr_length, old->vr_length);
        std::vector<double> oldScale(static_cast<size_t>(length));
        std::vector<double> oldData(static_cast<size_t>(length));
        for (int i = 0; i < length; i++) {
            oldScale[static_cast<size_t>(i)] = vec_real_at(old, i);
            oldData[static_cast<size_t>(i)] = vec_real_at(v, i);
        }
        // The result goes into a new array, so a vector whose interpolation fails keeps its old
        // data.
        double* data = mem_alloc_array<double>(static_cast<size_t>(n));
        if (!ft_interpolate(1, oldData.data(), data, oldScale.data(), length, scale->vr_real, n)) {
            std::fprintf(cp_cur_err, "Error: can't interpolate %s\n", v->vr_name);
            mem_release(data);
            return false;
        }
        // From here the vector owns the new array. Data pointers, flags, length and capacity
        // change together, as a complex flag or an old length left behind would no longer fit the
        // n real values.
        mem_release(v->vr_real);
        mem_release(v->vr_complex);
        v->vr_complex = nullptr;
        v->vr_real = data;
        v->vr_flags = static_cast<uint16_t>((v->vr_flags & ~VF_COMPLEX) | VF_REAL);
        v->vr_length = v->vr_capacity = n;
        // A vector with more than one dimension keeps its dimensions as they were.
        if (v->vr_numdims <= 1) {
            v->vr_numdims = 1;
            v->vr_dims[0] = n;
        }
    }
    // Set only once every vector has been resampled; an early return leaves the setting alone.
    plot_settings.nointerp = 1;
    // Replaced after the loop, because the loop still needs the old scale to interpolate from.
    request->vectors.front()->vr_scale = scale;
    return true;
}

int plot_ascii(PlotRequest* request)
{
    // Must come before the chain is built, as it may replace the first vector's scale and the data
    // of them all.
    if (!plot_resample_transient(request))
        return 0;
    vec_record* chain = plot_chain(*request);
    const int kind = plot_settings.gridtype;
    // The last argument is true for the two grid kinds with a logarithmic x axis.
    ft_agraf(request->xlims, request->ylims, chain->vr_scale, chain->vr_plot, chain,
             kind == GRID_XLOG || kind == GRID_LOGLOG);
    return 1;
}

// Step 27.
int plot_common_type(const PlotRequest& request)
{
    // Needs at least one vector. Two voltages give the voltage type; a voltage and a current give
    // SV_NOTYPE.
    const int type = request.vectors.front()->vr_type;
    for (const vec_record* v : request.vectors) {
        if (v->vr_type != type)
            return SV_NOTYPE;
    }
    return type;
}

// A title that was set wins over the caption of the first vector's plot; the result is null when
// there is neither. The text is not a copy, so the caller must not release it.
const char* plot_title(const PlotRequest& request)
{
    if (plot_settings.title)
        return plot_settings.title;
    const plot_record* plot = request.vectors.front()->vr_plot;
    return plot ? plot->pl_caption : nullptr;
}

// A unit abbreviation for a gnuplot label; none for a type past the table.
const char* plot_unit_label(int type)
{
    // The range is tested first so that the lookup gets only types the table covers.
    return type >= 0 && type <= VEC_TYPE_MAX_USED ? vec_type_abbrev(type) : nullptr;
}

int plot_gnuplot(const PlotRequest& request, const char* file)
{
    const int ytype = plot_common_type(request);
    const char* xlabel = plot_settings.xlabel ? plot_settings.xlabel
                                              : plot_unit_label(request.vectors.front()->vr_scale->vr_type);
    // A label that was set is used as it is; otherwise the unit comes from the common type, and a
    // type of 0 leaves the label null.
    const char* ylabel = plot_settings.ylabel ? plot_settings.ylabel : ytype ? plot_unit_label(ytype) : nullptr;
    ft_write_gnuplot(request.xlims, request.ylims, file, plot_title(request), xlabel, ylabel, plot_chain(request));
    return 1;
}

// Step 30: a graph on the current display device.
int plot_display(const PlotRequest& request, const char* file, const std::string& command)
{
    const vec_record* first = request.vectors.front();
    const PlotSettings& s = plot_settings;
    // With oneValue there is no scale to name or to plot against, so null is passed here and to
    // plotcurve. A delta that was not set is passed as 0.
    if (!gr_init(file, request.xlims, request.ylims, request.oneValue ? nullptr : first->vr_scale->vr_name,
                 plot_title(request), s.gridtype, s.plottype, s.xlabel, s.ylabel, first->vr_scale->vr_type,
                 plot_common_type(request), plot_cur ? plot_cur->pl_id : nullptr, command.c_str(),
                 s.hasXdelta ? s.xdelta : 0, s.hasYdelta ? s.ydelta : 0))
        return 0;
    plot_chain(request);
    for (vec_record* v : request.vectors)
        plotcurve(v, request.oneValue ? nullptr : v->vr_scale, false);
    // Called once, after the last curve, to bring the finished drawing out.
    disp_update();
    return 1;
}

// Picks the output by name. A null destination, as plot and hardcopy pass, ends at the current
// display device, which for hardcopy is the file device switched in beforehand.
int plot_serve(PlotRequest* request, const char* file, const char* destination, const std::string& command)
{
    if (destination && std::strcmp(destination, "lpr") == 0)
        return plot_ascii(request);
    if (destination && std::strcmp(destination, "gnuplot") == 0)
        return plot_gnuplot(*request, file);
    if (destination && std::strcmp(destination, "writesimple") == 0) {
        ft_write_simple(file, plot_chain(*request));
        return 1;
    }
    return plot_display(*request, file, command);
}

} // namespace

// Returns 1 when the output was served and 0 otherwise. The words stay the caller's: all work is
// done on a copy, which is freed on each way out.
int plotit(const WordListNode* words, const char* file, const char* destination)
{
    // Taken from the caller's words, before the keywords are read from the copy.
    const std::string command = plot_command_text(words);
    // The arguments start at head->next, so the first of them can be unlinked like any other while
    // head itself stays valid.
    WordListNode* head = plot_with_head(wordlist_copy(words));
    const PlotKeywordResult keywords = plot_read_keywords(head);
    // Arguments that name no vectors to plot fail the command, and a batch
    // run with it; a display that cannot open (there is none) does not.
    if (!head->next) {
        std::fputs("Error: no vectors given\n", cp_cur_err);
        wordlist_free(head);
        run_error_count();
        return 0;
    }
    PlotRequest request;
    int result = 0;
    // The order matters: each step works on the request the one before has filled, and the first
    // failure skips the rest and counts as an error. A 0 from plot_serve is passed on without
    // being counted.
    if (plot_collect_vectors(head->next, &request) && plot_prepare_vectors(&request, keywords) &&
        plot_ranges(&request))
        result = plot_serve(&request, file, destination, command);
    else
        run_error_count();
    wordlist_free(head);
    // The trees are released only after the output is done, and on failure too.
    expr_node_free(request.trees);
    return result;
}
