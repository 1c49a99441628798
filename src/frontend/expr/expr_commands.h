// The commands built on the expression language: print (line and column
// forms) and let (a vector made from an expression in the current plot).
#pragma once

struct WordListNode;

// print [col | line] expression ...
void com_print(WordListNode* words);
// The work of print: 0, or 1 when the words did not parse or an expression
// gave no vector (its error is printed; the others are printed all the same).
int ft_print_words(WordListNode* words);
// let name = expression; without words, the display listing.
void com_let(WordListNode* words);
