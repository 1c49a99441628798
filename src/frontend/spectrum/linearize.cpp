// linearize: a transient's vectors on the even grid tstart, tstart + tstep,
// ... up to tstop of the circuit's transient analysis, by straight-line
// interpolation, in a new plot that becomes the current one. An FFT of the
// result then sees equally spaced samples.
#include "frontend/spectrum/spectrum.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/simif/circuits.h"
#include "frontend/simif/if_params.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/wordlist.h"
#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <strings.h>

namespace {

// Steps 3: a current transient plot with a real scale.
bool linearize_plot_ready(const plot_record* plot)
{
    if (!plot || !plot->pl_dvecs || !plot->pl_scalevec) {
        std::fputs("Error: no vectors available\n", cp_cur_err);
        return false;
    }
    // Checked before the scale is used, because the interpolation grid is made of real times.
    if (!(plot->pl_scalevec->vr_flags & VF_REAL)) {
        std::fprintf(cp_cur_err, "Error: non-real time scale for %s\n", plot->pl_id ? plot->pl_id : "");
        return false;
    }
    // Only the first four letters count and case is ignored, so "tran1" and "TRAN2" both pass; a
    // plot without an id is refused.
    if (!plot->pl_id || strncasecmp(plot->pl_id, "tran", 4) != 0) {
        std::fputs("Error: plot must be a transient analysis\n", cp_cur_err);
        return false;
    }
    return true;
}

// Steps 4 and 5: the new plot and its scale of n points.
vec_record* linearize_new_plot(const plot_record* old, double start, double step, int n)
{
    plot_record* plot = plot_create("transient");
    std::string name = std::string(old->pl_label ? old->pl_label : "") + " (linearized)";
    plot->pl_label = txt_clone(name.c_str());
    plot->pl_caption = txt_clone(old->pl_caption ? old->pl_caption : "");
    plot->pl_timestamp = txt_clone(old->pl_timestamp ? old->pl_timestamp : "");
    // The new plot goes to the head of the plot list before it is selected by its id.
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_select(plot->pl_id);

    const vec_record* oldScale = old->pl_scalevec;
    vec_record* scale = vec_alloc(oldScale->vr_name, oldScale->vr_type, false);
    scale->vr_flags = static_cast<uint16_t>(oldScale->vr_flags | VF_PERMANENT);
    scale->vr_real = mem_alloc_array<double>(static_cast<size_t>(n > 0 ? n : 1));
    // The length is the true n, even where the allocation was raised to one element.
    scale->vr_length = scale->vr_capacity = n;
    scale->vr_dims[0] = n;
    double t = start;
    // Times build up by repeated addition, so a late point can differ in its last bits from start
    // + i * step.
    for (int i = 0; i < n; i++) {
        scale->vr_real[i] = t;
        t += step;
    }
    scale->vr_plot = plot;
    vec_new(scale);
    plot->pl_scalevec = scale;
    return scale;
}

} // namespace

// Checks everything before it creates the plot, so a refused call leaves the plots as they were.
// With words it converts the named vectors, without them the whole plot.
void com_linearize(WordListNode* words)
{
    double start = 0.0;
    double stop = 0.0;
    double step = 0.0;
    if (!current_circ || !if_transient_span(&start, &stop, &step)) {
        std::fputs("Error: can't get transient parameters from circuit\n", cp_cur_err);
        return;
    }
    double span = stop - start;
    // Written as a negated comparison so that NaN is refused too, along with a zero step and a
    // span shorter than one step.
    if (!(span * step > 0.0) || span < step) {
        std::fprintf(cp_cur_err, "Error: bad parameters -- start = %G, stop = %G, step = %G\n", start, stop, step);
        return;
    }
    // Remembered now because linearize_new_plot selects another plot, while the source vectors
    // must still come from this one.
    plot_record* old = plot_cur;
    if (!linearize_plot_ready(old))
        return;
    // The nearest whole number of steps, plus one for the starting point: a span of 10 with step 3
    // gives trunc(4.83) = 4 points, at 0, 3, 6 and 9 from the start.
    double count = std::trunc(span / step + 1.5);
    // Tested while still a double, since converting a value beyond the int range is undefined.
    if (!(count <= 2147483647.0)) {
        std::fprintf(cp_cur_err, "Error: bad parameters -- start = %G, stop = %G, step = %G\n", start, stop, step);
        return;
    }
    int n = static_cast<int>(count);
    const vec_record* oldScale = old->pl_scalevec;
    vec_record* scale = linearize_new_plot(old, start, step, n);
    if (words) {
        for (const WordListNode* w = words; w; w = w->next) {
            const vec_record* found = vec_find_in_plot(old, w->word);
            if (!found) {
                // A missing name costs only that vector; the remaining words are still handled.
                std::fprintf(cp_cur_err, "Error: no such vector %s\n", w->word ? w->word : "");
                continue;
            }
            // One name can stand for several vectors, chained through vr_link.
            for (const vec_record* v = found; v; v = v->vr_link)
                vec_interpolate_linear(v, scale->vr_real, n, oldScale);
        }
        return;
    }
    // The old scale is left out because the new plot already has its own scale under that name.
    for (const vec_record* v = old->pl_dvecs; v; v = v->vr_next) {
        if (v != oldScale)
            vec_interpolate_linear(v, scale->vr_real, n, oldScale);
    }
}
