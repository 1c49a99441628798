// Command input: the character reader shared by every reader of the
// command input, the lexer that turns a line into words, the prompt, and
// the one-line readers of commands that ask for their arguments.
//
// One input layer: the lexer, $<, cp_input_line, the page prompt and every
// other prompted read take their characters through cp_read_char, which
// reads a terminal byte by byte with unbuffered reads and anything else
// through the stream's own buffer. No reader keeps characters of its own,
// so a line meant for the next reader is never swallowed.
//
// Lexing (cp_lex_line):
//   - blanks and tabs separate words; '<', '>', ';' and '&' are words of
//     their own; a ',' outside parentheses and braces separates
//     words (so a{b,c}d reaches brace expansion whole);
//   - single quotes protect what they enclose (the quotes are dropped);
//     double quotes and backquotes stay in the word, a backslash inside
//     them protects the next character; Ctrl-V protects one character;
//     protected characters carry bit 7 until the command runs;
//   - a line holds at most 1023 characters: a longer one is read to its
//     end, "Warning: line too long.\n" is printed and none of it runs;
//   - in command files, a line whose first character is the comment
//     character is skipped.
#pragma once

#include <cstdio>

struct WordListNode;
struct command_entry;

// Character classes: 4 ends a word after the character, 8 before it.
extern unsigned char cp_char_class[128];
// The stream commands are read from; it becomes cp_cur_in on first use.
extern FILE* cp_input_stream;
extern int cp_event_number;
extern char cp_comment_char;
// The block prompt; null when no block is open.
extern char* cp_alt_prompt;
extern int cp_eof_count;

// A new word list: the words of the text, or of one line of the command
// input when the text is null. An empty line gives one element whose word
// is null; the end of a non-interactive input, or a comment line of a text,
// gives null.
WordListNode* cp_lex_line(const char* text);

// cp_lex_line, then history substitution, the history record and alias
// substitution.
WordListNode* cp_parse_line(const char* text);

// Prints the prompt when input is interactive.
void cp_print_prompt();

// One character of the stream, or EOF.
int cp_read_char(FILE* stream);

// One line of the stream through cp_read_char, without its newline, as a
// new text of at most size - 1 characters (the rest of a longer line is
// read and dropped); null at the end of the input, whose error state is
// then cleared.
char* cp_read_line(FILE* stream, int size);

// Sets up the character classes, the variable history and the command
// streams.
void cp_lexer_init();

// One line of at most 99 characters from cp_cur_in, without its newline;
// null at the end of the input.
char* cp_input_line();

// Asks "%s: " for the missing arguments of a command and runs its handler
// with them.
void cp_prompt_args(const char* prompt, const command_entry* row);

// Argument functions of the command table.
void cp_ask_variable(WordListNode* words, const command_entry* row);
void cp_ask_vector(WordListNode* words, const command_entry* row);
void cp_run_no_args(WordListNode* words, const command_entry* row);
void cp_noop(WordListNode* words, const command_entry* row);

// A new copy without one pair of enclosing double quotes; null for null.
char* cp_strip_quotes(const char* text);
// Masks every character of every word to 7 bits.
void cp_strip_quote_bits(WordListNode* words);

// Resets the lexer's state (for tests).
void cp_lexer_reset();
