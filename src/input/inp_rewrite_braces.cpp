// Braces around values: every "name=value" whose value is not a number, a
// quoted text or already braced gets its value in braces, so that the
// numeric-parameter passes evaluate it. Vector values "[a b c]" and "<a b>"
// get braces element by element.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"
#include "input/nupa.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool rw_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool rw_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string rw_trim(std::string s)
{
    while (!s.empty() && rw_blank(s.back()))
        s.pop_back();
    size_t start = 0;
    while (start < s.size() && rw_blank(s[start]))
        start++;
    return s.substr(start);
}

// The values that stay as they are: numbers, quoted texts, braced
// expressions and the words true and false.
bool rw_plain_value(const char* v)
{
    if (rw_digit(v[0]) || v[0] == '"' || v[0] == '.' || v[0] == '{')
        return true;
    if (v[0] == '-' && (rw_digit(v[1]) || (v[1] == '.' && rw_digit(v[2]))))
        return true;
    return txt_prefix_nocase("true", v) || txt_prefix_nocase("false", v);
}

std::vector<std::string> rw_balanced_elements(const std::string& inner)
{
    std::vector<std::string> elements;
    const char* cursor = inner.c_str();
    while (char* token = tok_read_balanced(&cursor)) {
        elements.emplace_back(token);
        mem_release(token);
    }
    return elements;
}

std::string rw_join(const std::vector<std::string>& words)
{
    std::string out;
    for (size_t k = 0; k < words.size(); k++) {
        if (k)
            out += ' ';
        out += words[k];
    }
    return out;
}

std::string rw_vector_element(const std::string& e)
{
    if (e == "<" || e == ">")
        return e;
    if (rw_plain_value(e.c_str()))
        return e;
    if (e[0] == '<') {
        if (rw_digit(e[1]) || (e[1] == '-' && rw_digit(e[2])))
            return e;
        return "<{" + e.substr(1) + "}";
    }
    size_t greater = e.find('>');
    if (greater != std::string::npos) {
        std::string out = "{" + e;
        out.replace(greater + 1, 1, "}>");
        return out;
    }
    return "{" + e + "}";
}

std::string rw_rest_after(const std::string& s, size_t position)
{
    return position < s.size() ? rw_trim(s.substr(position)) : std::string();
}

// Braces the values of one card; gives the new text.
std::string rw_brace_card(std::string s, bool meas)
{
    size_t i = 0;
    while ((i = s.find('=', i)) != std::string::npos) {
        if (i + 1 < s.size() && s[i + 1] == '=') {
            i += 2;
            continue;
        }
        if (i > 0 && std::strchr("!<>", s[i - 1])) {
            i++;
            continue;
        }
        size_t v = i + 1;
        while (v < s.size() && rw_blank(s[v]))
            v++;
        if (v >= s.size())
            break;
        if (meas && (s.compare(v, 2, "v(") == 0 || s.compare(v, 2, "i(") == 0)) {
            size_t close = s.find(')', v);
            i = close == std::string::npos ? s.size() : close;
            continue;
        }
        if (rw_plain_value(s.c_str() + v)) {
            i = v;
            continue;
        }
        std::string before = s.substr(0, i);
        if (s[v] == '[' || s[v] == '<') {
            char closing = s[v] == '[' ? ']' : '>';
            size_t close = s.find(closing, v + 1);
            if (close == std::string::npos)
                close = s.size();
            std::vector<std::string> elements = rw_balanced_elements(s.substr(v + 1, close - v - 1));
            for (std::string& e : elements)
                e = s[v] == '[' ? rw_vector_element(e) : (rw_plain_value(e.c_str()) ? e : "{" + e + "}");
            std::string rest = rw_rest_after(s, close + 1);
            std::string head = before + "=" + s[v] + rw_join(elements) + closing;
            s = rest.empty() ? head : head + " " + rest;
            i = head.size();
            continue;
        }
        // The value ends at a blank outside its own parentheses, or at a
        // ")" that closes a parenthesis opened before it (a model card's
        // parameter list).
        size_t end = v;
        int depth = 0;
        while (end < s.size() && (depth > 0 || !rw_blank(s[end]))) {
            if (s[end] == '(') {
                depth++;
            } else if (s[end] == ')') {
                if (depth == 0)
                    break;
                depth--;
            }
            end++;
        }
        std::string tail = end < s.size() && s[end] == ')' ? s.substr(end) : std::string();
        std::string head = before + "={" + s.substr(v, end - v) + "}";
        if (!tail.empty()) {
            size_t closing = head.size();
            s = head + tail;
            i = closing;
            continue;
        }
        std::string rest = rw_rest_after(s, end);
        s = rest.empty() ? head : head + " " + rest;
        i = head.size();
    }
    return s;
}

} // namespace

void deck_brace_values(card_record* first)
{
    RwControlSection control;
    for (card_record* card = first; card; card = card->next) {
        if (!card->text)
            continue;
        bool inControl = control.inside(card);
        if (card->text[0] == '*')
            continue;
        if (rw_keyword(card, ".param") && std::strchr(card->text, '{'))
            continue;
        // ".opt" covers ".option" and ".options" and their short form.
        if (inControl || rw_keyword(card, ".opt") || rw_keyword(card, "set") || rw_keyword(card, "b"))
            continue;
        if (rw_keyword(card, ".cmodel")) {
            std::memcpy(card->text, ".model ", 7);
            continue;
        }
        if (rw_keyword(card, ".model") &&
            (std::strstr(card->text, "numos") || std::strstr(card->text, "numd") || std::strstr(card->text, "nbjt")))
            continue;
        if (std::strstr(card->text, "ic.file"))
            continue;
        std::string braced = rw_brace_card(card->text, rw_keyword(card, ".meas"));
        if (braced != card->text)
            rw_set_text(card, braced);
    }
}

