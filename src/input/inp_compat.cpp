// The element and output-card forms of the "all" compatibility mode, and
// the entry that runs both compatibility rewrites.
#include "input/inp_compat.h"

#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "frontend/vars/variables.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The first `count` words of the card (read as tok_read_balanced reads
// them); a missing word is empty.
std::vector<std::string> compat_leading_words(const char* text, int count)
{
    std::vector<std::string> words;
    const char* cursor = text;
    for (int i = 0; i < count; i++) {
        char* word = tok_read_balanced(&cursor);
        words.emplace_back(word ? word : "");
        mem_release(word);
    }
    return words;
}

// The expression of a behavioural element: from the first "{" to the end.
bool compat_braced_expression(const char* text, std::string* expression)
{
    const char* brace = std::strchr(text, '{');
    if (!brace)
        return false;
    *expression = brace;
    return true;
}

// Every occurrence of the word overwritten by as many blanks.
void compat_blank_out(char* text, const char* word)
{
    size_t length = std::strlen(word);
    for (char* at = std::strstr(text, word); at; at = std::strstr(at + length, word))
        std::memset(at, ' ', length);
}

// Disables the card and puts the new cards after it, in order; gives the
// last of them.
card_record* compat_replace(card_record* card, const std::vector<std::string>& texts)
{
    rw_disable(card);
    card_record* last = card;
    for (const std::string& text : texts)
        last = rw_insert_after(last, text, nullptr);
    return last;
}

// E and G cards: "vcvs"/"vccs" are dropped; a card holding "vol"/"cur" is
// a unit-gain source controlled by the new node <name>_int1, which a B
// source drives with the expression.
card_record* compat_controlled_source(
    card_record* card, const char* typeWord, const char* valueWord, const char* letter)
{
    compat_blank_out(card->text, typeWord);
    if (!std::strstr(card->text, valueWord))
        return card;
    std::vector<std::string> w = compat_leading_words(card->text, 3);
    std::string expression;
    if (!compat_braced_expression(card->text, &expression))
        rw_fatal("ERROR: mal formed %s line: %s\n", letter, card->text);
    const std::string& name = w[0];
    return compat_replace(card,
        {
            name + " " + w[1] + " " + w[2] + " " + name + "_int1 0 1",
            "b" + name + " " + name + "_int1 0 v = " + expression,
        });
}

// R, C and L cards whose value depends on a voltage or a current.
card_record* compat_behavioural_passive(card_record* card)
{
    if (!std::strstr(card->text, "v(") && !std::strstr(card->text, "i("))
        return card;
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(card->text[0])));
    std::vector<std::string> w = compat_leading_words(card->text, 3);
    std::string expression;
    if (!compat_braced_expression(card->text, &expression))
        rw_fatal("ERROR: mal formed %c line: %s\n", std::toupper(static_cast<unsigned char>(letter)), card->text);
    const std::string& name = w[0];
    const std::string& n1 = w[1];
    const std::string& n2 = w[2];
    switch (letter) {
    case 'r':
        // The current through it is the voltage across it over the expression.
        return compat_replace(
            card, { "b" + name + " " + n1 + " " + n2 + " i = v(" + n1 + ", " + n2 + ")/(" + expression + ")" });
    case 'c':
        // A unit capacitor charged to the voltage across the element: its
        // current, scaled by the expression, flows between the nodes.
        return compat_replace(card,
            {
                "e" + name + " " + name + "_int2 0 " + n1 + " " + n2 + " 1",
                "c" + name + " " + name + "_int2 0 1",
                "b" + name + " " + n2 + " " + n1 + " i = i(e" + name + ") * (" + expression + ")",
            });
    default:
        // A unit inductor carrying the element's current: its voltage,
        // scaled by the expression, appears across the nodes.
        return compat_replace(card,
            {
                "f" + name + " " + name + "_int2 0 b" + name + " -1",
                "l" + name + " " + name + "_int2 0 1",
                "b" + name + " " + n1 + " " + n2 + " v = v(" + name + "_int2) * (" + expression + ")",
            });
    }
}

// Dot cards: ".probe" is ".save"; par terms of output cards become B sources.
card_record* compat_dot_card(card_record* card, int* termCount)
{
    for (char* at = std::strstr(card->text, ".probe"); at; at = std::strstr(at + 6, ".probe"))
        std::memcpy(at, ".save ", 6);
    if (!std::strstr(card->text, "par"))
        return card;
    if (!rw_keyword(card, ".meas") && !rw_keyword(card, ".save") && !rw_keyword(card, ".four")
        && !rw_keyword(card, ".print") && !rw_keyword(card, ".plot"))
        return card;
    std::string text = card->text;
    std::vector<std::string> sources = compat_par_terms(&text, termCount);
    // Squeezed, and without the blanks the last term's padding leaves at
    // the end, as every card text is after reading.
    text = text_squeeze_blanks(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    rw_set_text(card, text);
    card_record* last = card;
    for (const std::string& source : sources)
        last = rw_insert_after(last, source, nullptr);
    return last;
}

} // namespace

bool inp_compat_all_mode()
{
    // The same reading of znbehavior as the front end's compatibility mode.
    char mode[32];
    if (!cp_getvar("znbehavior", CP_TEXT, mode, sizeof mode))
        return false;
    return txt_equal_nocase(mode, "all");
}

void deck_compat_all(card_record* first)
{
    RwControlSection control;
    int termCount = 0; // par terms of this deck
    for (card_record* card = first; card; card = card->next) {
        if (!card->text)
            continue;
        if (control.inside(card) || card->text[0] == '*')
            continue;
        // The cards a rewrite puts in are not rewritten again.
        switch (std::tolower(static_cast<unsigned char>(card->text[0]))) {
        case '.': card = compat_dot_card(card, &termCount); break;
        case 'e': card = compat_controlled_source(card, "vcvs", "vol", "E"); break;
        case 'g': card = compat_controlled_source(card, "vccs", "cur", "G"); break;
        case 'r':
        case 'c':
        case 'l': card = compat_behavioural_passive(card); break;
        default: break;
        }
    }
}

void deck_compat_bsource(card_record* first)
{
    RwControlSection control;
    for (card_record* card = first; card; card = card->next) {
        if (!card->text)
            continue;
        if (control.inside(card) || std::tolower(static_cast<unsigned char>(card->text[0])) != 'b')
            continue;
        std::string text = compat_bsource_text(card->text);
        card_record* rewritten = rw_insert_after(card, text, nullptr);
        rewritten->lineNumber = card->lineNumber;
        rewritten->fileLineNumber = card->fileLineNumber;
        rw_disable(card);
        card = rewritten;
    }
}

void inp_compat_rewrite(card_record* first)
{
    deck_compat_all(first);
    deck_compat_bsource(first);
}
