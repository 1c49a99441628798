// Start-up of the parallel builds pruvex-mpi and wpruvex-mpi: every MPI
// process runs PruvexMpiMain; rank 0 is the master, which searches, every
// other rank a worker, which evaluates candidates in a copy of the input
// directory of its own.
//
// PruvexMpiMain, in order:
//   1. banner; MPI started, at least two processes;
//   2. the usage text when fewer than two arguments follow;
//   3. the host-name stem; into the input's directory; the simulator;
//   4. a worker: its directory ../tmp/pruvex<pid> beside the start
//      directory, made, filled with a copy of the start directory and
//      entered;
//   5. InitializeFromCfg; the local-global step;
//   6. DEOptimizer;
//   7. a worker: its result log copied back as <host>_<pid>.log and its
//      directory removed; the master: the Qucs copies; then the whole job
//      waited for and MPI ended (DEEndJob).
// Every error ends the whole job (MPI_Abort) with status 1. The exit
// status is 130 after an interrupt of this process, 1 when no candidate
// produced a measurement (the master) or a log could not be copied back
// (a worker), else 0.
#pragma once

#include "de36_balance.h"

// The program with the rounding of its load balancer.
int PruvexMpiMain(int argc, char** argv, ShareRounding rounding);
