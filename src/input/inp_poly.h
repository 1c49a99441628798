// POLY controlled sources: after subcircuit expansion every E, F, G or H
// card written in the polynomial form ("poly(n)", the controlling nodes or
// sources, the coefficients) becomes an instance of the code model
// spice2poly and a model card that carries the coefficients; the card
// itself stays as a comment.
//
//   e1 out 0 poly(2) a 0 b 0 0 1 1
// becomes
//   *e1 out 0 poly(2) a 0 b 0 0 1 1
//   a$poly$e1 %vd [ a 0 b 0 ] %vd ( out 0 ) a$poly$e1
//   .model a$poly$e1 spice2poly coef = [ 0 1 1 ]
#pragma once

#include <string>

struct card_record;

// Translates every POLY source from the card on; gives that card.
card_record* inp_poly_deck(card_record* first);

// Builds the instance and model texts of one card; null on success, else
// a new text for the card's error (the texts then hold the error, as
// comments).
char* two2three_translate(const char* text, std::string* instance, std::string* model);

// The next token of a code-model card as a new text, the cursor advanced
// past it and past the separators behind it, so that it rests on the next
// token or on the end of the text: blanks, "(", ")", "," and "=" separate;
// "%", "<", ">", "[", "]" and "~" are tokens of their own; a quoted string
// is one token, without its quotes. Null at the end.
char* MIFreadToken(const char** cursor);
