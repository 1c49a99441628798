// Element cards of resistors, capacitors, inductors and their couplings.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool elem_is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool elem_starts_number(char c)
{
    return c == '+' || c == '-' || (c >= '0' && c <= '9');
}

// "tc = a b" becomes "tc = a  tc2=b", so that the second temperature
// coefficient is read as a keyword of its own. Works on the card text from
// the offset on and gives the text back rewritten.
std::string elem_split_tc(std::string text, size_t from)
{
    size_t at = from;
    while ((at = text.find("tc", at)) != std::string::npos) {
        size_t p = at + 2;
        at += 2;
        while (p < text.size() && elem_is_blank(text[p]))
            p++;
        if (p >= text.size() || text[p] != '=')
            continue;
        p++;
        while (p < text.size() && elem_is_blank(text[p]))
            p++;
        if (p >= text.size() || !elem_starts_number(text[p]))
            continue;
        while (p < text.size() && !elem_is_blank(text[p]))
            p++;
        size_t gap = p;
        while (p < text.size() && elem_is_blank(text[p]))
            p++;
        if (p == gap || p >= text.size() || !elem_starts_number(text[p]))
            continue;
        text.insert(p, " tc2=");
        at = p + 5;
    }
    return text;
}

struct PassiveKind {
    char letter;
    const char* kindName;
    const char* absentText;
    const char* defaultWord;      // the word that means "the default model"
    const char* wrongModelText;
    const char* valueKeyword;
    bool splitTc;
};

// The shape shared by R, C and L: name, two nodes, an optional value, an
// optional model (or the letter's word), keywords.
void elem_two_terminal(const PassiveKind& kind, CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind(kind.kindName, kind.absentText))
        return;
    e.readName();
    NodeRecord* positive = e.readNode();
    NodeRecord* negative = e.readNode();

    int error = 0;
    double value = inp_parse_finite(&e.cursor, &error);
    bool valueGiven = !error;
    if (error == 2)
        e.report(ERR_BAD_VALUE);

    if (kind.splitTc) {
        size_t offset = static_cast<size_t>(e.cursor - card->text);
        std::string rewritten = elem_split_tc(card->text, offset);
        if (rewritten != card->text) {
            mem_release(card->text);
            card->text = txt_clone(rewritten.c_str());
        }
        e.cursor = card->text + offset;
    }

    ModelHeader* model = nullptr;
    const char* beforeWord = e.cursor;
    char* word = nullptr;
    inp_next_token(&e.cursor, &word, 1);
    if (!*word || std::strcmp(word, kind.defaultWord) == 0) {
        mem_release(word);
        if (!valueGiven && error != 2) {
            value = inp_parse_finite(&e.cursor, &error);
            valueGiven = !error;
            if (error == 2)
                e.report(ERR_BAD_VALUE);
        }
    } else if (inp_model_known(word)) {
        inp_name_insert(&word, table);
        inp_model* entry = nullptr;
        e.replaceError(inp_model_get(&entry, word, circuit, table));
        if (entry) {
            if (entry->deviceType != e.type) {
                e.error(kind.wrongModelText);
                return;
            }
            model = entry->model;
        }
    } else {
        // No model: the word is read again as a keyword.
        mem_release(word);
        e.cursor = beforeWord;
    }
    if (!model)
        model = e.defaultModel(kind.letter);

    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    if (valueGiven)
        e.setReal(instance, kind.valueKeyword, value);
    e.bind(instance, 1, positive);
    e.bind(instance, 2, negative);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
    if (leadingGiven)
        e.setReal(instance, kind.valueKeyword, leading);
}

const PassiveKind resistorCard = { 'R',
                                   "Resistor",
                                   "Device type Resistor not supported by this binary\n",
                                   "r",
                                   "incorrect model type for resistor",
                                   "resistance",
                                   true };
const PassiveKind capacitorCard = { 'C',
                                    "Capacitor",
                                    "Device type Capacitor not supported by this binary\n",
                                    "c",
                                    "incorrect model type",
                                    "capacitance",
                                    false };
const PassiveKind inductorCard = { 'L',
                                   "Inductor",
                                   "Device type Inductor not supported by this binary\n",
                                   "l",
                                   "incorrect model type",
                                   "inductance",
                                   false };

// The coupling coefficient that a K card's keyword list sets: the value
// after the last "k" or "coefficient" keyword; a leading value, set after
// the list, takes the place of both. False when the card gives none.
bool elem_coupling_keyword(const char* cursor, double* coefficient)
{
    bool given = false;
    while (*cursor) {
        const char* before = cursor;
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        bool keyword = std::strcmp(word, "k") == 0 || std::strcmp(word, "coefficient") == 0;
        mem_release(word);
        if (keyword) {
            int error = 0;
            double value = inp_parse_finite(&cursor, &error);
            if (!error) {
                *coefficient = value;
                given = true;
            }
        } else if (cursor == before) {
            break;
        }
    }
    return given;
}

// A coupling coefficient above 1 in magnitude is no physical coupling: the
// inductance matrix of the pair would not be positive definite. The card
// says so; |k| = 1 (perfect coupling) is valid.
void elem_check_coupling(ElementCard& e, double coefficient)
{
    if (std::fabs(coefficient) <= 1.0)
        return;
    char text[128];
    std::snprintf(text, sizeof text, " coupling coefficient %g out of range: |k| must not exceed 1 \n", coefficient);
    e.error(text);
}

} // namespace

void inp_elem_r(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_two_terminal(resistorCard, circuit, table, card);
}

void inp_elem_c(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_two_terminal(capacitorCard, circuit, table, card);
}

void inp_elem_l(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_two_terminal(inductorCard, circuit, table, card);
}

void inp_elem_k(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("mutual", "Device type mutual not supported by this binary\n"))
        return;
    e.readName();
    InstanceHeader* instance = e.instance(e.defaultModel('K'));
    if (!instance)
        return;
    e.set(instance, "inductor1", inp_parse_value(PARM_INSTANCE, &e.cursor, table, circuit));
    e.set(instance, "inductor2", inp_parse_value(PARM_INSTANCE, &e.cursor, table, circuit));
    double coefficient = 0.0;
    bool keywordGiven = elem_coupling_keyword(e.cursor, &coefficient);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
    if (leadingGiven)
        e.setReal(instance, "coefficient", leading);
    if (leadingGiven || keywordGiven)
        elem_check_coupling(e, leadingGiven ? leading : coefficient);
}
