// The deck rewrites: after reading and joining, the deck is brought into
// the normal form that parameter evaluation, subcircuit expansion and the
// card parsers expect.
//
// At every depth (inp_rewrite_every_depth):
//   1. quotes to braces (single quotes alternate "{" and "}"), .modif
//      cards disabled, .subckt parameters gathered into "params:";
//   2. blanks squeezed (none around "=", none around operators in braces).
// At depth 0 only (inp_rewrite_top_level), in this order:
//   3. unused subcircuits and models disabled;
//   4. multi-assignment .param cards split;
//   5. .macro/.eom, parenthesised node lists, function-like .param;
//   6. conditional expressions into ternary_fcn();
//   7. .func definitions expanded, parameter values braced, .param cards
//      ordered by dependency, subcircuit calls made positional;
//   8. "gnd" into 0, gate-type E sources into code-model cards;
//   9. a control block added for batch runs (variable addcontrol).
//
// Every rewrite takes the first card after the title and changes the deck
// in place: a card is disabled by "*" in its first column and stays as a
// comment; a card that replaces another is inserted right after it. A
// malformed construct prints its message on the standard error stream and
// throws DeckAbandoned (input/deck_internal.h): the reader then frees the
// deck and reports it as abandoned.
#pragma once

#include <string>
#include <vector>

struct card_record;

// The rewrites of a deck read at the given depth (the deck reader calls it
// after joining the continuation lines); lineCounter numbers the new cards.
void inp_rewrite_deck(card_record* title, int depth, int* lineCounter);

// The rewrites one by one, in their order.
void deck_quote_braces(card_record* first);
void deck_squeeze(card_record* first);
void deck_prune_unused(card_record* first);
void deck_param_split(card_record* first, int* lineCounter);
void deck_macro_forms(card_record* first);
void deck_ternary(card_record* first);
void deck_funcs(card_record* first);
void deck_brace_values(card_record* first);
void deck_param_order(card_record* title);
void deck_call_params(card_record* first);
void deck_ground_alias(card_record* first);
void deck_gate_vcvs(card_record* first, int* lineCounter);
void deck_batch_control(card_record* first, int* lineCounter);

// The blanks squeezed in place (the text never grows); gives the text back.
char* text_squeeze_blanks(char* text);
std::string text_squeeze_blanks(const std::string& text);

// The number of node words of an element card, by its first letter.
int element_node_words(const char* text);

// Rewrites a conditional expression of a .param, .func or .meas text into
// ternary_fcn(condition, true part, false part); other texts unchanged.
std::string ternary_to_function(const std::string& text);

// The .subckt card's assignments gathered into "params:" (every depth).
void deck_subckt_params(card_record* card);

// Orders the assignment cards of the list by dependency and links them in
// after the card given (null: the ordered cards are only returned, linked
// among themselves). Parameter names used as element values in the cards
// from rangeFirst up to (not including) rangeEnd get braces. Gives the
// first ordered card.
card_record* param_order(std::vector<card_record*> cards, card_record* insertAfter, card_record* rangeFirst,
                         card_record* rangeEnd);
