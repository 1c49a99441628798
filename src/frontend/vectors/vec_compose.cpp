// The compose command: a new permanent vector of the current plot, either an
// evenly spaced sequence described by parameters (start, stop, step, lin),
// or the values of expressions laid out in blocks of a common shape.
//
// Sequence, in this order: a step of 0 is refused; start above stop makes a
// descending sequence from start; at most one kind (lin, log, dec, gauss,
// random) may be given, and without one start, stop and step must all be
// given, N = floor((stop - start) / |step| + 1) (with a small allowance for
// rounding) and the step is kept. With lin = N, a missing start, stop or
// step follows from the others. log, dec, gauss and random are refused.
#include "frontend/vectors/vec_commands.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum compose_param : int {
    COMPOSE_START,
    COMPOSE_STOP,
    COMPOSE_STEP,
    COMPOSE_LIN,
    COMPOSE_LOG,
    COMPOSE_DEC,
    COMPOSE_GAUSS,
    COMPOSE_RANDOM,
    COMPOSE_CENTER,
    COMPOSE_SPAN,
    COMPOSE_MEAN,
    COMPOSE_SD,
    COMPOSE_POOL,
    COMPOSE_PARAM_COUNT,
};

// The parameter names, by compose_param.
const char* const compose_param_names[] = {
    "start", "stop", "step", "lin", "log", "dec", "gauss", "random", "center", "span", "mean", "sd", "pool",
};
static_assert(sizeof compose_param_names / sizeof compose_param_names[0] == COMPOSE_PARAM_COUNT);

// The sequence kinds, at most one of which may be given.
const compose_param compose_kinds[] = { COMPOSE_LIN, COMPOSE_LOG, COMPOSE_DEC, COMPOSE_GAUSS, COMPOSE_RANDOM };

struct compose_params {
    bool given[COMPOSE_PARAM_COUNT] = {};
    double value[COMPOSE_PARAM_COUNT] = {};
    std::string text[COMPOSE_PARAM_COUNT];
};

// The most points a vector can hold.
constexpr double COMPOSE_MAX_POINTS = 2147483647.0;

const char* compose_word(const WordListNode* w)
{
    return w && w->word ? w->word : "";
}

int compose_param_of(const std::string& name)
{
    for (int i = 0; i < COMPOSE_PARAM_COUNT; i++) {
        if (txt_equal_nocase(name.c_str(), compose_param_names[i]))
            return i;
    }
    return -1;
}

// Reads name=value, name= value, name =value and name = value. False after
// "bad syntax" or "bad parm".
bool compose_read_params(const WordListNode* w, compose_params* p)
{
    while (w) {
        std::string word = compose_word(w);
        w = w->next;
        std::string name;
        std::string value;
        size_t equals = word.find('=');
        if (equals == std::string::npos) {
            if (!w || compose_word(w)[0] != '=') {
                std::fputs("Error: bad syntax\n", cp_cur_err);
                return false;
            }
            name = word;
            value = std::string(compose_word(w)).substr(1);
            w = w->next;
        } else {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        if (value.empty()) {
            if (!w) {
                std::fputs("Error: bad syntax\n", cp_cur_err);
                return false;
            }
            value = compose_word(w);
            w = w->next;
        }
        int param = compose_param_of(name);
        if (param < 0)
            continue;
        p->given[param] = true;
        p->text[param] = value;
        if (param == COMPOSE_POOL)
            continue;
        const char* cursor = value.c_str();
        const double* number = numparse(&cursor);
        if (!number) {
            std::fprintf(cp_cur_err, "Error: bad parm %s = %s\n", name.c_str(), value.c_str());
            return false;
        }
        p->value[param] = *number;
    }
    return true;
}

// Makes the new permanent one-dimensional vector of the current plot from
// its data (taken over).
void compose_make(const char* name, double* real, ComplexValue* complex, int length)
{
    vec_record* v = vec_alloc(name, SV_NOTYPE, complex != nullptr);
    v->vr_real = real;
    v->vr_complex = complex;
    v->vr_length = length;
    v->vr_capacity = length;
    v->vr_dims[0] = length;
    v->vr_flags |= VF_PERMANENT;
    vec_new(v);
    if (!v->vr_plot) {
        vec_free(v);
        return;
    }
    cp_kw_add_class_word(CC_VECTOR, v->vr_name);
}

bool compose_count_fits(double n)
{
    if (n > COMPOSE_MAX_POINTS) {
        std::fputs("Error: compose: too many points\n", cp_cur_err);
        return false;
    }
    return true;
}

// The number of points and the missing start, stop and step with lin.
// False after a message.
bool compose_lin(compose_params* p, bool descending, int* count)
{
    double n = std::trunc(p->value[COMPOSE_LIN]);
    if (!(n >= 0.0)) {
        std::fprintf(cp_cur_err, "Error: bad parm lin = %s\n", p->text[COMPOSE_LIN].c_str());
        return false;
    }
    if (!compose_count_fits(n))
        return false;
    *count = static_cast<int>(n);
    double& start = p->value[COMPOSE_START];
    double& stop = p->value[COMPOSE_STOP];
    double& step = p->value[COMPOSE_STEP];
    if (!p->given[COMPOSE_START]) {
        if (p->given[COMPOSE_STOP])
            start = p->given[COMPOSE_STEP] ? stop - n * step : stop - n;
        else
            start = 0.0;
    }
    if (!p->given[COMPOSE_STOP])
        stop = p->given[COMPOSE_STEP] ? start + n * step : start + n;
    if (!p->given[COMPOSE_STEP]) {
        step = (stop - start) / n;
    } else if (p->given[COMPOSE_START] && p->given[COMPOSE_STOP]) {
        double should = (stop - start) / n;
        if (descending)
            should = -should;
        if (step != should)
            std::fprintf(cp_cur_err, "Warning: bad step -- should be %g\n", should);
        step = (stop - start) / n;
    }
    return true;
}

void compose_sequence(const char* name, const WordListNode* words)
{
    compose_params p;
    if (!compose_read_params(words, &p))
        return;
    double& start = p.value[COMPOSE_START];
    double& stop = p.value[COMPOSE_STOP];
    double& step = p.value[COMPOSE_STEP];
    // 3. A zero step.
    if (p.given[COMPOSE_STEP] && step == 0.0) {
        std::fputs("Error: step cannot = 0.0\n", cp_cur_err);
        return;
    }
    // 4. A descending sequence runs from the greater value, the given start.
    bool descending = p.given[COMPOSE_START] && p.given[COMPOSE_STOP] && start > stop;
    if (descending)
        std::swap(start, stop);
    // 5-6. The kind.
    int kinds = 0;
    int kind = -1;
    for (compose_param k : compose_kinds) {
        if (p.given[k]) {
            kinds++;
            kind = k;
        }
    }
    if (kinds > 1) {
        std::fputs("Error: can have at most one of (lin, log, dec, random, gauss)\n", cp_cur_err);
        return;
    }
    int count = 0;
    if (kinds == 0) {
        if (!p.given[COMPOSE_START] || !p.given[COMPOSE_STOP] || !p.given[COMPOSE_STEP]) {
            std::fputs("Error: either one of (lin, log, dec, random, gauss) must be given, or all\n", cp_cur_err);
            std::fputs("\tof (start, stop, and step) must be given.\n", cp_cur_err);
            return;
        }
        // The given step is kept; the allowance lets 0 to 0.3 by 0.1 reach
        // its fourth point despite rounding.
        step = std::fabs(step);
        double n = std::floor((stop - start) / step + 1.0 + 1e-9);
        if (!compose_count_fits(n))
            return;
        count = static_cast<int>(n);
    } else if (kind != COMPOSE_LIN) {
        std::fprintf(cp_cur_err, "Error: compose: %s is not supported\n", compose_param_names[kind]);
        return;
    } else if (!compose_lin(&p, descending, &count)) {
        return;
    }
    // 8. The values, each one step from the first.
    auto* data = mem_alloc_array<double>(static_cast<size_t>(count > 0 ? count : 1));
    for (int i = 0; i < count; i++)
        data[i] = descending ? stop - i * step : start + i * step;
    compose_make(name, data, nullptr, count);
}

// The dimensionality of a value: its dimension count from 2 on, else 1 for
// several points and 0 for one.
int compose_dimensionality(const vec_record* v)
{
    if (v->vr_numdims >= 2)
        return v->vr_numdims;
    return v->vr_length > 1 ? 1 : 0;
}

// The sizes of a value's dimensions (its length for fewer than two).
std::vector<int> compose_sizes(const vec_record* v, int dimensionality)
{
    if (dimensionality < 2)
        return { v->vr_length };
    return std::vector<int>(v->vr_dims, v->vr_dims + dimensionality);
}

// Each value fills a block of the greatest sizes: point i goes to the
// position with its own indices, counted row-major in the block.
void compose_from_values(const char* name, const WordListNode* words)
{
    expr_node* trees = ft_parse_wordlist(words, 0);
    if (!trees)
        return;
    std::vector<vec_record*> values;
    if (!vec_values_of(trees, &values)) {
        expr_node_free(trees);
        return;
    }
    int dims = compose_dimensionality(values.front());
    if (dims == VEC_MAXDIMS) {
        std::fprintf(cp_cur_err, "Error: max dimensionality is %d\n", VEC_MAXDIMS);
        expr_node_free(trees);
        return;
    }
    std::vector<int> block(static_cast<size_t>(dims), 0);
    bool complex = false;
    for (const vec_record* v : values) {
        if (compose_dimensionality(v) != dims) {
            std::fputs("Error: all vectors must be of the same dimensionality\n", cp_cur_err);
            expr_node_free(trees);
            return;
        }
        std::vector<int> sizes = compose_sizes(v, dims);
        for (int d = 0; d < dims; d++)
            block[static_cast<size_t>(d)] = std::max(block[static_cast<size_t>(d)], sizes[static_cast<size_t>(d)]);
        complex = complex || !(v->vr_flags & VF_REAL);
    }
    double blockSize = 1.0;
    for (int size : block)
        blockSize *= size;
    if (!compose_count_fits(blockSize * static_cast<double>(values.size()))) {
        expr_node_free(trees);
        return;
    }
    long long m = static_cast<long long>(blockSize);
    int total = static_cast<int>(m * static_cast<long long>(values.size()));
    size_t room = static_cast<size_t>(total > 0 ? total : 1);
    double* real = complex ? nullptr : mem_alloc_array<double>(room);
    ComplexValue* cx = complex ? mem_alloc_array<ComplexValue>(room) : nullptr;
    for (size_t j = 0; j < values.size(); j++) {
        const vec_record* v = values[j];
        std::vector<int> sizes = compose_sizes(v, dims);
        for (int i = 0; i < v->vr_length; i++) {
            // The point's indices in its own shape, then its place in the
            // block; a point past its own shape has none.
            long long position = 0;
            long long rest = i;
            long long stride = 1;
            bool inside = true;
            for (int d = dims - 1; d >= 0; d--) {
                long long size = sizes[static_cast<size_t>(d)];
                long long index = size > 0 ? rest % size : 0;
                rest = size > 0 ? rest / size : 0;
                if (d == 0 && rest > 0)
                    inside = false;
                position += index * stride;
                stride *= block[static_cast<size_t>(d)];
            }
            if (!inside || position >= m)
                continue;
            long long at = static_cast<long long>(j) * m + position;
            ComplexValue z = (v->vr_flags & VF_REAL) ? ComplexValue { v->vr_real[i], 0.0 } : v->vr_complex[i];
            if (complex)
                cx[at] = z;
            else
                real[at] = z.real;
        }
    }
    expr_node_free(trees);
    compose_make(name, real, cx, total);
}

} // namespace

void com_compose(WordListNode* words)
{
    if (!words)
        return;
    // 1. The vector of the name goes after the command, whatever follows.
    char* name = cp_strip_quotes(compose_word(words));
    vec_remove(name);
    if (words->next && std::strcmp(compose_word(words->next), "values") == 0)
        compose_from_values(name, words->next->next);
    else
        compose_sequence(name, words->next);
    mem_release(name);
}
