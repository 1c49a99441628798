// What the files of the deck reader share among themselves.
#pragma once

#include "input/deck.h"

#include "circuit/util/text.h"

#include <cstdio>
#include <string>

// Thrown inside a read when a fatal deck error has been reported; the
// outermost inp_read_deck catches it, frees what was read and returns
// DECK_READ_ABANDONED. Cards under construction are owned by objects whose
// destructors free them while the exception passes.
struct DeckAbandoned {};

// Thrown by a nested read (an included or library file) that met a line
// too long or holding a NUL byte; the reader of the .include or .lib line
// that named the file reports it with the file's name and abandons the
// deck. At depth 0 the reader reports it itself.
struct DeckLineError : DeckAbandoned {
    int line; // in its own file
    DeckLineFault fault;
};

// "line %d holds a NUL byte" or "line %d is longer than %zu characters".
std::string deck_line_error_text(int line, DeckLineFault fault);

// How many files may be open in one chain of nested reads.
enum : int { DECK_MAX_NESTING = 64 };

// True when the text begins with the keyword, letter case ignored.
inline bool deck_keyword(const char* text, const char* keyword)
{
    return txt_prefix_nocase(keyword, text);
}

// The words of a .lib line: the first word after the keyword and the one
// after it, each with blanks and quote characters around it skipped; an
// empty string for a word that is not there.
void deck_lib_words(const char* text, std::string* first, std::string* second);

// Where the file of a read stands. directory is the one the names in it
// are joined to (that of the including file when it was found through the
// joined name, which may lie elsewhere); fileDirectory is the directory
// that holds the file itself. Either may be null (none known).
struct DeckPlace {
    const char* directory;
    const char* fileDirectory;
};

// The same, owning its texts, for the file just opened.
struct DeckOpened {
    std::string directory;
    bool haveDirectory = false;
    std::string fileDirectory;
};

// A file named on an .include or .lib line, opened as the reader finds it:
// by the name ("~" expanded), then joined to the directory of the file
// being read; when neither opens, joined to the directory that holds the
// file being read (a relative include in a file of another folder names a
// file of its own folder). On success *opened tells where the new file is
// read from. On failure the result is null and *openError the errno of
// the attempt that tells most; a fatal sourcepath error throws
// DeckAbandoned.
FILE* deck_open_named_file(const std::string& name, const DeckPlace& place, DeckOpened* opened, int* openError);

// The read of a file inside a top-level read (an included or library
// file): depth one more than its includer's. A library file's read
// (library set) leaves the includes and library references inside its
// sections unread (lib_defer_line) until a section is spliced in.
void deck_read_nested(FILE* stream, card_record** deck, int depth, const DeckPlace& place, bool library);

// The name with a leading "~" expanded (as written when that fails).
std::string deck_expand_name(const std::string& name);

// The per-read library table (library.cpp).
enum LibraryLine : int {
    LIB_ORDINARY,      // a section start or not a reference: an ordinary line
    LIB_NAME_MISSING,  // ".lib" alone: reported, the line is dropped
    LIB_OPEN_FAILED,   // reported, the line is dropped
    LIB_REFERENCE,     // the library is in the table: the line is disabled
};
LibraryLine lib_read_reference(const char* line, int depth, const DeckPlace& place);
// An .include line (include set, with its file name) or a library
// reference inside a section of a library file, left unread: its card
// (the disabled line) is read when its section is spliced in.
void lib_defer_line(card_record* card, bool include, const std::string& name, int depth, const DeckPlace& place);
// The cards of a deferred include, read now (the included file's cards,
// numbered from 1), for the card that stands for it.
card_record* deck_read_deferred_include(const std::string& name, int depth, const DeckPlace& place);
void lib_table_reset();
bool lib_table_empty();
// Splices the requested sections into the deck (after its title card);
// throws DeckAbandoned for a section without its .endl and for a requested
// section that its file does not hold.
void lib_splice(card_record* deck, int* lineCounter);
void lib_collect_sections(card_record* cards, const char* section);
