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

// The rest of a card after a rewritten value, from `from`: trimmed, it
// follows the value after one blank. Gives false when nothing is left.
bool rw_take_rest(std::string& t, size_t from, std::string& out, size_t& p)
{
    if (from >= t.size()) {
        p = t.size();
        return false;
    }
    size_t last = t.size();
    while (last > from && rw_blank(t[last - 1]))
        last--;
    t.erase(last);
    size_t q = from;
    while (q < t.size() && rw_blank(t[q]))
        q++;
    if (q >= t.size()) {
        p = t.size();
        return false;
    }
    out += ' ';
    p = q;
    return true;
}

// Braces the values of one card; gives the new text. The card is rewritten
// from left to right in one pass: `out` holds what is final, t from p on
// is what is left (long lines must not be copied once per value).
std::string rw_brace_card(std::string t, bool meas)
{
    std::string out;
    size_t p = 0;
    for (;;) {
        size_t i = t.find('=', p);
        if (i == std::string::npos)
            break;
        out.append(t, p, i - p);
        p = i;
        if (p + 1 < t.size() && t[p + 1] == '=') {
            out.append(t, p, 2);
            p += 2;
            continue;
        }
        if (!out.empty() && std::strchr("!<>", out.back())) {
            out += '=';
            p++;
            continue;
        }
        size_t v = p + 1;
        while (v < t.size() && rw_blank(t[v]))
            v++;
        if (v >= t.size())
            break;
        if (meas && (t.compare(v, 2, "v(") == 0 || t.compare(v, 2, "i(") == 0)) {
            size_t close = t.find(')', v);
            size_t to = close == std::string::npos ? t.size() : close;
            out.append(t, p, to - p);
            p = to;
            continue;
        }
        if (rw_plain_value(t.c_str() + v)) {
            out.append(t, p, v - p);
            p = v;
            continue;
        }
        if (t[v] == '[' || t[v] == '<') {
            char opening = t[v];
            char closing = opening == '[' ? ']' : '>';
            size_t close = t.find(closing, v + 1);
            if (close == std::string::npos)
                close = t.size();
            std::vector<std::string> elements = rw_balanced_elements(t.substr(v + 1, close - v - 1));
            for (std::string& e : elements)
                e = opening == '[' ? rw_vector_element(e) : (rw_plain_value(e.c_str()) ? e : "{" + e + "}");
            out += '=';
            out += opening;
            out += rw_join(elements);
            out += closing;
            if (!rw_take_rest(t, close + 1, out, p))
                return out;
            continue;
        }
        // The value ends at a blank outside its own parentheses, or at a
        // ")" that closes a parenthesis opened before it (a model card's
        // parameter list).
        size_t end = v;
        int depth = 0;
        while (end < t.size() && (depth > 0 || !rw_blank(t[end]))) {
            if (t[end] == '(') {
                depth++;
            } else if (t[end] == ')') {
                if (depth == 0)
                    break;
                depth--;
            }
            end++;
        }
        out += "={";
        out.append(t, v, end - v);
        out += '}';
        if (end < t.size() && t[end] == ')') {
            p = end;
            continue;
        }
        if (!rw_take_rest(t, end, out, p))
            return out;
    }
    out.append(t, p, std::string::npos);
    return out;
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

