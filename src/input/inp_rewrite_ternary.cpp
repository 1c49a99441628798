// Conditional expressions "c ? a : b" on .param, .func and .meas cards
// become calls of ternary_fcn(c, a, b), which the brace language knows.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"

#include <string>

namespace {

bool rw_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Blanks and tabs go from the end only; an empty string or one made of blanks ends up empty.
void rw_trim_right(std::string* s)
{
    while (!s->empty() && rw_blank(s->back()))
        s->pop_back();
}

// The position of the ")" that closes the "(" at open, or npos.
size_t rw_close_paren(const std::string& s, size_t open)
{
    // The character at open must itself be a "(", so that the depth starts at 1. In "f(a(b))" with
    // open = 1 the depth runs 1, 2, 1, 0 and the result is 6.
    int depth = 0;
    for (size_t k = open; k < s.size(); k++) {
        if (s[k] == '(')
            depth++;
        else if (s[k] == ')' && --depth == 0)
            return k;
    }
    return std::string::npos;
}

// The position of the "(" that opens the ")" at close, or npos.
size_t rw_open_paren(const std::string& s, size_t close)
{
    int depth = 0;
    // The test k-- > 0 lets the walk reach position 0 without wrapping the unsigned index.
    for (size_t k = close + 1; k-- > 0;) {
        if (s[k] == ')')
            depth++;
        else if (s[k] == '(' && --depth == 0)
            return k;
    }
    return std::string::npos;
}

} // namespace

// Cuts the card into head, prefix, condition, two branches and suffix, then joins them around the
// call. ".param x = {(a>b) ? 1 : 2}" gives head ".param x = {", condition "(a>b)", branches "1"
// and "2" and suffix "}", hence ".param x = {ternary_fcn((a>b),1,2)}". Text of another card type,
// or without a "?" after the head, comes back unchanged.
std::string ternary_to_function(const std::string& text)
{
    bool param = rw_keyword(text.c_str(), ".param");
    // The keyword test is a prefix test, so ".measure" passes here too.
    bool meas = rw_keyword(text.c_str(), ".meas");
    bool func = rw_keyword(text.c_str(), ".func");
    if (!param && !meas && !func)
        return text;
    // On a .func card the expression starts after the ")" of the argument list, on the others
    // after the first "=".
    size_t start = text.find(func ? ')' : '=');
    if (start == std::string::npos)
        rw_fatal("ERROR: mal formed .param, .func or .meas line: %s\n", text.c_str());
    start++;
    while (start < text.size() && rw_blank(text[start]))
        start++;
    // The opening brace goes into the head, so its closing brace has to end up in the suffix.
    if (start < text.size() && text[start] == '{') {
        start++;
        while (start < text.size() && rw_blank(text[start]))
            start++;
    }
    std::string head = text.substr(0, start);

    size_t question = text.find('?', start);
    if (question == std::string::npos)
        return text;
    std::string condition = text.substr(start, question - start);
    rw_trim_right(&condition);
    std::string prefix;
    // When the condition ends in a group, only that group becomes the first argument: "2*(a>b) ? 1
    // : 2" has prefix "2*" and condition "(a>b)".
    if (!condition.empty() && condition.back() == ')') {
        size_t open = rw_open_paren(condition, condition.size() - 1);
        if (open != std::string::npos && open > 0) {
            prefix = condition.substr(0, open);
            condition = condition.substr(open);
        }
    }

    size_t t = question + 1;
    while (t < text.size() && rw_blank(text[t]))
        t++;
    size_t colon;
    // A parenthesised true branch is skipped as a whole before the colon is searched, so in "c ?
    // (b ? 1 : 2) : 3" the colon found is the one before 3.
    if (t < text.size() && text[t] == '(') {
        size_t close = rw_close_paren(text, t);
        if (close == std::string::npos)
            rw_fatal("ERROR: problem parsing 'if' of ternary string %s!\n", text.c_str());
        colon = text.find(':', close);
        if (colon == std::string::npos)
            rw_fatal("ERROR: problem parsing ternary string (finding ':') %s!\n", text.c_str());
    } else {
        colon = text.find(':', t);
        if (colon == std::string::npos)
            rw_fatal("ERROR: problem parsing ternary string (missing ':') %s!\n", text.c_str());
    }
    std::string truePart = text.substr(t, colon - t);
    rw_trim_right(&truePart);

    size_t f = colon + 1;
    while (f < text.size() && rw_blank(text[f]))
        f++;
    std::string falsePart;
    std::string suffix;
    size_t firstParen = text.find('(', start);
    size_t groupOpen = text.find('(', f);
    // The npos test on firstParen is needed because npos would also compare greater than question.
    if (firstParen != std::string::npos && firstParen > question && groupOpen != std::string::npos) {
        size_t close = rw_close_paren(text, groupOpen);
        if (close == std::string::npos)
            rw_fatal("ERROR: problem parsing ternary line %s!\n", text.c_str());
        falsePart = text.substr(f, close + 1 - f);
        // What follows the group stays behind the call.
        suffix = text.substr(close + 1);
    } else {
        size_t brace = text.find('}', f);
        if (brace != std::string::npos) {
            falsePart = text.substr(f, brace - f);
            // The suffix starts at the brace itself, which keeps it outside the call.
            suffix = text.substr(brace);
        } else {
            falsePart = text.substr(f);
        }
    }
    rw_trim_right(&falsePart);
    return head + prefix + "ternary_fcn(" + condition + "," + truePart + "," + falsePart + ")" + suffix;
}

void deck_ternary(card_record* first)
{
    RwControlSection control;
    for (card_record* card = first; card; card = card->next) {
        // The tracker has to see the cards in deck order, since it counts .control and .endc as
        // they pass.
        if (!card->text || control.inside(card))
            continue;
        char c = card->text[0];
        if (c == '*' || c == 'b' || c == 'B')
            continue;
        std::string text = card->text;
        // Both characters are required before the parser runs, because it abandons the deck when
        // it finds no colon.
        if (text.find('?') == std::string::npos || text.find(':') == std::string::npos)
            continue;
        std::string rewritten = ternary_to_function(text);
        if (rewritten != text)
            rw_set_text(card, rewritten);
    }
}
