// The four token readers and the number reader of card texts.
#include "input/values.h"

#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"
#include "circuit/util/text.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace {

bool tok_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Skipped in front of every token but node names.
bool tok_general_separator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '=' || c == '(' || c == ')' || c == ',';
}

// Skipped in front of node names, text values and numbers.
bool tok_node_separator(char c)
{
    return c == ' ' || c == '\t' || c == '=' || c == '(' || c == ')' || c == ',';
}

// The sign rule: a "+" or "-" ends the token unless it starts a number or
// an exponent. Gives true when c ends the token; otherwise advances the state.
bool tok_sign_ends(int* state, char c)
{
    if (c == '+' || c == '-') {
        if (*state == 1 || *state == 3)
            return true;
        (*state)++;
        return false;
    }
    if (tok_is_digit(c) || c == '.')
        *state = (*state == 2 || *state == 3) ? 3 : 1;
    else if ((c == 'e' || c == 'E') && *state == 1)
        *state = 2;
    else
        *state = 3;
    return false;
}

bool tok_general_end(char c, bool crEnds)
{
    return c == '\0' || c == ' ' || c == '\t' || (crEnds && c == '\r') || c == '=' || c == '(' || c == ')' ||
           c == ',' || c == '*' || c == '/' || c == '^';
}

void tok_skip_after(const char** cursor, int gobble)
{
    const char* p = *cursor;
    while (*p == ' ' || *p == '\t' || *p == '\r' || (gobble && (*p == '=' || *p == ',')))
        p++;
    *cursor = p;
}

// A token that stops at once on a character that is no separator is that
// one character.
const char* tok_single_if_empty(const char* start, const char* end)
{
    if (end == start && *end)
        return end + 1;
    return end;
}

} // namespace

int inp_next_token(const char** cursor, char** token, int gobble)
{
    const char* p = *cursor;
    while (*p && tok_general_separator(*p))
        p++;
    const char* start = p;
    int state = 0;
    while (!tok_general_end(*p, true) && !tok_sign_ends(&state, *p))
        p++;
    p = tok_single_if_empty(start, p);
    *token = txt_copy_range(start, p);
    *cursor = p;
    tok_skip_after(cursor, gobble);
    return 0;
}

int inp_net_token(const char** cursor, char** token, int gobble)
{
    const char* p = *cursor;
    while (*p && tok_node_separator(*p))
        p++;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '=' && *p != ',' && *p != ')')
        p++;
    p = tok_single_if_empty(start, p);
    *token = txt_copy_range(start, p);
    *cursor = p;
    tok_skip_after(cursor, gobble);
    return 0;
}

int inp_quoted_token(const char** cursor, char** token)
{
    const char* p = *cursor;
    while (*p && tok_node_separator(*p))
        p++;
    char quote = '\0';
    if (*p == '"' || *p == '\'')
        quote = *p++;
    const char* start = p;
    while (*p && !tok_node_separator(*p) && !(quote && *p == quote))
        p++;
    *token = txt_copy_range(start, p);
    if (quote && *p == quote)
        p++;
    while (*p == ' ' || *p == '\t' || *p == '=' || *p == ',')
        p++;
    *cursor = p;
    return 0;
}

namespace {

// The extent of the number token at the cursor, [returned, *end), without
// its quotes; the cursor moves past it and the blanks after it.
const char* tok_number_extent(const char** cursor, const char** end)
{
    const char* p = *cursor;
    while (*p && tok_node_separator(*p))
        p++;
    char quote = '\0';
    if (*p == '"' || *p == '\'')
        quote = *p++;
    const char* start = p;
    if (quote) {
        while (*p && *p != quote)
            p++;
    } else {
        int state = 0;
        while (!tok_general_end(*p, false) && !tok_sign_ends(&state, *p))
            p++;
        p = tok_single_if_empty(start, p);
    }
    *end = p;
    while (*p == ' ' || *p == '\t' || (quote && *p == quote))
        p++;
    *cursor = p;
    return start;
}

} // namespace

int inp_number_token(const char** cursor, char** token)
{
    const char* end = nullptr;
    const char* start = tok_number_extent(cursor, &end);
    *token = txt_copy_range(start, end);
    return 0;
}

namespace {

// Reads a number at the cursor, the text ending at `end` or, when that is
// null, at its terminating zero. *cursor ends on the first character not
// used; on error 1 it is where the reading gave up (after the signs) or,
// when *putBack is set, must return to the start.
double tok_read_number(const char** cursor, const char* end, int* error, bool* putBack)
{
    const char* p = *cursor;
    // The character at q, a zero past the end.
    auto at = [end](const char* q) { return end && q >= end ? '\0' : *q; };
    *error = 0;
    *putBack = false;
    double sign = 1.0;
    if (at(p) == '+')
        p++;
    if (at(p) == '-') {
        sign = -1.0;
        p++;
    }
    if (!tok_is_digit(at(p)) && at(p) != '.') {
        *error = 1;
        *cursor = p;
        return 0.0;
    }
    // The mantissa's digits are kept as text: the value is rounded once,
    // from all its digits and the whole power of ten.
    std::string digits;
    long decimalExponent = 0;
    while (tok_is_digit(at(p)))
        digits += at(p++);
    if (at(p) == '\0') {
        *cursor = p;
        return sign * num_decimal_value(digits, 0);
    }
    if (at(p) == ':') {
        // A subcircuit node number such as 1:2.
        *error = 1;
        *putBack = true;
        return 0.0;
    }
    if (at(p) == '.') {
        p++;
        if (at(p) == '\0') {
            *cursor = p;
            return sign * num_decimal_value(digits, 0);
        }
        while (tok_is_digit(at(p))) {
            digits += at(p++);
            decimalExponent--;
        }
    }
    long exponent = 0;
    if (at(p) == 'e' || at(p) == 'E' || at(p) == 'd' || at(p) == 'D') {
        p++;
        long exponentSign = 1;
        if (at(p) == '+')
            p++;
        if (at(p) == '-') {
            exponentSign = -1;
            p++;
        }
        long written = 0;
        while (tok_is_digit(at(p))) {
            if (written < 100000)
                written = 10 * written + (at(p) - '0');
            p++;
        }
        exponent = exponentSign * written;
    }
    long scale = 0;
    bool mil = false;
    char a = static_cast<char>(std::tolower(static_cast<unsigned char>(at(p))));
    switch (a) {
    case 't': scale = 12; break;
    case 'g': scale = 9; break;
    case 'k': scale = 3; break;
    case 'u': scale = -6; break;
    case 'n': scale = -9; break;
    case 'p': scale = -12; break;
    case 'f': scale = -15; break;
    case 'm': {
        char b = at(p + 1) ? static_cast<char>(std::tolower(static_cast<unsigned char>(at(p + 1)))) : '\0';
        char c = b ? static_cast<char>(std::tolower(static_cast<unsigned char>(at(p + 2)))) : '\0';
        if (b == 'e' && c == 'g') {
            scale = 6;
        } else if (b == 'i' && c == 'l') {
            mil = true;
            scale = -6;
        } else {
            scale = -3;
        }
        break;
    }
    default: break;
    }
    *cursor = p;
    return sign * num_decimal_value(digits, decimalExponent + scale + exponent, mil);
}

} // namespace

double inp_parse_number(const char** cursor, int* error, int gobble)
{
    int failed = 0;
    bool putBack = false;
    const char* start = *cursor;
    double value;
    if (gobble) {
        const char* end = nullptr;
        const char* p = tok_number_extent(cursor, &end);
        value = tok_read_number(&p, end, &failed, &putBack);
        if (failed)
            *cursor = start;
    } else {
        value = tok_read_number(cursor, nullptr, &failed, &putBack);
        if (putBack)
            *cursor = start;
    }
    if (error)
        *error = failed;
    return failed ? 0.0 : value;
}
