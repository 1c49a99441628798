// The built-in functions that use the scales of the plots: interpolate
// (onto the current plot's scale), deriv (against the argument's scale, by
// sliding polynomial fits) and group_delay (-d(phase)/d(omega)).
#include "frontend/expr/expr_functions.h"

#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<double> scale_values(const vec_record* scale)
{
    std::vector<double> values(static_cast<size_t>(scale->vr_length));
    for (int i = 0; i < scale->vr_length; i++)
        values[static_cast<size_t>(i)] = vec_real_at(scale, i);
    return values;
}

// The direction of the first step must be the direction of every step (a
// step of zero counts as "not greater").
bool scale_monotonic(const std::vector<double>& s)
{
    if (s.size() < 2)
        return true;
    bool rising = s[1] > s[0];
    for (size_t i = 1; i < s.size(); i++) {
        if ((s[i] > s[i - 1]) != rising)
            return false;
    }
    return true;
}

int scale_int_variable(const char* name, int fallback)
{
    int value = 0;
    return cp_getvar(name, CP_INT, &value) ? value : fallback;
}

// The derivative of one real data set of `length` points over the
// abscissae, group by group (see cx_deriv).
void scale_derivative(const double* y, const std::vector<double>& x, int length, int groupSize, int degree,
                      double* out)
{
    int n = degree;
    std::vector<double> scratch(static_cast<size_t>((n + 1) * (n + 2)));
    std::vector<double> coefficients(static_cast<size_t>(n + 1), 0.0);
    std::vector<double> wx(static_cast<size_t>(n + 1));
    std::vector<double> wy(static_cast<size_t>(n + 1));
    auto abscissa = [&](int i) { return i < static_cast<int>(x.size()) ? x[static_cast<size_t>(i)] : 0.0; };
    if (groupSize < 1)
        groupSize = length;
    for (int k = 0; k < length; k += groupSize) {
        int g = groupSize < length - k ? groupSize : length - k;
        int next = 0;
        for (int i = n; i < g; i++) {
            for (int m = 0; m <= n; m++) {
                wx[static_cast<size_t>(m)] = abscissa(k + i - n + m);
                wy[static_cast<size_t>(m)] = y[k + i - n + m];
            }
            if (!ft_polyfit(scratch.data(), wx.data(), wy.data(), coefficients.data(), n))
                std::fprintf(stderr, "ft_polyfit @ %d failed\n", k + i);
            poly_derivative(n, coefficients.data());
            int centre = i - n / 2;
            for (; next <= centre; next++)
                out[k + next] = poly_eval(n - 1, coefficients.data(), abscissa(k + next));
        }
        for (; next < g; next++)
            out[k + next] = poly_eval(n - 1, coefficients.data(), abscissa(k + next));
    }
}

void* scale_deriv(void* data, int kind, int length, int* newLength, int* newKind, plot_record* argumentPlot,
                  plot_record* currentPlot, int groupSize)
{
    if (!argumentPlot || !argumentPlot->pl_scalevec || !currentPlot || !currentPlot->pl_scalevec) {
        std::fputs("Internal error: cx_deriv: bad scale\n", cp_cur_err);
        return nullptr;
    }
    std::vector<double> x = scale_values(argumentPlot->pl_scalevec);
    int degree = scale_int_variable("dpolydegree", 2);
    if (degree < 1)
        degree = 1;
    *newLength = length;
    *newKind = kind;
    size_t n = static_cast<size_t>(length > 0 ? length : 1);
    if (kind == EXPR_REAL) {
        double* out = mem_alloc_array<double>(n);
        scale_derivative(static_cast<const double*>(data), x, length, groupSize, degree, out);
        return out;
    }
    const auto* in = static_cast<const ComplexValue*>(data);
    std::vector<double> re(n);
    std::vector<double> im(n);
    for (int i = 0; i < length; i++) {
        re[static_cast<size_t>(i)] = in[i].real;
        im[static_cast<size_t>(i)] = in[i].imag;
    }
    std::vector<double> dre(n);
    std::vector<double> dim(n);
    scale_derivative(re.data(), x, length, groupSize, degree, dre.data());
    scale_derivative(im.data(), x, length, groupSize, degree, dim.data());
    auto* out = mem_alloc_array<ComplexValue>(n);
    for (int i = 0; i < length; i++)
        out[i] = ComplexValue { dre[static_cast<size_t>(i)], dim[static_cast<size_t>(i)] };
    return out;
}

} // namespace

EXPR_ELEMENT_ROUTINE(cx_interpolate)
{
    if (!argumentPlot || !argumentPlot->pl_scalevec || !currentPlot || !currentPlot->pl_scalevec) {
        std::fputs("Internal error: cx_interpolate: bad scale\n", cp_cur_err);
        return nullptr;
    }
    const vec_record* oldScale = argumentPlot->pl_scalevec;
    const vec_record* newScale = currentPlot->pl_scalevec;
    if (!(newScale->vr_flags & VF_REAL)) {
        std::fputs("Error: new scale has complex data\n", cp_cur_err);
        return nullptr;
    }
    if (!(oldScale->vr_flags & VF_REAL)) {
        std::fputs("Error: old scale has complex data\n", cp_cur_err);
        return nullptr;
    }
    if (oldScale->vr_length != length) {
        std::fputs("Error: lengths don't match\n", cp_cur_err);
        return nullptr;
    }
    if (kind != EXPR_REAL) {
        std::fputs("Error: argument has complex data\n", cp_cur_err);
        return nullptr;
    }
    std::vector<double> oldValues = scale_values(oldScale);
    std::vector<double> newValues = scale_values(newScale);
    if (!scale_monotonic(oldValues)) {
        std::fputs("Error: old scale not monotonic\n", cp_cur_err);
        return nullptr;
    }
    if (!scale_monotonic(newValues)) {
        std::fputs("Error: new scale not monotonic\n", cp_cur_err);
        return nullptr;
    }
    int degree = scale_int_variable("polydegree", 1);
    int count = newScale->vr_length;
    auto* out = mem_alloc_array<double>(static_cast<size_t>(count > 0 ? count : 1));
    if (!ft_interpolate(degree, static_cast<const double*>(data), out, oldValues.data(), length, newValues.data(),
                        count)) {
        mem_release(out);
        return nullptr;
    }
    *newLength = count;
    *newKind = EXPR_REAL;
    return out;
}

EXPR_ELEMENT_ROUTINE(cx_deriv)
{
    return scale_deriv(data, kind, length, newLength, newKind, argumentPlot, currentPlot, groupSize);
}

EXPR_ELEMENT_ROUTINE(cx_group_delay)
{
    if (!argumentPlot || !argumentPlot->pl_scalevec || !argumentPlot->pl_scalevec->vr_name
        || std::strcmp(argumentPlot->pl_scalevec->vr_name, "frequency") != 0) {
        std::fputs("Internal error: cx_group_delay: need frequency based complex vector.\n", cp_cur_err);
        return nullptr;
    }
    if (kind == EXPR_REAL) {
        std::fputs("Signal must be complex to calculate group delay\n", cp_cur_err);
        return nullptr;
    }
    const auto* in = static_cast<const ComplexValue*>(data);
    std::vector<double> phase(static_cast<size_t>(length > 0 ? length : 1));
    for (int i = 0; i < length; i++) {
        double angle = std::atan2(in[i].imag, in[i].real);
        phase[static_cast<size_t>(i)] = ft_units_degrees ? angle * 180.0 / 3.14159265358979323846 : angle;
    }
    int derivLength = 0;
    int derivKind = EXPR_REAL;
    auto* out = static_cast<double*>(scale_deriv(phase.data(), EXPR_REAL, length, &derivLength, &derivKind,
                                                 argumentPlot, currentPlot, groupSize));
    if (!out)
        return nullptr;
    double factor = ft_units_degrees ? -0.002777777777777778 : -0.15915494309189535;
    for (int i = 0; i < length; i++)
        out[i] *= factor;
    *newLength = length;
    *newKind = EXPR_REAL;
    return out;
}
