// The vectors of a plot request: evaluated from the words (with "vs" giving
// x scales), then prepared for drawing: families split, scales found, grid
// kind and style from the vectors, the pole-zero rule, short vectors
// extended, the index window and compression, the Smith transform.
#include "frontend/plotting/plot_driver.h"
#include "frontend/plotting/plot_internal.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns the words of a plot request into vectors ready for drawing. plot_collect_vectors parses
// and evaluates the words and attaches the scales named after "vs"; plot_prepare_vectors then runs
// its steps in a fixed order, since later ones use what earlier ones set, such as a non-null
// vr_scale and the final grid kind. Grid kind, style, index window and compression are shared
// through plot_settings. plot_chain links the finished list through vr_link, which is why a vector
// may appear in the request only once.
bool plot_is_vs(const expr_node* tree)
{
    const vec_record* v = tree->en_value;
    // The separator is a leaf of the parse tree whose vector is empty and named "vs". A vector of
    // that name with data is plotted like any other.
    return v && !tree->en_function && !tree->en_operator && v->vr_length == 0 && v->vr_name &&
           std::strcmp(v->vr_name, "vs") == 0;
}

void plot_append(PlotRequest* request, vec_record* v)
{
    // A vector asked for twice gets a copy, so that the chain stays a chain.
    if (std::find(request->vectors.begin(), request->vectors.end(), v) != request->vectors.end()) {
        // A vector has a single vr_link. For the request v w v, plot_chain would end by setting
        // v's link to null, and the chain would stop after its first vector.
        v = vec_copy(v);
        vec_new(v);
    }
    request->vectors.push_back(v);
}

// Step 12.
void plot_split_families(PlotRequest* request)
{
    // A family is replaced by its members at its own place, so the request order is kept. The
    // result is built apart because the loop is still reading the old list.
    std::vector<vec_record*> split;
    for (vec_record* v : request->vectors) {
        if (v->vr_numdims < 2) {
            split.push_back(v);
            continue;
        }
        for (vec_record* member = vec_split_family(v); member; member = member->vr_link)
            split.push_back(member);
    }
    request->vectors.swap(split);
}

// Steps 13 and 14.
void plot_find_scales(PlotRequest* request)
{
    // The order of choice is the vector's own scale, the default scale of its plot, then the
    // vector itself. Later steps dereference vr_scale without a test and depend on this.
    for (vec_record* v : request->vectors) {
        if (!v->vr_scale)
            v->vr_scale = v->vr_plot && v->vr_plot->pl_scalevec ? v->vr_plot->pl_scalevec : v;
    }
    vec_record* scale = request->vectors.front()->vr_scale;
    if (scale->vr_name && std::strcmp(scale->vr_name, "temp-sweep") == 0)
        scale->vr_type = SV_TEMP;
    else if (scale->vr_name && std::strcmp(scale->vr_name, "res-sweep") == 0)
        scale->vr_type = SV_RES;
}

// Step 15.
void plot_grid_from_vectors(const PlotRequest& request)
{
    int& kind = plot_settings.gridtype;
    // The x scales come first so that the next loop can combine them: an xlog scale with a ylog
    // vector gives GRID_XLOG, then GRID_LOGLOG. Polar and Smith kinds are looked for last and
    // override both.
    for (const vec_record* v : request.vectors) {
        if (v->vr_scale->vr_gridtype == GRID_XLOG) {
            kind = GRID_XLOG;
            break;
        }
    }
    for (const vec_record* v : request.vectors) {
        if (v->vr_gridtype == GRID_YLOG)
            kind = kind == GRID_XLOG || kind == GRID_LOGLOG ? GRID_LOGLOG : GRID_YLOG;
    }
    for (const vec_record* v : request.vectors) {
        if (v->vr_gridtype >= GRID_POLAR && v->vr_gridtype <= GRID_SMITHGRID) {
            kind = v->vr_gridtype;
            break;
        }
    }
}

// Step 16.
void plot_style_from_vectors(const PlotRequest& request)
{
    // The first vector with a nonzero style decides for the whole graph.
    plot_settings.plottype = PLOT_LIN;
    for (const vec_record* v : request.vectors) {
        if (v->vr_plottype) {
            plot_settings.plottype = v->vr_plottype;
            return;
        }
    }
}

bool plot_is_pole_zero(const vec_record* v)
{
    return v->vr_type == SV_POLE || v->vr_type == SV_ZERO;
}

// Step 17.
bool plot_pole_zero_rule(PlotRequest* request)
{
    const bool poleZero = plot_is_pole_zero(request->vectors.front());
    for (const vec_record* v : request->vectors) {
        if (plot_is_pole_zero(v) != poleZero) {
            std::fputs("Error: plot must be either all pole-zero or contain no poles or zeros\n", cp_cur_err);
            return false;
        }
    }
    const int kind = plot_settings.gridtype;
    // With oneValue set, plot_ranges takes both the x and the y extent from the vector itself and
    // leaves its scale out.
    request->oneValue = poleZero || kind == GRID_POLAR || kind == GRID_SMITH || kind == GRID_SMITHGRID;
    return true;
}

// Step 19.
void plot_compress_all(PlotRequest* request)
{
    if (!plot_settings.hasIndices && !plot_settings.hasCompress)
        return;
    for (vec_record* v : request->vectors) {
        vec_compress(v);
        // A vector that is its own scale has just been compressed; a second pass would thin it
        // again.
        if (v->vr_scale == v)
            continue;
        // Several vectors can share one scale. Thinning it in place would repeat for each of them,
        // so each gets its own compressed copy.
        vec_record* scale = vec_copy(v->vr_scale);
        vec_new(scale);
        vec_compress(scale);
        v->vr_scale = scale;
    }
}

// Step 20: impedance to reflection coefficient, (z - 1) / (z + 1), on
// copies of stored vectors.
void plot_smith_transform(PlotRequest* request)
{
    // The reference lets the copy take the vector's place in the request, which keeps the stored
    // data unchanged.
    for (vec_record*& v : request->vectors) {
        if (v->vr_flags & VF_PERMANENT) {
            vec_record* copy = vec_copy(v);
            vec_new(copy);
            v = copy;
        }
        if (v->vr_flags & VF_REAL) {
            std::fprintf(cp_cur_err, "Warning: plotting real data \"%s\" on a smith grid\n", v->vr_name);
            for (int i = 0; i < v->vr_length; i++) {
                const double x = v->vr_real[i];
                // For example, 3 becomes (3 - 1) / (3 + 1) = 0.5, and 1 becomes 0.
                v->vr_real[i] = (x - 1) / (x + 1);
            }
            continue;
        }
        for (int i = 0; i < v->vr_length; i++) {
            const double a = v->vr_complex[i].real;
            const double b = v->vr_complex[i].imag;
            // Numerator and denominator are multiplied by the conjugate of z + 1, which makes the
            // divisor real. For z = 1 + 2i, d is 8 and the result is 0.5 + 0.5i.
            const double d = (a + 1) * (a + 1) + b * b;
            v->vr_complex[i] = ComplexValue { ((a + 1) * (a - 1) + b * b) / d, 2 * b / d };
        }
    }
}

} // namespace

// Vectors gather in a group until a "vs" gives the group its scale. In "v(1) v(2) vs v(3) v(4)",
// v(1) and v(2) are scaled by v(3), groupStart moves to 2, and v(4) keeps the scale it came with.
bool plot_collect_vectors(const WordListNode* words, PlotRequest* request)
{
    request->trees = ft_parse_wordlist(words, 0);
    if (!request->trees)
        return false;
    size_t groupStart = 0;
    for (expr_node* tree = request->trees; tree; tree = tree->en_next) {
        if (!plot_is_vs(tree)) {
            vec_record* value = ft_evaluate(tree);
            if (!value)
                return false;
            // One expression can yield several vectors, linked through vr_link.
            for (vec_record* v = value; v; v = v->vr_link)
                plot_append(request, v);
            continue;
        }
        if (request->vectors.size() == groupStart) {
            std::fputs("Error: misplaced vs arg\n", cp_cur_err);
            return false;
        }
        // Steps onto the scale's expression; the loop's own advance then moves past it, so the
        // scale is not plotted as a vector.
        tree = tree->en_next;
        if (!tree) {
            std::fputs("Error: missing vs arg\n", cp_cur_err);
            return false;
        }
        vec_record* scale = ft_evaluate(tree);
        if (!scale)
            return false;
        for (size_t i = groupStart; i < request->vectors.size(); i++)
            request->vectors[i]->vr_scale = scale;
        groupStart = request->vectors.size();
    }
    // From here on the vectors have at least one point, and the list returned with true is not
    // empty; plot_find_scales and plot_pole_zero_rule call front() on it.
    for (const vec_record* v : request->vectors) {
        if (v->vr_length < 1) {
            std::fprintf(cp_cur_err, "Error(plotit--plotit): %s: no such vector\n", v->vr_name);
            return false;
        }
    }
    return !request->vectors.empty();
}

bool plot_prepare_vectors(PlotRequest* request, const PlotKeywordResult& keywords)
{
    plot_split_families(request);
    plot_find_scales(request);
    if (!keywords.gridGiven)
        plot_grid_from_vectors(*request);
    // samep keeps the previous style, whereas the grid test above looks only at gridGiven.
    if (!keywords.styleGiven && !keywords.samep)
        plot_style_from_vectors(*request);
    if (!plot_pole_zero_rule(request))
        return false;
    // Single values are stretched to the length of their scale before compression, so the index
    // window and the factor cut both alike.
    for (vec_record* v : request->vectors) {
        if (v->vr_length == 1)
            vec_extend_to(v, v->vr_scale->vr_length);
    }
    plot_compress_all(request);
    // Only GRID_SMITH transforms the data; GRID_SMITHGRID leaves the values as they are.
    if (plot_settings.gridtype == GRID_SMITH)
        plot_smith_transform(request);
    return true;
}

vec_record* plot_chain(const PlotRequest& request)
{
    // Every link is rewritten, the last to null, so links left from evaluation or family splitting
    // do not survive.
    for (size_t i = 0; i < request.vectors.size(); i++)
        request.vectors[i]->vr_link = i + 1 < request.vectors.size() ? request.vectors[i + 1] : nullptr;
    return request.vectors.empty() ? nullptr : request.vectors.front();
}

void vec_extend_to(vec_record* v, int n)
{
    if (v->vr_length != 1 || n <= 1)
        return;
    if (v->vr_flags & VF_REAL) {
        // Saved first, because the reallocation may move the block.
        const double value = v->vr_real[0];
        v->vr_real = static_cast<double*>(mem_realloc(v->vr_real, static_cast<size_t>(n) * sizeof(double)));
        std::fill(v->vr_real, v->vr_real + n, value);
    } else {
        const ComplexValue value = v->vr_complex[0];
        v->vr_complex = static_cast<ComplexValue*>(
            mem_realloc(v->vr_complex, static_cast<size_t>(n) * sizeof(ComplexValue)));
        std::fill(v->vr_complex, v->vr_complex + n, value);
    }
    v->vr_length = v->vr_capacity = n;
    if (v->vr_numdims <= 1) {
        v->vr_numdims = 1;
        v->vr_dims[0] = n;
    }
}

namespace {

// Keeps the points first, first + step, ... below last.
void vec_keep(vec_record* v, int first, int last, int step)
{
    int kept = 0;
    // The write index never passes the read index, so copying forward in place loses no point. Ten
    // points with step 3 keep 0, 3, 6 and 9.
    for (int i = first; i < last; i += step, kept++) {
        if (v->vr_flags & VF_REAL)
            v->vr_real[kept] = v->vr_real[i];
        else
            v->vr_complex[kept] = v->vr_complex[i];
    }
    v->vr_length = kept;
    if (v->vr_numdims <= 1)
        v->vr_dims[0] = kept;
}

// A setting truncated to an integer, kept inside the int range.
int vec_setting_int(double value)
{
    // Converting a double outside the int range is undefined, so the value is clamped before the
    // cast.
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

} // namespace

void vec_compress(vec_record* v)
{
    const PlotSettings& s = plot_settings;
    if (s.hasIndices) {
        const int lo = vec_setting_int(s.indices[0]);
        const int hi = vec_setting_int(s.indices[1]);
        // A window that fails one of these tests, for instance by ending past the last point, is
        // skipped and the vector stays whole. The upper end is exclusive: 2 and 5 keep points 2, 3
        // and 4.
        if (hi >= lo && lo > 0 && lo < v->vr_length && hi > 1 && hi <= v->vr_length)
            vec_keep(v, lo, hi, 1);
    }
    if (s.hasCompress) {
        const int n = vec_setting_int(s.compress);
        // Works on the length left by the window: 100 points with window 10 to 50 become 40, and a
        // factor of 4 then leaves 10.
        if (n > 1 && n < v->vr_length)
            vec_keep(v, 0, v->vr_length, n);
    }
}
