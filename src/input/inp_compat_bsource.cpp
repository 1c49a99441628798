// B-source expressions in the "all" compatibility mode: the text after the
// card's first "=" is split into tokens and written back joined by single
// blanks, so that numeric-parameter evaluation finds every parameter name
// in braces:
//   numbers        read with their scale letter, written "%18.10e", units dropped
//   names          v(...) and i(...) copied whole; functions and hertz,
//                  temper, time, pi, e, pwl copied; any other name "{name}"
//   operators      "**" as "^"; "-" after an operator, "," or "(" is a sign
//                  that goes onto the number or name after it
// So "v = 2k*gain + v(1)" becomes "v=   2.0000000000e+03 * {gain} + v(1)".
#include "input/inp_compat.h"

#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"
#include "input/values.h"

#include "circuit/util/text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the token before the current position was, for the sign rule.
enum class CompatPrevious { start, operation, comma, open, operand };

bool compat_name_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || (c && std::strchr("!#$%[]_", c));
}

bool compat_copied_name(const std::string& name)
{
    static const char* const kept[] = { "hertz", "temper", "time", "pi", "e", "pwl" };
    for (const char* word : kept) {
        if (txt_equal_nocase(name.c_str(), word))
            return true;
    }
    return false;
}

// A number at text[i] with its scale letter; *end is where it stops, the
// letters after it (units) included. The number is read from a copy cut at
// the first character that no number holds: a ":" so cuts a?1:2 after the
// 1, and the copy stays short on a long line.
bool compat_number(const std::string& text, size_t i, double* value, size_t* end)
{
    size_t stop = i;
    while (stop < text.size()
           && (std::isalnum(static_cast<unsigned char>(text[stop])) || std::strchr(".+-", text[stop])))
        stop++;
    std::string piece = text.substr(i, stop - i);
    const char* cursor = piece.c_str();
    int error = 0;
    *value = inp_parse_number(&cursor, &error, 0);
    if (error)
        return false;
    size_t j = i + static_cast<size_t>(cursor - piece.c_str());
    while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
        j++;
    *end = j;
    return true;
}

std::string compat_format_number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%18.10e", value);
    return buffer;
}

// The tokens of a B-source expression.
std::vector<std::string> compat_expression_tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    CompatPrevious previous = CompatPrevious::start;
    bool negative = false; // a sign waits for its operand
    // An operator or punctuation token; a waiting sign that finds no
    // operand stays a token of its own.
    auto push = [&](const std::string& token, CompatPrevious kind) {
        if (negative) {
            tokens.emplace_back("-");
            negative = false;
        }
        tokens.push_back(token);
        previous = kind;
    };
    auto push_operand = [&](const std::string& token, bool signApplied) {
        tokens.push_back(negative && !signApplied ? "-" + token : token);
        negative = false;
        previous = CompatPrevious::operand;
    };

    // Only the first character the rewrite does not know is reported (with
    // the rest of the line): reporting every one would print the rest of a
    // line full of them once per character.
    bool reported = false;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == ' ' || c == '\t') {
            i++;
        } else if (std::strchr("!<=>", c)) {
            size_t n = next && std::strchr("<=>", next) ? 2 : 1;
            push(text.substr(i, n), CompatPrevious::operation);
            i += n;
        } else if (c == '&' || c == '|') {
            size_t n = next == c ? 2 : 1;
            push(text.substr(i, n), CompatPrevious::operation);
            i += n;
        } else if (c == '*' && next == '*') {
            push("^", CompatPrevious::operation);
            i += 2;
        } else if (std::strchr("()+,/:?^*", c)) {
            CompatPrevious kind = c == '(' ? CompatPrevious::open
                : c == ','                 ? CompatPrevious::comma
                : c == ')'                 ? CompatPrevious::operand
                                           : CompatPrevious::operation;
            push(std::string(1, c), kind);
            i++;
        } else if (c == '-') {
            if (previous == CompatPrevious::operand) {
                push("-", CompatPrevious::operation);
            } else {
                negative = !negative;
            }
            i++;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < text.size() && compat_name_char(text[j]))
                j++;
            std::string name = text.substr(i, j - i);
            size_t after = j;
            while (after < text.size() && (text[after] == ' ' || text[after] == '\t'))
                after++;
            bool call = after < text.size() && text[after] == '(';
            if (call && (name == "v" || name == "i")) {
                // A voltage or current: copied up to and including its ")".
                size_t close = text.find(')', after);
                j = close == std::string::npos ? text.size() : close + 1;
                push_operand(text.substr(i, j - i), false);
            } else if (call || compat_copied_name(name)) {
                push_operand(name, false);
            } else {
                push_operand("{" + name + "}", false);
            }
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            double value = 0;
            size_t end = i + 1;
            if (compat_number(text, i, &value, &end)) {
                push_operand(compat_format_number(negative ? -value : value), true);
            } else {
                push_operand(std::string(1, c), false);
            }
            i = end;
        } else {
            if (!reported)
                std::printf("Preparing B line for numparam\nWhat is this?\n%s\n", text.c_str() + i);
            reported = true;
            push_operand(std::string(1, c), false);
            i++;
        }
    }
    if (negative)
        tokens.emplace_back("-");
    return tokens;
}

} // namespace

std::string compat_bsource_text(const std::string& card)
{
    std::string text = text_squeeze_blanks(card);
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        rw_fatal("ERROR: mal formed B line: %s\n", text.c_str());
    size_t multiplier = text.find("m={m}");
    if (multiplier != std::string::npos)
        text.replace(multiplier, 5, 5, ' ');
    for (char& c : text) {
        if (c == '{' || c == '}')
            c = ' ';
    }
    // The "=" may have been the multiplier's.
    equals = text.find('=');
    std::string result = text.substr(0, equals == std::string::npos ? text.size() : equals + 1);
    if (equals == std::string::npos)
        return result;
    for (const std::string& token : compat_expression_tokens(text.substr(equals + 1)))
        result += " " + token;
    return result;
}
