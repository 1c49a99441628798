// "par" terms of output and measurement cards in the "all" compatibility
// mode. A term par({expression}) asks for the value of an expression; it
// becomes a B source that drives a new node with it, and the card names
// that node instead:
//   .meas:  " par({e})"            -> " v(pa_NN)"
//           "={par({e})}"          -> "=v(pa_NN)"
//   others: " par({e})"            -> " pa_NN"
//           " word={par({e})}"     -> " word"  (the node is named word)
// each with the card "b<node> <node> 0 v = e". The running number NN counts
// the terms of the deck from 0; a deck may hold at most 100 terms.
#include "input/inp_compat.h"

#include "input/inp_rewrite_util.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

enum : int { COMPAT_PAR_LIMIT = 100 };

// Where a term that begins at `from` ends: the next blank, or also "=".
size_t compat_term_end(const std::string& text, size_t from, bool equalsEnds)
{
    size_t i = from;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && !(equalsEnds && text[i] == '='))
        i++;
    return i;
}

// The text of a term between its opening (the characters before the
// expression) and the closing characters, each of which is dropped from
// the end when it is there.
std::string compat_term_expression(const std::string& term, size_t opening, const char* closing)
{
    std::string inner = opening < term.size() ? term.substr(opening) : std::string();
    for (const char* c = closing; *c; c++) {
        if (!inner.empty() && inner.back() == *c)
            inner.pop_back();
    }
    return inner;
}

// The term's text overwritten by the replacement, padded with blanks to the
// term's length.
void compat_overwrite(std::string* text, size_t start, size_t end, const std::string& replacement)
{
    std::string padded = replacement;
    if (padded.size() < end - start)
        padded.append(end - start - padded.size(), ' ');
    text->replace(start, end - start, padded);
}

// The running name of the next term; abandons the deck past the limit.
std::string compat_next_name(int* termCount, bool measure)
{
    if (*termCount >= COMPAT_PAR_LIMIT) {
        if (measure)
            rw_fatal("ERROR: No more than 99 'par' per input file\n");
        rw_fatal("ERROR: No more than 99 'par' per input file!\n");
    }
    char name[32];
    std::snprintf(name, sizeof name, "pa_%02d", *termCount);
    (*termCount)++;
    return name;
}

std::string compat_source_card(const std::string& node, const std::string& expression)
{
    return "b" + node + " " + node + " 0 v = " + expression;
}

bool compat_at(const std::string& text, size_t i, const char* word)
{
    return text.compare(i, std::char_traits<char>::length(word), word) == 0;
}

bool compat_blank_before(const std::string& text, size_t i)
{
    return i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t');
}

} // namespace

std::vector<std::string> compat_par_terms(std::string* text, int* termCount)
{
    std::vector<std::string> sources;
    bool measure = rw_keyword(text->c_str(), ".meas");
    bool output = rw_keyword(text->c_str(), ".save") || rw_keyword(text->c_str(), ".four")
        || rw_keyword(text->c_str(), ".print") || rw_keyword(text->c_str(), ".plot");
    if (!measure && !output)
        return sources;

    size_t i = 0;
    while (i < text->size()) {
        if (compat_at(*text, i, "par({") && compat_blank_before(*text, i)) {
            // " par({e})": runs to the next blank (or "=" on a .meas card).
            size_t end = compat_term_end(*text, i, measure);
            std::string expression = compat_term_expression(text->substr(i, end - i), 5, ")}");
            std::string name = compat_next_name(termCount, measure);
            sources.push_back(compat_source_card(name, expression));
            std::string replacement = measure ? "v(" + name + ")" : name;
            compat_overwrite(text, i, end, replacement);
            i += std::max(replacement.size(), end - i);
            continue;
        }
        if (compat_at(*text, i, "={par({")) {
            // "={par({e})}": the term begins at the "{"; the "=" stays.
            size_t start = i + 1;
            size_t end = compat_term_end(*text, start, false);
            std::string expression = compat_term_expression(text->substr(start, end - start), 6, "})}");
            if (measure) {
                std::string name = compat_next_name(termCount, measure);
                sources.push_back(compat_source_card(name, expression));
                std::string replacement = "v(" + name + ")";
                compat_overwrite(text, start, end, replacement);
                i = start + std::max(replacement.size(), end - start);
                continue;
            }
            // "word={par({e})}": the node takes the word's name, and the
            // word alone stays in the card.
            size_t wordStart = i;
            while (wordStart > 0 && (*text)[wordStart - 1] != ' ' && (*text)[wordStart - 1] != '\t')
                wordStart--;
            if (wordStart < i) {
                std::string word = text->substr(wordStart, i - wordStart);
                compat_next_name(termCount, measure);
                sources.push_back(compat_source_card(word, expression));
                compat_overwrite(text, wordStart, end, word);
                i = end;
                continue;
            }
        }
        i++;
    }
    return sources;
}
