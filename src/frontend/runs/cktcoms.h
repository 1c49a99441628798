// The printed report of a batch run (ft_cktcoms, declared in runs.h) and the
// two helpers that turn the output variables of .print and .plot lines into
// expressions of the vector language.
//
// The report, in order:
//   1. the deck listing (option list);
//   2. the operating-point tables of the first "op" plot, then showmod all
//      (unless option nomod) and show all;
//   3. the transfer-function results of every "tf" plot (print all);
//   4. each output line: .width, .print (print col ...), .plot, .four;
//   5. the variable listing (option opts) and the resource report (rusage,
//      with option acct in full, none with option noacct).
// With a raw file most of it becomes one-line notes.
#pragma once

struct WordListNode;

// One output variable as an expression: v(a,b) -> v(a)-v(b), vdb(a,0) ->
// db(v(a)), i(vin) -> vin#branch; any other word unchanged. A new text.
char* ft_dotprint_expr(const char* word);

// Every word through ft_dotprint_expr; a last word "(x1,x2)" becomes the
// three words xlimit x1 x2. Changes the list in place and returns its head.
WordListNode* ft_dotplot_limits(WordListNode* words);

struct plot_record;
// The operating-point tables of the plot: node voltages, then source
// currents, each in the order the run made the vectors.
void ft_print_op_tables(const plot_record* plot);
