// What the files of the deck reader share among themselves.
#pragma once

#include "input/deck.h"

#include <cstdio>
#include <string>

// Thrown inside a read when a fatal deck error has been reported; the
// outermost inp_read_deck catches it, frees what was read and returns
// DECK_READ_ABANDONED. Cards under construction are owned by objects whose
// destructors free them while the exception passes.
struct DeckAbandoned {};

// How many files may be open in one chain of nested reads.
enum : int { DECK_MAX_NESTING = 64 };

// True when the text begins with the keyword, letter case ignored.
bool deck_keyword(const char* text, const char* keyword);

// The words of a .lib line: the first word after the keyword and the one
// after it, each with blanks and quote characters around it skipped; an
// empty string for a word that is not there.
void deck_lib_words(const char* text, std::string* first, std::string* second);

// A file named on an .include or .lib line, opened as the reader finds it:
// by the name ("~" expanded), then joined to the directory of the file
// being read. On success *readDirectory is the directory the new file is
// read with. On failure the result is null and *openError the errno of the
// last attempt; a fatal sourcepath error throws DeckAbandoned.
FILE* deck_open_named_file(const std::string& name, const char* directory, std::string* readDirectory,
                           bool* haveDirectory, int* openError);

// The name with a leading "~" expanded (as written when that fails).
std::string deck_expand_name(const std::string& name);

// The per-read library table (library.cpp).
enum LibraryLine : int {
    LIB_ORDINARY,      // a section start or not a reference: an ordinary line
    LIB_NAME_MISSING,  // ".lib" alone: reported, the line is dropped
    LIB_OPEN_FAILED,   // reported, the line is dropped
    LIB_REFERENCE,     // the library is in the table: the line is disabled
};
LibraryLine lib_read_reference(const char* line, int depth, const char* directory);
void lib_table_reset();
bool lib_table_empty();
// Splices the requested sections into the deck (after its title card);
// throws DeckAbandoned for a section without its .endl and for a requested
// section that its file does not hold.
void lib_splice(card_record* deck, int* lineCounter);
void lib_collect_sections(card_record* cards, const char* section);
