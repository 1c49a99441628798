// Compatibility rewrites of the "all" mode (variable znbehavior = all).
//
// They run on a top-level deck after every other rewrite, in this order:
//   1. deck_compat_all: behavioural E, G, R, C and L elements become B
//      sources with auxiliary elements; ".probe" becomes ".save"; "par"
//      terms of .meas, .save, .four, .print and .plot cards become B sources
//      whose nodes the cards name instead;
//   2. deck_compat_bsource: every B-source expression is rewritten into the
//      form that numeric-parameter evaluation expects (numbers written out
//      in "%18.10e", parameter names in braces, "**" as "^").
// Cards inside .control sections are left alone. A replaced card is
// disabled and its replacement cards follow it (line number 0, except the
// rewritten B card, which keeps its source card's numbers). A malformed
// card prints "ERROR: ..." on the standard error stream and abandons the
// deck, as every fatal deck error does.
#pragma once

#include <string>
#include <vector>

struct card_record;

// True when the variable znbehavior holds "all" (letter case ignored).
bool inp_compat_all_mode();

// Both rewrites over the cards from first on (the card after the title).
void inp_compat_rewrite(card_record* first);

void deck_compat_all(card_record* first);
void deck_compat_bsource(card_record* first);

// The rewritten text of one B card (the card text as it stands); abandons
// the deck when the card holds no "=".
std::string compat_bsource_text(const std::string& card);

// The "par" terms of one output card (.meas, .save, .four, .print or .plot):
// each term is replaced in the text, and the result is the text of one B
// card per term, in the order found. *termCount counts the terms of the
// deck so far; the 101st abandons the deck. Other cards are left as they
// are.
std::vector<std::string> compat_par_terms(std::string* text, int* termCount);
