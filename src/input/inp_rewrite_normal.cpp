// The rewrites in their fixed order, and the two that run at every depth:
// quotes to braces and blank squeezing.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"

#include "circuit/util/memory.h"

#include <cstring>
#include <string>

namespace {

bool rw_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The characters after which (inside braces) blanks are dropped, and
// before which a blank run vanishes.
bool rw_squeeze_char(char c)
{
    return rw_operator_char(c) || c == ',';
}

} // namespace

namespace {

// The squeeze over the n characters of a buffer, written over them: each
// character written stands for at least one read, so the writing never
// overtakes the reading. Gives the new length.
size_t rw_squeeze_in_place(char* text, size_t n)
{
    if (n == 0)
        return 0;
    bool braces = text[0] == '{';
    size_t out = 1;
    size_t i = 1;
    while (i < n) {
        char c = text[i];
        if (rw_blank(c)) {
            size_t j = i;
            while (j < n && rw_blank(text[j]))
                j++;
            char next = j < n ? text[j] : '\0';
            if (!(next == '=' || (braces && rw_squeeze_char(next))))
                text[out++] = ' ';
            i = j;
            continue;
        }
        text[out++] = c;
        if (c == '{')
            braces = true;
        else if (c == '}')
            braces = false;
        if (c == '=' || (braces && rw_squeeze_char(c))) {
            while (i + 1 < n && rw_blank(text[i + 1]))
                i++;
        }
        i++;
    }
    return out;
}

} // namespace

std::string text_squeeze_blanks(const std::string& text)
{
    std::string out = text;
    out.resize(rw_squeeze_in_place(out.data(), out.size()));
    return out;
}

char* text_squeeze_blanks(char* text)
{
    text[rw_squeeze_in_place(text, std::strlen(text))] = '\0';
    return text;
}

void deck_quote_braces(card_record* first)
{
    RwControlSection control;
    for (card_record* card = first; card; card = card->next) {
        if (!card->text)
            continue;
        if (rw_keyword(card, ".modif"))
            rw_disable(card);
        if (rw_keyword(card, "*lib"))
            continue;
        bool inControl = control.inside(card);
        if (inControl && (rw_keyword(card, "plot") || rw_keyword(card, "echo") || rw_keyword(card, "let") ||
                          rw_keyword(card, "set")))
            continue;
        if (!rw_keyword(card, "*inc")) {
            bool open = true;
            for (char* p = card->text; *p; p++) {
                if (*p == '\'') {
                    *p = open ? '{' : '}';
                    open = !open;
                }
            }
        }
        if (rw_keyword(card, ".subckt"))
            deck_subckt_params(card);
    }
}

void deck_squeeze(card_record* first)
{
    RwControlSection control;
    for (card_record* card = first; card; card = card->next) {
        if (!card->text)
            continue;
        bool inControl = control.inside(card);
        if (card->text[0] == '*')
            continue;
        if (inControl && rw_keyword(card, "echo"))
            continue;
        card->text = text_squeeze_blanks(card->text);
    }
}

void inp_rewrite_deck(card_record* title, int depth, int* lineCounter)
{
    if (!title)
        return;
    card_record* first = title->next;
    deck_quote_braces(first);
    deck_squeeze(first);
    if (depth != 0)
        return;
    deck_prune_unused(first);
    deck_param_split(first, lineCounter);
    deck_macro_forms(first);
    deck_ternary(first);
    deck_funcs(first);
    deck_brace_values(first);
    deck_param_order(title);
    deck_call_params(title->next);
    deck_ground_alias(title->next);
    deck_gate_vcvs(title->next, lineCounter);
    deck_batch_control(title->next, lineCounter);
}
