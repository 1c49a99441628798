// What happens to the words of a line between the lexer and the command:
// history substitution and the history list, aliases, brace and tilde
// expansion, backquotes, and input and output redirection with the command
// streams that redirection changes.
//
// Order: the lexer's line gets history substitution, is recorded, and gets
// alias substitution (cp_parse_line); each command of it then gets $
// substitution, backquote handling, globbing and redirection (docommand).
#pragma once

#include <cstdio>

struct WordListNode;

// The streams commands read and write, and the standard ones they return to.
extern FILE* cp_cur_in;
extern FILE* cp_cur_out;
extern FILE* cp_cur_err;
extern FILE* cp_std_in;
extern FILE* cp_std_out;
extern FILE* cp_std_err;

// One recorded line.
struct history_event {
    int number;
    WordListNode* words;
    history_event* next;
    history_event* previous;
};
extern history_event* cp_history_first;
extern history_event* cp_history_last;
extern int cp_history_count;
// Set when the last cp_history_subst replaced a reference.
extern bool cp_history_did_subst;

// One alias.
struct alias_record {
    char* name;
    WordListNode* words;
    alias_record* next;
    alias_record* previous;
};
extern alias_record* cp_aliases;

// History substitution of the words (released); a failed reference gives a
// list whose first word is null.
WordListNode* cp_history_subst(WordListNode* words);
void cp_add_history(int number, const WordListNode* words);

// Alias substitution of every command of the words (released); a loop
// gives a list whose first word is null.
WordListNode* cp_alias_subst(WordListNode* words);
void cp_alias_define(const char* name, const WordListNode* words);
void cp_unalias(const char* name);

// Brace and tilde expansion (the words are released); a brace error gives
// a list whose first word is null.
WordListNode* cp_glob_words(WordListNode* words);
// Removes each pair of backquotes of every word; the text between stays.
WordListNode* cp_backquote(WordListNode* words);

// Applies and removes the redirections of one command (its first word is
// the command name); null, with the words released, after an error.
WordListNode* cp_redirect(WordListNode* words);
// Closes redirected streams and returns to the standard ones.
void cp_reset_streams();

void com_history(WordListNode* words);
void com_alias(WordListNode* words);
void com_unalias(WordListNode* words);

// Forgets the history and the aliases (for tests).
void cp_words_reset();
