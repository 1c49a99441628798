// Vector records: making, linking, copying, appending, freeing and
// collecting vectors, and the shape operations.
#include "frontend/vectors/vectors.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

size_t vec_point_bytes(const vec_record* vector)
{
    return (vector->vr_flags & VF_REAL) ? sizeof(double) : sizeof(ComplexValue);
}

// Room for at least one more point.
void vec_grow(vec_record* vector)
{
    // An array with a spare slot stays as it is. Otherwise the capacity doubles, with 16 as the
    // least: 0 and 5 become 16, 20 becomes 40, so long runs of appends seldom reallocate. The data
    // may move, so pointers into it do not survive an append.
    if (vector->vr_length < vector->vr_capacity)
        return;
    int capacity = std::max(16, vector->vr_capacity * 2);
    size_t bytes = static_cast<size_t>(capacity) * vec_point_bytes(vector);
    if (vector->vr_flags & VF_REAL)
        vector->vr_real = static_cast<double*>(mem_realloc(vector->vr_real, bytes));
    else
        vector->vr_complex = static_cast<ComplexValue*>(mem_realloc(vector->vr_complex, bytes));
    vector->vr_capacity = capacity;
}

// Ends an append once the value is stored, as the old length was its index. A one-dimensional
// vector keeps vr_dims[0] equal to its length; with more dimensions the shape is left as set.
void vec_after_append(vec_record* vector)
{
    vector->vr_length++;
    if (vector->vr_numdims <= 1) {
        vector->vr_numdims = 1;
        vector->vr_dims[0] = vector->vr_length;
    }
}

// A new vector of the same attributes as the model and `length` empty
// points (data left for the caller to fill).
vec_record* vec_like(const vec_record* model, const char* name, int length)
{
    // The name and data arrays are the new vector's own, while vr_scale points to the same scale
    // as the model's. The flags are taken whole, so VF_PERMANENT carries over. The plot is left to
    // the caller.
    auto* v = static_cast<vec_record*>(mem_alloc(sizeof(vec_record)));
    v->vr_name = txt_clone(name);
    v->vr_type = model->vr_type;
    v->vr_flags = model->vr_flags;
    v->vr_min = model->vr_min;
    v->vr_max = model->vr_max;
    v->vr_gridtype = model->vr_gridtype;
    v->vr_plottype = model->vr_plottype;
    v->vr_scale = model->vr_scale;
    v->vr_length = length;
    v->vr_capacity = length;
    if (length > 0) {
        if (v->vr_flags & VF_REAL)
            v->vr_real = mem_alloc_array<double>(static_cast<size_t>(length));
        else
            v->vr_complex = mem_alloc_array<ComplexValue>(static_cast<size_t>(length));
    }
    v->vr_numdims = 1;
    v->vr_dims[0] = length;
    return v;
}

} // namespace

// Gives a vector without points or plot: the first append allocates the data, and vec_new assigns
// the plot. A null name becomes an empty text, because vec_free ignores a vector whose name is
// null.
vec_record* vec_alloc(const char* name, int type, bool complex)
{
    auto* v = static_cast<vec_record*>(mem_alloc(sizeof(vec_record)));
    v->vr_name = txt_clone(name ? name : "");
    v->vr_type = type;
    v->vr_flags = complex ? VF_COMPLEX : VF_REAL;
    v->vr_numdims = 1;
    return v;
}

// Files the vector in its plot, or in the current one if it has none. A current plot is required
// even when the vector names its own.
void vec_new(vec_record* vector)
{
    if (!plot_cur) {
        std::fputs("vec_new: Internal Error: no cur plot\n", cp_cur_err);
        return;
    }
    // The first permanent vector becomes the scale of a current plot that has none; temporaries do
    // not qualify.
    if ((vector->vr_flags & VF_PERMANENT) && !plot_cur->pl_scalevec)
        plot_cur->pl_scalevec = vector;
    if (!vector->vr_plot)
        vector->vr_plot = plot_cur;
    if (vector->vr_numdims < 1) {
        vector->vr_numdims = 1;
        vector->vr_dims[0] = vector->vr_length;
    }
    // Insertion is at the front, so pl_dvecs runs from newest to oldest and loops already under
    // way do not meet the new vector.
    vector->vr_next = vector->vr_plot->pl_dvecs;
    vector->vr_plot->pl_dvecs = vector;
}

// Copies name and data, so either vector can be freed without the other; vr_scale still points to
// the same scale. The copy names the original's plot but is not in its list until vec_new is
// called.
vec_record* vec_copy(const vec_record* vector)
{
    if (!vector)
        return nullptr;
    auto* v = static_cast<vec_record*>(mem_alloc(sizeof(vec_record)));
    v->vr_name = txt_clone(vector->vr_name ? vector->vr_name : "");
    v->vr_type = vector->vr_type;
    // Without VF_PERMANENT the copy is a temporary: name lookups pass over it and vec_gc frees it.
    v->vr_flags = static_cast<uint16_t>(vector->vr_flags & ~VF_PERMANENT);
    size_t count = static_cast<size_t>(std::max(0, vector->vr_length));
    if (count) {
        if (vector->vr_flags & VF_REAL) {
            v->vr_real = mem_alloc_array<double>(count);
            std::memcpy(v->vr_real, vector->vr_real, count * sizeof(double));
        } else {
            v->vr_complex = mem_alloc_array<ComplexValue>(count);
            std::memcpy(v->vr_complex, vector->vr_complex, count * sizeof(ComplexValue));
        }
    }
    // The array was allocated for exactly count points, so the next append has to grow it.
    v->vr_capacity = static_cast<int>(count);
    v->vr_min = vector->vr_min;
    v->vr_max = vector->vr_max;
    v->vr_gridtype = vector->vr_gridtype;
    v->vr_plottype = vector->vr_plottype;
    v->vr_length = vector->vr_length;
    v->vr_listed = vector->vr_listed;
    v->vr_color = vector->vr_color;
    v->vr_numdims = vector->vr_numdims;
    std::memcpy(v->vr_dims, vector->vr_dims, sizeof v->vr_dims);
    v->vr_plot = vector->vr_plot;
    v->vr_scale = vector->vr_scale;
    return v;
}

// Unlinks the vector from its plot and releases it with its name and data. Null is accepted. A
// vector that names a plot but is not in its list is reported and still released.
void vec_free(vec_record* vector)
{
    if (!vector || !vector->vr_name)
        return;
    if (plot_record* plot = vector->vr_plot) {
        // link points at the pointer that leads to the vector, so removing the first one needs no
        // special case.
        vec_record** link = &plot->pl_dvecs;
        while (*link && *link != vector)
            link = &(*link)->vr_next;
        if (!*link) {
            std::fprintf(cp_cur_err, "vec_free: Internal Error: %s not in plot\n", vector->vr_name);
        } else {
            *link = vector->vr_next;
            // This follows the unlinking, so pl_dvecs no longer leads to the freed vector. The
            // newest remaining vector becomes the scale, or null if the list is empty.
            if (plot->pl_scalevec == vector)
                plot->pl_scalevec = plot->pl_dvecs;
        }
    }
    mem_release(vector->vr_name);
    mem_release(vector->vr_real);
    mem_release(vector->vr_complex);
    mem_release(vector);
}

// Ends the life of temporaries in all plots and dissolves the result chains. Pointers to
// temporaries, and chains from vec_get, must not be used after it.
void vec_gc()
{
    for (plot_record* plot = plot_first; plot; plot = plot->pl_link) {
        vec_record* v = plot->pl_dvecs;
        while (v) {
            // Read first, because vec_free releases v together with its vr_next.
            vec_record* next = v->vr_next;
            if (!(v->vr_flags & VF_PERMANENT)) {
                if (ft_debug_vecdb)
                    std::fprintf(cp_cur_err, "vec_gc: throwing away %s.%s\n", plot->pl_id, v->vr_name);
                vec_free(v);
            }
            v = next;
        }
    }
    // Survivors may still link to vectors just freed. Clearing the links also matters to the next
    // lookup, where VecChain::add takes a non-null vr_link as a sign of use and would make
    // needless copies.
    for (plot_record* plot = plot_first; plot; plot = plot->pl_link) {
        for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next)
            v->vr_link = nullptr;
    }
}

// Removes by demotion: the first permanent match loses VF_PERMANENT, so vec_lookup no longer finds
// it in the plot, but its memory stays valid until vec_gc runs.
void vec_remove(const char* name)
{
    if (!plot_cur)
        return;
    for (vec_record* v = plot_cur->pl_dvecs; v; v = v->vr_next) {
        if ((v->vr_flags & VF_PERMANENT) && txt_equal_nocase(v->vr_name, name)) {
            v->vr_flags = static_cast<uint16_t>(v->vr_flags & ~VF_PERMANENT);
            cp_kw_remove(CC_VECTOR, v->vr_name);
            return;
        }
    }
}

// Drops the prefix if it is the id of the vector's own plot, then lowers the case and trims white
// space: in plot tran1, tran1.V(Out) gives v(out), while x1.out stays whole. The caller releases
// the result.
char* vec_short_name(const vec_record* vector)
{
    std::string name = vector->vr_name ? vector->vr_name : "";
    size_t dot = name.find('.');
    if (dot != std::string::npos && vector->vr_plot && vector->vr_plot->pl_id
        && txt_equal_nocase(name.substr(0, dot).c_str(), vector->vr_plot->pl_id))
        name.erase(0, dot + 1);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t first = name.find_first_not_of(" \t\n\r\f\v");
    size_t last = name.find_last_not_of(" \t\n\r\f\v");
    name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    return txt_clone(name.c_str());
}

// Equal means same plot and same short name; the data is not compared. Null equals nothing, not
// even another null.
bool vec_eq(const vec_record* a, const vec_record* b)
{
    if (!a || !b || a->vr_plot != b->vr_plot)
        return false;
    char* x = vec_short_name(a);
    char* y = vec_short_name(b);
    bool equal = std::strcmp(x, y) == 0;
    mem_release(x);
    mem_release(y);
    return equal;
}

void vec_append_real(vec_record* vector, double value)
{
    // Growing comes first because it may move the array. A real value goes into a complex vector
    // with imaginary part 0.
    vec_grow(vector);
    if (vector->vr_flags & VF_REAL)
        vector->vr_real[vector->vr_length] = value;
    else
        vector->vr_complex[vector->vr_length] = ComplexValue { value, 0.0 };
    vec_after_append(vector);
}

void vec_append_complex(vec_record* vector, double real, double imag)
{
    vec_grow(vector);
    // A real vector keeps the real part and drops the imaginary one.
    if (vector->vr_flags & VF_REAL)
        vector->vr_real[vector->vr_length] = real;
    else
        vector->vr_complex[vector->vr_length] = ComplexValue { real, imag };
    vec_after_append(vector);
}

// An index outside the vector reads as 0.0, and a complex point gives its real part.
double vec_real_at(const vec_record* vector, int i)
{
    if (i < 0 || i >= vector->vr_length)
        return 0.0;
    return (vector->vr_flags & VF_REAL) ? vector->vr_real[i] : vector->vr_complex[i].real;
}

// Swaps the last two dimensions. For 2 rows of 3 columns, the points 1 2 3 4 5 6 become 1 4 2 5 3
// 6. Vectors with fewer than two dimensions or at most one point stay as they are.
void vec_transpose(vec_record* vector)
{
    if (vector->vr_numdims < 2 || vector->vr_length <= 1)
        return;
    int rows = vector->vr_dims[vector->vr_numdims - 2];
    int columns = vector->vr_dims[vector->vr_numdims - 1];
    int block = rows * columns;
    if (block <= 0)
        return;
    vector->vr_dims[vector->vr_numdims - 2] = columns;
    vector->vr_dims[vector->vr_numdims - 1] = rows;
    // Outer dimensions are treated as a row of matrices, each transposed by itself: dimensions 2,
    // 2, 3 with 12 points give two blocks of 6.
    int blocks = vector->vr_length / block;
    size_t count = static_cast<size_t>(vector->vr_length);
    if (vector->vr_flags & VF_REAL) {
        double* data = mem_alloc_array<double>(count);
        for (int b = 0; b < blocks; b++)
            for (int r = 0; r < rows; r++)
                for (int c = 0; c < columns; c++)
                    data[b * block + c * rows + r] = vector->vr_real[b * block + r * columns + c];
        mem_release(vector->vr_real);
        vector->vr_real = data;
    } else {
        auto* data = mem_alloc_array<ComplexValue>(count);
        for (int b = 0; b < blocks; b++)
            for (int r = 0; r < rows; r++)
                for (int c = 0; c < columns; c++)
                    data[b * block + c * rows + r] = vector->vr_complex[b * block + r * columns + c];
        mem_release(vector->vr_complex);
        vector->vr_complex = data;
    }
    // The new array holds exactly vr_length points; a larger old capacity would let vec_grow skip
    // a needed reallocation.
    vector->vr_capacity = vector->vr_length;
}

// Cuts a vector into one-dimensional members along its last dimension and chains them through
// vr_link. Dimensions 2, 3, 4 give 6 members of 4 points, named from [0][0] to [1][2]. The source
// is left unchanged; a vector of fewer than two dimensions is returned itself.
vec_record* vec_split_family(vec_record* vector)
{
    if (vector->vr_numdims < 2)
        return vector;
    int outer = vector->vr_numdims - 1;
    int last = vector->vr_dims[outer];
    // A zero among the outer dimensions makes the product 0, so no member is made and the result
    // is null.
    int members = 1;
    for (int d = 0; d < outer; d++)
        members *= vector->vr_dims[d];
    vec_record* head = nullptr;
    vec_record** tail = &head;
    int index[VEC_MAXDIMS] = {};
    for (int m = 0; m < members; m++) {
        std::string name = vector->vr_name;
        for (int d = 0; d < outer; d++) {
            char part[16];
            std::snprintf(part, sizeof part, "[%d]", index[d]);
            name += part;
        }
        vec_record* member = vec_like(vector, name.c_str(), last);
        // Members lie one after another in the data: with 4 points each, member 4 of a 2 by 3
        // family starts at point 16 and is named [1][1]. The loop below also stops at the end of
        // the source data.
        int start = m * last;
        for (int i = 0; i < last && start + i < vector->vr_length; i++) {
            if (vector->vr_flags & VF_REAL)
                member->vr_real[i] = vector->vr_real[start + i];
            else
                member->vr_complex[i] = vector->vr_complex[start + i];
        }
        member->vr_plot = plot_cur;
        // Members take over the source's flags, so those of a permanent vector are permanent too
        // and outlive vec_gc.
        vec_new(member);
        *tail = member;
        tail = &member->vr_link;
        // The next index combination, the last index fastest.
        for (int d = outer - 1; d >= 0; d--) {
            // Counts like an odometer: for 2 by 3, [0][2] passes its limit, falls back to 0 and
            // carries, giving [1][0]. This must stay in step with m, which selects the data.
            if (++index[d] < vector->vr_dims[d])
                break;
            index[d] = 0;
        }
    }
    return head;
}
