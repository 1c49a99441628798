// numparse, the number parser of variable values, counts and keywords, and
// cp_parse_setform, which turns the arguments of set into variables.
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reads numbers with scale suffixes and builds variable records from the words of set. numparse
// collects the mantissa digits, lets numparse_suffix find the power of ten, and combines both in
// one conversion. cp_parse_setform splits the words into names and values, and setform_value asks
// numparse whether a value is a real before falling back to text. The records go to the caller,
// who must free them.
bool numparse_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

char numparse_lower(char c)
{
    // The cast matters: tolower is undefined for negative values other than EOF, which a signed
    // char can hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The power of ten of a scale suffix at p (and whether it is "mil", whose
// mantissa factor is 25.4); p is advanced over the suffix.
double numparse_suffix(const char** p, bool* mil)
{
    const char* s = *p;
    *mil = false;
    switch (numparse_lower(*s)) {
    case 'e': {
        s++;
        double sign = 1.0;
        if (*s == '+' || *s == '-') {
            sign = *s == '-' ? -1.0 : 1.0;
            s++;
        }
        // The exponent may have a fraction: "e-3.5" gives 3 + 5 * 0.1 with sign -1, so -3.5. An
        // "e" without digits is consumed and gives 0.
        double exponent = 0.0;
        while (numparse_is_digit(*s))
            exponent = exponent * 10.0 + (*s++ - '0');
        if (*s == '.') {
            s++;
            double scale = 0.1;
            while (numparse_is_digit(*s)) {
                exponent += (*s++ - '0') * scale;
                scale /= 10.0;
            }
        }
        *p = s;
        return sign * exponent;
    }
    case 'f': *p = s + 1; return -15;
    case 'g': *p = s + 1; return 9;
    case 'k': *p = s + 1; return 3;
    case 'm':
        // The longer suffixes are tested before the plain "m", else "1meg" would be read as 1e-3.
        // Case does not matter, so "1M" is 1e-3 too. s[2] is read only after s[1] has matched,
        // which keeps the reads within the text.
        if (numparse_lower(s[1]) == 'e' && numparse_lower(s[2]) == 'g') {
            *p = s + 3;
            return 6;
        }
        if (numparse_lower(s[1]) == 'i' && numparse_lower(s[2]) == 'l') {
            *p = s + 3;
            *mil = true;
            return -6;
        }
        *p = s + 1;
        return -3;
    case 'n': *p = s + 1; return -9;
    case 'p': *p = s + 1; return -12;
    case 't': *p = s + 1; return 12;
    case 'u': *p = s + 1; return -6;
    // No suffix: the cursor stays put and the power is 0.
    default: return 0;
    }
}

char* setform_unquoted(const std::string& text)
{
    size_t n = text.size();
    // The length test keeps a lone quote, which is both first and last character, from being
    // stripped.
    if (n >= 2 && text[0] == '"' && text[n - 1] == '"')
        return txt_clone(text.substr(1, n - 2).c_str());
    return txt_clone(text.c_str());
}

// A value or list element: a real when numparse takes it, else a text.
var_record* setform_value(const char* text)
{
    // name and next are not set here, so list walks rely on mem_alloc returning zeroed memory.
    auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    const char* cursor = text;
    // A value in quotes starts with no digit, so numparse refuses it: x="5" stores the text 5,
    // while x=5 stores a real.
    if (const double* number = numparse(&cursor)) {
        v->kind = CP_DOUBLE;
        v->value.real = *number;
    } else {
        v->kind = CP_TEXT;
        v->value.text = setform_unquoted(text);
    }
    return v;
}

} // namespace

const double* numparse(const char** cursor)
{
    // The result points to this one static, which the next successful call overwrites; callers
    // must copy the number at once, as setform_value does.
    static double value;
    const char* p = *cursor;
    double sign = 1.0;
    if (*p == '+' || *p == '-') {
        sign = *p == '-' ? -1.0 : 1.0;
        p++;
    }
    // At least one digit is required, directly or after a point: ".5" is accepted, "-", "." and
    // "abc" are not. On a null return *cursor has not moved.
    if (!numparse_is_digit(*p) && !(*p == '.' && numparse_is_digit(p[1])))
        return nullptr;
    // The mantissa's digits are kept as text, so that the value is rounded
    // once from all its digits and the whole power of ten.
    std::string digits;
    // Counts the digits after the point, to be taken off the power later. "1.5k" gives digits
    // "15", one fraction digit and power 3, so 15 * 10^2 = 1500.
    long fractionDigits = 0;
    while (numparse_is_digit(*p))
        digits += *p++;
    if (*p == '.') {
        p++;
        while (numparse_is_digit(*p)) {
            digits += *p++;
            fractionDigits++;
        }
    }
    bool mil = false;
    double power = numparse_suffix(&p, &mil);
    // In strict mode a number that ends in a digit must be followed by the end of the text or '_':
    // "12ab" and "1e3x" are refused, "12k" and "12_ab" pass.
    if (ft_strictnumparse && p > *cursor && numparse_is_digit(p[-1]) && *p && *p != '_')
        return nullptr;
    // Skips a unit written after the number, so "10kohm" gives 10000 with the cursor at the end.
    while (std::isalpha(static_cast<unsigned char>(*p)) || *p == '_')
        p++;
    // The size limit keeps the cast to long in range; larger powers take the pow branch like
    // fractional ones.
    if (power == std::trunc(power) && std::fabs(power) < 1e6)
        value = sign * num_decimal_value(digits, static_cast<long>(power) - fractionDigits, mil);
    else // a fractional power of ten (1e-3.5) has no decimal value to round
        value = sign * num_decimal_value(digits, -fractionDigits, mil) * std::pow(10.0, power);
    if (ft_debug_parser)
        std::fprintf(stderr, "numparse: got %e, left = %s\n", value, p);
    *cursor = p;
    return &value;
}

var_record* cp_parse_setform(const WordListNode* words)
{
    var_record* result = nullptr;
    while (words) {
        std::string name = words->word ? words->word : "";
        // Quotes around the whole word go before the '=' is looked for, so a quoted "x=5" still
        // sets x to a real.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        words = words->next;

        std::string value;
        bool hasValue = false;
        // Four spellings are accepted: "x=5", "x= 5", "x =5" and "x = 5". The split is at the
        // first '=', so "a=b=c" sets a to "b=c".
        size_t equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            bool endsInEquals = value.empty();
            name.erase(equals);
            hasValue = true;
            if (value.empty()) {
                if (!words) {
                    if (endsInEquals)
                        std::fprintf(stderr, "Error:  %s equals what?.\n", name.c_str());
                    else
                        std::fputs("Error: bad set form.\n", stderr);
                    // An error drops the variables parsed so far as well, so one bad word makes
                    // the whole command set nothing.
                    cp_free_vars(result);
                    return nullptr;
                }
                value = words->word ? words->word : "";
                words = words->next;
            }
        } else if (words && words->word && words->word[0] == '=') {
            hasValue = true;
            if (words->word[1]) {
                value = words->word + 1;
                words = words->next;
            } else {
                words = words->next;
                if (!words) {
                    std::fputs("Error: bad set form.\n", stderr);
                    cp_free_vars(result);
                    return nullptr;
                }
                value = words->word ? words->word : "";
                words = words->next;
            }
        }

        auto* v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
        v->name = txt_clone(name.c_str());
        // A name without a value becomes a true boolean.
        if (!hasValue) {
            v->kind = CP_BOOL;
            v->value.integer = 1;
        } else if (value == "(") {
            v->kind = CP_LIST;
            var_record** tail = &v->value.list;
            // Lists do not nest. Inner parentheses are counted to find the matching end, but are
            // stored as text elements: "( a ( b ) )" gives the four elements a, (, b and ).
            int depth = 1;
            for (;;) {
                if (!words) {
                    std::fputs("Error: bad set form.\n", stderr);
                    cp_free_vars(v);
                    cp_free_vars(result);
                    return nullptr;
                }
                const char* element = words->word ? words->word : "";
                words = words->next;
                if (std::strcmp(element, "(") == 0)
                    depth++;
                else if (std::strcmp(element, ")") == 0 && --depth == 0)
                    break;
                *tail = setform_value(element);
                // tail points at the link to fill next, which appends in order without a special
                // case for the first element.
                tail = &(*tail)->next;
            }
        } else {
            var_record* parsed = setform_value(value.c_str());
            v->kind = parsed->kind;
            v->value = parsed->value;
            // v has taken over the value, text pointer included. Marked as a boolean, the emptied
            // record can be freed without releasing that text.
            parsed->kind = CP_BOOL;
            cp_free_vars(parsed);
        }
        // Each variable goes in front, so the list runs opposite to the words: "a b" yields b,
        // then a.
        v->next = result;
        result = v;
    }
    return result;
}
