// Differential evolution: the search over normalised vectors in
// [-10, 10]^D, and its random generator.
//
// DEOptimizer, in order:
//   1. the interrupt handlers; the ten "#DE#" settings read and checked;
//      "pruvex.log" created;
//   2. the initial population drawn and evaluated as one batch; the best
//      member found;
//   3. per generation, while the generation number <= genmax and the cost
//      variance > cvarmin: one trial per member (five partners, the
//      strategy's mutation, exponential or binomial crossover), the trials
//      evaluated as one batch, selection, the cost variance, the report
//      and the log line;
//   4. the best vector evaluated once more, the final block and the end
//      reason written.
// The serial build evaluates every batch in its own process: a stop
// request (a cost of 0, or an interrupt) ends the batch after the running
// candidate, the selection takes the vectors evaluated so far, NP and
// genmax become 0 and the search ends with "Cost of zero reached." or
// "Ctrl-C key pressed.". The parallel builds send each batch to their
// worker processes (de36_mpi), where the workers stay from step 1 on; an
// interrupt of the master lets the batch finish and skips the selection.
// Then every measurement that no candidate produced is reported.
#pragma once

#include <csignal>
#include <cstdio>

constexpr int MAXDIM = 35;
constexpr int MAXPOP = 500;

// The exit status of a search ended by an interrupt (the shell's 128 + SIGINT).
constexpr int DEInterruptStatus = 130;

// Why a stop request set NP and genmax to 0.
enum DEStop : int {
    DE_STOP_NONE = 0,
    DE_STOP_INTERRUPT = 1,  // an interrupt
    DE_STOP_ZERO_COST = 2,  // a cost of 0 (serial build), which nothing can beat
};

// The "#DE#" settings, in file order.
struct DESettings {
    int strategy;    // 1..10
    int genmax;      // the highest generation run; 0 runs none
    int refresh;     // the screen report every refresh generations
    int NP;          // population size, 7..MAXPOP
    double F;        // differential weight, 0..2
    double CR;       // crossover probability, 0..1
    int seed;        // > 0
    double cvarmin;  // the search ends at this cost variance or below
    double Wobj;     // weight of objectives, > 0
    double Wcon;     // weight of constraints, >= Wobj
};

// The weights CostFunction reads, set from the settings.
extern double Wobj;
extern double Wcon;

// Set by the interrupt handler; never cleared.
extern volatile std::sig_atomic_t ctrlcPressed;

struct DESearch;

// How a build evaluates its batches (DERun's steps that differ).
struct DEBatchOps {
    // After the settings are read and D counted: false when this process
    // is a worker, which has done all its work when it returns; null: go on.
    bool (*start)(DESearch& search);
    // Evaluates vectors 0..count-1 and counts them in nfeval; returns how
    // many of them take part in the selection.
    int (*evaluate)(DESearch* search, double (*vectors)[MAXDIM], double* costs, int count);
    // After the final report; null: nothing.
    void (*finish)(DESearch& search);
};

// The search state of one run (held by DERun).
struct DESearch {
    DESettings settings;
    int D;
    const char* input;
    double population[MAXPOP][MAXDIM];
    double costs[MAXPOP];
    double trials[MAXPOP][MAXDIM];
    double trialCosts[MAXPOP];
    double best[MAXDIM];  // the best vector so far
    double b[MAXDIM];     // best as the previous generation left it
    double cmin;          // its cost
    long nfeval;
    int generation;
    double costVariance;
    int randomState;
    FILE* log;            // "pruvex.log"
    const DEBatchOps* ops;
    int stop;             // a DEStop
};

// The exit status a search leaves: DEInterruptStatus after an interrupt,
// else 1 when a measurement was produced by no candidate, else 0.

// The serial search for argv[2], the input name; its exit status.
int DEOptimizer(char** argv);

// The parallel search for argv[2] on every process of the MPI job: the
// master searches, the workers evaluate (de36_mpi); the exit status of this
// process. DEEndJob ends MPI afterwards.
int DEOptimizer(int argc, char** argv);

// The parallel builds, every process once its work files are in place:
// waits for the whole job, then finalises MPI, so that no process's exit
// status ends the others' work.
void DEEndJob();

// The search for argv[2] with a build's batches: settings, population,
// generations, the final report and the missing measurements; the exit
// status.
int DERun(char** argv, const DEBatchOps& ops);

// The rank of this process in the parallel builds, which the interrupt
// handler prints; -1 in the serial build.
extern int DEProcessRank;

// Installs SIGINTproc and SIGQUITproc, and SIGTERMproc for SIGTERM and
// SIGHUP unless they are ignored.
void DEInstallHandlers();

// Reads the "#DE#" section of <input>.cfg; ends the program when the file
// or the section is missing.
void DEReadSettings(const char* input, DESettings* settings);

// The checks of the settings for D optimised parameters, in order; the
// first that fails ends the program.
void DECheckSettings(const DESettings& settings, int D);

// Generation step 1: the trial vector t of target j from the population,
// b and the settings (five partners, the mutation, the crossover).
void DEMakeTrial(DESearch& s, int j, double* t);

// The serial batch: vectors 0..count-1 in index order; the number
// evaluated before a stop request ended the batch (count without one).
int DEEvaluateBatch(DESearch* search, double (*vectors)[MAXDIM], double* costs, int count);

// The uniform generator: a value in (0, 0.99999988]; a state that is not
// positive reseeds it.
double RandomUniform(int* state);

// Copies the first n doubles.
void CopyVector(int n, double* destination, const double* source);

// Sleeps one second, interrupted or not.
void DESleepOneSecond();

// The interrupt and quit handlers.
void SIGINTproc(int signal);
void SIGQUITproc(int signal);
// SIGTERM and SIGHUP: the running simulator's group ended, then this
// process by the same signal.
void SIGTERMproc(int signal);
