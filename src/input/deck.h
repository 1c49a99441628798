// Decks: the card record and the deck reader.
//
// A deck is the singly linked list of its cards, one card per logical line,
// the title card first. inp_read_deck turns a stream into such a list:
//   1. lines are read one by one (the first line of a top-level deck whole,
//      with its leading blanks; every other line without them);
//   2. each line is filtered: blank lines dropped, "@" ends the file,
//      .title, .lib and .include handled, the text lower-cased (except
//      "write" lines), .end noted, trailing "\\" turned into a continuation;
//   3. after the last line of a top-level deck with .end: ".global gnd" goes
//      behind the title, the requested library sections are spliced in and a
//      final ".end" card is appended;
//   4. end-of-line comments are cut and "+" continuation lines joined;
//   5. the cards of a top-level deck are numbered 1, 2, 3 ...
//
// Card texts after reading are lower case (except lines beginning with
// "write"), without line ends, end-of-line comments or trailing blanks. A
// card is disabled by overwriting its first character with "*"; it stays in
// the deck as a comment.
#pragma once

#include <cstddef>
#include <cstdio>

struct card_record {
    int lineNumber;          // position in the whole deck (1, 2, 3 ... after a top-level read)
    int fileLineNumber;      // line number within the card's own file
    char* text;              // owned
    char* errorText;         // owned; messages joined with newlines, or null
    card_record* next;       // next card of the deck
    card_record* physicalLines;  // null, or the lines joined into this card: a copy of
                                 // its own first line, then the continuation cards
};

// A new card holding a copy of the text, numbered with the counter's value
// (the counter is then incremented); fileLineNumber 0.
card_record* card_new(const char* text, int* counter);

// Frees the card (text, error text, physical lines) and, when withFollowers
// is non-zero, every card after it.
void inp_free_cards(card_record* card, int withFollowers);

// Results of inp_read_deck.
enum : int {
    DECK_READ_OK = 0,
    // A fatal deck error (an .include that is missing or cannot be opened,
    // a library section without .endl, a malformed sourcepath): its message
    // has been printed, everything read so far is freed and the deck is
    // none. The caller ends the program with status 1 in batch mode and
    // returns to the prompt otherwise.
    DECK_READ_ABANDONED = 1,
};

// Reads the whole stream into a deck (none when the stream held no line).
// depth is 0 for a deck and one more than the caller's for an included or
// library file; directory is that of the file being read (or null), used to
// find the files it names; a non-zero commandFile reads command lines
// (joining continuations, but without the final numbering). The stream
// stays open.
int inp_read_deck(FILE* stream, card_record** deck, int depth, const char* directory, int commandFile);

// Opens a file for reading along the variable "sourcepath": a name holding
// "/" is opened as written; when sourcepath is a list, each element is
// joined to the name with "/" and the first file that opens is returned
// (the bare name is then not tried); otherwise the bare name is opened.
// A directory is not opened (errno EISDIR).
// A sourcepath element that is neither a number nor a text prints its error
// and gives null with *fatal set (when fatal is given).
FILE* inp_pathopen(const char* name, const char* mode, int* fatal = nullptr);

// The most characters a physical deck line may hold before its newline.
// A longer line, or one holding a NUL byte (a binary file named by
// mistake, /dev/zero), ends the read of its file with an error.
constexpr size_t DECK_LINE_LIMIT = 16 * 1024 * 1024;

// What deck_read_line found wrong with a line.
enum DeckLineFault : int {
    DECK_LINE_WHOLE = 0,
    DECK_LINE_TOO_LONG = 1, // more than DECK_LINE_LIMIT characters
    DECK_LINE_NUL = 2, // a NUL byte
};

// One line with its newline; blanks and tabs at its start are dropped.
// Null at the end of the stream when nothing was read, and null with
// *fault set (when given) for a line that is too long or holds a NUL byte.
char* deck_read_line(FILE* stream, DeckLineFault* fault = nullptr);

// Cuts an end-of-line comment (";", "$ ", "//" or "--" after the first
// character) and the blanks before it, in place; a text holding nothing
// but the comment becomes a comment card ("*" as its first character).
void deck_strip_comment(char* text);

// A text (not a comment) whose last characters other than blanks are two
// backslashes gets both replaced by blanks; true when that happened, so
// that the next line continues this one.
bool deck_backslash_join(char* text);

// Empties the per-read state (the library table). A top-level read does
// this itself; tests call it between reads that were abandoned.
void inp_deck_reset();
