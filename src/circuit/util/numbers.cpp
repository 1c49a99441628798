#include "circuit/util/numbers.h"

#include "circuit/util/hooks.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int format_number(char* buffer, double x)
{
    int digits = utilHooks.digitCount ? utilHooks.digitCount() : -1;
    int precision = digits > 1 ? digits : 6;
    if (x < 0)
        precision--;
    // The caller provides the room: the widest result is a sign, one digit,
    // the point, `precision` digits and a five-character exponent.
    return std::snprintf(buffer, static_cast<size_t>(precision) + 16, "%.*e", precision, x);
}

bool double_close_ulps(int64_t maxUlps, double x, double y)
{
    if (x == y)
        return true;
    int64_t a;
    int64_t b;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    // Negative patterns are mirrored through zero (INT64_MIN - p, in 64-bit
    // wrap-around) so that integer order follows the order of the doubles.
    if (a < 0)
        a = static_cast<int64_t>(static_cast<uint64_t>(INT64_MIN) - static_cast<uint64_t>(a));
    if (b < 0)
        b = static_cast<int64_t>(static_cast<uint64_t>(INT64_MIN) - static_cast<uint64_t>(b));
    // The distance of two mirrored patterns can exceed the int64 range (a
    // large positive against a large negative value): take it unsigned.
    uint64_t distance = a > b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                              : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    return maxUlps >= 0 && distance <= static_cast<uint64_t>(maxUlps);
}

double num_erfc(double x)
{
    double a = std::fabs(x);
    if (a > 3.23)
        return std::erfc(a);
    // Series for erf: 2/sqrt(pi) * a * exp(-a^2) * sum (2a^2)^k / (1*3*...*(2k+1)).
    const double rootPi = std::sqrt(3.1415926535897394);
    double term = (2.0 / rootPi) * a * std::exp(-a * a);
    if (term == 0.0)
        return 1.0;
    double sum = term;
    double k = 1.0;
    for (;;) {
        k += 2.0;
        term = term * 2.0 * a * a / k;
        double next = sum + term;
        if (next == sum)
            break;
        sum = next;
    }
    return 1.0 - sum;
}

double scale_pow2(double x, int n)
{
    if (x == 0.0 || n == 0)
        return x;
    double base = n > 0 ? 2.0 : 0.5;
    unsigned int bits = n > 0 ? static_cast<unsigned int>(n) : 0u - static_cast<unsigned int>(n);
    double factor = 1.0;
    while (bits) {
        if (bits & 1u)
            factor *= base;
        bits >>= 1;
        if (bits)
            base *= base;
    }
    return x * factor;
}

namespace {

// The decimal digits (most significant first) times 254: mil is 25.4e-6,
// which no double holds exactly, so it joins the digits before the one
// rounding.
std::string num_times_254(std::string_view digits)
{
    std::string product(digits.size() + 3, '0');
    unsigned carry = 0;
    size_t out = product.size();
    for (size_t k = digits.size(); k-- > 0;) {
        unsigned value = static_cast<unsigned>(digits[k] - '0') * 254u + carry;
        product[--out] = static_cast<char>('0' + value % 10u);
        carry = value / 10u;
    }
    while (carry) {
        product[--out] = static_cast<char>('0' + carry % 10u);
        carry /= 10u;
    }
    return product;
}

bool num_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

double num_decimal_value(std::string_view digits, long exponent, bool mil)
{
    size_t first = 0;
    while (first < digits.size() && digits[first] == '0')
        first++;
    digits.remove_prefix(first);
    if (digits.empty())
        return 0.0;
    std::string text = mil ? num_times_254(digits) : std::string(digits);
    if (mil)
        exponent -= 1;
    // Beyond these the value is infinite or zero whatever the digits; the
    // bound keeps the exponent's text short.
    const long magnitude = exponent + static_cast<long>(text.size());
    if (magnitude > 400)
        return HUGE_VAL;
    if (magnitude < -400)
        return 0.0;
    // No point in the text: strtod's reading of it does not depend on the
    // locale's decimal point.
    text += 'e';
    text += std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

double num_decimal_text(const char* text, size_t length, long power)
{
    std::string digits;
    size_t i = 0;
    long exponent = power;
    while (i < length && num_is_digit(text[i]))
        digits += text[i++];
    if (i < length && text[i] == '.') {
        i++;
        while (i < length && num_is_digit(text[i])) {
            digits += text[i++];
            exponent--;
        }
    }
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        long sign = 1;
        if (i < length && (text[i] == '+' || text[i] == '-'))
            sign = text[i++] == '-' ? -1 : 1;
        long written = 0;
        while (i < length && num_is_digit(text[i])) {
            if (written < 100000)
                written = 10 * written + (text[i] - '0');
            i++;
        }
        exponent += sign * written;
    }
    if (i == length)
        return num_decimal_value(digits, exponent);
    std::string whole(text, length);
    return std::strtod(whole.c_str(), nullptr) * std::pow(10.0, static_cast<double>(power));
}
