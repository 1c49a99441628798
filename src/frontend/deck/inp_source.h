// Making a circuit from a read deck, and the commands that work on decks.
//
// inp_source_deck (source.h) reads a stream; for a deck it hands the cards
// to inp_source_deck_cards, which:
//   1. sets the control block and the output cards (.print, .plot, ...)
//      apart, and runs "set numparams" lines at once;
//   2. reads the .temp card's value into "pretemp";
//   3. expands subcircuits and evaluates the numeric parameters, translates
//      POLY sources;
//   4. makes the circuit (inp_dodeck): a new circ_record, the options, the
//      simulator circuit, the errors of every card ("Error on line %d : ..."),
//      the processed netlist;
//   5. keeps the .param and .meas cards on the record;
//   6. sets "temp", runs the control commands and turns the deck's .save
//      cards into save requests.
// A fatal deck error ends the program with status 1 in batch mode; in an
// interactive or pipe session the deck is abandoned and the prompt returns.
#pragma once

#include <cstdio>

struct card_record;
struct WordListNode;

// The deck part of sourcing, after the deck was read, its option cards
// taken out, the streams set to the standard ones and a control level
// pushed. Takes what it uses of *deck and *optionCards (the pointers are
// cleared for what it took). parseTime is the reading time in seconds.
void inp_source_deck_cards(card_record** deck, card_record** optionCards, const char* fileName, double parseTime);

// Makes (reuse off) or rebuilds (reuse on) the current circ_record from an
// expanded deck, which it takes with the output lines and the option
// cards. 0 when done; 1 when the deck was abandoned (its record is gone).
int inp_dodeck(card_record* deck, const char* title, WordListNode* outputLines, bool reuse, card_record* optionCards,
               const char* fileName);

// Set when a card of the last built deck carried an error (read by the line
// protocol's error check).
extern bool inp_deck_error_flag;

// Listing forms of inp_list.
enum : int {
    LIST_LOGICAL = 1,
    LIST_PHYSICAL = 2,
    LIST_DECK = 3,
};

// Prints a deck and then the extra cards (option cards) in the form.
// Output to the command output goes through the pager.
void inp_list(FILE* stream, card_record* deck, card_record* extra, int form);

// Runs the editor on the file: the variable editor, else the environment
// variable EDITOR, else the start-up default, else /usr/bin/vi. The text is
// split into words at blanks and the file name added as the last word; the
// editor runs without a shell. True when it exits with status 0.
bool edit_with_editor(const char* fileName);

// A new temporary file, made exclusively in the system's temporary
// directory; its path as a new text, or null.
char* inp_temp_file();

void com_listing(WordListNode* words);
void com_edit(WordListNode* words);
void com_source(WordListNode* words);
