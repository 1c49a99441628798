// The batch layout of the parallel builds: how many vectors each worker
// evaluates, sized by its measured speed.
//
// LoadBalancer, for a batch of NP vectors over the workers 1..size-1:
//   1. each worker's failed vectors of the previous batch (cost > 1e50);
//   2. its seconds per good vector, and its running mean;
//   3. the fastest figure vmin;
//   4. the total of vmin / v over the workers;
//   5. each worker's share of NP in proportion to vmin / v: rounded half
//      to even (pruvex-mpi) or truncated (wpruvex-mpi);
//   6. the difference to NP given to (or taken from) the fastest workers;
//   7. a check that the counts add up to NP;
//   8. counts and offsets in doubles, 35 per vector.
#pragma once

#include "de36.h"

#include <ctime>

// sendcount[0] of the batch layout that ends the workers.
constexpr int DESTOPCODE = -123;

// The layout broadcast before every batch. One entry per process: NP + 1
// processes (a worker per member and the master) are allowed.
struct WorkDistribution {
    int sendcount[MAXPOP + 1];     // doubles each rank receives, 35 per vector; [0] the master's
    int displacement[MAXPOP + 1];  // offset of each rank's first double in the batch
};

// How step 5 makes a whole count of a worker's share.
enum class ShareRounding { HalfToEven, Truncate };
// Set once by the program (pruvex-mpi rounds, wpruvex-mpi truncates).
extern ShareRounding LoadBalancerRounding;

// The master's timing records: when the batch was sent and when each
// worker's reply came in (whole seconds).
struct BatchTiming {
    std::time_t batchStart;
    std::time_t replyTime[MAXPOP + 1];
};

// The layout of the next batch of NP vectors from the previous one and its
// costs (null before the first batch: nothing failed). Ends the program
// when the counts cannot be made to add up to NP.
void LoadBalancer(WorkDistribution& work, const BatchTiming& timing, int size, int NP, const double* previousCosts);

// Forgets the running means (a fresh run; for tests).
void LoadBalancerReset();

// 0.5 divided by the number of processors of the machine.
double ProcessorCountWeight();
