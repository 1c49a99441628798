// Text tests, edits and tokenisers shared by the deck reader, the command
// language, the output and the measurement code.
//
// A text cursor is the address of a text pointer: a tokeniser reads where
// the pointer points and advances it. Tokenisers return a new text (from
// txt_clone's allocator) or null when only blanks remain.
#pragma once

// The lower case of a byte as tolower gives it in the "C" locale the
// program runs in: A to Z change, every other byte (those above 127 among
// them) stays. Inline, for the passes that fold every card.
inline char txt_ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the text begins with the prefix, letters compared in lower case
// (as txt_ascii_lower folds them).
inline bool txt_prefix_nocase(const char* prefix, const char* text)
{
    for (; *prefix; prefix++, text++) {
        if (*prefix != *text && txt_ascii_lower(*prefix) != txt_ascii_lower(*text))
            return false;
    }
    return true;
}

bool txt_is_prefix(const char* prefix, const char* text);
bool txt_contains(const char* text, const char* needle);
bool txt_equal_nocase(const char* a, const char* b);
bool txt_abbrev_nocase(const char* keyword, const char* token, int n);
int txt_common_prefix_nocase(const char* a, const char* b);
int txt_leading_int(const char* text);
bool txt_has_arith_char(const char* text);
void txt_lower(char* text);
void txt_upper(char* text);
char* txt_copy_range(const char* start, const char* end);
int txt_split_commas(const char* text, char** array);
char* txt_squeeze_parens(const char* text);
bool txt_skip_to_lparen(const char** cursor);
bool txt_skip_to_rparen(const char** cursor);

char* tok_read_balanced(const char** cursor);
char* tok_read_plain(const char** cursor);
char* tok_read_noparen(const char** cursor);
char* tok_read_node(const char** cursor);
char* tok_read_outvar(const char** cursor);
