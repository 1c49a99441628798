// Running the loaded circuit: the run driver behind run, resume, the ten
// analysis commands and batch mode, the commands on the list of loaded
// circuits, and the deck's output lines after a batch run.
//
// ft_simulate (what, args):
//   1. checks that a circuit is loaded and built;
//   2. takes the stopped state from every other circuit;
//   3. chooses where results go: a plot in memory, or a raw file (run with
//      a file name; an empty name is the standard output) that output
//      collection writes while the analysis runs;
//   4. if_run: for an analysis command the command becomes an analysis card
//      of a fresh task "special", for run the deck's task "default" runs;
//      doAnalyses runs the task's jobs;
//   5. closes the raw file (removing a regular file left empty) and reports
//      an interrupted run (resumable) or an aborted one; a raw file that
//      could not be written fails the run.
#pragma once

#include <cstdio>

struct CircuitRecord;
struct WordListNode;
struct inp_symtab;

// A copy of the raw-file name of the last run; null when the run kept its
// results in memory.
extern char* ft_raw_file_name;

// Closes a run's raw file: the standard output is only flushed; a regular
// file that is empty (position 0, or no point written to it: an analysis
// that failed before its first point leaves only a header) is removed
// through sim_remove_file (std::remove; tests put a recorder there). A
// failed flush or close marks a write error.
void sim_close_raw_file(FILE* file, const char* name, bool holdsPoints);
extern int (*sim_remove_file)(const char* name);

// 0 when the run ended, 1 when it stopped on a pause or interrupt, 2 on
// any failure.
int if_run(CircuitRecord* circuit, const char* what, WordListNode* args, inp_symtab* symtab);

// 0 for a run that ended or was interrupted, 1 for any failure.
int ft_simulate(const char* what, WordListNode* args);
int ft_batch_run(const char* rawFileName);

// The deck's output lines after a batch run: 1 when there is no circuit or
// a line is not understood, else 0.
int ft_cktcoms(int rawfileWritten);

void com_run(WordListNode* words);
void com_op(WordListNode* words);
void com_dc(WordListNode* words);
void com_ac(WordListNode* words);
void com_tf(WordListNode* words);
void com_tran(WordListNode* words);
void com_pss(WordListNode* words);
void com_pz(WordListNode* words);
void com_sens(WordListNode* words);
void com_disto(WordListNode* words);
void com_noise(WordListNode* words);
void com_resume(WordListNode* words);
void com_reset(WordListNode* words);
void com_remcirc(WordListNode* words);
void com_removecirc(WordListNode* words);
void com_setcirc(WordListNode* words);
void com_where(WordListNode* words);
void com_inventory(WordListNode* words);

// Makes a loaded circuit the current one: its symbol tables become the
// ones newUid and deleteUid use, its completion words those of classes 5
// and 7.
void ft_make_current(struct circ_record* circuit);
