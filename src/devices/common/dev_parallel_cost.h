// What the parallel instance loop of a kind (dev_parallel.h) measures of
// its own loads, kept in the kind's model records beside the instance
// array; zero after setup.
#pragma once

struct DEVparallelCost {
    double nsPerInstance;  // estimated serial time of one evaluation
    double parallelShare;  // elapsed time of a parallel load over its serial estimate
    int threads;           // the automatic policy's last count
    int serialLoads;       // loads on one thread since the last parallel one
};
