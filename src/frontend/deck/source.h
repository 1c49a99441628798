// Sourcing: the one entry through which a command file or a deck becomes
// active (start-up, the source command, scripts run by name, the system
// script spinit).
//
// A command file runs each of its lines as a command. A deck is read with
// its control block set apart; its control commands then run. Building a
// circuit from a deck's other cards comes with the circuit builder: until
// then such a deck says that no circuit was built.
#pragma once

#include <cstdio>

struct WordListNode;
struct card_record;

// Reads the stream (a command file when commandFile is true, else a deck),
// closes it and runs what it holds. The file name (or null) names the
// deck's file and gives the directory of its included files.
void inp_source_deck(FILE* stream, bool commandFile, const char* fileName);

// Cleans a card text in place: 7-bit characters, lower case, other
// non-printing characters turned into "_"; a double-quoted text keeps its
// characters as they are and its two quotes become blanks.
void inp_fold_case(char* text);

// Removes every card after the title whose text begins with ".opt" (any
// case), cleans their texts and gives them as a list, the last one first.
card_record* inp_take_options(card_record* deck);

// Makes the card ".options <text after its first word>" from an "option"
// line of a command file and puts it in front of the pending option cards,
// which a later deck without option cards of its own takes.
void inp_make_options_card(const char* text);
extern card_record* inp_pending_options;

// The source command, for one file name.
void com_source(WordListNode* words);
