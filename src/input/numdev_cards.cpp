// Reading the sub-cards of a numerical-device model from the continuation
// lines of its ".model" card.
#include "input/numdev_cards.h"

#include "input/deck.h"
#include "input/models.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Turns the continuation lines of a numerical ".model" card into sub-cards by dispatching through
// a table of kinds, each with its own add and set operations. inp_numdev_cards classifies each
// line and adds a sub-card when the line names a kind; numdev_line_params then looks up each word
// and passes its value to the set operation. The current sub-card and its kind are the only state
// carried from line to line. Unknown or ambiguous names are collected as texts and reading goes
// on, while a failing add, value or set ends it at once. The table pointer must be set before a
// numerical model is created.
const NumdevCardKind* inp_numdev_card_table = nullptr;

namespace {

// How many leading characters of the word and the name agree, case ignored.
size_t numdev_agreement(const char* word, const char* name)
{
    // Stops at the first difference or at the end of the shorter text, so n is a valid index into
    // both: "MAT" against "material" gives 3.
    size_t n = 0;
    while (word[n] && name[n] &&
           std::tolower(static_cast<unsigned char>(word[n])) == std::tolower(static_cast<unsigned char>(name[n])))
        n++;
    return n;
}

// The whole word is a prefix of the name (or the name itself), case ignored.
bool numdev_is_prefix(const char* word, const char* name)
{
    // An empty word counts as a prefix of every name.
    return word[numdev_agreement(word, name)] == '\0';
}

// The word and the name are equal, case ignored.
bool numdev_equal(const char* word, const char* name)
{
    size_t n = numdev_agreement(word, name);
    return word[n] == '\0' && name[n] == '\0';
}

// The word abbreviates the name with at least `least` characters.
bool numdev_abbreviates(const char* word, const char* name, size_t least)
{
    // With least 3 and the name "end", "en" is too short and "ends" runs past the name, so only
    // "end" itself fits.
    return std::strlen(word) >= least && numdev_is_prefix(word, name);
}

bool numdev_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The separators that the token reader passes over before a word.
bool numdev_separator(char c)
{
    return numdev_blank(c) || c == '\r' || c == '=' || c == '(' || c == ')' || c == ',';
}

// The format must take the line number alone when word is null, and the line number followed by
// the word otherwise. Texts longer than 511 characters are cut.
void numdev_text(char** texts, const char* format, int line, const char* word)
{
    char buffer[512];
    if (word)
        std::snprintf(buffer, sizeof buffer, format, line, word);
    else
        std::snprintf(buffer, sizeof buffer, format, line);
    *texts = inp_error_join(*texts, txt_clone(buffer));
}

// Sets the parameters of the rest of one line on a sub-card of the kind.
ErrorCode numdev_line_params(const NumdevCardKind& kind, void* subCard, const char* cursor, int line,
                             CircuitRecord* circuit, inp_symtab* table, char** texts)
{
    int rowCount = kind.paramCount ? *kind.paramCount : 0;
    while (*cursor) {
        // Separators are passed over here, before the token reader would do it, so that a "^"
        // behind them is seen and taken off the word.
        while (numdev_separator(*cursor))
            cursor++;
        bool negated = false;
        if (*cursor == '^') {
            negated = true;
            cursor++;
        }
        // Taken after the "^" so that an empty token that moved nothing ends the loop instead of
        // repeating forever.
        const char* before = cursor;
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        if (!*word) {
            mem_release(word);
            if (cursor == before)
                break;
            continue;
        }
        int index = inp_numdev_param_index(word, kind.params, rowCount);
        if (index == -1) {
            numdev_text(texts, "Error on card %d : unrecognized parameter (%s) - ignored", line, word);
        } else if (index == -2) {
            numdev_text(texts, "Error on card %d : ambiguous parameter (%s) - ignored", line, word);
        } else {
            const ParamDescriptor& row = kind.params[index];
            // The value is read even for a negated flag, because the set operation needs a
            // ParamValue; the flag's value is then overwritten with 0.
            ParamValue* value = inp_parse_value(row.dataType, &cursor, table, circuit);
            if (!value) {
                mem_release(word);
                return ERR_BAD_VALUE;
            }
            // Only the type bits under the mask decide whether the row is a flag. On any other
            // type the "^" is reported and the value is still set as written.
            if (negated) {
                if ((row.dataType & PARM_VALUE_MASK) == PARM_FLAG)
                    value->iValue = 0;
                else
                    numdev_text(texts, "Error on card %d : non-boolean parameter (%s) - '^' ignored", line, word);
            }
            ErrorCode code = kind.setParam ? kind.setParam(row.paramId, value, subCard) : ERR_UNSUPPORTED;
            if (code != ERR_OK) {
                mem_release(word);
                return code;
            }
        }
        mem_release(word);
    }
    return ERR_OK;
}

} // namespace

int inp_numdev_card_kind(const char* word)
{
    if (!inp_numdev_card_table)
        return -1;
    // Every match covers the whole word, so two fitting kinds agree on the same length and the
    // result is -2.
    int chosen = -1;
    size_t longest = 0;
    bool ambiguous = false;
    for (int k = 0; k < NUMDEV_CARD_KINDS; k++) {
        const char* name = inp_numdev_card_table[k].name;
        if (!name || !numdev_is_prefix(word, name))
            continue;
        size_t agreement = numdev_agreement(word, name);
        if (chosen < 0 || agreement > longest) {
            chosen = k;
            longest = agreement;
            ambiguous = false;
        } else if (agreement == longest) {
            ambiguous = true;
        }
    }
    return ambiguous ? -2 : chosen;
}

int inp_numdev_param_index(const char* word, const ParamDescriptor* rows, int count)
{
    // The exact pass runs over all rows first, so a keyword that is also the start of a longer one
    // stays reachable: with rows "na" and "name", the word "na" gives the first and is not
    // ambiguous.
    for (int i = 0; i < count; i++) {
        if (rows[i].keyword && numdev_equal(word, rows[i].keyword))
            return i;
    }
    int chosen = -1;
    for (int i = 0; i < count; i++) {
        if (!rows[i].keyword || !numdev_is_prefix(word, rows[i].keyword))
            continue;
        // The first fitting row is kept; later ones matter only if their id differs.
        if (chosen < 0)
            chosen = i;
        else if (rows[i].paramId != rows[chosen].paramId)
            return -2;
    }
    return chosen;
}

ErrorCode inp_numdev_cards(CircuitRecord* circuit, inp_model* entry, inp_symtab* table, char** texts)
{
    *texts = nullptr;
    if (!inp_numdev_card_table)
        return ERR_UNSUPPORTED;
    // The first physical line is the ".model" line itself, so reading starts at the one after it.
    // An entry without a card yields no lines and ERR_OK.
    const card_record* first = entry->card ? entry->card->physicalLines : nullptr;
    void* current = nullptr;      // the sub-card that a "+ +" line continues
    // Meaningful only while current is set; the two are assigned together when a sub-card is
    // added.
    int currentKind = -1;
    int line = 0;
    for (const card_record* physical = first ? first->next : nullptr; physical; physical = physical->next) {
        // Counts every continuation line from 1, comments and blank lines included, so the numbers
        // in the messages match the card's layout.
        line++;
        const char* cursor = physical->text;
        while (numdev_blank(*cursor))
            cursor++;
        if (*cursor)
            cursor++;  // the joining "+"
        while (numdev_blank(*cursor))
            cursor++;

        // The joining "+" is already gone, so a "+" here is the second one of "+ + ..." and marks
        // a continuation.
        if (*cursor == '+') {
            while (*cursor == '+' || numdev_blank(*cursor))
                cursor++;
            if (!current) {
                numdev_text(texts, "Error on card %d : illegal continuation '+' - ignored", line, nullptr);
                continue;
            }
            ErrorCode code = numdev_line_params(inp_numdev_card_table[currentKind], current, cursor, line, circuit,
                                                table, texts);
            if (code != ERR_OK)
                return code;
            continue;
        }
        if (*cursor == '\0' || *cursor == '\n' || *cursor == '#' || *cursor == '$' || *cursor == '*') {
            // Forgetting the sub-card makes a "+ +" line after a comment an illegal continuation
            // instead of extending the earlier sub-card.
            current = nullptr;
            continue;
        }

        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        int kind = inp_numdev_card_kind(word);
        // Covers both no match and an ambiguous one. The kinds are tried first, so "end", "title"
        // and "comment" count only when no single kind fits. Clearing current keeps later "+ +"
        // lines from landing on an earlier sub-card.
        if (kind < 0) {
            current = nullptr;
            bool stop = numdev_abbreviates(word, "end", 3);
            if (!stop && !numdev_abbreviates(word, "title", 3) && !numdev_abbreviates(word, "comment", 3))
                numdev_text(texts, "Error on card %d : unrecognized name (%s) - ignored", line, word);
            mem_release(word);
            if (stop)
                break;
            continue;
        }
        mem_release(word);
        const NumdevCardKind& cardKind = inp_numdev_card_table[kind];
        void* subCard = nullptr;
        ErrorCode code = cardKind.addCard ? cardKind.addCard(&subCard, entry->model) : ERR_UNSUPPORTED;
        // Texts gathered so far stay in *texts on an early return, and the caller puts them on the
        // card before it looks at the code.
        if (code != ERR_OK)
            return code;
        current = subCard;
        currentKind = kind;
        // The cursor already stands behind the kind's name, so only the parameters are left to
        // read. The sub-card was added before this, and a failure here does not remove it.
        code = numdev_line_params(cardKind, subCard, cursor, line, circuit, table, texts);
        if (code != ERR_OK)
            return code;
    }
    return ERR_OK;
}
