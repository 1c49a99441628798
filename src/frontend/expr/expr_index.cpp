// Selecting parts of a vector: x[i] and x[lo, hi] pick blocks of the first
// dimension by position; x[[lo, hi]] picks the points whose scale value
// lies in a closed range. A reversed pair gives the selection in reverse.
#include "frontend/expr/expr.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Points live in vr_real when VF_REAL is set and in vr_complex otherwise. The choice between the
// two arrays in op_ind, op_range and their helpers rests on this test.
bool index_is_complex(const vec_record* v)
{
    return !(v->vr_flags & VF_REAL);
}

// A node with en_value set, or a value marked VF_PERMANENT, means the vector must outlive this
// operator, so only other results are freed. Null operands are skipped, which lets the failure
// exits call it too.
void index_free_computed(expr_node* node, vec_record* value)
{
    if (value && node && !node->en_value && !(value->vr_flags & VF_PERMANENT))
        vec_free(value);
}

// A result vector with x's attributes and room for `length` points.
vec_record* index_result(const vec_record* x, const std::string& name, int length)
{
    auto* v = static_cast<vec_record*>(mem_alloc(sizeof(vec_record)));
    v->vr_name = txt_clone(name.c_str());
    v->vr_type = x->vr_type;
    // With VF_PERMANENT cleared, the result counts as a temporary that index_free_computed may
    // free when it becomes an operand in turn.
    v->vr_flags = static_cast<uint16_t>(x->vr_flags & ~VF_PERMANENT);
    v->vr_color = x->vr_color;
    v->vr_gridtype = x->vr_gridtype;
    v->vr_plottype = x->vr_plottype;
    v->vr_length = length;
    v->vr_capacity = length;
    // An empty selection, which op_range can produce, still gets an array of one element.
    size_t n = static_cast<size_t>(length > 0 ? length : 1);
    if (index_is_complex(x))
        v->vr_complex = mem_alloc_array<ComplexValue>(n);
    else
        v->vr_real = mem_alloc_array<double>(n);
    return v;
}

// Both vectors must be of the same kind, which holds because index_result copies the flags.
// Neither position is checked here.
void index_copy_point(vec_record* to, int toIndex, const vec_record* from, int fromIndex)
{
    if (index_is_complex(from))
        to->vr_complex[toIndex] = from->vr_complex[fromIndex];
    else
        to->vr_real[toIndex] = from->vr_real[fromIndex];
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2. Large values are clamped first, because casting a
// double outside the int range is undefined.
int index_round(double value)
{
    double r = std::floor(value + 0.5);
    if (r > 2147483647.0)
        return 2147483647;
    if (r < -2147483647.0)
        return -2147483647;
    return static_cast<int>(r);
}

} // namespace

// Treats x as vr_dims[0] consecutive blocks, turns the index into a clamped block range and copies
// those blocks into a new registered vector. Returns null, with the operands released, when either
// evaluation fails or a shape check does not hold.
vec_record* op_ind(expr_node* vectorTree, expr_node* indexTree)
{
    vec_record* x = ft_evaluate(vectorTree);
    vec_record* index = ft_evaluate(indexTree);
    // The returns below go through done, so it must come after the last use of x and index,
    // including their names in messages.
    auto done = [&](vec_record* result) {
        index_free_computed(vectorTree, x);
        index_free_computed(indexTree, index);
        return result;
    };
    if (!x || !index)
        return done(nullptr);
    // The shape is written into x itself, so that vr_dims[0] can be relied on below for a plain
    // vector.
    if (x->vr_numdims < 2) {
        x->vr_numdims = 1;
        x->vr_dims[0] = x->vr_length;
        if (x->vr_length <= 1) {
            std::fprintf(cp_cur_err, "Error: nostrchring on a scalar (%s)\n", x->vr_name);
            return done(nullptr);
        }
    } else {
        // The product is kept in long long so that large dimensions do not wrap in int. A mismatch
        // with vr_length would make the block copy address the wrong points.
        long long product = 1;
        for (int d = 0; d < x->vr_numdims; d++)
            product *= x->vr_dims[d];
        if (product != x->vr_length) {
            std::fprintf(cp_cur_err, "op_ind: Internal Error: len %d should be %lld\n", x->vr_length, product);
            return done(nullptr);
        }
    }
    if (index->vr_length != 1) {
        std::fprintf(cp_cur_err, "Error:strchr %s is not of length 1\n", index->vr_name);
        return done(nullptr);
    }
    int n = x->vr_dims[0];
    if (n <= 0)
        return done(nullptr);
    // With dimensions 3 by 4 and 12 points, n is 3 and blockSize is 4, so x[1] copies points 4 to
    // 7. A plain vector has blocks of one point.
    int blockSize = x->vr_length / n;
    // A complex index is a pair: cx_comma turns the reals 2 and 4 into (2, 4), read here as lower
    // 2 and upper 4.
    bool range = index_is_complex(index);
    int lower;
    int upper;
    bool reversed = false;
    if (range) {
        lower = index_round(index->vr_complex[0].real);
        upper = index_round(index->vr_complex[0].imag);
        if (upper < lower) {
            std::swap(lower, upper);
            reversed = true;
        }
    } else {
        lower = upper = index_round(index->vr_real[0]);
    }
    // Limits outside 0 to n - 1 are moved to the nearest end with a warning, not refused. For n =
    // 5, x[7, 9] becomes 4 to 4 and selects the last block.
    if (upper < 0) {
        std::fprintf(cp_cur_err, "Warning: upper limit %d should be 0\n", upper);
        upper = 0;
    }
    if (upper >= n) {
        std::fprintf(cp_cur_err, "Warning: upper limit %d should be %d\n", upper, n - 1);
        upper = n - 1;
    }
    if (lower < 0) {
        std::fprintf(cp_cur_err, "Warning: lower limit %d should be 0\n", lower);
        lower = 0;
    }
    if (lower >= n) {
        std::fprintf(cp_cur_err, "Warning: lower limit %d should be %d\n", lower, n - 1);
        lower = n - 1;
    }
    if (lower > upper)
        lower = upper;

    int blocks = upper - lower + 1;
    int length = blocks * blockSize;
    vec_record* result = index_result(x, std::string(x->vr_name) + "[" + index->vr_name + "]", length);
    // Only a range of several blocks keeps the first dimension: on a 3 by 4 vector x[0, 1] is 2 by
    // 4, while x[1, 1] has the shape of x[1], 4 points.
    if (range && blocks > 1) {
        result->vr_numdims = x->vr_numdims;
        std::memcpy(result->vr_dims, x->vr_dims, sizeof result->vr_dims);
        result->vr_dims[0] = blocks;
    } else if (x->vr_numdims > 1) {
        // One block: the dimensions without the first.
        result->vr_numdims = x->vr_numdims - 1;
        for (int d = 1; d < x->vr_numdims; d++)
            result->vr_dims[d - 1] = x->vr_dims[d];
    } else {
        result->vr_numdims = 1;
        result->vr_dims[0] = length;
    }
    for (int b = 0; b < blocks; b++) {
        // Reversal changes the order of the blocks, not of the points inside them: on a 3 by 4
        // vector x[2, 0] gives points 8 to 11, 4 to 7, then 0 to 3.
        int block = reversed ? upper - b : lower + b;
        for (int k = 0; k < blockSize; k++)
            index_copy_point(result, b * blockSize + k, x, block * blockSize + k);
    }
    vec_new(result);
    return done(result);
}

// Selects by comparing scale values, in one pass to count the matches and a second to copy them.
// The result is one-dimensional whatever the shape of x, and may be empty.
vec_record* op_range(expr_node* vectorTree, expr_node* rangeTree)
{
    vec_record* x = ft_evaluate(vectorTree);
    vec_record* range = ft_evaluate(rangeTree);
    auto done = [&](vec_record* result) {
        index_free_computed(vectorTree, x);
        index_free_computed(rangeTree, range);
        return result;
    };
    if (!x || !range)
        return done(nullptr);
    // The vector's own scale takes precedence over the default scale of its plot.
    const vec_record* scale = x->vr_scale;
    if (!scale && x->vr_plot)
        scale = x->vr_plot->pl_scalevec;
    if (!scale) {
        std::fprintf(cp_cur_err, "Error: no scale for vector %s\n", x->vr_name);
        return done(nullptr);
    }
    if (range->vr_length != 1) {
        std::fputs("Error: strange range specification\n", cp_cur_err);
        return done(nullptr);
    }
    double low;
    double high;
    bool reversed = false;
    if (index_is_complex(range)) {
        low = range->vr_complex[0].real;
        high = range->vr_complex[0].imag;
        if (high < low) {
            std::swap(low, high);
            reversed = true;
        }
    } else {
        // A single value selects only points whose scale equals it exactly, with no tolerance.
        low = high = range->vr_real[0];
    }
    // Only the points present in both the vector and its scale count.
    int points = x->vr_length < scale->vr_length ? x->vr_length : scale->vr_length;
    auto inside = [&](int i) {
        double s = vec_real_at(scale, i);
        return s >= low && s <= high;
    };
    int count = 0;
    for (int i = 0; i < points; i++)
        count += inside(i) ? 1 : 0;
    vec_record* result = index_result(x, std::string(x->vr_name) + "[[" + range->vr_name + "]]", count);
    result->vr_scale = const_cast<vec_record*>(scale);
    int selected = 0;
    for (int k = 0; k < points; k++) {
        // Reversal goes by position, not by scale value. With scale 0, 1, 2, 3 and the pair (3,
        // 1), the limits become 1 and 3 and points 3, 2, 1 are copied in that order.
        int i = reversed ? points - 1 - k : k;
        if (inside(i) && selected < count)
            index_copy_point(result, selected++, x, i);
    }
    if (selected != count)
        std::fputs("Error: something funny..\n", cp_cur_err);
    result->vr_numdims = 1;
    result->vr_dims[0] = count;
    vec_new(result);
    return done(result);
}
