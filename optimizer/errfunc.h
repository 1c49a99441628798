// The cost of one candidate.
//
// ErrfuncEvaluate, in order:
//   1. the parameter values from the normalised vector (scaleto);
//   2. the deck <host><ext> from the template <host>.tmp, every placeholder
//      replaced by its current value, then the simulator's tail;
//   3. the simulator run: its output file moved aside first, then its
//      command line through the shell;
//   4. the output parsed: every result set is costed (WriteToMem), logged
//      in the result log, and the worst cost is the evaluation's;
//   5. a cost below the minimum cost prepares the next verification pass:
//      the ALTER corners, then the Monte Carlo decks (auxfunc_alter,
//      auxfunc_monte); it changes the template, not this cost.
#pragma once

// The largest cost of the current evaluation's result sets.
extern double maxcost;

// The cost of vector x (D coordinates) for the input name: a penalty of
// 9e99 per unit outside [-10, 10], without a run; else ErrfuncEvaluate.
double CostWithPenalty(int D, const double* x, const char* input);

// Simulates vector x; the evaluation's cost (maxcost).
double ErrfuncEvaluate(const char* input, const double* x);

// One result set: measurement values from the extraction rows 1 to n, its
// cost into maxcost, its line into the result log.
void WriteToMem(int n);

// The cost of the current measurement values; sets the met flags.
double CostFunction();

// 1 when every LE, GE and EQ measurement has its met flag set.
int AllConstraintsMet();

// Appends the result-set line to the log, then clears every measurement
// value.
void LogtoFile(double cost);

// After the search: "Warning: no candidate produced measurement <name>"
// for each measurement that no result set measured (each value text was
// missing or no number); their count.
int ErrfuncReportMissing();

// Notes a verification pass in the result log: "Alter: <pass> - altermc=%d"
// (2 ALTER, 1 Monte Carlo).
void ErrfuncLogPass(int pass);

// Runs a command line through /bin/sh -c with standard input from
// /dev/null, in a process group of its own, and waits for it; its status
// is not looked at. The group ends when the optimizer dies.
void ErrfuncRunShell(const char* line);

// For a handler of a signal that ends the optimizer: the running command's
// group ended (SIGTERM, then SIGKILL after two seconds) and waited for;
// nothing while none runs. Async-signal-safe.
void ErrfuncEndSimulator();
