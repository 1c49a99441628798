// The commands built on the expression language: print (line and column
// forms) and let (a vector made from an expression in the current plot).
#pragma once

struct WordListNode;

// print [col | line] expression ...
void com_print(WordListNode* words);
// let name = expression; without words, the display listing.
void com_let(WordListNode* words);
