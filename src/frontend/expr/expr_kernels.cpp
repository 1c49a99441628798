// The element-wise kernels of the binary operators. Each gets both data
// arrays (already extended to the common length) with their kinds and
// returns a new array: complex when either operand is complex (the comma
// always), real 1.0/0.0 for the relations and logic.
#include "frontend/expr/expr.h"

#include "frontend/cmdlang/words.h"

#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>

namespace {

// Typed view of both operands. For each side exactly one pointer is set, chosen by its kind, so
// the kind must be EXPR_REAL or EXPR_COMPLEX and the data non-null. It only borrows the arrays.
struct kernel_operands {
    const double* leftReal;
    const ComplexValue* leftComplex;
    const double* rightReal;
    const ComplexValue* rightComplex;

    kernel_operands(void* left, void* right, int leftKind, int rightKind)
        : leftReal(leftKind == EXPR_REAL ? static_cast<const double*>(left) : nullptr),
          leftComplex(leftKind == EXPR_COMPLEX ? static_cast<const ComplexValue*>(left) : nullptr),
          rightReal(rightKind == EXPR_REAL ? static_cast<const double*>(right) : nullptr),
          rightComplex(rightKind == EXPR_COMPLEX ? static_cast<const ComplexValue*>(right) : nullptr)
    {
    }
    // Only when this holds may leftReal and rightReal both be indexed directly; mixed operands
    // have to go through a and b.
    bool real() const { return leftReal && rightReal; }
    // Widens a real element to a complex one with imaginary part 0, so the complex rules also
    // serve mixed operands.
    ComplexValue a(int i) const { return leftReal ? ComplexValue { leftReal[i], 0.0 } : leftComplex[i]; }
    ComplexValue b(int i) const { return rightReal ? ComplexValue { rightReal[i], 0.0 } : rightComplex[i]; }
};

// Only prints. The calling rule must also return false to stop the kernel.
void kernel_range_error(const char* what)
{
    std::fprintf(cp_cur_err, "Error: argument out of range for %s\n", what);
}

// Allocates at least one element, so a length of zero still yields an array. The caller of the
// kernel receives the array and has to release it.
double* kernel_real_array(int length)
{
    return mem_alloc_array<double>(static_cast<size_t>(length > 0 ? length : 1));
}

ComplexValue* kernel_complex_array(int length)
{
    return mem_alloc_array<ComplexValue>(static_cast<size_t>(length > 0 ? length : 1));
}

// Applies a real and a complex element rule.
template <typename RealRule, typename ComplexRule>
void* kernel_arith(void* left, void* right, int leftKind, int rightKind, int length, RealRule realRule,
                   ComplexRule complexRule)
{
    // The real rule runs only if both operands are real; one complex operand sends the whole
    // vector through the complex rule. A rule writes its element through the pointer and returns
    // false on a domain error.
    kernel_operands o(left, right, leftKind, rightKind);
    if (o.real()) {
        double* out = kernel_real_array(length);
        for (int i = 0; i < length; i++) {
            // One bad element discards the whole result: the partly filled array is released and
            // null returned. The rule has already written the message.
            if (!realRule(o.leftReal[i], o.rightReal[i], &out[i])) {
                mem_release(out);
                return nullptr;
            }
        }
        return out;
    }
    ComplexValue* out = kernel_complex_array(length);
    for (int i = 0; i < length; i++) {
        if (!complexRule(o.a(i), o.b(i), &out[i])) {
            mem_release(out);
            return nullptr;
        }
    }
    return out;
}

// Relations and logic: real 1.0 or 0.0.
template <typename RealRule, typename ComplexRule>
void* kernel_truth(void* left, void* right, int leftKind, int rightKind, int length, RealRule realRule,
                   ComplexRule complexRule)
{
    // Unlike the arithmetic rules, these rules return the truth value itself and cannot signal an
    // error, so false simply becomes 0.0.
    kernel_operands o(left, right, leftKind, rightKind);
    double* out = kernel_real_array(length);
    for (int i = 0; i < length; i++) {
        bool truth = o.real() ? realRule(o.leftReal[i], o.rightReal[i]) : complexRule(o.a(i), o.b(i));
        out[i] = truth ? 1.0 : 0.0;
    }
    return out;
}

// Scaled complex division: the larger part of the divisor divides the
// other, so that no intermediate overflows.
bool kernel_complex_divide(ComplexValue a, ComplexValue b, ComplexValue* out)
{
    // Only an exact zero divisor is refused. With that excluded, the larger part used as divisor
    // below is non-zero.
    if (b.real == 0.0 && b.imag == 0.0) {
        kernel_range_error("divide");
        return false;
    }
    if (std::fabs(b.real) >= std::fabs(b.imag)) {
        double r = b.imag / b.real;
        double d = b.real + r * b.imag;
        *out = ComplexValue { (a.real + r * a.imag) / d, (a.imag - r * a.real) / d };
    } else {
        // For (1, 2) / (3, 4) the imaginary part is larger: r = 0.75 and d = 4 + 0.75 * 3 = 6.25,
        // giving (2.75 / 6.25, 0.5 / 6.25) = (0.44, 0.08).
        double r = b.real / b.imag;
        double d = b.imag + r * b.real;
        *out = ComplexValue { (a.real * r + a.imag) / d, (a.imag * r - a.real) / d };
    }
    return true;
}

// A complex operand of and/or is true when either part is non-zero, as a
// condition is.
bool kernel_is_true(ComplexValue z)
{
    return z.real != 0.0 || z.imag != 0.0;
}

// p mod q of the integer parts of the magnitudes; both must be at least 1.
bool kernel_mod_part(double a, double b, double* out)
{
    // Signs and fractions are dropped before the remainder: -7.9 and 3.2 become 7 and 3 and give
    // 1. A magnitude below 1 on either side, such as 0.5, is a domain error.
    double p = std::floor(std::fabs(a));
    double q = std::floor(std::fabs(b));
    if (p < 1.0 || q < 1.0) {
        kernel_range_error("mod");
        return false;
    }
    *out = std::fmod(p, q);
    return true;
}

} // namespace

// Addition has no domain error, so both rules return true only to fit the form kernel_arith
// expects. The same holds for cx_minus and cx_times.
void* cx_plus(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_arith(
        left, right, leftKind, rightKind, length,
        [](double a, double b, double* out) { *out = a + b; return true; },
        [](ComplexValue a, ComplexValue b, ComplexValue* out) {
            *out = ComplexValue { a.real + b.real, a.imag + b.imag };
            return true;
        });
}

void* cx_minus(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_arith(
        left, right, leftKind, rightKind, length,
        [](double a, double b, double* out) { *out = a - b; return true; },
        [](ComplexValue a, ComplexValue b, ComplexValue* out) {
            *out = ComplexValue { a.real - b.real, a.imag - b.imag };
            return true;
        });
}

// The complex product of (1, 2) and (3, 4) is (3 - 8, 4 + 6) = (-5, 10).
void* cx_times(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_arith(
        left, right, leftKind, rightKind, length,
        [](double a, double b, double* out) { *out = a * b; return true; },
        [](ComplexValue a, ComplexValue b, ComplexValue* out) {
            *out = ComplexValue { a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real };
            return true;
        });
}

void* cx_divide(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_arith(
        left, right, leftKind, rightKind, length,
        [](double a, double b, double* out) {
            // Tested before dividing, since IEEE division would quietly give an infinity or NaN
            // instead of an error.
            if (b == 0.0) {
                kernel_range_error("divide");
                return false;
            }
            *out = a / b;
            return true;
        },
        kernel_complex_divide);
}

void* cx_mod(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_arith(left, right, leftKind, rightKind, length, kernel_mod_part,
                        [](ComplexValue a, ComplexValue b, ComplexValue* out) {
                            // The parts are reduced independently: (7, 5) mod (4, 3) gives (3, 2).
                            // Both imaginary parts must therefore reach 1 as well, and a real
                            // operand widened to imaginary part 0 fails.
                            return kernel_mod_part(a.real, b.real, &out->real)
                                && kernel_mod_part(a.imag, b.imag, &out->imag);
                        });
}

// The kinds decide how a negative base is treated: two real operands refuse a fractional exponent,
// while a complex operand on either side switches to the principal logarithm, which accepts it.
void* cx_power(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_arith(
        left, right, leftKind, rightKind, length,
        [](double a, double b, double* out) {
            // The floor comparison recognises whole exponents: (-2)^3 passes and gives -8, while
            // (-2)^0.5 has no real value and is refused.
            if (a < 0.0 && b != std::floor(b)) {
                kernel_range_error("power");
                return false;
            }
            *out = std::pow(a, b);
            return true;
        },
        [](ComplexValue a, ComplexValue b, ComplexValue* out) {
            // Zero has no logarithm, so a zero base is answered with zero here, whatever the
            // exponent.
            if (a.real == 0.0 && a.imag == 0.0) {
                *out = ComplexValue { 0.0, 0.0 };
                return true;
            }
            // exp(b ln a), ln a = (ln|a|, angle): the principal logarithm,
            // so a negative real base has the angle pi.
            double logMagnitude = std::log(std::hypot(a.real, a.imag));
            double angle = std::atan2(a.imag, a.real);
            // Real and imaginary part of b ln a. For a = (-1, 0) and b = (0.5, 0), logMagnitude is
            // 0 and angle is pi, so re = 0 and im = pi / 2, and the result is (0, 1) up to
            // rounding.
            double re = b.real * logMagnitude - b.imag * angle;
            double im = b.real * angle + b.imag * logMagnitude;
            double magnitude = std::exp(re);
            *out = ComplexValue { magnitude * std::cos(im), magnitude * std::sin(im) };
            return true;
        });
}

// Allocates a complex array even for two real operands, where 3 and 5 give (3, 5). op_ind and
// op_range read such a pair as their lower and upper limits.
void* cx_comma(void* left, void* right, int leftKind, int rightKind, int length)
{
    kernel_operands o(left, right, leftKind, rightKind);
    ComplexValue* out = kernel_complex_array(length);
    for (int i = 0; i < length; i++) {
        ComplexValue a = o.a(i);
        ComplexValue b = o.b(i);
        out[i] = ComplexValue { a.real + b.imag, a.imag + b.real };
    }
    return out;
}

// Compares exactly, without tolerance, so 0.1 + 0.2 does not equal 0.3. Complex values must agree
// in both parts.
void* cx_eq(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a == b; },
        [](ComplexValue a, ComplexValue b) { return a.real == b.real && a.imag == b.imag; });
}

// The exact opposite of cx_eq for each element, also for NaN, which is unequal to everything
// including itself.
void* cx_ne(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a != b; },
        [](ComplexValue a, ComplexValue b) { return a.real != b.real || a.imag != b.imag; });
}

// Complex values are ordered only when both parts agree on the order. For (1, 5) and (2, 3) they
// disagree, so cx_gt, cx_lt, cx_ge and cx_le all give 0.0; the negation of one relation is
// therefore not its opposite.
void* cx_gt(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a > b; },
        [](ComplexValue a, ComplexValue b) { return a.real > b.real && a.imag > b.imag; });
}

void* cx_lt(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a < b; },
        [](ComplexValue a, ComplexValue b) { return a.real < b.real && a.imag < b.imag; });
}

void* cx_ge(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a >= b; },
        [](ComplexValue a, ComplexValue b) { return a.real >= b.real && a.imag >= b.imag; });
}

void* cx_le(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a <= b; },
        [](ComplexValue a, ComplexValue b) { return a.real <= b.real && a.imag <= b.imag; });
}

// Both operands arrive as complete arrays, so nothing is short-circuited at this level. NaN
// differs from 0.0 and counts as true, here and in cx_or.
void* cx_and(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a != 0.0 && b != 0.0; },
        [](ComplexValue a, ComplexValue b) { return kernel_is_true(a) && kernel_is_true(b); });
}

// With a complex operand either part is enough: (0, 2) or 0 gives 1.0, as a zero real operand is
// widened to (0, 0).
void* cx_or(void* left, void* right, int leftKind, int rightKind, int length)
{
    return kernel_truth(
        left, right, leftKind, rightKind, length, [](double a, double b) { return a != 0.0 || b != 0.0; },
        [](ComplexValue a, ComplexValue b) { return kernel_is_true(a) || kernel_is_true(b); });
}
