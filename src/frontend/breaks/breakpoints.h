// Requests that watch a run, all kept in db_list (variables.h): breakpoints
// (stop), traces, incremental plots and save requests, and the commands
// that make, list and remove them.
//
// A breakpoint is one entry of kind 3 ("after") or 4 ("when") whose dr_chain
// holds the further conditions of the same stop command; all must hold.
// An iplot request is the entry of its last node, chained to the earlier
// nodes. Output collection asks ft_bpcheck after every point and
// db_collect_saves when a plot begins.
//
// The deck's output lines become save requests too: its .save lines when
// the deck is loaded (ft_deck_saves), the .print, .plot, .four, .op and .tf
// lines before a batch run (ft_deck_output_saves).
#pragma once

#include <cstdio>

struct WordListNode;
struct db_record;
struct plot_record;
struct save_entry;

// Kinds of db_record.
enum : char {
    DB_TRACE = 1,
    DB_TRACEALL = 2,
    DB_STOPAFTER = 3,
    DB_STOPWHEN = 4,
    DB_IPLOT = 5,
    DB_IPLOTALL = 6,
    DB_SAVE = 7,
    DB_DEADIPLOT = 9,
};

// Relations of a "when" condition.
enum : char {
    DBC_EQU = 1,
    DBC_NEQ = 2,
    DBC_GT = 3,
    DBC_LT = 4,
    DBC_GTE = 5,
    DBC_LTE = 6,
};

extern int db_next_number;
extern int ft_step_count;
extern int ft_step_left;

// One new entry per word at the end of db_list (kind DB_SAVE or DB_TRACE);
// analysis is kept as given (not copied) and must outlive the entry.
void db_append_entries(const WordListNode* words, const char* analysis, int kind);
// The save requests as an array (a new one, released with
// db_free_saves); the count, 0 and no array when there are none.
int db_collect_saves(save_entry** saves);
void db_free_saves(save_entry* saves, int count);
// Frees the entry and its chain.
void db_free_chain(db_record* entry);
// Empties db_list (a new deck is loaded).
void db_clear();

// 1 to go on, 0 to stop the run; point counts from 1, plot is null for a
// run written to a file.
int ft_bpcheck(int point, plot_record* plot);
bool satisfied(plot_record* plot, const db_record* condition);
void printcond(const db_record* entry, FILE* stream);
// Forgets the vectors resolved for the conditions (a new plot begins).
void db_check_reset();

// A text that lives as long as the program, for dr_analysis.
const char* db_analysis_text(const char* name);

void com_stop(WordListNode* words);
void com_trace(WordListNode* words);
void com_save(WordListNode* words);
void com_iplot(WordListNode* words);
void com_sttus(WordListNode* words);
void com_delete(WordListNode* words);
void com_step(WordListNode* words);

// The deck's .save lines become save requests of every analysis.
void ft_deck_saves();
// The deck's other output lines become save requests; 1 when any was made.
int ft_deck_output_saves();
// The node words of an output line.
WordListNode* ft_parse_save_nodes(const char* text);

// Resets the list, the counters and the caches (for tests).
void db_reset();
