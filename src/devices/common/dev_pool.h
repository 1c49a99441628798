// The worker threads of the parallel instance loops (dev_parallel.h): a
// pool of the process whose workers sleep between loops, so that a core
// is busy only while it evaluates instances.
//
//   DEVpoolRun(shares, body, context)   body(context, s, shares) for every
//       share s from 0 to shares - 1: share 0 on the calling thread, each
//       other one on a worker of its own; it returns when every share has
//       returned. Workers missing for a count are started then.
//   DEVpoolReserve(shares)   starts the workers a later run of that many
//       shares needs, so that the run itself starts no thread.
//
// A worker waits on a word of its own (a futex, no spinning once the short
// wait of the C++ library's atomic wait has passed); a run wakes only the
// workers it gives a share. One run at a time, from the core's thread.
#pragma once

// The most shares a run can have (the calling thread and 63 workers).
constexpr int DEV_POOL_MOST_SHARES = 64;

using DEVpoolBody = void (*)(void* context, int share, int shares);

void DEVpoolRun(int shares, DEVpoolBody body, void* context);
void DEVpoolReserve(int shares);

// The processors this process may run on (at least 1).
int DEVpoolProcessors();
