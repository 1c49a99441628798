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
// A stop request (a cost of 0, or an interrupt) ends the batch after the
// running candidate: the selection takes the vectors evaluated so far, NP
// and genmax become 0 and the search ends with "Ctrl-C key pressed.".
#pragma once

#include <csignal>
#include <cstdio>

constexpr int MAXDIM = 35;
constexpr int MAXPOP = 500;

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

// The search state of one run (held by DEOptimizer).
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
};

// The serial search for argv[2], the input name. Returns 0.
int DEOptimizer(char** argv);

// Reads the "#DE#" section of <input>.cfg; ends the program when the file
// or the section is missing.
void DEReadSettings(const char* input, DESettings* settings);

// The checks of the settings for D optimised parameters, in order; the
// first that fails ends the program.
void DECheckSettings(const DESettings& settings, int D);

// Generation step 1: the trial vector t of target j from the population,
// b and the settings (five partners, the mutation, the crossover).
void DEMakeTrial(DESearch& s, int j, double* t);

// Evaluates vectors 0..count-1 in index order; the number evaluated before
// a stop request ended the batch (count without one).
int DEEvaluateBatch(DESearch* search, double (*vectors)[MAXDIM], double* costs, int count);

// The uniform generator: a value in (0, 0.99999988]; a state that is not
// positive reseeds it.
double RandomUniform(int* state);

// Copies the first n doubles.
void CopyVector(int n, double* destination, const double* source);

// The interrupt and quit handlers.
void SIGINTproc(int signal);
void SIGQUITproc(int signal);
