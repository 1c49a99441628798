// What the deck rewrites share: keyword tests, card edits, word splitting,
// the control-section tracker and the fatal report.
#pragma once

#include "input/deck.h"

#include <string>
#include <vector>

// True when the card text begins with the keyword, letter case ignored.
bool rw_keyword(const char* text, const char* keyword);
inline bool rw_keyword(const card_record* card, const char* keyword)
{
    return card->text && rw_keyword(card->text, keyword);
}

inline bool rw_comment(const card_record* card)
{
    return !card->text || card->text[0] == '*';
}

inline void rw_disable(card_record* card)
{
    if (card->text && card->text[0])
        card->text[0] = '*';
}

void rw_set_text(card_record* card, const std::string& text);

// A new card with the text right after the given one, numbered from the
// counter (0 without a counter).
card_record* rw_insert_after(card_record* after, const std::string& text, int* lineCounter);

// The words of a text, split at blanks and tabs.
std::vector<std::string> rw_words(const std::string& text);
// The words joined with one blank between them.
std::string rw_join(const std::vector<std::string>& words);
// The words split with parentheses taken as separators too.
std::vector<std::string> rw_words_noparen(const std::string& text);

// True when the "=" at position i is an assignment, not part of "==",
// "!=", "<=" or ">=".
bool rw_assignment_equals(const std::string& text, size_t i);

// The characters that count as operators in braces and in function bodies.
bool rw_operator_char(char c);

bool rw_ident_char(char c);

// Follows .control ... .endc sections through a walk (nested sections
// counted).
struct RwControlSection {
    int depth = 0;
    // Called for every card in order; true when the card belongs to a
    // control section (its .control and .endc cards included).
    bool inside(const card_record* card);
};

// Prints the formatted message on the standard error stream and abandons
// the deck.
[[noreturn]] void rw_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
